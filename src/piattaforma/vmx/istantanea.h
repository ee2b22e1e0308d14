#pragma once
// Copies of archive files through SQLite's backup API, beside the record manager: an archive's
// file is never copied with plain file calls while SQLite may have it open.

#include <QList>
#include <QString>

namespace vmx {

struct CopiaFile {
    QString origine; // an archive's file, extension included
    QString destinazione; // a new file, created or replaced
};

struct EsitoCopia {
    enum class Fase { Nessuna, Apertura, Lettura, Scrittura };
    int codice = 0; // 0, or the record manager's code of the failure
    Fase fase = Fase::Nessuna;
    QString file; // the file that failed
};

// Copies the archives as they all stand at one instant: a read transaction is held on every one
// of them at once while each is copied, so a unit of work that another process commits meanwhile
// is in every copy or in none. A journal left by a crash is rolled back first. When another
// process keeps writing, the read transactions are let go and taken again until they are all
// granted together (up to ten seconds). Nothing of a damaged archive is lost: the backup API
// copies its pages as they are, and a file SQLite cannot read whole (no database header, pages it
// refuses) is copied byte for byte under a shared lock of its own.
EsitoCopia CopiaIstantanea(const QList<CopiaFile>& copie);

// Writes the content of the database `origine` into the archive file `archivio` through the
// backup API, as one transaction of the archive's own: a crash leaves the archive either as it
// was or as `origine`. An existing archive is opened first, so a journal that a crash left
// beside it is rolled back, never separated from it; a missing one is created. An existing file
// that is no database at all is emptied and written anew; any other failure leaves the archive
// as it was. Returns 0 or the record manager's code.
int Sostituisci(const QString& origine, const QString& archivio);

} // namespace vmx
