#pragma once
// The fixed-pitch font of the entry boxes of the journal windows, and the width it gives a box.

#include <QFont>

class QLineEdit;

namespace primanota {

QFont CarattereFisso();

// The width of `caratteri` of the widest letter in CarattereFisso.
int LarghezzaFissa(int caratteri);

// Only the characters of `ammessi` are typed (any other beeps), and only texts of them are
// pasted.
void SoloCaratteri(QLineEdit* campo, const QString& ammessi);

} // namespace primanota
