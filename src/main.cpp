/*
 * Prepares the appearance and registers the windows before building the main window, then runs the
 * event loop.
 */
#include "finestre.h"
#include "piattaforma/controlli/aspetto.h"
#include "shell/MDIForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    aspetto::Prepara();
    finestre::Registra();
    MDIForm1 finestra;
    finestra.setWindowState(Qt::WindowMaximized);
    finestra.MDIForm_Load();
    return app.exec();
}
