/*
 * Drives the journal revision list from its menu item and checks what it lists, refuses and opens.
 * Tests write journal lines, open the window with conAMC, then read back the list, the focus and
 * the messages that risponditore recorded. The chosen registration travels in the global
 * gRegistrazione: it holds the number while the revision window is open and is empty again once
 * the menu item returns. An action given to conAMC has to end with the list closed, by Escape,
 * Command1 or a completed revision, because conAMC is true only when the window is gone.
 */
#include "amc_prova.h"
#include "giornale_prova.h"

#include "piattaforma/stampa/vsprinter.h"
#include "primanota/archivi.h"
#include "primanota/generici/MCMG2.h"
#include "primanota/generici/movimento.h"
#include "primanota/giornale/righegiornale.h"
#include "primanota/registrazione.h"
#include "shell/ANTEP.h"
#include "shell/moduli.h"
#include "support/stampa.h"
#include "support/tastiera.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

namespace {

// Adds to the journal company the two accounts that registrazione uses and a main window, so that
// the menu item can open the list. The helpers shorten long lists to a comparable string and write
// registrations in bulk.
class FinestraAMC : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before writing to archives that may not be open.
        if (HasFatalFailure()) return;
        // The list prints account names, not numbers; a line whose account is missing from the
        // chart shows thirty blanks instead, as the paging test checks.
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"));
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
        // The global outlives a single test, so it is emptied on both sides: a number left over
        // would spoil the checks that expect it empty.
        gRegistrazione.clear();
        mostraAttiva(&principale);
    }
    void TearDown() override
    {
        gRegistrazione.clear();
        ProvaGiornale::TearDown();
    }

    // Each line by its registration date and number, "|" for a separator.
    static QString sommario(AMC* w)
    {
        // A list line starts with day and month and holds the registration number from position
        // 118 on, so a line of 15 June for registration 2 becomes "15/062". A lone blank is the
        // separator put before a registration.
        QStringList out;
        for (const QString& r : righeElenco(w))
            out << (r == QLatin1String(" ") ? QStringLiteral("|") : r.left(5) + r.mid(118));
        return out.join(QLatin1Char(','));
    }

    // `quante` two-line registrations numbered from `primo` on 1 March.
    void molte(int primo, int quante)
    {
        // Each journal line costs two writes, the line and the counter "mc", so 260 registrations
        // make 1040 writes, grouped here in one transaction.
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = primo; i < primo + quante; ++i)
            registrazione(QStringLiteral("20010301"), QString::number(i), 100 + i);
        ASSERT_EQ(vmx::FineTransazione(), 0);
    }

    // Built with the fixture object, hence before SetUp, and destroyed after TearDown; modale,
    // declared later, goes first.
    MDIForm1 principale;
    ModaleProva modale;
};

} // namespace

