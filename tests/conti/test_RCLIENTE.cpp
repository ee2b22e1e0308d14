/*
 * Drives the window that registers a customer, from typed fields to the record stored in the
 * chart. The fixture makes a new window for each test; a test fills the fields, calls registra and
 * then compares the stored entry read with voce or numeroDi, the counter conto, and the state of
 * the form, which is emptied on success and kept on refusal or failure. The numbers rest on a
 * counter that starts at 50, so the first customer is 00051. The last two tests work together: one
 * starts child processes that run the other, to register at the same time.
 */
#include "conti/RCLIENTE.h"
#include "conti/piano.h"
#include "conti/ricerca2.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/figlio.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QThread>

namespace {

class RegistraCliente : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        w = new RCLIENTE;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // The two-station test deletes the window early and sets w to null, which delete accepts.
        // rParam is put back because a test changes maxricerca in it.
        delete w;
        vmx::prova::Azzera();
        rParam = RecParam();
        AziendaScelta::TearDown();
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }

    RCLIENTE* w = nullptr;
};

} // namespace

TEST_F(RegistraCliente, IlPrimoClienteE00051ESiTrovaConLaRicerca)
{
    ASSERT_GT(w->List1->count(), 0) << "the installation's payment terms";
    const QString termine = w->List1->item(0)->text();
    w->text1->setText(QStringLiteral("Rossi Mario"));
    w->text2->setText(QStringLiteral("di Rossi Luigi"));
    w->text3->setText(QStringLiteral("Via Roma 1"));
    w->text4->setText(QStringLiteral("20100"));
    w->text5->setText(QStringLiteral("Milano"));
    w->text6->setText(QStringLiteral("MI"));
    w->TEXT7->setText(QStringLiteral("01234567890"));
    w->text9->setText(QStringLiteral("RSSMRA70A01F205X"));
    w->text13->setText(QStringLiteral("02 123456"));
    w->text14->setText(QStringLiteral("02 654321"));
    w->saldoiniz->setText(QStringLiteral("-150000"));
    w->List1->setCurrentRow(0);
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("Rossi Mario"));
    EXPECT_EQ(r->ragsoc2, QStringLiteral("di Rossi Luigi"));
    EXPECT_EQ(r->indirizzo, QStringLiteral("Via Roma 1"));
    EXPECT_EQ(r->cap, QStringLiteral("20100"));
    EXPECT_EQ(r->citta, QStringLiteral("Milano"));
    EXPECT_EQ(r->provincia, QStringLiteral("MI"));
    EXPECT_EQ(r->partitaiva, QStringLiteral("01234567890"));
    EXPECT_EQ(r->codfiscale, QStringLiteral("RSSMRA70A01F205X"));
    EXPECT_EQ(r->telefono, QStringLiteral("02 123456"));
    EXPECT_EQ(r->fax, QStringLiteral("02 654321"));
    EXPECT_EQ(r->mastro, QStringLiteral("00001"));
    EXPECT_EQ(r->conto, QStringLiteral("00005"));
    EXPECT_EQ(r->livello, QStringLiteral("c"));
    EXPECT_EQ(r->natura, QStringLiteral("p"));
    // Mastro 00001, conto 00005 and the entry's own number 00051, five digits each, make the code.
    EXPECT_EQ(r->codice, QStringLiteral("000010000500051"));
    EXPECT_EQ(r->saldoiniz, -150000);
    // The opening balance also becomes the current balance, while progdare stays at zero.
    EXPECT_EQ(r->saldo, -150000);
    EXPECT_EQ(r->progdare, 0);
    EXPECT_EQ(r->pagamento, termine);
    EXPECT_EQ(r->chiavetipo, QStringLiteral("cRossi Mario"));
    EXPECT_EQ(r->chiavegruppo, QStringLiteral("cfRossi Mario"));
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 51);
    EXPECT_EQ(voce(QStringLiteral("00005"))->saldo, 0) << "the conto does not move";

    // After a save the form is ready for the next customer: no term chosen, the first tab in front
    // and the focus on the name.
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(w->saldoiniz->text(), QString());
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    rParam.maxricerca = 5;
    gChiaveRicerca = QStringLiteral("Ros");
    ricerca2 cerca;
    // The name is padded to 31 characters, here 11 of its own and 20 blanks, and the city follows.
    EXPECT_EQ(cerca.List1->Text(), QStringLiteral("Rossi Mario").leftJustified(31) + "Milano");
}

