/*
 * Drives the schedule window the way a user would: the fixture fills the customer and supplier
 * schedules, builds the main window, and each test opens VISSCA from the menu. Leaving the date
 * box is what fills the list, so the tests type a date through the fixture's helper and then read
 * the list rows back as text. Choosing another option clears both list and date, so the date has
 * to be entered again after it. Message boxes are checked through the recorder inherited from the
 * base fixture.
 */
#include "scadenzari/VISSCA.h"

#include "piattaforma/controlli/campi.h"
#include "scadenzari.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace {

// The archives are written before the main window exists, and the window is destroyed before the
// base fixture tears down what lies under it.
class VistaScadenze : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the rows would be written on a half-prepared fixture.
        if (HasFatalFailure()) return;
        // The due dates fall before, on and after 15/06/2001, the day the tests take as today: a
        // list from today must drop the first row and keep the other two.
        scrivi(Scadenzario::Sd,
            {
                { "00000001", "100001", "20010110", "00060", 100000, "20010531" },
                { "00000002", "100002", "20010110", "00061", 200000, "20010615" },
                { "00000003", "100003", "20010110", "00060", 300000, "20010630" },
            });
        // The bank receipts schedule gets no rows, which the Option2 step relies on. The empty
        // seventh value leaves this supplier instalment unsettled.
        scrivi(Scadenzario::Sf,
            { { "00000001", "9", "20010201", "00062", 50000, "20010701", "", "rb" } });
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        principale.reset();
        ScadenzeProva::TearDown();
    }

    // Returns null when the menu opened no such window or its widget is of another class, so
    // callers assert on the result before using it.
    VISSCA* apri()
    {
        menu::Clic(QStringLiteral("ss3"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("VISSCA"));
        if (!sotto) return nullptr;
        // The main window is made active again after the child opens, since keyboard focus in Qt
        // widgets depends on an active window.
        mostraAttiva(&*principale);
        return qobject_cast<VISSCA*>(sotto->widget());
    }
    // Enters the date box, types over the mask and leaves it.
    static void dalla(VISSCA* w, const QString& cifre)
    {
        w->TEXT1->setFocus();
        QTest::keyClicks(w->TEXT1, cifre);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    }
    // A click on the option's round button.
    static void clic(QRadioButton* b)
    {
        // The point is near the left edge at mid height because a click at the centre of a wide
        // radio button can miss its active area.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static QStringList righe(VISSCA* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }

    std::optional<MDIForm1> principale;
};

// The spacing is part of the expected value: the headings stand over columns of fixed width.
const QString kClienti
    = QStringLiteral(" N. e data fatt.   Cliente                             Importo  Scadenza ");
const QString kFornitori
    = QStringLiteral(" N. e data fatt.   Fornitore                           Importo  Scadenza ");

} // namespace

TEST_F(VistaScadenze, SiApreDalMenu)
{
    VISSCA* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Scadenzario"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Dalla scadenza:"));
    // The year is already filled in, so four digits are enough for a full date: 0101 gives
    // 01/01/2001.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    EXPECT_EQ(w->Label2->text(), kClienti);
    EXPECT_EQ(w->List1->count(), 0);
}

// Left untouched, the date box takes today's date and the list starts there.
TEST_F(VistaScadenze, LaDataNonToccataEOggi)
{
    VISSCA* w = apri();
    ASSERT_NE(w, nullptr);
    // An empty string sends no keys, so the box is just entered and left with Tab.
    dalla(w, QString());
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    const QStringList r = righe(w);
    // The from date is inclusive: the instalment due on 15/06/2001 is listed, the one of
    // 31/05/2001 is not.
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r.at(0).startsWith(QStringLiteral("100002 10/01/2001 Bianchi Srl")));
    EXPECT_TRUE(r.at(0).endsWith(QStringLiteral("200.000 15/06/2001")));
    EXPECT_TRUE(r.at(1).startsWith(QStringLiteral("100003")));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(VistaScadenze, LaDataDigitataEControllata)
{
    VISSCA* w = apri();
    ASSERT_NE(w, nullptr);
    dalla(w, QStringLiteral("0101"));
    EXPECT_EQ(righe(w).size(), 3);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // Entering the box again brings the empty mask back.
    w->TEXT1->setFocus();
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    // 31 April: read as it stands it would list every item, as 1 January does.
    QTest::keyClicks(w->TEXT1, QStringLiteral("3104"));
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("La data inserita non è valida"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // The box keeps the date typed, and nothing is listed from it.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("31/04/2001"));
    // Three rows were listed before, so a count of zero shows that the refusal also removes the
    // earlier list.
    EXPECT_EQ(righe(w).size(), 0);
    // Tab again refuses it again: today, which the untouched box takes, does not take its place.
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("La data inserita non è valida"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("31/04/2001"));
    EXPECT_EQ(righe(w).size(), 0);
}

// A click on an option changes the heading and empties the list and the date.
TEST_F(VistaScadenze, UnOpzioneSvuotaListaEData)
{
    VISSCA* w = apri();
    ASSERT_NE(w, nullptr);
    dalla(w, QStringLiteral("0101"));
    ASSERT_EQ(w->List1->count(), 3);
    clic(w->Option3);
    EXPECT_EQ(w->Label2->text(), kFornitori);
    EXPECT_EQ(w->List1->count(), 0);
    // After an option click the year is blank too; entering the box puts it back, which is why
    // 0101 still works below.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/____"));
    dalla(w, QStringLiteral("0101"));
    EXPECT_EQ(righe(w),
        QStringList { QStringLiteral("9      01/02/2001 Verdi Snc                             "
                                     "50.000 01/07/2001 rb") });
    clic(w->Option2);
    EXPECT_EQ(w->Label2->text(), kClienti);
    EXPECT_EQ(w->List1->count(), 0);
    dalla(w, QStringLiteral("0101"));
    EXPECT_EQ(w->List1->count(), 0) << "no bank receipts";
}

TEST_F(VistaScadenze, EscChiudeLaFinestra)
{
    // The guarded pointer turns null when the window is destroyed, so the test can check it
    // without touching freed memory.
    QPointer<VISSCA> w = apri();
    ASSERT_NE(w, nullptr);
    w->TEXT1->setFocus();
    QTest::keyClick(w->TEXT1, Qt::Key_Escape);
    // Deferred deletions wait for the event loop, which is not running here; they are delivered by
    // hand so that the window is really gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(menu::Aperta(QStringLiteral("VISSCA")), nullptr);
}
