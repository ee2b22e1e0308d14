#pragma once
// The restore of archives from a backup's zip file. Only whole, undamaged archives of the data
// directory's own entries are put back, and only when every one of them is: nothing is written
// outside the destination, nothing is replaced while another workstation uses it.

#include "piattaforma/file/filezip.h"
#include "piattaforma/vmx/sostituzione.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct Archivio;

// The catalogue's archive that a restore puts back under an archive file's name (with its
// extension, without folder): the one the name's code and form stand for, when the year and
// company it has are letters and digits; nullptr for a name a restore passes by.
const Archivio* ArchivioDaRipristinare(const QString& file);

// True when the file (a path as it is) may take the place of the archive `a`: a sound archive
// keeping the create spec and primary-key length the catalogue gives `a`, its table laid out as
// that spec asks. What a restore asks of every entry it puts back, and a backup of every copy.
bool RipristinoAccetta(const QString& file, const Archivio& a);

// The largest archive file a restore accepts: far beyond any company's year.
inline constexpr qint64 kArchivioMassimo = qint64(1) << 30;

// Whether the entries a restore takes fit before anything is extracted: each declares
// (`dichiarate`) no more than an archive can be, and the free space (`libero`) holds their
// copies, the originals kept aside (`esistenti`, the sizes of the archives they replace) and a
// journal as large as the largest of them.
bool DimensioniAccettabili(
    const QList<qint64>& dichiarate, const QList<qint64>& esistenti, qint64 libero);

// Restores the archives that the zip file holds for gPercorsoDati (the entries stored under its
// path, directly, whose names ArchivioDaRipristinare knows) into the directory `destinazione`,
// each by its file name. What killed processes left in the data directory is cleared first, and a
// replacement of the destination cut short is finished or undone. Every entry is extracted beside
// its target and checked (declared size, CRC, RipristinoAccetta); every target is checked not to
// be in use by another process; then the set of targets is replaced as one whole. The copies are
// removed on every way out. A zip that holds a name with "..", an absolute name (a backslash
// counting as a slash) or a symbolic link, or whose targets include a symbolic link, restores
// nothing. A zip refused before anything is replaced leaves in `motivo`, in the user's words, what
// is wrong with it (naming the entry by its name in the zip), or what stands in the way in the
// destination (another restore under way, a file or folder that cannot be written, naming it by
// its path), unless a box has already said why; when originals stayed aside, `motivo` tells why;
// otherwise it is empty.
sostituzione::Esito EseguiRipristino(const QString& fileZip, const QString& destinazione,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi,
    QString* motivo = nullptr);
