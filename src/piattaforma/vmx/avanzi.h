#pragma once
// What killed processes leave behind around a data directory, and its removal when the
// directory is next used: a replacement of archives cut short (finished or undone), its copies
// and originals kept aside, super-journals no journal needs any more, and a backup's temporary
// folder and unfinished zip file. Nothing a live process is using is touched.

#include <QString>

namespace avanzi {

// This process as the names of its temporary files tell it: its id and its host.
QString Firma();
// The signature as a pattern in a file name, capturing its id and its host.
QString FormaFirma();
// The host part of a signature.
QString QuestoHost();
// True when the process of a signature (its id and host, as captured from a name) has ended;
// one of another host might still run.
bool Finito(const QString& pid, const QString& host);

// The folder in the system's temporary folder where a backup keeps its copies: the template
// for a QTemporaryDir, signed.
QString ModelloCartellaBackup();

// Held while a backup writes the zip file `parziale` (a signed name): a note in the data
// directory names it, so that a killed backup's file is found from there.
class NotaBackup {
public:
    NotaBackup(const QString& cartellaDati, const QString& parziale);
    ~NotaBackup();
    NotaBackup(const NotaBackup&) = delete;
    NotaBackup& operator=(const NotaBackup&) = delete;

private:
    QString m_nota;
};

// Removes every leftover of the data directory `cartella` and of its processes; a folder that
// holds no registry is left alone.
void PulisciCartellaDati(const QString& cartella);

} // namespace avanzi
