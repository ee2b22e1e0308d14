/*
 * Drives the journal print window by keyboard and mouse and compares the printed pages with text
 * rebuilt here. The heading and registration builders supply the expected lines; the fixture's
 * stampa types a period, prints and checks that the window goes away, after which a test reads the
 * pages. Tests that need the preview, a refusal or Esc open the window themselves. Journal lines
 * must be written before the print starts, and today is 15/06/2001 for these tests.
 */
#include "primanota/giornale/STMC.h"

#include "piattaforma/controlli/campi.h"
#include "stampe_prova.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Always six lines, so on a page with registrations index 6 is the first separator and index 7 the
// first journal line.
QStringList testaPrimaNota(int pagina)
{
    return { kRegolaGiornale,
        QStringLiteral("Data: 15/06/2001") + QString(27, QLatin1Char(' '))
            + QStringLiteral("PRIMA NOTA") + QString(33, QLatin1Char(' '))
            + QStringLiteral("Pag.  %1").arg(pagina),
        QStringLiteral("ROSSI MARIO S.P.A."), kRegolaGiornale,
        QStringLiteral("Data reg.    N. e data doc.   Prot."), kColonneGiornale };
}

// The two journal lines of one registration of the fixture.
QStringList registrazioneStampata(const char* data, const QString& importo)
{
    const QString primaRiga = QLatin1String(data) + QStringLiteral("     12 05/01/2001      ");
    // The text before the account name takes 39 characters and the name 30; two amount fields of
    // 14 follow. The debit line fills the first and leaves the second blank, the credit line the
    // reverse, both with the same amount.
    return { primaRiga,
        QStringLiteral("  Movimento") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Banca Popolare").leftJustified(30) + importo.rightJustified(14)
            + QString(14, QLatin1Char(' ')),
        primaRiga,
        QStringLiteral("  Movimento") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Cassa").leftJustified(30) + QString(14, QLatin1Char(' '))
            + importo.rightJustified(14) };
}

