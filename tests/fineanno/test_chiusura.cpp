/*
 * Drives the three year-end steps (closing the economic accounts, closing the balance-sheet
 * accounts, the opening entry) through their windows with simulated keys and clicks, then compares
 * boxes, journal lines, progressives and year marks with what is expected. A table holds the input
 * and the expected result of each step; the parameterised tests run over its rows, while the plain
 * ones build their own situation. The failure tests share a pattern: fill the window, take a
 * snapshot, make the step fail, check that the archives are unchanged, then press OK again and see
 * it succeed. Injected faults and the hook after the choice outlive the window, so they have to be
 * cleared before the next test.
 */
#include "chiusure.h"

#include "conti/RICERCAF.h"
#include "fineanno/BAP.h"
#include "fineanno/CHE.h"
#include "fineanno/CHP.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"
#include "primanota/archivi.h"
#include "shell/ricerca.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kGia = QStringLiteral("Operazione già effettuata");
const QString kDataErrata = QStringLiteral("La data inserita non è valida");
// The comparison with the box is exact, so the space at the end belongs to the expected text.
const QString kAvvisoCHP = QStringLiteral("Solo dopo essere sicuri di avere i saldi iniziali del "
                                          "nuovo anno contabile aggiornati, confermare "
                                          "l'operazione. ");
// Expected after a successful closing of the economic accounts that wrote something; a run with
// nothing to close shows no box.
const QString kDopoCHE = QStringLiteral("L'operazione successiva è la registrazione "
                                        "dell'articolo: Profitti e perdite a utile/perdita "
                                        "d'esercizio");
// Stands for a beep in sequenza(), which keeps beeps and prompts in one order; testi() gives the
// prompts without the beeps.
const QString kBeep = RisponditoreProva::kBeep;

// The values follow the order of kCasi. marca() and nonEffettuata() treat whatever is neither CHE
// nor CHP as BAP, so a new value would silently get the opening entry's mark and message there.
enum class Passo { CHE, CHP, BAP };

// The caller owns the window returned; apri() hands it to a unique_ptr.
FinestraChiusura* crea(Passo p)
{
    switch (p) {
    case Passo::CHE:
        return new CHE;
    case Passo::CHP:
        return new CHP;
    case Passo::BAP:
        return new BAP;
    }
    // Reached only with a value outside the enum. The switch has no default label, so a compiler
    // can warn when a step is added without its case.
    return nullptr;
}

// One account of a run: its number, description and the amount its lines carry, signed as its
// balance.
struct Coppia {
    const char* conto;
    const char* descrizione;
    // Positive for a debit balance, negative for a credit one; the lines carry its absolute value,
    // on the side that stessoLato decides.
    double saldo;
};

// One step with what is typed and what must come out. The pairs of fields give the typed form and
// the stored one: "3112" over the mask becomes 20011231, "45" becomes 000045, and an empty number
// becomes 000000.
struct Caso {
    Passo passo;
    const char* nome;
    const char* data; // typed over the mask; nullptr leaves it untouched
    const char* dataArchivio;
    const char* numdoc;
    const char* numdocArchivio;
    const char* transito; // typed into the field; nullptr keeps what the window shows
    const char* numeroTransito;
    const char* tipo;
    // Carried by the line of the account itself; the transit line carries the description of the
    // account it balances.
    const char* descrizioneConto;
    // True when the account's line goes on the side of its balance, as in an opening; false when
    // it goes on the opposite side and brings the balance to zero.
    bool stessoLato;
    // In order of description, not of number, because the run writes its lines in that order: in
    // CHE 00066 comes before 00064 and 00065.
    QList<Coppia> coppie;
    QStringList boxes; // after a run
};

// Built from the box texts above, which must therefore stay defined before it in this file. The
// index matters: the parameterised tests use 0 to 2, and a later test takes element 0 as the
// closing of the economic accounts.
const Caso kCasi[] = {
    { Passo::CHE, "CHE", nullptr, "20010615", "", "000000", nullptr, "00070", "ce",
        "Chiusura a profitti e perdite", false,
        { { "00066", "Agente Rossi", 40 }, { "00064", "Fitti attivi", -250 },
            { "00065", "Spese varie", 100 } },
        { kDopoCHE } },
    { Passo::CHP, "CHP", "3112", "20011231", "45", "000045", nullptr, "00071", "cp",
        "Chiusura conto", false,
        { { "00060", "Banca", 100 }, { "00061", "Cassa", -250 },
            { "00062", "Clienti diversi", 300 } },
        { kAvvisoCHP } },
    { Passo::BAP, "BAP", "0101", "20010101", "45", "000045", "Bilancio di apertura", "00072", "ap",
        "Bilancio apertura", true,
        { { "00060", "Banca", 100 }, { "00061", "Cassa", -250 },
            { "00063", "Fornitore Bianchi", -80 } },
        {} },
};

// Pointer to the field that marks the step as done, used as ct.*marca(p) to read or set it. The
// field is empty before the step and "n" after it.
QString RecCt::*marca(Passo p)
{
    return p == Passo::CHE ? &RecCt::chiusuraeco
        : p == Passo::CHP  ? &RecCt::chiusurapat
                           : &RecCt::apertura;
}

