/*
 * Drives the STSCHED window as a user would, from the menu through typed account and dates to the
 * OK button, and compares the text left on the print surface line by line. The fixture posts
 * accounts and movements, opens the window and reads the pages back; the tests then cover lire and
 * euro figures, page breaks, account selections, and refused dates or accounts. Archives, the
 * print surface, the exchange rate and the recorder of boxes and beeps are shared, so movements
 * must be posted before OK is pressed and refusals are checked against a line printed beforehand.
 */
#include "bilanci/STSCHED.h"
#include "bilanci/schede.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/boxvero.h"
#include "support/risponditore.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The full-width rule of 95 characters. It opens the heading, separates it from the column titles,
// and frames the closing block, so page lines are compared with it whole.
const QString R = QString(95, QChar(0xAF));

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The two headings differ by one space before "Saldo": the running balance is 16 characters wide
// in lire and 15 in euro, while "Dare" and "Avere" keep 14 each in both.
const QString kColonneLire
    = QStringLiteral("           Descrizione movimento                         "
                     "Dare         Avere           Saldo");
const QString kColonneEuro
    = QStringLiteral("           Descrizione movimento                         "
                     "Dare         Avere          Saldo");

// The heading of a card's page.
QStringList intestazione(const QString& conto, const QString& pag, const QString& colonne,
    const QString& dal = QStringLiteral("01/02/2001"),
    const QString& al = QStringLiteral("30/04/2001"))
{
    // Eight lines, indexes 0 to 7. The first movement therefore starts at index 8, and with two
    // lines per movement and six for the closing block a card of n movements has 8 + 2n + 6 lines:
    // 14 when empty, 16 with one.
    return { R,
        QStringLiteral("Data: 15/06/2001") + sp(22) + QStringLiteral("SCHEDA CONTABILE") + sp(6)
            + QStringLiteral("Dalla data: ") + dal + sp(6) + pag,
        QStringLiteral("Azienda di prova") + sp(44) + QStringLiteral("Alla  data: ") + al,
        QStringLiteral("Conto: ") + conto, R, QStringLiteral("Data reg.    N. e data doc.   Prot."),
        colonne, QStringLiteral(" ") };
}

