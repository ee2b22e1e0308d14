/*
 * Tries a fixed list of program names in order and launches the first one that the search path
 * resolves, detached from this process.
 */
#include "piattaforma/calcolatrice.h"

#include <QProcess>
#include <QStandardPaths>

namespace calcolatrice {

const QStringList& Programmi()
{
    static const QStringList programmi = { QStringLiteral("gnome-calculator"),
        QStringLiteral("kcalc"), QStringLiteral("galculator"), QStringLiteral("mate-calc"),
        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc") };
    return programmi;
}

bool Avvia()
{
    for (const QString& nome : Programmi()) {
        const QString percorso = QStandardPaths::findExecutable(nome);
        // The first program found settles the result: if it fails to start, later names are not
        // tried.
        if (!percorso.isEmpty()) return QProcess::startDetached(percorso, {});
    }
    return false;
}

} // namespace calcolatrice