TEST_F(FinestraAMC, PeriodiETipi)
{
    // Today is 15 June 2001 in this fixture, so the six registrations fall on the day before, on
    // today and on the day after, each with a kind of its own.
    registrazione(QStringLiteral("20010614"), QStringLiteral("1"), 10);
    registrazione(QStringLiteral("20010615"), QStringLiteral("2"), 10, QStringLiteral("fv"));
    registrazione(QStringLiteral("20010615"), QStringLiteral("3"), 10, QStringLiteral("ce"));
    registrazione(QStringLiteral("20010615"), QStringLiteral("4"), 10, QStringLiteral("cp"));
    registrazione(QStringLiteral("20010616"), QStringLiteral("5"), 10, QStringLiteral("ap"));
    registrazione(QStringLiteral("20010616"), QStringLiteral("6"), 10, QStringLiteral("pf"));

    // Each row gives the option to select, the two dates as typed, the expected summary and what
    // the boxes hold afterwards. For example "|,15/062,15/062" is one separator followed by the
    // two lines of registration 2. The rows run in order in the same window, so a row also shows
    // that nothing of the previous one remains: in the second, an end date still at 15/06 would
    // have listed that day too.
    const struct {
        int opzione;
        const char* dal;
        const char* al;
        const char* attesi;
        const char* testo1;
        const char* testo2;
    } casi[] = {
        // Both masks untouched: today alone.
        { 0, "", "", "|,15/062,15/062,|,15/063,15/063,|,15/064,15/064", "15/06/2001",
            "15/06/2001" },
        // An end left as the mask takes the start; an end before the start becomes the start.
        { 0, "1406", "", "|,14/061,14/061", "14/06/2001", "14/06/2001" },
        { 0, "1606", "0106", "|,16/065,16/065,|,16/066,16/066", "16/06/2001", "16/06/2001" },
        { 0, "1406", "1606",
            "|,14/061,14/061,|,15/062,15/062,|,15/063,15/063,|,15/064,15/064,|,16/065,16/065,|,"
            "16/066,16/066",
            "14/06/2001", "16/06/2001" },
        // Each kind alone; the closing and opening entries appear only under "Tutti".
        { 1, "1406", "1606", "|,15/062,15/062", "14/06/2001", "16/06/2001" },
        { 6, "1406", "1606", "|,16/066,16/066", "14/06/2001", "16/06/2001" },
        { 8, "1406", "1606", "|,14/061,14/061", "14/06/2001", "16/06/2001" },
        { 2, "1406", "1606", "", "14/06/2001", "16/06/2001" },
    };
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione prima nota"));
        EXPECT_EQ(w->Label3->text().size(), 105);
        EXPECT_TRUE(w->Option[0]->isChecked());
        EXPECT_EQ(w->List1->count(), 0);
        for (const auto& c : casi) {
            SCOPED_TRACE(std::to_string(c.opzione) + " " + c.dal + "-" + c.al);
            // The option has to be set before the period, since leaving the end date is what fills
            // the list.
            w->Option[c.opzione]->setChecked(true);
            periodo(w, QLatin1String(c.dal), QLatin1String(c.al));
            EXPECT_EQ(sommario(w), QLatin1String(c.attesi));
            EXPECT_EQ(w->TEXT1->Text(), QLatin1String(c.testo1));
            EXPECT_EQ(w->text2->Text(), QLatin1String(c.testo2));
        }
        // Entering the end date again empties the list.
        w->text2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->List1->count(), 0);
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    // Neither swapping an end before the start nor finding nothing for a kind tells the user
    // anything.
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraAMC, DateNonValideEAltriAnni)
{
    registrazione(QStringLiteral("20010102"), QStringLiteral("1"), 10);
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        // A start in another year is a valid date.
        w->TEXT1->setFocus(Qt::TabFocusReason);
        // The whole text is replaced, year included, because the mask would otherwise supply 2001.
        w->TEXT1->setText(QStringLiteral("01/01/2000"));
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
        QTest::keyClicks(w->text2, QStringLiteral("0201"));
        QTest::keyClick(w->text2, Qt::Key_Tab);
        // The period runs from 1 January 2000 to 2 January 2001, so the line of 2 January is found
        // across the change of year.
        EXPECT_EQ(sommario(w), QStringLiteral("|,02/011,02/011"));
        EXPECT_TRUE(risponditore.boxes().isEmpty());

        // 31 February is refused on leaving the start box, which takes the focus back. periodo
        // then returns before typing "0103", since the focus never reached the end date.
        periodo(w, QStringLiteral("3102"), QStringLiteral("0103"));
        EXPECT_EQ(
            risponditore.testi(), QStringList({ QStringLiteral("La data inserita non è valida") }));
        EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
        // The three lines listed by the previous period must be gone as well, not left beside a
        // refused date.
        EXPECT_EQ(w->List1->count(), 0);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }));
}