// The message that closes a failed run, after the report of the archive error.
QString nonEffettuata(Passo p)
{
    return p == Passo::CHE
        ? QStringLiteral("La chiusura dei conti economici non è stata effettuata")
        : p == Passo::CHP
        ? QStringLiteral("La chiusura dei conti patrimoniali non è stata effettuata")
        : QStringLiteral("Il bilancio di apertura non è stato effettuato");
}

} // namespace

// Owns the one window under test, and offers the typing and pressing shared by the tests below.
class Chiusure : public ChiusureProva {
protected:
    // The window goes first, while the base fixture is still up. Faults and hook are cleared here
    // as well as in the tests, because a failed ASSERT returns early and would leave them set for
    // the next test.
    void TearDown() override
    {
        finestra.reset();
        vmx::prova::Azzera();
        fineanno::prova::DopoLaScelta({});
        ChiusureProva::TearDown();
    }

    // The new window is built before the previous one is destroyed, and the pointer returned is
    // good until the next call. Opening alone can already show a box, as CHP does.
    FinestraChiusura* apri(Passo p)
    {
        finestra.reset(crea(p));
        mostraAttiva(finestra.get());
        return finestra.get();
    }
    // Replaces the content of a field. A date field is typed over its mask, so it is not emptied
    // first; the others are selected and erased, which makes an empty text a way to clear them.
    static void digita(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus(Qt::TabFocusReason);
        if (!qobject_cast<CampoData*>(campo)) {
            campo->selectAll();
            QTest::keyClick(campo, Qt::Key_Backspace);
        }
        QTest::keyClicks(campo, testo);
    }
    // Fills the fields as the case says and presses OK with the mouse.
    void esegui(const Caso& c)
    {
        // The focus passes from field to field as the typing goes on, so the checks made on
        // leaving a field run too. That is how the untouched date of CHE becomes today's before OK
        // is pressed.
        FinestraChiusura* w = apri(c.passo);
        if (c.data) digita(w->TEXT1, QLatin1String(c.data));
        digita(w->text3, QLatin1String(c.numdoc));
        if (c.transito) digita(w->text2, QString::fromUtf8(c.transito));
        ok();
    }
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }
    // Closing hides the window but does not destroy it, so its fields can still be read
    // afterwards.
    bool chiusa() const { return finestra->isHidden(); }

    std::unique_ptr<FinestraChiusura> finestra;
};

// Runs each test once per row of kCasi; the parameter is the row's index.
class ChiusureCasi : public Chiusure, public ::testing::WithParamInterface<int> {
protected:
    // The window of the case filled in and ready for OK.
    void compila(const Caso& c)
    {
        FinestraChiusura* w = apri(c.passo);
        if (c.data) digita(w->TEXT1, QLatin1String(c.data));
        digita(w->text3, QLatin1String(c.numdoc));
        if (c.transito) digita(w->text2, QString::fromUtf8(c.transito));
        // Takes the focus out of the transit field, so the check made on leaving it has run before
        // a test injects a fault or holds an archive.
        w->text3->setFocus();
    }
    // After a failed run: the not-done box last, and one archive report, of code `codice`.
    static QString rapportoUnico(const QList<BoxRegistrato>& mostrati, Passo passo, int codice)
    {
        // EXPECT with an early return, since ASSERT cannot be used in a function that returns a
        // value. The empty string returned on failure also makes the callers' checks on the end of
        // the report fail.
        EXPECT_FALSE(mostrati.isEmpty());
        if (mostrati.isEmpty()) return QString();
        EXPECT_EQ(mostrati.last().prompt, nonEffettuata(passo));
        EXPECT_EQ(mostrati.last().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(mostrati.last().stile, vbExclamation);
        QStringList rapporti;
        for (const BoxRegistrato& b : mostrati)
            if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
                rapporti << b.prompt;
        EXPECT_EQ(rapporti.size(), 1);
        if (rapporti.size() != 1) return QString();
        EXPECT_TRUE(rapporti[0].startsWith(QStringLiteral("Errore: ") + Str(codice)));
        return rapporti[0];
    }
};

// The end of Range is excluded, so this gives 0, 1 and 2; a row added to kCasi is not tested until
// the range grows with it. The row's name becomes part of the test name, where only letters,
// digits and underscores are accepted.
INSTANTIATE_TEST_SUITE_P(Passi, ChiusureCasi, ::testing::Range(0, 3),
    [](const ::testing::TestParamInfo<int>& i) { return std::string(kCasi[i.param].nome); });

TEST_P(ChiusureCasi, OgniCoppiaDiRigheConTuttiICampiLaMarcaIlContatoreEIProgressivi)
{
    const Caso& c = kCasi[GetParam()];
    const RecCt prima = stato();
    const auto primaPc = records<RecPc>(catalogo::pc);
    esegui(c);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.testi(), c.boxes);

