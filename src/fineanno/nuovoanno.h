#pragma once
// Opening the year after the working year of the chosen company: its archives are created and
// the counters, the chart of accounts with its balances and the most-used sub-accounts of the
// working year are carried into them, in lire or converted to euro.

#include "archivio/creazione.h"
#include "archivio/record.h"

#include <QList>
#include <QString>

// The year after `anno`: its value plus one, the rightmost four characters of that number.
QString AnnoSuccessivo(const QString& anno);

// How a counter of the new year gets its number.
enum class RegolaContatore {
    Zero, // starts again
    PiuDuecento, // the working year's number + 200
    Riportato, // the working year's number
};

// The counters of the new year's pr in the order they are written, each with its rule and the
// positions of its write and, for the two rules that read the working year's pr, of its read.
// Every text starts empty.
struct ContatoreNuovoAnno {
    const char* chiave;
    RegolaContatore regola;
    int scrittura;
    int lettura = 0;
};
const QList<ContatoreNuovoAnno>& ContatoriNuovoAnno();

// The archives of the new year with the positions that name their calls.
CreazioneAnno CreazioneNuovoAnno();

// The entry of the new year's chart of accounts made from the working year's entry: its balance
// as the opening balance (none for an income-statement entry, natura "e"), progressives at 0,
// campo44 moved into campo45, campo36 at 0, element 0 of the lists empty, the rest copied. In
// euro the balance, campo38 and campo44 are converted on the way; the entry read is untouched.
RecPc ContoNuovoAnno(const RecPc& vecchio, bool euro);

enum class EsitoNuovoAnno {
    Aperto,
    GiaAperto, // the year exists already
    // archives of an interrupted opening are in use by another process, or nobody can tell:
    // nothing touched
    InUso,
    NonAperto, // a failure, reported; nothing of the new year is left
};

// Opens year `anno` of gCodAzienda under the company's registry-slot lock: removes what an
// interrupted opening left (archives without ct), creates the archives, carries the counters,
// the chart of accounts and the most-used sub-accounts, each archive in one unit of work, and
// creates ct last. The first failure is reported and stops the run, and every archive the run
// made is removed. The working year's archives are only read. When nobody can tell whether the
// archives to remove are in use, `motivo` names the data directory's lock file and says why.
EsitoNuovoAnno ApriNuovoAnno(const QString& anno, bool euro, QString* motivo = nullptr);
