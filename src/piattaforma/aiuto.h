#pragma once
// The help file beside the program, opened at a window's topic with the desktop's viewer.

#include <QString>
#include <functional>

class QUrl;
class QWidget;

namespace aiuto {

// Start-up names the file; until then F1 opens nothing.
void ImpostaFile(const QString& percorso);
QString File();

// Opens the help file at the topic; 0 opens its contents.
void Apri(int argomento);

// F1 anywhere in the window (a top-level window or an MDI child) opens its topic.
void Imposta(QWidget* finestra, int argomento);

// Tests: receives the address in place of the desktop's viewer; an empty function restores it.
void ImpostaApertura(std::function<void(const QUrl&)> apertura);

} // namespace aiuto
