/*
 * Checks the control print, which lists journal lines one by one from a typed line number and ends
 * without totals. The fixture's riga writes single lines, stampa types the starting number and
 * prints, and numeri reduces the first page to its line numbers and separators, so a test can
 * state which lines came out in one short string. The lines have to be in the journal before
 * stampa runs, except where another workstation adds one during the print.
 */
#include "primanota/giornale/STMC1.h"

#include "piattaforma/controlli/campi.h"
#include "stampe_prova.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Takes no page number, so it serves for first pages only. It has six lines, like the journal's
// heading, but its column titles start with the line number.
QStringList testaControllo()
{
    return { kRegolaGiornale,
        QStringLiteral("Data: 15/06/2001") + QString(22, QLatin1Char(' '))
            + QStringLiteral("CONTROLLO PRIMA NOTA") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Pag.  1"),
        QStringLiteral("ROSSI MARIO S.P.A."), kRegolaGiornale,
        QStringLiteral("N.    Data reg.    N. e data doc.   Prot."), kColonneGiornale };
}

class StampaControllo : public ProvaStampeGiornale {
protected:
    // One line a registration, on account 00050, its description the year.
    void riga(const char* datareg, const char* numreg)
    {
        RigaProva p;
        p.datareg = QLatin1String(datareg);
        p.numreg = QLatin1String(numreg);
        p.conto = QStringLiteral("00050");
        p.dare = 100;
        p.descrizione = p.datareg.left(4);
        // Qualified because this class's own riga hides the inherited one that takes a RigaProva.
        ProvaGiornale::riga(p);
    }
    void stampa(const char* dal)
    {
        QPointer<STMC1> w = apri<STMC1>("mb5", "STMC1");
        ASSERT_TRUE(w);
        EXPECT_EQ(QApplication::focusWidget(), w->Text1);
        QTest::keyClicks(w->Text1, QLatin1String(dal));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    }
    // The first six characters of each journal line's first line, "|" for a separator.
    static QString numeri()
    {
        QStringList out;
        const QStringList p = pagine().value(0);
        for (int i = 6; i < p.size() - 1; ++i) {
            if (p.at(i) == kTrattiniGiornale)
                out << QStringLiteral("|");
            else if (!p.at(i).startsWith(QLatin1Char(' ')))
                out << p.at(i).left(6);
        }
        return out.join(QLatin1Char(','));
    }
};

// Lines 1 and 7 of another year around the working year's 2 to 6, line 4 deleted.
TEST_F(StampaControllo, DalNumero)
{
    riga("20001231", "1");
    riga("20010102", "2");
    riga("20010102", "2");
    riga("20010103", "3");
    riga("20010104", "4");
    riga("20010105", "5");
    riga("20020101", "6");
    ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(4)), 0);
    const struct {
        const char* dal;
        const char* attesi;
    } casi[] = {
        { "", "|,000002,000003,|,000005,|,000006,|,000007" },
        { "0", "|,000002,000003,|,000005,|,000006,|,000007" },
        { "1", "|,000002,000003,|,000005,|,000006,|,000007" },
        { "4", "|,000005,|,000006,|,000007" },
        { "6", "|,000006,|,000007" },
        { "8", "" },
        { "9999999", "" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        stampa(c.dal);
        EXPECT_EQ(numeri(), QLatin1String(c.attesi));
        const QStringList p = pagine().value(0);
        // A print that finds no line still has seven rows: the six of the heading and the closing
        // rule.
        ASSERT_GE(p.size(), 7);
        EXPECT_EQ(p.mid(0, 6), testaControllo());
        EXPECT_EQ(p.last(), kRegolaGiornale) << "no totals";
        EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*ANTEP::Istanza().vsPrinter));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(StampaControllo, RigaConIlNumero)
{
    // The next line written takes the number after this one, 123, which is where the print starts.
    numero = 122;
    RigaProva p;
    p.datareg = QStringLiteral("20010302");
    p.numreg = QStringLiteral("9");
    p.conto = QStringLiteral("00051");
    p.avere = 2500000;
    p.numdoc = QString();
    p.protocollo = QStringLiteral("00045");
    ProvaGiornale::riga(p);
    stampa("123");
    QStringList attese = testaControllo();
    // An empty document number prints as 0, and protocol 00045 loses its leading zeros.
    attese << kTrattiniGiornale << QStringLiteral("000123 02/03/2001      0 05/01/2001    45")
           << QStringLiteral("  Movimento") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Cassa").leftJustified(30) + QString(14, QLatin1Char(' '))
            + QStringLiteral("     2.500.000")
           << kRegolaGiornale;
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
    // The six-digit number and a blank add 7 to the 34 characters of the plain journal's line.
    EXPECT_EQ(pagine().at(0).at(7).size(), 41);
}

// Another workstation writes line 4 while the box about line 3's account is on the screen: the
// print goes on to it.
TEST_F(StampaControllo, RigaScrittaNelFrattempo)
{
    riga("20010102", "1");
    riga("20010102", "1");
    RigaProva p;
    p.datareg = QStringLiteral("20010103");
    p.numreg = QStringLiteral("2");
    p.conto = QStringLiteral("00099");
    ProvaGiornale::riga(p);
    RigaProva quarta;
    quarta.datareg = QStringLiteral("20010104");
    quarta.numreg = QStringLiteral("3");
    quarta.conto = QStringLiteral("00050");
    AltraPostazione altrove({ { 4, quarta } });
    stampa("");
    EXPECT_TRUE(altrove.riuscita);
    EXPECT_EQ(SegnalazioniArchivio(altrove),
        QStringList { QStringLiteral("lettura dati/piano conti/776") });
    EXPECT_EQ(numeri(), QStringLiteral("|,000001,000002,|,000003,|,000004"));
}

// Seven digits at most, and only digits.
TEST_F(StampaControllo, SoloSetteCifre)
{
    QPointer<STMC1> w = apri<STMC1>("mb5", "STMC1");
    ASSERT_TRUE(w);
    // The letter is dropped and the 8, an eighth digit, is refused, which leaves 1234567.
    QTest::keyClicks(w->Text1, QStringLiteral("12a345678"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1234567"));
    EXPECT_GE(risponditore.beeps(), 1);
}

} // namespace
