#pragma once
// The windows that the menus and the toolbar open, by name (the window's class name), each with
// its caption and the function that makes it. A window not built yet has no such function: a
// placeholder with its caption stands in for it. The table itself belongs to the program
// (src/finestre.cpp), which knows every subsystem; the shell only looks names up in it.

#include <QString>
#include <functional>
#include <span>

class QWidget;

namespace moduli {

// The factory of a window class, for the tables of windows.
template <class Finestra> QWidget* crea()
{
    return new Finestra;
}

struct Modulo {
    const char* nome;
    const char* titolo;
    QWidget* (*crea)(); // nullptr: not built yet, a placeholder stands in
};

// The program hands its table of windows over at start-up; it must outlive every lookup.
void ImpostaTabella(std::span<const Modulo> tabella);

// A new window of that name, not yet shown, with that name as its object name. Whatever its
// making throws reaches the caller: a window that cannot be loaded.
QWidget* Crea(const QString& nome);

// The window's caption; empty for a name the table does not hold.
QString Titolo(const QString& nome);

namespace prova {
// Tests: makes the window with fabbrica instead; an empty function restores the table's.
void ImpostaFabbrica(const QString& nome, std::function<QWidget*()> fabbrica);
} // namespace prova

} // namespace moduli
