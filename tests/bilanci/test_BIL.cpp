/*
 * Drives the balance sheet window with simulated keys and clicks and checks what comes out:
 * message boxes, focus, printed pages and PDF files. The fixture prepares a chart with two saved
 * balances; a test then opens the window, chooses source, date, currency and preview, and presses
 * OK or Enter. Directly printed pages are read back from the printer of the shared ANTEP form,
 * while previewed pages are captured by a callback during the modal dialog. The window is deleted
 * through Qt's deferred deletion, so the tests flush those events before asking whether it is
 * gone.
 */
#include "bilanci/BIL.h"

#include "bilanci/bilancio_prova.h"
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The saved balances give the figures the tests look for: 250000 on account 00010 is printed as
// "Cassa contanti" 250.000. Tests that print from the journal add their own lines and expect other
// amounts.
class FinestraBilancio : public BilancioProva {
protected:
    void SetUp() override
    {
        BilancioProva::SetUp();
        pianoProva();
        saldo("00010", 250000);
        saldo("00017", -100000);
    }

    // The main window is activated after the opening because the tests compare
    // QApplication::focusWidget(), which is set only while a window of the application is active.
    BIL* apri()
    {
        BIL* w = BIL::Apri();
        mostraAttiva(&principale);
        return w;
    }
    // Types a date over the field's text.
    static void scriviData(BIL* w, const QString& data)
    {
        // Backspace on the selected text empties the field, and the cursor returns to 0 so that
        // the digits fill the date from its first place. Only digits are typed: "15032001" reads
        // back as "15/03/2001" and "1503" as "15/03/____".
        w->TEXT1->setFocus();
        w->TEXT1->selectAll();
        QTest::keyClick(w->TEXT1, Qt::Key_Backspace);
        w->TEXT1->setCursorPosition(0);
        QTest::keyClicks(w->TEXT1, data);
    }
    // Types a date over the field's text and leaves the field with Tab.
    static void digitaData(BIL* w, const QString& data)
    {
        scriviData(w, data);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    }
    // Presses OK and waits for the window to unload.
    static void ok(QPointer<BIL>& w)
    {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // No event loop runs between the click and the check, so a window waiting for deletion
        // would still exist here. Sending the deferred deletions by hand destroys it and clears
        // the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    }
    // Reads the pages left in the shared printer after a direct print; with a preview the tests
    // take them while the form is still open.
    static QList<QStringList> documento() { return pagine(*ANTEP::Istanza().vsPrinter); }

    MDIForm1 principale;
};

const QString kData = QStringLiteral("La data inserita non è valida");

} // namespace

TEST_F(FinestraBilancio, SiApreDalMenuConLeScelteIniziali)
{
    menu::Clic(QStringLiteral("mc6"));
    ASSERT_EQ(principale.area()->subWindowList().size(), 1);
    auto* w = qobject_cast<BIL*>(principale.area()->subWindowList().at(0)->widget());
    ASSERT_NE(w, nullptr);
    mostraAttiva(&principale);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa Bilancio"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_FALSE(w->Option2->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("14/01/2026"));
    EXPECT_EQ(QApplication::focusWidget(), w->Option1);
    // A second opening hands back the same window and adds no subwindow, so the count below stays
    // at 1.
    EXPECT_EQ(BIL::Apri(), w) << "one window at a time";
    EXPECT_EQ(principale.area()->subWindowList().size(), 1);
}

// The date is tested only when the field is left; the text stays as typed.
TEST_F(FinestraBilancio, LaDataSiControllaAllUscitaDalCampo)
{
    // The working year is 2001. 15/03/2001 passes, 31/02/2001 is no calendar day, 15/03/2000 is a
    // real day of another year, and 15/03/____ is incomplete. The cases share one window, so each
    // starts from the text and focus the previous one left.
    const struct {
        const char* digitata;
        const char* testo;
        bool accettata;
    } casi[] = {
        { "15032001", "15/03/2001", true }, { "31022001", "31/02/2001", false },
        { "15032000", "15/03/2000", false }, { "1503", "15/03/____", false },
        { "", "14/01/2026", false }, // emptied: today's date, outside the working year
    };
    QPointer<BIL> w = apri();
    for (const auto& c : casi) {
        // The boxes add up over the cases, so each case compares with the count taken just before
        // it.
        const qsizetype box = risponditore.boxes().size();
        digitaData(w, QString::fromLatin1(c.digitata));
        EXPECT_EQ(w->TEXT1->Text(), QString::fromLatin1(c.testo)) << c.digitata;
        if (c.accettata) {
            EXPECT_EQ(risponditore.boxes().size(), box) << c.digitata;
            EXPECT_EQ(QApplication::focusWidget(), w->Check1) << c.digitata;
        } else {
            // This one stops the test on failure, because the lines below read the last box and
            // need a new one to be there.
            ASSERT_EQ(risponditore.boxes().size(), box + 1) << c.digitata;
            EXPECT_EQ(risponditore.ultimo().prompt, kData);
            EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_EQ(QApplication::focusWidget(), w->TEXT1) << c.digitata;
        }
    }
    // One beep for each of the four refused dates, none for the accepted one.
    EXPECT_EQ(risponditore.beeps(), 4);
}

