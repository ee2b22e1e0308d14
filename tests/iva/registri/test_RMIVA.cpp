/*
 * Drives the RMIVA window with focus changes, clicks and key presses, then reads the archives back
 * to see what a save stored. The fixture seeds VAT codes, parties and counters before the window
 * opens, and the counters stand at 41, so the first line saved in an archive gets the key " 42".
 * Most tests call compila to fill the fields, then registra to press the button, then righe, letta
 * and contatore to check rows and counter. The order matters because the window checks and
 * completes a field when the focus leaves it.
 */
#include "iva/registri/RMIVA.h"

#include "conti/ivaprova.h"
#include "iva/liquidazione/liquidazione.h"
#include "piattaforma/controlli/campi.h"
#include "shell/globali_shell.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Holds one open window for each test, on top of the archives that TabellaIvaProva prepares.
class RegistrazioneManuale : public TabellaIvaProva {
protected:
    void SetUp() override
    {
        TabellaIvaProva::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this test
        // the seeding would go on over archives that are not ready.
        if (HasFatalFailure()) return;
        // Fixes today's date, because an untouched registration date takes it:
        // RegisterNumberTakesOneToNine expects exactly 15/06/2001.
        gOggi = u"15/06/2001"_s;
        gMascheraData = u"__/__/2001"_s;
        // Three rates cover the cases: 20 for round amounts, 4 for rounding, 0 for no VAT. "ZZ" is
        // left out of the table on purpose of the tests that need an unknown code.
        riga(0, codice("20", 20));
        riga(1, codice("04", 4));
        riga(2, codice("00", 0));
        // The third argument decides which side accepts the party: "f" and "ag" pass on a
        // purchase, "c" is refused there and accepted on a sale.
        conto(u"00100"_s, u"Fornitore Alfa"_s, u"f"_s);
        conto(u"00101"_s, u"Agente Beta"_s, u"ag"_s);
        conto(u"00102"_s, u"Cliente Gamma"_s, u"c"_s);
        for (const char* k : { "ia", "iv", "ic" }) impostaContatore(QString::fromLatin1(k), 41);
        finestra = new RMIVA;
        mostraAttiva(finestra);
    }
    void TearDown() override
    {
        // The window may already have deleted itself, as after Escape; the QPointer is then null
        // and the delete does nothing. The window goes before the base fixture takes down what it
        // works on.
        delete finestra.data();
        TabellaIvaProva::TearDown();
    }

