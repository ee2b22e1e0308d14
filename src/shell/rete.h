#pragma once
// The one-line text file rr in the program's folder: "mono" for a single workstation, or the
// folder on the server that holds the program and its data.

#include <QString>
#include <optional>

// The first field of its first line (up to a comma, or between quotes); nothing when the file
// cannot be read or holds nothing.
std::optional<QString> LeggiRr();

// Creates or overwrites rr with that one line; false when it cannot be written.
bool ScriviRr(const QString& riga);
