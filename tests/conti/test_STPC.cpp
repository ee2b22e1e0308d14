/*
 * Tests the printed chart of accounts from the window down to the page. The fixture creates an
 * empty chart archive in a temporary directory, sets the clock and the print settings, and closes
 * everything again afterwards. A print test writes its records, drives an STPC window through its
 * boxes and OK button, then reads the lines back from the ANTEP surface or looks at the PDF files.
 * The order matters: the archive must be open before records go in, and deferred deletions must be
 * flushed before a window can be seen as gone. Other tests cover the opening defaults, Escape,
 * Return, the preview and a failed read.
 */
#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "conti/STPC.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The expected pages show what the levels mean: m is a mastro, cc an account below it, and s, c, f
// and ag are entries below the account. Entries c follow the customers box, f and ag the suppliers
// box, and s is printed either way. In the order by mastro, nature p belongs to the first pass and
// e to the second.
struct Voce {
    const char* numero;
    // Fifteen digits in three groups of five: mastro, account, entry. 000040000500050 is entry
    // 00050 of account 00005 in mastro 00004.
    const char* codice;
    const char* descrizione;
    const char* livello;
    const char* natura;
    // Zero by default, so a table row can leave its amounts out. The closing balance has no field
    // here because scrivi derives it.
    double saldoiniz = 0, progdare = 0, progavere = 0;
};

// A small chart: two balance-sheet mastri with customers, suppliers and an agent, two
// income-statement mastri, an entry of no known nature and one of no known level.
const Voce kPiano[] = {
    { "00001", "000010000000000", "CASSA E BANCHE", "m", "p" },
    { "00002", "000010000200000", "BANCHE", "cc", "p" },
    { "00003", "000010000200003", "BANCA POPOLARE", "s", "p", 1000000, 2500000, 500000 },
    { "00004", "000040000000000", "CREDITI", "m", "p" },
    { "00005", "000040000500000", "CLIENTI", "cc", "p" },
    { "00050", "000040000500050", "BIANCHI SRL", "c", "p", 0, 1200000, 0 },
    { "00053", "000040000500099", "STRANO", "z", "p", 0, 5, 0 },
    { "00006", "000060000000000", "DEBITI", "m", "p" },
    { "00007", "000060000700000", "FORNITORI", "cc", "p" },
    { "00051", "000060000700051", "VERDI SNC", "f", "p", -350000, 0, 0 },
    { "00052", "000060000700052", "NERI AGENTE", "ag", "p" },
    { "00008", "000080000000000", "COSTI", "m", "e" },
    { "00009", "000080000900000", "SPESE GENERALI", "cc", "e" },
    { "00010", "000080000900010", "CANCELLERIA", "s", "e", 0, 150000, 0 },
    { "00011", "000110000000000", "RICAVI", "m", "e" },
    { "00012", "000110001200000", "VENDITE", "cc", "e", 0, 0, 9876543210 },
    { "00013", "000130000000000", "ANOMALO", "s", "", 7, 0, 0 },
};

