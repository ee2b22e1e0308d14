#pragma once
// The restore of archives from a backup's zip file. Only whole, undamaged archives of the data
// directory's own entries are put back, and only when every one of them is: nothing is written
// outside the destination, nothing is replaced while another workstation uses it.

#include "piattaforma/filezip.h"

#include <QString>

// Restores the archives that the zip file holds for gPercorsoDati (the entries stored under its
// path, directly, whose names are archive files) into the directory `destinazione`, each by its
// file name. First every entry is extracted beside its target and checked (CRC, SQLite header,
// quick check); then every target is checked not to be in use by another process; only then
// is each target written from its checked copy, through SQLite. The copies are removed on every
// way out, and those a killed restore left behind are removed first. A zip that holds a name
// with "..", an absolute name or a symbolic link, or whose targets include a symbolic link,
// restores nothing. Returns true when the archives were restored; every failure except the
// final one has been shown.
bool EseguiRipristino(const QString& fileZip, const QString& destinazione,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi);
