#pragma once
// The focus rules every window relies on.
//
// - A leave-field handler (SuUscita) runs whenever the focus moves from its field to another
//   control: of the same window, at either end of it as Tab and Shift+Tab wrap round (through the
//   frame of its child window of the MDI area), a tab strip, or a control of the main window
//   that holds it. It does not run when a message box, a modal window or a pop-up menu opens,
//   nor when another window is activated, nor on a right click, which never moves the focus.
//   While a handler runs, the focus changes it causes in its window (a box it shows, the focus it
//   sets back to its field) run no other leave handler of that window. A handler that sets the
//   focus back to its field has refused what the field holds.
// - A child window of the MDI area that is minimised, maximised, restored or activated again
//   runs neither kind of handler: its controls only lose the focus, and the control it had gets
//   it back.
// - A button's access key (Alt+A for "&Annulla") moves the focus to the button and then clicks
//   it, at once: the leave handler of the field left runs before the click, and when it keeps
//   the focus in its field a button that prints or saves is not pressed; any other is pressed as a
//   click presses it. A button that closes its window whatever
//   its fields hold (SenzaControlli: the cancel button of ImpostaPulsanti, "&Annulla") is the
//   exception: reached with a click or its access key, it holds back the leave handler of the
//   field left, which never runs if the button is then pressed, and otherwise runs at the next
//   move of the focus anywhere but back into the field (waiting while another window is in
//   front). No handler is ever dropped on the way. In the active window a control's access key
//   wins over the main window's menu bar (Alt+V presses "&Variazione", not the menu "I&va"),
//   also while the control is disabled, when the key does nothing; a key no control of the window
//   uses opens the menu. An Alt+letter that neither a control of the window nor a menu uses
//   beeps and types nothing into the control that has the focus; a character typed with AltGr
//   ("@", "[", "€") types as ever.
// - A field left for another window is left all the same: its handler runs when its window is
//   worked in again on another control, not when the focus only comes back to the field. A field
//   whose focus went to a menu is left for the control of its window the user then reaches from
//   there (a menu bar left in its keyboard mode by a single Esc, then a click). A held check whose
//   field the user reaches again (a Tab round the window after a press let go off "&Annulla") runs
//   before the field's entry prepares it again.
// - A button that prints or saves (Azione: the default button of ImpostaPulsanti) never acts past
//   a leave handler of its window. A refusal belongs to the value, wherever the focus went: however
//   the button is pressed (click, Enter, Space, access key), every field of the window whose
//   value was refused, or differs from the value that last passed, is checked again first, and a
//   refusal presses nothing. What runs then is only the field's check (Controllo): it judges, and
//   loads, fills or resets nothing. A value the window sets itself (a search pick, a record it
//   loaded) has passed. A refusal lasts only while its cause does: each press judges the refused
//   value again with the check that refused it (the field's own, or the one the button's work
//   gave Rifiuta; a refusal of that work given none is judged by the work itself), and nothing of
//   the leave handler runs while the cause holds. Once it is gone, the field is left with that
//   value, its leave handler and all, and the press goes on. Leaving the field for another control
//   judges a standing refusal the same way first: while the cause holds the value is refused again
//   and nothing of the leave handler runs, so no default takes its place; a refusal only a
//   button's work can judge leaves the field through its handler with what it shows. What the
//   user typed stays on screen after a refusal: as the focus goes back the field's entry may put a
//   whole value of the window's own in its place (a proposed number), which ends the refusal and is
//   judged as shown, but nothing less (an empty mask). Enter in a field checks it where it stands:
//   it is not left for the button. An action that starts elsewhere (a button that is no Azione, a
//   leave handler that lists) asks ControlliEseguiti first.
// - A check, a leave handler or a button's work whose read of an archive failed (LetturaFallita),
//   and which keeps the focus in its field, has refused nothing: the failure has been told, the
//   focus is back in the field, and the next press or leave judges the value again. A check that
//   told a failure judges nothing, whatever it answered, and a failure told as a field is left on
//   the way to a button that prints or saves stops that press: one press, one report. The focus
//   given back so, at a press or at a leave, is not reached: the field's entry prepares nothing,
//   and what the user typed stays for the next read.
// - A focus the window moves itself, as it disables the control that has it, runs neither the
//   leave handler of that control nor the entry handler of the one Qt passes the focus on to.
// - A refusal leaves the field as a plain Tab's does, whichever way the focus went: round the
//   window's ends through the frame of its child window, or onto another tab of a tab strip,
//   whose page then stays.
// - The option buttons of one group are one stop for Tab and Shift+Tab, at the option chosen; an
//   arrow key moves to the next or previous option of the group and chooses it, as a click does.
// - A list (any item view) chooses by the left button or from the keyboard: a click or a double
//   click of another button on its lines chooses nothing and moves neither the choice nor the
//   outline. The list still shows the context menu of the right button. A view of cells, as a
//   sheet is, may let the right button pick the cell the menu acts on (CellaColTastoDestro).
// - In a window that marks its buttons (ImpostaPulsanti), Enter presses the push button that
//   has the focus, else the default button, and Esc the cancel button; a key whose button the
//   window lacks presses nothing (a QDialog without a cancel button is not rejected by Esc).
//   In a window where Enter presses no button (InvioSenzaPulsanti), not even the push button
//   that has the focus is pressed by it: Space or its access key press that one.
//
// The first eight rules are program-wide: InstallaRegole puts them in place once the
// QApplication exists; SuUscita, SuEntrata and ImpostaPulsanti call it, and so may the program at
// start-up.
//
// Right clicks are held back where they reach a window from the window system. Tests that
// click with the right button must do so through the window (QTest's QWindow overloads):
// QTest's QWidget overloads hand the click straight to the widget, past every rule.

