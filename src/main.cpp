#include "piattaforma/focus.h"
#include "shell/MDIForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    focus::InstallaRegole();
    MDIForm1 finestra;
    finestra.showMaximized();
    return app.exec();
}