class StampaPrimaNota : public ProvaStampeGiornale {
protected:
    // Both dates are typed as day and month only: "0103" gives 01/03 of 2001. A failed ASSERT
    // leaves this helper but not the test that called it.
    void stampa(const char* dal, const char* al)
    {
        QPointer<STMC> w = apri<STMC>("mb4", "STMC");
        ASSERT_TRUE(w);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        QTest::keyClicks(w->text1, QLatin1String(dal));
        w->text2->setFocus();
        QTest::keyClicks(w->text2, QLatin1String(al));
        QTest::keyClick(w->text2, Qt::Key_Return);
        // The closed window is destroyed by a deferred delete, which has to be dispatched here;
        // without this the pointer would still be set at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    }
};

// A line before the period counts in the progressive totals only; thirteen registrations fill
// the first page, and the totals follow the last one on the second.
TEST_F(StampaPrimaNota, PagineETotali)
{
    registrazione(QStringLiteral("20010110"), QStringLiteral("1"), 500);
    for (int n = 1; n <= 13; ++n)
        registrazione(QStringLiteral("200103%1").arg(n, 2, 10, QLatin1Char('0')),
            QString::number(n + 1), 1000);
    // One day past the period: its 7 must reach neither the period totals nor the progressive
    // ones.
    registrazione(QStringLiteral("20010401"), QStringLiteral("15"), 7);
    stampa("0103", "3103");
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    QStringList prima = testaPrimaNota(1);
    // A registration takes a separator and four lines, so twelve make 60. With six heading lines
    // and the closing rule the first page has 67, and the thirteenth registration goes over whole.
    for (int n = 1; n <= 12; ++n) {
        const QString data = QStringLiteral("%1/03/2001").arg(n, 2, 10, QLatin1Char('0'));
        prima << kTrattiniGiornale
              << registrazioneStampata(qPrintable(data), QStringLiteral("1.000"));
    }
    prima << kRegolaGiornale;
    EXPECT_EQ(righe(p.at(0)), righe(prima));
    QStringList seconda = testaPrimaNota(2);
    // The period adds up to 13 x 1.000 = 13.000, and January's 500 brings the progressive total to
    // 13.500. The right-hand column starts after 19 characters plus the length of the period
    // amount, here 19 + 6 = 25.
    seconda << kTrattiniGiornale << registrazioneStampata("13/03/2001", QStringLiteral("1.000"))
            << kRegolaGiornale << QStringLiteral("Totali periodo           Totali progressivi ")
            << QStringLiteral("Dare : 13.000            Dare : 13.500")
            << QStringLiteral("Avere: 13.000            Avere: 13.500") << kRegolaGiornale;
    EXPECT_EQ(righe(p.at(1)), righe(seconda));
    // The first journal line is 10 characters of date and 24 more, so its trailing blanks must be
    // on the page.
    EXPECT_EQ(p.at(0).at(7).size(), 34);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(casa.pdf().size(), 1) << "straight to the printer";
}

// An empty period: the heading and the totals, the period's empty and the progressive ones of
// the year; the totals stand unpadded after one another.
TEST_F(StampaPrimaNota, PeriodoVuoto)
{
    registrazione(QStringLiteral("20010110"), QStringLiteral("1"), 1234567);
    stampa("0102", "2802");
    QStringList attese = testaPrimaNota(1);
    // With no registration there is no separator, and the closing rule follows the heading at
    // once. The period amount is blank, not 0, so the right-hand column starts after 19
    // characters.
    attese << kRegolaGiornale << QStringLiteral("Totali periodo     Totali progressivi ")
           << QStringLiteral("Dare :             Dare : 1.234.567")
           << QStringLiteral("Avere:             Avere: 1.234.567") << kRegolaGiornale;
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
}

TEST_F(StampaPrimaNota, DataFinaleMinoreDellIniziale)
{
    QPointer<STMC> w = apri<STMC>("mb4", "STMC");
    ASSERT_TRUE(w);
    QTest::keyClicks(w->text1, QStringLiteral("3103"));
    w->text2->setFocus();
    QTest::keyClicks(w->text2, QStringLiteral("0103"));
    QTest::keyClick(w->text2, Qt::Key_Return);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La data finale è minore della data iniziale"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    // A refused period leaves the window open with the focus on the final date, ready for
    // retyping, and no page is made.
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
}

// The preview shows the pages; the untouched masks take today and the start date.
TEST_F(StampaPrimaNota, AnteprimaDiOggi)
{
    registrazione(QStringLiteral("20010615"), QStringLiteral("1"), 10);
    ModaleProva m;
    QStringList mostrata;
    // Set before the click that opens the preview, because the page is read and the preview
    // dismissed from inside this callback. If the cast fails, the ASSERT leaves only the lambda
    // and the size check on mostrata catches it.
    m.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        ASSERT_NE(a, nullptr);
        mostrata = a->vsPrinter->TestoPagina(1);
        QTest::mouseClick(a->Command3, Qt::LeftButton);
    });
    QPointer<STMC> w = apri<STMC>("mb4", "STMC");
    ASSERT_TRUE(w);
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(w->text1->Text(), QStringLiteral("15/06/2001"));
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(w->text2->Text(), QStringLiteral("15/06/2001"));
    QTest::mouseClick(w->Check2, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Six heading lines, five for the one registration (separator and four lines) and five for the
    // totals (rule, three lines, rule).
    ASSERT_EQ(mostrata.size(), 6 + 5 + 5);
    EXPECT_EQ(mostrata.at(7), QStringLiteral("15/06/2001     12 05/01/2001      "));
    EXPECT_TRUE(casa.pdf().isEmpty());
}

// Esc in "Dalla data:" closes the journal browse when it is open and leaves the print window
// open; otherwise it presses "&Annulla".
TEST_F(StampaPrimaNota, EscChiudeLaPrimaNota)
{
    menu::Clic(QStringLiteral("mb2"));
    ASSERT_NE(menu::Aperta(QStringLiteral("VMC")), nullptr);
    QPointer<STMC> w = apri<STMC>("mb4", "STMC");
    ASSERT_TRUE(w);
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::Aperta(QStringLiteral("VMC")), nullptr);
    ASSERT_FALSE(w.isNull());
    // The same key in the same field now closes the print window, since the browse is gone.
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace
