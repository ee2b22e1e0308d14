/*
 * Tests the configurable listings of customers (sps) and suppliers (spsforn), from the ticked
 * columns to the printed pages, the preview or the spreadsheet. A test stores parties in the
 * chart, opens the window from its menu item, ticks boxes with the mouse and presses the confirm
 * button; it then reads the pages from the printer control in ANTEP or the cells from the grid in
 * Foglio. Expected pages are built by small helpers that repeat the column widths of the listing.
 * The main window, the sheet and the preview outlive a single print, so the fixture takes them
 * down in a fixed order.
 */
#include "conti/piano.h"
#include "conti/sps.h"
#include "conti/spsforn.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/Foglio.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/azienda.h"
#include "support/stampa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The index of each column in Check2, and also the order from left to right on paper and in the
// sheet, whatever the order of ticking. The last value, Saldo, is the column that gets a total.
enum Colonna {
    Ragione,
    Rigo2,
    Indirizzo,
    Cap,
    Citta,
    Provincia,
    Iva,
    Fiscale,
    Telefono,
    Fax,
    Pagamento,
    Saldo
};

// A short form of a chart entry. The level is "c" for a customer, "f" for a supplier and "ag" for
// an agent, and a balance not given is 0.
struct Parte {
    const char* numero;
    const char* descrizione;
    const char* livello;
    double saldo = 0;
};

class StampaParametricaProva : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // Page length and font are globals that decide the expected pages, so they are fixed here:
        // 65 gives 61 parties to a page.
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        // Built here and not with the fixture, because it needs the base set up first and has to
        // be destroyed before the base is torn down.
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // A modified sheet asks before it goes. Clearing the mark first lets the main window be
        // destroyed without a question nobody would answer.
        if (Foglio* f = Foglio::Istanza()) f->FoglioModificato = 0;
        principale.reset();
        delete ANTEP::Caricata();
        // Runs the deletions still queued, so no window survives into the teardown of the base.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRighePagina = 65;
        AziendaScelta::TearDown();
    }

    // A party under the conto of its kind, with the balance as its only amount.
    static RecPc parte(const Parte& p)
    {
        // "c" goes under 00001/00005, "f" under 00002/00006, and another level, such as "ag",
        // under 00002/00007. Agents thus share the mastro of the suppliers, which shows that the
        // listing tells them apart.
        const QString livello = QLatin1String(p.livello);
        const bool cliente = livello == QLatin1String("c");
        RecPc r = vocePiano(QString::fromUtf8(p.descrizione), livello,
            cliente ? QStringLiteral("00001") : QStringLiteral("00002"),
            cliente                             ? QStringLiteral("00005")
                : livello == QLatin1String("f") ? QStringLiteral("00006")
                                                : QStringLiteral("00007"));
        r.saldoiniz = p.saldo;
        r.saldo = p.saldo;
        return r;
    }
    static void scrivi(const Parte& p) { scriviVoce(QLatin1String(p.numero), parte(p)); }

    // Opens the window from its menu item, as the user does.
    StampaParametrica* apri(const char* voce, const char* nome)
    {
        // The result is null when the window did not open or is of another type. If it is already
        // open the same one comes back with its ticks, which matters to a test that calls this
        // twice.
        menu::Voce(QLatin1String(voce))->trigger();
        QMdiSubWindow* s = menu::Aperta(QLatin1String(nome));
        return s ? qobject_cast<StampaParametrica*>(s->widget()) : nullptr;
    }
    StampaParametrica* clienti() { return apri("mq3", "sps"); }
    StampaParametrica* fornitori() { return apri("mr4", "spsforn"); }

    // A click on the box, where its square is.
    static void spunta(QCheckBox* c)
    {
        // The square is at the left edge, half the height in. The middle of a wide box can fall
        // beyond its text, where a click does not toggle it.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->height() / 2, c->height() / 2));
    }
    // Each click toggles, so a second call with the same columns takes the ticks away again.
    static void spunta(StampaParametrica* w, std::initializer_list<int> colonne)
    {
        for (int c : colonne) spunta(w->Check2[c]);
    }
    static void ok(StampaParametrica* w) { QTest::mouseClick(w->Command1, Qt::LeftButton); }

    // Pages are numbered from 1. They can still be read after the print has gone out, and a new
    // print replaces them.
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }

    static Griglia* griglia() { return Foglio::GrigliaAperta(); }

    std::optional<MDIForm1> principale;
    CasaProvvisoria casa;
    ModaleProva modale;
};