// TearDown runs before the members are destroyed, so the archives are closed by the time
// QTemporaryDir removes their files. The globals outlive a test; since SetUp assigns gRighePagina
// anew, a test may change it without putting it back.
class StampaPiano : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dati.isValid());
        gPercorsoDati = dati.path() + QLatin1Char('/');
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("1999");
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rParam.zoom = QStringLiteral("80");
        // Both the date in the page heading (14/01/2026) and the PDF name (20260114-093000) come
        // from this moment, so the expected texts hold on whatever day the tests run.
        orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30)));
        const QString pc = nomeArchivio(catalogo::pc);
        ASSERT_EQ(
            VmxCreate(pc, catalogo::pc.lunghezzaChiave, 0, 0, 0, QLatin1String(catalogo::pc.spec)),
            0);
        // The handle stays open for the whole test: scrivi and the direct reads go through hPc.
        ASSERT_EQ(VmxOpen(pc, 0, 3, hPc), 0);
    }
    void TearDown() override
    {
        // A direct print leaves the preview loaded, and it would carry over into the next test,
        // where some checks expect none. Deleting the null pointer left by a test that never
        // printed does nothing.
        delete ANTEP::Caricata();
        // Windows closed with deleteLater are still waiting here, as no event loop runs between
        // tests. They go before the archives are closed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops a read failure set by a test, so that it can't strike the next one.
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
        rParam = RecParam();
        rDataz = RecDataz();
        orologio::Ripristina();
    }

    static void scrivi(const Voce& v)
    {
        // ASSERT_EQ in a helper leaves only the helper: after a failed write the test goes on and
        // the failure is reported with the entry's number.
        RecPc r;
        r.descrizione = QString::fromLatin1(v.descrizione);
        r.livello = QString::fromLatin1(v.livello);
        r.natura = QString::fromLatin1(v.natura);
        r.codice = QString::fromLatin1(v.codice);
        // The two keys are cut from the code so that they can't disagree with it: 000060000700051
        // gives mastro 00006 and account 00007.
        r.mastro = r.codice.left(5);
        r.conto = r.codice.mid(5, 5);
        r.saldoiniz = v.saldoiniz;
        r.progdare = v.progdare;
        r.progavere = v.progavere;
        // Debit adds and credit subtracts: BANCA POPOLARE has 1,000,000 + 2,500,000 - 500,000 =
        // 3,000,000, and VENDITE, with credit alone, ends at -9,876,543,210.
        r.saldo = v.saldoiniz + v.progdare - v.progavere;
        // The last argument is 1 for a number not yet in the archive; replacing a record that
        // exists takes 2, as the column test does.
        ASSERT_EQ(VmxPut(hPc, QString::fromLatin1(v.numero), r, 1), 0) << v.numero;
    }
    static void pianoPiccolo()
    {
        for (const Voce& v : kPiano) scrivi(v);
    }

    // Opens the window as the menu does, sets its choices and presses OK.
    STPC* apri()
    {
        // If the window is already open, Apri returns that same one. The preview test depends on
        // it: it opens the window first, then calls stampa, which works on the window already
        // there.
        STPC* w = STPC::Apri();
        mostraAttiva(&principale);
        return w;
    }
    // Runs one print to its end. With anteprima set, the click on OK comes back only after the
    // preview has been closed, so the caller must have arranged for that beforehand.
    void stampa(bool alfabetico, bool clienti, bool fornitori, bool anteprima = false)
    {
        // QPointer turns null when the window is destroyed, so the check below can ask about it
        // without touching freed memory.
        QPointer<STPC> w = apri();
        (alfabetico ? w->Option1 : w->Option2)->setChecked(true);
        w->Check1->setChecked(clienti);
        w->Check2->setChecked(fornitori);
        w->Check3->setChecked(anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The window goes by a deferred deletion, which needs this push because the test runs no
        // event loop of its own. Without it the pointer would still be set at the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    }
    // The pages of the document the print left on the surface.
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        // Works after a direct print too, since the preview object stays loaded with the last
        // document. After a print with preview it is gone, so that test takes its text while the
        // preview is showing.
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        // Pages are numbered from 1, while the list returned counts from 0: page 10 is at(9).
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }

    QTemporaryDir dati;
    CasaProvvisoria casa;
    MDIForm1 principale;
};

// Two characters longer than the 93 of the title row, so the end of the rule is no guide to where
// the last column ends.
const QString kRegola = QString(95, QChar(0xAF));

// The heading block of a page.
QStringList intestazione(int pagina)
{
    // Five lines, so the body starts at index 5 of a page. Tests that pick lines by number count
    // from there.
    return { kRegola,
        QStringLiteral("Data: 14/01/2026                        PIANO DEI CONTI                  "
                       "             Pag.  %1")
            .arg(pagina),
        QStringLiteral("ROSSI MARIO S.P.A."), kRegola,
        QStringLiteral("Descrizione                         Saldo iniz.    Progr. dare   Progr. "
                       "avere    Saldo finale") };
}

// The lines of the small chart in the order by mastro.
const QString cassa = QStringLiteral("CASSA E BANCHE                                0              "
                                     "0              0               0");
// The indent shows the level: none for a mastro, one blank for an account, two for an entry. It
// takes its room from the description, so the amounts end at the same columns, 47, 62, 77 and 93,
// on all three.
const QString banche = QStringLiteral(" BANCHE                                       0             "
                                      " 0              0               0");
const QString popolare = QStringLiteral("  BANCA POPOLARE                      1.000.000      "
                                        "2.500.000        500.000       3.000.000");
const QString crediti = QStringLiteral("CREDITI                                       0            "
                                       "  0              0               0");
const QString clienti = QStringLiteral(" CLIENTI                                      0            "
                                       "  0              0               0");
const QString bianchi = QStringLiteral("  BIANCHI SRL                                 0      "
                                       "1.200.000              0       1.200.000");
const QString debiti = QStringLiteral("DEBITI                                        0             "
                                      " 0              0               0");
