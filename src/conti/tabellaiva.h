#pragma once
// The VAT code table: 25 rows of civa under fixed keys, which its registration and its view
// read alike.

#include "archivio/record.h"

#include <QString>

namespace tabellaiva {

constexpr int kRighe = 25;

// Row 0 is kept under "0", rows 1 to 24 under "01" to "24".
QString Chiave(int riga);

// Reads the row into rCiva, reporting a failure at posizione; a row whose read failed comes
// back empty, never with what the buffer held from another row.
RecCiva Leggi(int riga, int posizione);

} // namespace tabellaiva
