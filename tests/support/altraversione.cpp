/*
 * Plays another version of the program through a child process that holds byte locks on the lock
 * file. The parent turns each Marchio into text, passes the list in the environment and waits for
 * the child's line PRESI before going on. The child is the test at the end of the file, which is
 * skipped in an ordinary run because its variable is not set.
 */
#include "support/altraversione.h"

#include "support/figlio.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kAmpiezza = qint64(1) << 31;

quint64 fnv(const QByteArray& dati)
{
    quint64 h = 1469598103934665603ULL;
    for (const char c : dati) {
        // The cast keeps bytes above 127, as in accented names, from being sign-extended into the
        // upper bits.
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace

Marchio apertoPrima(const QString& archivio)
{
    return { (qint64(1) << 32) + qint64(fnv(archivio.toUtf8()) % quint64(kAmpiezza)), false };
}

Marchio recordPrima(const QString& archivio, const QString& chiave)
{
    // The NUL keeps name and key apart: without it "ab" with "c" would hash like "a" with "bc".
    const quint64 h = fnv((archivio + QChar(0) + chiave).toUtf8());
    return { (qint64(1) << 33) + qint64(h % quint64(kAmpiezza)), true };
}

Marchio versione(int versione)
{
    return { versione, false };
}

std::unique_ptr<QProcess> altraVersione(const QString& cartella, const QList<Marchio>& marchi)
{
    QStringList testo;
    // For example, versione(1) becomes "r1".
    for (const Marchio& m : marchi)
        testo << (m.esclusivo ? QStringLiteral("w") : QStringLiteral("r"))
                + QString::number(m.byte);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), cartella);
    env.insert(QStringLiteral("ZELVO_MARCHI"), testo.join(QLatin1Char(' ')));
    auto figlio = avviaFiglio(QStringLiteral("AltraVersioneFiglio.TieneIMarchi"), env);
    if (!attendiRiga(figlio.get(), "PRESI")) {
        fineAltraVersione(*figlio);
        return nullptr;
    }
    return figlio;
}

bool attendiVersione(const QString& lck)
{
    const QDeadlineTimer scadenza(kAttesaMassimaMs);
    do {
        // Opened afresh on each round, so that a lock file replaced under the same name is
        // noticed.
        const int fd = ::open(QFile::encodeName(lck).constData(), O_RDWR | O_CLOEXEC);
        struct flock fl { };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kVersioneQui;
        fl.l_len = 1;
        // F_OFD_GETLK takes no lock: it overwrites fl with a lock that conflicts with the
        // exclusive one described, or sets F_UNLCK when there is none. F_RDLCK thus means that
        // someone holds the shared mark.
        const bool mostrata = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_RDLCK;
        if (fd >= 0) ::close(fd);
        if (mostrata) return true;
        QThread::msleep(20);
    } while (!scadenza.hasExpired());
    return false;
}

void fineAltraVersione(QProcess& figlio)
{
    ::kill(pid_t(figlio.processId()), SIGKILL);
    figlio.waitForFinished();
}

// Child: takes the marks of ZELVO_MARCHI on the lock file of ZELVO_FIGLIO_DATI and holds them
// until it is killed.
TEST(AltraVersioneFiglio, TieneIMarchi)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "run by another test";
    const int fd = ::open(QFile::encodeName(cartella + QStringLiteral("zelvo.lck")).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    for (const QString& m : qEnvironmentVariable("ZELVO_MARCHI").split(QLatin1Char(' '))) {
        struct flock fl { };
        fl.l_type = m.startsWith(QLatin1Char('w')) ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = m.mid(1).toLongLong();
        fl.l_len = 1;
        // F_OFD_SETLK does not wait, so a mark already taken ends the child before PRESI and the
        // parent returns null.
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0) << m.toStdString();
    }
    std::printf("PRESI\n");
    // Output to a pipe is buffered, so without the flush the parent would wait in vain.
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}
