/*
 * Checks the summary of receipts by VAT rate over a range of dates. Lines go into the receipts
 * archive first, then the window is opened and the two dates typed as a user would; the results
 * are read from the grid rows and from Label3, which shows the grand total. Today's date and the
 * date mask are fixed in SetUp, because the window takes its default dates from them.
 */
#include "iva/registri/RIEPCORR.h"

#include "piattaforma/controlli/campi.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A shorter type than the one of the same name in registri.h; the anonymous namespace keeps the
// two apart when the tests are linked together.
struct Corrispettivo {
    const char* datadoc; // "yyyymmdd"
    const char* aliquota;
    double imponibile;
    double iva;
};

class RiepilogoCorrispettivi : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        // The expected texts depend on these: the first date opens as 15/06/2001, and the mask
        // supplies the year when only day and month are typed.
        gOggi = u"15/06/2001"_s;
        gMascheraData = u"__/__/2001"_s;
    }
    void TearDown() override
    {
        delete finestra.data();
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    void scrivi(std::initializer_list<Corrispettivo> righe)
    {
        ApriIc();
        for (const Corrispettivo& c : righe) {
            RecIc r;
            // Month taken from the document date: characters 4 and 5 of 20010301 give 03.
            r.mese = QString::fromLatin1(c.datadoc).mid(4, 2);
            r.datadoc = QString::fromLatin1(c.datadoc);
            r.aliquota = QString::fromLatin1(c.aliquota);
            r.imponibile = c.imponibile;
            r.importoiva = c.iva;
            r.registro = u"1"_s;
            // The counter goes on across calls, so lines written later get new keys. EXPECT lets
            // the loop reach ChiudiIc even after a failed write.
            EXPECT_EQ(VmxPut(hIc, chiaveStr(++m_chiave), r, 1), 0);
        }
        ChiudiIc();
    }

    void apri()
    {
        finestra = new RIEPCORR;
        mostraAttiva(finestra);
    }
    // Types the range and presses OK.
    void riepilogo(const QString& dal, const QString& al)
    {
        finestra->TEXT1->setFocus();
        finestra->TEXT1->selectAll();
        QTest::keyClicks(finestra->TEXT1, dal);
        QTest::keyClick(finestra->TEXT1, Qt::Key_Tab);
        QTest::keyClicks(finestra->text2, al);
        QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    }
    // The grid keeps seven rows even when empty, so blank ones are skipped and only the filled
    // ones compared. Rows count from 1.
    QList<QStringList> righe() const
    {
        QList<QStringList> out;
        for (int r = 1; r <= finestra->righe(); ++r)
            if (!finestra->riga(r).join(QString()).isEmpty()) out << finestra->riga(r);
        return out;
    }

    QPointer<RIEPCORR> finestra;
    int m_chiave = 0;
};

TEST_F(RiepilogoCorrispettivi, OpensWithTodayAndAnEmptyGrid)
{
    apri();
    EXPECT_EQ(finestra->TEXT1->Text(), u"15/06/2001"_s);
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_EQ(finestra->righe(), 7);
    EXPECT_TRUE(finestra->Label3->text().isEmpty());
    QStringList titoli;
    for (QLabel* l : finestra->intestazione) titoli << l->text();
    EXPECT_EQ(titoli, (QStringList { u"Aliquota"_s, u"Totale"_s, u"Imponibile"_s, u"Iva"_s }));
}

