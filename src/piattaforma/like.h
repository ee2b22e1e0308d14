#pragma once
// The toolkit's Like operator, comparing case-sensitively: the pattern covers the whole text,
// "*" any run of characters, "?" any one character, "#" one digit, "[...]" one character of a
// list with ranges ("[A-C]"), "[!...]" one not in it; any other character stands for itself. A
// pattern with a "[" that is never closed throws ErroreRuntime 93.

#include <QString>

bool Like(const QString& testo, const QString& modello);
