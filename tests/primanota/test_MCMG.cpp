/*
 * Drives the MCMG window as a user would, by typing, clicking and moving the focus, then checks
 * the boxes, the Griglia arrays, the messages and the stored records. A fresh window is built for
 * each test on top of the AziendaScelta data. Boxes show one page of twenty rows, while the
 * Griglia arrays hold the entries of every page, so some tests fill the arrays directly to reach
 * an entry or skip a box's own check. Refusals and failures are proved by comparing istantanea()
 * before and after the save. Messages and beeps collect in risponditore, which several tests read
 * as differences.
 */
#include "archivi.h"
#include "finestra.h"

#include "archivio/copie.h"
#include "conti/piano.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/spin.h"
#include "primanota/generici/MCMG.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/tenuta.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// Owns the window and the global state it depends on. Tests reach the widgets through w and share
// the small typing and clicking helpers below.
class FinestraMCMG : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // The date and the mask must be in place before the window is built, because it opens with
        // the mask already in TEXT1. An untouched TEXT1 later takes gOggi when the focus leaves
        // it.
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        w = new MCMG;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // A test may already have closed and destroyed the window. The QPointer is then null and
        // deleting null does nothing.
        delete w.data();
        // Search dialogs and injected failures are global, so they are cleared here even when an
        // ASSERT ended the test early. Otherwise they would carry over into the next test.
        ricerca::Imposta(QStringLiteral("ricerca6"), {});
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Fills the four heading boxes in the order a user meets them. The description alone is read
    // as UTF-8, so it may hold accented letters; the other three are plain digits and slashes.
    void testata(const char* data, const char* numero, const char* dataDoc, const char* descr)
    {
        digita(w->TEXT1, QString::fromLatin1(data));
        digita(w->text2, QString::fromLatin1(numero));
        digita(w->text3, QString::fromLatin1(dataDoc));
        digita(w->text4, QString::fromUtf8(descr));
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // True clicks su and moves to the next page, false clicks giu and moves back. The click also
    // takes the focus from the current box, which makes that box store its value first.
    void pagina(bool su)
    {
        QTest::mouseClick(su ? w->Spin1->su() : w->Spin1->giu(), Qt::LeftButton);
    }
    // The row labels carry the entry number, counted from 1 across pages, so the first and last of
    // them prove which page is on screen.
    QStringList etichette() const
    {
        QStringList out;
        for (QLabel* l : w->LabelX) out << l->text();
        return out;
    }

    // Goes null by itself when the window is destroyed, which the cancel test relies on.
    QPointer<MCMG> w;
};

TEST_F(FinestraMCMG, SiApreConLaMascheraDellAnnoEVentiRighe)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione movimento generico"));
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->LabelConto->text(), QStringLiteral("Sottoconto"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Descrizione  movimento:"));
    EXPECT_EQ(etichette().first(), QStringLiteral("1"));
    EXPECT_EQ(etichette().last(), QStringLiteral("20"));
    EXPECT_EQ(w->pagina(), 0);
    EXPECT_EQ(w->Spin1->toolTip(), QStringLiteral("Pagina precedente/seguente"));
    for (const QString& c : w->GrigliaConto) EXPECT_EQ(c, QString());
}

