#pragma once
// The VAT code table: 25 rows of civa under fixed keys, which its registration and its view
// read alike.

#include "archivio/errori.h"
#include "archivio/record.h"

#include <QString>

#include <array>
#include <functional>

namespace tabellaiva {

constexpr int kRighe = 25;

// Row 0 is kept under "0", rows 1 to 24 under "01" to "24".
QString Chiave(int riga);

// Reads the row into rCiva, reporting a failure at posizione; a row whose read failed comes
// back empty, never with what the buffer held from another row. With `letture`, a read that
// failed (not one that found nothing) is told only if it is the first of those reads.
RecCiva Leggi(int riga, int posizione, LettureRapporto* letture = nullptr);

// Reads the rows in order, row r's read reported at posizione(r): Trovata when every row was
// read. A row that is not stored comes back empty and the reading goes on (Assente). The first
// read that failed otherwise ends it, so that one failure is told once: Fallita, with every row
// empty, none offered as the table.
EsitoChiave LeggiTutte(
    std::array<RecCiva, kRighe>& righe, const std::function<int(int riga)>& posizione);

} // namespace tabellaiva