    static RecCiva codice(const char* c, double aliquota)
    {
        RecCiva r;
        r.codiva = QString::fromLatin1(c);
        r.aliquota = aliquota;
        return r;
    }
    // ASSERT_EQ needs a void function and leaves only this one, so a failed Put marks the test as
    // failed while its caller continues.
    static void conto(const QString& numero, const QString& nome, const QString& livello)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = livello;
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }
    // Reads the record before changing the number, so that its other fields are written back as
    // they were read.
    static void impostaContatore(const QString& chiave, qint32 numero)
    {
        RecPr r;
        QString valore, primaria;
        VmxGet(hPr, 0, 1, chiave, valore, primaria, r);
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, chiave, r, 0), 0);
    }
    static qint32 contatore(const QString& chiave)
    {
        RecPr r;
        QString valore, primaria;
        EXPECT_EQ(VmxGet(hPr, 0, 1, chiave, valore, primaria, r), 0);
        return r.numero;
    }
    // R cannot be deduced from the archive argument, so callers name the record type:
    // righe<RecIa>(catalogo::ia). The keys are those of the current company and working year.
    template <class R> static QStringList righe(const Archivio& a)
    {
        return chiavi<R>(a, gCodAzienda, gAnnoLavoro);
    }
    // Opens a handle of its own, so it does not depend on one the test holds. A missing key is
    // reported with its text and a default record is returned, because a function with a return
    // value cannot use ASSERT; the field checks that follow then fail too.
    template <class R> static R letta(const Archivio& a, const QString& chiave)
    {
        qint32 h = 0;
        R r;
        EXPECT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        QString valore, primaria;
        EXPECT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, r), 0) << chiave.toStdString();
        VmxClose(h);
        return r;
    }

    // Types into a field as the user does after clicking into it.
    void scrivi(QLineEdit* campo, const QString& testo)
    {
        // Taking the focus also makes the previous field lose it, which runs that field's check.
        // The selection lets the first key replace the old content; with an empty text nothing is
        // typed and the old content stays.
        campo->setFocus(Qt::MouseFocusReason);
        campo->selectAll();
        if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
    }

    // The defaults form a valid purchase line, so a test names just what differs. Designated
    // initializers must follow the order of these members.
    struct Dati {
        const char* registro = "2";
        const char* datareg = "15032001";
        const char* numdoc = "345";
        const char* datadoc = "10032001";
        const char* protocollo = "12";
        const char* parte = "Fornitore Alfa";
        const char* imponibile = "1000000";
        const char* codice = "20";
    };
    // Fills the fields in window order and ends in text8, leaving the VAT amount to the window.
    void compila(const Dati& d)
    {
        scrivi(finestra->text1, QString::fromLatin1(d.registro));
        scrivi(finestra->text9, QString::fromLatin1(d.datareg));
        scrivi(finestra->text2, QString::fromLatin1(d.numdoc));
        scrivi(finestra->text3, QString::fromLatin1(d.datadoc));
        // The option chosen decides what is enabled: a sale has no protocol, a receipt has neither
        // protocol nor party. Values given for a disabled field are skipped, so the option must be
        // clicked before compila.
        if (finestra->text4->isEnabled())
            scrivi(finestra->text4, QString::fromLatin1(d.protocollo));
        if (finestra->text5->isEnabled()) scrivi(finestra->text5, QString::fromLatin1(d.parte));
        scrivi(finestra->text6, QString::fromLatin1(d.imponibile));
        scrivi(finestra->text7, QString::fromLatin1(d.codice));
        // Leaving text7 is what computes the VAT, so without this step text8 would not hold the
        // proposal for the code just typed.
        finestra->text8->setFocus(Qt::MouseFocusReason);
    }
    void registra() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }

    // Becomes null when the window is destroyed, which is how the tests tell a closed window from
    // an open one.
    QPointer<RMIVA> finestra;
};

TEST_F(RegistrazioneManuale, PurchaseLine)
{
    compila({});
    // 1,000,000 at 20 per cent, worked out by the window since compila types nothing here.
    EXPECT_EQ(finestra->text8->Value(), 200000);
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join(u"\n"_s).toStdString();
    ASSERT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 42"_s });
    const RecIa r = letta<RecIa>(catalogo::ia, u" 42"_s);
    EXPECT_EQ(r.mese, u"03"_s);
    // Numbers are stored padded with zeros: the protocol to five digits, a purchase document to
    // six. The register digit in front of the padded protocol gives regprot, "2" + "00012" =
    // "200012".
    EXPECT_EQ(r.protocollo, u"00012"_s);
    EXPECT_EQ(r.numdoc, u"000345"_s);
    EXPECT_EQ(r.datadoc, u"10/03/2001"_s);
    // The name typed has been turned into the key of its account.
    EXPECT_EQ(r.fornitore, u"00100"_s);
    EXPECT_EQ(r.imponibile, 1000000);
    EXPECT_EQ(r.codiva, u"20"_s);
    // The rate is stored as text with a leading blank, unlike the code.
    EXPECT_EQ(r.aliquota, u" 20"_s);
    EXPECT_EQ(r.importoiva, 200000);
    EXPECT_EQ(r.registro, u"2"_s);
    EXPECT_EQ(r.regprot, u"200012"_s);
    EXPECT_EQ(r.datareg, u"15/03/2001"_s);
    EXPECT_EQ(contatore(u"ia"_s), 42);
    EXPECT_EQ(contatore(u"prot2"_s), contatore(u"prot2"_s));
    EXPECT_TRUE(righe<RecIv>(catalogo::iv).isEmpty());
    EXPECT_TRUE(righe<RecIc>(catalogo::ic).isEmpty());

    // The form is ready for the next line of the same register.
    EXPECT_EQ(finestra->text1->text(), u"2"_s);
    EXPECT_TRUE(finestra->Option1->isChecked());
    // The focus goes to the date rather than back to the register number, because register and
    // option are kept for the next line.
    EXPECT_EQ(QApplication::focusWidget(), finestra->text9);
    EXPECT_EQ(finestra->text9->Text(), u"__/__/2001"_s);
    // The casts give the braced list a single element type, which the range for needs.
    for (QLineEdit* c :
        { static_cast<QLineEdit*>(finestra->text2), static_cast<QLineEdit*>(finestra->text4),
            static_cast<QLineEdit*>(finestra->text5), static_cast<QLineEdit*>(finestra->text6),
            static_cast<QLineEdit*>(finestra->text7), static_cast<QLineEdit*>(finestra->text8) })
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
}

