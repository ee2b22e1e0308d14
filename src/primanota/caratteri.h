#pragma once
// The fixed-pitch font of the entry boxes of the journal windows, and the width it gives a box.

#include <QFont>

namespace primanota {

QFont CarattereFisso();

// The width of `caratteri` of the widest letter in CarattereFisso.
int LarghezzaFissa(int caratteri);

} // namespace primanota