const QString fornitori = QStringLiteral(" FORNITORI                                    0          "
                                         "    0              0               0");
// The opening balance alone makes the closing one, and the minus sign takes a place inside the
// column.
const QString verdi = QStringLiteral("  VERDI SNC                            -350.000              "
                                     "0              0        -350.000");
const QString neri = QStringLiteral("  NERI AGENTE                                 0              "
                                    "0              0               0");
const QString costi = QStringLiteral("COSTI                                         0              "
                                     "0              0               0");
const QString spese = QStringLiteral(" SPESE GENERALI                               0              "
                                     "0              0               0");
const QString cancelleria = QStringLiteral("  CANCELLERIA                                 0        "
                                           "150.000              0         150.000");
const QString ricavi = QStringLiteral("RICAVI                                        0             "
                                      " 0              0               0");
const QString vendite = QStringLiteral(" VENDITE                                      0            "
                                       "  0  9.876.543.210  -9.876.543.210");
// An empty row of the report is one blank, not an empty string.
const QString vuota = QStringLiteral(" ");

} // namespace

// Prints the same chart six times, with different orders and boxes. STRANO, of level z, is
// expected on none of the pages, even with both boxes checked.
TEST_F(StampaPiano, LePagineNeiDueOrdiniConESenzaClientiEFornitori)
{
    pianoPiccolo();
    // One flat list by description: mastri carry an asterisk in the first column, the rest a
    // blank, and no empty rows separate groups. ANOMALO appears here although its nature is empty;
    // the order by mastro, made of one pass for p and one for e, has no place for it.
    const QStringList alfabetico = {
        QStringLiteral(" ANOMALO                                     7              0              "
                       "0               7"),
        QStringLiteral(" BANCA POPOLARE                      1.000.000      2.500.000        "
                       "500.000       3.000.000"),
        QStringLiteral(" BANCHE                                      0              0              "
                       "0               0"),
        QStringLiteral(" BIANCHI SRL                                 0      1.200.000              "
                       "0       1.200.000"),
        QStringLiteral(" CANCELLERIA                                 0        150.000              "
                       "0         150.000"),
        QStringLiteral("*CASSA E BANCHE                              0              0              "
                       "0               0"),
        QStringLiteral(" CLIENTI                                     0              0              "
                       "0               0"),
        QStringLiteral("*COSTI                                       0              0              "
                       "0               0"),
        QStringLiteral("*CREDITI                                     0              0              "
                       "0               0"),
        QStringLiteral("*DEBITI                                      0              0              "
                       "0               0"),
        QStringLiteral(" FORNITORI                                   0              0              "
                       "0               0"),
        QStringLiteral(" NERI AGENTE                                 0              0              "
                       "0               0"),
        QStringLiteral("*RICAVI                                      0              0              "
                       "0               0"),
        QStringLiteral(" SPESE GENERALI                              0              0              "
                       "0               0"),
        QStringLiteral(" VENDITE                                     0              0  "
                       "9.876.543.210  -9.876.543.210"),
        QStringLiteral(" VERDI SNC                            -350.000              0              "
                       "0        -350.000"),
    };
    // The rows come in by value, so the full list stays whole for the other cases. A row goes if
    // it contains one of the names.
    const auto senza = [&](QStringList righe, const QStringList& tolte) {
        for (const QString& t : tolte)
            righe.removeIf([&](const QString& r) { return r.contains(t); });
        return righe;
    };

    // The boxes touch only the entries: the accounts CLIENTI and FORNITORI are printed even when
    // nothing is listed below them. NERI, an agent, comes and goes with the suppliers. The two
    // empty rows before COSTI are the one between the passes and the one that opens the mastro.
    const struct {
        bool alfabetico, clienti, fornitori;
        QStringList corpo;
    } casi[] = {
        { false, false, false,
            { vuota, cassa, banche, popolare, vuota, crediti, clienti, vuota, debiti, fornitori,
                vuota, vuota, costi, spese, cancelleria, vuota, ricavi, vendite } },
        { false, true, true,
            { vuota, cassa, banche, popolare, vuota, crediti, clienti, bianchi, vuota, debiti,
                fornitori, verdi, neri, vuota, vuota, costi, spese, cancelleria, vuota, ricavi,
                vendite } },
        { false, true, false,
            { vuota, cassa, banche, popolare, vuota, crediti, clienti, bianchi, vuota, debiti,
                fornitori, vuota, vuota, costi, spese, cancelleria, vuota, ricavi, vendite } },
        { true, false, false, senza(alfabetico, { "BIANCHI", "VERDI", "NERI" }) },
        { true, true, true, alfabetico },
        { true, false, true, senza(alfabetico, { "BIANCHI" }) },
    };
    for (const auto& c : casi) {
        stampa(c.alfabetico, c.clienti, c.fornitori);
        const QString caso = QStringLiteral("alfabetico %1, clienti %2, fornitori %3")
                                 .arg(c.alfabetico)
                                 .arg(c.clienti)
                                 .arg(c.fornitori);
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), 1) << caso.toStdString();
        EXPECT_EQ(righe(p.at(0)), righe(intestazione(1) + c.corpo + QStringList(kRegola)))
            << caso.toStdString();
    }
    // Six prints must leave six files, so a later print may not take the place of an earlier one.
    EXPECT_EQ(casa.pdf().size(), std::size(casi)) << "each print went to the printer";
}

