#pragma once
// The program's tables of windows and search windows by name. They sit above every subsystem,
// so the shell, which every window uses, never includes a window of a subsystem.

#include <QStringList>

namespace finestre {

// Hands both tables to the shell; called once at start-up, before any window opens.
void Registra();

// The names of the windows the menus open, in the table's order.
QStringList Nomi();

} // namespace finestre