// Rows 1, 3 and 7 and row 85 (page 5) saved, read back whole, and the window ready again.
TEST_F(FinestraMCMG, RegistraLeRigheConIlTestoDelleCaselleEPulisceLaFinestra)
{
    // The counters are read before the save, so that the expected keys are relative to whatever
    // the test data already holds.
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    const qint32 dati = contatore(QStringLiteral("dati")).numero;
    testata("15/06/2001", "42", "10/06/2001", "Giroconto");
    digitaRiga(w, 0, QStringLiteral("Abbuoni su acquisti"), QStringLiteral("rif.1"), 1500, 0);
    digitaRiga(w, 2, QStringLiteral("Iva acquisti"), QString(), 0, 1000);
    digitaRiga(w, 6, QStringLiteral("Abbuoni su vendite"), QString(), 0, 300);
    // Four clicks lead from page 0 to page 4. Row index 4 there is entry 4 * 20 + 4 = 84, shown to
    // the user as 85.
    for (int i = 0; i < 4; ++i) pagina(true);
    EXPECT_EQ(w->pagina(), 4);
    digitaRiga(w, 4, QStringLiteral("Iva vendite"), QStringLiteral("ultima"), 0, 200);
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    // The empty rows between the filled ones leave no gap: four records with consecutive keys, in
    // grid order.
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    // All the lines of one registration share the number of its first line. With the counter at
    // mc, the keys run from mc + 1 to mc + 4 but numreg stays mc + 1.
    const QString numreg = QString::number(mc + 1);
    const char* conti[] = { "00015", "00011", "00020", "00012" };
    // The saved description is the heading text, a space, then the row's own text. The space stays
    // when the row has none, hence the trailing blank in the two middle lines.
    const char* descrizioni[]
        = { "Giroconto rif.1", "Giroconto ", "Giroconto ", "Giroconto ultima" };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i].first, chiaveMc(mc + 1 + i));
        const RecMc& m = righe[i].second;
        EXPECT_EQ(m.numreg, numreg);
        EXPECT_EQ(m.numdoc, QStringLiteral("000042"));
        EXPECT_EQ(m.datareg, QStringLiteral("20010615"));
        EXPECT_EQ(m.datadoc, QStringLiteral("20010610"));
        EXPECT_EQ(m.conto, QLatin1String(conti[i]));
        // The key is account, document date and six-digit document number joined without
        // separators: 00015, 20010610 and 000042 give 0001520010610000042. The two keys below use
        // the registration date instead.
        EXPECT_EQ(m.partita, QLatin1String(conti[i]) + QStringLiteral("20010610000042"));
        EXPECT_EQ(m.contodata, QLatin1String(conti[i]) + QStringLiteral("20010615"));
        EXPECT_EQ(m.datanumero, QStringLiteral("20010615000042"));
        EXPECT_EQ(m.descrizione, QString::fromLatin1(descrizioni[i]));
        EXPECT_EQ(m.tipo, QStringLiteral("mg"));
    }
    EXPECT_EQ(righe[0].second.dare, 1500);
    EXPECT_EQ(righe[3].second.avere, 200);
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    EXPECT_EQ(digitate[0].first, chiaveStr(dati + 1));
    // This archive keeps the row as typed, with the account's description and not its code, and
    // the amounts as text with a leading blank where a sign would stand.
    EXPECT_EQ(
        digitate[0].second, (RecTt { numreg, "Abbuoni su acquisti", "rif.1", " 1500", " 0" }));
    EXPECT_EQ(digitate[3].second, (RecTt { numreg, "Iva vendite", "ultima", " 0", " 200" }));
    // Both counters move by one per saved line, not by one per registration.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 4);
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, dati + 4);
    // One debit of 1500 has to show on 00015 and also on 00009 and 00003. On 00008 the two Iva
    // credits add up, 1000 + 200 = 1200, and the 300 of the other credit line stays out.
    EXPECT_EQ(contoPc(QStringLiteral("00015")).progdare, 1500);
    EXPECT_EQ(contoPc(QStringLiteral("00009")).progdare, 1500);
    EXPECT_EQ(contoPc(QStringLiteral("00003")).progdare, 1500);
    EXPECT_EQ(contoPc(QStringLiteral("00008")).progavere, 1200);

    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // Saving empties the boxes and the grid but does not go back to the first page.
    EXPECT_EQ(w->pagina(), 4);
    for (QLineEdit* c : { static_cast<QLineEdit*>(w->text2), static_cast<QLineEdit*>(w->text3),
             static_cast<QLineEdit*>(w->text4) })
        EXPECT_EQ(c->text(), QString());
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(w->conto[r]->text(), QString());
        EXPECT_EQ(w->dare[r]->text(), QString());
    }
    // The arrays have 101 entries, one more than the five pages of twenty can show, and the last
    // one is cleared too.
    for (int e = 0; e < 101; ++e) {
        EXPECT_EQ(w->GrigliaConto[e], QString());
        EXPECT_EQ(w->GrigliaAvere[e], 0);
    }
}