// A date not valid, "&Annulla" pressed and let go of off it, then Tab, which wraps round the
// window: the date is checked on the way, and neither OK nor Enter prints past it. Mended, Enter
// prints.
TEST_F(FinestraBilancio, UnaDataErrataSiControllaAncheGirandoDallaFine)
{
    QPointer<BIL> w = apri();
    scriviData(w, QStringLiteral("31022001"));
    tastiera::premiELasciaFuori(w->Command2);
    // Pressing the button and letting go outside it neither cancels nor checks the date, although
    // 31/02/2001 is still in the field.
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    QTest::keyClick(w->Command2, Qt::Key_Tab);
    EXPECT_EQ(risponditore.testi(), QStringList({ kData }));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // OK and then Enter in the field each raise the same message again, which makes three boxes in
    // all with the one from Tab.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::keyClick(w->TEXT1, Qt::Key_Return);
    EXPECT_EQ(risponditore.testi(), QStringList({ kData, kData, kData }));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // Without this flush the next check would pass even if a close had been requested, since the
    // deletion would still be pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(casa.pdf().isEmpty());

    scriviData(w, QStringLiteral("15032001"));
    QTest::keyClick(w->TEXT1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Still the three boxes from before: the mended date raises none.
    EXPECT_EQ(risponditore.boxes().size(), 3);
    EXPECT_EQ(casa.pdf().size(), 1);
    EXPECT_EQ(documento().size(), 4);
}

// OK checks nothing: the proposed date, outside the working year, goes to the heading.
TEST_F(FinestraBilancio, OkSenzaToccareLaDataStampaDirettamente)
{
    QPointer<BIL> w = apri();
    // Enter is pressed on the option button, where the focus is on opening, so the date field is
    // never entered or left and its check does not run.
    QTest::keyClick(w->Option1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    const QList<QStringList> p = documento();
    ASSERT_EQ(p.size(), 4);
    // The heading carries the proposed date as it stands, though the same date is refused when the
    // field is left.
    EXPECT_TRUE(p.at(0).at(1).startsWith(QStringLiteral("Data: 14/01/2026    ")));
    EXPECT_TRUE(p.at(0).contains(voceBilancio(QStringLiteral("Cassa contanti"), "250.000")));
    ASSERT_EQ(casa.pdf(), QStringList({ "Bilancio_20260114-093000.pdf" }));
    // Reads the text back from the PDF on disk, so the saved file is checked as well as the pages
    // held by the printer.
    const QStringList testo = paginePdf(casa.percorso() + QLatin1Char('/') + casa.pdf().at(0));
    ASSERT_EQ(testo.size(), 4);
    EXPECT_TRUE(testo.at(0).contains(QStringLiteral("SITUAZIONE PATRIMONIALE")));
    EXPECT_TRUE(testo.at(2).contains(QStringLiteral("PROFITTI E PERDITE")));
    EXPECT_FALSE(ANTEP::Istanza().isVisible());
    EXPECT_FALSE(ANTEP::Istanza().vsPrinter->Anteprima());
}

TEST_F(FinestraBilancio, AnteprimaDalGiornaleFinoAllaData)
{
    // The two lines stand on either side of the date limit. With 30/06/2001 the first counts and
    // the second does not, so the cash line shows 1.000 and not 1.999; the saved 250.000 does not
    // enter either.
    riga("20010630", "00010", 1000, 0);
    riga("20010701", "00010", 999, 0);
    ModaleProva modale;
    QList<QStringList> mostrate;
    bool dietro = false;
    QPointer<BIL> w = apri();
    // The callback has to be set before OK is pressed: the preview is modal, so the click returns
    // only after the callback has copied the pages and closed the form with Command3.
    modale.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        mostrate = pagine(*a->vsPrinter);
        EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*a->vsPrinter));
        dietro = !w.isNull() && w->isVisible();
        QTest::mouseClick(a->Command3, Qt::LeftButton);
    });
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    digitaData(w, QStringLiteral("30062001"));
    QTest::mouseClick(w->Check2, Qt::LeftButton);
    ok(w);
    EXPECT_TRUE(dietro) << "the window stays open behind the preview";
    ASSERT_EQ(mostrate.size(), 4);
    EXPECT_TRUE(mostrate.at(0).at(1).startsWith(QStringLiteral("Data: 30/06/2001    ")));
    EXPECT_TRUE(mostrate.at(0).contains(voceBilancio(QStringLiteral("Cassa contanti"), "1.000")))
        << righe(mostrate.at(0));
    EXPECT_TRUE(casa.pdf().isEmpty());
    QString valore, chiave;
    // A read on the journal handle must fail here, which shows that the print closed the archive
    // it had opened.
    EXPECT_NE(VmxGet(hMc, 0, 2, QString(), valore, chiave, rMc), 0) << "the journal is closed";
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

