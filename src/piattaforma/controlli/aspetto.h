#pragma once
// How every window of the program looks, put in place once for all of them:
//
// - Qt's own texts (its dialogs, the child windows' system menu) are Italian, whatever the
//   system language.
// - Every window carries the program's icon: it is the application's, which windows and child
//   windows take unless they set one of their own.
// - Toolbar icons come from one installed icon theme, set explicitly.
// - Every window, top-level or child, opens wide enough for its whole caption.
//
// Prepara puts all of it in place once the QApplication exists; the program calls it at
// start-up, before any window.

#include <QIcon>
#include <QString>

class QWidget;

namespace aspetto {

void Prepara();

// The program's icon, drawn from its SVG at the sizes windows and the about box use.
QIcon IconaProgramma();

// The icon of that name in the icon theme (freedesktop names, "application-exit").
QIcon IconaTema(const QString& nome);

// The width a window needs to show its caption whole beside its title-bar buttons.
int LarghezzaTitolo(const QWidget* finestra);

// A modal window or message box: a dialog whose title bar has only the close box (a window
// without a title bar is left as it is). Where the window manager shows the other buttons all
// the same, a minimised or maximised window comes straight back to its normal size.
void SoloChiusura(QWidget* finestra);

// A window the program gives no caption: a tool window without the window system's frame, so
// that no title bar shows (neither the program's name in place of a caption nor its buttons),
// with a raised border of its own. Esc and the window's buttons close it.
void SenzaTitolo(QWidget* finestra);

} // namespace aspetto