const QString kNessunDato = QStringLiteral("Non è stato selezionato nessun dato da stampare");

QString regola(int n)
{
    // One macron, U+00AF, for each column.
    return QString(n, QChar(0xAF));
}

// The five heading lines of a page of a print W characters wide.
QStringList intestazione(
    const QString& titolo, int pagina, const QString& colonne, int larghezza = 70)
{
    return { regola(larghezza),
        QStringLiteral("Data: 15/06/2001") + QString(18, QLatin1Char(' ')) + titolo
            + QString(larghezza - 56, QLatin1Char(' ')) + QStringLiteral("Pag. %1").arg(pagina),
        rDataz.ragsoc, regola(larghezza), colonne };
}

// A line of the name and balance columns.
QString nomeSaldo(const QString& nome, const QString& importo)
{
    // 31 + 15 + 1 = 47 characters, the amount right aligned. An empty name gives the total line,
    // with the sum exactly under the balances.
    return nome.leftJustified(31) + importo.rightJustified(15) + QLatin1Char(' ');
}

const QString kTitoliNomeSaldo
    = QStringLiteral("Ragione sociale").leftJustified(31) + QStringLiteral("          Saldo ");

} // namespace

TEST_F(StampaParametricaProva, LaFinestraApertaENientePortaIlMessaggio)
{
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa parametrica clienti"));
    // Empty until the first tick, and "0" once the ticks are taken away again; both states are
    // refused.
    EXPECT_EQ(w->Label13->text(), QString());
    for (QCheckBox* c : w->Check2) EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(w->Check1->isEnabled());
    EXPECT_TRUE(w->Check3->isEnabled());

    // Nothing ticked: the same refusal for the print and for the sheet, and nothing begins.
    for (bool foglio : { false, true }) {
        if (foglio) spunta(w->Check3);
        // Marks the place in the shared log, so the comparison sees just the beep and the message
        // of this turn, in that order.
        const qsizetype prima = risponditore.sequenza().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(risponditore.sequenza().mid(prima),
            QStringList({ RisponditoreProva::kBeep, kNessunDato }))
            << foglio;
        EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
        // Neither the preview nor a sheet nor a wait cursor may exist: the refusal comes before
        // any of the work starts.
        EXPECT_EQ(ANTEP::Caricata(), nullptr);
        EXPECT_EQ(Foglio::Istanza(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Ticking and unticking leaves "0", which refuses too.
    spunta(w, { Ragione });
    spunta(w, { Ragione });
    EXPECT_EQ(w->Label13->text(), QStringLiteral("0"));
    ok(w);
    // Two refusals from the loop and one from the "0".
    EXPECT_EQ(risponditore.testi(), QStringList({ kNessunDato, kNessunDato, kNessunDato }));

    // Esc closes the window; it opens again as new.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The closed window is deleted by a queued event, which has to run before the menu can report
    // it as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::Aperta(QStringLiteral("sps")), nullptr);
    w = clienti();
    EXPECT_EQ(w->Label13->text(), QString());
    EXPECT_FALSE(w->Check3->isChecked());
}

TEST_F(StampaParametricaProva, LaLarghezzaDelleColonneSpuntate)
{
    // Widths are added up: 31 for the name and 26 for the city give 57, the twelve together 252.
    // The balance counts 14 here although it prints 16 characters, so a full line is 254 long.
    const struct Caso {
        std::initializer_list<int> colonne;
        const char* larghezza;
    } casi[] = {
        { { Saldo }, "14" },
        { { Provincia }, "3" },
        { { Ragione, Citta }, "57" },
        { { Ragione, Rigo2, Indirizzo, Cap, Citta, Provincia, Iva, Fiscale, Telefono, Fax,
              Pagamento, Saldo },
            "252" },
    };
    StampaParametrica* w = fornitori();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casi) {
        spunta(w, c.colonne);
        EXPECT_EQ(w->Label13->text(), QLatin1String(c.larghezza));
        EXPECT_EQ(w->Larghezza, QString::fromLatin1(c.larghezza).toInt());
        // Check4 leaves out zero balances and is no column, so the width must not move in either
        // direction.
        spunta(w->Check4);
        EXPECT_EQ(w->Label13->text(), QLatin1String(c.larghezza)) << "the filter adds nothing";
        spunta(w->Check4);
        // The same clicks untick the columns, and each width is taken off again. The next case
        // starts from 0 in the same window.
        spunta(w, c.colonne);
        EXPECT_EQ(w->Label13->text(), QStringLiteral("0"));
    }
}

// Check1 asks for the preview and Check3 for the sheet. Ticking one disables the other, and
// unticking it enables the other again without ticking it.
TEST_F(StampaParametricaProva, AnteprimaEFoglioSiEscludono)
{
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w->Check1);
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check3->isEnabled());
    // Another box is clicked while Check3 is disabled, to show that this does not enable it by
    // accident.
    spunta(w->Check4);
    EXPECT_FALSE(w->Check3->isEnabled()) << "the balance filter changes no output";
    spunta(w->Check1);
    EXPECT_TRUE(w->Check3->isEnabled());
    EXPECT_FALSE(w->Check3->isChecked());
    spunta(w->Check3);
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_FALSE(w->Check1->isEnabled());
    EXPECT_FALSE(w->Check1->isChecked());
    spunta(w->Check3);
    EXPECT_TRUE(w->Check1->isEnabled());
    EXPECT_FALSE(w->Check1->isChecked());
}