    const auto righe = records<RecMc>(catalogo::mc);
    // Two lines for each account, its own and the transit one. This must be an ASSERT, because the
    // loop indexes the lines up to this count.
    ASSERT_EQ(righe.size(), 2 * c.coppie.size());
    for (qsizetype i = 0; i < c.coppie.size(); ++i) {
        const Coppia& k = c.coppie[i];
        SCOPED_TRACE(k.descrizione);
        const double imp = std::abs(k.saldo);
        // With a balance of -250, a closing gives false == false, so the account is debited 250;
        // the opening gives false == true, so it is credited 250. The transit line takes the other
        // side.
        const bool dareConto = (k.saldo > 0) == c.stessoLato;
        RecMc conto;
        conto.datareg = QLatin1String(c.dataArchivio);
        conto.numdoc = QLatin1String(c.numdocArchivio);
        conto.datadoc = conto.datareg;
        conto.conto = QLatin1String(k.conto);
        conto.dare = dareConto ? imp : 0;
        conto.avere = dareConto ? 0 : imp;
        // The lines of a run share one registration number, that of the first line, while their
        // keys go on from 121.
        conto.numreg = QStringLiteral("121");
        conto.descrizione = QLatin1String(c.descrizioneConto);
        conto.contodata = conto.conto + conto.datareg;
        conto.datanumero = conto.datareg + conto.numdoc;
        conto.tipo = QLatin1String(c.tipo);
        // Copied while partita is still empty: the account's own line is expected without one, and
        // only the transit line gets it, for example 00070, 20010615 and 000000 joined together.
        RecMc transito = conto;
        transito.conto = QLatin1String(c.numeroTransito);
        transito.dare = conto.avere;
        transito.avere = conto.dare;
        transito.descrizione = QString::fromUtf8(k.descrizione);
        transito.partita = transito.conto + conto.datadoc + conto.numdoc;
        transito.contodata = transito.conto + conto.datareg;
        EXPECT_EQ(righe[2 * i].first, chiaveMc(121 + 2 * i));
        EXPECT_EQ(campiDi(righe[2 * i].second), campiDi(conto));
        EXPECT_EQ(righe[2 * i + 1].first, chiaveMc(122 + 2 * i));
        EXPECT_EQ(campiDi(righe[2 * i + 1].second), campiDi(transito));
    }
    // The counter holds the last key used: three accounts take 121 to 126, so it ends at 126.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 120 + 2 * c.coppie.size());
    // Starts from the record as it was before the run, so a change to a field other than the mark,
    // or the opening date for BAP, makes the comparison fail.
    RecCt atteso = prima;
    atteso.*marca(c.passo) = QStringLiteral("n");
    if (c.passo == Passo::BAP) atteso.dataapertura = QLatin1String(c.dataArchivio);
    EXPECT_EQ(campiDi(stato()), campiDi(atteso));

    // Each entry posted moves by its lines, each mastro and conto by its entries; the opening
    // entry posts its transit lines only.
    QHash<QString, RecPc> dopo;
    for (const auto& [k, r] : records<RecPc>(catalogo::pc)) dopo.insert(k, r);
    // Expected movement for each entry of the chart, added up from the lines actually written. In
    // BAP the transit account 00072 gets 330 in debit (250 + 80) and 100 in credit, while 00060
    // does not move.
    QHash<QString, double> piuDare, piuAvere;
    for (const auto& [k, r] : righe) {
        if (c.passo == Passo::BAP && r.conto != QLatin1String(c.numeroTransito)) continue;
        const RecPc& voce = dopo[r.conto];
        // A line counts three times: on its account, on the mastro and on the conto that the
        // account's record names.
        for (const QString& livello : { r.conto, voce.mastro, voce.conto }) {
            piuDare[livello] += r.dare;
            piuAvere[livello] += r.avere;
        }
    }
    for (const auto& [k, p] : primaPc) {
        SCOPED_TRACE(k.toStdString());
        const RecPc& d = dopo[k];
        // Entries with no line get 0 from value(), so they must be unchanged. Comparing doubles
        // exactly works because the amounts are whole numbers.
        EXPECT_EQ(d.progdare, p.progdare + piuDare.value(k));
        EXPECT_EQ(d.progavere, p.progavere + piuAvere.value(k));
        EXPECT_EQ(d.saldo, d.saldoiniz + d.progdare - d.progavere);
        // After a closing, the accounts of the nature it closes must be at zero. The levels "m"
        // and "cc" are left out, and so is the transit account, which has collected the balances.
        const bool chiusa = c.passo == Passo::CHE ? d.natura == QLatin1String("e")
            : c.passo == Passo::CHP               ? d.natura == QLatin1String("p")
                                                  : false;
        if (chiusa && d.livello != QLatin1String("m") && d.livello != QLatin1String("cc")
            && k != QLatin1String(c.numeroTransito))
            EXPECT_EQ(d.saldo, 0);
    }
}

TEST_P(ChiusureCasi, GiaEffettuataPrimaDiOgniControlloDiCampo)
{
    const Caso& c = kCasi[GetParam()];
    RecCt ct = stato();
    ct.*marca(c.passo) = QStringLiteral("n");
    // Sets the mark as if the step had been done before, leaving the rest of the record alone.
    ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
    const QStringList prima = istantanea();
    // Enter with the date untouched and the transit field empty.
    FinestraChiusura* w = apri(c.passo);
    // Emptied by code, so the focus does not move and no check on leaving a field runs. The date
    // and the transit are both unacceptable now, and the box shown proves that the mark is looked
    // at before either.
    w->text2->clear();
    QTest::keyClick(w->TEXT1, Qt::Key_Return);
    EXPECT_TRUE(chiusa());
    // CHP warns on opening, before OK is pressed, so its box comes ahead of the refusal.
    QStringList attesi = c.passo == Passo::CHP ? QStringList { kAvvisoCHP } : QStringList {};
    attesi << kBeep << kGia;
    EXPECT_EQ(risponditore.sequenza(), attesi);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(campiDi(stato()), campiDi(ct));
}

