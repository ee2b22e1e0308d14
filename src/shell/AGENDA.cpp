#include "shell/AGENDA.h"

AGENDA::AGENDA(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Agenda"));
}
