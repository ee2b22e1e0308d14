/*
 * Checks what avanzi::PulisciCartellaDati removes from a data folder and what it must leave:
 * working copies of a replacement, super-journals of SQLite and the remains of a backup. Each test
 * puts files in place, runs the cleanup while somebody may still need them, and looks at which are
 * left. Whoever needs them is a child process, a second SQLite connection or a live process id in
 * a file name. The user's own files and the archive have to survive every run.
 */
#include "piattaforma/file/filezip.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <string>

namespace {

// The id of a process that has ended.
qint64 processoFinito()
{
    // The id is read while the process is still known to QProcess, which gives 0 once it has
    // finished. Waiting for the end then makes sure that no process is left behind that id.
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// A signature as avanzi::Firma writes it, for another process of this host.
QString firmaDi(qint64 pid)
{
    const QString mia = avanzi::Firma();
    // The signature starts with the process id, up to the first dash; only that part is replaced
    // and the rest is kept.
    return QString::number(pid) + mia.mid(mia.indexOf(QLatin1Char('-')));
}

class Avanzi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cartella = dir.path() + QLatin1Char('/');
        SegnaCartellaDati(cartella);
        ASSERT_EQ(
            VmxCreate(cartella + QStringLiteral("1999ABmc"), 8, 0, 0, 0, QStringLiteral("$,$")), 0);
    }
    // The archives are closed before the temporary folder goes, since the fixture's members are
    // destroyed after TearDown.
    void TearDown() override { vmx::ChiudiTutto(); }

    bool c_e(const QString& nome) const { return QFileInfo::exists(cartella + nome); }

    QTemporaryDir dir;
    QString cartella;
};

} // namespace

// Child: another process with a replacement under way in the folder, until told to end.
TEST(AvanziFiglio, SostituisceNellaCartella)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    sostituzione::Blocco blocco(qEnvironmentVariable("ZELVO_CARTELLA"));
    ASSERT_TRUE(blocco.preso());
    std::printf("PRONTO\n");
    // Output to a pipe is buffered: without the flush the parent would go on waiting for the line.
    std::fflush(stdout);
    std::string riga;
    // Waiting for a line keeps blocco in scope, so the replacement stays under way until the
    // parent writes.
    std::getline(std::cin, riga);
}

