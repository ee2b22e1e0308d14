/*
 * Starts this test binary again as a child limited to one test, then follows it through its
 * printed output. Both output channels are merged into one stream, and what one function reads is
 * gone for the next: lines consumed while waiting for a given one are missing from the later log
 * or result.
 */
#include "support/figlio.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <iostream>

std::unique_ptr<QProcess> avviaFiglio(const QString& test, const QProcessEnvironment& ambiente)
{
    auto figlio = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ambiente);
    // Inserted last, so it holds even if the given environment sets it differently.
    env.insert(QStringLiteral("ZELVO_FIGLIO"), QStringLiteral("1"));
    figlio->setProcessEnvironment(env);
    figlio->setProcessChannelMode(QProcess::MergedChannels);
    figlio->start(QStringLiteral(ZELVO_TEST_BIN), { QStringLiteral("--gtest_filter=") + test });
    figlio->waitForStarted(kAttesaMassimaMs);
    return figlio;
}

bool figlioRiuscito(QProcess& figlio)
{
    // No time limit here: a child that never ends keeps its parent waiting.
    figlio.waitForFinished(-1);
    const QByteArray uscita = figlio.readAll();
    // A filter that matched nothing would also end with 0.
    const bool riuscito = figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0
        && uscita.contains("[  PASSED  ] 1 test");
    if (!riuscito) std::cerr << uscita.constData();
    return riuscito;
}

bool attendiRiga(QProcess* figlio, const QByteArray& riga)
{
    const QDeadlineTimer scadenza(kAttesaMassimaMs);
    for (;;) {
        // Only whole lines are taken; a half-printed one stays buffered for the next round.
        while (figlio->canReadLine())
            if (figlio->readLine().trimmed() == riga) return true;
        // What a child printed just before it ended has been read by now.
        if (figlio->state() == QProcess::NotRunning || scadenza.hasExpired()) return false;
        figlio->waitForReadyRead(int(scadenza.remainingTime()));
    }
}

QString esitoFiglio(QProcess& figlio)
{
    figlio.waitForFinished(-1);
    // If the child printed several such lines, the last one counts.
    QString esito;
    for (const QByteArray& riga : figlio.readAll().split('\n'))
        if (riga.startsWith("ESITO ")) esito = QString::fromUtf8(riga.mid(6)).trimmed();
    return esito;
}