TEST_F(StampaParametricaProva, LaStampaDeiClientiConIlTotaleSottoISaldi)
{
    // Stored out of alphabetical order and mixed with a supplier and an agent, so the page proves
    // both the sorting by name and the choice of customers alone.
    for (const Parte& p :
        { Parte { "00053", "Zeta Srl", "c", 1200000 }, Parte { "00051", "Alfa Snc", "c", -350000 },
            Parte { "00052", "Beta Spa", "c", 0 }, Parte { "00054", "Fornitore Uno", "f", 5000 },
            Parte { "00055", "Agente Due", "ag", 7000 } })
        scrivi(p);
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Ragione, Saldo });
    EXPECT_EQ(w->Label13->text(), QStringLiteral("45"));
    ok(w);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The total is 1.200.000 - 350.000 + 0 = 850.000; the 5.000 of the supplier and the 7.000 of
    // the agent would show if they were counted.
    const QStringList pagina = intestazione(QStringLiteral("STAMPA CLIENTI"), 1, kTitoliNomeSaldo)
        + QStringList { nomeSaldo(QStringLiteral("Alfa Snc"), QStringLiteral("-350.000")),
              nomeSaldo(QStringLiteral("Beta Spa"), QStringLiteral("0")),
              nomeSaldo(QStringLiteral("Zeta Srl"), QStringLiteral("1.200.000")), regola(70),
              nomeSaldo(QString(), QStringLiteral("850.000")) };
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(pagina));
    const VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    EXPECT_EQ(vs.Pagine().at(0).at(0).carattere, QStringLiteral("Courier New"));
    EXPECT_EQ(vs.Pagine().at(0).at(0).dimensione, 10);
    // Check1 is not ticked, so the pages go out at once and the preview window stays hidden.
    EXPECT_TRUE(vs.Stampato()) << "straight to the printer";
    EXPECT_EQ(casa.pdf().size(), 1);
    EXPECT_FALSE(ANTEP::Caricata()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window stays with its choices; the balance filter leaves out the zero balance.
    ASSERT_EQ(menu::Aperta(QStringLiteral("sps"))->widget(), w);
    EXPECT_TRUE(w->Check2[Saldo]->isChecked());
    spunta(w->Check4);
    ok(w);
    // Still one page: the second print does not add to the first.
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_FALSE(pagine().at(0).contains(nomeSaldo(QStringLiteral("Beta Spa"), "0")));
    // Five heading lines, two customers, the rule and the total. Dropping the zero balance leaves
    // the total as it was.
    EXPECT_EQ(pagine().at(0).size(), 9);
    EXPECT_EQ(pagine().at(0).last(), nomeSaldo(QString(), QStringLiteral("850.000")));
}