TEST_F(FinestraAMC, PagineDiCinquecentoRighe)
{
    // A one-line registration first, so that the first page ends within a registration; an
    // account that is not in the chart on each page.
    RigaProva p;
    p.datareg = QStringLiteral("20010301");
    p.numreg = QStringLiteral("0");
    p.conto = QStringLiteral("00099");
    p.dare = 5;
    riga(p);
    // With the single lines of registrations 0 and 261 around them, these make 1 + 520 + 1 = 522
    // journal lines, more than one page of 500.
    molte(1, 260);
    p.numreg = QStringLiteral("261");
    riga(p);

    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QStringLiteral("0103"), QStringLiteral("3103"));
        QStringList righe = righeElenco(w);
        // A page counts journal lines, not separators. The 500 lines are the one of registration
        // 0, the 498 of registrations 1 to 249 and the first of 250; that touches 251
        // registrations, each with its separator.
        ASSERT_EQ(righe.size(), 500 + 251);
        EXPECT_EQ(righe.count(QStringLiteral(" ")), 251);
        // The account name takes 30 characters from position 53; account 00099 is not in the
        // chart, so they stay blank.
        EXPECT_EQ(righe[1].mid(53, 30), QString(30, u' '));
        EXPECT_EQ(righe.last().mid(118), QStringLiteral("250"));
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << "the first page is silent";

        // The next page goes on within registration 250, after a separator; the missing account
        // is reported and its line listed all the same.
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        righe = righeElenco(w);
        // The remaining 22 journal lines with their separators: 2 for the rest of registration
        // 250, 3 for each of registrations 251 to 260 and 2 for registration 261, so 34 in all.
        ASSERT_EQ(righe.size(), 2 + 10 * 3 + 2);
        EXPECT_EQ(
            righe.mid(0, 3), QStringList({ QStringLiteral(" "), righe[1], QStringLiteral(" ") }));
        EXPECT_EQ(righe[1].mid(118), QStringLiteral("250"));
        EXPECT_EQ(righe.last().mid(118), QStringLiteral("261"));
        EXPECT_EQ(righe.last().mid(53, 30), QString(30, u' '));
        ASSERT_EQ(risponditore.boxes().size(), 1);
        EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Operazione: lettura dati")
            + QLatin1Char('\r') + QStringLiteral("Archivio: piano conti") + QLatin1Char('\r')
            + QStringLiteral("Posizione:  417")));

        // Fewer than 499 lines: only a beep.
        const int beep = risponditore.beeps();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_EQ(risponditore.beeps(), beep + 1);
        EXPECT_EQ(righeElenco(w), righe);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }));
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

TEST_F(FinestraAMC, DopoUnaPaginaPienaLaSeguenteEVuota)
{
    molte(1, 250);
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QStringLiteral("0103"), QString());
        // 250 registrations of two lines fill the page exactly: 500 journal lines and 250
        // separators. Nothing in the list tells that the journal ends here, so the next page is
        // still tried and comes out empty.
        ASSERT_EQ(w->List1->count(), 750);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_EQ(w->List1->count(), 0);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }));
    // The beep belongs to a page known to be short; a full one moves on silently even when nothing
    // follows.
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_F(FinestraAMC, LaRigaDellElenco)
{
    RigaProva p;
    p.datareg = QStringLiteral("20010615");
    p.numreg = QStringLiteral("17");
    p.numdoc = QStringLiteral("000000");
    p.datadoc = QStringLiteral("20010610");
    p.descrizione = QStringLiteral("Giroconto di fine mese tra banca e cassa");
    p.conto = QStringLiteral("00050");
    p.dare = 1500;
    riga(p);
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QString(), QString());
        ASSERT_EQ(w->List1->count(), 2);
        // The description is cut to 29 characters, which puts the account name at position 53. The
        // debit ends at position 94, and the 24 blanks after it bring the line to 118, where the
        // number starts; rigaDi and sommario depend on that position. Document number "000000"
        // shows as a single 0.
        EXPECT_EQ(w->List1->item(1)->text(),
            QStringLiteral("15/06     0 10/06/2001 Giroconto di fine mese tra ba Banca Popolare"
                           "                       1500")
                + QString(11 + 13, u' ') + QStringLiteral("17"));
        QTest::keyClick(w, Qt::Key_Escape);
    }));
}