TEST_P(ChiusureCasi, GuastiIniettatiNonLascianoNullaPoiUnaCorsaRiesce)
{
    const Caso& c = kCasi[GetParam()];
    // The positions reported by the three steps start twelve apart. With the mark at +11, CHE ends
    // at 1052, just before the 1053 of CHP, so a position tells the step as well as the operation.
    const int base = c.passo == Passo::CHE ? 1041 : c.passo == Passo::CHP ? 1053 : 1065;
    struct Guasto {
        vmx::Chiamata chiamata;
        const char* archivio;
        // Calls let through before the failing one: 4 on the journal means that the fifth line
        // fails, the first of the third account, when two pairs have already been written.
        int dopo;
        // Zero or more is checked against the report. -1 leaves the position unchecked; -2 does
        // the same and also has the fault set from the hook after the choice.
        int posizione; // from the run's first position
    };
    // The third account's line; the progressives (the third entry rewritten, after all lines);
    // the mark.
    const Guasto guasti[] = {
        { vmx::Chiamata::Put, "mc", 4, 5 },
        { vmx::Chiamata::Put, "pc", 2, -1 },
        { vmx::Chiamata::Put, "ct", 0, 11 },
        { vmx::Chiamata::Get, "pc", 0, -2 },
    };
    compila(c);
    const QStringList prima = istantanea();
    const RecCt primaCt = stato();
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.posizione);
        // Boxes already shown, by the opening of CHP or by the previous faults, are skipped with
        // this index, so that the report counted is the one of this press.
        const qsizetype boxes = risponditore.boxes().size();
        if (g.posizione == -2) {
            // The transit lookup inside the run: the window's own look-up and the choice have
            // read before it.
            fineanno::prova::DopoLaScelta(
                [] { vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14); });
        } else {
            vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
        }
        ok();
        // Cleared before the comparisons, which read the archives themselves and must not meet the
        // fault.
        vmx::prova::Azzera();
        fineanno::prova::DopoLaScelta({});
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(istantanea(), prima);
        EXPECT_EQ(campiDi(stato()), campiDi(primaCt));
        const QString rapporto
            = rapportoUnico(risponditore.boxes().mid(boxes), c.passo, vmx::ERRORE_DISCO);
        if (g.posizione >= 0)
            EXPECT_TRUE(rapporto.endsWith(QStringLiteral("Posizione: ") + Str(base + g.posizione)))
                << rapporto.toStdString();
    }
    // The same window, never reopened, must now complete the step. The count of lines that follows
    // also shows that the four failed runs left none behind.
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2 * c.coppie.size());
    EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
}

TEST_P(ChiusureCasi, UnArchivioTenutoDaUnAltraPostazioneNonLasciaNullaPoiUnaCorsaRiesce)
{
    const Caso& c = kCasi[GetParam()];
    compila(c);
    const QStringList prima = istantanea();
    const RecCt primaCt = stato();
    vmx::prova::AttesaOccupato(100);
    // The chart and the year's record are held in turn, so the failure is met on two different
    // archives of the same run.
    for (const Archivio* tenuto : { &catalogo::pc, &catalogo::ct }) {
        SCOPED_TRACE(tenuto->codice);
        const qsizetype boxes = risponditore.boxes().size();
        {
            // The hold lasts for this block only; the comparisons come after it. The step's own
            // message is expected last, so under this kind of hold the run does begin, unlike with
            // the exclusive one of the next test.
            Tenuta altra(nomeArchivio(*tenuto));
            ok();
        }
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(istantanea(), prima);
        EXPECT_EQ(campiDi(stato()), campiDi(primaCt));
        rapportoUnico(risponditore.boxes().mid(boxes), c.passo, vmx::ERRORE_DOS);
    }
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2 * c.coppie.size());
    EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
}

// The chart held by another workstation beyond the wait as the transit account is checked: the
// failed read is told, never taken for an account that is no sub-account, the step does not run
// and what was typed stays.
TEST_P(ChiusureCasi, UnTransitoCheNonSiLeggeNonEUnContoSbagliato)
{
    const Caso& c = kCasi[GetParam()];
    compila(c);
    const QString transito = finestra->text2->text();
    const QStringList prima = istantanea();
    const RecCt primaCt = stato();
    vmx::prova::AttesaOccupato(100);
    // Gathers the boxes from here on, so the warning shown when CHP opened is not counted.
    RisponditoreProva box;
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        ok();
    }
    vmx::prova::Azzera();
    ASSERT_EQ(SegnalazioniArchivio(box).size(), 1) << box.testi().join('|').toStdString();
    EXPECT_TRUE(
        SegnalazioniArchivio(box).first().startsWith(QStringLiteral("lettura dati/piano conti/")));
    // The archive report is the last box: the step's not-done message does not follow, because the
    // failure comes before the step begins.
    EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_EQ(box.beeps(), 1) << "the archive box's own beep only";
    EXPECT_FALSE(chiusa());
    EXPECT_EQ(finestra->text2->text(), transito);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(campiDi(stato()), campiDi(primaCt));

    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
}

