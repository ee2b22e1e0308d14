/*
 * Drives the MCXX window through focus changes, key presses and clicks, then checks what it shows,
 * which messages it raises and which records it leaves in the archives. The fixture stores causals
 * in "ax", opens the window, chooses a causal to lay out its rows, and a save through Command1
 * follows. Causals have to be stored before apri(), because the window fills its list while it
 * opens. Refused and failed saves are judged by comparing two istantanea() snapshots, one taken
 * just before the click and one after it. A second fixture damages a page of the causal archive
 * and checks that both this window and the regxx editor report the failed read and leave the
 * file's bytes alone.
 */
#include "archivi.h"
#include "finestra.h"

#include "archivio/catalogo.h"
#include "primanota/generici/MCXX.h"
#include "primanota/generici/regxx.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/danni.h"
#include "support/finestraanno.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {

// Tests use w.isNull() to tell a window that has closed and been destroyed from one that stayed
// open, so a test that expects a refusal must check it before reading any box through w.
class FinestraMCXX : public FinestraDellAnno<MCXX> {
protected:
    // Row i of a schema: (account, additional description, side).
    static void memorizza(const QString& codice, const char* descrizione,
        std::initializer_list<std::tuple<int, const char*, const char*, const char*>> righe)
    {
        // Rows that the list does not name keep their default value, so a schema may have gaps:
        // naming rows 0, 2, 4 and 6 leaves 1, 3 and 5 empty.
        RecAx r;
        r.descrizione = QString::fromUtf8(descrizione);
        for (const auto& [i, conto, agg, segno] : righe)
            r.riga[i]
                = { QString::fromUtf8(conto), QString::fromUtf8(agg), QString::fromUtf8(segno) };
        ApriAx();
        // A failed ASSERT returns from this helper alone and the calling test goes on. A caller
        // that must stop has to ask HasFatalFailure(), as CausaliRovinate::SetUp does.
        ASSERT_EQ(VmxPut(hAx, codice, r, 0), 0);
        ChiudiAx();
    }
    void apri()
    {
        w = new MCXX;
        mostraAttiva(w);
    }
    // Chooses the causal and leaves the box with Tab, as a user does.
    void scegli(const QString& codice)
    {
        // The box must hold the focus first, because it is leaving the box that makes the window
        // act on the choice.
        w->Combo1->setFocus(Qt::TabFocusReason);
        // A code that is not in the list makes findText return -1, which clears the selection; Tab
        // then leaves the box with nothing chosen.
        w->Combo1->setCurrentIndex(w->Combo1->findText(codice));
        QTest::keyClick(w->Combo1, Qt::Key_Tab);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // A balanced entry of 100 typed through a two-row causal, ready to be saved.
    void giroDigitato()
    {
        // Row 0 takes a debit and row 1 a credit, so 100 typed in dare[0] and 100 in avere[1]
        // leave a difference of 0.
        memorizza(QStringLiteral("G"), "",
            { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } });
        apri();
        scegli(QStringLiteral("G"));
        digita(w->TEXT1, QStringLiteral("15/06/2001"));
        for (CampoNumero* c : { w->dare[0], w->avere[1] }) digita(c, QStringLiteral("100"));
    }
    // What each row shows: "-" hidden, else "c" account, "g" additional description, "d" debit
    // and "a" credit for the boxes shown.
    QString righe() const
    {
        // isVisible() is true only when the window itself is on screen, so this has a meaning only
        // after apri(). A debit row with its account and additional description gives "cgd", a
        // hidden one "-", and the fourteen entries are joined by blanks.
        QStringList out;
        for (int i = 0; i < MCXX::kRighe; ++i) {
            QString r;
            if (w->conto[i]->isVisible()) r += 'c';
            if (w->agg[i]->isVisible()) r += 'g';
            if (w->dare[i]->isVisible()) r += 'd';
            if (w->avere[i]->isVisible()) r += 'a';
            out << (r.isEmpty() ? QStringLiteral("-") : r);
        }
        return out.join(QLatin1Char(' '));
    }
    static void impostaContatore(const QString& chiave, qint32 numero)
    {
        // The record is read first and only numero is changed, so its other fields go back as they
        // were.
        RecPr r = contatore(chiave);
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, chiave, r, 2), 0);
    }
};

