#include "primanota/giornale/stampagiornale.h"

#include <gtest/gtest.h>

namespace {

RecMc rigaProva()
{
    RecMc r;
    r.datareg = QStringLiteral("20010302");
    r.numdoc = QStringLiteral("000012");
    r.datadoc = QStringLiteral("20010105");
    r.descrizione = QStringLiteral("Movimento");
    r.dare = 1500;
    return r;
}

// The first line: the lead, the dates, the document number in 7 and the protocol in 6.
TEST(RigheStampaGiornale, PrimaRiga)
{
    const struct {
        const char* numdoc;
        const char* datadoc;
        const char* protocollo;
        const char* capo;
        const char* attesa;
    } casi[] = {
        { "000012", "20010105", "", "", "02/03/2001     12 05/01/2001      " },
        { "", "20010105", "00000", "", "02/03/2001      0 05/01/2001      " },
        { "123456", "20010105", "12345", "0000007 ", "0000007 02/03/2001 123456 05/01/2001 12345" },
        { "000012", "", "00045", "000123 ", "000123 02/03/2001     12 //    45" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.attesa);
        RecMc r = rigaProva();
        r.numdoc = QLatin1String(c.numdoc);
        r.datadoc = QLatin1String(c.datadoc);
        r.protocollo = QLatin1String(c.protocollo);
        EXPECT_EQ(giornale::RigaStampaA(QLatin1String(c.capo), r), QLatin1String(c.attesa));
    }
}

// Texts are cut at their column; an amount wider than its column keeps its digits and the line
// grows.
TEST(RigheStampaGiornale, SecondaRiga)
{
    RecMc r = rigaProva();
    const QString riga = giornale::RigaStampaB(r, QStringLiteral("Cassa"));
    EXPECT_EQ(riga,
        QStringLiteral("  Movimento") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Cassa").leftJustified(30) + QStringLiteral("         1.500")
            + QString(14, QLatin1Char(' ')));
    EXPECT_EQ(riga.size(), giornale::kLarghezzaStampa);

    r.descrizione = QString(40, QLatin1Char('d'));
    r.dare = 0;
    r.avere = 123456789012;
    const QString lunga = giornale::RigaStampaB(r, QString(35, QLatin1Char('c')));
    EXPECT_EQ(lunga,
        QStringLiteral("  ") + QString(37, QLatin1Char('d')) + QString(30, QLatin1Char('c'))
            + QString(14, QLatin1Char(' ')) + QStringLiteral("123.456.789.012"));
    EXPECT_EQ(lunga.size(), 98);
}

} // namespace
