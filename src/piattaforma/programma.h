#pragma once
// Two seams tests replace: the program's own folder (where rr is read and the help file
// lies) and the immediate end of the program.

#include <QString>
#include <functional>

namespace programma {

// The program's own file name, which names the program on a server in a network installation.
inline const QString kNomeFile = QStringLiteral("zelvo");

// The program's folder, ending with "/".
QString Cartella();
void ImpostaCartella(const QString& cartella); // tests; empty restores the default

// Ends the program at once: no other window's close handler runs.
[[noreturn]] void Termina(int codice = 0);
// Tests: replaces the end of the program. The replacement must not return normally
// (it throws), so that the caller's code after the end never runs.
void ImpostaTermina(std::function<void(int)> termina);

} // namespace programma