TEST_F(FinestraMCXX, SiApreConLeCausaliInOrdineDiCodiceENessunaRiga)
{
    // Stored as STIPENDI, AFFITTO, BANCA, which is not the order expected below, so a list in
    // order of insertion would fail.
    memorizza(QStringLiteral("STIPENDI"), "", { { 0, "Iva acquisti", "", "d" } });
    memorizza(QStringLiteral("AFFITTO"), "", { { 0, "Iva acquisti", "", "d" } });
    memorizza(QStringLiteral("BANCA"), "", { { 0, "Iva acquisti", "", "d" } });
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione causale automatizzata"));
    QStringList codici;
    for (int i = 0; i < w->Combo1->count(); ++i) codici << w->Combo1->itemText(i);
    EXPECT_EQ(codici, (QStringList { "AFFITTO", "BANCA", "STIPENDI" }));
    // A QComboBox selects its first item by itself when items are added to an empty list, so -1
    // holds only if the window clears that selection after filling the box.
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    EXPECT_TRUE(w->Combo1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
    // righe() gives one entry for each row up to MCXX::kRighe, so this comparison also ties kRighe
    // to the 14 used by the loop in the save test.
    EXPECT_EQ(righe(), QStringList(14, QStringLiteral("-")).join(' '));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Data doc.:"));
    EXPECT_EQ(w->LabelAgg->text(), QStringLiteral("Descr.aggiunt."));
}

// A read that fails ends the list, told, and no causal read before it is offered.
TEST_F(FinestraMCXX, LaListaSiFermaAllaPrimaLetturaFallita)
{
    memorizza(QStringLiteral("A"), "", { { 0, "Iva acquisti", "", "d" } });
    memorizza(QStringLiteral("B"), "", { { 0, "Iva acquisti", "", "d" } });
    // Armed after both causals are stored and before the window opens, so the failure falls on the
    // reads that fill the list.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("ax"), 14, 1, 0);
    apri();
    vmx::prova::Azzera();
    // The failed read is told, and the causal read before it is not offered as the whole list.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/auto prima nota/285") });
    EXPECT_EQ(w->Combo1->count(), 0);
}

TEST_F(FinestraMCXX, LaCausaleSceltaDisponeLeSueRigheAlLoroPosto)
{
    // Each row is a different case. Row 0 has an account and side "d", row 2 an account and side
    // "a". Row 4 has a description and a side but no account, and so is hidden whole. Row 6 has a
    // side that is neither "d" nor "a", and so shows its account and description with no amount
    // box. The result is "cgd - cga - - - cg" and then seven hidden rows.
    memorizza(QStringLiteral("GIRO"), "Giroconto",
        { { 0, "Iva acquisti", "uno", "d" }, { 2, "Iva vendite", "", "a" },
            { 4, "", "senza conto", "d" }, { 6, "Abbuoni su vendite", "", "x" } });
    apri();
    // Text already in the box shows whether leaving the causal empty overwrites it; the real
    // choice further down does replace it with "Giroconto".
    w->text4->setText(QStringLiteral("prima"));
    scegli(QString());
    EXPECT_TRUE(w->Combo1->isEnabled());
    EXPECT_EQ(w->text4->text(), QStringLiteral("prima"));
    EXPECT_EQ(righe(), QStringList(14, QStringLiteral("-")).join(' '));

    scegli(QStringLiteral("GIRO"));
    EXPECT_EQ(righe(), QStringLiteral("cgd - cga - - - cg - - - - - - -"));
    EXPECT_EQ(w->text4->text(), QStringLiteral("Giroconto"));
    // Combo1 stays disabled from the layout of the rows until a save succeeds. The tests below
    // rely on this to tell whether an entry is still pending.
    EXPECT_FALSE(w->Combo1->isEnabled());
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Iva acquisti"));
    EXPECT_EQ(w->agg[0]->text(), QStringLiteral("uno"));
    EXPECT_EQ(w->agg[2]->text(), QString());
    // The causal fixes the account, while the additional description can still be changed by hand.
    // Row 4 is left out because it is hidden.
    for (int i : { 0, 2, 6 }) {
        EXPECT_FALSE(w->conto[i]->isEnabled());
        EXPECT_TRUE(w->agg[i]->isEnabled());
    }
    // The hidden row keeps its place: row 3 stands below row 2's place.
    EXPECT_GT(w->conto[2]->y(), w->conto[0]->y() + w->conto[0]->height());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraMCXX, UnaDescrizioneVuotaLasciaQuellaScritta)
{
    memorizza(QStringLiteral("X"), "", { { 0, "Iva acquisti", "", "d" } });
    apri();
    // The opposite of the GIRO case: there the causal had a description of its own and replaced
    // the text, here it has none to put in its place.
    w->text4->setText(QStringLiteral("mia"));
    scegli(QStringLiteral("X"));
    EXPECT_EQ(w->text4->text(), QStringLiteral("mia"));
}

// Three rows saved with the counter "mc" at 1233.
TEST_F(FinestraMCXX, RegistraUnaCausaleComeMovimentoGenerico)
{
    // Row 2 is not used, which shows that keys follow the rows written and not their position: row
    // 3 gets 00001236, where its position would give 00001237.
    memorizza(QStringLiteral("AFFITTO"), "Affitto",
        { { 0, "Abbuoni su acquisti", "canone", "d" }, { 1, "Iva vendite", "", "a" },
            { 3, "Iva acquisti", "", "a" } });
    apri();
    impostaContatore(QStringLiteral("mc"), 1233);
    // The test does not set this counter, so its value is read here and the typed rows are
    // expected at the three numbers that follow it.
    const qint32 dati = contatore(QStringLiteral("dati")).numero;
    scegli(QStringLiteral("AFFITTO"));
    digita(w->TEXT1, QStringLiteral("14/06/2001"));
    // The document number is padded to six digits, "000045". The document date is not typed at
    // all, and is expected to take the registration date.
    digita(w->text2, QStringLiteral("45"));
    digita(w->dare[0], QStringLiteral("150000"));
    digita(w->avere[1], QStringLiteral("100000"));
    digita(w->agg[3], QStringLiteral("saldo"));
    digita(w->avere[3], QStringLiteral("50000"));
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const auto righeMc = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righeMc.size(), 3);
    const char* conti[] = { "00015", "00012", "00011" };
    // A movement's description is the causal's, a blank and the row's addition. Row 1 has no
    // addition, so "Affitto " keeps its trailing blank.
    const char* descrizioni[] = { "Affitto canone", "Affitto ", "Affitto saldo" };
    const double dare[] = { 150000, 0, 0 };
    const double avere[] = { 0, 100000, 50000 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righeMc[i].first, QString::asprintf("%08d", 1234 + i));
        const RecMc& m = righeMc[i].second;
        // All three movements carry the first one's number as their registration number, 1233 + 1,
        // here without leading zeros.
        EXPECT_EQ(m.numreg, QStringLiteral("1234"));
        EXPECT_EQ(m.datareg, QStringLiteral("20010614"));
        EXPECT_EQ(m.numdoc, QStringLiteral("000045"));
        EXPECT_EQ(m.datadoc, QStringLiteral("20010614"));
        EXPECT_EQ(m.conto, QLatin1String(conti[i]));
        EXPECT_EQ(m.dare, dare[i]);
        EXPECT_EQ(m.avere, avere[i]);
        EXPECT_EQ(m.descrizione, QString::fromLatin1(descrizioni[i]));
        // The account, the document date and the six-digit document number run together: row 0
        // gives "00015" + "20010614" + "000045".
        EXPECT_EQ(m.partita, QLatin1String(conti[i]) + QStringLiteral("20010614000045"));
        EXPECT_EQ(m.contodata, QLatin1String(conti[i]) + QStringLiteral("20010614"));
        EXPECT_EQ(m.datanumero, QStringLiteral("20010614000045"));
        EXPECT_EQ(m.tipo, QStringLiteral("mg"));
        EXPECT_EQ(m.origine, 0);
    }
    // The counter holds the last key used, not the next free one: 1233 and three movements give
    // 1236.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 1236);
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    // The tt archive keeps the rows as they were typed, with account names in place of codes. The
    // amounts have a leading blank where a minus sign would stand.
    EXPECT_EQ(digitate[0].first, chiaveStr(dati + 1));
    EXPECT_EQ(
        digitate[0].second, (RecTt { "1234", "Abbuoni su acquisti", "canone", " 150000", " 0" }));
    EXPECT_EQ(digitate[1].second, (RecTt { "1234", "Iva vendite", "", " 0", " 100000" }));
    EXPECT_EQ(digitate[2].second, (RecTt { "1234", "Iva acquisti", "saldo", " 0", " 50000" }));
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, dati + 3);
    EXPECT_EQ(contoPc(QStringLiteral("00015")).progdare, 150000);
    // Account 00008 gathers the credits of rows 1 and 3, 100000 + 50000, a sum that neither
    // account holds alone.
    EXPECT_EQ(contoPc(QStringLiteral("00008")).progavere, 150000);

    // Ready for the next causal: the date and the code kept, the rows hidden and emptied.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("14/06/2001"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("AFFITTO"));
    EXPECT_TRUE(w->Combo1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
    EXPECT_EQ(righe(), QStringList(14, QStringLiteral("-")).join(' '));
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(w->conto[i]->text(), QString());
        EXPECT_EQ(w->dare[i]->text(), QString());
        EXPECT_EQ(w->avere[i]->text(), QString());
    }
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text3->text(), QString());
    EXPECT_EQ(w->text4->text(), QString());
    // The same causal can be taken again.
    scegli(QStringLiteral("AFFITTO"));
    EXPECT_FALSE(w->Combo1->isEnabled());
}

