#pragma once
// The toolbar and the status bar of the main window: the toolbar's buttons, shortcuts to the most
// used windows, and the status-bar hint of the fields that offer the F5 search.

class MDIForm1;
class QAction;

// Puts the buttons into Toolbar1 and the double click into StatusBar1. The buttons are named by
// their keys (p4 ... p11, P20, pn, pn1 ... pn9); pn1 to pn9 are hidden until pn shows them.
void InstallaBarra(MDIForm1& f);

// What a click on the button does. A failure inside it is passed over in silence.
void Toolbar1_ButtonClick(QAction* Button);

// On any panel: the company code in a box.
void StatusBar1_PanelDblClick();

// Panel 2: "F5 ricerca facilitata", or empty.
void MostraSuggerimentoF5();
void CancellaSuggerimentoF5();
