/*
 * Exercises the window that lists journal lines for a period, and the account card opened from it.
 * Registrations are written first, then apri opens the window and periodo types the two dates; the
 * list fills when the focus leaves the end date for List1. Tests compare the list through
 * sommario, which shortens each line to day, month and description, or through righe, which gives
 * the full text. Choosing a line by double click or Enter puts its account key in gChiaveConto and
 * shows that account in visched1. Messages and beeps add up in the fixture's responder for the
 * length of a test, so later counts include earlier ones.
 */
#include "primanota/giornale/VMC.h"
#include "primanota/giornale/visched1.h"

#include "giornale_prova.h"
#include "piattaforma/controlli/campi.h"
#include "shell/menu.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestraVMC : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        if (HasFatalFailure()) return;
        // These amounts come back on the account card, whose Label11 shows 1000 + 200 - 50 as
        // "1.150", with a point between the thousands. The cash account has none and shows 0.
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), 1000, 200, 50);
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
    }

    VMC* apri()
    {
        menu::Clic(QStringLiteral("mb2"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("VMC"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        return sotto ? qobject_cast<VMC*>(sotto->widget()) : nullptr;
    }
    // Types the two dates (day and month over the year the mask holds; "" leaves the mask) and
    // leaves the end date for the list.
    static void periodo(VMC* w, const QString& dal, const QString& al)
    {
        w->TEXT1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w->TEXT1, dal);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
        // When the start date is refused the focus does not reach the end date; stopping here
        // leaves it where the window put it, for the test to check.
        if (QApplication::focusWidget() != w->text2) return;
        QTest::keyClicks(w->text2, al);
        QTest::keyClick(w->text2, Qt::Key_Tab);
    }
    static QStringList righe(VMC* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }
    // Each line by its registration date and description, "|" for a separator.
    static QString sommario(VMC* w)
    {
        // With day and month in the first 5 characters and the description in the 27 from position
        // 30, a line becomes "01/06fv1". A separator is a line holding one space. The year is
        // dropped, so tests check it in the date fields.
        QStringList out;
        for (const QString& r : righe(w))
            out << (r == QLatin1String(" ") ? QStringLiteral("|")
                                            : r.left(5) + r.mid(30, 27).trimmed());
        return out.join(QLatin1Char(','));
    }
    // Writes a balanced registration of two lines, 10 in debit on the bank and 10 in credit on
    // cash, under one number. In the list it takes three rows: a separator and its two lines.
    void registra(const QString& datareg, const QString& descrizione, const QString& tipo,
        const QString& numdoc = QStringLiteral("000012"))
    {
        RigaProva p;
        p.datareg = datareg;
        p.numreg = QString::number(++m_numreg);
        p.tipo = tipo;
        p.numdoc = numdoc;
        p.descrizione = descrizione;
        p.conto = QStringLiteral("00050");
        p.dare = 10;
        riga(p);
        p.conto = QStringLiteral("00051");
        // The same record serves for the second line, so the debit must be cleared or cash would
        // carry 10 on both sides.
        p.dare = 0;
        p.avere = 10;
        riga(p);
    }

    MDIForm1 principale;
    // Raised before use, so the first registration of a test is 1; each test has its own fixture
    // and starts again from 0.
    int m_numreg = 0;
};

} // namespace