TEST_F(RegistrazioneManuale, SalesAndReceiptsLines)
{
    // Clicked first, so that compila finds the protocol disabled and the party looked up among
    // customers.
    finestra->Option2->click();
    compila({ .registro = "1", .numdoc = "7", .parte = "Cliente Gamma", .codice = "04" });
    registra();
    const RecIv v = letta<RecIv>(catalogo::iv, u" 42"_s);
    // A sale pads its document number to five digits, not six, and regnum puts the register in
    // front: "1" + "00007" = "100007".
    EXPECT_EQ(v.numdoc, u"00007"_s);
    EXPECT_EQ(v.regnum, u"100007"_s);
    EXPECT_EQ(v.cliente, u"00102"_s);
    EXPECT_EQ(v.aliquota, u" 4"_s);
    EXPECT_EQ(v.importoiva, 40000);
    EXPECT_EQ(v.datareg, u"15/03/2001"_s);

    finestra->Option3->click();
    // The two dates fall in different months on purpose: mese must be "04" from the registration
    // date, not "03" from the document date.
    compila({ .registro = "3",
        .datareg = "15042001",
        .numdoc = "5",
        .datadoc = "31032001",
        .codice = "00" });
    EXPECT_EQ(finestra->text8->Value(), 0);
    registra();
    const RecIc c = letta<RecIc>(catalogo::ic, u" 42"_s);
    EXPECT_EQ(c.mese, u"04"_s);
    EXPECT_EQ(c.numdoc, u"00005"_s);
    // A receipt stores its document date as year, month, day, whereas a purchase keeps 10/03/2001
    // with slashes.
    EXPECT_EQ(c.datadoc, u"20010331"_s);
    EXPECT_EQ(c.regnum, u"300005"_s);
    EXPECT_EQ(c.aliquota, u" 0"_s);
    EXPECT_EQ(c.imponibile, 1000000);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The archives count separately: one sale and one receipt move "iv" and "ic" from 41 to 42 and
    // leave "ia" alone.
    EXPECT_EQ(contatore(u"iv"_s), 42);
    EXPECT_EQ(contatore(u"ic"_s), 42);
    EXPECT_EQ(contatore(u"ia"_s), 41);
}

