#include "finestre.h"
#include "piattaforma/focus.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QIcon::setThemeName(QStringLiteral("breeze"));
    focus::InstallaRegole();
    finestre::Registra();
    MDIForm1 finestra;
    finestra.setWindowState(Qt::WindowMaximized);
    finestra.MDIForm_Load();
    return app.exec();
}