// One grid that the save must refuse, with the text and title of the single box expected.
struct CasoSaldo {
    const char* nome;
    // In the three amounts 0 means that the box is left untouched, not that a zero is typed into
    // it.
    double dare0;
    double avere1;
    double avere2;
    const char* messaggio;
    const char* titolo;
};

// GoogleTest finds this by the type's namespace and prints the case's name when a test fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const CasoSaldo& c, std::ostream* os)
{
    *os << c.nome;
}

// WithParamInterface adds GetParam() without a second ::testing::Test base, which FinestraMCXX
// already brings in.
class SaldoMCXX : public FinestraMCXX, public ::testing::WithParamInterface<CasoSaldo> { };

// A refused grid writes nothing and keeps the window as it was.
TEST_P(SaldoMCXX, RifiutaSenzaScrivere)
{
    const CasoSaldo& c = GetParam();
    memorizza(QStringLiteral("C"), "Causale",
        { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" },
            { 2, "Abbuoni su vendite", "", "a" } });
    apri();
    scegli(QStringLiteral("C"));
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    // Converted to an integer first, because QString::number on a double keeps six significant
    // digits and would write 1500000 as "1.5e+06".
    if (c.dare0) digita(w->dare[0], QString::number(qint64(c.dare0)));
    if (c.avere1) digita(w->avere[1], QString::number(qint64(c.avere1)));
    if (c.avere2) digita(w->avere[2], QString::number(qint64(c.avere2)));
    // Taken after the typing and right before the save, so that the comparison covers the effect
    // of the click alone.
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QString::fromLatin1(c.messaggio));
    EXPECT_EQ(risponditore.ultimo().titolo, QString::fromLatin1(c.titolo));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_FALSE(w->Combo1->isEnabled());
    EXPECT_EQ(w->conto[2]->text(), QStringLiteral("Abbuoni su vendite"));
    EXPECT_EQ(w->dare[0]->Value(), c.dare0);
    // This date was not typed: it has been taken from the registration date, and the refusal does
    // not undo that.
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
}