class StampaSchede : public ProvaSchede {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the bank is added with an opening balance of 1.000.000
        // lire, the "Saldo iniz." figure of the cards below.
        ProvaSchede::SetUp();
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), QStringLiteral("s"),
            1000000);
    }

    // The opening entry posted on 1 January.
    static void apertura(const QString& stato = QStringLiteral("n"))
    {
        RecCt ct;
        ct.apertura = stato;
        // The same day as the opening movement posted in bancaPopolare(); the balance tests rely
        // on both being there.
        ct.dataapertura = QStringLiteral("20010101");
        // ASSERT_EQ needs a void function, and on failure it leaves this helper, not the test that
        // called it.
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 0), 0);
    }

    // The card of the bank: a carried line of the year before, the opening entry, a line
    // before the period, one on each of its limits and one after it.
    void bancaPopolare()
    {
        apertura();
        Movimento m;
        // Dated in the year before and posted with false as last argument: its 300.000 stay out of
        // "Prog. dare", but the line still prints when the period reaches back to December.
        m.datareg = QStringLiteral("20001215");
        m.dare = 300000;
        m.descrizione = QStringLiteral("Partita riportata");
        movimento(QStringLiteral("00050"), m, false);
        m = Movimento();
        m.datareg = QStringLiteral("20010101");
        m.dare = 1000000;
        // The opening entry repeats the 1.000.000 already held as opening balance. The running
        // balance must not add it again, though it does count in "Prog. dare".
        m.tipo = QStringLiteral("ap");
        m.descrizione = QStringLiteral("Apertura");
        movimento(QStringLiteral("00050"), m);
        m = Movimento();
        m.datareg = QStringLiteral("20010115");
        m.dare = 200000;
        m.descrizione = QStringLiteral("Prima del periodo");
        movimento(QStringLiteral("00050"), m);
        m = Movimento();
        // This date and 30 April below are exactly the limits of the usual period, so both lines
        // printing proves that the limits are included.
        m.datareg = QStringLiteral("20010201");
        m.avere = 50000;
        m.numdoc = QStringLiteral("000012");
        m.datadoc = QStringLiteral("20010130");
        m.protocollo = QStringLiteral("00007");
        m.descrizione = QStringLiteral("Incasso");
        movimento(QStringLiteral("00050"), m);
        m = Movimento();
        m.datareg = QStringLiteral("20010430");
        m.dare = 75000;
        // A new Movimento already carries a document number and date, as the carried line shows by
        // printing 12 and 05/01/2001. They have to be cleared for the row to come out as "0 // ".
        m.numdoc.clear();
        m.datadoc.clear();
        m.descrizione = QStringLiteral("Giroconto");
        movimento(QStringLiteral("00050"), m);
        m = Movimento();
        m.datareg = QStringLiteral("20010501");
        // An amount small enough to be recognised in a total: the final 9 of 1.275.009 shows that
        // the progressive figure includes lines after the period.
        m.dare = 9;
        movimento(QStringLiteral("00050"), m);
    }

    STSCHED* apri()
    {
        menu::Clic(QStringLiteral("mc2"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("STSCHED"));
        EXPECT_NE(sotto, nullptr);
        // QApplication::focusWidget() is null without an active window, so the main window is
        // activated before a test types or looks at the focus.
        mostraAttiva(&principale);
        return qobject_cast<STSCHED*>(sotto->widget());
    }
    // The window open with the account "Cassa" typed in, and a line on the print surface that
    // any print would replace.
    STSCHED* cassa()
    {
        conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"));
        STSCHED* w = apri();
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        vs.Azione(VsPrinter::InizioDoc);
        vs.RigaTesto(QStringLiteral("prima"));
        w->text1->setFocus();
        QTest::keyClicks(w->text1, QStringLiteral("Cassa"));
        return w;
    }
    // "Cassa", then "Dalla data" typed as 31/02 and "&Annulla" pressed and let go of off it.
    STSCHED* dataErrataEAnnullamentoLasciato()
    {
        STSCHED* w = cassa();
        QTest::keyClick(w->text1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->text2);
        QTest::keyClicks(w->text2, QStringLiteral("3102"));
        // Releasing the mouse off the button moves the focus to it without a click, so the wrong
        // date has been left but the window has not been cancelled.
        tastiera::premiELasciaFuori(w->Command2);
        return w;
    }
    // Types the period into the two date fields, day and month over the year in place.
    static void periodo(STSCHED* w, const QString& dal, const QString& al)
    {
        w->text2->setFocus();
        // Entering the field blanks day and month even when a full date was there, so this holds
        // on repeated calls too. Four digits are enough for 2001; eight replace the year as well.
        EXPECT_EQ(w->text2->Text(), QStringLiteral("__/__/2001"));
        QTest::keyClicks(w->text2, dal);
        QTest::keyClick(w->text2, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->text3);
        QTest::keyClicks(w->text3, al);
        QTest::keyClick(w->text3, Qt::Key_Tab);
    }
    // Prints one account's card from 1 February to 30 April.
    STSCHED* unaScheda(const QString& descrizione, bool euro = false)
    {
        STSCHED* w = apri();
        w->text1->setFocus();
        // The window stays open after a single card, so a second call may find the previous
        // account in the field. For the same reason the euro box is set explicitly both ways.
        w->text1->clear();
        QTest::keyClicks(w->text1, descrizione);
        periodo(w, QStringLiteral("0102"), QStringLiteral("3004"));
        w->Check3->setChecked(euro);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        return w;
    }
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        // Pages are numbered from 1 on the print surface but from 0 in the returned list, so p[0]
        // is page 1.
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }
};

// The running balance starts from the opening 1.000.000 plus the 200.000 posted before the period:
// less 50.000 gives 1.150.000, plus 75.000 gives 1.225.000. On the left stand the period's totals,
// on the right the account's: 1.000.000 + 1.275.009 - 50.000 = 2.225.009.
QStringList paginaBancaLire()
{
    return intestazione(QStringLiteral("Banca Popolare"), QStringLiteral("Pag. 1"), kColonneLire)
        + QStringList {
              QStringLiteral("01/02/2001     12 30/01/2001  7    "),
              sp(11) + QStringLiteral("Incasso") + sp(29) + sp(14) + sp(8)
                  + QStringLiteral("50.000") + sp(7) + QStringLiteral("1.150.000"),
              QStringLiteral("30/04/2001      0 // ") + sp(6),
              sp(11) + QStringLiteral("Giroconto") + sp(27) + sp(8) + QStringLiteral("75.000")
                  + sp(14) + sp(7) + QStringLiteral("1.225.000"),
              R,
              QStringLiteral("Totali periodo     ") + sp(6) + QStringLiteral("Saldo iniz. : ")
                  + sp(7) + QStringLiteral("1.000.000"),
              QStringLiteral("Dare : 75.000            Prog. dare  : ") + sp(7)
                  + QStringLiteral("1.275.009"),
              QStringLiteral("Avere: 50.000            Prog. Avere : ") + sp(10)
                  + QStringLiteral("50.000"),
              QStringLiteral("Saldo: 25.000            Saldo Finale: ") + sp(7)
                  + QStringLiteral("2.225.009"),
              R,
          };
}

} // namespace

