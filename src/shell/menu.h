#pragma once
// The menu bar of the main window. Each item opens one window the way its row in menu.cpp says:
// non-modal (one window of each kind: an open one is shown again), modal after the open-window
// guard, modal at once, with the hourglass while the window loads, restoring a minimised window.
// A window that cannot be loaded or shown is reported by the load trap and the program goes on.

#include <QString>
#include <functional>

class MDIForm1;
class QAction;
class QMdiSubWindow;
class QWidget;

// Builds the menu bar of the main window, and its edit menu pop1 that the edit controls open.
void InstallaMenu(MDIForm1& f);

namespace menu {

inline const QString kGuardia = QStringLiteral(
    "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
inline const QString kGuardiaBreve = QStringLiteral("Tutte le finestre devono essere chiuse");

// The main window's menu item or toolbar button of that name ("mbb3", "pn3"); nullptr when the
// main window has none.
QAction* Voce(const QString& nome);

// What a click on the menu item does (its _Click handler).
void Clic(const QString& codice);
// A procedure of a higher subsystem that the item runs in place of opening its window; the
// program hands it over at start-up. An empty one goes back to the window.
void ImpostaAzione(const QString& codice, std::function<void()> azione);

// The open-window guard: true when the main window is the only window shown; otherwise a beep
// and the text, and false.
bool Guardia(const QString& testo);

// The non-modal window of that name in the main window, loaded, shown or not; nullptr if none.
QMdiSubWindow* Aperta(const QString& nome);

// The agenda is a window of its own beside the main window, not a child in its area: the
// window of that name, loaded, shown or not; nullptr if none.
QWidget* ApertaAParte(const QString& nome);

// Shows the non-modal window of that name, loading it when it is not loaded; restoring sets a
// minimised one to its normal size first. Throws what loading the window throws.
void MostraFinestra(const QString& nome, bool ripristina = false);

// Loads the window of that name, shows it modally and unloads it once it has closed. Throws what
// loading the window throws.
void MostraFinestraModale(const QString& nome);

// Closes the company's year and goes back to the company choice, as its menu item does once
// past the open-window guard.
void SceltaAzienda();

// The purchase entry windows (MCFA, mcca, MCFA3, mcca3) disable, while one of them is loaded, the
// menu items and toolbar buttons that open the other three: false from their load, true from
// their closing. Any other window name changes nothing.
void AbilitaAcquisti(const QString& finestra, bool abilitate);

} // namespace menu