TEST_F(RegistraCliente, UnNumeroGiaPresoPassaAlSuccessivoEIlSaldoVuotoEZero)
{
    // The counter stands at 50 and would give 51, which this entry already holds; the window must
    // go on to 52, use it in the code as well and leave the counter there.
    scriviVoce("00051", vocePiano("Scritto a mano", "s", "00004", "00010"));
    w->text1->setText(QStringLiteral("Bianchi"));
    registra();
    EXPECT_EQ(numeroDi(QStringLiteral("Bianchi")), QStringLiteral("00052"));
    const RecPc r = *voce(QStringLiteral("00052"));
    EXPECT_EQ(r.codice, QStringLiteral("000010000500052"));
    EXPECT_EQ(r.saldoiniz, 0);
    EXPECT_EQ(r.pagamento, QString());
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 52);
}

TEST_F(RegistraCliente, CifreEMaiuscole)
{
    struct Caso {
        CampoTesto* campo;
        const char* battuto;
        const char* mostrato;
        int beep;
    };
    // The digit fields drop each refused character with one beep: in 2a0,1x the a, the comma and
    // the x go, leaving 201 after three beeps. Letters typed in lower case are raised without a
    // beep.
    const Caso casi[] = {
        { w->text4, "2a0,1x", "201", 3 },
        { w->TEXT7, "12-3", "123", 1 },
        { w->text6, "mi", "MI", 0 },
        { w->text9, "rssmra", "RSSMRA", 0 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.battuto);
        RisponditoreProva box;
        c.campo->setFocus();
        QTest::keyClicks(c.campo, QString::fromUtf8(c.battuto));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.mostrato));
        EXPECT_EQ(box.beeps(), c.beep);
    }
}