// In "sbilancio" the credits are 100000 + 49000 = 149000 against 150000, and the message is the
// difference, " 1000". In "rigaAZero" the sides match at 150000, so the refusal comes from row 2,
// which has an account and no amount.
INSTANTIATE_TEST_SUITE_P(Casi, SaldoMCXX,
    ::testing::Values(CasoSaldo { "sbilancio", 150000, 100000, 49000, " 1000", "SBILANCIO" },
        CasoSaldo { "rigaAZero", 150000, 150000, 0, "E' STATO INSERITO UN CONTO MA NON L'IMPORTO",
            "Errore" }),
    [](const auto& info) { return std::string(info.param.nome); });

// The account check comes before the balance: the window closes and nothing moves.
TEST_F(FinestraMCXX, UnContoCancellatoChiudeLaFinestraSenzaScrivere)
{
    memorizza(QStringLiteral("C"), "",
        { { 0, "Iva acquisti", "", "d" }, { 1, "Abbuoni su vendite", "", "a" } });
    apri();
    scegli(QStringLiteral("C"));
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    digita(w->dare[0], QStringLiteral("100"));
    // With 90 against 100 the entry is also out of balance by 10. One message, about the account,
    // shows that the balance was not reached.
    digita(w->avere[1], QStringLiteral("90"));
    // Removed once the rows are laid out, so the window still shows the name "Abbuoni su vendite"
    // while the chart no longer has 00020.
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00020")), 0);
    const QStringList prima = istantanea();
    registra();
    // Whatever the closing leaves in the event queue has to run before w is examined.
    QApplication::processEvents();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.testi(),
        QStringList(QStringLiteral(
            "Un conto (Abbuoni su vendite) non risulta più registrato nel piano dei conti")));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(w.isNull());
}

