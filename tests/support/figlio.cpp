#include "support/figlio.h"

#include <QStringList>

#include <iostream>

std::unique_ptr<QProcess> avviaFiglio(const QString& test, const QProcessEnvironment& ambiente)
{
    auto figlio = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ambiente);
    env.insert(QStringLiteral("ZELVO_FIGLIO"), QStringLiteral("1"));
    figlio->setProcessEnvironment(env);
    figlio->setProcessChannelMode(QProcess::MergedChannels);
    figlio->start(QStringLiteral(ZELVO_TEST_BIN), { QStringLiteral("--gtest_filter=") + test });
    figlio->waitForStarted();
    return figlio;
}

bool figlioRiuscito(QProcess& figlio)
{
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
    for (int i = 0; i < 200; ++i) {
        if (figlio->canReadLine() || figlio->waitForReadyRead(100)) {
            while (figlio->canReadLine())
                if (figlio->readLine().trimmed() == riga) return true;
        }
        if (figlio->state() == QProcess::NotRunning) return false;
    }
    return false;
}

QString esitoFiglio(QProcess& figlio)
{
    figlio.waitForFinished(-1);
    QString esito;
    for (const QByteArray& riga : figlio.readAll().split('\n'))
        if (riga.startsWith("ESITO ")) esito = QString::fromUtf8(riga.mid(6)).trimmed();
    return esito;
}