TEST_F(StampaParametricaProva, IFornitoriInAnteprimaConTutteLeColonne)
{
    // One supplier with all twelve columns filled, one with just name and balance, and a customer
    // that must not appear.
    RecPc pieno = parte({ "00051", "Fornitore Pieno", "f", -1234567 });
    pieno.ragsoc2 = QStringLiteral("di Mario Rossi");
    pieno.indirizzo = QStringLiteral("Via Roma 1");
    pieno.cap = QStringLiteral("00184");
    pieno.citta = QStringLiteral("Roma");
    pieno.provincia = QStringLiteral("RM");
    pieno.partitaiva = QStringLiteral("01234567890");
    pieno.codfiscale = QStringLiteral("RSSMRA70A01H501X");
    pieno.telefono = QStringLiteral("06 123456");
    pieno.fax = QStringLiteral("06 654321");
    pieno.pagamento = QStringLiteral("30 gg d.f.");
    scriviVoce(QStringLiteral("00051"), pieno);
    scrivi({ "00052", "Fornitore Vuoto", "f", 1000 });
    scrivi({ "00053", "Cliente", "c", 5 });

    StampaParametrica* w = fornitori();
    ASSERT_NE(w, nullptr);
    for (QCheckBox* c : w->Check2) spunta(c);
    spunta(w->Check1);
    QList<QStringList> mostrate;
    // The pages are read while the preview is open, since the action ends by clicking Command3,
    // which gives the preview up.
    modale.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        ASSERT_NE(a, nullptr);
        for (int n = 1; n <= a->vsPrinter->NumeroPagine(); ++n)
            mostrate.append(a->vsPrinter->TestoPagina(n));
        QTest::mouseClick(a->Command3, Qt::LeftButton);
    });
    ok(w);
    // The second line of the name and the province have no title, but their 31 and 3 columns stay
    // blank so the later titles do not shift.
    const QString titoli = QStringLiteral("Ragione sociale").leftJustified(31) + QString(31, ' ')
        + QStringLiteral("Indirizzo").leftJustified(31) + QStringLiteral("CAP   ")
        + QStringLiteral("Città").leftJustified(26) + QStringLiteral("   ")
        + QStringLiteral("P. iva      ") + QStringLiteral("Codice fiscale   ")
        + QStringLiteral("Telefono").leftJustified(25) + QStringLiteral("Fax").leftJustified(25)
        + QStringLiteral("Pagamento").leftJustified(31) + QStringLiteral("          Saldo ");
    const QString riga = QStringLiteral("Fornitore Pieno").leftJustified(31)
        + QStringLiteral("di Mario Rossi").leftJustified(31)
        + QStringLiteral("Via Roma 1").leftJustified(31) + QStringLiteral("00184 ")
        + QStringLiteral("Roma").leftJustified(26) + QStringLiteral("RM ")
        + QStringLiteral("01234567890 ") + QStringLiteral("RSSMRA70A01H501X ")
        + QStringLiteral("06 123456").leftJustified(25)
        + QStringLiteral("06 654321").leftJustified(25)
        + QStringLiteral("30 gg d.f.").leftJustified(31) + QStringLiteral("     -1.234.567 ");
    // Empty fields keep their width. The eleven columns before the balance add up to 238, so the
    // amount stands in the same place as in the full line.
    const QString vuota
        = QStringLiteral("Fornitore Vuoto").leftJustified(238) + QStringLiteral("          1.000 ");
    // -1.234.567 + 1.000 = -1.233.567.
    const QString totali = QString(238, ' ') + QStringLiteral("     -1.233.567 ");
    const QStringList atteso = intestazione(QStringLiteral("STAMPA FORNITORI"), 1, titoli, 252)
        + QStringList { riga, vuota, regola(252), totali };
    ASSERT_EQ(mostrate.size(), 1);
    EXPECT_EQ(righe(mostrate.at(0)), righe(atteso));
    EXPECT_EQ(riga.size(), 254);
    EXPECT_TRUE(casa.pdf().isEmpty()) << "a preview given up prints nothing";
    EXPECT_EQ(menu::Aperta(QStringLiteral("spsforn"))->widget(), w);
}