// The chart held by another workstation beyond the wait: an account that cannot be read is not
// one that is gone. The failed read is told once, the window stays with what was typed, and
// nothing is written.
TEST_F(FinestraMCXX, UnPianoTenutoNonChiudeLaFinestra)
{
    giroDigitato();
    const QStringList prima = istantanea();
    vmx::prova::AttesaOccupato(100);
    {
        // The save runs inside this block on the same thread, so it cannot outlast the lock and
        // can only end by giving up the wait. The lock object goes out of scope before the
        // archives are read again below.
        Tenuta tenuta(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        registra();
    }
    QApplication::processEvents();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/284") });
    // One failure gives one entry in SegnalazioniArchivio but two texts in the raw list, so the
    // two checks together exclude a second report.
    EXPECT_EQ(risponditore.testi().size(), 2) << risponditore.testi().join('\n').toStdString();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->dare[0]->Value(), 100);
    EXPECT_EQ(w->avere[1]->Value(), 100);
    EXPECT_TRUE(istantanea() == prima);
}

// The causals held by another workstation beyond the wait when one is chosen: the failed read is
// told once, and the choice stays open with no rows laid out, to be made again.
TEST_F(FinestraMCXX, UnaCausaleTenutaNonSiApre)
{
    memorizza(QStringLiteral("G"), "Giroconto",
        { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } });
    apri();
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta tenuta(nomeArchivio(catalogo::ax), "BEGIN EXCLUSIVE");
        scegli(QStringLiteral("G"));
    }
    // The archive cannot even be opened for the read.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("apertura file/auto prima nota/20") });
    EXPECT_EQ(risponditore.testi().size(), 2) << risponditore.testi().join('\n').toStdString();
    // The choice was left with Tab, so finding the focus here means that the window has taken it
    // back.
    EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
    EXPECT_TRUE(w->Combo1->isEnabled());
    EXPECT_EQ(righe(), QStringList(14, QStringLiteral("-")).join(' '));
    EXPECT_EQ(w->text4->text(), QString());
}

// Gone after the check but before the lock: the writer refuses it, the window keeps the entry.
TEST_F(FinestraMCXX, UnContoSparitoSottoIlBloccoVieneRifiutato)
{
    memorizza(
        QStringLiteral("C"), "", { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } });
    apri();
    scegli(QStringLiteral("C"));
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    digita(w->dare[0], QStringLiteral("100"));
    digita(w->avere[1], QStringLiteral("100"));
    const QStringList prima = istantanea();
    // The account is not really deleted. A real deletion would be met by the window's first check,
    // as in UnContoCancellatoChiudeLaFinestraSenzaScrivere; the armed fault lets that check pass
    // and strikes at a later read.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 1, 2);
    registra();
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.testi(),
        QStringList(QStringLiteral(
            "Un conto (Iva acquisti) non risulta più registrato nel piano dei conti")));
    // The message has the same wording as when the first check finds the account gone, but there
    // the window closes and here it must stay open.
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->dare[0]->Value(), 100);
    EXPECT_FALSE(w->Combo1->isEnabled());
}

