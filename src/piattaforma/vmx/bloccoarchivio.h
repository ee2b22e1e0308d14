#pragma once
// The lock of an archive whole, for a job that must keep every other process off all its records
// (a rebuild, a year-end step): one lock whatever the archive's size, asked for as
// vmx::BloccaRecord asks, until granted. While it is held no other process gets a record lock of
// the archive; it is granted only while no other process holds one. This process may still lock
// the archive's records meanwhile. Inside a unit it is let go, like a record lock, when the unit
// ends, and the unit takes the archive's write lock with it: a failure there fails the unit.
// Such a job relies on every process of the directory knowing that lock: it is refused while a
// process of another version of the program, whose locks may miss it, works there.

#include <QString>
#include <QtGlobal>

namespace vmx {

// What BloccaArchivio returns, holding nothing, when a process of another version works in the
// archive's data directory; and what the end of the unit that took it returns, having written
// nothing, when one came there meanwhile.
inline constexpr int ALTRA_VERSIONE = 19;

int BloccaArchivio(qint32 handle);
int SbloccaArchivio(qint32 handle);

// True when a process of another version of the program, whose locks this one may not see, works
// in the data directory (a folder ending with "/"); from then on this process shows its own
// version there.
bool AltraVersione(const QString& cartella);
// Why the lock file of the data directory (a folder ending with "/") cannot be opened, in the
// user's words: the file and the reason. A process that cannot open it sees no other process
// there, and none sees it. Empty when it opens, and for a folder that is no data directory.
QString FileBlocchiIlleggibile(const QString& cartella);
// Whom the layer tells, with the text of a box, that the lock file of a data directory where this
// process has archives open was replaced by one it cannot open, so that the other workstations no
// longer see it: called in the event loop's thread, once for each file in the way. The boxes'
// layer sets it as it loads.
void ImpostaAvvisoFileBlocchi(void (*avviso)(const QString& testo));

} // namespace vmx
