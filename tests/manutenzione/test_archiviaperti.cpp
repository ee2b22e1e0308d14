/*
 * Tests ConArchiviChiusi, which closes the program's five shared archives, runs a job and opens
 * them again. The cases run that cycle with a plain job, one that throws, one that changes the
 * working year, and one where a close and an open fail.
 */
#include "archivio/errori.h"
#include "manutenzione/ambiente.h"
#include "manutenzione/archiviaperti.h"

#include <stdexcept>

namespace {

// Error positions for closing, then for opening, both in the order dataz, civa, ct, pc, pr: a
// failed close of pr reports 89, a failed open of ct 1304.
constexpr PosizioniArchiviAperti kPosizioni { { 85, 86, 87, 88, 89 },
    { 112, 113, 1304, 1305, 1302 } };

} // namespace

using ArchiviAperti = ProvaManutenzione;

TEST_F(ArchiviAperti, ChiusiDuranteIlLavoroERiapertiDopo)
{
    // Starts false, so a job that is not run fails the test too.
    bool chiusi = false;
    ConArchiviChiusi(kPosizioni, [&] {
        chiusi = true;
        for (const qint32 h : { hDataz, hCiva, hCt, hPc, hPr })
            chiusi = chiusi && VmxBOF(h, 0) != 0;
    });
    EXPECT_TRUE(chiusi);
    EXPECT_TRUE(cinqueAperti());
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(ArchiviAperti, RiapertiAncheQuandoIlLavoroSiInterrompe)
{
    EXPECT_THROW(ConArchiviChiusi(kPosizioni, [] { throw std::runtime_error("guasto"); }),
        std::runtime_error);
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(ArchiviAperti, NomiRicostruitiDalloStatoCorrente)
{
    // Whatever the job did to the company and year, the archives come from the current state.
    ConArchiviChiusi(kPosizioni, [] { gAnnoLavoro = QStringLiteral("1998"); });
    ASSERT_TRUE(cinqueAperti());
    // The mark is written through hPr and read back from the 1998 file opened by name, which shows
    // where hPr now points.
    RecPr segno;
    segno.numero = 77;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), segno, 2), 0);
    qint32 h = 0;
    ASSERT_EQ(
        VmxOpen(nomeArchivio(catalogo::pr, QStringLiteral("AB"), QStringLiteral("1998")), 0, 3, h),
        0);
    RecPr letto;
    QString v, k;
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("mc"), v, k, letto), 0);
    EXPECT_EQ(letto.numero, 77);
    VmxClose(h);
}

TEST_F(ArchiviAperti, OgniErroreSegnalatoAllaSuaPosizione)
{
    vmx::prova::Fallisci(vmx::Chiamata::Close, QStringLiteral("pr"), vmx::ERRORE_DOS);
    vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("ct"), vmx::ERRORE_DOS);
    ConArchiviChiusi(kPosizioni, [] {});
    QStringList posizioni;
    for (const BoxRegistrato& b : risposte.boxes()) {
        if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
            posizioni << b.prompt.section(QLatin1Char(' '), -1);
    }
    EXPECT_EQ(posizioni, (QStringList { QStringLiteral("89"), QStringLiteral("1304") }));
    EXPECT_EQ(VmxBOF(hCt, 0), vmx::NON_TROVATO) << "a failed open is not retried";
    // pc follows ct, so one failed open does not stop the next.
    EXPECT_EQ(VmxBOF(hPc, 0), 0);
}
