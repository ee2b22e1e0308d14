// One lock protocol per data directory: a process of another version of the program (an earlier
// build, or a later one with another protocol), whose locks this one may not see, is noticed. And
// one lock file per directory, that every workstation can open and follows when it changes, busy
// as it may be, or else tells its user.

#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx.h"
#include "support/altraversione.h"
#include "support/figlio.h"
#include "support/fileblocchi.h"
#include "support/registro.h"
#include "support/risponditore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Protocollo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SegnaCartellaDati(dir.path());
        cartella = dir.path() + QLatin1Char('/');
        nome = cartella + QStringLiteral("1999ABzz");
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, QStringLiteral("x8$")), 0);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    }
    void TearDown() override { vmx::ChiudiTutto(); }

    // Another workstation of this build that asks once for a record of the archive.
    std::unique_ptr<QProcess> chiedeUnRecord() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
        env.insert(QStringLiteral("ZELVO_CHIAVE"), QStringLiteral("00002"));
        return avviaFiglio(QStringLiteral("VmxFiglio.ChiedeUnBlocco"), env);
    }

    QTemporaryDir dir;
    QString cartella;
    QString nome;
    qint32 h = 0;
};

} // namespace

TEST_F(Protocollo, UnAltraVersioneAlLavoroRifiutaIlLavoroSullArchivioIntero)
{
    const QString zz = QStringLiteral("1999ABzz");
    const struct {
        const char* nome;
        QList<Marchio> marchi;
        bool archivioInUso;
    } casi[] = {
        { "an earlier build with the archive open", { apertoPrima(zz) }, true },
        { "an earlier build holding one of its records",
            { apertoPrima(zz), recordPrima(zz, QStringLiteral("00001")) }, true },
        { "an earlier build with the registry open", { apertoPrima(QStringLiteral("dataz")) },
            false },
        { "the next protocol", { versione(kVersioneQui + 1) }, false },
        { "the protocol before the versions' first", { versione(0) }, false },
        { "the last protocol there is room for", { versione(65535) }, false },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto altra = altraVersione(cartella, c.marchi);
        ASSERT_TRUE(altra);
        EXPECT_TRUE(vmx::AltraVersione(cartella));
        EXPECT_EQ(vmx::InUsoAltrove(nome), c.archivioInUso);
        EXPECT_EQ(vmx::BloccaArchivio(h), vmx::ALTRA_VERSIONE);
        // Refused, it holds nothing: a workstation of this build locks a record of it at once.
        auto stessa = chiedeUnRecord();
        EXPECT_TRUE(attendiRiga(stessa.get(), "PRESO"));
        stessa->kill();
        stessa->waitForFinished();

        fineAltraVersione(*altra);
        EXPECT_FALSE(vmx::AltraVersione(cartella));
        EXPECT_FALSE(vmx::InUsoAltrove(nome));
        ASSERT_EQ(vmx::BloccaArchivio(h), 0);
        ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
    }
}

// Workstations of one build never refuse each other.
TEST_F(Protocollo, LaStessaVersioneNonSiRifiuta)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    auto figlio = avviaFiglio(QStringLiteral("VmxFiglio.TieneUnBlocco"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRESO"));
    EXPECT_FALSE(vmx::AltraVersione(cartella));
    EXPECT_TRUE(vmx::InUsoAltrove(nome));
    EXPECT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    figlio->kill();
    figlio->waitForFinished();
    EXPECT_EQ(vmx::BloccaArchivio(h), 0);
    EXPECT_EQ(vmx::SbloccaArchivio(h), 0);
}

// Child: a process of a later protocol looks at the lock file of ZELVO_FIGLIO_DATI, as it looks
// for processes of other protocols: the first lock on the versions' bytes, and whether anything
// holds the bytes the earlier builds marked their open archives on.
TEST(ProtocolloFiglio, GuardaLeVersioni)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "run by another test";
    const int fd = ::open(
        QFile::encodeName(cartella + QStringLiteral("zelvo.lck")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto chiede = [fd](qint64 inizio, qint64 lunghezza) {
        struct flock fl { };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = inizio;
        fl.l_len = lunghezza;
        EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &fl), 0);
        return fl;
    };
    const struct flock versioni = chiede(0, 1 << 16);
    const struct flock antichi = chiede(qint64(1) << 32, qint64(1) << 31);
    std::printf("ESITO %s %lld %lld %s\n", versioni.l_type == F_RDLCK ? "condiviso" : "altro",
        qlonglong(versioni.l_start), qlonglong(versioni.l_len),
        antichi.l_type == F_UNLCK ? "libero" : "tenuto");
    std::fflush(stdout);
}

// A later build finds this one's version on its own byte, shared, as long as it works in the
// directory; and finds nothing where the earlier builds marked the archives they had open, so
// that this build can tell their marks.
TEST_F(Protocollo, UnaVersioneSuccessivaTrovaQuestaSulSuoByte)
{
    ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), cartella);
    auto figlio = avviaFiglio(QStringLiteral("ProtocolloFiglio.GuardaLeVersioni"), env);
    EXPECT_EQ(esitoFiglio(*figlio), QStringLiteral("condiviso %1 1 libero").arg(kVersioneQui));
}