TEST_F(StampaSchede, UnaSchedaInLire)
{
    bancaPopolare();
    QPointer<STSCHED> w = unaScheda(QStringLiteral("Banca Popolare"));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(righe(p[0]), righe(paginaBancaLire()));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // A closed window is deleted through a deferred event, which has to be delivered by hand here.
    // Without this the pointer would be non-null even if the window had closed, and the check
    // would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull()) << "after one card the window stays open";
    EXPECT_EQ(w->text1->text(), QStringLiteral("Banca Popolare"));
    EXPECT_EQ(casa.pdf().size(), 1);
}

TEST_F(StampaSchede, UnaSchedaInEuro)
{
    bancaPopolare();
    unaScheda(QStringLiteral("Banca Popolare"), true);
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    // At 1936,27 lire per euro, 50.000 gives 25,82 and 75.000 gives 38,73. "Saldo Finale" adds
    // figures already rounded: 516,46 + 658,49 - 25,82 = 1.149,13, whereas converting 2.225.009
    // lire directly would give 1.149,12.
    const QStringList attese
        = intestazione(QStringLiteral("Banca Popolare"), QStringLiteral("Pag. 1"), kColonneEuro)
        + QStringList {
              QStringLiteral("01/02/2001     12 30/01/2001  7    "),
              sp(11) + QStringLiteral("Incasso") + sp(29) + sp(14) + sp(9) + QStringLiteral("25,82")
                  + sp(9) + QStringLiteral("593,93"),
              QStringLiteral("30/04/2001      0 // ") + sp(6),
              sp(11) + QStringLiteral("Giroconto") + sp(27) + sp(9) + QStringLiteral("38,73")
                  + sp(14) + sp(9) + QStringLiteral("632,66"),
              R,
              QStringLiteral("Totali periodo     ") + sp(5) + QStringLiteral("Saldo iniz. : ")
                  + sp(9) + QStringLiteral("516,46"),
              QStringLiteral("Dare : 38,73            Prog. dare  : ") + sp(9)
                  + QStringLiteral("658,49"),
              QStringLiteral("Avere: 25,82            Prog. Avere : ") + sp(10)
                  + QStringLiteral("25,82"),
              QStringLiteral("Saldo: 12,91            Saldo Finale: ") + sp(7)
                  + QStringLiteral("1.149,13"),
              R,
          };
    EXPECT_EQ(righe(p[0]), righe(attese));
    // Beside the amounts and the column heading, the pages are those in lire.
    const QStringList lire = paginaBancaLire();
    // The loop indexes both lists with one counter, so a difference in length must stop the test
    // here.
    ASSERT_EQ(lire.size(), attese.size());
    for (int i = 0; i < lire.size(); ++i) {
        // Row 6 is the column heading, row 9 holds the amounts of "Incasso", and from 11 on come
        // those of "Giroconto" and the closing block. The document rows 8 and 10 are still
        // compared.
        if (i == 6 || i == 9 || i >= 11) continue;
        EXPECT_EQ(attese[i], lire[i]) << i;
    }
}

