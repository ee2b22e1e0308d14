#pragma once
// The program's tables of windows and search windows by name. They sit above every subsystem,
// so the shell, which every window uses, never includes a window of a subsystem.

namespace finestre {

// Hands both tables to the shell; called once at start-up, before any window opens.
void Registra();

} // namespace finestre
