#pragma once
// A workstation that runs another version of the program on a data directory, played by a child
// that takes that version's marks on the directory's lock file with its own system calls, as
// such a program does: an earlier build (archives open marked past 2^32, record locks past 2^33,
// no version shown) or a later one that shows another version of the lock protocol.

#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

struct Marchio {
    qint64 byte = 0;
    bool esclusivo = false;
};

// The earlier builds' mark of an archive open (shared), and their lock of a record (exclusive):
// FNV-1a of the UTF-8 of the archive's name (and of NUL and the key).
Marchio apertoPrima(const QString& archivio);
Marchio recordPrima(const QString& archivio, const QString& chiave);
// A process of the lock protocol `versione`, shown on the version's own byte.
Marchio versione(int versione);
// The lock protocol of this build.
inline constexpr int kVersioneQui = 1;

// The box that refuses the work (style 16).
inline const QString kAltraVersione = QStringLiteral(
    "Su un'altra postazione è in uso una versione diversa del programma sugli stessi archivi: "
    "operazione non consentita finché tutte le postazioni non usano la stessa versione.");
inline const QString kTitoloAltraVersione = QStringLiteral("Versione diversa del programma");

// Starts the child on the lock file of `cartella` (ending with "/"); returns once it holds every
// mark (null when it could not take them). It holds them until it is killed.
std::unique_ptr<QProcess> altraVersione(const QString& cartella, const QList<Marchio>& marchi);
// Kills the child: its marks go with it.
void fineAltraVersione(QProcess& figlio);

// True once a process of this build shows its lock protocol on the lock file that now stands at
// `lck` (whoever made it), looked at through a descriptor of its own that takes nothing; false when
// none does within kAttesaMassimaMs.
bool attendiVersione(const QString& lck);
