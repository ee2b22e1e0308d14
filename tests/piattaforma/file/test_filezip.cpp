/*
 * Checks writing, listing and extracting zip archives with real files in a temporary directory. A
 * test creates its sources there, has Scrivi pack them, then either reads the archive back through
 * Elenco and Estrai or looks at what is left on disk. Two tests patch header bytes of a finished
 * archive to see that extraction refuses it. Message boxes are recorded, so a failure can be
 * recognised by its text.
 */
#include "piattaforma/file/filezip.h"
#include "support/danni.h"
#include "support/risponditore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The number goes into the text, so the recorded messages tell which one was asked for; the second
// argument is ignored.
filezip::Testo testi(int messaggio, int)
{
    return { QStringLiteral("messaggio %1").arg(messaggio), QStringLiteral("Zelvo") };
}

class FileZip : public ::testing::Test {
protected:
    QString percorso(const QString& nome) const { return dir.filePath(nome); }
    QTemporaryDir dir;
    RisponditoreProva risposte;
};

} // namespace

TEST_F(FileZip, ScriveEdEstraeLeVoci)
{
    const QByteArray grande(300000, 'z');
    ScriviFile(percorso("a"), "primo");
    ScriviFile(percorso("b"), grande);
    QList<int> avanzamento;
    ASSERT_EQ(filezip::Scrivi(
                  percorso("x.zip"),
                  { { "dati/uno.isd", percorso("a") }, { "dati/due.isd", percorso("b") } },
                  [&](int p) { avanzamento << p; }, testi),
        0);
    ASSERT_FALSE(avanzamento.isEmpty());
    EXPECT_EQ(avanzamento.last(), 100);
    // Equal neighbours pass is_sorted: progress may repeat a value but not fall back.
    EXPECT_TRUE(std::is_sorted(avanzamento.begin(), avanzamento.end()));

    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(percorso("x.zip"), voci), filezip::EsitoZip::Riuscito);
    ASSERT_EQ(voci.size(), 2);
    EXPECT_EQ(voci[0].nome, QStringLiteral("dati/uno.isd"));
    EXPECT_EQ(voci[1].nome, QStringLiteral("dati/due.isd"));
    EXPECT_EQ(voci[1].dimensione, grande.size());
    EXPECT_FALSE(voci[0].collegamento);
    ASSERT_TRUE(filezip::Estrai(percorso("x.zip"), voci[1].indice, percorso("fuori")));
    EXPECT_EQ(LeggiFile(percorso("fuori")), grande);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(FileZip, UnFileMancanteOUnaCartellaMancanteNonLascianoNulla)
{
    ScriviFile(percorso("a"), "primo");
    // The old target is not an archive at all; its bytes only serve to show that a failed write
    // leaves them as they were.
    ScriviFile(percorso("x.zip"), "precedente");
    EXPECT_EQ(filezip::Scrivi(percorso("x.zip"), { { "a", percorso("manca") } }, {}, testi),
        filezip::MsgApertura);
    EXPECT_EQ(LeggiFile(percorso("x.zip")), QByteArray("precedente"));
    EXPECT_EQ(filezip::Scrivi(percorso("manca/x.zip"), { { "a", percorso("a") } }, {}, testi),
        filezip::MsgCreazione);
    EXPECT_EQ(risposte.testi(), (QStringList { "messaggio 2", "messaggio 6" }));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
        (QStringList { QStringLiteral("a"), QStringLiteral("x.zip") }));
}

TEST_F(FileZip, UnaVoceDalCrcErratoNonSiEstrae)
{
    const QByteArray contenuto(5000, 'q');
    ScriviFile(percorso("a"), contenuto);
    ASSERT_EQ(filezip::Scrivi(percorso("x.zip"), { { "a", percorso("a") } }, {}, testi), 0);
    // The entry's CRC, changed alike in its local header (14 bytes in) and in the central
    // directory (16 bytes in), so that the two headers still agree.
    QByteArray zip = LeggiFile(percorso("x.zip"));
    ASSERT_TRUE(zip.startsWith("PK\x03\x04"));
    const qsizetype centrale = zip.indexOf("PK\x01\x02");
    ASSERT_GT(centrale, 0);
    // XOR with a nonzero mask is certain to change the byte, and using one mask on both copies
    // keeps them equal.
    zip[14] = char(zip[14] ^ 0x5a);
    zip[centrale + 16] = char(zip[centrale + 16] ^ 0x5a);
    ScriviFile(percorso("x.zip"), zip);
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(percorso("x.zip"), voci), filezip::EsitoZip::Riuscito);
    EXPECT_FALSE(filezip::Estrai(percorso("x.zip"), voci[0].indice, percorso("fuori")));
    EXPECT_FALSE(QFileInfo::exists(percorso("fuori")));
}

TEST_F(FileZip, UnaVoceCheSuperaLaDimensioneDichiarataNonSiEstrae)
{
    const QByteArray contenuto(4 << 20, '\0');
    ScriviFile(percorso("a"), contenuto);
    ASSERT_EQ(filezip::Scrivi(percorso("x.zip"), { { "a", percorso("a") } }, {}, testi), 0);
    // The declared size, changed alike in the local header (22 bytes in) and in the central
    // directory (24 bytes in): the data and their CRC still say 4 MB.
    QByteArray zip = LeggiFile(percorso("x.zip"));
    const qsizetype centrale = zip.indexOf("PK\x01\x02");
    ASSERT_GT(centrale, 0);
    for (const qsizetype p : { qsizetype(22), centrale + 24 }) {
        // The size is stored low byte first: e8 03 00 00 is 0x3e8, or 1000, against the 4194304
        // bytes really packed.
        zip[p] = char(0xe8);
        zip[p + 1] = char(0x03);
        zip[p + 2] = 0;
        zip[p + 3] = 0;
    }
    ScriviFile(percorso("x.zip"), zip);
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(percorso("x.zip"), voci), filezip::EsitoZip::Riuscito);
    // Confirms that the patch hit the size field; otherwise the refusal below could have another
    // cause.
    ASSERT_EQ(voci[0].dimensione, 1000);
    EXPECT_FALSE(filezip::Estrai(percorso("x.zip"), voci[0].indice, percorso("fuori")));
    EXPECT_FALSE(QFileInfo::exists(percorso("fuori")));
}

TEST_F(FileZip, IlFileHaIPermessiDellUtenteENessunAvanzo)
{
    ScriviFile(percorso("a"), "primo");
    for (const mode_t maschera : { mode_t(022), mode_t(027), mode_t(077) }) {
        SCOPED_TRACE(maschera);
        // The mask belongs to the whole process, so the old one is put back right after the call,
        // before an ASSERT can leave the test early.
        const mode_t prima = ::umask(maschera);
        const int esito = filezip::Scrivi(percorso("x.zip"), { { "a", percorso("a") } }, {}, testi);
        ::umask(prima);
        ASSERT_EQ(esito, 0);
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(percorso("x.zip")).constData(), &st), 0);
        // Masks 022, 027 and 077 must give 0644, 0640 and 0600. From the second round on x.zip
        // already exists, so a replaced file has to follow the current mask too, not keep its
        // earlier mode.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~maschera);
    }
    // Hidden is needed because a plain Files listing skips dot files, where a leftover could go
    // unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("a"), QStringLiteral("x.zip") }));
}
