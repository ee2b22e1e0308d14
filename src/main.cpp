#include "shell/MDIForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MDIForm1 finestra;
    finestra.showMaximized();
    return app.exec();
}