TEST_F(StampaParametricaProva, SessantunoClientiAPaginaEUnaPaginaInPiuSePiena)
{
    // 61 customers fill the first page exactly, and the total then moves to a page of its own;
    // with 62 the last customer goes there with it. Both counts therefore give two pages.
    for (int quanti : { 61, 62 }) {
        SCOPED_TRACE(quanti);
        for (int n = 1; n <= quanti; ++n) {
            const QString numero = QStringLiteral("%1").arg(100 + n, 5, 10, QLatin1Char('0'));
            RecPc r = parte({ "", "", "c", 1000.0 * n });
            // Padded to three digits so that the order by name is the order by number; without the
            // zeros "Cliente 10" would come before "Cliente 2".
            r.descrizione = QStringLiteral("Cliente %1").arg(n, 3, 10, QLatin1Char('0'));
            // The record was built with an empty name, so the key made of level and name has to be
            // set again along with the description.
            r.chiavetipo = QStringLiteral("c") + r.descrizione;
            scriviVoce(numero, r);
        }
        StampaParametrica* w = clienti();
        ASSERT_NE(w, nullptr);
        // In the second turn the window is still open with its columns ticked, and clicking them
        // again would untick them.
        if (w->Label13->text().isEmpty()) spunta(w, { Ragione, Saldo });
        ok(w);
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), 2);
        const QStringList testa1
            = intestazione(QStringLiteral("STAMPA CLIENTI"), 1, kTitoliNomeSaldo);
        const QStringList testa2
            = intestazione(QStringLiteral("STAMPA CLIENTI"), 2, kTitoliNomeSaldo);
        EXPECT_EQ(p.at(0).mid(0, 5), testa1);
        // Five heading lines, 61 customers and the closing rule, 67 in all.
        EXPECT_EQ(p.at(0).size(), 5 + 61 + 1);
        EXPECT_EQ(p.at(0).at(5), nomeSaldo(QStringLiteral("Cliente 001"), QStringLiteral("1.000")));
        EXPECT_EQ(
            p.at(0).at(65), nomeSaldo(QStringLiteral("Cliente 061"), QStringLiteral("61.000")));
        EXPECT_EQ(p.at(0).last(), regola(70));
        EXPECT_EQ(p.at(1).mid(0, 5), testa2);
        EXPECT_EQ(p.at(1).at(1).indexOf(QLatin1String("STAMPA")),
            p.at(0).at(1).indexOf(QLatin1String("STAMPA")));
        // The balances are 1000 times 1, 2, 3 and so on: 61 customers give 1.891.000 and 62 give
        // 1.953.000. The total covers both pages, not just the last one.
        const double totale = 1000.0 * quanti * (quanti + 1) / 2;
        QStringList coda;
        if (quanti == 62)
            coda << nomeSaldo(QStringLiteral("Cliente 062"), QStringLiteral("62.000"));
        coda << regola(70) << nomeSaldo(QString(), Format(totale, QStringLiteral("#,##0")));
        EXPECT_EQ(p.at(1).mid(5), coda);
    }
}

TEST_F(StampaParametricaProva, NessunClienteDaUnaPaginaConIlTotaleZero)
{
    scrivi({ "00051", "Fornitore", "f", 100 });
    scrivi({ "00052", "Cliente a zero", "c", 0 });
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Provincia, Saldo });
    // The filter removes the one customer there is, and the supplier does not belong here, so no
    // party is left to print.
    spunta(w->Check4);
    ok(w);
    const QString titoli = QStringLiteral("   ") + QStringLiteral("          Saldo ");
    // An empty listing still gives a page, with headings, rule and a total of 0. The three blanks
    // before the amount are the province column.
    EXPECT_EQ(pagine(),
        QList<QStringList>({ intestazione(QStringLiteral("STAMPA CLIENTI"), 1, titoli)
            + QStringList { regola(70),
                QString(3, QLatin1Char(' ')) + QStringLiteral("0").rightJustified(15)
                    + QLatin1Char(' ') } }));
}