TEST_F(FinestraMCXX, RegistraSenzaCausaleNonScriveNulla)
{
    memorizza(QStringLiteral("C"), "", { { 0, "Iva acquisti", "", "d" } });
    apri();
    // With no causal chosen the save acts as a silent reset, so both boxes need some text for the
    // emptying to be seen.
    w->text2->setText(QStringLiteral("12"));
    w->text4->setText(QStringLiteral("qualcosa"));
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text4->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
    EXPECT_TRUE(w->Combo1->isEnabled());
}

// A registration date never entered cannot reach the books: the save checks it again.
TEST_F(FinestraMCXX, UnaDataMaiInseritaFermaIlSalvataggio)
{
    memorizza(
        QStringLiteral("C"), "", { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } });
    apri();
    // The causal left for N. doc.: Data reg. is never entered.
    w->Combo1->setCurrentIndex(0);
    // Focus goes past TEXT1 on purpose of the case: entering and leaving that box would fill in a
    // date by itself, as LeDateTornanoAllaMascheraAdOgniIngresso shows. Leaving Combo1 still lays
    // out the rows typed into below.
    w->text2->setFocus(Qt::MouseFocusReason);
    digita(w->dare[0], QStringLiteral("100"));
    digita(w->avere[1], QStringLiteral("100"));
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(w->dare[0]->Value(), 100);
}

// A write that fails leaves the archives as they were and the window as the user typed it.
TEST_F(FinestraMCXX, UnaScritturaFallitaTieneLaRegistrazione)
{
    memorizza(
        QStringLiteral("C"), "", { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } });
    apri();
    scegli(QStringLiteral("C"));
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    digita(w->dare[0], QStringLiteral("100"));
    digita(w->avere[1], QStringLiteral("100"));
    const QStringList prima = istantanea();
    // A save writes to mc as well as tt, so a failure on tt must also leave mc without any record
    // of the entry.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("tt"), 11);
    registra();
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_FALSE(w->Combo1->isEnabled());
    EXPECT_EQ(w->avere[1]->Value(), 100);
    // Nothing is typed again before this second click. Exactly two movements afterwards show both
    // that the entry was kept whole and that the failed attempt left none behind.
    registra();
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2);
    EXPECT_TRUE(w->Combo1->isEnabled());
}

TEST_F(FinestraMCXX, EscNellaCausaleChiudeLaFinestra)
{
    apri();
    QTest::keyClick(w->Combo1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
}

TEST_F(FinestraMCXX, UnClicSullaDidascaliaDellaDataNonChiude)
{
    apri();
    QTest::mouseClick(w->Label3, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w.isNull());
}

TEST_F(FinestraMCXX, LeDateTornanoAllaMascheraAdOgniIngresso)
{
    memorizza(QStringLiteral("C"), "", { { 0, "Iva acquisti", "", "d" } });
    apri();
    scegli(QStringLiteral("C"));
    w->TEXT1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    // The mask already holds the year, so four digits complete the date: "0203" in "__/__/2001"
    // gives 02/03/2001.
    QTest::keyClicks(w->TEXT1, QStringLiteral("0203"));
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("02/03/2001"));
    w->TEXT1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    w->text2->setFocus(Qt::TabFocusReason);
    // The date typed earlier does not come back: a mask left untouched gives 15/06/2001 and not
    // 02/03/2001.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    // Data doc. left untouched takes Data reg.
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
    // Another year is refused in Data reg.
    digita(w->TEXT1, QStringLiteral("10052000"));
    // Eight digits replace the mask's year as well, giving 10/05/2000, outside the 2001 in use.
    // The check runs as the box is left, and the focus returns to it.
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

TEST_F(FinestraMCXX, IlNumeroDelDocumentoPrendeSoloCifre)
{
    apri();
    w->text2->setFocus();
    // The "a" and the "-" are refused with a beep each. The digits 4, 5, 1, 2, 3, 4 fill the six
    // places, and the last 5, 6 and 7 are dropped with no sound, hence two beeps in all.
    QTest::keyClicks(w->text2, QStringLiteral("4a5-1234567"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("451234"));
    EXPECT_EQ(risponditore.beeps(), 2);
}

} // namespace

namespace {

// 600 causals, one page of their archive damaged, with the code of a causal on that page.
class CausaliRovinate : public FinestraMCXX {
protected:
    void SetUp() override
    {
        FinestraMCXX::SetUp();
        // An ASSERT that fails in the base SetUp returns only from there, so without this check
        // the preparation would go on over a fixture that is not ready.
        if (HasFatalFailure()) return;
        // Codes run from C001 to C600, padded to three digits so that their order as text is the
        // same as their order as numbers.
        for (int n = 1; n <= 600; ++n)
            memorizza(QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0')), "Giroconto",
                { { 0, "Iva acquisti", "uno", "d" }, { 1, "Iva vendite", "", "a" } });
        if (HasFatalFailure()) return;
        ASSERT_GT(rovinaFoglia(catalogo::ax), 0);
        file = nomeArchivio(catalogo::ax) + QStringLiteral(".isd");
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ax), 0, 3, h), 0);
        // Looks for the first causal whose read ends in a status above NON_TROVATO, that is a real
        // failure and not a missing key. The loop stops there because rovinata is no longer empty.
        for (int n = 1; n <= 600 && rovinata.isEmpty(); ++n) {
            const QString codice = QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0'));
            RecAx r;
            QString valore, chiave;
            if (VmxGet(h, 0, 1, codice, valore, chiave, r) > vmx::NON_TROVATO) rovinata = codice;
        }
        VmxClose(h);
        ASSERT_FALSE(rovinata.isEmpty());
        // Read after the search has closed its handle, so the reference already includes anything
        // that opening and reading may have done to the file.
        bytePrima = LeggiFile(file);
    }

    QString file;
    QString rovinata;
    QByteArray bytePrima;
};

} // namespace

