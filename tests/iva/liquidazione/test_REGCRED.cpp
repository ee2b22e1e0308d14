/*
 * Drives the REGCRED window by keyboard and mouse, then reads the balances record back from the
 * archive to prove that confirming replaces creditoprec and leaves the twelve monthly balances
 * alone. The fixture writes a known record before the window opens and keeps it in saldi for
 * comparison. Each outcome is judged by the stored record, by whether the window still exists, and
 * by the beeps and boxes that risponditore collects. The last test opens the window from the menu
 * and checks its layout.
 */
#include "iva/liquidazione/REGCRED.h"

#include "liquidazione_prova.h"
#include "piattaforma/controlli/campi.h"
#include "support/geometria.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CreditoPrecedente : public LiquidazioneProva {
protected:
    void SetUp() override
    {
        LiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        // Gives -4000 for the first slot up to 7000 for the last, twelve different values, so a
        // slot overwritten or moved to another month shows up in attesi.
        for (int m = 0; m < 12; ++m) saldi.saldo[m] = (m + 1) * 1000 - 5000;
        saldi.creditoprec = 77;
        scriviSi(saldi);
        finestra = new REGCRED;
        mostraAttiva(finestra);
    }
    void TearDown() override
    {
        // The pointer is null when the test has already closed the window, and deleting null does
        // nothing; otherwise the window must go before the base fixture is torn down.
        delete finestra.data();
        LiquidazioneProva::TearDown();
    }

    // Delivers the pending deferred deletes first: a window that closes through one would still
    // exist until the event loop ran, and the QPointer would not yet be null.
    bool chiusa()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return finestra.isNull();
    }

    RecSi saldi;
    QPointer<REGCRED> finestra;
};

void attesi(const RecSi& letto, const RecSi& atteso)
{
    for (int m = 0; m < 12; ++m) EXPECT_EQ(letto.saldo[m], atteso.saldo[m]) << m + 1;
    EXPECT_EQ(letto.creditoprec, atteso.creditoprec);
}

TEST_F(CreditoPrecedente, OkStoresOnlyTheCreditAndCloses)
{
    QTest::keyClicks(finestra->text1, u"1500000"_s);
    QTest::keyClick(finestra->text1, Qt::Key_Return);
    EXPECT_TRUE(chiusa());
    RecSi atteso = saldi;
    atteso.creditoprec = 1500000;
    attesi(leggiSi(), atteso);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(CreditoPrecedente, OnlyDigitsAndBackspaceAreTyped)
{
    // The letter, the minus, the comma and the point are refused with one beep each, which leaves
    // 1234; Backspace then makes it 123.
    QTest::keyClicks(finestra->text1, u"1a-2,3.4"_s);
    EXPECT_EQ(risponditore.beeps(), 4);
    QTest::keyClick(finestra->text1, Qt::Key_Backspace);
    EXPECT_EQ(finestra->text1->Value(), 123);
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_EQ(leggiSi().creditoprec, 123);
}

TEST_F(CreditoPrecedente, ZeroStoresZero)
{
    QTest::keyClicks(finestra->text1, u"0"_s);
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(leggiSi().creditoprec, 0);
}

TEST_F(CreditoPrecedente, EscAndAnnullaChangeNothing)
{
    QTest::keyClicks(finestra->text1, u"99"_s);
    QTest::keyClick(finestra->text1, Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
    finestra = new REGCRED;
    mostraAttiva(finestra);
    EXPECT_TRUE(finestra->text1->text().isEmpty());
    QTest::keyClicks(finestra->text1, u"99"_s);
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_TRUE(chiusa());
    attesi(leggiSi(), saldi);
}

TEST_F(CreditoPrecedente, EmptyAmountBeepsAndWritesNothing)
{
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    ASSERT_FALSE(chiusa());
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), finestra->text1);
    attesi(leggiSi(), saldi);
}

TEST_F(CreditoPrecedente, MissingRecordWritesNothingAndKeepsTheWindow)
{
    // The record is removed while the window is already open, so OK has nothing to rewrite. The
    // VmxGet at the end proves that it was not created instead.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::si), 0, 3, h), 0);
    ASSERT_EQ(VmxDelete(h, u"1"_s), 0);
    VmxClose(h);
    QTest::keyClicks(finestra->text1, u"500"_s);
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    ASSERT_FALSE(chiusa());
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
    EXPECT_EQ(finestra->text1->Value(), 500);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::si), 0, 3, h), 0);
    RecSi r;
    QString valore, chiave;
    EXPECT_NE(VmxGet(h, 0, 1, u"1"_s, valore, chiave, r), 0);
    VmxClose(h);
}

TEST_F(CreditoPrecedente, FailedRewriteKeepsTheWindowAndTheAmount)
{
    QTest::keyClicks(finestra->text1, u"500"_s);
    // Armed after the typing, so it strikes the rewrite made by OK, and cleared before the record
    // is read back.
    vmx::prova::Fallisci(vmx::Chiamata::Put, u"si"_s, 11);
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    vmx::prova::Azzera();
    ASSERT_FALSE(chiusa());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Posizione:  448"_s));
    EXPECT_EQ(finestra->text1->Value(), 500);
    attesi(leggiSi(), saldi);
}

} // namespace

namespace {

class CreditoPrecedenteDalMenu : public StampaLiquidazioneProva { };

} // namespace

// The window is wider than its controls need, for its caption: the separator and the buttons
// still stand across it, as far as its right side.
TEST_F(CreditoPrecedenteDalMenu, SeparatoreEPulsantiFinoAlBordoDestro)
{
    REGCRED* w = apriDalMenu<REGCRED>(u"me8"_s);
    ASSERT_NE(w, nullptr);
    for (const QWidget* linea : { w->Line1, w->Line2 }) geometria::attraversa(w, linea);
    geometria::aDestra(w, w->Command2);
    EXPECT_LT(w->Command1->geometry().right(), w->Command2->geometry().left());
    EXPECT_LT(w->text1->geometry().bottom(), w->Line1->geometry().top());
}
