#pragma once
// A data directory's lock file that the program cannot open, made so that root cannot open it
// either: a folder in its place, or a symbolic link to itself.

#include <QDir>
#include <QFile>
#include <QString>

struct OstacoloFileBlocchi {
    const char* nome;
    bool (*metti)(const QString& fileBlocchi); // puts it where no file stands
    const char* perche; // the reason the program gives
};

inline const OstacoloFileBlocchi kOstacoliFileBlocchi[] = {
    { "a folder in its place", [](const QString& f) { return QDir().mkdir(f); },
        "al suo posto c'è una cartella" },
    { "a link to itself",
        [](const QString& f) { return QFile::link(QStringLiteral("zelvo.lck"), f); },
        "troppi collegamenti simbolici" },
};

// Puts the obstacle where the lock file stands. A workstation that finds its lock file gone makes
// it anew within a second, maybe between the two steps: then both are done again.
inline bool MettiOstacolo(const OstacoloFileBlocchi& o, const QString& fileBlocchi)
{
    for (int prova = 0; prova < 20; ++prova) {
        QFile::remove(fileBlocchi);
        if (o.metti(fileBlocchi)) return true;
    }
    return false;
}

// Takes the obstacle away.
inline bool TogliOstacolo(const QString& fileBlocchi)
{
    return QDir().rmdir(fileBlocchi) || QFile::remove(fileBlocchi);
}

// What the program says of the lock file `fileBlocchi` it cannot open for `perche`.
inline QString FileBlocchiIlleggibile(const QString& fileBlocchi, const char* perche)
{
    return QStringLiteral("Il file dei blocchi «") + fileBlocchi
        + QStringLiteral("» non può essere aperto (") + QString::fromUtf8(perche)
        + QStringLiteral("): non si può sapere chi altro usa gli archivi.");
}

// What the program tells its user when the lock file `fileBlocchi` that took the place of its own
// cannot be opened, for `perche`, while it has archives open there.
inline QString PostazioneNonVista(const QString& fileBlocchi, const char* perche)
{
    return QStringLiteral("Il file dei blocchi «") + fileBlocchi
        + QStringLiteral("» è stato sostituito e questa postazione non può aprire il nuovo (")
        + QString::fromUtf8(perche)
        + QStringLiteral(
            "): le altre postazioni non la vedono più e potrebbero ripristinare, "
            "riparare o cancellare gli archivi che sta usando. Chiudere il programma.");
}
