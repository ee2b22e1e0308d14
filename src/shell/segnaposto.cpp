/*
 * An empty window that calls menu::AbilitaAcquisti with its name, passing false when built and
 * true when closed.
 */
#include "shell/segnaposto.h"

#include "shell/menu.h"

#include <QCloseEvent>

Segnaposto::Segnaposto(const QString& nome, const QString& titolo, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    resize(480, 240);
    menu::AbilitaAcquisti(nome, false);
}

void Segnaposto::closeEvent(QCloseEvent* e)
{
    menu::AbilitaAcquisti(objectName(), true);
    QWidget::closeEvent(e);
}