TEST_F(FinestraVMC, Periodi)
{
    // Three days in a row, so that a bound off by one day would bring in or lose a registration.
    registra(QStringLiteral("20010614"), QStringLiteral("a"), QStringLiteral("mg"));
    registra(QStringLiteral("20010615"), QStringLiteral("b"), QStringLiteral("mg"));
    registra(QStringLiteral("20010616"), QStringLiteral("c"), QStringLiteral("mg"));

    const struct {
        const char* dal;
        const char* al;
        const char* attesi;
        const char* testo1;
        const char* testo2;
    } casi[] = {
        // Both masks: today alone.
        { "", "", "|,15/06b,15/06b", "15/06/2001", "15/06/2001" },
        { "1406", "1506", "|,14/06a,14/06a,|,15/06b,15/06b", "14/06/2001", "15/06/2001" },
        // An end before the start is the start day.
        { "1606", "0106", "|,16/06c,16/06c", "16/06/2001", "16/06/2001" },
        { "1406", "", "|,14/06a,14/06a", "14/06/2001", "14/06/2001" },
    };
    // One window serves all the periods, so each must replace the list before it. The last row
    // follows one that left 16/06/2001 as the end, yet expects 14/06/2001: an end left untouched
    // takes the start day, not the earlier end.
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label3->text().size(), 108);
    EXPECT_TRUE(w->Option[0]->isChecked());
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.dal) + "-" + c.al);
        periodo(w, QLatin1String(c.dal), QLatin1String(c.al));
        EXPECT_EQ(sommario(w), QLatin1String(c.attesi));
        EXPECT_EQ(w->TEXT1->Text(), QLatin1String(c.testo1));
        EXPECT_EQ(w->text2->Text(), QLatin1String(c.testo2));
        EXPECT_EQ(QApplication::focusWidget(), w->List1);
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraVMC, OggiFuoriDallAnnoEDateNonValide)
{
    // The mask holds the year 2001, so today's date, which an empty start stands for, falls
    // outside it. The date is refused, the mask returns to its empty state and the focus stays on
    // the start.
    gOggi = QStringLiteral("15/06/2002");
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    periodo(w, QString(), QString());
    EXPECT_EQ(
        risponditore.testi(), QStringList({ QStringLiteral("La data inserita non è valida") }));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    EXPECT_EQ(w->List1->count(), 0);

    // A wrong end date sends the focus back to it.
    gOggi = QStringLiteral("15/06/2001");
    // June has 30 days, so the end is refused while the start is accepted. The count of 2 below
    // includes the message from the first attempt.
    periodo(w, QStringLiteral("0106"), QStringLiteral("3106"));
    EXPECT_EQ(risponditore.testi().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(FinestraVMC, TipiESeparatori)
{
    // The mg registration stands between the two fv ones. With the fv filter on, these become
    // neighbours in the list and must still have a separator each.
    registra(QStringLiteral("20010601"), QStringLiteral("fv1"), QStringLiteral("fv"));
    registra(QStringLiteral("20010601"), QStringLiteral("mg"), QStringLiteral("mg"));
    registra(QStringLiteral("20010601"), QStringLiteral("fv2"), QStringLiteral("fv"));
    registra(QStringLiteral("20010602"), QStringLiteral("ce"), QStringLiteral("ce"));
    registra(QStringLiteral("20010602"), QStringLiteral("cp"), QStringLiteral("cp"));
    registra(QStringLiteral("20010602"), QStringLiteral("ap"), QStringLiteral("ap"));

    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    // Option 0 lists all the types, 1 the fv lines and 8 the mg lines. Option 2 matches nothing
    // written here, and the list then stays empty, without a separator or a message.
    const struct {
        int opzione;
        const char* attesi;
    } casi[] = {
        { 0,
            "|,01/06fv1,01/06fv1,|,01/06mg,01/06mg,|,01/06fv2,01/06fv2,|,02/06ce,02/06ce,|,"
            "02/06cp,02/06cp,|,02/06ap,02/06ap" },
        { 1, "|,01/06fv1,01/06fv1,|,01/06fv2,01/06fv2" },
        { 8, "|,01/06mg,01/06mg" },
        { 2, "" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.opzione);
        // Chosen before the dates are typed, because it is leaving the end date that fills the
        // list again with the new filter.
        w->Option[c.opzione]->setChecked(true);
        periodo(w, QStringLiteral("0106"), QStringLiteral("3006"));
        EXPECT_EQ(sommario(w), QLatin1String(c.attesi));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraVMC, PagamentiUltimiNellaData)
{
    // The payment is written first and has the lowest document number, yet must come last. The
    // other two show document 3 before 900, against the order in which they were written.
    registra(QStringLiteral("20010601"), QStringLiteral("pagamento"), QStringLiteral("pf"),
        QStringLiteral("000001"));
    registra(QStringLiteral("20010601"), QStringLiteral("fattura"), QStringLiteral("fv"),
        QStringLiteral("000900"));
    registra(QStringLiteral("20010601"), QStringLiteral("movimento"), QStringLiteral("mg"),
        QStringLiteral("000003"));
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    periodo(w, QStringLiteral("0106"), QString());
    EXPECT_EQ(sommario(w),
        QStringLiteral("|,01/06movimento,01/06movimento,|,01/06fattura,01/06fattura,|,"
                       "01/06pagamento,01/06pagamento"));
    // The window's line: the account's description and key.
    const QString prima = righe(w).at(1);
    EXPECT_EQ(prima.size(), 127);
    // Columns matter here: the account's description fills 28 places from 58, the debit is set to
    // the right in 11 places from 86, and the account key is the last 5 of the 127 characters.
    EXPECT_EQ(prima.mid(58, 28), QStringLiteral("Banca Popolare").leftJustified(28));
    EXPECT_EQ(prima.mid(86, 11), QStringLiteral("         10"));
    EXPECT_TRUE(prima.endsWith(QStringLiteral("00050")));
}

TEST_F(FinestraVMC, CinquecentoRigheSenzaMessaggi)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    // A one-line registration first, so that the 500th line is the first of a registration.
    RigaProva p;
    p.datareg = QStringLiteral("20010601");
    // Number 0 cannot clash with those given by registra, which start from 1.
    p.numreg = QStringLiteral("0");
    p.conto = QStringLiteral("00050");
    riga(p);
    for (int i = 0; i < 260; ++i)
        registra(QStringLiteral("20010601"), QStringLiteral("r"), QStringLiteral("mg"));
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    periodo(w, QStringLiteral("0106"), QString());
    // There are 1 + 260 x 2 = 521 lines, but the list stops at 500. After the single line, 499
    // remain: 249 whole registrations and the first line of another. With the single one that
    // makes 1 + 249 + 1 = 251 separators, and the cut is made without a message.
    EXPECT_EQ(w->List1->count(), 500 + 251);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_F(FinestraVMC, SchedaDelContoConDoppioClicEInvio)
{
    registra(QStringLiteral("20010601"), QStringLiteral("uno"), QStringLiteral("mg"));
    RigaProva p;
    p.datareg = QStringLiteral("20010601");
    p.numreg = QStringLiteral("99");
    p.conto = QStringLiteral("00077"); // no longer in the chart
    p.dare = 5;
    riga(p);

    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    periodo(w, QStringLiteral("0106"), QString());
    // A separator and two lines for the first registration, then a separator and one line for the
    // second: rows 0 to 4.
    ASSERT_EQ(w->List1->count(), 5);
    // The failed look-up is reported while the list is filled; the line is listed without key.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  364")));
    // The blank tail of 19 characters takes in the 5 places of the account key, so this row has no
    // account to open.
    EXPECT_TRUE(righe(w).at(4).endsWith(QString(19, u' ')));

    // Sends a click and then a double click at the middle of the row. They go to the viewport
    // because it receives the list's mouse events and visualItemRect gives its coordinates.
    const auto clicDoppio = [w](int riga) {
        const QRect r = w->List1->visualItemRect(w->List1->item(riga));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
    };
    // On a separator and on the line whose account is gone: only a beep.
    clicDoppio(0);
    EXPECT_EQ(risponditore.beeps(), 2); // the report's and this one
    clicDoppio(4);
    EXPECT_EQ(risponditore.beeps(), 3);
    EXPECT_EQ(menu::Aperta(QStringLiteral("visched1")), nullptr);

    // On the bank's line: its card.
    clicDoppio(1);
    QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("visched1"));
    ASSERT_NE(sotto, nullptr);
    auto* scheda = qobject_cast<visched1*>(sotto->widget());
    ASSERT_NE(scheda, nullptr);
    // The key of the chosen line reaches the card through this global, so it must already hold the
    // bank's key when the card shows.
    EXPECT_EQ(gChiaveConto, QStringLiteral("00050"));
    EXPECT_EQ(scheda->Label2->text(), QStringLiteral("Banca Popolare"));
    EXPECT_EQ(scheda->Label11->text(), QStringLiteral("1.150"));

    // Enter on the cash line, with the card open: the card shows the cash account now.
    w->List1->setFocus();
    w->List1->setCurrentRow(2);
    QTest::keyClick(w->List1, Qt::Key_Return);
    // The same subwindow is expected, filled again rather than opened twice, which is also why the
    // scheda pointer can still be used below.
    EXPECT_EQ(menu::Aperta(QStringLiteral("visched1")), sotto);
    EXPECT_EQ(scheda->Label2->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(scheda->Label8->text(), QStringLiteral("0"));
    EXPECT_EQ(risponditore.beeps(), 3);
}

// The chart held by another workstation once the list is shown: the account of the line chosen
// cannot be read, which is told once, and no card opens as if the account were gone.
TEST_F(FinestraVMC, UnPianoTenutoNonApreLaScheda)
{
    registra(QStringLiteral("20010601"), QStringLiteral("uno"), QStringLiteral("mg"));
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    // The list is filled before the chart is locked, since filling it looks up the accounts too
    // and would report failures of its own.
    periodo(w, QStringLiteral("0106"), QString());
    ASSERT_EQ(w->List1->count(), 3);
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        const QRect r = w->List1->visualItemRect(w->List1->item(1));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
    }
    vmx::prova::Azzera();
    // Exactly one report is expected, although the row receives both a click and a double click.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/364") });
    EXPECT_EQ(menu::Aperta(QStringLiteral("visched1")), nullptr);
}

TEST_F(FinestraVMC, EscChiude)
{
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    w->List1->setFocus();
    QTest::keyClick(w->List1, Qt::Key_Escape);
    // Closing leaves the window to a deferred deletion, so the posted events are sent before the
    // menu is asked whether it is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::Aperta(QStringLiteral("VMC")), nullptr);
}

// From the keyboard: the list entered by Tab outlines nothing, so the first Down chooses its
// first line, a separator, on which Enter only beeps; the next Down chooses the bank's line.
TEST_F(FinestraVMC, IlPrimoGiuScegliLaPrimaRiga)
{
    using namespace tastiera;
    registra(QStringLiteral("20010615"), QStringLiteral("uno"), QStringLiteral("mg"));
    VMC* w = apri();
    ASSERT_NE(w, nullptr);
    // Tabbing through leaves both dates untouched, so the list covers today alone, 15/06/2001, the
    // day of the registration above.
    tabFino(w->List1);
    ASSERT_EQ(sommario(w), QStringLiteral("|,15/06uno,15/06uno"));
    // If the list already had a current row on entry, the first Down would move past the separator
    // and the beep below would not come.
    EXPECT_EQ(w->List1->currentItem(), nullptr);
    tasto(Qt::Key_Down);
    invio();
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(menu::Aperta(QStringLiteral("visched1")), nullptr);
    tasto(Qt::Key_Down);
    invio();
    EXPECT_NE(menu::Aperta(QStringLiteral("visched1")), nullptr);
    EXPECT_EQ(gChiaveConto, QStringLiteral("00050"));
    // Still the one beep from the separator: opening the card adds none.
    EXPECT_EQ(risponditore.beeps(), 1);
}
