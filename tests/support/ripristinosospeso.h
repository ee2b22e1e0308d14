#pragma once
// A restore of a data directory killed half way, its originals kept aside waiting to go back, as
// a power cut during "Ripristino archivi" leaves it.

#include <QString>
#include <QStringList>

#include <functional>

// A restore of the data directory `cartella` killed once it had replaced the archives `file`
// (names with their extension), each with a copy that holds one record more, under the key "Z".
// `ritocco`, when given, changes each copy further through a handle open on it.
void RipristinoUcciso(const QString& cartella, const QStringList& file,
    const std::function<void(qint32)>& ritocco = {});

// What a job shows when the original of `archivio` (a file name with its extension) cannot go
// back: a beep, then the box that says what is not done (`rifiuto`) and why.
QStringList RifiutoPerOriginale(const QString& rifiuto, const QString& archivio);
// The same when another workstation keeps `archivio` (a name without its extension) open.
QStringList RifiutoPerArchivioInUso(const QString& rifiuto, const QString& archivio);
// The same when the disk has no room for them.
QStringList RifiutoPerDiscoPieno(const QString& rifiuto);

// True when the archive (a path without its extension) holds the record the copies of
// RipristinoUcciso add.
bool ConCopia(const QString& archivio);