// With 65 lines a page holds the heading, 61 entries and the closing rule; the tenth page's
// number takes two digits.
TEST_F(StampaPiano, InterruzioneDiPaginaASessantacinqueRighe)
{
    // All 550 records go in under one transaction, which must be ended before the print reads the
    // chart.
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= 550; ++n) {
        const QByteArray numero = QByteArray::number(n).rightJustified(5, '0');
        // The zeros on the left make the order by description equal to the order by number;
        // without them CONTO 10 would come before CONTO 2.
        const QByteArray descrizione = "CONTO " + QByteArray::number(n).rightJustified(3, '0');
        const QByteArray codice = "0000100002" + numero;
        // The pointers stay good for the call because the three byte arrays live until the end of
        // this round. Level s keeps the entries in the print with both boxes off.
        scrivi({ numero.constData(), codice.constData(), descrizione.constData(), "s", "p", 0,
            double(n), 0 });
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);

    stampa(true, false, false);
    const QList<QStringList> p = pagine();
    // Nine full pages take 9 x 61 = 549 entries, which leaves just one for the tenth.
    ASSERT_EQ(p.size(), 10);
    // Builds an expected row from the column widths: 1 + 30 + 15 + 15 + 15 + 16 = 92 characters.
    // Debit and closing balance are both n, as the other amounts are zero.
    const auto voce = [](int n) {
        const QString importo = Format(n, QStringLiteral("###,###,###,##0"));
        return QLatin1Char(' ')
            + QStringLiteral("CONTO %1").arg(n, 3, 10, QLatin1Char('0')).leftJustified(30)
            + QStringLiteral("0").rightJustified(15) + importo.rightJustified(15)
            + QStringLiteral("0").rightJustified(15) + importo.rightJustified(16);
    };
    for (int pagina = 1; pagina <= 9; ++pagina) {
        QStringList attesa = intestazione(pagina);
        // Page 2, for example, runs from entry 62 to entry 122.
        for (int n = (pagina - 1) * 61 + 1; n <= pagina * 61; ++n) attesa.append(voce(n));
        attesa.append(kRegola);
        EXPECT_EQ(righe(p.at(pagina - 1)), righe(attesa)) << "page " << pagina;
    }
    EXPECT_EQ(righe(p.at(9)), righe(intestazione(10) + QStringList({ voce(550), kRegola })));
    // One more than the 93 of a page with a single digit: the number grows to the right and the
    // text before it stays put.
    EXPECT_EQ(p.at(9).at(1).size(), 94);
    EXPECT_TRUE(p.at(9).at(1).endsWith(QStringLiteral("Pag.  10")));
}

// A blank line that opens a mastro's group, and the one between the two passes, carry the
// counter past the limit before the page test runs.
TEST_F(StampaPiano, InterruzioneDiPaginaNellOrdinePerMastro)
{
    pianoPiccolo();
    // Must come after SetUp, which sets 65. Each full page then has eight body rows, the limit
    // less four, just as 65 gives 61; empty rows count among the eight.
    gRighePagina = 12;
    stampa(false, true, true);
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(righe(p.at(0)),
        righe(intestazione(1)
            + QStringList(
                { vuota, cassa, banche, popolare, vuota, crediti, clienti, bianchi, kRegola })));
    EXPECT_EQ(righe(p.at(1)),
        righe(intestazione(2)
            + QStringList(
                { vuota, debiti, fornitori, verdi, neri, vuota, vuota, costi, kRegola })));
    // The last five of 21 body rows (8 + 8 + 5). SPESE GENERALI opens the page without its mastro
    // being printed again and without an empty row, since it continues the group of COSTI.
    EXPECT_EQ(righe(p.at(2)),
        righe(intestazione(3)
            + QStringList({ spese, cancelleria, vuota, ricavi, vendite, kRegola })));
}

