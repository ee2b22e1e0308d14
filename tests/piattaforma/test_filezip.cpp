/*
 * Writes zip archives from files in a temporary folder, then lists and extracts them to compare
 * names, sizes and contents. The failure tests look at the returned code, the message shown and
 * what is left on disk. Message boxes go to an answering fixture member, which records them for
 * the checks.
 */
#include "piattaforma/filezip.h"
#include "support/risponditore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void scrivi(const QString& percorso, const QByteArray& contenuto)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

// A file that cannot be opened reads as empty, so a comparison with non-empty contents fails for a
// missing file too.
QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the message number in the text, so that a test can tell from the recorded box which message
// was asked for.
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
    scrivi(percorso("a"), "primo");
    scrivi(percorso("b"), grande);
    QList<int> avanzamento;
    ASSERT_EQ(filezip::Scrivi(
                  percorso("x.zip"),
                  { { "dati/uno.isd", percorso("a") }, { "dati/due.isd", percorso("b") } },
                  [&](int p) { avanzamento << p; }, testi),
        0);
    ASSERT_FALSE(avanzamento.isEmpty());
    EXPECT_EQ(avanzamento.last(), 100);
    // Progress may repeat a value but not go back, and its last report is 100.
    EXPECT_TRUE(std::is_sorted(avanzamento.begin(), avanzamento.end()));

    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(percorso("x.zip"), voci), filezip::EsitoZip::Riuscito);
    ASSERT_EQ(voci.size(), 2);
    EXPECT_EQ(voci[0].nome, QStringLiteral("dati/uno.isd"));
    EXPECT_EQ(voci[1].nome, QStringLiteral("dati/due.isd"));
    EXPECT_EQ(voci[1].dimensione, grande.size());
    EXPECT_FALSE(voci[0].collegamento);
    // Extraction takes the index the listing gave for the entry, not its position in the list.
    ASSERT_TRUE(filezip::Estrai(percorso("x.zip"), voci[1].indice, percorso("fuori")));
    EXPECT_EQ(leggi(percorso("fuori")), grande);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(FileZip, UnFileMancanteOUnaCartellaMancanteNonLascianoNulla)
{
    scrivi(percorso("a"), "primo");
    // An archive already under that name shows that a failed write leaves the earlier contents as
    // they were.
    scrivi(percorso("x.zip"), "precedente");
    EXPECT_EQ(filezip::Scrivi(percorso("x.zip"), { { "a", percorso("manca") } }, {}, testi),
        filezip::MsgApertura);
    EXPECT_EQ(leggi(percorso("x.zip")), QByteArray("precedente"));
    EXPECT_EQ(filezip::Scrivi(percorso("manca/x.zip"), { { "a", percorso("a") } }, {}, testi),
        filezip::MsgCreazione);
    // The missing source file gives message 2 and the missing destination folder message 6, in the
    // order of the two calls.
    EXPECT_EQ(risposte.testi(), (QStringList { "messaggio 2", "messaggio 6" }));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
        (QStringList { QStringLiteral("a"), QStringLiteral("x.zip") }));
}

TEST_F(FileZip, UnaVoceDalCrcErratoNonSiEstrae)
{
    const QByteArray contenuto(5000, 'q');
    scrivi(percorso("a"), contenuto);
    ASSERT_EQ(filezip::Scrivi(percorso("x.zip"), { { "a", percorso("a") } }, {}, testi), 0);
    // The entry's CRC, changed alike in its local header (14 bytes in) and in the central
    // directory (16 bytes in), so that the two headers still agree.
    QByteArray zip = leggi(percorso("x.zip"));
    ASSERT_TRUE(zip.startsWith("PK\x03\x04"));
    // The archive has a single entry, so the first central header found is the one that belongs to
    // it.
    const qsizetype centrale = zip.indexOf("PK\x01\x02");
    ASSERT_GT(centrale, 0);
    // An exclusive or with a non-zero value changes the byte whatever it was, so the stored CRC
    // can no longer match the contents.
    zip[14] = char(zip[14] ^ 0x5a);
    zip[centrale + 16] = char(zip[centrale + 16] ^ 0x5a);
    scrivi(percorso("x.zip"), zip);
    QList<filezip::VoceZip> voci;
    // Listing still succeeds with the wrong CRC; the mismatch shows at extraction, which fails and
    // leaves no output file.
    ASSERT_EQ(filezip::Elenco(percorso("x.zip"), voci), filezip::EsitoZip::Riuscito);
    EXPECT_FALSE(filezip::Estrai(percorso("x.zip"), voci[0].indice, percorso("fuori")));
    EXPECT_FALSE(QFileInfo::exists(percorso("fuori")));
}