// Only the registration date is typed, so this also fixes what the other empty heading boxes
// become: an empty number is saved as six zeros, and an empty description leaves just the joining
// blank.
TEST_F(FinestraMCMG, LaDataDelDocumentoVuotaPrendeQuellaDellaRegistrazione)
{
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 10, 0);
    digitaRiga(w, 1, QStringLiteral("Iva vendite"), QString(), 0, 10);
    registra();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].second.datadoc, QStringLiteral("20010615"));
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000000"));
    EXPECT_EQ(righe[0].second.descrizione, QStringLiteral(" "));
}

// One grid and the outcome expected from saving it. Entries are indexes into the Griglia arrays,
// counted from 0, so they may lie on any page.
struct CasoSaldo {
    const char* nome;
    std::vector<std::tuple<int, const char*, double, double>>
        righe; // entry, account, debit, credit
    const char* messaggio; // nullptr: accepted
    const char* titolo;
    // Tells apart the two accepted outcomes: an accepted grid with nothing in it must leave the
    // archives unchanged, one with lines must change them.
    bool scrive = false; // accepted with lines to write
};

// Found by googletest through argument-dependent lookup, so it must stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoSaldo& c, std::ostream* os)
{
    *os << c.nome;
}

class SaldoMCMG : public FinestraMCMG, public ::testing::WithParamInterface<CasoSaldo> { };

// A refused grid writes nothing and moves no counter; the window keeps what was typed.
TEST_P(SaldoMCMG, RifiutaOScrive)
{
    const CasoSaldo& caso = GetParam();
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    // The arrays are filled directly, because the boxes would refuse some of these accounts when
    // the focus leaves and show only the first page.
    for (const auto& [e, conto, dare, avere] : caso.righe) {
        w->GrigliaConto[e] = QString::fromUtf8(conto);
        w->GrigliaDare[e] = dare;
        w->GrigliaAvere[e] = avere;
    }
    const QStringList prima = istantanea();
    registra();
    if (!caso.messaggio) {
        EXPECT_TRUE(risponditore.boxes().isEmpty());
        // Checks both directions at once: with scrive true the snapshots must differ, with scrive
        // false they must be equal.
        EXPECT_EQ(istantanea() == prima, !caso.scrive);
        return;
    }
    EXPECT_TRUE(istantanea() == prima);
    // Stops here if no box appeared, since the lines below read the last one.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(caso.messaggio));
    EXPECT_EQ(risponditore.ultimo().titolo, QString::fromUtf8(caso.titolo));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    for (const auto& [e, conto, dare, avere] : caso.righe)
        EXPECT_EQ(w->GrigliaConto[e], QString::fromUtf8(conto));
}