// The transit account typed and not left while another workstation holds the chart beyond the
// wait: every press tells the failed read once and refuses nothing, the focus back in the field;
// once the hold ends, the next press reads again and the step runs, with no box of refusal.
TEST_P(ChiusureCasi, UnTransitoNonLettoNonRestaRifiutato)
{
    const Caso& c = kCasi[GetParam()];
    compila(c);
    const QString transito = finestra->text2->text();
    QTest::mouseClick(finestra->text2, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), finestra->text2);
    // The same text is typed again over the selection. The value does not change, but the field
    // now has the focus and has not been left since the typing, so its check is still to be made
    // when OK is pressed.
    QTest::keyClick(finestra->text2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(finestra->text2, transito);
    const QStringList prima = istantanea();
    const RecCt primaCt = stato();
    const std::vector<tastiera::Pressione> modi = tastiera::pressioni(finestra->Command1, true);
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        // The ways of pressing OK are tried one after the other under the same hold, so a refusal
        // remembered from one press would show up in the next.
        for (const tastiera::Pressione& p : modi) {
            SCOPED_TRACE(p.nome);
            RisponditoreProva box;
            p.premi();
            EXPECT_EQ(SegnalazioniArchivio(box).size(), 1) << box.testi().join('|').toStdString();
            EXPECT_EQ(box.beeps(), 1) << "the archive box's own beep only";
            EXPECT_FALSE(chiusa());
            EXPECT_EQ(QApplication::focusWidget(), finestra->text2);
            // A failed read must not be recorded as a refusal of the value; otherwise the press
            // after the hold would be stopped without reading the chart again.
            EXPECT_FALSE(focus::RifiutoInPiedi(finestra->text2));
            EXPECT_EQ(finestra->text2->text(), transito);
        }
    }
    vmx::prova::Azzera();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(campiDi(stato()), campiDi(primaCt));

    // Each case finishes with a different way of pressing, as long as the list has at least three.
    const tastiera::Pressione& p = modi[std::size_t(GetParam()) % modi.size()];
    SCOPED_TRACE(p.nome);
    RisponditoreProva box;
    p.premi();
    EXPECT_EQ(box.beeps(), 0);
    EXPECT_TRUE(SegnalazioniArchivio(box).isEmpty());
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
}

// A damaged page of the chart stops the choice of the accounts: that is no end of the chart.
// The report names the chart, the step's message follows, and nothing is written.
TEST_P(ChiusureCasi, UnaPaginaDelPianoRovinataNonEIlFondoDelPiano)
{
    const Caso& c = kCasi[GetParam()];
    // Sixty more accounts of the nature the step closes, 01000 to 01059, with zero amounts. They
    // make the chart larger without adding anything to close, so that it has a page to damage.
    for (int i = 0; i < 60; ++i) {
        const QByteArray descrizione = "Voce vuota " + QByteArray::number(i);
        const QByteArray chiave = QByteArray::number(1000 + i).rightJustified(5, '0');
        scriviVoce({ chiave.constData(), descrizione.constData(), "s",
            c.passo == Passo::CHE ? "e" : "p", "00004", "00010", 0, 0, 0 });
    }
    ASSERT_GT(rovinaFoglia(catalogo::pc), 0);
    const auto primaPr = records<RecPr>(catalogo::pr);
    const RecCt primaCt = stato();
    // The window is filled in after the damage, so the transit account must still be found; the
    // failure belongs to the choice of the accounts.
    compila(c);
    const qsizetype boxes = risponditore.boxes().size();
    ok();
    EXPECT_FALSE(chiusa());
    const int base = c.passo == Passo::CHE ? 1041 : c.passo == Passo::CHP ? 1053 : 1065;
    const QString rapporto
        = rapportoUnico(risponditore.boxes().mid(boxes), c.passo, vmx::ERRORE_DISCO);
    EXPECT_TRUE(rapporto.contains(QStringLiteral("Operazione: lettura dati")));
    EXPECT_TRUE(rapporto.contains(QStringLiteral("Archivio: piano conti")));
    // The third position of the step: 1043, 1055 or 1067.
    EXPECT_TRUE(rapporto.endsWith(QStringLiteral("Posizione: ") + Str(base + 2)))
        << rapporto.toStdString();
    // The journal, the counters and the year's record are compared one by one; the chart is not,
    // since its damaged page cannot be read back.
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(records<RecPr>(catalogo::pr) == primaPr);
    EXPECT_EQ(campiDi(stato()), campiDi(primaCt));
}