// The list of causals offers none of them, with the failed read told once.
TEST_F(CausaliRovinate, LaListaNonOffreNessunaCausale)
{
    apri();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/auto prima nota/285") });
    EXPECT_EQ(risponditore.testi().size(), 2) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(w->Combo1->count(), 0);
    EXPECT_EQ(righe(), QStringList(14, QStringLiteral("-")).join(' '));
    EXPECT_EQ(LeggiFile(file), bytePrima);
}

// A stored causal that cannot be read does not open in the schema editor as a new, empty one:
// the failed read is told, the code stays to be tried again, and deleting it is not offered.
TEST_F(CausaliRovinate, LoSchemaIlleggibileNonSembraNuovo)
{
    using namespace tastiera;
    QPointer<regxx> e = new regxx;
    mostraAttiva(e);
    ASSERT_EQ(fuoco(), e->TEXT1);
    campo(rovinata);
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/auto prima nota/286") });
    EXPECT_EQ(risponditore.testi().size(), 2) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(fuoco(), e->TEXT1);
    EXPECT_EQ(e->TEXT1->text(), rovinata);
    EXPECT_EQ(e->text2->text(), QString());
    EXPECT_FALSE(e->Command2->isEnabled());
    // The editor is destroyed before the bytes are compared, so that a write made while it closes
    // would be noticed too.
    delete e.data();
    EXPECT_EQ(LeggiFile(file), bytePrima);
}

// "&Annulla" closes the editor whatever its code holds: clicked or pressed with Alt+A, it neither
// reads the damaged schema again nor reports anything.
TEST_F(CausaliRovinate, AnnullaChiudeSenzaRileggereLoSchema)
{
    using namespace tastiera;
    const std::function<void(regxx*)> modi[] = {
        [](regxx* e) { QTest::mouseClick(e->Command4, Qt::LeftButton); },
        [](regxx*) { alt(Qt::Key_A); },
    };
    for (const auto& annulla : modi) {
        QPointer<regxx> e = new regxx;
        mostraAttiva(e);
        campo(rovinata);
        ASSERT_EQ(fuoco(), e->TEXT1);
        // Leaving the code box has already reported the damaged read, so only boxes added after
        // this count belong to the cancel.
        const qsizetype boxes = risponditore.boxes().size();
        annulla(e);
        QApplication::processEvents();
        // Deletions asked for with deleteLater() wait for an event loop to take control again, and
        // none is running here, so they are delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(e.isNull());
        EXPECT_EQ(risponditore.boxes().size(), boxes);
        // Does nothing when the editor is already gone, since the pointer is then null; otherwise
        // it keeps a window that failed to close out of the next round.
        delete e.data();
    }
    EXPECT_EQ(LeggiFile(file), bytePrima);
}
