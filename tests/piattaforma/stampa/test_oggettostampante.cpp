/*
 * Drives the print object that Printer() hands out: Print adds lines to the current page, NewPage
 * starts another, and EndDoc turns the pages into a PDF while KillDoc throws them away. The tests
 * compare the pages held in memory with the files that appear in a temporary home. That object is
 * shared between tests, so the fixture clears it after each one.
 */
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/oggettostampante.h"
#include "piattaforma/stampa/stampanti.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class OggettoStampa : public ::testing::Test {
protected:
    // A fixed clock makes PDF names predictable: 14 January 2026, 9:30:05 becomes the suffix
    // 20260114-093005.
    void SetUp() override { orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30, 5))); }
    void TearDown() override
    {
        // Drops lines a test leaves unprinted, such as "nuovo" below, so that they do not open the
        // next test's document.
        Printer().KillDoc();
        orologio::Ripristina();
    }
    QString filePdf(const QString& nome) const { return casa.percorso() + QLatin1Char('/') + nome; }

    RisponditoreProva risponditore;
    CasaProvvisoria casa;
};

} // namespace

TEST_F(OggettoStampa, RigheEPagineConCarattereEDimensione)
{
    OggettoStampante& p = Printer();
    p.NomeDocumento(QStringLiteral("Prova"));
    p.FontName(QStringLiteral("Arial"));
    p.FontSize(12);
    p.Print(QStringLiteral("uno"));
    p.FontName(QString()); // no name: the printer's own
    p.FontSize(0); // not a size: the current one stays
    p.Print(QStringLiteral("due"));
    p.NewPage();
    p.Print(QStringLiteral("tre"));
    ASSERT_EQ(p.NumeroPagine(), 2);
    EXPECT_EQ(p.Pagine().at(0),
        (PaginaStampa { { QStringLiteral("uno"), QStringLiteral("Arial"), 12 },
            { QStringLiteral("due"), QStringLiteral("Courier New"), 12 } }));
    // TestoPagina counts pages from 1, while the list from Pagine() starts at 0; a page past the
    // end gives an empty list.
    EXPECT_EQ(p.TestoPagina(2), QStringList { QStringLiteral("tre") });
    EXPECT_TRUE(p.TestoPagina(3).isEmpty());
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(p.Stampato());
    EXPECT_EQ(casa.pdf(), QStringList { QStringLiteral("Prova_20260114-093005.pdf") });
    // The pages stay readable until the next document begins with its first line.
    EXPECT_EQ(p.NumeroPagine(), 2);
    p.Print(QStringLiteral("nuovo"));
    EXPECT_EQ(p.NumeroPagine(), 1);
    EXPECT_FALSE(p.Stampato());
}

// A page as long as the report makes it is printed as one page, never broken by itself.
TEST_F(OggettoStampa, PaginaLungaResta)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    OggettoStampante& p = Printer();
    p.NomeDocumento(QStringLiteral("Lunga"));
    p.FontName(QStringLiteral("Courier New"));
    p.FontSize(10);
    // Ninety lines of 10 points need at least 900 points, more than the 842 of an A4 sheet's
    // height.
    for (int n = 1; n <= 90; ++n) p.Print(QStringLiteral("riga %1").arg(n));
    p.NewPage();
    p.Print(QStringLiteral("ultima"));
    ASSERT_TRUE(p.EndDoc());
    const QStringList pagine = paginePdf(filePdf(casa.pdf().at(0)));
    // One NewPage must give exactly two pages; a third would mean the long one had been split.
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(pagine.at(0).contains(QStringLiteral("riga 90")));
    EXPECT_TRUE(pagine.at(1).contains(QStringLiteral("ultima")));
}

TEST_F(OggettoStampa, KillDocNonStampa)
{
    OggettoStampante& p = Printer();
    p.Print(QStringLiteral("via"));
    p.KillDoc();
    EXPECT_FALSE(p.EndDoc());
    EXPECT_FALSE(p.Stampato());
    EXPECT_TRUE(casa.pdf().isEmpty());
}

// A print that fails is told to the user and does not count as printed.
TEST_F(OggettoStampa, StampaFallita)
{
    stampanti::prova::ImpostaElenco({ QStringLiteral("Coda inesistente") });
    OggettoStampante& p = Printer();
    p.Print(QStringLiteral("riga"));
    EXPECT_FALSE(p.EndDoc());
    EXPECT_FALSE(p.Stampato());
    // Stops here if no box was recorded, since the checks below read the last one.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
}
