#pragma once
// Warnings given when a registration falls in a period already printed in final form. They only
// warn: the caller goes on whatever they show.

#include "archivio/contatori.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Registration date (entry form) against the date up to which the journal was printed.
void ControllaGiornale(const QString& data);
// Registration date (entry form) against the month up to which the purchase register in use
// (gChiaveProtocollo) was printed.
void ControllaRegistroAcquisti(const QString& data);

// The mark a final print leaves in its counter of pr ("giornale", "regiv1".., "regia1"..,
// "regic1"..): what it was printed up to (a date or a month) and, for the journal, the last line
// number.
struct SegnoStampa {
    QString testo;
    qint32 numero = 0;
};

// Stores the mark of a final print that reached a printer. Under the counter's own lock the mark
// is read again and `nuovo` is written only when `nonIndietro(stored)` holds, so a book's mark
// never goes backwards even when another workstation printed meanwhile. Only testo and numero are
// written. False when the lock, the read or the write failed (reported at `pos`) or the stored mark
// is already past `nuovo`; every failure ends with SegnalaStampaNonMemorizzata().
bool MemorizzaStampaDefinitiva(const QString& chiave, const SegnoStampa& nuovo,
    const std::function<bool(const SegnoStampa& memorizzato)>& nonIndietro, PosizioniContatore pos);

// "La stampa definitiva non è stata memorizzata": also for a print whose scan failed, which
// stores nothing.
void SegnalaStampaNonMemorizzata();
