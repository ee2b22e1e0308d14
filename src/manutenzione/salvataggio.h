#pragma once
// The backup of archives into a zip file: which archive files a backup takes, the entry names
// they are stored under (the restore selects by them) and the consistent copy that is zipped.

#include "piattaforma/file/filezip.h"

#include <QString>
#include <QStringList>

struct SceltaBackup {
    QString anno; // four digits
    QString codice; // the company's two letters
    bool comuni = false; // also the installation's archives (gg, civa, cpag, param, dataz)
    bool tutta = false; // every archive of the directory instead
};

// The archive files (names with their extension) of the data directory `cartella` the backup
// takes: the company's archives of that year (year & code & two characters), the company's own
// (code & two characters), then the installation's when asked; or every archive file. Never a
// journal, the lock file or a temporary file.
QStringList ArchiviDaSalvare(const QString& cartella, const SceltaBackup& scelta);

// The folder part of the entry names of a backup of `cartella`: its absolute path without the
// leading "/", ending with "/" (empty for the root).
QString CartellaVociBackup(const QString& cartella);

// The archives a backup took that are no sound copy of what their names stand for (file names
// with their extension): every one a restore of the backup would refuse, and any other damaged
// file.
struct ArchiviRifiutati {
    QStringList danneggiati; // SQLite finds a fault in them, or they are no database
    QStringList diAltroTipo; // sound, but not the archive the catalogue gives their name
    bool vuoto() const { return danneggiati.isEmpty() && diAltroTipo.isEmpty(); }
};

// Backs up the chosen archives of gPercorsoDati into `fileZip`, once what killed processes left
// in the data directory has been cleared. The archives are first copied together at one instant
// while the lock on the year's counter "mc" keeps registrations out, so every registration is in
// the backup whole or not at all; the copies are then zipped and removed. Each copy is checked as
// the restore will check its entry; one it would refuse is zipped as the disk holds it, so that
// nothing of it is lost, and named in `rifiutati` once the zip is written. Returns 0, or the
// number of the message shown (texts from `testi`).
int EseguiBackup(const QString& fileZip, const SceltaBackup& scelta,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi,
    ArchiviRifiutati* rifiutati = nullptr);