TEST_F(RiepilogoCorrispettivi, SumsByRateTextAsStoredWithInclusiveBounds)
{
    // The lines of 1 and 31 March count, those of 28 February and 1 April do not. Rate 20 sums
    // 1000 and 2000 to 3.000 and 200 and 400 to 600, in all 3.600. The texts "20 ", " 20" and
    // "20,0" each keep a row of their own, and rows follow the order in which the rates first
    // appear.
    scrivi({ { "20010301", "20", 1000, 200 }, { "20010302", "10", 500, 50 },
        { "20010331", "20", 2000, 400 }, { "20010228", "20", 9999, 9 },
        { "20010401", "10", 8888, 8 }, { "20010310", "20 ", 100, 20 },
        { "20010311", " 20", 300, 60 }, { "20010312", "20,0", 7, 1 } });
    apri();
    riepilogo(u"01032001"_s, u"31032001"_s);
    EXPECT_EQ(righe(),
        (QList<QStringList> { { u"20"_s, u"3.600"_s, u"3.000"_s, u"600"_s },
            { u"10"_s, u"550"_s, u"500"_s, u"50"_s }, { u"20 "_s, u"120"_s, u"100"_s, u"20"_s },
            { u" 20"_s, u"360"_s, u"300"_s, u"60"_s }, { u"20,0"_s, u"8"_s, u"7"_s, u"1"_s } }));
    // The sum of the row totals: 3600 + 550 + 120 + 360 + 8.
    EXPECT_EQ(finestra->Label3->text(), u"4.638"_s);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(RiepilogoCorrispettivi, ZeroSumsAndEmptyRanges)
{
    scrivi({ { "20010305", "4", 0, 0 } });
    apri();
    riepilogo(u"01032001"_s, u"31032001"_s);
    // A rate whose sums are zero still gets its row, with blank amounts, while the grand total
    // shows 0.
    EXPECT_EQ(righe(), (QList<QStringList> { { u"4"_s, QString(), QString(), QString() } }));
    EXPECT_EQ(finestra->Label3->text(), u"0"_s);
    // A first date after the last one is not refused: nothing falls in the range.
    riepilogo(u"31032001"_s, u"01032001"_s);
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_EQ(finestra->Label3->text(), u"0"_s);
}

TEST_F(RiepilogoCorrispettivi, EnterRightAfterOpeningCoversTodayAlone)
{
    scrivi({ { "20010615", "20", 100, 20 }, { "20010614", "20", 1, 1 } });
    apri();
    // Return in the first field is enough: the last date becomes the same day and the summary is
    // computed. The line of 14 June stays out, so the total is 100 + 20.
    QTest::keyClick(finestra->TEXT1, Qt::Key_Return);
    EXPECT_EQ(finestra->text2->Text(), u"15/06/2001"_s);
    EXPECT_EQ(righe(), (QList<QStringList> { { u"20"_s, u"120"_s, u"100"_s, u"20"_s } }));
}

TEST_F(RiepilogoCorrispettivi, DateDefaultsAndChecks)
{
    apri();
    // Entering the last date puts the year's mask in it; leaving it untouched takes the first.
    QTest::keyClick(finestra->TEXT1, Qt::Key_Tab);
    EXPECT_EQ(finestra->text2->Text(), u"__/__/2001"_s);
    QTest::keyClick(finestra->text2, Qt::Key_Tab);
    EXPECT_EQ(finestra->text2->Text(), u"15/06/2001"_s);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // A first date of another year is refused when leaving it.
    finestra->TEXT1->setFocus();
    finestra->TEXT1->selectAll();
    QTest::keyClicks(finestra->TEXT1, u"01012000"_s);
    QTest::keyClick(finestra->TEXT1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.testi(), QStringList { u"La data inserita non è valida"_s });
    // The refused date takes the focus back, so the user cannot go on without correcting it.
    EXPECT_EQ(QApplication::focusWidget(), finestra->TEXT1);

    // A last date of another year is refused by OK: nothing is computed.
    finestra->TEXT1->selectAll();
    QTest::keyClicks(finestra->TEXT1, u"01012001"_s);
    QTest::keyClick(finestra->TEXT1, Qt::Key_Tab);
    QTest::keyClicks(finestra->text2, u"0101"_s);
    // Set directly instead of typed, because the mask would supply the year 2001; this way a date
    // of 2002 is in the field when OK is pressed.
    finestra->text2->setText(u"01/01/2002"_s);
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    // The refusal of the first date and the one now given by OK. The empty total shows that no
    // summary was made, since even an empty range would give 0.
    EXPECT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(finestra->Label3->text().isEmpty());
}

TEST_F(RiepilogoCorrispettivi, EnteringADateEmptiesTheGrid)
{
    scrivi({ { "20010305", "20", 100, 20 } });
    apri();
    riepilogo(u"01032001"_s, u"31032001"_s);
    ASSERT_EQ(righe().size(), 1);
    // Coming back to a date clears the rows and the total, so an old summary never stands beside
    // dates being changed.
    finestra->TEXT1->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_TRUE(finestra->Label3->text().isEmpty());
}

TEST_F(RiepilogoCorrispettivi, EightRatesScrollAndAllEnterTheTotal)
{
    scrivi({ { "20010301", "1", 100, 1 }, { "20010301", "2", 100, 2 }, { "20010301", "3", 100, 3 },
        { "20010301", "4", 100, 4 }, { "20010301", "5", 100, 5 }, { "20010301", "6", 100, 6 },
        { "20010301", "7", 100, 7 }, { "20010301", "8", 100, 8 } });
    apri();
    riepilogo(u"01032001"_s, u"31032001"_s);
    ASSERT_EQ(righe().size(), 8);
    EXPECT_EQ(righe().last(), (QStringList { u"8"_s, u"108"_s, u"100"_s, u"8"_s }));
    // Eight amounts of 100 plus 1 to 8 of tax: 800 + 36. The eighth rate lies beyond the seven
    // standing rows and must still be counted.
    EXPECT_EQ(finestra->Label3->text(), u"836"_s);
    EXPECT_GT(finestra->griglia()->verticalScrollBar()->maximum(), 0);
    // A shorter summary takes the extra rows away.
    riepilogo(u"02032001"_s, u"31032001"_s);
    EXPECT_EQ(finestra->righe(), 7);
    EXPECT_EQ(finestra->griglia()->verticalScrollBar()->maximum(), 0);
}

TEST_F(RiepilogoCorrispettivi, AFailedReadIsReportedAndShowsNothing)
{
    scrivi({ { "20010301", "20", 100, 20 }, { "20010302", "10", 100, 10 } });
    apri();
    // Planted after the lines are written and the window opened, so that it meets the summary's
    // own reading. Both lines fall in the range, so an empty grid can only come from the failure.
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"ic"_s, vmx::ERRORE_DISCO, 1);
    riepilogo(u"01032001"_s, u"31032001"_s);
    vmx::prova::Azzera();
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: iva corrisp."_s));
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_TRUE(finestra->Label3->text().isEmpty());
}

} // namespace