// A read that fails is told, and the list read in part is not printed.
TEST_F(StampaParametricaProva, UnaLetturaFallitaNonDaLElenco)
{
    scrivi({ "00051", "Alfa", "c", 10 });
    scrivi({ "00052", "Beta", "c", 20 });
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Ragione, Saldo });
    // The descriptions of the chart: "Abbuoni su acquisti", "Abbuoni su vendite", "Agenti",
    // "Alfa", then "Beta" fails.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14, 4);
    ok(w);
    // One report and no print. "Alfa" had already been read, and a page with it alone would look
    // like a complete listing.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/3158") });
    EXPECT_TRUE(casa.pdf().isEmpty());
}

TEST_F(StampaParametricaProva, IlFoglioConLeColonneSpuntate)
{
    // The leading zeros in the CAP and the VAT number are the point of this record: taken as
    // numbers they would become 184 and 1234567890.
    RecPc r = parte({ "00052", "Zeta", "c", 1234567 });
    r.provincia = QStringLiteral("RM");
    r.partitaiva = QStringLiteral("01234567890");
    r.pagamento = QStringLiteral("Rimessa diretta");
    r.cap = QStringLiteral("00184");
    scriviVoce(QStringLiteral("00052"), r);
    scrivi({ "00051", "Alfa", "c", -2500 });
    scrivi({ "00053", "Fornitore", "f", 10 });
    scrivi({ "00054", "Agente", "ag", 10 });

    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    // CAP is ticked last, yet it must come first in the sheet: the columns follow their own order
    // and not that of the clicks.
    spunta(w, { Provincia, Iva, Pagamento, Saldo, Cap });
    spunta(w->Check3);
    ok(w);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(ANTEP::Caricata(), nullptr) << "nothing printed";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Griglia* g = griglia();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(Foglio::Istanza()->isVisible());
    EXPECT_EQ(menu::Aperta(QStringLiteral("sps"))->widget(), w) << "the window stays open";

    const QStringList titoli = { "CAP", "Prov.", "P. iva", "Pagamento", "Saldo" };
    // Row 1 stays empty, row 2 has the titles in bold and the parties start at row 3. The sixth
    // column is looked at to see that nothing spills over.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_TRUE(g->modello()->cella(1, c).testo.isEmpty()) << c;
        if (c <= 5) {
            EXPECT_EQ(g->TestoCella(2, c), titoli.at(c - 1));
            EXPECT_TRUE(g->modello()->cella(2, c).stile.grassetto) << c;
        }
    }
    // "Alfa" sorts first and has no CAP, so its cell is empty and the next values do not move to
    // the left.
    EXPECT_EQ(g->TestoCella(3, 1), QString());
    EXPECT_EQ(g->TestoCella(3, 5), QStringLiteral("-2.500"));
    EXPECT_EQ(g->TestoCella(4, 1), QStringLiteral("00184"));
    EXPECT_EQ(g->modello()->cella(4, 1).tipo, Cella::Testo);
    EXPECT_EQ(g->TestoCella(4, 2), QStringLiteral("RM"));
    EXPECT_EQ(g->TestoCella(4, 3), QStringLiteral("01234567890"));
    EXPECT_EQ(g->modello()->cella(4, 3).tipo, Cella::Testo);
    EXPECT_EQ(g->TestoCella(4, 4), QStringLiteral("Rimessa diretta"));
    // The balance stays a number that formulas can use; the thousands points come from the cell
    // format.
    EXPECT_EQ(g->modello()->cella(4, 5).tipo, Cella::Numero);
    EXPECT_EQ(g->NumeroCella(4, 5), 1234567);
    EXPECT_EQ(g->TestoCella(4, 5), QStringLiteral("1.234.567"));
    // One row below the listing and one column beyond it take the format.
    EXPECT_EQ(g->modello()->cella(6, 1).stile.formato, QString());
    // Two customers end at row 4 and five columns are ticked, so the format reaches row 5 and
    // column 6, and row 6 is without it.
    for (int riga = 1; riga <= 5; ++riga)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(g->modello()->cella(riga, c).stile.formato, QStringLiteral("#.##0"))
                << riga << "," << c;
    EXPECT_FALSE(g->modello()->cella(3, 1).stile.grassetto);
    EXPECT_GT(g->LarghezzaColonna(4), g->LarghezzaColonna(2)) << "widths fit the contents";
    // Filling the sheet works with selections; at the end a single cell, the first, must be
    // selected.
    const Griglia::Zona z = g->LeggiSelezione();
    EXPECT_EQ(
        (std::array { z.riga1, z.colonna1, z.riga2, z.colonna2 }), (std::array { 1, 1, 1, 1 }));
    // Filling does not count as a change by the user, so the sheet can be replaced later without a
    // question.
    EXPECT_EQ(Foglio::Istanza()->FoglioModificato, 0);

    // Typing into the sheet still gives numbers: the texts-only mode ended with the listing.
    g->TestoCella(8, 1, QStringLiteral("12"));
    EXPECT_EQ(g->modello()->cella(8, 1).tipo, Cella::Numero);
}

