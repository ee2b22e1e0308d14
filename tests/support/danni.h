#pragma once
// Damage a test does to a closed archive file behind the record manager, as a disk fault or a
// careless tool would.

#include <QString>

// Overwrites the middle leaf page of one b-tree of the file ("dati", "ix1",
// "sqlite_autoindex_dati_1"); returns the records the page held, 0 (and fails the test) when
// the tree has fewer than three leaves.
int RovinaFoglia(const QString& file, const QString& albero);

// Runs SQL statements on the file through a connection of its own.
bool EseguiSql(const QString& file, const char* sql);
