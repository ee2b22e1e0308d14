/*
 * Runs one set of checks against three sales entry windows, mcfv, mccv and mcco, through their
 * common base FinestraVendita, then a few tests on behaviour particular to mcco and mccv. A row of
 * kGemelli holds what a window must show and accept; SetUp builds the window from it into w, and
 * the tests read the row through g(). A test types into fields and moves the focus, since the
 * checks and proposals tested here mostly run on entering or leaving a field. It then reads the
 * field texts, the focus and the boxes and beeps collected by risponditore. Those counts add up
 * through a test, so looped cases compare with a count taken beforehand. Records and counters must
 * be written before the focus change that looks them up.
 */
#include "finestrevendita.h"

#include "archivio/contatori.h"
#include "primanota/vendite/mcco.h"
#include "primanota/vendite/mccv.h"
#include "primanota/vendite/mcfv.h"
#include "shell/MDIForm1.h"
#include "shell/ricerca.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <optional>

namespace {

// What tells the three windows apart, as a user sees it.
struct Gemello {
    const char* nome;
    // Builds a new window; SetUp calls it for each test, so no state of a window passes from one
    // test to the next.
    FinestraVendita* (*crea)();
    const char* titolo;
    const char* descrizione;
    // The labels are compared character by character: the receipts row really expects "Descrizione
    // :" with a space before the colon and "Importo: " with one after it.
    const char* etichettaDescrizione;
    const char* etichettaConto;
    const char* etichettaImporto;
    const char* duplicato; // the message of a number already registered
    bool riferimento; // the credited invoice's number and date
    bool nuovoCliente;
    bool annoSolo; // the document date must lie in the working year
    const char* ricercaConto; // F5 of Cliente/Sottoconto
    bool contoCliente; // Cliente/Sottoconto takes a customer (else a sub-account only)
    // Entering Cliente/Sottoconto selects its whole text; where false, the text stays unselected.
    bool selezionaConto;
    bool selezionaContropartita;
    // F6 on the VAT box splits a gross amount into net and VAT; where false, F6 must leave both
    // boxes as they are.
    bool scorporo;
    // Entering the number box overwrites it with the register's counter plus one, even when a
    // number was typed there before.
    bool proponeNumero;
    bool registra; // "&Registra" is enabled
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Gemello. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Gemello& g, std::ostream* os)
{
    *os << g.nome;
}

// Gives the three constructors one function type, so that kGemelli can store them in the crea
// field.
template <class F> FinestraVendita* nuova()
{
    return new F;
}

// The rows are filled by position, in the order the fields of Gemello are declared. A field added
// in the middle shifts the values after it, and neighbouring bools would still compile with the
// wrong meaning.
const Gemello kGemelli[] = {
    { "mcfv", nuova<mcfv>, "Registrazione fattura vendita", "Fattura vendita",
        "Descrizione:", "Cliente:", "Importo fattura:", "Fattura già registrata", false, true,
        false, "ricerca2", true, false, true, false, false, true },
    { "mccv", nuova<mccv>, "Registrazione nota credito cliente", "Nota credito",
        "Descrizione:", "Cliente:", "Importo nota credito:", "Fattura già registrata", true, true,
        false, "ricerca2", true, true, false, false, false, true },
    { "mcco", nuova<mcco>, "Registrazione corrispettivo", "Corrispettivo",
        "Descrizione :", "Sottoconto:", "Importo: ", "Documento già registrato", false, false, true,
        "ricerca5", false, true, true, true, true, true },
};

// Fixture for the tests that run once per row of kGemelli. The base fixture supplies w and the
// helpers, the parameter interface supplies the row.
class Gemelli : public FinestreVendita, public ::testing::WithParamInterface<Gemello> {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before a window is built on a half-prepared fixture.
        if (HasFatalFailure()) return;
        w = GetParam().crea();
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // The search dialogs are registered by name outside the fixture, so a factory set by one
        // test would still be there for the next. All three names are emptied, whether or not the
        // test set them.
        for (const char* nome : { "ricerca2", "ricerca5", "RICERCAF" })
            ricerca::Imposta(QLatin1String(nome), {});
        FinestreVendita::TearDown();
    }
    const Gemello& g() const { return GetParam(); }
    // The box a field's handler was left for and came back to, or moved on.
    bool resta(QWidget* campo) const { return fuoco() == campo; }
};