// The transit account with a balance of its own is closed too, when its turn comes in
// description order, for what it holds by then: the lines of the accounts before it included.
TEST_F(Chiusure, IlTransitorioConUnSaldoSiChiudeConQuelloCheHaAlSuoTurno)
{
    // Gives the transit account a debit of 30 before the run. Its description places it between
    // Fitti attivi and Spese varie.
    scriviVoce({ "00070", "Profitti e perdite", "s", "e", "00004", "00010", 0, 30, 0 });
    const auto primaPc = records<RecPc>(catalogo::pc);
    QHash<QString, RecPc> prima;
    for (const auto& [k, r] : primaPc) prima.insert(k, r);
    esegui(kCasi[0]);
    EXPECT_TRUE(chiusa());

    struct Riga {
        const char* conto;
        double dare;
        double avere;
    };
    // Agente Rossi 40, Fitti attivi -250, the transit account at 30 + 40 - 250, Spese varie 100.
    const Riga attese[] = {
        { "00066", 0, 40 },
        { "00070", 40, 0 },
        { "00064", 250, 0 },
        { "00070", 0, 250 },
        { "00070", 180, 0 },
        { "00070", 0, 180 },
        { "00065", 0, 100 },
        { "00070", 100, 0 },
    };
    // The account's own closing is a pair with both lines on 00070: 30 + 40 - 250 = -180, hence
    // 180 in debit and 180 in credit. The pair cancels out and the balance stays at -180 until
    // Spese varie is closed.
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), std::size(attese));
    for (size_t i = 0; i < std::size(attese); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[qsizetype(i)].second.conto, QLatin1String(attese[i].conto));
        EXPECT_EQ(righe[qsizetype(i)].second.dare, attese[i].dare);
        EXPECT_EQ(righe[qsizetype(i)].second.avere, attese[i].avere);
    }
    QHash<QString, RecPc> dopo;
    for (const auto& [k, r] : records<RecPc>(catalogo::pc)) dopo.insert(k, r);
    EXPECT_EQ(dopo[QStringLiteral("00070")].progdare, 30 + 40 + 180 + 100);
    EXPECT_EQ(dopo[QStringLiteral("00070")].progavere, 250 + 180);
    // 350 in debit less 430 in credit: -180 plus the 100 of Spese varie.
    EXPECT_EQ(dopo[QStringLiteral("00070")].saldo, -80);
    // Every line of the run reaches mastro 00004 and conto 00010 but the one of Fitti attivi.
    for (const char* livello : { "00004", "00010" }) {
        SCOPED_TRACE(livello);
        const RecPc& p = prima[QLatin1String(livello)];
        const RecPc& d = dopo[QLatin1String(livello)];
        // 320 in debit, without the 250 on the line of Fitti attivi itself, and 570 in credit,
        // where the 250 does count because its transit line is on 00070.
        EXPECT_EQ(d.progdare, p.progdare + 40 + 180 + 100);
        EXPECT_EQ(d.progavere, p.progavere + 40 + 250 + 180 + 100);
        EXPECT_EQ(d.saldo, d.saldoiniz + d.progdare - d.progavere);
    }
}

TEST_F(Chiusure, NullaDaChiudereChiudeLaFinestraSenzaScrivere)
{
    // Removes the economic accounts that have a balance; the transit account stays, so its check
    // passes and the run finds nothing to close.
    for (const char* k : { "00064", "00065", "00066" }) ASSERT_EQ(VmxDelete(hPc, k), 0);
    const QStringList prima = istantanea();
    const RecCt primaCt = stato();
    apri(Passo::CHE);
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(istantanea(), prima);
    // The mark is not set either, so the step can still be done later.
    EXPECT_EQ(campiDi(stato()), campiDi(primaCt));
}