namespace {

// A data directory of its own, with an archive in it that nobody has opened yet.
struct CartellaProva {
    CartellaProva()
    {
        SegnaCartellaDati(dir.path());
        EXPECT_EQ(VmxCreate(nome, 5, 0, 0, 0, QStringLiteral("x8$")), 0);
    }
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    const QString lck = cartella + QStringLiteral("zelvo.lck");
    const QString nome = cartella + QStringLiteral("1999ABzz");
};

// The permission bits of a file; -1 when it is not there.
int modo(const QString& file)
{
    struct stat st { };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

} // namespace

// Child: with the umask ZELVO_UMASK (octal) opens the archive ZELVO_ARCHIVIO, and keeps it open
// until the file ZELVO_FIGLIO_VIA appears, busy meanwhile with no event loop running.
TEST(BlocchiFiglio, ApreConLaSuaMaschera)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    ::umask(mode_t(qEnvironmentVariable("ZELVO_UMASK").toUInt(nullptr, 8)));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    std::printf("PRONTO\n");
    std::fflush(stdout);
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(20);
}

// The workstation that makes the lock file, the first to use the directory or the one that makes
// it again once deleted, gives it the permissions of the registry, whatever its umask: so every
// user who may open the archives may open it too. A lock file somebody else made keeps its own.
TEST(FileDeiBlocchi, SiFaConIPermessiDelRegistro)
{
    const struct {
        const char* nome;
        int registro;
        int maschera;
        int esistente; // 0: no lock file before
    } casi[] = {
        { "a registry shared by everybody, umask 022", 0666, 022, 0 },
        { "a registry of one group, no umask", 0640, 0, 0 },
        { "a lock file made before by somebody else", 0666, 022, 0600 },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const CartellaProva c;
        ASSERT_EQ(::chmod(QFile::encodeName(c.cartella + QStringLiteral("dataz.isd")).constData(),
                      mode_t(caso.registro)),
            0);
        if (caso.esistente) {
            const int fd = ::open(QFile::encodeName(c.lck).constData(), O_RDWR | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::fchmod(fd, mode_t(caso.esistente)), 0);
            ::close(fd);
        }
        ASSERT_EQ(modo(c.lck), caso.esistente ? caso.esistente : -1) << "this process makes none";

        const QString via = c.cartella + QStringLiteral("via");
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), c.nome);
        env.insert(QStringLiteral("ZELVO_UMASK"), QString::number(caso.maschera, 8));
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        auto figlio = avviaFiglio(QStringLiteral("BlocchiFiglio.ApreConLaSuaMaschera"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
        EXPECT_EQ(modo(c.lck), caso.esistente ? caso.esistente : caso.registro);
        ASSERT_TRUE(QFile::remove(c.lck));
        // Nobody else uses the directory: the busy child makes the new file.
        EXPECT_TRUE(attendiVersione(c.lck));
        EXPECT_EQ(modo(c.lck), caso.registro) << "made again";
        ASSERT_TRUE(QFile(via).open(QIODevice::WriteOnly));
        EXPECT_TRUE(figlioRiuscito(*figlio));
    }
}

// Child: tells whether the archive ZELVO_ARCHIVIO is in use on another workstation.
TEST(BlocchiFiglio, DiceSeInUso)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    std::printf("ESITO %s\n",
        vmx::InUsoAltrove(qEnvironmentVariable("ZELVO_ARCHIVIO")) ? "in uso" : "libero");
    std::fflush(stdout);
}

// Data directories made and thrown away one after another in one process, as tests do: each time
// the lock file of the one in use is deleted while this process waits without running its event
// loop, it makes the new file and moves its mark there, so another workstation sees the archive in
// use.
TEST(FileDeiBlocchi, SegueOgniCartellaDatiAncheSenzaCicloDegliEventi)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CartellaProva c;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(c.nome, 0, 3, h), 0);
        ASSERT_TRUE(QFile::remove(c.lck));
        EXPECT_TRUE(attendiVersione(c.lck));
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), c.nome);
        auto figlio = avviaFiglio(QStringLiteral("BlocchiFiglio.DiceSeInUso"), env);
        EXPECT_EQ(esitoFiglio(*figlio), QStringLiteral("in uso"));
        vmx::ChiudiTutto();
    }
}

// The lock file replaced by one this workstation cannot open (a folder in its place, a link to
// itself: root cannot open them either) while it has an archive open: the others no longer see
// it, and its user is told at once, in the event loop's thread, once for each thing in the way.
// With nothing open there it misses nobody, and nobody is told.
TEST(FileDeiBlocchi, UnNuovoFileCheNonSiApreLoSiDiceAllUtente)
{
    const CartellaProva c;
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(c.nome, 0, 3, h), 0);
    RisponditoreProva box;
    for (const OstacoloFileBlocchi& o : kOstacoliFileBlocchi) {
        SCOPED_TRACE(o.nome);
        ASSERT_TRUE(MettiOstacolo(o, c.lck));
        const qsizetype prima = box.boxes().size();
        // Nothing here asks for the lock file: the look finds it.
        const QDeadlineTimer scadenza(kAttesaMassimaMs);
        while (box.boxes().size() == prima && !scadenza.hasExpired()) QTest::qWait(20);
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.ultimo().prompt, PostazioneNonVista(c.lck, o.perche));
        EXPECT_EQ(box.ultimo().stile, vbCritical);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(vmx::FileBlocchiIlleggibile(c.cartella).isEmpty());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(box.boxes().size(), prima + 1) << "told once";
        ASSERT_TRUE(TogliOstacolo(c.lck));
        EXPECT_TRUE(vmx::FileBlocchiIlleggibile(c.cartella).isEmpty());
    }

    ASSERT_EQ(VmxClose(h), 0);
    ASSERT_TRUE(MettiOstacolo(kOstacoliFileBlocchi[0], c.lck));
    EXPECT_FALSE(vmx::FileBlocchiIlleggibile(c.cartella).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), qsizetype(std::size(kOstacoliFileBlocchi)));
    ASSERT_TRUE(TogliOstacolo(c.lck));
}
