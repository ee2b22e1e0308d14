#pragma once
// Zip files over libzip: one file written from a list of (entry name, file), its entries listed
// and chosen ones extracted. A zip file is always one file, never split over several disks.
// The service reports its failures in message boxes whose texts its caller gives, by message
// number, as a zip component asks the window that uses it.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace filezip {

// Message numbers the service asks texts for.
enum Messaggio : int {
    MsgApertura = 2, // a file cannot be opened
    MsgLettura = 3, // a file cannot be read
    MsgScrittura = 4, // a file cannot be written
    MsgCreazione = 6, // the zip file cannot be created
    MsgNonIdentificato = 13, // anything else
    MsgMultidisco = 20, // a zip split over several disks, which cannot be read
};

struct Testo {
    QString testo;
    QString titolo;
};
// Message number and its parameter → the text and the title of the box.
using Testi = std::function<Testo(int messaggio, int p1)>;
// 0 to 100.
using Avanzamento = std::function<void(int percento)>;

// Asks the caller for the message's text and shows it (exclamation icon).
void Segnala(const Testi& testi, int messaggio, int p1 = 0);

struct Voce {
    QString nome; // the entry's name in the zip file
    QString file; // the file it holds
};

// The name, signed by this process, under which Scrivi writes the zip file `fileZip` until it
// is complete.
QString FileParziale(const QString& fileZip);

// Writes the zip file from the entries; an existing file of that name is replaced only when the
// new one is complete, and a failure leaves no half-written file. The file gets the permissions
// the user's umask gives. Returns 0, or the number of the message shown.
int Scrivi(const QString& fileZip, const QList<Voce>& voci, const Avanzamento& avanzamento,
    const Testi& testi);

// What the listing tells of one entry.
struct VoceZip {
    qint64 indice = 0;
    QString nome;
    qint64 dimensione = 0;
    bool collegamento = false; // stored as a symbolic link
};

enum class EsitoZip {
    Riuscito,
    NonZip, // the file cannot be opened or is no zip file
    Multidisco, // a zip split over several disks
    NomeDoppio, // two entries bear one name: which of them is meant cannot be told
};

// The entries of a zip file, in their stored order. NomeDoppio leaves in `voci` the entries whose
// name another entry bears too.
EsitoZip Elenco(const QString& fileZip, QList<VoceZip>& voci);

// Extracts one entry whole into the file `destinazione` (created or replaced), checking its
// CRC and its declared size: an entry that holds more is stopped as soon as it passes it. False,
// with nothing left at `destinazione`, when it cannot; `nonScritto`, when given, then tells
// whether what failed was writing `destinazione` rather than reading the entry.
bool Estrai(
    const QString& fileZip, qint64 indice, const QString& destinazione, bool* nonScritto = nullptr);

} // namespace filezip