TEST_F(Chiusure, UnTransitorioCheNonESottocontoDaUnBeepSenzaMessaggio)
{
    const QStringList prima = istantanea();
    FinestraChiusura* w = apri(Passo::CHE);
    // An account that CHP does close, yet not one accepted as transit. Leaving the field beeps
    // once and brings the focus back, with no box.
    digita(w->text2, QStringLiteral("Clienti diversi"));
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(risponditore.sequenza(), QStringList { kBeep });
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    ok();
    EXPECT_FALSE(chiusa());
    EXPECT_EQ(risponditore.testi(), QStringList {});
    // A lower bound, since the beep of leaving the field has already been counted and OK adds at
    // least one.
    EXPECT_GE(risponditore.beeps(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    // A description nobody has, and an empty field, the same.
    for (const QString& testo : { QStringLiteral("Nessuno"), QString() }) {
        digita(w->text2, testo);
        ok();
        EXPECT_FALSE(chiusa());
    }
    EXPECT_EQ(risponditore.testi(), QStringList {});
    EXPECT_EQ(istantanea(), prima);
}

TEST_F(Chiusure, BapConLaDataIntattaDaUnBeepEResta)
{
    const QStringList prima = istantanea();
    FinestraChiusura* w = apri(Passo::BAP);
    EXPECT_TRUE(w->text2->text().isEmpty());
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    // Set by code so that the date field is not left, which would run its check too early. With
    // the transit good, the untouched date is the only thing to refuse.
    w->text2->setText(QStringLiteral("Bilancio di apertura"));
    QTest::keyClick(w->TEXT1, Qt::Key_Return);
    EXPECT_FALSE(chiusa());
    EXPECT_EQ(risponditore.sequenza(), QStringList { kBeep });
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(stato().apertura.isEmpty());
}

TEST_F(Chiusure, InvioSuOkConUnaDataNonValidaNonScriveNulla)
{
    for (Passo p : { Passo::CHE, Passo::BAP }) {
        const QStringList prima = istantanea();
        FinestraChiusura* w = apri(p);
        if (p == Passo::BAP) digita(w->text2, QStringLiteral("Bilancio di apertura"));
        w->TEXT1->setFocus(Qt::TabFocusReason);
        // 31 February is no date whatever the year, so the fifth digit, which falls in the year,
        // does not matter.
        QTest::keyClicks(w->TEXT1, QStringLiteral("31021"));
        QTest::keyClick(w->TEXT1, Qt::Key_Return);
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(risponditore.testi().last(), kDataErrata);
        EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
        EXPECT_EQ(istantanea(), prima);
    }
    EXPECT_TRUE(stato().chiusuraeco.isEmpty());
}

// A date typed in part and Enter: its box, and the field still shows the part typed. A second
// Enter is refused again with the same box, so no step is made dated today nor on the untouched
// mask; a date typed over it then is the one the step is made on.
TEST_F(Chiusure, UnaDataRifiutataConInvioRestaRifiutataFinCheNonSiScrive)
{
    const struct {
        Passo passo;
        const char* nome;
        const char* transito; // typed first; nullptr keeps what the window shows
        QStringList apertura; // the boxes as the window opens
        QStringList fine; // the boxes after the step
    } casi[] = {
        { Passo::CHE, "CHE", nullptr, {}, { kDopoCHE } },
        { Passo::CHP, "CHP", nullptr, { kAvvisoCHP }, {} },
        { Passo::BAP, "BAP", "Bilancio di apertura", {}, {} },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList prima = istantanea();
        const RecCt ct = stato();
        // The three steps run one after the other on the same archives, so this marks where the
        // lines of the current one begin.
        const qsizetype righePrima = records<RecMc>(catalogo::mc).size();
        RisponditoreProva r;
        FinestraChiusura* w = apri(c.passo);
        EXPECT_EQ(r.testi(), c.apertura);
        ASSERT_EQ(QApplication::focusWidget(), w->TEXT1);
        if (c.transito) {
            // The opening entry refuses the untouched mask as the field is left: a date first.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0101"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->text2);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.transito));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), w->TEXT1);
            // Coming back to the date with the keyboard finds the mask untouched again although
            // 0101 had been typed, so the part typed next starts from the same state in all three
            // cases.
            ASSERT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("311"));
        ASSERT_EQ(w->TEXT1->Text(), QStringLiteral("31/1_/2001"));
        QStringList attese = c.apertura;
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            // The second press finds the value already refused. It must give the beep and the box
            // again, not pass because the field has not changed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            attese << kBeep << kDataErrata;
            EXPECT_FALSE(chiusa());
            EXPECT_EQ(r.sequenza(), attese) << r.sequenza().join(u" / ").toStdString();
            EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
            EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("31/1_/2001"));
            EXPECT_EQ(istantanea(), prima);
            EXPECT_EQ(campiDi(stato()), campiDi(ct));
        }

        // The whole text is selected so that the new date replaces the partial one, year included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31122001"));
        ASSERT_EQ(w->TEXT1->Text(), QStringLiteral("31/12/2001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(chiusa());
        EXPECT_EQ(r.testi(), c.apertura + QStringList(2, kDataErrata) + c.fine);
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_GT(righe.size(), righePrima);
        // The lines must carry the date typed last, neither today's nor one made from the partial
        // text.
        for (qsizetype i = righePrima; i < righe.size(); ++i)
            EXPECT_EQ(righe[i].second.datareg, QStringLiteral("20011231"));
        EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
    }
}

// A value OK itself refuses (the opening entry's untouched date, a transit field emptied, which
// its own check lets pass) stays refused: every press beeps again, keeps the focus in the field and
// closes or writes nothing, until the field is typed into; then OK goes on.
TEST_F(Chiusure, UnValoreRifiutatoDallOkRestaRifiutatoAOgniPressione)
{
    // BAP opens with both the date and the transit unacceptable, so OK refuses them one at a time;
    // CHE and CHP show a transit of their own, which has to be emptied first.
    const struct {
        Passo passo;
        const char* nome;
        bool svuota; // the transit field emptied with Tab and Backspace
        // The fields OK refuses in turn (1: the date, 2: the transit) and what is typed into each.
        std::vector<std::pair<int, const char*>> rifiuti;
    } casi[] = {
        { Passo::BAP, "BAP", false, { { 1, "0101" }, { 2, "Bilancio di apertura" } } },
        { Passo::CHE, "CHE", true, { { 2, "Profitti e perdite" } } },
        { Passo::CHP, "CHP", true, { { 2, "Bilancio di chiusura" } } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList prima = istantanea();
        const RecCt ct = stato();
        RisponditoreProva r;
        FinestraChiusura* w = apri(c.passo);
        ASSERT_EQ(QApplication::focusWidget(), w->TEXT1);
        if (c.svuota) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->text2);
            // One key is enough because a line edit reached with Tab has its text selected.
            QTest::keyClick(w->text2, Qt::Key_Backspace);
            ASSERT_TRUE(w->text2->text().isEmpty());
        }
        for (const auto& [campo, correzione] : c.rifiuti) {
            SCOPED_TRACE(campo);
            QLineEdit* rifiutato = campo == 1 ? static_cast<QLineEdit*>(w->TEXT1) : w->text2;
            // Enter first: it presses OK with the field where it stands, where a click would leave
            // the untouched date for its own check.
            for (const auto& [nome, premi] : tastiera::pressioni(w->Command1, true)) {
                SCOPED_TRACE(nome);
                // The sequence before the press; each press must add exactly one beep and no box.
                const QStringList finora = r.sequenza();
                premi();
                EXPECT_EQ(r.sequenza(), finora + QStringList { kBeep })
                    << r.sequenza().join(u" / ").toStdString();
                EXPECT_FALSE(chiusa());
                EXPECT_EQ(QApplication::focusWidget(), rifiutato);
                EXPECT_EQ(istantanea(), prima);
                EXPECT_EQ(campiDi(stato()), campiDi(ct));
            }
            // Typed into whatever has the focus, so the correction lands in the right field only
            // if the refusal left the focus there.
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(correzione));
        }
        ok();
        EXPECT_TRUE(chiusa());
        EXPECT_EQ(stato().*marca(c.passo), QStringLiteral("n"));
    }
}

