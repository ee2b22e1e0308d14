#pragma once
// The desktop's calculator: the first of the known calculators found on PATH.

#include <QStringList>

namespace calcolatrice {

// The calculators looked for, in order.
const QStringList& Programmi();

// Starts the first one found, without waiting for it; false when none is found or it does not
// start.
bool Avvia();

} // namespace calcolatrice