// A name longer than its column is cut there, and every amount ends under its title; an amount
// wider than its column keeps its digits and takes only blanks, never the column before.
TEST_F(StampaPiano, OgniImportoStaNellaSuaColonna)
{
    const char* nome = "RAGIONE SOCIALE DEL CLIENTE LUNGA 40 CH";
    Voce lungo { "00050", "000040000500050", nome, "c", "p", -12345678901.0, 98765432109.0, 0 };
    Voce enorme { "00051", "000040000500051", "ENORME", "c", "p", 0, 0, 1234567890123.0 };
    scrivi(kPiano[3]);
    scrivi(kPiano[4]);
    scrivi(lungo);
    scrivi(enorme);
    ASSERT_EQ(std::string(nome).size(), 39u);
    // Forty characters, ten more than the column shows; the cut leaves "RAGIONE SOCIALE DEL
    // CLIENTE LU".
    const QString quaranta = QString::fromLatin1(nome) + QLatin1Char('X');

    // The columns' ends: the titles' ends in the order by mastro, one less alphabetically.
    const QString titoli = intestazione(1).last();
    // Taken from the titles instead of being written as numbers, so the check ties amounts to
    // headings: 47, 62, 77 and 93.
    const int fine[4] = { int(titoli.indexOf(QLatin1String("iniz."))) + 5,
        int(titoli.indexOf(QLatin1String("dare"))) + 4,
        int(titoli.indexOf(QLatin1String("avere"))) + 5, int(titoli.size()) };
    ASSERT_EQ(fine[3], 93);
    // Each amount must end exactly at its column's end, and the next character must be a blank or
    // the end of the row. The second check catches an amount that runs on into the next column.
    const auto controlla = [&](const QString& riga, int spostamento, const QString& descr,
                               const QStringList& importi) {
        SCOPED_TRACE(riga.toStdString());
        EXPECT_TRUE(riga.startsWith(descr));
        for (int i = 0; i < 4; ++i) {
            const int f = fine[i] - spostamento;
            EXPECT_EQ(riga.mid(f - importi[i].size(), importi[i].size()), importi[i]) << i;
            EXPECT_TRUE(f == riga.size() || riga.at(f) == QLatin1Char(' ')) << i;
        }
    };
    const QStringList importiLungo = { "-12.345.678.901", "98.765.432.109", "0", "86.419.753.208" };

    {
        RecPc r;
        QString vi, pk;
        // Reads the record first so that the rewrite changes the description alone and keeps code,
        // level and amounts.
        ASSERT_EQ(VmxGet(hPc, 0, 1, QStringLiteral("00050"), vi, pk, r), 0);
        r.descrizione = quaranta;
        ASSERT_EQ(VmxPut(hPc, QStringLiteral("00050"), r, 2), 0);
    }
    stampa(false, true, false);
    QStringList p = pagine().at(0);
    // Row 8 follows the five heading lines, an empty row, CREDITI and CLIENTI; ENORME is row 9.
    controlla(p.at(8), 0, QStringLiteral("  ") + quaranta.left(30), importiLungo);
    EXPECT_EQ(p.at(8).size(), 93);
    // Amounts of 13 digits are wider than their columns: they keep every digit, and the
    // progressive debit before them keeps its place.
    const QString grande = QStringLiteral("1.234.567.890.123");
    // The debit's 0 stands at index 61. Ending at column 77, the 17 characters of the credit would
    // start at index 60 and cover it, so the amount has to move to the right instead.
    EXPECT_EQ(p.at(9).mid(60, 2), QStringLiteral(" 0")) << p.at(9).toStdString();
    EXPECT_TRUE(p.at(9).contains(QStringLiteral(" ") + grande + QStringLiteral(" -") + grande))
        << p.at(9).toStdString();

    stampa(true, true, false);
    p = pagine().at(0);
    // The row is searched for, as its place depends on the sorting; the check after the loop stops
    // the test if it isn't there, before at(i) goes out of range.
    int i = 0;
    while (i < p.size() && !p.at(i).startsWith(QLatin1String(" RAGIONE"))) ++i;
    ASSERT_LT(i, p.size());
    controlla(p.at(i), 1, QStringLiteral(" ") + quaranta.left(30), importiLungo);
    EXPECT_EQ(p.at(i).size(), 92);
}