TEST_F(StampaParametricaProva, FoglioVuotoESecondoRigoSolo)
{
    scrivi({ "00051", "Cliente a zero", "c", 0 });
    RecPc f = parte({ "00052", "Fornitore", "f", -10 });
    f.ragsoc2 = QStringLiteral("secondo rigo");
    scriviVoce(QStringLiteral("00052"), f);
    scrivi({ "00053", "Fornitore a zero", "f", 0 });

    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Ragione, Saldo });
    spunta(w->Check4);
    spunta(w->Check3);
    ok(w);
    Griglia* g = griglia();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TestoCella(2, 1), QStringLiteral("Ragione sociale"));
    EXPECT_EQ(g->TestoCella(2, 2), QStringLiteral("Saldo"));
    EXPECT_EQ(g->TestoCella(3, 1), QString());
    // With no parties the titles in row 2 are the last filled row, so the format ends one row
    // below, at row 3, and one column beyond the two ticked.
    for (int riga = 1; riga <= 3; ++riga)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(g->modello()->cella(riga, c).stile.formato, QStringLiteral("#.##0"));
    EXPECT_EQ(g->modello()->cella(4, 1).stile.formato, QString());

    StampaParametrica* v = fornitori();
    ASSERT_NE(v, nullptr);
    spunta(v, { Rigo2 });
    spunta(v->Check3);
    ok(v);
    // Fetched again because the new listing replaces the sheet, and the grid of the first one goes
    // with it.
    g = griglia();
    ASSERT_NE(g, nullptr);
    // The second line of the name has no title, but its cell is bold like the other titles.
    EXPECT_EQ(g->modello()->cella(2, 1).tipo, Cella::Vuota);
    EXPECT_TRUE(g->modello()->cella(2, 1).stile.grassetto);
    EXPECT_EQ(g->TestoCella(3, 1), QStringLiteral("secondo rigo"));
    // The filter is off in this window, so the supplier with a zero balance keeps its row even
    // though the one ticked column is empty for it.
    EXPECT_EQ(g->TestoCella(4, 1), QString()) << "Fornitore a zero, without a second line";
    EXPECT_EQ(g->modello()->cella(5, 2).stile.formato, QStringLiteral("#.##0"));
    EXPECT_EQ(g->modello()->cella(6, 1).stile.formato, QString());
    EXPECT_EQ(g->TestoCella(2, 2), QString());
}