TEST_F(StampaSchede, UnaRigaDellAnnoPrimaNelPeriodo)
{
    bancaPopolare();
    STSCHED* w = apri();
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Banca Popolare"));
    // The start date is typed with all eight digits because its year is not the 2001 already in
    // the field.
    periodo(w, QStringLiteral("01122000"), QStringLiteral("3101"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QStringList p = pagine().value(0);
    ASSERT_GE(p.size(), 14);
    // The carried line prints with the opening balance beside it; the opening entry leaves the
    // balance where it was.
    EXPECT_EQ(p[8], QStringLiteral("15/12/2000     12 05/01/2001       "));
    EXPECT_TRUE(p[9].endsWith(
        QStringLiteral("   300.000              ") + sp(7) + QStringLiteral("1.000.000")));
    EXPECT_TRUE(p[11].endsWith(sp(7) + QStringLiteral("1.000.000")));
    EXPECT_TRUE(p[13].endsWith(sp(7) + QStringLiteral("1.200.000")));
    // The period's "Dare" takes in all three printed lines, 300.000 + 1.000.000 + 200.000. "Prog.
    // dare" does not depend on the period and leaves out the carried 300.000.
    EXPECT_EQ(p[16],
        QStringLiteral("Dare : 1.500.000            Prog. dare  : ") + sp(7)
            + QStringLiteral("1.275.009"));
}

TEST_F(StampaSchede, InterruzioneDiPagina)
{
    conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"));
    conto(QStringLiteral("00061"), QStringLiteral("Cassa due"), QStringLiteral("s"));
    // The two accounts sit on either side of the page limit: 29 movements break the page among the
    // movements, 28 only inside the closing block.
    molti(QStringLiteral("00060"), QDate(), 29, QDate(2001, 3, 1));
    molti(QStringLiteral("00061"), QDate(), 28, QDate(2001, 3, 1));

    unaScheda(QStringLiteral("Cassa"));
    QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    // The 29th movement makes 66 lines: the rule, then the heading again with "Pag. ".
    ASSERT_EQ(p[0].size(), 67);
    EXPECT_TRUE(p[0][65].contains(QStringLiteral("Riga 29 ")));
    EXPECT_EQ(p[0][66], R);
    EXPECT_EQ(p[1].mid(0, 8),
        intestazione(QStringLiteral("Cassa"), QStringLiteral("Pag.  2"), kColonneLire));
    // The second page holds no movement: eight lines of heading and the six of the closing block.
    EXPECT_EQ(p[1].size(), 14);
    EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*ANTEP::Istanza().vsPrinter));

    // 28 movements and the closing block: 70 lines, the last on the overflow page.
    unaScheda(QStringLiteral("Cassa due"));
    p = pagine();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].size(), 69);
    EXPECT_TRUE(p[0][68].startsWith(QStringLiteral("Saldo: ")));
    EXPECT_EQ(p[1], QStringList({ R }));
    EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*ANTEP::Istanza().vsPrinter));
}

TEST_F(StampaSchede, IlBloccoDiChiusura)
{
    conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"));
    unaScheda(QStringLiteral("Cassa"));
    // value(0) gives an empty list when nothing was printed, so the size check fails cleanly
    // instead of an index running out of range.
    QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 14);
    // The left-hand figures share the width of the widest one, here a single character, while
    // those on the right always take 16 in lire. An account with no movements still prints its
    // card, with zeros.
    EXPECT_EQ(p.mid(8),
        QStringList({ R,
            QStringLiteral("Totali periodo      Saldo iniz. : ") + sp(15) + QStringLiteral("0"),
            QStringLiteral("Dare : 0            Prog. dare  : ") + sp(15) + QStringLiteral("0"),
            QStringLiteral("Avere: 0            Prog. Avere : ") + sp(15) + QStringLiteral("0"),
            QStringLiteral("Saldo: 0            Saldo Finale: ") + sp(15) + QStringLiteral("0"),
            R }));

    Movimento m;
    m.datareg = QStringLiteral("20010310");
    m.dare = 12345678901;
    movimento(QStringLiteral("00060"), m);
    unaScheda(QStringLiteral("Cassa"));
    p = pagine().value(0);
    ASSERT_EQ(p.size(), 16);
    EXPECT_EQ(p.mid(11, 4),
        QStringList({ QStringLiteral("Totali periodo     ") + sp(14)
                + QStringLiteral("Saldo iniz. : ") + sp(15) + QStringLiteral("0"),
            QStringLiteral("Dare : 12.345.678.901            Prog. dare  : ") + sp(2)
                + QStringLiteral("12.345.678.901"),
            QStringLiteral("Avere: ") + sp(13) + QStringLiteral("0            Prog. Avere : ")
                + sp(15) + QStringLiteral("0"),
            QStringLiteral("Saldo: 12.345.678.901            Saldo Finale: ") + sp(2)
                + QStringLiteral("12.345.678.901") }));
}

