#pragma once
// The search protocol of the entry fields. F5 in a field hands its text to the search window of
// the field's kind of entry (gChiaveRicerca), empties the field, shows the window modally and
// puts what the window hands back (gRisultatoRicerca) into the field. F9 shows the list of the
// most-used sub-accounts the same way, but hands nothing over and empties nothing first. While
// the field has the focus the status bar shows "F5 ricerca facilitata".
//
// The search windows are known by name ("ricerca1" ... "ricerca7", "RICERCAF"), from the table
// the program hands over at start-up (src/finestre.cpp) or from Imposta: a key whose window is
// not built yet does nothing.

#include <QString>
#include <functional>
#include <span>

class QLineEdit;
class QWidget;

extern QString gChiaveRicerca; // the text a field hands to a search window
extern QString gRisultatoRicerca; // what the search window hands back; "" when the user gave up

namespace ricerca {

struct Voce {
    const char* nome;
    QWidget* (*crea)(); // nullptr: not built yet, the keys that open it do nothing
};

// The program's table of search windows; it must outlive every lookup.
void ImpostaTabella(std::span<const Voce> tabella);

// Makes a new search window; the protocol shows it modally and deletes it when it has closed.
using Fabbrica = std::function<QWidget*()>;

// Makes the named window with fabbrica from now on; an empty one goes back to the table's.
void Imposta(const QString& finestra, Fabbrica fabbrica);
bool Registrata(const QString& finestra);

// Shows the window modally and returns when it has closed; false when it is not registered.
bool Mostra(const QString& finestra);

// F5 opens finestraF5, F9 finestraF9 (none when empty). After either has closed, dopo runs (the
// window's own look-up of the field, when it has one).
void Collega(QLineEdit* campo, const QString& finestraF5, const QString& finestraF9 = QString(),
    std::function<void()> dopo = {});

// The same for a field whose F5 window depends on what the window is set to (customers or
// suppliers): finestraF5 names it when F5 is pressed.
void Collega(QLineEdit* campo, std::function<QString()> finestraF5, const QString& finestraF9,
    std::function<void()> dopo = {});

// "F5 ricerca facilitata" in the status bar while the field has the focus.
void Suggerimento(QWidget* campo);

} // namespace ricerca