TEST_F(Chiusure, LaDataIntattaDiventaOggiInCheLasciandoIlCampo)
{
    // This is the rule behind the CHE row of kCasi, which types no date and expects 20010615; BAP
    // refuses the same mask instead.
    FinestraChiusura* w = apri(Passo::CHE);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_TRUE(risponditore.sequenza().isEmpty());
}

TEST_F(Chiusure, LaFinestraCHPAvvisaAOgniApertura)
{
    // Each turn builds a new window, and the total of boxes grows by one: the warning belongs to
    // the opening, not to the first use. It comes without a beep.
    for (int volta = 0; volta < 2; ++volta) {
        apri(Passo::CHP);
        EXPECT_EQ(risponditore.boxes().size(), volta + 1);
        EXPECT_EQ(risponditore.ultimo().prompt, kAvvisoCHP);
        EXPECT_EQ(risponditore.ultimo().stile, vbInformation);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("CHIUSURA CONTI PATRIMONIALI"));
        EXPECT_EQ(risponditore.beeps(), 0);
    }
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Chiusura conti patrimoniali"));
    EXPECT_EQ(finestra->text2->text(), QStringLiteral("Bilancio di chiusura"));
}

TEST_F(Chiusure, CampiEdOrdineDiTabulazione)
{
    FinestraChiusura* w = apri(Passo::CHE);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chiusura conti economici"));
    EXPECT_EQ(w->label1->text(), QStringLiteral("Data registrazione:"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("N. doc.:"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Conto transitorio"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("Profitti e perdite"));
    EXPECT_EQ(w->Command1->text(), QStringLiteral("OK"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Annulla"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // A complete date lets the first Tab leave the field with its value accepted.
    QTest::keyClicks(w->TEXT1, QStringLiteral("0101"));
    for (QWidget* atteso : std::initializer_list<QWidget*> {
             w->text3, w->text2, w->Command1, w->Command2, w->TEXT1 }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), atteso);
    }
    // The document number takes six digits and nothing else.
    digita(w->text3, QStringLiteral("12a3456789"));
    // The letter is refused with a beep; the digits after the sixth are dropped without one, hence
    // a single beep in all.
    EXPECT_EQ(w->text3->text(), QStringLiteral("123456"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::keyClick(w->text3, Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 0);
}

TEST_F(Chiusure, F5EF9NelCampoTransitorioELaRigaDeiPiuUsatiTrovaIlConto)
{
    QString chiave;
    ricerca::Imposta(QStringLiteral("ricerca5"), [&chiave] {
        chiave = gChiaveRicerca;
        gRisultatoRicerca = QStringLiteral("Bilancio di apertura");
        return new QDialog;
    });
    ricerca::Imposta(QStringLiteral("RICERCAF"), [] {
        gRisultatoRicerca = RICERCAF::Riga(QStringLiteral("Bilancio di apertura"), "00072");
        return new QDialog;
    });
    ModaleProva modale;
    // One closing for each of the two searches, F5 and F9, queued beforehand because the key press
    // does not return while the modal window is open.
    modale.quandoAperta([](QWidget* f) { f->close(); });
    modale.quandoAperta([](QWidget* f) { f->close(); });
    FinestraChiusura* w = apri(Passo::BAP);
    digita(w->TEXT1, QStringLiteral("0101"));
    digita(w->text2, QStringLiteral("Bil"));
    QTest::keyClick(w->text2, Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Bil"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("Bilancio di apertura"));
    w->text2->setText(QStringLiteral("Bil"));
    QTest::keyClick(w->text2, Qt::Key_F9);
    // The line of the most used accounts fills the field with 45 characters, more than the
    // description alone. OK must still find the account in it.
    EXPECT_EQ(w->text2->text().size(), 45);
    ok();
    ricerca::Imposta(QStringLiteral("ricerca5"), {});
    ricerca::Imposta(QStringLiteral("RICERCAF"), {});
    EXPECT_TRUE(chiusa());
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 6);
    // The second line of the first pair is the transit one, so this shows that the line chosen
    // with F9 led to account 00072.
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00072"));
    EXPECT_EQ(contoPc(QStringLiteral("00072")).progavere, 100);
    // The credit balances of Cassa and Fornitore Bianchi, 250 + 80; the 100 in credit above comes
    // from Banca.
    EXPECT_EQ(contoPc(QStringLiteral("00072")).progdare, 330);
}
