#pragma once
// The file layer every SQLite connection of the program goes through: the system's own, except
// that
// - a rollback journal already on disk is opened as it is. Each commit reopens its journal, and
//   the system's layer would sync the folder at every reopening as if the journal were new; a
//   journal that stays between commits needs its folder synced once, when it is first created;
// - a journal's writes that follow one another go out as one call. SQLite writes each journal
//   record in three pieces; they wait here until the journal is synced, read, measured, cut or
//   closed, or any other file is written.

namespace vfs {

// Makes the layer the default for connections opened from now on. Idempotent.
bool Installa();

} // namespace vfs