TEST_F(Avanzi, LeCopieAncheNascosteSeNessunoSostituisce)
{
    // Names with and without the leading dot, because a directory listing leaves hidden files out
    // unless asked for them.
    const QStringList lavoro { QStringLiteral("1999ABmc.isd.ripristino"),
        QStringLiteral(".1999ABmc.isd.ripristino"), QStringLiteral(".x.isd.ripristino"),
        QStringLiteral("1999ABmc.isd.originale"), QStringLiteral("ripristino.in-corso.nuovo") };
    for (const QString& f : lavoro) ScriviFile(cartella + f, "avanzo");
    ScriviFile(cartella + QStringLiteral("note.txt"), "dell'utente");

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella);
    auto figlio = avviaFiglio(QStringLiteral("AvanziFiglio.SostituisceNellaCartella"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    // The first cleanup runs while the child holds the replacement lock, so none of the working
    // files may go, although nothing in their names tells whose they are.
    avanzi::PulisciCartellaDati(cartella);
    for (const QString& f : lavoro)
        EXPECT_TRUE(c_e(f)) << "in use by the other process: " << f.toStdString();
    figlio->write("fine\n");
    EXPECT_TRUE(figlioRiuscito(*figlio));

    // The child has ended by now, so the same call must remove all five and still leave the user's
    // note and the archive.
    avanzi::PulisciCartellaDati(cartella);
    for (const QString& f : lavoro) EXPECT_FALSE(c_e(f)) << f.toStdString();
    EXPECT_TRUE(c_e(QStringLiteral("note.txt")));
    EXPECT_TRUE(c_e(QStringLiteral("1999ABmc.isd")));
}

TEST_F(Avanzi, SoloISuperJournalCheNessunoUsaPiu)
{
    const QString mc = cartella + QStringLiteral("1999ABmc.isd");
    struct Caso {
        const char* nome;
        QString file;
        bool resta;
    };
    // The names differ in what the cleanup can learn from them: the first two start with an
    // archive that exists, the third with one that does not, and the last is no super-journal of
    // an archive.
    const QString orfano = QStringLiteral("1999ABmc.isd-mj0A1B2C9D3");
    const QString nominato = QStringLiteral("1999ABmc.isd-mj4E5F609A1");
    const QString senzaArchivio = QStringLiteral("1999ABpr.isd-mj0000009FF");
    const QString estraneo = QStringLiteral("appunti-mj1");
    ScriviFile(cartella + orfano, "1999ABmc.isd-journal");
    ScriviFile(cartella + nominato, "1999ABmc.isd-journal");
    ScriviFile(cartella + senzaArchivio, "");
    ScriviFile(cartella + estraneo, "dell'utente");
    // A journal naming its super-journal, as SQLite writes its full path at the journal's end.
    ScriviFile(cartella + QStringLiteral("1999ABpr.isd-journal"),
        QByteArray(512, '\0') + QFile::encodeName(cartella + nominato));

    // While a unit holds the write lock of the archive the name starts with, it may be
    // committing.
    sqlite3* altra = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(mc).constData(), &altra), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first write,
    // and the cleanup would find the archive free.
    ASSERT_EQ(sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    avanzi::PulisciCartellaDati(cartella);
    EXPECT_TRUE(c_e(orfano));
    EXPECT_TRUE(c_e(nominato));
    // Its archive does not exist, so nobody can be committing to it and it goes at the first run.
    EXPECT_FALSE(c_e(senzaArchivio));
    sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altra);

    // With the lock released, only the journal written above still protects a super-journal, the
    // one it names.
    avanzi::PulisciCartellaDati(cartella);
    EXPECT_FALSE(c_e(orfano));
    EXPECT_TRUE(c_e(nominato)) << "a journal names it";
    EXPECT_TRUE(c_e(estraneo));
    EXPECT_TRUE(c_e(QStringLiteral("1999ABmc.isd")));
}

TEST_F(Avanzi, QuelliDiUnBackupUccisoNonQuelliDiUnoVivo)
{
    QTemporaryDir destinazione;
    const QString zip = destinazione.filePath(QStringLiteral("copia.zip"));
    struct Caso {
        const char* nome;
        QString firma;
        bool resta;
    };
    // Only a process known to have ended loses its files. In the last case the id has ended here,
    // but the added "x" makes the rest of the signature differ from this host's, so nothing can be
    // concluded from the id.
    const Caso casi[] = {
        { "processo finito", firmaDi(processoFinito()), false },
        { "processo vivo", avanzi::Firma(), true },
        { "altro host", firmaDi(processoFinito()) + QStringLiteral("x"), true },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString parziale = zip + QLatin1Char('.') + c.firma + QStringLiteral(".parziale");
        const QStringList beside { parziale, parziale + QStringLiteral(".a1B2c3") };
        for (const QString& f : beside) ScriviFile(f, "zip a metà");
        // The zip is made in another folder, while the cleanup is given only the data folder: this
        // note, which holds the path of the partial file, links the two.
        const QString nota
            = cartella + QStringLiteral("backup-") + c.firma + QStringLiteral(".in-corso");
        ScriviFile(nota, parziale.toUtf8());
        const QString temporanea = QDir::temp().filePath(
            QStringLiteral("zelvo-backup-") + c.firma + QStringLiteral("-Ab12Cd"));
        // The folder is given a file, so removing it has to include its contents.
        ASSERT_TRUE(QDir().mkpath(temporanea));
        ScriviFile(temporanea + QStringLiteral("/1999ABmc.isd"), "copia");

        avanzi::PulisciCartellaDati(cartella);
        for (const QString& f : beside) EXPECT_EQ(QFileInfo::exists(f), c.resta) << f.toStdString();
        EXPECT_EQ(QFileInfo::exists(nota), c.resta);
        EXPECT_EQ(QFileInfo::exists(temporanea), c.resta);
        // In the cases where the files stay, the test removes them itself: the system's temporary
        // folder is not deleted with the fixture, and the note would be found again by the next
        // case.
        QDir(temporanea).removeRecursively();
        QFile::remove(nota);
    }
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("1999ABmc.isd")));
}
