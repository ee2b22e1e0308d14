#include "shell/MDIForm1.h"

#include <QMdiArea>

MDIForm1::MDIForm1(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Zelvo III - Contabilità Dezidizud"));
    setCentralWidget(m_area);
}