TEST_P(Gemelli, SiApreConIValoriIniziali)
{
    EXPECT_EQ(w->objectName(), QLatin1String(g().nome));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(g().titolo));
    EXPECT_EQ(w->text4->text(), QString::fromUtf8(g().descrizione));
    EXPECT_EQ(w->Label4->text(), QString::fromUtf8(g().etichettaDescrizione));
    EXPECT_EQ(w->Label5->text(), QString::fromUtf8(g().etichettaConto));
    EXPECT_EQ(w->Label6->text(), QString::fromUtf8(g().etichettaImporto));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    // Only the year is filled in; day and month are still blanks of the mask. Other tests rely on
    // this state counting as a date not yet typed.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    EXPECT_EQ(fuoco(), w->TEXT1);
    EXPECT_EQ(w->rifNumero != nullptr, g().riferimento);
    EXPECT_EQ(w->Command2 != nullptr, g().nuovoCliente);
    EXPECT_EQ(w->Command1->isEnabled(), g().registra);
    // The casts give the braced list a single element type, which the range loop needs. text4 is
    // left out because it starts with the description.
    for (QLineEdit* c : { static_cast<QLineEdit*>(w->text2), static_cast<QLineEdit*>(w->text3),
             static_cast<QLineEdit*>(w->text5), static_cast<QLineEdit*>(w->text6) })
        EXPECT_EQ(c->text(), QString());
    EXPECT_EQ(w->righe->LabelControp->text(), QStringLiteral("Contropartita"));
    EXPECT_EQ(w->righe->LabelImportoiva->text(), QStringLiteral("Importo iva"));
}

TEST_P(Gemelli, LOrdineDelFocusSegueLaMaschera)
{
    // The expected order is built from the window itself: the optional controls are added only
    // where they exist, so one list serves all three windows.
    QList<QWidget*> attesi { w->TEXT1, w->casellaRegistro, w->text2, w->text3, w->text4 };
    if (w->rifNumero) attesi << w->rifNumero << w->rifData;
    attesi << w->text5 << w->text6;
    // Tab goes through the nine lines row by row: account, taxable amount, VAT code, VAT amount,
    // then the next line.
    for (int i = 0; i < 9; ++i)
        attesi << w->righe->controp[i] << w->righe->imponibile[i] << w->righe->codiva[i]
               << w->righe->importoiva[i];
    attesi << w->Command1;
    if (w->Command2) attesi << w->Command2;
    attesi << w->Command3 << w->Command4;
    // The next control Tab reaches, the disabled ones included.
    const auto prossimo = [](QWidget* c) {
        QWidget* n = c->nextInFocusChain();
        while (!(n->focusPolicy() & Qt::TabFocus) || !n->isVisible()) n = n->nextInFocusChain();
        return n;
    };
    // Compares each neighbouring pair, so a control out of place is reported with its position k
    // and the rest of the chain is still checked.
    for (qsizetype k = 1; k < attesi.size(); ++k)
        EXPECT_EQ(prossimo(attesi[k - 1]), attesi[k]) << k;
}

TEST_P(Gemelli, LaDataDiRegistrazioneIntattaPrendeOggiEAvvisaSulGiornale)
{
    // The journal date is stored as year, month, day, and must be in place before the date field
    // is left.
    ASSERT_EQ(
        VmxPut(hPr, QStringLiteral("giornale"), RecPr { 0, QStringLiteral("20010630") }, 0), 0);
    // The untouched date becomes 15/06/2001, which is not later than the journal's 30/06/2001, so
    // the box comes. It only warns: the focus still moves on to text4.
    lascia();
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(risponditore.testi(),
        QStringList(QStringLiteral("Il giornale di contabilità è stato stampato al 30/06/2001")));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("ATTENZIONE"));
    EXPECT_TRUE(resta(w->text4));

    // A date outside the working year 2001 is refused, and here the focus does come back to the
    // field.
    digita(w->TEXT1, QStringLiteral("10/05/2000"));
    lascia();
    EXPECT_EQ(risponditore.testi().last(), QStringLiteral("La data inserita non è valida"));
    EXPECT_TRUE(resta(w->TEXT1));
}