TEST_F(FinestraBilancio, EscChiudeSenzaStampare)
{
    QPointer<BIL> w = apri();
    QTest::mouseClick(w->Check2, Qt::LeftButton);
    QTest::keyClick(w->Check2, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The print form was never loaded, so Esc left before any page was made.
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa.pdf().isEmpty());

    w = apri();
    EXPECT_FALSE(w->Check2->isChecked()) << "a new opening starts from the defaults";
}

// A journal that does not open gives no balance sheet: after the box the window closes as
// "Annulla" closes it.
TEST_F(FinestraBilancio, UnGiornaleCheNonSiApreNonStampaNulla)
{
    QPointer<BIL> w = apri();
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    // The fault is set after the window is open and just before OK, so it strikes the opening of
    // the journal made by the print.
    vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("mc"), 14);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // A window that had asked to close would be deleted here, so a pointer still set afterwards
    // shows that it is really open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isNull()) << "the window stays for another try";
    // One failure gives two boxes: the general disk error, then the one that names the archive.
    ASSERT_EQ(risponditore.testi().size(), 2);
    EXPECT_EQ(risponditore.testi().at(0), QStringLiteral("ERRORE DISCO"));
    EXPECT_TRUE(risponditore.testi().at(1).contains(QStringLiteral("Archivio: mov. contabili")));
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa.pdf().isEmpty());
}

TEST_F(FinestraBilancio, InEuroLaFinestraSiChiudeDopoLaStampa)
{
    QPointer<BIL> w = apri();
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    ok(w);
    EXPECT_EQ(casa.pdf().size(), 1) << "printed directly";
}

// In euro from either source, previewed or printed directly: euro amounts, then the window
// unloads.
TEST_F(FinestraBilancio, InEuroDaEntrambeLeFontiLaFinestraSiChiude)
{
    // This line feeds only the two journal cases. At 1936.27 lire per euro, 1000 lire give 0.516,
    // shown as 0,52, while the saved 250000 lire give 129.114, shown as 129,11.
    riga("20010630", "00010", 1000, 0);
    const struct {
        bool movimenti;
        bool anteprima;
        const char* cassa;
    } casi[] = {
        { false, false, "129,11" },
        { false, true, "129,11" },
        { true, false, "0,52" },
        { true, true, "0,52" },
    };
    gCambioEuro = 1936.27;
    for (const auto& c : casi) {
        ModaleProva modale;
        QList<QStringList> mostrate;
        // Only a preview opens a modal form, so the callback is set just for those cases, with a
        // fresh helper each time round.
        if (c.anteprima) {
            modale.quandoAperta([&](QWidget* f) {
                auto* a = qobject_cast<ANTEP*>(f);
                mostrate = pagine(*a->vsPrinter);
                QTest::mouseClick(a->Command3, Qt::LeftButton);
            });
        }
        QPointer<BIL> w = apri();
        if (c.movimenti) {
            QTest::mouseClick(w->Option2, Qt::LeftButton);
            digitaData(w, QStringLiteral("30062001"));
        }
        QTest::mouseClick(w->Check1, Qt::LeftButton);
        if (c.anteprima) QTest::mouseClick(w->Check2, Qt::LeftButton);
        ok(w);
        const QList<QStringList> p = c.anteprima ? mostrate : documento();
        ASSERT_EQ(p.size(), 4) << c.movimenti << c.anteprima;
        EXPECT_TRUE(p.at(0).contains(voceBilancio(QStringLiteral("Cassa contanti"), c.cassa)))
            << righe(p.at(0));
        EXPECT_EQ(casa.pdf().size(), c.anteprima ? 0 : 1) << c.movimenti << c.anteprima;
        // The folder is shared by the four cases. Removing the files lets the next case count from
        // zero: 1 for a direct print, 0 for a preview.
        for (const QString& f : casa.pdf()) QFile::remove(casa.percorso() + QLatin1Char('/') + f);
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    }
}

// The right button in the date field opens the edit menu; it moves no focus, so a date being
// typed is not checked.
TEST_F(FinestraBilancio, IlTastoDestroNellaDataApreIlMenuDiModifica)
{
    int menu = 0;
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    QPointer<BIL> w = apri();
    w->TEXT1->setFocus();
    w->TEXT1->setCursorPosition(0);
    // The date is left incomplete on purpose: if the right click moved the focus, the check would
    // refuse it and a box would appear.
    QTest::keyClicks(w->TEXT1, QStringLiteral("3102"));
    clicDestro(w->TEXT1);
    QTest::mouseClick(w->TEXT1, Qt::LeftButton);
    // The handler holds a reference to the local counter, so it is removed before the test
    // returns. The count of 1 also shows that the left click opened no menu.
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
