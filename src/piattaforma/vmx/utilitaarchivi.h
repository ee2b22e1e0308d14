#pragma once
// Verification, index rebuild and repair of archive files, beside the record manager. Each
// function takes an archive's name with or without ".isd", works synchronously on that file
// through SQLite and returns one of the codes below; none creates a missing archive.
//
// The report is made of items, each ended by a comma and holding none inside, naming the file
// by its base name. An item about a damaged group ends with "Grp=" and the group's number:
// group 0 is the records (with the table's layout and its primary key), group n the index of
// field n of the create spec.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace utilita {

enum Esito : int {
    SANO = 0, // sound, or the work is done
    MANCANTE = 1, // missing or not openable
    ESTRANEO = 2, // not an archive of ours
    RECORD_DANNEGGIATI = 3,
    INDICI_DANNEGGIATI = 4, // damaged, missing or stray indexes
    OCCUPATO = 5,
    GRUPPO_ASSENTE = 6,
    RIPARATO_CON_PERDITE = 7, // the damaged original is kept
    IN_USO = 8, // open in another process or in this one
    ALTRO_TIPO = 9, // an archive of ours, but not the one the catalogue gives its name
    // 11, 12, 13, 14, 18: the record manager's codes of system errors.
};

// The spec and primary-key length the catalogue gives to an archive file's name (without
// folder and extension): what the verification holds the file's own against, and the repair's
// fallback when the file's own are unreadable.
using SpecDelCatalogo
    = std::function<bool(const QString& nome, QString& spec, int& lunghezzaChiave)>;
// Returns the one set before.
SpecDelCatalogo ImpostaCatalogo(SpecDelCatalogo catalogo);

// The folder of the data directory where repairs keep the damaged files. It holds folders
// only, so a backup of the directory's archive files never takes them.
QString CartellaDanneggiati(const QString& cartellaDati);

// True when the file (a path as it is) is a sound archive that keeps exactly this create spec
// and primary-key length, its table laid out as the spec asks: what a file must be to take the
// place of the archive the catalogue gives that spec. A journal beside it is rolled back.
bool ArchivioConforme(const QString& file, const QString& spec, int lunghezzaChiave);

// True when SQLite reads the whole file (a path as it is) without finding a fault, whatever
// tables it holds: a file that is no database, or whose pages are damaged, is not.
bool Integro(const QString& file);

} // namespace utilita

// Checks the file: that it keeps the spec and key length the catalogue gives its name (9, and
// nothing more is checked, when it keeps another's: no repair makes it that archive), then
// integrity, the layout against the spec stored in it, the layer's invariants.
int VTVal(const QString& nome, QString& report, int, qint32& extra);
// Writes again every stored key and index value the records' own fields determine, creates again
// the indexes the stored spec asks for and rebuilds them all. Nothing is written when records
// would then share a key.
int VTRebuild(const QString& nome, QString& report, int, qint32& extra1, qint32& extra2);
// Group n >= 1: rebuilds the index of field n. Group 0: copies every readable record, its key
// and index values taken from its fields, into a fresh file that takes the archive's place, the
// damaged one kept aside; 7 when records were lost. Refuses an archive that is open elsewhere.
//
// Both answer 0 (or 7) only when a verification of the result calls the archive sound; otherwise
// they answer its code, and the report lists what is left as the verification's items.
int VTRepair(const QString& nome, QString& report, int, qint32 gruppo);