// Going from purchase to sale drops the protocol but keeps the party typed; going on to receipts
// clears and disables the party as well. Back on purchases both fields are enabled and empty, so
// nothing cleared comes back.
TEST_F(RegistrazioneManuale, OptionsSwitchTheFields)
{
    scrivi(finestra->text4, u"12"_s);
    scrivi(finestra->text5, u"Fornitore Alfa"_s);
    finestra->Option2->click();
    EXPECT_EQ(finestra->Label5->text(), u"Cliente:"_s);
    EXPECT_TRUE(finestra->text4->text().isEmpty());
    EXPECT_FALSE(finestra->text4->isEnabled());
    EXPECT_EQ(finestra->text5->text(), u"Fornitore Alfa"_s);
    EXPECT_TRUE(finestra->text5->isEnabled());
    finestra->Option3->click();
    EXPECT_EQ(finestra->Label5->text(), u"Cliente:"_s);
    EXPECT_TRUE(finestra->text5->text().isEmpty());
    EXPECT_FALSE(finestra->text5->isEnabled());
    EXPECT_FALSE(finestra->Label5->isEnabled());
    finestra->Option1->click();
    EXPECT_EQ(finestra->Label5->text(), u"Fornitore:"_s);
    EXPECT_TRUE(finestra->text4->isEnabled() && finestra->text5->isEnabled());
    EXPECT_TRUE(finestra->text4->text().isEmpty() && finestra->text5->text().isEmpty());
}