TEST_F(FinestraAMC, VariaRifiuta)
{
    registrazione(QStringLiteral("20010615"), QStringLiteral("1"), 10);
    RigaProva p;
    p.datareg = QStringLiteral("20010615");
    p.numreg = QStringLiteral("2");
    p.conto = QStringLiteral("00050");
    // The only field that sets this registration apart for "&Varia": a non-zero origin makes it
    // refuse the line.
    p.origine = 1;
    riga(p);
    registrazione(QStringLiteral("20010615"), QStringLiteral("3"), 10);

    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QString(), QString());
        const QStringList elenco = righeElenco(w);
        ASSERT_EQ(elenco.size(), 8);

        // No line chosen, then a separator.
        varia(w, -1);
        varia(w, 0);
        EXPECT_EQ(
            risponditore.testi(), QStringList(2, QStringLiteral("Non è stato scelto un articolo")));
        EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));

        // Made by the document-issuing module.
        varia(w, rigaDi(w, QStringLiteral("2")));
        EXPECT_EQ(risponditore.ultimo().prompt,
            QStringLiteral("La registrazione è stata effettuata con l'emissione documenti"));
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Attenzione"));
        // One beep for each refusal so far: no line, a separator and the issued document.
        EXPECT_EQ(risponditore.beeps(), 3);

        // Deleted meanwhile: nothing shows.
        for (const auto& [k, r] : records<RecMc>(catalogo::mc)) {
            if (r.numreg != QLatin1String("3")) continue;
            // records has already copied the archive and closed its handle, so deleting here does
            // not disturb the loop.
            ASSERT_EQ(VmxDelete(hMcProva, k), 0);
        }
        varia(w, rigaDi(w, QStringLiteral("3")));
        // Still the three boxes from before: choosing the deleted registration adds no message,
        // opens nothing and leaves the list as it was.
        EXPECT_EQ(risponditore.boxes().size(), 3);
        EXPECT_TRUE(gRegistrazione.isEmpty());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(righeElenco(w), elenco);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }));
    EXPECT_TRUE(modale.finestre().size() == 1);
}

TEST_F(FinestraAMC, OgniTipoAllaSuaFinestraDiRevisione)
{
    const struct {
        const char* tipo;
        const char* finestra;
    } casi[] = {
        { "mg", "MCMG2" },
        { "fa", "MCFA2" },
        { "ca", "mcca2" },
        { "fv", "mcfv2" },
        { "cv", "mccv2" },
        { "if", "MCIF2" },
        { "pf", "MCPF2" },
        { "co", "mcco2" },
    };
    int numreg = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        const QString n = QString::number(++numreg);
        registrazione(QStringLiteral("20010615"), n, 10, QLatin1String(c.tipo));
        // A stand-in that tells what it was opened with.
        QString aperta, consegnata;
        // The factory captures variables of this iteration by reference, so it is removed below
        // before they go out of scope. It copies gRegistrazione at the moment the window is
        // created, which shows that the number is set before the window is built.
        moduli::prova::ImpostaFabbrica(QLatin1String(c.finestra), [&] {
            consegnata = gRegistrazione;
            return new QDialog;
        });
        ASSERT_TRUE(conAMC(
            modale,
            [&](AMC* w) {
                periodo(w, QString(), QString());
                // Earlier iterations leave their registrations in the journal, so the line is
                // looked up by number and not by position.
                varia(w, rigaDi(w, n));
            },
            [&](QWidget* w) { aperta = w->objectName(); }));
        moduli::prova::ImpostaFabbrica(QLatin1String(c.finestra), {});
        // The plain QDialog is created without an object name, so the name compared here is given
        // to it by the code that opens the window.
        EXPECT_EQ(aperta, QLatin1String(c.finestra));
        EXPECT_EQ(consegnata, n);
        EXPECT_TRUE(gRegistrazione.isEmpty());
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraAMC, LeFinestreDiRevisioneVereSiAprono)
{
    registrazione(QStringLiteral("20010615"), QStringLiteral("1"), 10, QStringLiteral("fa"));
    registrazione(QStringLiteral("20010615"), QStringLiteral("2"), 10, QStringLiteral("ca"));
    registrazione(QStringLiteral("20010615"), QStringLiteral("3"), 10, QStringLiteral("if"));
    registrazione(QStringLiteral("20010615"), QStringLiteral("4"), 10, QStringLiteral("pf"));
    for (const char* n : { "1", "2", "3", "4" }) {
        QString consegnata;
        ASSERT_TRUE(conAMC(
            modale,
            [&](AMC* w) {
                periodo(w, QString(), QString());
                varia(w, rigaDi(w, QLatin1String(n)));
            },
            [&](QWidget*) { consegnata = gRegistrazione; }));
        EXPECT_EQ(consegnata, QLatin1String(n));
    }
    // The list and the revision take turns: each of the four rounds opens the list again and then
    // the window of that kind.
    EXPECT_EQ(modale.finestre(),
        QStringList({ QStringLiteral("Revisione prima nota"),
            QStringLiteral("Revisione fattura acquisto"), QStringLiteral("Revisione prima nota"),
            QStringLiteral("Revisione nota credito fornitore"),
            QStringLiteral("Revisione prima nota"), QStringLiteral("Revisione incasso fattura"),
            QStringLiteral("Revisione prima nota"),
            QStringLiteral("Revisione pagamento fattura") }));
    EXPECT_TRUE(gRegistrazione.isEmpty());
}