TEST_F(StampaParametricaProva, UnSecondoElencoSostituisceIlFoglio)
{
    scrivi({ "00051", "Alfa", "c", 1 });
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Ragione });
    spunta(w->Check3);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("primo.xlsx"));
    // risposta is the reply to the question about leaving without saving: vbYes drops the sheet,
    // vbNo leads to the file dialog. salvataggio has two levels: the outer one tells whether a
    // file dialog is expected, the inner one is empty when the user cancels it. The cancelled case
    // must stay last, because it leaves a modified sheet and the first listing of a further turn
    // would then meet the question.
    const struct Caso {
        const char* caso;
        bool modifica;
        int risposta; // 0: no question
        std::optional<std::optional<QString>> salvataggio;
        bool sostituito;
    } casi[] = {
        { "non modificato", false, 0, std::nullopt, true },
        { "esce senza registrare", true, vbYes, std::nullopt, true },
        { "registra", true, vbNo, std::optional<QString>(file), true },
        { "registrazione annullata", true, vbNo, std::optional<QString>(), false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Makes the sheet that the second click will try to replace. The sheet left by the
        // previous turn is unmodified, so this raises no question.
        ok(w);
        // A QPointer turns null when the sheet is deleted, which is how the checks below tell a
        // new sheet from the old one filled again.
        QPointer<Foglio> primo = Foglio::Istanza();
        ASSERT_FALSE(primo.isNull());
        Griglia* g = primo->F1Book1;
        if (c.modifica) {
            mostraAttiva(&*principale);
            // An empty cell next to "Alfa". The typed text marks the old sheet, and the new one
            // must have this cell empty.
            g->SelezionaCella(3, 2);
            g->setFocus();
            QTest::keyClick(g, 'x');
            // The first key opens the cell for typing and moves the focus, so Return goes to the
            // widget that has it now and confirms the entry.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(primo->FoglioModificato, 1);
        }
        // A copy of the cells before the second listing; if the user cancels, the sheet must equal
        // it in full.
        const DatiFoglio prima = g->modello()->dati();
        const qsizetype boxPrima = risponditore.boxes().size();
        // Reply and file name are prepared before the click, because the question and the dialog
        // come up while it is being handled.
        if (c.risposta) risponditore.rispondi(c.risposta);
        if (c.salvataggio) modale.sceglieFile(*c.salvataggio);
        ok(w);
        if (c.risposta) {
            ASSERT_EQ(risponditore.boxes().size(), boxPrima + 1);
            EXPECT_EQ(risponditore.boxes().last().prompt,
                QStringLiteral("Uscire senza registrare il foglio Foglio1"));
        } else {
            EXPECT_EQ(risponditore.boxes().size(), boxPrima);
        }
        if (c.sostituito) {
            EXPECT_TRUE(primo.isNull());
            ASSERT_NE(Foglio::Istanza(), nullptr);
            EXPECT_EQ(Foglio::Istanza()->FoglioModificato, 0);
            EXPECT_EQ(griglia()->TestoCella(3, 1), QStringLiteral("Alfa"));
            EXPECT_EQ(griglia()->TestoCella(3, 2), QString());
        } else {
            ASSERT_FALSE(primo.isNull());
            EXPECT_EQ(Foglio::Istanza(), primo.data());
            EXPECT_EQ(g->modello()->dati(), prima) << "the kept sheet stays as it was";
            EXPECT_EQ(g->TestoCella(3, 2), QStringLiteral("x"));
            EXPECT_EQ(primo->FoglioModificato, 1);
        }
        EXPECT_EQ(menu::Aperta(QStringLiteral("Foglio"))->widget(), Foglio::Istanza());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Written by the "registra" case, so choosing to save did store the old sheet before it was
    // replaced.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(StampaParametricaProva, PocheRigheAPaginaTengonoUnClienteAPagina)
{
    // A page of 65 rows holds 61 customers, four fewer than its length; 3 would leave less than
    // one. The listing then puts one customer on each page.
    gRighePagina = 3;
    scrivi({ "00051", "Alfa", "c", 10 });
    scrivi({ "00052", "Beta", "c", 20 });
    StampaParametrica* w = clienti();
    ASSERT_NE(w, nullptr);
    spunta(w, { Ragione, Saldo });
    ok(w);
    const auto testa
        = [](int n) { return intestazione(QStringLiteral("STAMPA CLIENTI"), n, kTitoliNomeSaldo); };
    // The second customer fills its page too, so the total, 10 + 20 = 30, goes to a third page
    // with headings of its own, just as with 61 customers on a normal page.
    EXPECT_EQ(pagine(),
        QList<QStringList>(
            { testa(1) << nomeSaldo(QStringLiteral("Alfa"), QStringLiteral("10")) << regola(70),
                testa(2) << nomeSaldo(QStringLiteral("Beta"), QStringLiteral("20")) << regola(70),
                testa(3) << regola(70) << nomeSaldo(QString(), QStringLiteral("30")) }));
}
