/*
 * Pairs each push on Qt's override cursor stack with one pop, so hourglasses can nest.
 */
#include "piattaforma/controlli/clessidra.h"

#include <QApplication>
#include <utility>

Clessidra::Clessidra()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Clessidra::~Clessidra()
{
    fine();
}

void Clessidra::fine()
{
    // Clearing the flag keeps the destructor from popping another object's cursor after fine().
    if (std::exchange(m_attiva, false)) QApplication::restoreOverrideCursor();
}

void PuntatoreNormale()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
