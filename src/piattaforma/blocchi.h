#pragma once
// Record locks and archive-in-use marks shared by every process that uses a data directory:
// open-file-description locks on one lock file per directory, one byte per hash.

#include <QString>

namespace vmx::blocchi {

// 0 when granted (also when this process holds it already), 13 when another process holds
// it, 14 when the lock file cannot be opened.
int Blocca(const QString& cartella, const QString& archivio, const QString& chiave);
// Releases one hold of this process; a key not held is ignored.
void Sblocca(const QString& cartella, const QString& archivio, const QString& chiave);
bool Bloccato(const QString& cartella, const QString& archivio, const QString& chiave);

// An archive opened by this process is marked with a shared lock on its own byte.
void SegnaAperto(const QString& cartella, const QString& archivio);
void SegnaChiuso(const QString& cartella, const QString& archivio);
// True when another process has the archive open.
bool InUsoAltrove(const QString& cartella, const QString& archivio);

} // namespace vmx::blocchi