// The defaults matter to the Return test, which prints without touching an option and so gets the
// order by mastro.
TEST_F(StampaPiano, LaFinestraSiApreConIValoriDiProgetto)
{
    STPC* w = apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa Piano dei Conti"));
    EXPECT_TRUE(w->Option2->isChecked());
    EXPECT_FALSE(w->Option1->isChecked());
    for (QCheckBox* c : { w->Check1, w->Check2, w->Check3 }) EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(STPC::Apri(), w) << "one window at a time";
    EXPECT_EQ(principale.area()->subWindowList().size(), 1);
    menu::Clic(QStringLiteral("md5"));
    EXPECT_EQ(principale.area()->subWindowList().size(), 1) << "the menu item brings it forward";
    EXPECT_EQ(principale.area()->activeSubWindow()->widget(), w);
}

// Escape is pressed on a checkbox, not on the window, so it has to work from inside a control.
// With nothing printed, the preview must not even have been loaded.
TEST_F(StampaPiano, AnnullaChiudeSenzaStampare)
{
    pianoPiccolo();
    QPointer<STPC> w = apri();
    w->Check1->setChecked(true);
    QTest::keyClick(w->Check1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa.pdf().isEmpty());

    // The QPointer went null above and now takes a new window, so the box checked earlier must not
    // show.
    w = apri();
    EXPECT_FALSE(w->Check1->isChecked()) << "a new opening starts from the design defaults";
}

TEST_F(StampaPiano, InvioStampaSullaStampantePdf)
{
    pianoPiccolo();
    QPointer<STPC> w = apri();
    w->Check1->setFocus();
    QTest::keyClick(w->Check1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    ASSERT_EQ(casa.pdf(), QStringList({ "PianoDeiConti_20260114-093000.pdf" }));
    // Read from the file itself, which shows that the text reached the PDF and not only the
    // surface.
    const QStringList testo = paginePdf(casa.percorso() + QLatin1Char('/') + casa.pdf().at(0));
    ASSERT_EQ(testo.size(), 1);
    EXPECT_TRUE(testo.at(0).contains(QStringLiteral("PIANO DEI CONTI")));
    EXPECT_TRUE(testo.at(0).contains(QStringLiteral("ROSSI MARIO S.P.A.")));
    // The two blanks of indent are trimmed from the expected row; the blanks between the columns
    // still have to match.
    EXPECT_TRUE(testo.at(0).contains(popolare.trimmed())) << testo.at(0).toStdString();
    ASSERT_NE(ANTEP::Caricata(), nullptr) << "a direct print leaves the preview loaded";
    EXPECT_FALSE(ANTEP::Caricata()->isVisible());
    EXPECT_FALSE(ANTEP::Caricata()->vsPrinter->Anteprima());
}

TEST_F(StampaPiano, LAnteprimaMostraIlDocumentoEPoiLaFinestraSiChiude)
{
    pianoPiccolo();
    ModaleProva modale;
    QStringList mostrato;
    QPointer<STPC> dietro;
    bool aperta = false;
    // Registered before the print because the preview holds up the click on OK until it closes.
    // The text and the state of the window behind are taken in here, as both objects are gone by
    // the time stampa returns.
    modale.quandoAperta([&](QWidget* w) {
        auto* a = qobject_cast<ANTEP*>(w);
        mostrato = a->vsPrinter->TestoPagina(1);
        aperta = !dietro.isNull() && dietro->isVisible();
        // Closes the preview, which also unloads it: no file is written and Caricata is null
        // afterwards.
        QTest::mouseClick(a->Command3, Qt::LeftButton);
    });
    dietro = apri();
    stampa(false, false, false, true);
    EXPECT_EQ(mostrato.mid(5, 2), QStringList({ vuota, cassa }));
    EXPECT_TRUE(aperta) << "the print window stays open behind the preview";
    EXPECT_TRUE(casa.pdf().isEmpty());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
}

// A read that fails is told, and the chart read in part is not printed.
TEST_F(StampaPiano, UnaLetturaFallitaNonDaIlProspetto)
{
    pianoPiccolo();
    RisponditoreProva risposte;
    // Set after the chart is written and before the print. The window still closes on this path,
    // as stampa checks that too.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14, 3);
    stampa(true, false, false);
    EXPECT_EQ(SegnalazioniArchivio(risposte),
        QStringList { QStringLiteral("lettura dati/piano conti/3157") });
    EXPECT_TRUE(casa.pdf().isEmpty());
}
