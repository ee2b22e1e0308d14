#pragma once
// Record locks, locks of a whole archive and archive-in-use marks shared by every process that uses
// a data directory: open-file-description locks on one lock file per directory, one byte per hash.
// A folder that holds no registry is no data directory: it gets no lock file, and its locks and
// marks are this process's alone. Every process shows the version of its lock protocol on the
// file from its first use of the directory on, so that processes of two protocols, whose locks
// may miss each other, do not work there together unnoticed. When the lock file is deleted or
// replaced, a process moves to the new one with its marks and holds at its next lock or mark, and
// within a second in any case, from a thread of its own, however busy its event loop is. The lock
// file is made with the permissions of the folder's registry; a process that cannot open the new
// one tells its user, since the others no longer see it.

#include <QString>

namespace vmx::blocchi {

// True when the folder holds the registry of companies.
bool CartellaDati(const QString& cartella);

// 0 when granted (also when this process holds it already, unless it was lost), 13 when another
// process holds it (`altrove` then set), or the code of the reason why the lock file cannot be
// opened (13 for a permission).
int Blocca(const QString& cartella, const QString& archivio, const QString& chiave,
    bool* altrove = nullptr);
// Releases one hold of this process; a key not held is ignored.
void Sblocca(const QString& cartella, const QString& archivio, const QString& chiave);
// The archive whole, for a job that must keep every other process off all its records: 0 when
// granted (also when this process holds it already), 13 when another process holds a record of
// it or the archive itself (`altrove` then set), ALTRA_VERSIONE (nothing then held) when a
// process of another lock protocol works in the directory, or the code of the reason why the
// lock file cannot be opened. One lock whatever the archive's size; while another process holds it,
// none of the archive's records can be locked there. This process may still lock the archive's
// records: they take nothing on the lock file while the archive is held.
int BloccaArchivio(const QString& cartella, const QString& archivio, bool* altrove = nullptr);
// Releases one hold of the archive; the records this process still holds of it keep their locks.
void SbloccaArchivio(const QString& cartella, const QString& archivio);
bool Bloccato(const QString& cartella, const QString& archivio, const QString& chiave);
// Before a write: 0, or 13 when a record lock this process holds in the folder was lost: held
// while the lock file was deleted or replaced, when another process may have taken it and
// changed what was read under it. The loss lasts until every hold of that lock is let go; asking
// for it meanwhile is refused while another process holds it, as for any record lock.
int TenuteIntatte(const QString& cartella);

// An archive opened by this process is marked with a shared lock on its own byte.
void SegnaAperto(const QString& cartella, const QString& archivio);
void SegnaChiuso(const QString& cartella, const QString& archivio);
// True when another process has the archive open, and when the directory's lock file cannot be
// opened: then nobody can tell. On a lock file made a moment ago (deleted or replaced, and made
// again) the answer waits a few seconds at most, until every process that used the file before
// has had time to move its marks there.
bool InUsoAltrove(const QString& cartella, const QString& archivio);
// Why the directory's lock file cannot be opened, in the user's words: the file and the reason.
// Empty when it opens, and for a folder that is no data directory, which has none.
QString FileIlleggibile(const QString& cartella);

// Whom this layer tells, in the user's words, that it could not move to a directory's new lock file
// while it holds something there: called in the thread of the application's event loop, once for
// each file that stands in the way. Every call of this layer may be made meanwhile.
void ImpostaAvviso(void (*avviso)(const QString& testo));

// True when a process of another lock protocol (an earlier build, or a later one with another
// version) works in the data directory.
bool AltroProtocollo(const QString& cartella);

} // namespace vmx::blocchi