TEST_F(FinestraAMC, UnMovimentoEliminatoDallaSuaRevisione)
{
    // Registered through the real registration code instead of the fixture's riga, so that the
    // revision window has a complete movement to delete. It debits 700 on the first row and
    // credits 700 on the second, so it balances.
    std::array<QString, generici::kVoci> conto, agg;
    std::array<double, generici::kVoci> dare {}, avere {};
    conto[0] = QStringLiteral("Abbuoni su acquisti");
    conto[1] = QStringLiteral("Abbuoni su vendite");
    dare[0] = 700;
    avere[1] = 700;
    const generici::Testata t { QStringLiteral("15/06/2001"), QStringLiteral("42"),
        QStringLiteral("10/06/2001"), QStringLiteral("Pagamento") };
    primanota::Registrazione r
        = generici::RegistrazioneGenerica(t, conto, agg, dare, avere, generici::kPosizioniMCMG);
    const primanota::Esito esito = primanota::Registra(r);
    ASSERT_TRUE(esito.riuscita);
    const QString numreg = QString::number(esito.numreg);
    // Registra has advanced the stored counter without the fixture knowing. Without this line riga
    // would number its next line from 1 and set the counter back.
    numero = contatore(QStringLiteral("mc")).numero;
    registrazione(QStringLiteral("20010615"), QStringLiteral("900"), 10);

    ASSERT_TRUE(conAMC(
        modale,
        [&](AMC* w) {
            periodo(w, QString(), QString());
            varia(w, rigaDi(w, numreg));
        },
        [&](QWidget* w) {
            auto* revisione = qobject_cast<MCMG2*>(w);
            ASSERT_NE(revisione, nullptr);
            EXPECT_EQ(gRegistrazione, numreg);
            // This button deletes the movement; the second opening of the list below confirms that
            // registration 900 alone is left.
            QTest::mouseClick(revisione->Command2, Qt::LeftButton);
        }));
    EXPECT_TRUE(gRegistrazione.isEmpty());

    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QString(), QString());
        EXPECT_EQ(sommario(w), QStringLiteral("|,15/06900,15/06900"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraAMC, LaGuardiaLasciaPassareLAnteprimaNascosta)
{
    // Another window open: refused.
    auto* altra = new QWidget;
    altra->setAttribute(Qt::WA_DeleteOnClose);
    altra->show();
    menu::Clic(QStringLiteral("mb3"));
    // The refusal is a beep followed by the guard's message, and the list is not opened.
    EXPECT_EQ(risponditore.sequenza(), QStringList({ RisponditoreProva::kBeep, menu::kGuardia }));
    altra->close();

    // A direct print leaves the preview loaded and hidden: allowed.
    CasaProvvisoria casa;
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    vs.NomeDocumento(QStringLiteral("Prova"));
    vs.Azione(VsPrinter::InizioDoc);
    vs.RigaTesto(QStringLiteral("riga"));
    vs.Azione(VsPrinter::FineDoc);
    ASSERT_NE(ANTEP::Caricata(), nullptr);
    // Being loaded but not visible is the state under test: the guard must not count the preview
    // as an open window.
    ASSERT_FALSE(ANTEP::Caricata()->isVisible());
    EXPECT_TRUE(conAMC(modale, [](AMC* w) { QTest::keyClick(w, Qt::Key_Escape); }));
    // The single box is the refusal of the first attempt; the second attempt adds none.
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

// From the keyboard: the list entered by Tab outlines nothing, so the first Down chooses its
// first line, a separator, which "&Varia" refuses; the next Down chooses the first line of the
// first registration, which "&Varia" opens.
TEST_F(FinestraAMC, IlPrimoGiuScegliLaPrimaRiga)
{
    registrazione(QStringLiteral("20010615"), QStringLiteral("1"), 10);
    registrazione(QStringLiteral("20010615"), QStringLiteral("2"), 10);
    QString consegnata;
    moduli::prova::ImpostaFabbrica(QStringLiteral("MCMG2"), [&] {
        consegnata = gRegistrazione;
        return new QDialog;
    });
    ASSERT_TRUE(conAMC(
        modale,
        [&](AMC* w) {
            using namespace tastiera;
            // Tabbing to the list passes through both dates with their masks untouched, which
            // lists today's registrations.
            tabFino(w->List1);
            ASSERT_EQ(sommario(w), QStringLiteral("|,15/061,15/061,|,15/062,15/062"));
            EXPECT_EQ(w->List1->currentItem(), nullptr);
            tasto(Qt::Key_Down);
            alt(Qt::Key_V);
            EXPECT_EQ(risponditore.testi(),
                QStringList { QStringLiteral("Non è stato scelto un articolo") });
            tasto(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(fuoco(), w->List1);
            tasto(Qt::Key_Down);
            alt(Qt::Key_V);
        },
        [](QWidget*) {}));
    moduli::prova::ImpostaFabbrica(QStringLiteral("MCMG2"), {});
    EXPECT_EQ(consegnata, QStringLiteral("1"));
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

// A folder where the journal should be as the list opens: the failed open is told once. With the
// journal back in place the period is left as ever, listing nothing, and nothing is told again:
// there is no read to keep the focus for.
TEST_F(FinestraAMC, UnGiornaleCheNonSiApreNonTieneLaData)
{
    // Written before the journal is moved away, and dated inside the period typed later, so an
    // empty list shows that nothing was read and not that nothing matched.
    registrazione(QStringLiteral("20010301"), QStringLiteral("1"), 10);
    const QString file = nomeArchivio(catalogo::mc) + QStringLiteral(".isd");
    const QString via = file + QStringLiteral(".via");
    ASSERT_TRUE(QFile::rename(file, via));
    ASSERT_TRUE(QDir().mkdir(file));
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        // By now the list has already tried to open the journal and failed. The real file comes
        // back before the period is typed, so any further message would come from leaving the
        // date, not from the folder.
        ASSERT_TRUE(QDir().rmdir(file));
        ASSERT_TRUE(QFile::rename(via, file));
        ASSERT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
        periodo(w, QStringLiteral("0101"), QStringLiteral("3112"));
        EXPECT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
        EXPECT_NE(QApplication::focusWidget(), w->text2);
        EXPECT_EQ(w->List1->count(), 0);
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    // A fatal check inside the action leaves only the action, so the folder may still be in the
    // journal's place here; the file is put back in that case.
    if (QFileInfo(file).isDir()) {
        QDir().rmdir(file);
        QFile::rename(via, file);
    }
}
