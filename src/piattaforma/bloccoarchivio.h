#pragma once
// The lock of an archive whole, for a job that must keep every other process off all its records
// (a rebuild, a year-end step): one lock whatever the archive's size, asked for as
// vmx::BloccaRecord asks, until granted. While it is held no other process gets a record lock of
// the archive; it is granted only while no other process holds one. This process may still lock
// the archive's records meanwhile. Inside a unit it is let go, like a record lock, when the unit
// ends, and the unit takes the archive's write lock with it: a failure there fails the unit.

#include <QtGlobal>

namespace vmx {

int BloccaArchivio(qint32 handle);
int SbloccaArchivio(qint32 handle);

} // namespace vmx