TEST_F(RegistrazioneManuale, VatProposal)
{
    struct Caso {
        const char* imponibile;
        const char* codice;
        double iva;
    };
    // The VAT is rounded up to the next whole unit: 1003 at 20 gives 200.6 and so 201, 1004 at 4
    // gives 40.16 and so 41, and 5 at 4 gives 0.2 and so 1. An exact 40 stays 40.
    for (const Caso& c : { Caso { "1003", "20", 201 }, Caso { "1000", "04", 40 },
             Caso { "1004", "04", 41 }, Caso { "5", "04", 1 }, Caso { "1000", "00", 0 } }) {
        SCOPED_TRACE(c.imponibile);
        scrivi(finestra->text6, QString::fromLatin1(c.imponibile));
        scrivi(finestra->text7, QString::fromLatin1(c.codice));
        // text8 still holds the amount of the previous case, so leaving text7 must replace it and
        // not just fill an empty field.
        finestra->text8->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(finestra->text8->Value(), c.iva);
    }
    // A taxable amount changed afterwards leaves the proposal as it is.
    scrivi(finestra->text6, u"9999"_s);
    finestra->text8->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(finestra->text8->Value(), 0);
    // An unknown code beeps and keeps the focus.
    scrivi(finestra->text7, u"ZZ"_s);
    finestra->text8->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), finestra->text7);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(RegistrazioneManuale, ChecksInOrder)
{
    // One way to spoil a valid line, with the message and the field that must have the focus
    // afterwards.
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
        const char* messaggio; // "" for a beep alone
        std::function<QWidget*()> campo;
    };
    const QList<Caso> casi = {
        { "parte sconosciuta", [&] { finestra->text5->setText(u"Nessuno"_s); }, "",
            [&] { return finestra->text5; } },
        { "cliente come fornitore", [&] { finestra->text5->setText(u"Cliente Gamma"_s); }, "",
            [&] { return finestra->text5; } },
        { "registro vuoto", [&] { finestra->text1->clear(); }, "",
            [&] { return finestra->text1; } },
        { "parte vuota", [&] { finestra->text5->clear(); },
            "Non è stato inserito il cliente/fornitore", [&] { return finestra->text5; } },
        { "data registrazione", [&] { finestra->text9->setText(u"__/__/2001"_s); },
            "Non è stata inserita la data", [&] { return finestra->text9; } },
        { "data registrazione di un altro anno", [&] { finestra->text9->setText(u"15/03/2000"_s); },
            "La data inserita non è valida", [&] { return finestra->text9; } },
        { "data documento", [&] { finestra->text3->setText(u"__/__/____"_s); },
            "Non è stata inserita la data", [&] { return finestra->text3; } },
        { "data documento errata", [&] { finestra->text3->setText(u"31/02/2001"_s); },
            "La data inserita non è valida", [&] { return finestra->text3; } },
        { "documento", [&] { finestra->text2->clear(); }, "Non è stata inserito il documento",
            [&] { return finestra->text2; } },
        { "documento troppo grande", [&] { finestra->text2->setValue(1000000); },
            "Il numero non può superare 999999", [&] { return finestra->text2; } },
        { "protocollo", [&] { finestra->text4->clear(); }, "Non è stata inserito il protocollo",
            [&] { return finestra->text4; } },
        { "protocollo troppo grande", [&] { finestra->text4->setValue(100000); },
            "Il numero non può superare 99999", [&] { return finestra->text4; } },
        { "codice vuoto", [&] { finestra->text7->clear(); }, "Non è stata inserito il codice iva",
            [&] { return finestra->text7; } },
        { "codice sconosciuto", [&] { finestra->text7->setText(u"ZZ"_s); }, "",
            [&] { return finestra->text7; } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A recorder for this case alone, so that ultimo cannot return a box from an earlier one.
        RisponditoreProva r;
        // What the last case left in the fields must not fail their own checks on leaving.
        finestra->text5->setText(u"Fornitore Alfa"_s);
        finestra->text9->setText(u"15/03/2001"_s);
        finestra->text3->setText(u"10/03/2001"_s);
        finestra->text7->setText(u"20"_s);
        compila({});
        // compila left the focus in text8 and no case spoils that field, so the spoiled one does
        // not run its check on leaving and the button has to find the fault.
        c.guasta();
        finestra->Command1->setFocus(Qt::MouseFocusReason);
        // Counted after the focus has moved and before the click, so that the checks below measure
        // what Command1_Click itself adds.
        const int beepPrima = r.beeps();
        const int boxPrima = int(r.boxes().size());
        finestra->Command1_Click();
        // Exactly one beep, with or without a box: the checks stop at the first fault.
        EXPECT_EQ(r.beeps(), beepPrima + 1);
        if (*c.messaggio) {
            ASSERT_EQ(r.boxes().size(), boxPrima + 1);
            // The messages contain accented letters, so they are decoded as UTF-8; fromLatin1
            // would split each of those letters in two.
            EXPECT_EQ(r.ultimo().prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(r.ultimo().stile, 48);
            EXPECT_EQ(r.ultimo().titolo, u"Errore"_s);
        } else {
            EXPECT_EQ(r.boxes().size(), boxPrima);
        }
        EXPECT_EQ(QApplication::focusWidget(), c.campo());
        // A refused line leaves no row and uses up no number.
        EXPECT_TRUE(righe<RecIa>(catalogo::ia).isEmpty());
        EXPECT_EQ(contatore(u"ia"_s), 41);
    }
    // Sales and receipts numbers have five digits.
    RisponditoreProva r;
    finestra->Option2->click();
    // 100000 is the first number over the limit for sales, though a purchase document may go up to
    // 999999. The party must be a customer, or its own check would come into play.
    compila({ .numdoc = "100000", .parte = "Cliente Gamma" });
    finestra->Command1_Click();
    ASSERT_FALSE(r.boxes().isEmpty());
    EXPECT_EQ(r.ultimo().prompt, u"Il numero non può superare 99999"_s);
    EXPECT_TRUE(righe<RecIv>(catalogo::iv).isEmpty());
}

TEST_F(RegistrazioneManuale, AgentIsAPurchasePartyAndEnterDoesNotWrite)
{
    compila({ .parte = "Agente Beta" });
    // Return in the last field must not act as a press of the button; the row appears only after
    // registra.
    QTest::keyClick(finestra->text8, Qt::Key_Return);
    EXPECT_TRUE(righe<RecIa>(catalogo::ia).isEmpty());
    registra();
    EXPECT_EQ(letta<RecIa>(catalogo::ia, u" 42"_s).fornitore, u"00101"_s);
}

// The counter says 41, but keys 42 and 43 are taken: the save must go past both, write at 44 and
// bring the counter up to 44 instead of overwriting a row or failing.
TEST_F(RegistrazioneManuale, CounterBehindTheArchiveTakesTheNextFreeKey)
{
    ApriIa();
    ASSERT_EQ(VmxPut(hIa, chiaveStr(42), RecIa {}, 1), 0);
    ASSERT_EQ(VmxPut(hIa, chiaveStr(43), RecIa {}, 1), 0);
    ChiudiIa();
    compila({});
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(letta<RecIa>(catalogo::ia, u" 44"_s).regprot, u"200012"_s);
    EXPECT_EQ(contatore(u"ia"_s), 44);
}

// Makes one archive call fail during each save: reading the counter, writing it, then writing the
// line itself. In all three cases the counter must still read 41, so no number is lost.
TEST_F(RegistrazioneManuale, FailedWriteWritesNothingAndKeepsTheFields)
{
    struct Caso {
        vmx::Chiamata chiamata;
        const char* archivio;
    };
    for (const Caso& c : { Caso { vmx::Chiamata::Get, "pr" }, Caso { vmx::Chiamata::Put, "pr" },
             Caso { vmx::Chiamata::Put, "ia" } }) {
        RisponditoreProva r;
        compila({});
        // Set after compila, so that the failure meets the calls of the save and not those made
        // while the fields are filled.
        vmx::prova::Fallisci(c.chiamata, QString::fromLatin1(c.archivio), vmx::DISCO_PIENO);
        registra();
        // Must come before the checks, since contatore itself does a Get on "pr".
        vmx::prova::Azzera();
        EXPECT_FALSE(r.boxes().isEmpty());
        EXPECT_TRUE(righe<RecIa>(catalogo::ia).isEmpty());
        EXPECT_EQ(contatore(u"ia"_s), 41);
        EXPECT_EQ(finestra->text2->Value(), 345);
        EXPECT_EQ(finestra->text5->text(), u"Fornitore Alfa"_s);
    }
    // The lock on "mc" was released: the next click writes.
    registra();
    // The key is still " 42", which shows that the three failed saves took no number.
    EXPECT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 42"_s });
}

// Ties the window to the settlement code: a line must be stored in the form ScorriRegistro reads,
// and come back once with the same month, code and amounts.
TEST_F(RegistrazioneManuale, ALineIsCountedByTheSettlement)
{
    compila({});
    registra();
    QList<RigaRegistroIva> lette;
    ASSERT_TRUE(
        ScorriRegistro(RegistroIva::Acquisti, 1, [&](const RigaRegistroIva& r) { lette << r; }));
    ASSERT_EQ(lette.size(), 1);
    EXPECT_EQ(lette[0].mese, u"03"_s);
    EXPECT_EQ(lette[0].codiva, u"20"_s);
    EXPECT_EQ(lette[0].imponibile, 1000000);
    EXPECT_EQ(lette[0].importoiva, 200000);
}

TEST_F(RegistrazioneManuale, DateOfAnotherYearIsNeverWritten)
{
    compila({});
    scrivi(finestra->text9, u"15032000"_s);
    EXPECT_EQ(finestra->text9->Text(), u"15/03/2000"_s);
    // Leaving the field is what runs the check; typing alone raised no message.
    finestra->text2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(risponditore.testi(), QStringList { u"La data inserita non è valida"_s });
    // Pulled back, the field still shows the date typed. A click on the button is no way out of
    // the refusal: it is said again, and nothing is written.
    const QString rifiutata = u"La data inserita non è valida"_s;
    EXPECT_EQ(QApplication::focusWidget(), finestra->text9);
    EXPECT_EQ(finestra->text9->Text(), u"15/03/2000"_s);
    registra();
    EXPECT_EQ(risponditore.testi(), QStringList({ rifiutata, rifiutata }));
    EXPECT_EQ(QApplication::focusWidget(), finestra->text9);
    EXPECT_TRUE(righe<RecIa>(catalogo::ia).isEmpty());
    // Nor is Tab: the date is refused again, and today, which an untouched registration date
    // takes, does not take its place.
    QTest::keyClick(finestra->text9, Qt::Key_Tab);
    EXPECT_EQ(risponditore.testi(), QStringList({ rifiutata, rifiutata, rifiutata }));
    EXPECT_EQ(QApplication::focusWidget(), finestra->text9);
    EXPECT_EQ(finestra->text9->Text(), u"15/03/2000"_s);
    // A date of the year typed over it is the one the click writes.
    QTest::keyClick(finestra->text9, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(finestra->text9, u"16032001"_s);
    QTest::keyClick(finestra->text9, Qt::Key_Tab);
    EXPECT_EQ(finestra->text9->Text(), u"16/03/2001"_s);
    registra();
    ASSERT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 42"_s });
    const RecIa r = letta<RecIa>(catalogo::ia, u" 42"_s);
    EXPECT_EQ(r.datareg, u"16/03/2001"_s);
    EXPECT_EQ(r.mese, u"03"_s);
    // Still the three refusals from before: the valid date added none.
    EXPECT_EQ(risponditore.testi().size(), 3);
}

TEST_F(RegistrazioneManuale, RegisterNumberTakesOneToNine)
{
    scrivi(finestra->text1, u"a0"_s);
    // Both keys are refused, one beep for each, and the "1" that was selected stays because no
    // accepted key replaced it.
    EXPECT_EQ(risponditore.beeps(), 2);
    EXPECT_EQ(finestra->text1->text(), u"1"_s);
    QTest::keyClick(finestra->text1, Qt::Key_Backspace);
    EXPECT_TRUE(finestra->text1->text().isEmpty());
    finestra->text9->setFocus(Qt::MouseFocusReason);
    // Leaving the field empty puts "1" back.
    EXPECT_EQ(finestra->text1->text(), u"1"_s);
    // Untouched dates: today, then the registration date.
    finestra->text3->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(finestra->text9->Text(), u"15/06/2001"_s);
    finestra->text4->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(finestra->text3->Text(), u"15/06/2001"_s);
    QTest::keyClick(finestra->text4, Qt::Key_Escape);
    // The window is deleted through a posted event, and no event loop runs here to deliver it.
    // Without this call finestra would not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
}

// From the first field to the save with the keyboard alone, twice: after a save the cleared date
// box takes the next date typed.
TEST_F(RegistrazioneManuale, TwoPurchaseLinesFromTheKeyboard)
{
    using namespace tastiera;
    // From here the helpers work on whichever widget has the focus, so a wrong tab order shows up
    // as text in the wrong field.
    tabFino(finestra->text1);
    campo(u"2"_s);
    ASSERT_EQ(fuoco(), finestra->text9);
    // The second pass starts at the date without touching the register, which works because a save
    // keeps "2" and returns the focus to text9.
    for (const char* data : { "15032001", "20042001" }) {
        SCOPED_TRACE(data);
        campo(QLatin1String(data));
        campo(u"345"_s);
        campo(u"10032001"_s);
        campo(u"12"_s);
        campo(u"Fornitore Alfa"_s);
        campo(u"1000000"_s);
        campo(u"20"_s);
        // Alt+R is the mnemonic of "&Registra", so the save is reached without a mouse.
        alt(Qt::Key_R);
        ASSERT_TRUE(risponditore.sequenza().isEmpty())
            << risponditore.sequenza().join(u"\n"_s).toStdString();
        ASSERT_EQ(fuoco(), finestra->text9);
    }
    // The same protocol and document number typed twice give two rows with consecutive keys.
    ASSERT_EQ(righe<RecIa>(catalogo::ia), (QStringList { u" 42"_s, u" 43"_s }));
    const RecIa prima = letta<RecIa>(catalogo::ia, u" 42"_s);
    EXPECT_EQ(prima.mese, u"03"_s);
    EXPECT_EQ(prima.datareg, u"15/03/2001"_s);
    EXPECT_EQ(prima.regprot, u"200012"_s);
    EXPECT_EQ(prima.fornitore, u"00100"_s);
    EXPECT_EQ(prima.importoiva, 200000);
    const RecIa seconda = letta<RecIa>(catalogo::ia, u" 43"_s);
    // The month follows the registration date, 20/04, while the document date stays in March.
    EXPECT_EQ(seconda.mese, u"04"_s);
    EXPECT_EQ(seconda.datareg, u"20/04/2001"_s);
    EXPECT_EQ(seconda.datadoc, u"10/03/2001"_s);
}

// After the box that refuses a date, the date typed as digits into the box the focus is back in
// is taken: the real boxes, answered with Enter.
TEST_F(RegistrazioneManuale, ADateTypedAfterARefusalIsTaken)
{
    using namespace tastiera;
    BoxVeri veri;
    ModaleProva modale;
    struct Caso {
        // 0 stays on the registration date, refused for its year; 2 reaches the document date,
        // refused because 31 February does not exist.
        int tab; // from the registration date
        const char* rifiutata;
        const char* accettata;
        const char* mostrata;
    };
    for (const Caso& c : { Caso { 0, "15062000", "15032001", "15/03/2001" },
             Caso { 2, "31022001", "10032001", "10/03/2001" } }) {
        SCOPED_TRACE(c.tab);
        tabFino(finestra->text9);
        tab(c.tab);
        QWidget* rifiutata = fuoco();
        QStringList testi;
        // Installed before the date is typed, because the box opens and must be answered while
        // campo is still running.
        modale.quandoAperta([&testi](QWidget* box) {
            // The object name QMessageBox gives to the label that holds its text.
            testi << box->findChild<QLabel*>(u"qt_msgbox_label"_s)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        campo(QLatin1String(c.rifiutata));
        mostraAttiva(finestra); // as the desktop gives it back
        EXPECT_EQ(testi, QStringList { u"La data inserita non è valida"_s });
        ASSERT_EQ(fuoco(), rifiutata);
        campo(QLatin1String(c.accettata));
        EXPECT_NE(fuoco(), rifiutata);
        EXPECT_EQ(static_cast<CampoTesto*>(rifiutata)->Text(), QLatin1String(c.mostrata));
        // Still one message: the accepted date opened no second box.
        EXPECT_EQ(testi.size(), 1) << testi.join(u"\n"_s).toStdString();
    }
}

// A purchase line typed box after box from the first field; Enter on "&Registra" and on
// "&Annulla", each reached with Tab, presses neither: nothing written, no box, the window open.
// Space on "&Registra" writes the line.
TEST_F(RegistrazioneManuale, EnterPressesNoButtonSpaceWrites)
{
    using namespace tastiera;
    ASSERT_EQ(fuoco(), finestra->Option1);
    tab();
    ASSERT_EQ(fuoco(), finestra->text1);
    for (const char* testo :
        { "2", "15032001", "345", "10032001", "12", "Fornitore Alfa", "1000000", "20" })
        campo(QLatin1String(testo));
    ASSERT_EQ(fuoco(), finestra->text8);
    EXPECT_EQ(finestra->text8->Value(), 200000);
    EXPECT_EQ(invioSuiPulsanti(finestra, { finestra->Command1, finestra->Command2 }), 0);
    // Had Enter pressed "&Annulla", the window would have closed; the checks below also need it
    // alive.
    ASSERT_FALSE(finestra.isNull());
    ASSERT_EQ(fuoco(), finestra->Command2);
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join(u"\n"_s).toStdString();
    EXPECT_TRUE(righe<RecIa>(catalogo::ia).isEmpty());
    EXPECT_EQ(contatore(u"ia"_s), 41);

    // The walk over the buttons ended on Command2, so one step back reaches Command1.
    tasto(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(fuoco(), finestra->Command1);
    tasto(Qt::Key_Space);
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join(u"\n"_s).toStdString();
    ASSERT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 42"_s });
    const RecIa r = letta<RecIa>(catalogo::ia, u" 42"_s);
    EXPECT_EQ(r.regprot, u"200012"_s);
    EXPECT_EQ(r.numdoc, u"000345"_s);
    EXPECT_EQ(r.fornitore, u"00100"_s);
    EXPECT_EQ(r.imponibile, 1000000);
    EXPECT_EQ(r.importoiva, 200000);
    EXPECT_EQ(r.datareg, u"15/03/2001"_s);
}

} // namespace