TEST_P(Gemelli, IlRegistroPrendeUnaCifraDaUnoANove)
{
    // Both characters are refused, each with its own beep, which makes two.
    digita(w->casellaRegistro, QStringLiteral("0a"));
    EXPECT_EQ(w->casellaRegistro->text(), QString());
    EXPECT_EQ(risponditore.beeps(), 2);
    // insert() does not pass through the keyboard, so this shows that 0 is also kept out of text
    // put in by code or by pasting.
    w->casellaRegistro->insert(QStringLiteral("0"));
    EXPECT_EQ(w->casellaRegistro->text(), QString());
    // Leaving the box empty puts register 1 back. A test that needs an empty register must
    // therefore clear it without giving it the focus.
    lascia();
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    digita(w->casellaRegistro, QStringLiteral("37"));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("3"));
}

TEST_P(Gemelli, IlNumeroPrendeCinqueCifreAncheIncollate)
{
    digita(w->casellaRegistro, QStringLiteral("5"));
    digita(w->text2, QStringLiteral("4a-2"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(risponditore.beeps(), 2);
    // keyClicks adds to the 42 already there, and the box stops at five digits: 42 and 12345 give
    // 42123.
    QTest::keyClicks(w->text2, QStringLiteral("12345"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42123"));
    w->text2->clear();
    // Inserted text is taken or refused as a whole: "7x" leaves nothing, not the 7, unlike typed
    // keys, which are judged one by one.
    w->text2->insert(QStringLiteral("7x"));
    EXPECT_EQ(w->text2->text(), QString());
    w->text2->insert(QStringLiteral("77"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("77"));
}

TEST_P(Gemelli, LasciareIlNumeroCopiaLaDataECercaIlDoppione)
{
    digita(w->TEXT1, QStringLiteral("12/03/2001"));
    // A date different from the registration date, so that the later check proves it was
    // overwritten and not merely left alone.
    w->text3->setText(QStringLiteral("01/01/2001"));
    if (g().proponeNumero) {
        // With the counter at 7 the window proposes 8, which the last check of this test expects.
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 7, QString() }, 0), 0);
    }
    // A line of register 2 with the same number is no duplicate of register 1.
    RecIv iv;
    // The key is the register digit followed by the number padded to five digits: register 2 and
    // number 42 give 200042.
    iv.regnum = QStringLiteral("200042");
    RecIc ic;
    ic.regnum = QStringLiteral("200042");
    // The same number goes into both tables, so one test body serves all the windows. Each table
    // is closed again before the field is left and the search runs.
    ApriIv();
    ASSERT_EQ(VmxPut(hIv, QStringLiteral(" 1"), iv, 1), 0);
    ChiudiIv();
    ApriIc();
    ASSERT_EQ(VmxPut(hIc, QStringLiteral(" 1"), ic, 1), 0);
    ChiudiIc();
    digita(w->text2, QStringLiteral("42"));
    lascia();
    EXPECT_EQ(w->text3->Text(), QStringLiteral("12/03/2001"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(resta(w->text4));

    // Now register 1 with number 42, the pair on the form. The records go under a new key, " 2",
    // beside those of register 2.
    iv.regnum = ic.regnum = QStringLiteral("100042");
    ApriIv();
    ASSERT_EQ(VmxPut(hIv, QStringLiteral(" 2"), iv, 1), 0);
    ChiudiIv();
    ApriIc();
    ASSERT_EQ(VmxPut(hIc, QStringLiteral(" 2"), ic, 1), 0);
    ChiudiIc();
    digita(w->text2, QStringLiteral("42"));
    lascia();
    ASSERT_EQ(risponditore.testi(), QStringList(QString::fromUtf8(g().duplicato)));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(resta(w->text2));
    // The receipts window proposes its next number again as the focus comes back.
    EXPECT_EQ(w->text2->text(), g().proponeNumero ? QStringLiteral("8") : QStringLiteral("42"));
}

TEST_P(Gemelli, LaDataDelDocumento)
{
    digita(w->TEXT1, QStringLiteral("12/03/2001"));
    // Entering the field does not fill the date. Only leaving it untouched copies the registration
    // date, as the next checks show.
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
    lascia();
    EXPECT_EQ(w->text3->Text(), QStringLiteral("12/03/2001"));
    // A real date in another year: the receipts window refuses it, the two others take it without
    // a box.
    digita(w->text3, QStringLiteral("10/05/1999"));
    lascia();
    if (g().annoSolo) {
        EXPECT_EQ(
            risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
        EXPECT_TRUE(resta(w->text3));
    } else {
        EXPECT_TRUE(risponditore.boxes().isEmpty());
        EXPECT_TRUE(resta(w->text4));
    }
    // April has 30 days, so this date does not exist and every window refuses it. Only the last
    // message is compared, because the receipts window has already shown one.
    digita(w->text3, QStringLiteral("31/04/2001"));
    lascia();
    EXPECT_EQ(risponditore.testi().last(), QStringLiteral("La data inserita non è valida"));
    EXPECT_TRUE(resta(w->text3));
}

struct CasoConto {
    const char* testo;
    bool cliente; // accepted where a customer is taken
    bool sottoconto; // accepted where a sub-account only is taken
};

// Cliente/Sottoconto and Contropartita refuse with a beep and keep the focus.
TEST_P(Gemelli, ICampiDeiContiAccettanoSoloIlorLivelli)
{
    // The two "Crediti" names and "Nessuno" must be refused in every window, while an empty field
    // passes in every window.
    const CasoConto casi[] = {
        { "Rossi", true, false },
        { "Iva vendite", false, true },
        { "Crediti", false, false },
        { "Crediti clienti", false, false },
        { "Nessuno", false, false },
        { "", true, true },
    };
    for (const CasoConto& c : casi) {
        SCOPED_TRACE(c.testo);
        const int beeps = risponditore.beeps();
        digita(w->text5, QString::fromUtf8(c.testo));
        lascia();
        const bool accettato = g().contoCliente ? c.cliente : c.sottoconto;
        EXPECT_EQ(resta(w->text4), accettato);
        EXPECT_EQ(risponditore.beeps(), beeps + (accettato ? 0 : 1));
        // A refusal does not empty the field: the wrong text stays for the user to correct.
        EXPECT_EQ(w->text5->text(), QString::fromUtf8(c.testo));
    }
    for (const CasoConto& c : casi) {
        SCOPED_TRACE(c.testo);
        const int beeps = risponditore.beeps();
        digita(w->righe->controp[3], QString::fromUtf8(c.testo));
        lascia();
        // Contropartita takes sub-accounts everywhere, customers where Cliente does.
        const bool accettato = c.sottoconto || (g().contoCliente && c.cliente);
        EXPECT_EQ(resta(w->text4), accettato);
        EXPECT_EQ(risponditore.beeps(), beeps + (accettato ? 0 : 1));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_P(Gemelli, SelezioneAllEntrata)
{
    // Uses OtherFocusReason because QLineEdit selects its text by itself when entered with Tab,
    // which would hide whether the window does it. The selection is dropped first, so what is
    // found afterwards comes from the entry.
    const auto selezionato = [this](QLineEdit* campo) {
        campo->setText(QStringLiteral("Rossi"));
        campo->deselect();
        campo->setFocus(Qt::OtherFocusReason);
        const bool s = campo->selectedText() == QStringLiteral("Rossi");
        w->text6->setFocus(Qt::OtherFocusReason);
        campo->clear();
        return s;
    };
    EXPECT_EQ(selezionato(w->text5), g().selezionaConto);
    EXPECT_EQ(selezionato(w->righe->controp[0]), g().selezionaContropartita);
    EXPECT_TRUE(selezionato(w->text4));
    w->righe->codiva[2]->setText(QStringLiteral("20"));
    w->righe->codiva[2]->deselect();
    w->righe->codiva[2]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(w->righe->codiva[2]->selectedText(), QStringLiteral("20"));
}

TEST_P(Gemelli, F5EF9NeiCampiDeiConti)
{
    ModaleProva modale;
    for (const char* nome : { "ricerca2", "ricerca5", "RICERCAF" }) {
        ricerca::Imposta(QLatin1String(nome), [nome] {
            auto* d = new QDialog;
            d->setWindowTitle(QLatin1String(nome));
            return d;
        });
    }
    QString chiave;
    // Prepares the answer of the next dialog: it notes the search key, sets the chosen line and
    // accepts. scelta is captured by value because the handler runs later, at the key press, when
    // this call has already returned.
    const auto sceglie = [&](const QString& scelta) {
        modale.quandoAperta([&, scelta](QWidget* f) {
            chiave = gChiaveRicerca;
            gRisultatoRicerca = scelta;
            qobject_cast<QDialog*>(f)->accept();
        });
    };
    digita(w->text5, QStringLiteral("Ros"));
    // The dialog returns the name padded to 30 characters; the field must receive it trimmed.
    sceglie(QStringLiteral("Rossi").leftJustified(30));
    QTest::keyClick(w->text5, Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Ros"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Rossi"));
    // An empty result clears the field instead of keeping the text that was there.
    sceglie(QString());
    QTest::keyClick(w->text5, Qt::Key_F5);
    EXPECT_EQ(w->text5->text(), QString());

    // F9 keeps the description of the chosen line, without padding and number.
    digita(w->righe->controp[1], QStringLiteral("Ab"));
    // A description padded to 40 characters, with a number after it. Trimming the end alone would
    // not be enough, as the padding lies in the middle.
    sceglie(QStringLiteral("Iva vendite").leftJustified(40) + QStringLiteral("00012"));
    QTest::keyClick(w->righe->controp[1], Qt::Key_F9);
    EXPECT_EQ(w->righe->controp[1]->text(), QStringLiteral("Iva vendite"));
    sceglie(QStringLiteral("Rivalsa spese imballo"));
    QTest::keyClick(w->righe->controp[1], Qt::Key_F5);
    EXPECT_EQ(w->righe->controp[1]->text(), QStringLiteral("Rivalsa spese imballo"));
    sceglie(QString());
    QTest::keyClick(w->righe->controp[1], Qt::Key_F9);
    EXPECT_EQ(w->righe->controp[1]->text(), QString());

    // Five key presses, five dialogs, in order. F5 on Contropartita opens ricerca5 in every
    // window, while on the account field the dialog depends on the window.
    EXPECT_EQ(modale.finestre(),
        QStringList({ QLatin1String(g().ricercaConto), QLatin1String(g().ricercaConto),
            QStringLiteral("RICERCAF"), QStringLiteral("ricerca5"), QStringLiteral("RICERCAF") }));
}

struct CasoIva {
    const char* codice;
    double imponibile;
    const char* importoiva; // the VAT box afterwards
    bool rifiutato; // beep, the focus back
    const char* box; // the "CODICE IVA" box, when one comes
};

TEST_P(Gemelli, IlCodiceIvaProponeLImposta)
{
    // The proposal is taxable amount times rate plus 0.9, rounded down. For -1001 at 20 that is
    // -200.2 + 0.9 = -199.3, and so -200; cutting off the decimals would give -199.
    const CasoIva casi[] = {
        { "20", 1000000, "200.000", false, nullptr },
        { "20", 1000004, "200.001", false, nullptr }, // 200000.8 + 0.9
        { "4", 3, "1", false, nullptr }, // 0.12 + 0.9
        { "4", 2, "", false, nullptr }, // a proposal of 0 leaves the box empty
        { "20", 0, "", false, nullptr },
        { "20", -1001, "-200", false, nullptr },
        { "12", 14, "2", false, nullptr }, // 1.68 + 0.9
        { "N4", 5000, "", false, "Esente art. 10" },
        { "I2", 5000, "99", true, nullptr }, // not deductible
        { "2", 5000, "99", true, nullptr }, // typed as the table stores it, or not found
        { "", 5000, "99", false, nullptr },
    };
    for (const CasoIva& c : casi) {
        // The amount is part of the trace because the same code appears in several cases.
        SCOPED_TRACE(std::string(c.codice) + " " + std::to_string(c.imponibile));
        const int beeps = risponditore.beeps();
        const qsizetype boxes = risponditore.boxes().size();
        RigheDocumento* r = w->righe;
        importo(r->imponibile[4], c.imponibile);
        // A marker value: 99 still there afterwards means the window proposed nothing, an empty
        // box means it cleared the old amount.
        r->importoiva[4]->setText(QStringLiteral("99"));
        digita(r->codiva[4], QString::fromLatin1(c.codice));
        // Moving from the code to the VAT box is what triggers the check. A refused code pulls the
        // focus back to codiva.
        r->importoiva[4]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->importoiva[4]->text(), QString::fromLatin1(c.importoiva));
        EXPECT_EQ(resta(r->codiva[4]), c.rifiutato);
        EXPECT_EQ(risponditore.beeps(), beeps + (c.rifiutato ? 1 : 0));
        if (c.box) {
            ASSERT_EQ(risponditore.boxes().size(), boxes + 1);
            EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.box));
            EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("CODICE IVA"));
            EXPECT_EQ(risponditore.ultimo().stile, 64);
        } else {
            EXPECT_EQ(risponditore.boxes().size(), boxes);
        }
        // Removes the code before the next case; an empty code is accepted without a beep, while a
        // refused one would hold the focus.
        digita(r->codiva[4], QString());
    }
}

struct CasoScorporo {
    const char* codice;
    double lordo;
    const char* imponibile; // after F6
    const char* iva;
};

TEST_P(Gemelli, F6ScorporaSoloNeiCorrispettivi)
{
    // The net is the gross divided by 1 plus the rate, rounded, and the VAT is what remains, so
    // the two always add up to the gross: 1000 / 1.2 = 833.33 gives 833 and 167.
    const CasoScorporo casi[] = {
        { "20", 1200000, "1.000.000", "200.000" }, { "20", 1000, "833", "167" },
        { "12", 14, "13", "1" }, // 12.5: the half goes up
        { "", 1000, "1.000", "" }, // no code, no rate: nothing happens
    };
    RigheDocumento* r = w->righe;
    for (const CasoScorporo& c : casi) {
        SCOPED_TRACE(c.codice);
        // The code is set without entering its field, so leaving it cannot propose a VAT amount
        // before F6 is pressed.
        r->codiva[0]->setText(QString::fromLatin1(c.codice));
        r->imponibile[0]->setValue(c.lordo);
        r->importoiva[0]->clear();
        r->importoiva[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(r->importoiva[0], Qt::Key_F6);
        EXPECT_TRUE(resta(r->importoiva[0]));
        if (g().scorporo) {
            EXPECT_EQ(r->imponibile[0]->text(), QString::fromLatin1(c.imponibile));
            EXPECT_EQ(r->importoiva[0]->text(), QString::fromLatin1(c.iva));
        } else {
            EXPECT_EQ(r->imponibile[0]->Value(), c.lordo);
            EXPECT_EQ(r->importoiva[0]->text(), QString());
        }
    }
    if (!g().scorporo) return;
    // A second F6 splits the net amount again.
    r->codiva[0]->setText(QStringLiteral("20"));
    r->imponibile[0]->setValue(1200000);
    // The first F6 leaves 1.000.000 as net; the second takes that as a gross amount, and 1000000 /
    // 1.2 gives 833.333 and 166.667.
    QTest::keyClick(r->importoiva[0], Qt::Key_F6);
    QTest::keyClick(r->importoiva[0], Qt::Key_F6);
    EXPECT_EQ(r->imponibile[0]->text(), QStringLiteral("833.333"));
    EXPECT_EQ(r->importoiva[0]->text(), QStringLiteral("166.667"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_P(Gemelli, IlTastierinoScriveLaVirgolaEAnnullaChiude)
{
    w->text4->setFocus();
    w->text4->clear();
    QTest::keyClick(w->text4, Qt::Key_1);
    // The keypad modifier is what sets this key apart: the point of the numeric keypad is written
    // as a decimal comma.
    QTest::keyClick(w->text4, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w->text4->text(), QStringLiteral("1,"));
    // Taken after typing and before Escape, so the comparison at the end shows that cancelling
    // writes nothing.
    const QStringList prima = istantanea();
    QTest::keyClick(w->text4, Qt::Key_Escape);
    // Lets the queued events run before the window is checked. After this w is null and must not
    // be used.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(istantanea() == prima);
}

// The name of the row becomes the test's suffix, such as mcfv, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Finestre, Gemelli, ::testing::ValuesIn(kGemelli),
    [](const auto& info) { return std::string(info.param.nome); });

// The receipt number comes from the register's counter each time the number is entered.
TEST_F(FinestreVendita, IlCorrispettivoProponeIlNumeroDelRegistro)
{
    apri<mcco>();
    // The counter key is "co" followed by the register digit. It holds the last number used, 17,
    // so 18 is proposed.
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co3"), RecPr { 17, QString() }, 0), 0);
    digita(w->casellaRegistro, QStringLiteral("3"));
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text2->text(), QStringLiteral("18"));
    EXPECT_EQ(gChiaveProtocollo, QStringLiteral("co3"));
    EXPECT_EQ(gUltimoProtocollo, 17);
    EXPECT_EQ(gNumeroProtocollo, 18);
    // A number typed by hand is lost on the next entry. The proposal is 18 again, not 19: entering
    // the field does not advance the counter.
    digita(w->text2, QStringLiteral("25"));
    lascia();
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text2->text(), QStringLiteral("18"));

    // With no register nothing is proposed.
    lascia();
    // Cleared from code while the focus is elsewhere, because leaving the box empty by hand would
    // put 1 back and a number would be proposed.
    w->casellaRegistro->clear();
    w->text2->setText(QStringLiteral("5"));
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text2->text(), QStringLiteral("5"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// A counter that cannot be read is reported and proposes nothing.
TEST_F(FinestreVendita, IlCorrispettivoNonProponeDaUnaLetturaFallita)
{
    apri<mcco>();
    digita(w->casellaRegistro, QStringLiteral("3"));
    lascia();
    w->text2->setText(QStringLiteral("5"));
    // Set only after the register has been typed and left, so the failure strikes the read made on
    // entering the number box.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    w->text2->setFocus(Qt::TabFocusReason);
    // Ends the simulated failure before the checks, so that it does not reach later reads.
    vmx::prova::Azzera();
    EXPECT_EQ(w->text2->text(), QStringLiteral("5"));
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.testi().join(QLatin1Char('\n')).contains(QStringLiteral("274")))
        << risponditore.testi().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FinestreVendita, LaNotaCreditoChiedeLaDataDellaFatturaRiferita)
{
    apri<mccv>();
    auto* m = static_cast<mccv*>(w.data());
    // In this window text9 is another name for the register box, not a separate control.
    EXPECT_EQ(m->text9, w->casellaRegistro);
    digita(m->text7, QStringLiteral("12x3"));
    EXPECT_EQ(m->text7->text(), QStringLiteral("123"));
    m->text8->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m->text8->Text(), QStringLiteral("__/__/2001"));
    // Unlike the document date, this one has no default: left untouched, it is refused and keeps
    // the focus.
    lascia();
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(fuoco(), m->text8);
    // A date of the previous year is accepted, since the working-year limit does not apply here.
    // The count of boxes stays at the one already shown.
    digita(m->text8, QStringLiteral("10/12/2000"));
    lascia();
    EXPECT_EQ(fuoco(), w->text4);
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

// The status-bar hints of the main window: F5 on the account fields, F6 on the receipts' VAT.
TEST_F(FinestreVendita, SuggerimentiNellaBarraDiStato)
{
    MDIForm1 f;
    w = new mcco;
    f.area()->addSubWindow(w);
    w->show();
    mostraAttiva(&f);
    w->text5->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
    // Moving to a field without a hint must empty the panel, or the text of the previous field
    // would remain.
    w->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.Pannello(2), QString());
    w->righe->controp[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
    w->righe->importoiva[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F6 scorporo iva"));
    w->righe->codiva[3]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.Pannello(2), QString());
    // Deletes the entry window while the main window still exists: f is a local and goes at the
    // end of this body, before TearDown runs.
    delete w.data();
}

} // namespace