TEST_F(RegistraCliente, NomeGiaRegistratoUscendoEAllaRegistrazione)
{
    // Leaving the field: any entry of the chart counts.
    w->text1->setFocus();
    // Crediti is a mastro, not a customer, and its name is refused all the same.
    QTest::keyClicks(w->text1, QStringLiteral("Crediti"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Già registrato"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    // Registered elsewhere after the field was left.
    w->text1->setText(QStringLiteral("Verdi"));
    // Verdi is still free when the focus moves on, so leaving the field finds nothing; the entry
    // written next can be caught only by the check made at registration.
    w->text2->setFocus();
    scriviVoce("00060", vocePiano("Verdi", "c", "00001", "00005"));
    RisponditoreProva box;
    registra();
    ASSERT_EQ(box.boxes().size(), 1);
    EXPECT_EQ(box.ultimo().prompt, QStringLiteral("Già registrato"));
    // The refusal comes before a number is used up.
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Verdi"));
}

TEST_F(RegistraCliente, SenzaRagioneSocialeNonSiScriveNulla)
{
    // Starting from the second tab makes the return to the first, where the name is, visible in
    // the check below.
    w->SSTab1->setCurrentIndex(1);
    registra();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.sequenza().first(), RisponditoreProva::kBeep);
    EXPECT_EQ(
        risponditore.ultimo().prompt, QStringLiteral("Non è stata inserita la ragione sociale"));
    EXPECT_EQ(risponditore.ultimo().titolo, QString());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
}

TEST_F(RegistraCliente, UnFallimentoTieneICampi)
{
    struct Caso {
        vmx::Chiamata chiamata;
        const char* archivio;
        const char* posizione;
    };
    const Caso casi[] = {
        { vmx::Chiamata::Get, "pr", "1150" },
        { vmx::Chiamata::Put, "pc", "1152" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.posizione);
        w->text1->setText(QStringLiteral("Gialli"));
        w->text5->setText(QStringLiteral("Como"));
        RisponditoreProva box;
        // The failure is set just before the click; the position in the message, 1150 or 1152,
        // tells which call of the registration broke.
        vmx::prova::Fallisci(c.chiamata, QLatin1String(c.archivio), vmx::ERRORE_DISCO);
        registra();
        ASSERT_FALSE(box.boxes().isEmpty());
        EXPECT_TRUE(box.ultimo().prompt.contains(QLatin1String(c.posizione)));
        EXPECT_EQ(w->text1->text(), QStringLiteral("Gialli"));
        EXPECT_EQ(w->text5->text(), QStringLiteral("Como"));
        EXPECT_EQ(numeroDi(QStringLiteral("Gialli")), QString());
        vmx::prova::Azzera();
    }
}

TEST_F(RegistraCliente, LeNoteVannoEVengonoDaRecPcNote)
{
    w->SSTab1->setCurrentIndex(1);
    QTextCursor c = w->RichTextBox1->textCursor();
    QTextCharFormat grassetto;
    grassetto.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Paga sempre "), QTextCharFormat());
    c.insertText(QStringLiteral("in ritardo"), grassetto);
    w->RichTextBox1->setTextCursor(c);
    w->CSCmdBtn3->click();
    w->text1->setText(QStringLiteral("Neri"));
    registra();
    EXPECT_EQ(w->RichTextBox1->toPlainText(), QString());
    const RecPc r = *voce(QStringLiteral("00051"));
    QTextEdit letto;
    letto.setHtml(r.note);
    EXPECT_EQ(letto.toPlainText(), QStringLiteral("Paga sempre in ritardo"));
    QTextCursor dentro(letto.document());
    // The position is 14, inside the part that starts at 12 in bold; charFormat describes the
    // character before the cursor, here the n of "in".
    dentro.setPosition(int(QStringLiteral("Paga sempre in").size()));
    EXPECT_EQ(dentro.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(dentro.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(RegistraCliente, IlDialogoDeiCaratteriAnnullatoNonCambiaNulla)
{
    w->RichTextBox1->setPlainText(QStringLiteral("Nota"));
    w->RichTextBox1->selectAll();
    const QTextCharFormat prima = w->RichTextBox1->textCursor().charFormat();
    ModaleProva m;
    // An empty choice stands for a cancelled dialog; the selection must keep its format.
    m.sceglieCarattere(std::nullopt);
    w->CSCmdBtn1->click();
    EXPECT_EQ(w->RichTextBox1->textCursor().charFormat(), prima);

    QFont corsivo = prima.font();
    corsivo.setItalic(true);
    m.sceglieCarattere(FontColore { corsivo, Qt::red });
    w->CSCmdBtn1->click();
    EXPECT_TRUE(w->RichTextBox1->textCursor().charFormat().fontItalic());
    EXPECT_EQ(w->RichTextBox1->textCursor().charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(RegistraCliente, IlDoppioClicRileggeICondizioniEToglieLaScelta)
{
    const int prima = w->List1->count();
    ASSERT_GT(prima, 0);
    // The new condition is written after the window has filled its list, so the list can grow by
    // one only if the double click reads the file again.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, hCpag), 0);
    RecCpag nuovo;
    nuovo.descrizione = QStringLiteral("AAA nuova condizione");
    ASSERT_EQ(VmxPut(hCpag, QStringLiteral("1999"), nuovo, 1), 0);
    ASSERT_EQ(VmxClose(hCpag), 0);
    w->List1->setCurrentRow(0);
    w->List1_DblClick();
    EXPECT_EQ(w->List1->count(), prima + 1);
    EXPECT_FALSE(
        w->List1->findItems(QStringLiteral("AAA nuova condizione"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
}

namespace {

// With two stations this makes 30 customers, numbers 51 to 80, and a counter that ends at 80.
constexpr int kClientiPerStazione = 15;

} // namespace

// Two workstations register customers at the same time (RegistraClienteFiglio below): every
// customer gets a number of its own.
TEST_F(RegistraCliente, DueStazioniDannoNumeriDiversi)
{
    // The parent gives up its window and closes its files before the children work on the same
    // data; w is set to null for TearDown.
    delete w;
    w = nullptr;
    vmx::ChiudiTutto();
    // The path of a file that serves as a starting signal: each child waits for it to appear, so
    // that both register over the same stretch of time.
    const QString via = gPercorsoDati + QStringLiteral("via");
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
        env.insert(QStringLiteral("ZELVO_FIGLIO_NOME"), QStringLiteral("Stazione %1 ").arg(i));
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        figli.push_back(avviaFiglio(QStringLiteral("RegistraClienteFiglio.*"), env));
    }
    QFile(via).open(QIODevice::WriteOnly);
    for (auto& f : figli) EXPECT_TRUE(figlioRiuscito(*f));

    // ChiudiTutto closed the parent's handles, and voce reads through hPc, so they are opened
    // again.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    QStringList numeri;
    // Thirty registrations must fill thirty consecutive numbers: a number given twice would leave
    // one of them without an entry.
    for (int n = 51; n < 51 + 2 * kClientiPerStazione; ++n) {
        const std::optional<RecPc> r = voce(chiavePc(n));
        ASSERT_TRUE(r) << n;
        EXPECT_EQ(r->livello, QStringLiteral("c"));
        EXPECT_EQ(r->codice, QStringLiteral("0000100005") + chiavePc(n));
    }
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50 + 2 * kClientiPerStazione);
}

// One workstation of the test above; runs only when a parent started it.
TEST(RegistraClienteFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a customer test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    RisponditoreProva risponditore;
    // A child process has no fixture, so it sets the globals and opens both files itself.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    RCLIENTE w;
    const QString nome = qEnvironmentVariable("ZELVO_FIGLIO_NOME");
    while (!QFile::exists(qEnvironmentVariable("ZELVO_FIGLIO_VIA"))) QThread::msleep(2);
    for (int i = 0; i < kClientiPerStazione; ++i) {
        w.text1->setText(nome + QString::number(i));
        w.Command1_Click();
        // An emptied name field is the sign of success, as a refused or failed registration keeps
        // the name.
        ASSERT_EQ(w.text1->text(), QString()) << i;
    }
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