TEST_F(StampaSchede, TuttiIClientiConSaldo)
{
    // The customers are created out of alphabetical order, so the expected lists also prove the
    // sorting by description. "Azzurri" has no opening balance and owes its balance to the
    // movement below; "Bianchi" has neither.
    conto(QStringLiteral("00070"), QStringLiteral("Rossi"), QStringLiteral("c"), 5000);
    conto(QStringLiteral("00071"), QStringLiteral("Bianchi"), QStringLiteral("c"));
    conto(QStringLiteral("00072"), QStringLiteral("Azzurri"), QStringLiteral("c"));
    conto(QStringLiteral("00073"), QStringLiteral("Verdi"), QStringLiteral("f"), 100);
    conto(QStringLiteral("00074"), QStringLiteral("Neri"), QStringLiteral("ag"), 100);
    Movimento m;
    m.datareg = QStringLiteral("20010310");
    m.dare = 1000;
    movimento(QStringLiteral("00072"), m);
    const struct {
        // A pointer to member, because each case opens its own window and the button does not
        // exist yet when the table is built.
        QRadioButton* STSCHED::*opzione;
        bool conSaldo;
        QStringList conti;
    } casi[] = {
        { &STSCHED::Option3, true, { "Azzurri", "Rossi" } },
        { &STSCHED::Option3, false, { "Azzurri", "Bianchi", "Rossi" } },
        { &STSCHED::Option4, false, { "Neri", "Verdi" } },
        { &STSCHED::Option2, false,
            { "Abbuoni su acquisti", "Abbuoni su vendite", "Banca Popolare",
                "Crediti clienti ric. bancarie", "Iva acquisti", "Iva corrispettivi",
                "Iva indetraibile", "Iva vendite", "Rivalsa spese bollo", "Rivalsa spese imballo",
                "Rivalsa spese trasporto", "Rivalsa spese varie" } },
    };
    for (const auto& c : casi) {
        QPointer<STSCHED> w = apri();
        (w->*c.opzione)->setChecked(true);
        EXPECT_FALSE(w->text1->isEnabled());
        w->Check1->setChecked(c.conSaldo);
        periodo(w, QStringLiteral("0101"), QStringLiteral("3112"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "a selection in lire closes the window";
        const QList<QStringList> p = pagine();
        QStringList conti;
        for (const QStringList& pagina : p) {
            ASSERT_GE(pagina.size(), 14);
            // Each card starts on a new page and its numbering starts again from 1.
            EXPECT_TRUE(pagina[1].endsWith(QStringLiteral("Pag. 1")));
            // Skips the seven characters of "Conto: ".
            conti << pagina[3].mid(7);
        }
        EXPECT_EQ(righe(conti), righe(c.conti));
    }
}

TEST_F(StampaSchede, SelezioneVuotaEInEuro)
{
    QPointer<STSCHED> w = apri();
    // No customer exists in this test, so the selection finds no account.
    w->Option3->setChecked(true);
    w->Check3->setChecked(true);
    periodo(w, QStringLiteral("0101"), QStringLiteral("3112"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull()) << "a selection in euro leaves the window open";
    // A single page without lines, which is not the same as no page at all: the document was
    // started but no card was written.
    EXPECT_EQ(pagine(), QList<QStringList>({ QStringList() }));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(StampaSchede, LaDataEIlConto)
{
    STSCHED* w = cassa();
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;

    // "Alla data" not valid.
    periodo(w, QStringLiteral("0102"), QStringLiteral("3102"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The single box is the total for both the Tab out of the field and the click on OK.
    EXPECT_EQ(
        risponditore.testi(), QStringList({ QStringLiteral("La data inserita non è valida") }));
    EXPECT_EQ(QApplication::focusWidget(), w->text3);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("31/02/2001"));

    // Before "Dalla data": the refused date typed over first, since leaving it refuses it again.
    QTest::keyClick(w->text3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text3, QStringLiteral("31012001"));
    // 31 January is a valid date but comes before 1 February, so only the comparison of the two
    // dates can refuse it.
    periodo(w, QStringLiteral("0102"), QStringLiteral("3101"));
    const int beep = risponditore.beeps();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La data finale è minore della data iniziale"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), beep + 1);
    EXPECT_EQ(QApplication::focusWidget(), w->text3);

    // A mastro, and an empty account: a beep, nothing printed.
    periodo(w, QStringLiteral("0102"), QStringLiteral("2802"));
    for (const QString& testo : { QStringLiteral("Crediti"), QString() }) {
        w->text1->setText(testo);
        const int prima = risponditore.beeps();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(risponditore.beeps(), prima + 1);
    }
    // Still the two boxes of the date checks: a refused account beeps without opening one.
    EXPECT_EQ(risponditore.boxes().size(), 2);
    EXPECT_EQ(vs.TestoPagina(1), QStringList({ QStringLiteral("prima") }));

    // "Alla data" left untouched takes "Dalla data".
    w->text3->setFocus();
    // Entering the field has blanked the 28/02 typed earlier, so it counts as untouched. Shift+Tab
    // then moves the focus to "Dalla data", blanking that too, which the next step relies on.
    QTest::keyClick(w->text3, Qt::Key_Backtab);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("01/02/2001"));
    // "Dalla data" left untouched takes today.
    QTest::keyClick(w->text2, Qt::Key_Tab);
    // The tests' current date, the same one the headings print after "Data: ".
    EXPECT_EQ(w->text2->Text(), QStringLiteral("15/06/2001"));
}

// A period that OK itself refuses, with "Alla data" typed and not left, stays refused at every
// press, in lire and in euro: the same box each time, the focus back in "Alla data", nothing
// printed, until a date is typed there; then OK prints the card of the period on screen.
TEST_F(StampaSchede, UnPeriodoRifiutatoDallOkRestaRifiutato)
{
    bancaPopolare();
    const struct {
        const char* al;
        bool euro;
        const char* messaggio;
    } casi[] = {
        { "3004", false, "La data finale è minore della data iniziale" },
        { "3102", true, "La data inserita non è valida" },
    };
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.al);
        QPointer<STSCHED> w = apri();
        ASSERT_TRUE(w);
        if (c.euro) QTest::mouseClick(w->Check3, Qt::LeftButton);
        QTest::mouseClick(w->text1, Qt::LeftButton);
        QTest::keyClicks(w->text1, QStringLiteral("Banca Popolare"));
        QTest::keyClick(w->text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->text2);
        QTest::keyClicks(w->text2, QStringLiteral("0105"));
        QTest::keyClick(w->text2, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->text3);
        QTest::keyClicks(w->text3, QLatin1String(c.al));
        // Set again for each case, because the previous one ended by printing a card over it.
        vs.Azione(VsPrinter::InizioDoc);
        vs.RigaTesto(QStringLiteral("prima"));

        tastiera::rifiutatoAOgniPressione(tastiera::pressioni(w->Command1, true), risponditore,
            w->text3, QString::fromUtf8(c.messaggio), [&] {
                EXPECT_EQ(w->text2->Text(), QStringLiteral("01/05/2001"));
                EXPECT_EQ(vs.TestoPagina(1), QStringList({ QStringLiteral("prima") }));
            });

        QTest::keyClicks(w->text3, QStringLiteral("3105"));
        const qsizetype prima = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(risponditore.boxes().size(), prima);
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), 1);
        EXPECT_TRUE(p[0].join('\n').contains(QStringLiteral("Banca Popolare")));
        ASSERT_FALSE(w.isNull());
        // A single card leaves the window open, so it is closed here and its deletion delivered
        // before the next case opens its own.
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A conto refused in "Sottoconto", then "Tutti i clienti" clicked: the option takes that field
// away and keeps the dates typed and the focus, as it does after an account that passes; OK then
// prints every customer's card of that period.
TEST_F(StampaSchede, UnOpzioneDopoUnContoRifiutatoTieneLeDate)
{
    conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"));
    conto(QStringLiteral("00070"), QStringLiteral("Rossi"), QStringLiteral("c"), 5000);
    const struct {
        const char* sottoconto;
        bool tab; // left with Tab first, then the option clicked
        bool rifiutato;
    } casi[] = {
        { "Cassa", false, false },
        { "Crediti", true, true },
        { "Crediti", false, true },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.sottoconto) + (c.tab ? ", Tab" : ""));
        QPointer<STSCHED> w = apri();
        ASSERT_TRUE(w);
        // The click lands at the left edge of the field so that typing starts from the day; by
        // default QTest clicks the middle of the widget.
        QTest::mouseClick(w->text2, Qt::LeftButton, {}, QPoint(4, w->text2->height() / 2));
        QTest::keyClicks(w->text2, QStringLiteral("0101"));
        QTest::keyClick(w->text2, Qt::Key_Tab);
        QTest::keyClicks(w->text3, QStringLiteral("3112"));
        QTest::mouseClick(w->text1, Qt::LeftButton);
        QTest::keyClicks(w->text1, QLatin1String(c.sottoconto));
        // Beeps and boxes are added together, so the count does not depend on which of the two
        // announces the refusal.
        const int segnali = risponditore.beeps() + int(risponditore.boxes().size());
        if (c.tab) {
            QTest::keyClick(w->text1, Qt::Key_Tab);
            // The refused account holds the focus, so the click that follows leaves the field a
            // second time.
            ASSERT_EQ(QApplication::focusWidget(), w->text1);
        }

        QTest::mouseClick(w->Option3, Qt::LeftButton);
        // One signal each time the refused field is left: one for the click alone, two when Tab
        // came first, none for "Cassa".
        EXPECT_EQ(risponditore.beeps() + int(risponditore.boxes().size()),
            segnali + (c.rifiutato ? 1 + int(c.tab) : 0));
        EXPECT_TRUE(w->Option3->isChecked());
        EXPECT_FALSE(w->text1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w->Option3);
        EXPECT_EQ(w->text2->Text(), QStringLiteral("01/01/2001"));
        EXPECT_EQ(w->text3->Text(), QStringLiteral("31/12/2001"));

        const qsizetype prima = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(risponditore.boxes().size(), prima);
        const QList<QStringList> p = pagine();
        ASSERT_FALSE(p.isEmpty());
        EXPECT_TRUE(p[0].join('\n').contains(QStringLiteral("Rossi")));
        EXPECT_TRUE(p[0].join('\n').contains(QStringLiteral("31/12/2001")))
            << p[0].join('\n').toStdString();
        ASSERT_FALSE(w.isNull());
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Dalla data" not valid, "&Annulla" pressed and let go of off it, then Tab, which wraps round the
// window onto "Sottoconto": the date is checked on the way, and nothing is printed.
TEST_F(StampaSchede, UnaDataErrataSiControllaAncheGirandoDallaFine)
{
    STSCHED* w = dataErrataEAnnullamentoLasciato();
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    // Moving from the wrong date to "&Annulla" does not check it, so the box seen after Tab comes
    // from going on past that button.
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    QTest::keyClick(w->Command2, Qt::Key_Tab);
    const QString data = QStringLiteral("La data inserita non è valida");
    EXPECT_EQ(risponditore.testi(), QStringList({ data }));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    // Back in the field the date typed stays; a click on OK is no way out of the refusal, which it
    // says again, the focus staying in the field with the date as it was.
    EXPECT_EQ(w->text2->Text(), QStringLiteral("31/02/2001"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.testi(), QStringList({ data, data }));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(w->text2->Text(), QStringLiteral("31/02/2001"));
    EXPECT_EQ(vs.TestoPagina(1), QStringList({ QStringLiteral("prima") }));
}

// The same with the real box in front of the main window: once the window is active again the
// focus is in "Dalla data", which still shows the date typed; typed over with the same date,
// neither Enter nor a click on OK prints.
TEST_F(StampaSchede, UnaDataErrataGirandoColBoxVeroNonSiStampa)
{
    STSCHED* w = dataErrataEAnnullamentoLasciato();
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    const QStringList testi
        = conBoxVero(&principale, [w] { QTest::keyClick(w->Command2, Qt::Key_Tab); });
    // Activation and focus changes after a real box arrive as events, so they are processed before
    // the focus is looked at.
    QApplication::processEvents();
    const QString data = QStringLiteral("La data inserita non è valida");
    EXPECT_EQ(testi, QStringList({ data }));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(w->text2->Text(), QStringLiteral("31/02/2001"));

    QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text2, QStringLiteral("31022001"));
    EXPECT_EQ(w->text2->Text(), QStringLiteral("31/02/2001"));
    // Enter and the click are run separately, so that each has to produce a box of its own.
    EXPECT_EQ(conBoxVero(&principale, [] { tastiera::invio(); }), QStringList({ data }));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(conBoxVero(&principale, [w] { QTest::mouseClick(w->Command1, Qt::LeftButton); }),
        QStringList({ data }));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(w->text2->Text(), QStringLiteral("31/02/2001"));
    EXPECT_EQ(vs.TestoPagina(1), QStringList({ QStringLiteral("prima") }));
}

// The year-end status held by another workstation beyond the wait: it is told once, and no card
// is printed with a running balance that may count the opening entry twice.
TEST_F(StampaSchede, StatoDiFineAnnoIlleggibile)
{
    bancaPopolare();
    vmx::prova::AttesaOccupato(100);
    {
        // The exclusive hold lasts for the inner block, so the print meets a locked archive. The
        // account was posted before it, and the wait is reset once it has ended.
        Tenuta altra(nomeArchivio(catalogo::ct), "BEGIN EXCLUSIVE");
        unaScheda(QStringLiteral("Banca Popolare"));
    }
    vmx::prova::Azzera();
    // One failed read makes two boxes: the general error first, then the one that names the
    // archive and ends with the code.
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_EQ(risponditore.boxes()[0].prompt, QStringLiteral("ERRORE DOS"));
    EXPECT_TRUE(risponditore.boxes()[1].prompt.endsWith(QStringLiteral("1041")));
    EXPECT_TRUE(risponditore.boxes()[1].prompt.contains(QStringLiteral("ct")));
    EXPECT_TRUE(casa.pdf().isEmpty()) << "nothing printed";
}

TEST_F(StampaSchede, EuroAlCentesimo)
{
    conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"), 1000);
    const struct {
        double dare, avere;
    } righeCassa[] = { { 9, 0 }, { 10, 0 }, { 0, 2000 } };
    // Opening 1.000 lire is 0,52. Then 9 lire round to 0,00, print as a blank and leave 0,52; 10
    // lire round to 0,01 and give 0,53; 2.000 lire are 1,03 and give -0,50. Converting the lire
    // balance of -981 would give -0,51 instead.
    for (const auto& r : righeCassa) {
        Movimento m;
        m.datareg = QStringLiteral("20010310");
        m.dare = r.dare;
        m.avere = r.avere;
        movimento(QStringLiteral("00060"), m);
    }
    unaScheda(QStringLiteral("Cassa"), true);
    const QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 20);
    EXPECT_EQ(p[9],
        sp(11) + QStringLiteral("Movimento") + sp(27) + sp(28) + sp(11) + QStringLiteral("0,52"));
    EXPECT_EQ(p[11],
        sp(11) + QStringLiteral("Movimento") + sp(27) + sp(10) + QStringLiteral("0,01") + sp(14)
            + sp(11) + QStringLiteral("0,53"));
    EXPECT_EQ(p[13],
        sp(11) + QStringLiteral("Movimento") + sp(27) + sp(14) + sp(10) + QStringLiteral("1,03")
            + sp(10) + QStringLiteral("-0,50"));
    // "Saldo Finale" is the sum of the three figures above it, not the stored lire balance.
    EXPECT_TRUE(p[15].endsWith(QStringLiteral("Saldo iniz. : ") + sp(11) + QStringLiteral("0,52")));
    EXPECT_TRUE(p[16].endsWith(QStringLiteral("Prog. dare  : ") + sp(11) + QStringLiteral("0,01")));
    EXPECT_TRUE(p[17].endsWith(QStringLiteral("Prog. Avere : ") + sp(11) + QStringLiteral("1,03")));
    EXPECT_TRUE(
        p[18].endsWith(QStringLiteral("Saldo Finale: ") + sp(10) + QStringLiteral("-0,50")));
    EXPECT_TRUE(p[18].startsWith(QStringLiteral("Saldo: -1,02")));
}

TEST_F(StampaSchede, EuroAlLimiteESenzaCambio)
{
    // 999.999.999,99 euro at 1936,27 are 1.936.269.999.980,64 lire, rounded here to the whole
    // lira.
    conto(QStringLiteral("00060"), QStringLiteral("Cassa"), QStringLiteral("s"), -1936269999981.0);
    Movimento m;
    m.datareg = QStringLiteral("20010310");
    m.dare = 1500;
    movimento(QStringLiteral("00060"), m);
    // The opening balance alone before the period's first line: -999.999.999,99 fills 15.
    STSCHED* w = apri();
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Cassa"));
    // The period starts the day after the movement, so the card has no lines and its period totals
    // are 0,00, four characters wide.
    periodo(w, QStringLiteral("1103"), QStringLiteral("3112"));
    w->Check3->setChecked(true);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 14);
    EXPECT_EQ(p[9],
        QStringLiteral("Totali periodo     ") + sp(4)
            + QStringLiteral("Saldo iniz. : -999.999.999,99"));

    // With no rate set, printing in euro puts it at 1, and from then on the amounts keep their
    // lire value: 1.500 lire print as 1.500,00.
    gCambioEuro = 0;
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(gCambioEuro, 1.0);
    w->text1->setText(QString());
    conto(QStringLiteral("00061"), QStringLiteral("Cassa due"), QStringLiteral("s"));
    movimento(QStringLiteral("00061"), m);
    QTest::keyClicks(w->text1, QStringLiteral("Cassa due"));
    periodo(w, QStringLiteral("0103"), QStringLiteral("3112"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    p = pagine().value(0);
    ASSERT_EQ(p.size(), 16);
    EXPECT_EQ(p[9],
        sp(11) + QStringLiteral("Movimento") + sp(27) + sp(6) + QStringLiteral("1.500,00") + sp(14)
            + sp(7) + QStringLiteral("1.500,00"));
}

TEST_F(StampaSchede, F5EEsc)
{
    ModaleProva modali;
    // An empty dialog stands in for the search window. The search communicates through two
    // globals: the text typed goes out in gChiaveRicerca and the chosen account comes back in
    // gRisultatoRicerca.
    ricerca::Imposta(QStringLiteral("ricerca6"), [] { return new QDialog; });
    modali.quandoAperta([](QWidget* f) {
        EXPECT_EQ(gChiaveRicerca, QStringLiteral("Ban"));
        gRisultatoRicerca = QStringLiteral("Banca Popolare");
        qobject_cast<QDialog*>(f)->accept();
    });
    QPointer<STSCHED> w = apri();
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Ban"));
    QTest::keyClick(w->text1, Qt::Key_F5);
    ricerca::Imposta(QStringLiteral("ricerca6"), {});
    EXPECT_EQ(w->text1->text(), QStringLiteral("Banca Popolare"));
    // The dialog had taken activation, so the main window gets it back before Esc is sent.
    mostraAttiva(&principale);
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
