#pragma once
// The update of the working year's opening balances from the previous year: every entry of
// nature "p" there gives its balance to the working-year entry of the same number, whose
// balance follows. It runs as one unit of work under the lock on the year-end status record
// (so never while the opening entry is being posted), with the whole chart locked before the
// first write and every entry it rewrites read again under that lock.

#include <QStringList>

enum class EsitoSaldiIniziali {
    Aggiornati,
    AperturaFatta, // the opening entry is posted: nothing done
    Falliti, // reported; nothing of the run is left
};

// `mancanti` receives, in the previous chart's description order, the descriptions of the
// entries that have no entry of the same number in the working year.
EsitoSaldiIniziali AggiornaSaldiIniziali(QStringList& mancanti);