#include <QList>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace focus {

// A focus change that only lasts while a box, a pop-up menu or another window is in front: the
// control gets the focus back when it closes.
bool Passeggero(int motivo); // a Qt::FocusReason

// Asked while a control's FocusIn is delivered: whether the control is reached (by Tab, a click,
// an access key, or the window setting the focus, also while a box was in front of it), rather
// than given back the focus it had when a box, a pop-up menu or another window came in front, or
// when its child window of the MDI area was minimised, maximised, restored or activated again.
bool Raggiunto(QWidget* controllo, int motivo);

void InstallaRegole();

// A field's check: judges what the field holds and, refusing it, tells the user why; true when it
// passes. It changes nothing the window holds.
using Controllo = std::function<bool()>;

// The leave handler of a field whose leave checks nothing (it formats, moves on, fills in): before
// an action nothing of it runs.
void SuUscita(QWidget* campo, std::function<void()> gestore);
// The leave handler of a field that checks it: on a real leave gestore runs (a handler that sets
// the focus back to its field has refused what it holds), before an action only controllo, which
// gestore calls first as its own judgement.
void SuUscita(QWidget* campo, std::function<void()> gestore, Controllo controllo);

// The window took a value into the field itself at the user's request (a search pick): it has
// passed, and a refusal of the value before it is over.
void Preso(QWidget* campo);

// Called by the work of a button (Azione) that refuses what a field holds, having said why: the
// focus goes back into the field, which keeps what it shows, and the refusal is the field's as
// if its own check had made it. giudizio is that work's check of the field (it says why when it
// refuses), which each press makes again on the value refused; without it the button's work judges
// the refusal again. A refusal made after a failed read (LetturaFallita) of the same press refuses
// nothing: the focus only goes back. Outside the work of such a button it only puts the focus into
// the field.
void Rifiuta(QWidget* campo, Controllo giudizio = Controllo());

// Whether the last refusal of the field still stands: it ends as the user types into the field, as
// the field is left (the leave judges it first) or a press finds its cause gone, or as the window
// puts a whole value of its own in place of the refused text (a proposed number), which a press
// then judges as shown.
bool RifiutoInPiedi(const QWidget* campo);

// An archive call failed and the user has been told: the check, leave handler or button's work
// under way has judged nothing of the field it keeps the focus in.
void LetturaFallita();

// An enter-field handler: runs when the field is reached (see Raggiunto), so also when the window
// sets the focus on it while a box is open; not when the focus only comes back to it as a box,
// a pop-up menu or another window closes, or as its window is restored or activated again.
void SuEntrata(QWidget* campo, std::function<void()> gestore);

// A button that closes its window whatever its fields hold: reaching it with a click or its
// access key holds back the leave handler of the field left, and pressing it drops that handler,
// so that no field's check keeps the window open or reports what no longer matters. Tab still
// checks the field it leaves.
void SenzaControlli(QAbstractButton* pulsante);

// A button that prints or saves: it is not pressed while a leave handler of its window keeps the
// focus in its field.
void Azione(QAbstractButton* pulsante);

// Before an action that prints or saves: runs the leave handlers of the window held back, then
// those of its fields refused or changed since they were checked, in tab order, and tells whether
// the action may go on: false at the first that keeps the focus in its field.
bool ControlliEseguiti(QWidget* finestra);

// The fields of the window that have a leave handler, in the order Tab visits them, and its
// buttons that print or save: what a walk over every window looks at.
QList<QWidget*> CampiControllati(QWidget* finestra);
QList<QAbstractButton*> Azioni(QWidget* finestra);
// Its buttons that close it whatever its fields hold (SenzaControlli).
QList<QAbstractButton*> Annullamenti(QWidget* finestra);

// predefinito: pressed by Enter, and Azione; annulla: pressed by Esc, and SenzaControlli; either
// may be nullptr.
void ImpostaPulsanti(QWidget* finestra, QAbstractButton* predefinito, QAbstractButton* annulla);
// Enter presses no button of the window, whichever has the focus; for its push buttons as they
// are when called.
void InvioSenzaPulsanti(QWidget* finestra);

// The right button picks the cell under the mouse as the left one does (Qt's own way: a cell
// already in the selection keeps the selection as it is).
void CellaColTastoDestro(QAbstractItemView* vista);

// The window a control belongs to: its top-level window, or the window it fills in the main
// window's MDI area.
QWidget* FinestraDi(QWidget* w);

} // namespace focus
