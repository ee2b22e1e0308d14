#pragma once
// The edit menu pop1 of the main window: "Taglia", "Copia", "Incolla", "Seleziona tutto". Its
// items act on the control that has the focus in the active window when one is chosen, whatever
// control was right-clicked, through the control's selection and text; a control without them is
// passed over, and nothing is ever shown.

class QMenu;
class QWidget;

// The menu, its items named Poptaglia, popcopia, popincolla, pop1linea1 (the separator) and
// popseleziona. "Taglia" and "Copia" are enabled, each time it opens, when the focused control
// has selected text or has no selection at all.
QMenu* CreaPop1(QWidget* parent);

void pop1_Click(QMenu* pop1);
void Poptaglia_Click();
void popcopia_Click();
void popincolla_Click();
void popseleziona_Click();
