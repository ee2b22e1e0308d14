#pragma once
// The carried VAT balances: the one record "1" of si, twelve period balances and the credit
// brought from the previous year. Several windows change single values of it (the final
// settlement its period, the balance change a slot, the previous-year credit its own value), so
// every change goes through here: under the record's lock, re-read, that value only, rewrite.

#include "archivio/record.h"

namespace saldiiva {

// Slots 1 to 12 are the balances of periods 1 to 12 (months, or quarters 1 to 4); slot 13 is the
// previous-year credit.
inline constexpr int kCreditoPrecedente = 13;

double Valore(const RecSi& si, int casella);
void Imposta(RecSi& si, int casella, double valore);

// Reads record "1" into `si`, the failure reported at (5, 11, posizione). False when si did not
// open or the read failed: `si` is then left as it was, never filled from an earlier read.
bool Leggi(RecSi& si, int posizione);

struct Posizioni {
    int lettura; // the lock and the read under it
    int scrittura;
};

// Sets one slot under the lock of record "1": lock (asking until granted), read again, change
// that slot only, rewrite, unlock. A value another workstation wrote meanwhile into another slot
// survives. False (reported) when the open, the lock, the read or the rewrite failed.
bool Cambia(int casella, double valore, Posizioni posizioni);

} // namespace saldiiva