// Each kind of error is looked for over the whole grid before the next kind. In
// ilPassoVinceSullaRiga entry 1 has an account without an amount, yet the message is about entry
// 49, whose amount has no account. A single blank counts as no account. In quadrata the second
// line is entry 99, the last one that is saved. In sbilancio 1000 - 900 leaves 100, shown with a
// leading blank.
INSTANTIATE_TEST_SUITE_P(Casi, SaldoMCMG,
    ::testing::Values(CasoSaldo { "grigliaVuota", {}, nullptr, nullptr },
        CasoSaldo { "quadrata", { { 0, "Iva acquisti", 100, 0 }, { 99, "Iva vendite", 0, 100 } },
            nullptr, nullptr, true },
        CasoSaldo { "ilPassoVinceSullaRiga", { { 1, "Iva acquisti", 0, 0 }, { 49, "", 100, 0 } },
            "E' STATO INSERITO UN IMPORTO MA NON IL CONTO", "Errore" },
        CasoSaldo { "unBlankNonEUnConto", { { 0, " ", 100, 0 }, { 1, "Iva vendite", 0, 100 } },
            "E' STATO INSERITO UN IMPORTO MA NON IL CONTO", "Errore" },
        CasoSaldo { "contoSenzaImporto", { { 3, "Iva acquisti", 0, 0 } },
            "E' STATO INSERITO UN CONTO MA NON L'IMPORTO", "Errore" },
        CasoSaldo { "dareEAvere", { { 3, "Iva acquisti", 5, 5 } },
            "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", "Errore" },
        CasoSaldo { "sbilancio", { { 0, "Iva acquisti", 1000, 0 }, { 1, "Iva vendite", 0, 900 } },
            " 100", "SBILANCIO" },
        // Entry 100 is never shown, tested or saved.
        CasoSaldo { "voceCento", { { 100, "", 7, 0 } }, nullptr, nullptr }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FinestraMCMG, GrigliaVuotaNonMuoveIContatori)
{
    // A valid date is typed first, so that the empty grid is the sole reason why nothing is
    // written.
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// One text typed in TEXT1 and what leaving the box must do: the text left behind, the message with
// its style and title, the beeps, and where the focus ends.
struct CasoData {
    const char* nome;
    const char* testo; // typed over the box; nullptr: left untouched
    const char* dopo; // the box's text afterwards
    const char* messaggio; // nullptr: none
    int stile;
    const char* titolo;
    int beeps;
    bool resta; // the focus stays in the box
};

void PrintTo(const CasoData& c, std::ostream* os)
{
    *os << c.nome;
}

class DataMCMG : public FinestraMCMG, public ::testing::WithParamInterface<CasoData> { };

TEST_P(DataMCMG, RegistrazioneLasciata)
{
    const CasoData& c = GetParam();
    // A null testo and an empty one are different cases: null leaves the opening mask alone, while
    // an empty text replaces it.
    if (c.testo) digita(w->TEXT1, QString::fromLatin1(c.testo));
    lascia(w);
    EXPECT_EQ(w->TEXT1->Text(), QString::fromLatin1(c.dopo));
    if (c.messaggio) {
        ASSERT_EQ(risponditore.boxes().size(), 1);
        EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(risponditore.ultimo().stile, c.stile);
        EXPECT_EQ(risponditore.ultimo().titolo, QString::fromUtf8(c.titolo));
    } else {
        EXPECT_TRUE(risponditore.boxes().isEmpty());
    }
    EXPECT_EQ(risponditore.beeps(), c.beeps);
    // Compared as a bool, so a case fails both when the focus wrongly leaves and when it wrongly
    // stays.
    EXPECT_EQ(QApplication::focusWidget() == w->TEXT1, c.resta);
}

// A date that does not exist beeps and holds the focus; a real date in another year only shows a
// message and lets the focus go. The untouched mask becomes today's date, but an emptied box is an
// error and ends as a mask without the year.
INSTANTIATE_TEST_SUITE_P(Casi, DataMCMG,
    ::testing::Values(
        CasoData { "intattaPrendeOggi", nullptr, "15/06/2001", nullptr, 0, "", 0, false },
        CasoData { "valida", "02/01/2001", "02/01/2001", nullptr, 0, "", 0, false },
        CasoData { "trentunoAprile", "31/04/2001", "31/04/2001", "La data inserita non è valida",
            48, "Errore", 1, true },
        CasoData {
            "vuota", "", "__/__/____", "La data inserita non è valida", 48, "Errore", 1, true },
        CasoData { "altroAnno", "10/05/2000", "10/05/2000",
            "L'anno inserito non corrisponde all'anno di lavoro", 64, "Zelvo", 0, false }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FinestraMCMG, UnaDataGiaStampataNelGiornaleAvvisaSoltanto)
{
    // The stored journal date is in year-month-day order and equals the date typed below, so this
    // is the boundary case: a date equal to the last printed one already brings the warning.
    ASSERT_EQ(
        VmxPut(hPr, QStringLiteral("giornale"), RecPr { 0, QStringLiteral("20010630") }, 0), 0);
    digita(w->TEXT1, QStringLiteral("30/06/2001"));
    lascia(w);
    EXPECT_EQ(risponditore.testi(),
        QStringList(QStringLiteral("Il giornale di contabilità è stato stampato al 30/06/2001")));
    // The warning does not hold the focus, unlike an invalid date.
    EXPECT_EQ(QApplication::focusWidget(), w->text4);
}

TEST_F(FinestraMCMG, LaDataDelDocumentoRiceveLaMascheraEPrendeQuellaDellaRegistrazione)
{
    digita(w->TEXT1, QStringLiteral("12/03/2001"));
    // The text put here must be gone once the box gets the focus, since entering it writes the
    // mask over whatever was there.
    w->text3->setText(QStringLiteral("qualcosa"));
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
    // Leaving with the mask untouched copies the registration date. A text that was typed is
    // checked instead, and keeps the focus if it is not a date.
    lascia(w);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("12/03/2001"));
    digita(w->text3, QStringLiteral("99/99/2001"));
    lascia(w);
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(QApplication::focusWidget(), w->text3);
}

TEST_F(FinestraMCMG, IlNumeroPrendeSoloSeiCifre)
{
    w->text2->setFocus();
    // Of these six keys 4 and 2 are kept; the letter, the minus, the point and the space are each
    // refused with a beep, which makes four.
    QTest::keyClicks(w->text2, QStringLiteral("4a-. 2"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(risponditore.beeps(), 4);
    // With 42 already in the box four more digits fit, so 5 and 6 are dropped. The limit is
    // silent: the beeps are still four at the end, after Backspace too.
    QTest::keyClicks(w->text2, QStringLiteral("123456"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("421234"));
    QTest::keyClick(w->text2, Qt::Key_Backspace);
    EXPECT_EQ(w->text2->text(), QStringLiteral("42123"));
    EXPECT_EQ(risponditore.beeps(), 4);
}

struct CasoConto {
    const char* testo;
    bool accettato;
};

TEST_F(FinestraMCMG, IlContoAccettaSoloLeVociCheSiRegistrano)
{
    // Of the names in the chart just the lowest level can be registered. An empty or blank box is
    // accepted, so that a row can be left or cleared.
    const CasoConto casi[] = {
        { "Iva acquisti", true }, // sottoconto
        { "Crediti", false }, // mastro
        { "Crediti clienti", false }, // conto
        { "Nessun conto", false },
        { "", true },
        { " ", true },
    };
    // Differs from the first case's text, so that case passes only if leaving the box really
    // stores it.
    w->GrigliaConto[0] = QStringLiteral("prima");
    for (const CasoConto& c : casi) {
        SCOPED_TRACE(c.testo);
        const int beeps = risponditore.beeps();
        digita(w->conto[0], QString::fromUtf8(c.testo));
        // Moving to the next box is what triggers the check. A refusal brings the focus back to
        // conto[0] and leaves the refused text out of the grid.
        w->agg[0]->setFocus(Qt::TabFocusReason);
        if (c.accettato) {
            EXPECT_EQ(w->GrigliaConto[0], QString::fromUtf8(c.testo));
            EXPECT_EQ(QApplication::focusWidget(), w->agg[0]);
        } else {
            EXPECT_EQ(risponditore.beeps(), beeps + 1);
            EXPECT_EQ(QApplication::focusWidget(), w->conto[0]);
            EXPECT_NE(w->GrigliaConto[0], QString::fromUtf8(c.testo));
        }
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// A row's account the chart lacks is refused; the window's "Nuovo sottoconto" is pressed by its
// access key as by a click, with the registration still on screen. Once the account is registered
// meanwhile, the refusal is over: each way of pressing "&Registra" saves the registration with it,
// with no box.
TEST_F(FinestraMCMG, UnContoCreatoNelFrattempoFinisceIlRifiuto)
{
    int nuovi = 0;
    // Counts the button's own signal, so the access key is proved to reach it whatever the button
    // then does.
    QObject::connect(w->Command3, &QPushButton::clicked, w, [&nuovi] { ++nuovi; });
    // The new accounts borrow the mastro and conto of an existing one, so that they hang under
    // accounts the chart already has.
    const RecPc modello = contoPc(QStringLiteral("00015"));
    // The second way sends Alt+R to the account box itself, so the save starts while the refused
    // box has the focus.
    const struct {
        const char* nome;
        std::function<void()> premi;
    } pressioni[] = {
        { "clic", [this] { QTest::mouseClick(w->Command1, Qt::LeftButton); } },
        { "tasto di accesso",
            [this] { QTest::keyClick(w->conto[1], Qt::Key_R, Qt::AltModifier); } },
    };
    int n = 0;
    for (const auto& p : pressioni) {
        SCOPED_TRACE(p.nome);
        // Each round needs an account the chart still lacks, so the name and the number change
        // with n: 00091 first, then 00092.
        const QString descrizione = QStringLiteral("Spese nuove ") + QString::number(++n);
        const QString numero = QStringLiteral("0009") + QString::number(n);
        testata("15/06/2001", "42", "10/06/2001", "Spese");
        digitaRiga(w, 0, QStringLiteral("Abbuoni su vendite"), QString(), 10, 0);
        digitaRiga(w, 1, QString(), QString(), 0, 10);
        digita(w->conto[1], descrizione);
        const int beeps = risponditore.beeps();
        // The account is not in the chart yet, so Tab must be refused with one beep and the focus
        // kept. The rest of the round depends on this refusal.
        QTest::keyClick(w->conto[1], Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->conto[1]);
        ASSERT_EQ(risponditore.beeps(), beeps + 1);

        QTest::keyClick(w->conto[1], Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(nuovi, n) << "the access key does what a click does";
        // Written straight to the chart, not through the window, which therefore has to look the
        // account up again when saving.
        scriviVoce(
            numero, vocePiano(descrizione, QStringLiteral("s"), modello.mastro, modello.conto));
        // Puts the focus back in the refused box, so that both ways of saving start from the same
        // place.
        w->conto[1]->setFocus();

        const int mc = contatore(QStringLiteral("mc")).numero;
        const qsizetype boxes = risponditore.boxes().size();
        const int prima = risponditore.beeps();
        p.premi();
        EXPECT_EQ(risponditore.boxes().size(), boxes)
            << risponditore.testi().join('|').toStdString();
        EXPECT_EQ(risponditore.beeps(), prima);
        ASSERT_EQ(contatore(QStringLiteral("mc")).numero, mc + 2);
        const auto righe = records<RecMc>(catalogo::mc);
        // The second round also finds the lines saved by the first, so the size is a minimum and
        // the new line is read from the end.
        ASSERT_GE(righe.size(), 2);
        EXPECT_EQ(righe.last().second.conto, numero);
        EXPECT_EQ(righe.last().second.avere, 10);
        EXPECT_EQ(w->conto[1]->text(), QString()) << "the window is ready for the next one";
    }
}

TEST_F(FinestraMCMG, LePagineMostranoLeVociAlLoroPosto)
{
    digitaRiga(w, 2, QStringLiteral("Iva acquisti"), QStringLiteral("terza"), 1500, 0);
    // The spin takes the focus: the credit box of row 3 stores under page 0 first.
    digita(w->avere[2], QStringLiteral("7"));
    pagina(true);
    EXPECT_EQ(w->GrigliaAvere[2], 7);
    EXPECT_EQ(w->pagina(), 1);
    EXPECT_EQ(etichette().first(), QStringLiteral("21"));
    EXPECT_EQ(etichette().last(), QStringLiteral("40"));
    EXPECT_EQ(w->conto[2]->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->conto[0]);
    // Row index 2 on page 1 is entry 20 + 2 = 22; entry 2 of the first page must not be touched.
    digitaRiga(w, 2, QStringLiteral("Iva vendite"), QString(), 0, 5);
    pagina(false);
    EXPECT_EQ(w->conto[2]->text(), QStringLiteral("Iva acquisti"));
    EXPECT_EQ(w->agg[2]->text(), QStringLiteral("terza"));
    EXPECT_EQ(w->dare[2]->Value(), 1500);
    EXPECT_EQ(w->dare[2]->text(), QStringLiteral("1.500"));
    EXPECT_EQ(w->GrigliaConto[22], QStringLiteral("Iva vendite"));
    EXPECT_EQ(w->GrigliaAvere[22], 5);
    // Already on page 0, so this click must change nothing. In the same way six clicks up from
    // here stop at page 4, entries 81 to 100.
    pagina(false);
    EXPECT_EQ(w->pagina(), 0);
    for (int i = 0; i < 6; ++i) pagina(true);
    EXPECT_EQ(w->pagina(), 4);
    EXPECT_EQ(etichette().first(), QStringLiteral("81"));
    EXPECT_EQ(etichette().last(), QStringLiteral("100"));
}

TEST_F(FinestraMCMG, F5ConsegnaIlTestoEF9PortaLaRigaDeiPiuUsati)
{
    ModaleProva modale;
    // Both searches open a plain dialog here, so the test decides the answer in place of a real
    // search window.
    for (const char* nome : { "ricerca6", "RICERCAF" })
        ricerca::Imposta(QLatin1String(nome), [] { return new QDialog; });
    QString chiave, durante;
    // Prepares the answer for the next dialog and notes the search key and the box's text at the
    // moment it opens. The choice is captured by copy, because the inner function runs after this
    // one has returned.
    const auto sceglie = [&](const QString& scelta) {
        modale.quandoAperta([&, scelta](QWidget* f) {
            chiave = gChiaveRicerca;
            durante = w->conto[1]->text();
            gRisultatoRicerca = scelta;
            qobject_cast<QDialog*>(f)->accept();
        });
    };
    digita(w->conto[1], QStringLiteral("Iva"));
    sceglie(QStringLiteral("Iva acquisti"));
    // F5 hands the typed text over as the search key and empties the box before the dialog opens;
    // the result is then written into the box.
    QTest::keyClick(w->conto[1], Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Iva"));
    EXPECT_EQ(durante, QString());
    EXPECT_EQ(w->conto[1]->text(), QStringLiteral("Iva acquisti"));

    // An empty result leaves the box empty: the text typed before F5 is not put back.
    sceglie(QString());
    QTest::keyClick(w->conto[1], Qt::Key_F5);
    EXPECT_EQ(w->conto[1]->text(), QString());

    // A marker value: F9 must leave the search key alone, and it keeps the box's text while the
    // dialog is open.
    gChiaveRicerca = QStringLiteral("niente");
    digita(w->conto[1], QStringLiteral("Ab"));
    // F9 returns a whole line, the description padded to 40 characters followed by the account
    // code. The window has to split it to find the account.
    sceglie(QStringLiteral("Iva vendite").leftJustified(40) + QStringLiteral("00012"));
    QTest::keyClick(w->conto[1], Qt::Key_F9);
    mostraAttiva(w);
    EXPECT_EQ(durante, QStringLiteral("Ab"));
    EXPECT_EQ(chiave, QStringLiteral("niente"));
    w->agg[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->agg[1]);
    // Trimmed, because the padding of the line may still follow the description.
    EXPECT_EQ(w->GrigliaConto[1].trimmed(), QStringLiteral("Iva vendite"));
    EXPECT_EQ(modale.finestre().size(), 3);

    // The line found by F9 is saved under its account.
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    w->GrigliaAvere[1] = 10;
    digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 10, 0);
    registra();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00012"));
}

TEST_F(FinestraMCMG, IlPuntoDelTastierinoScriveLaVirgola)
{
    // In a text box the keypad point is written as a comma. In an amount box it is dropped, so 1,
    // point, 5 gives 15.
    w->agg[0]->setFocus();
    QTest::keyClick(w->agg[0], Qt::Key_1);
    QTest::keyClick(w->agg[0], Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(w->agg[0], Qt::Key_5);
    EXPECT_EQ(w->agg[0]->text(), QStringLiteral("1,5"));
    // The amounts are whole lire: the box takes no decimals.
    w->dare[0]->setFocus();
    QTest::keyClick(w->dare[0], Qt::Key_1);
    QTest::keyClick(w->dare[0], Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(w->dare[0], Qt::Key_5);
    EXPECT_EQ(w->dare[0]->Value(), 15);
}

TEST_F(FinestraMCMG, UnaScritturaFallitaLasciaLaFinestraComeEra)
{
    testata("15/06/2001", "7", "15/06/2001", "Prova");
    digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 10, 0);
    digitaRiga(w, 1, QStringLiteral("Iva vendite"), QString(), 0, 10);
    const QStringList prima = istantanea();
    // Makes the write to the journal fail in the middle of a balanced save. Nothing already
    // written by that save may remain, and the typed data must survive for another try.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("mc"), 11, 1);
    registra();
    // The failure is removed before the archives are read back and the save repeated.
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(w->text2->text(), QStringLiteral("7"));
    EXPECT_EQ(w->conto[1]->text(), QStringLiteral("Iva vendite"));
    EXPECT_EQ(w->GrigliaAvere[1], 10);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    // Saved again once the disk is back.
    registra();
    // Exactly two lines: the failed attempt left none behind.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2);
}

// Another workstation holding the chart's or the journal's file longer than the save waits:
// for writing, or (the chart) so that not even its accounts can be read.
TEST_F(FinestraMCMG, UnArchivioTenutoDaUnAltraPostazioneNonFermaIlProgramma)
{
    // Sets how long a save waits for a held file, so that the lock below outlasts it.
    vmx::prova::AttesaOccupato(100);
    const struct {
        const Archivio* tenuto;
        const char* inizio;
    } casi[] = { { &catalogo::pc, "BEGIN IMMEDIATE" }, { &catalogo::mc, "BEGIN IMMEDIATE" },
        { &catalogo::pc, "BEGIN EXCLUSIVE" } };
    for (const auto& [tenuto, inizio] : casi) {
        SCOPED_TRACE(tenuto->codice);
        SCOPED_TRACE(inizio);
        testata("15/06/2001", "7", "15/06/2001", "Prova");
        digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 10, 0);
        digitaRiga(w, 1, QStringLiteral("Iva vendite"), QString(), 0, 10);
        const QStringList prima = istantanea();
        // Boxes pile up over the three cases, so only those shown after this point belong to the
        // current one.
        const qsizetype boxPrima = risponditore.boxes().size();
        {
            // Holds the file from here until lascia(), which comes before the snapshot because an
            // exclusive lock would block the reading too.
            Tenuta altra(nomeArchivio(*tenuto), inizio);
            registra();
            altra.lascia(); // the archives are read back once they can be
            EXPECT_TRUE(istantanea() == prima);
            const QStringList testi = risponditore.testi().mid(boxPrima);
            ASSERT_FALSE(testi.isEmpty());
            EXPECT_TRUE(testi.last().startsWith(QStringLiteral("Errore:  13")))
                << testi.join('|').toStdString();
            EXPECT_EQ(w->text2->text(), QStringLiteral("7"));
            EXPECT_EQ(w->conto[1]->text(), QStringLiteral("Iva vendite"));
            EXPECT_EQ(w->GrigliaAvere[1], 10);
        }
        // Earlier cases have each saved two lines, so the retry is measured as a difference.
        const qsizetype righe = records<RecMc>(catalogo::mc).size();
        registra();
        EXPECT_EQ(records<RecMc>(catalogo::mc).size(), righe + 2) << "saved once the lock is gone";
    }
}

TEST_F(FinestraMCMG, UnaDataSbagliataVieneFermataAncheAlSalvataggio)
{
    // Setting the text and calling Command1_Click() directly skips the check made when the focus
    // leaves the box, so the save has to find the bad date itself. The grid balances, 10 against
    // 10, which leaves the date as the one reason to refuse.
    w->TEXT1->setText(QStringLiteral("31/02/2001"));
    w->GrigliaConto[0] = QStringLiteral("Iva acquisti");
    w->GrigliaDare[0] = 10;
    w->GrigliaConto[1] = QStringLiteral("Iva vendite");
    w->GrigliaAvere[1] = 10;
    const QStringList prima = istantanea();
    w->Command1_Click();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

TEST_F(FinestraMCMG, AnnullaChiudeSenzaScrivere)
{
    digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 10, 0);
    const QStringList prima = istantanea();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    // Pending events are run before looking at w: the pointer goes null only when the window has
    // been destroyed, not merely hidden.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(istantanea() == prima);
}

} // namespace
