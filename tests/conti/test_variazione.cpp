/*
 * Drives the customer and supplier card-change windows as a user would, with focus, keys and
 * clicks, then reads the stored entries back to see what was kept. The fixture seeds a customer, a
 * supplier and an agent, and owns the one window a test has open. Most tests follow the same path:
 * type a name and leave the field, which loads the card, then edit the fields, press the register
 * button and compare the entry under its number. Two tests at the end work on the notes editor
 * alone, and one carries a note from the supplier registration window to the change window.
 */
#include "conti/VARCLI.h"
#include "conti/note.h"
#include "conti/piano.h"
#include "conti/regforn.h"
#include "conti/ricerca2.h"
#include "conti/ricerche.h"
#include "conti/varforn.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The base set-up runs before the entries are written, and the base tear-down runs after the
// window and the globals are cleared. A test that overrides nothing starts with entries 00051
// (customer), 00052 (supplier) and 00053 (agent).
class VariaScheda : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        RecPc cliente = vocePiano("Rossi Mario", "c", "00001", "00005", "Milano");
        // These four amounts agree with each other: 100000 opening + 500000 debit - 200000 credit
        // = 400000. The tests that save the card recompute the balance from the same sum, so
        // changing one amount here means changing the others and the expected figures below.
        cliente.progdare = 500000;
        cliente.progavere = 200000;
        cliente.saldoiniz = 100000;
        cliente.saldo = 400000;
        cliente.indirizzo = QStringLiteral("Via Roma 1");
        cliente.ragsoc2 = QStringLiteral("di Rossi Luigi");
        scriviVoce("00051", cliente);
        scriviVoce("00052", vocePiano("Bianchi Forniture", "f", "00002", "00006", "Torino"));
        scriviVoce("00053", vocePiano("Verdi Agente", "ag", "00004", "00011"));
    }
    void TearDown() override
    {
        // The window goes first, while the search hooks and parameters it may still use are in
        // place.
        finestra.reset();
        // The F9 test installs a factory that captures one of its local strings by reference, so
        // it must not outlive that test.
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        vmx::prova::Azzera();
        // Some tests set maxricerca; a fresh record keeps that from reaching the next test.
        rParam = RecParam();
        AziendaScelta::TearDown();
    }
    // Opens a window of the given type and makes it the active one, since focus checks need an
    // active window. The previous window is destroyed here, so a pointer returned by an earlier
    // call is dead afterwards.
    template <class W> W* apri()
    {
        auto* w = new W;
        finestra.reset(w);
        mostraAttiva(w);
        return w;
    }
    // Loads a card by typing its name. The lookup happens when Tab leaves the field, so setting
    // the text alone would not be enough. The field is emptied first because it may still hold the
    // name from an earlier call, and calling this again for the same name reloads the card from
    // storage.
    static void nomina(VariazioneScheda* w, const QString& nome)
    {
        w->text17->setFocus();
        w->text17->clear();
        QTest::keyClicks(w->text17, nome);
        QTest::keyClick(w->text17, Qt::Key_Tab);
    }
    static void registra(VariazioneScheda* w) { QTest::mouseClick(w->Command1, Qt::LeftButton); }

    std::unique_ptr<QWidget> finestra;
};

} // namespace

TEST_F(VariaScheda, SiApreVuotaEDisabilitata)
{
    VARCLI* w = apri<VARCLI>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Variazione scheda cliente"));
    EXPECT_EQ(w->Label27->text(), QStringLiteral("Cliente:"));
    EXPECT_FALSE(w->SSTab1->isEnabled());
    EXPECT_EQ(w->text17->text(), QString());
    // The payment list is filled as soon as the window opens, but no row is chosen until a card
    // brings one.
    EXPECT_GT(w->List1->count(), 0);
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->text17);
    // The yellow base goes with the focus being in this field: the next test finds it white once a
    // loaded card has moved the focus to text1.
    EXPECT_EQ(w->text17->palette().color(QPalette::Base), QColor(255, 255, 192));

    // With no card loaded the button still answers, and the missing name is reported in a single
    // box.
    registra(w);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(
        risponditore.ultimo().prompt, QStringLiteral("Non è stata inserita la ragione sociale"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
}

// Each window accepts entries of its own kind only. A refused name costs one beep, leaves the tabs
// disabled and the name field empty of focus changes, whatever the reason for the refusal.
TEST_F(VariaScheda, OgniFinestraCaricaSoloLaSuaParte)
{
    struct Caso {
        bool fornitori;
        const char* nome;
        bool caricato;
    };
    const Caso casi[] = {
        { false, "Rossi Mario", true },
        { false, "Bianchi Forniture", false },
        { false, "Verdi Agente", false },
        { false, "Crediti", false },
        { false, "Nessuno", false },
        { true, "Bianchi Forniture", true },
        { true, "Rossi Mario", false },
        { true, "Verdi Agente", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cast gives both branches of the conditional a common type; pointers to two sibling
        // classes would not compile together.
        VariazioneScheda* w
            = c.fornitori ? static_cast<VariazioneScheda*>(apri<varforn>()) : apri<VARCLI>();
        // A new responder for each case makes the beep count start from zero.
        RisponditoreProva box;
        nomina(w, QString::fromUtf8(c.nome));
        EXPECT_EQ(box.beeps(), c.caricato ? 0 : 1);
        EXPECT_EQ(w->SSTab1->isEnabled(), c.caricato);
        EXPECT_EQ(QApplication::focusWidget(), c.caricato ? w->text1 : w->text17);
        EXPECT_EQ(w->text1->text(), c.caricato ? QString::fromUtf8(c.nome) : QString());
        EXPECT_EQ(w->text17->palette().color(QPalette::Base),
            c.caricato ? QColor(Qt::white) : QColor(255, 255, 192));
    }
}

TEST_F(VariaScheda, LaSchedaCaricataMostraIlRecord)
{
    VARCLI* w = apri<VARCLI>();
    // Row 1 is used below, so that a selection left on the first row by default could not pass for
    // a match.
    ASSERT_GT(w->List1->count(), 1);
    RecPc r = *voce(QStringLiteral("00051"));
    // The payment is stored as text and finds its row by that text. The entry has to be written
    // before the name is typed, because the card is read at that moment.
    r.pagamento = w->List1->item(1)->text();
    r.provincia = QStringLiteral("MI");
    scriviVoce("00051", r);
    nomina(w, QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->chiaveScheda, QStringLiteral("00051"));
    EXPECT_EQ(w->descrizioneScheda, QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("di Rossi Luigi"));
    EXPECT_EQ(w->text3->text(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Milano"));
    EXPECT_EQ(w->text6->text(), QStringLiteral("MI"));
    EXPECT_EQ(w->saldoiniz->Value(), 100000);
    ASSERT_EQ(w->List1->selectedItems().size(), 1);
    EXPECT_EQ(w->List1->currentRow(), 1);

    // Leaving the name again puts the stored card back over the edits.
    w->text3->setText(QStringLiteral("cambiato"));
    // A payment text that matches no row must leave the list without a selection, not with the row
    // of the previous load.
    r.pagamento = QStringLiteral("non più in cpag");
    scriviVoce("00051", r);
    nomina(w, QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->text3->text(), QStringLiteral("Via Roma 1"));
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
}

TEST_F(VariaScheda, F5EF9CaricanoLaParteScelta)
{
    VARCLI* w = apri<VARCLI>();
    rParam.maxricerca = 5;
    ModaleProva m;
    // The handler is set before F5 is pressed, because the search is modal and the key press does
    // not return until it closes.
    m.quandoAperta([](QWidget* finestra) {
        auto* r = qobject_cast<FinestraRicerca*>(finestra);
        ASSERT_NE(r, nullptr);
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    w->text17->setFocus();
    QTest::keyClicks(w->text17, QStringLiteral("Ros"));
    QTest::keyClick(w->text17, Qt::Key_F5);
    EXPECT_EQ(w->chiaveScheda, QStringLiteral("00051"));
    // This asks the window for its own focus child, which holds even if the closing dialog has not
    // yet given the activation back.
    EXPECT_EQ(w->focusWidget(), w->text1);
    // The global that carries the result is emptied once used, so a later search cannot pick up an
    // old choice.
    EXPECT_EQ(gRisultatoRicerca, QString());

    // Given up: nothing loaded, no beep.
    w->chiaveScheda.clear();
    m.quandoAperta([](QWidget* finestra) { QTest::keyClick(finestra, Qt::Key_Escape); });
    w->text17->setFocus();
    QTest::keyClick(w->text17, Qt::Key_F5);
    EXPECT_EQ(w->text17->text(), QString());
    EXPECT_EQ(w->chiaveScheda, QString());
    EXPECT_EQ(risponditore.beeps(), 0);

    // F9 hands back the line of the most-used list.
    QString riga;
    // Stands in for the most-used list: the dialog publishes the line when it finishes. The line
    // is captured by reference, so the test can change it before each F9 without installing the
    // factory again.
    ricerca::Imposta(QStringLiteral("RICERCAF"), [&riga] {
        auto* d = new QDialog;
        QObject::connect(d, &QDialog::finished, [&riga] { gRisultatoRicerca = riga; });
        return d;
    });
    m.quandoAperta([](QWidget* finestra) { static_cast<QDialog*>(finestra)->accept(); });
    // The name is padded to 40 characters and the number follows: 11 letters and spaces of "Rossi
    // Mario", 29 blanks, then 00051 from position 40 counting from zero.
    riga = QStringLiteral("Rossi Mario").leftJustified(40) + QStringLiteral("00051");
    w->text17->setFocus();
    QTest::keyClick(w->text17, Qt::Key_F9);
    EXPECT_EQ(w->chiaveScheda, QStringLiteral("00051"));
    EXPECT_EQ(risponditore.beeps(), 0);

    // Without this the key would still be 00051 from the load above, and the empty key expected
    // below would depend on the refusal clearing it.
    w->chiaveScheda.clear();
    m.quandoAperta([](QWidget* finestra) { static_cast<QDialog*>(finestra)->accept(); });
    // A supplier picked from the list is held to the same rule as a typed one: the customer window
    // beeps once and loads nothing.
    riga = QStringLiteral("Bianchi Forniture").leftJustified(40) + QStringLiteral("00052");
    w->text17->setFocus();
    QTest::keyClick(w->text17, Qt::Key_F9);
    EXPECT_EQ(w->chiaveScheda, QString());
    EXPECT_EQ(risponditore.beeps(), 1);
}

TEST_F(VariaScheda, IlNomeDelTrovatoEntraNelCampo)
{
    // The name has to be in the global before the window is built. It arrives with its padding, 17
    // characters and 13 blanks, and the global is emptied when taken.
    gNomeTrovato = QStringLiteral("Bianchi Forniture").leftJustified(30);
    varforn* w = apri<varforn>();
    EXPECT_EQ(w->text17->text(), QStringLiteral("Bianchi Forniture").leftJustified(30));
    EXPECT_EQ(gNomeTrovato, QString());
    EXPECT_EQ(w->Label27->text(), QStringLiteral("Fornitore::"));
}

// A rename has to reach the description and both search keys together, while the number, the code,
// the totals and the address stay as they were.
TEST_F(VariaScheda, RegistraRinominaERicalcolaIlSaldo)
{
    VARCLI* w = apri<VARCLI>();
    nomina(w, QStringLiteral("Rossi Mario"));
    w->text1->setText(QStringLiteral("Rossi Mario Srl"));
    w->saldoiniz->setValue(1000000);
    // With no row selected the payment is saved as an empty string.
    w->List1->clearSelection();
    registra(w);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const RecPc r = *voce(QStringLiteral("00051"));
    EXPECT_EQ(r.descrizione, QStringLiteral("Rossi Mario Srl"));
    // The keys are the description behind a prefix: "c" for the customer type and "cf" for the
    // group.
    EXPECT_EQ(r.chiavetipo, QStringLiteral("cRossi Mario Srl"));
    EXPECT_EQ(r.chiavegruppo, QStringLiteral("cfRossi Mario Srl"));
    EXPECT_EQ(r.saldoiniz, 1000000);
    // 1000000 opening + 500000 debit - 200000 credit = 1300000.
    EXPECT_EQ(r.saldo, 1300000);
    EXPECT_EQ(r.progdare, 500000);
    EXPECT_EQ(r.progavere, 200000);
    EXPECT_EQ(r.pagamento, QString());
    // The code is built from the two parent numbers and the entry's own, 00001 + 00005 + 00051, so
    // a new name does not touch it.
    EXPECT_EQ(r.codice, QStringLiteral("000010000500051"));
    EXPECT_EQ(r.indirizzo, QStringLiteral("Via Roma 1"));

    // After a successful save the window is back where it started: tabs disabled on the first
    // page, fields empty, focus on the name.
    EXPECT_FALSE(w->SSTab1->isEnabled());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(w->text17->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->text17);

    rParam.maxricerca = 5;
    // The search is opened on its own to show that the new name is found through the stored keys.
    // Its row is the name padded to 31 characters, then the city.
    gChiaveRicerca = QStringLiteral("Rossi");
    ricerca2 cerca;
    EXPECT_EQ(cerca.List1->Text(), QStringLiteral("Rossi Mario Srl").leftJustified(31) + "Milano");
    EXPECT_EQ(numeroDi(QStringLiteral("Rossi Mario")), QString());
}

// The duplicate check must not stop an entry from taking its own name in other letter case, and
// the keys have to follow the new case too.
TEST_F(VariaScheda, UnaMaiuscolaNonEUnDuplicato)
{
    varforn* w = apri<varforn>();
    nomina(w, QStringLiteral("Bianchi Forniture"));
    w->text1->setText(QStringLiteral("BIANCHI FORNITURE"));
    registra(w);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const RecPc r = *voce(QStringLiteral("00052"));
    EXPECT_EQ(r.descrizione, QStringLiteral("BIANCHI FORNITURE"));
    EXPECT_EQ(r.chiavetipo, QStringLiteral("fBIANCHI FORNITURE"));
    EXPECT_EQ(r.chiavegruppo, QStringLiteral("cfBIANCHI FORNITURE"));
}

TEST_F(VariaScheda, NomeVuotoODiUnAltraVoce)
{
    // A name is a duplicate across the whole chart: an agent, "Crediti" and a customer all block
    // the supplier, not just another supplier. Blanks alone count as no name.
    const char* nomi[] = { "   ", "Verdi Agente", "Crediti", "Rossi Mario" };
    varforn* w = apri<varforn>();
    for (const char* nome : nomi) {
        SCOPED_TRACE(nome);
        // The refused save leaves the rejected text on the card, so every round loads it afresh.
        nomina(w, QStringLiteral("Bianchi Forniture"));
        // Starts from the second page so that the return to the first, where the name is, can be
        // seen.
        w->SSTab1->setCurrentIndex(1);
        w->text1->setText(QString::fromUtf8(nome));
        RisponditoreProva box;
        registra(w);
        ASSERT_EQ(box.boxes().size(), 1);
        // The beep comes before the box, not after it is closed.
        EXPECT_EQ(box.sequenza().first(), RisponditoreProva::kBeep);
        EXPECT_EQ(box.ultimo().prompt,
            QString::fromUtf8(nome).trimmed().isEmpty()
                ? QStringLiteral("Non è stata inserita la ragione sociale")
                : QStringLiteral("Descrizione già registrata"));
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(w->SSTab1->currentIndex(), 0);
        EXPECT_TRUE(w->SSTab1->isEnabled());
        EXPECT_EQ(voce(QStringLiteral("00052"))->descrizione, QStringLiteral("Bianchi Forniture"));
    }
}

// Saving has to put the edited fields onto the entry as it stands now. Writing back the copy read
// at load time would undo the 70000 posted in between.
TEST_F(VariaScheda, UnaRegistrazioneFattaNelFrattempoNonSiPerde)
{
    VARCLI* w = apri<VARCLI>();
    nomina(w, QStringLiteral("Rossi Mario"));
    // Posted by another workstation after the card was loaded.
    RecPc r = *voce(QStringLiteral("00051"));
    r.progdare += 70000;
    r.saldo += 70000;
    scriviVoce("00051", r);
    w->text5->setText(QStringLiteral("Monza"));
    registra(w);
    const RecPc letto = *voce(QStringLiteral("00051"));
    EXPECT_EQ(letto.citta, QStringLiteral("Monza"));
    EXPECT_EQ(letto.progdare, 570000);
    // The balance also uses the newer debit total: 100000 + 570000 - 200000 = 470000, not the
    // 400000 of the loaded card.
    EXPECT_EQ(letto.saldo, 100000 + 570000 - 200000);
}

TEST_F(VariaScheda, UnaScritturaFallitaTieneLaScheda)
{
    VARCLI* w = apri<VARCLI>();
    // The save both reads and writes the entry, so each call is made to fail in turn.
    for (vmx::Chiamata c : { vmx::Chiamata::Get, vmx::Chiamata::Put }) {
        nomina(w, QStringLiteral("Rossi Mario"));
        w->text5->setText(QStringLiteral("Monza"));
        RisponditoreProva box;
        // The failure is set after the card has loaded; set earlier, it would hit the load and not
        // the save.
        vmx::prova::Fallisci(c, QStringLiteral("pc"), vmx::ERRORE_DISCO);
        registra(w);
        // Lifted before the checks, because they read the same archive.
        vmx::prova::Azzera();
        ASSERT_FALSE(box.boxes().isEmpty());
        EXPECT_TRUE(box.ultimo().prompt.contains(QLatin1String("1158")));
        // The typed city stays on the enabled card so the user can try again, while the stored one
        // is still Milano.
        EXPECT_EQ(w->text5->text(), QStringLiteral("Monza"));
        EXPECT_TRUE(w->SSTab1->isEnabled());
        EXPECT_EQ(voce(QStringLiteral("00051"))->citta, QStringLiteral("Milano"));
    }
}

TEST_F(VariaScheda, LeNoteRegistrateSiRivedonoUguali)
{
    auto* r = new regforn;
    // Held apart from the fixture's window, so that opening the change window below does not
    // destroy this one.
    std::unique_ptr<QWidget> registrazione(r);
    mostraAttiva(r);
    r->SSTab1->setCurrentIndex(1);
    QTextCursor c = r->RichTextBox1->textCursor();
    QTextCharFormat serif;
    serif.setFontFamilies({ QStringLiteral("Liberation Serif") });
    serif.setFontPointSize(14);
    serif.setForeground(QColor(Qt::red));
    QTextCharFormat mono;
    mono.setFontFamilies({ QStringLiteral("Liberation Mono") });
    mono.setFontItalic(true);
    mono.setForeground(QColor(Qt::blue));
    c.insertText(QStringLiteral("Prima riga"), serif);
    c.insertBlock();
    c.insertText(QStringLiteral("Seconda riga"), mono);
    // textCursor() returns a copy, so it has to be set back for the editor to stand on the second
    // paragraph when the button aligns it.
    r->RichTextBox1->setTextCursor(c);
    // Acts on the paragraph with the cursor: the second one ends up aligned right and the first
    // stays left.
    r->CSCmdBtn4->click();
    r->text1->setText(QStringLiteral("Note Srl"));
    r->Command1->click();
    const QString numero = numeroDi(QStringLiteral("Note Srl"));
    ASSERT_FALSE(numero.isEmpty());

    varforn* w = apri<varforn>();
    nomina(w, QStringLiteral("Note Srl"));
    QTextDocument* d = w->RichTextBox1->document();
    ASSERT_EQ(d->blockCount(), 2) << voce(numero)->note.toStdString();
    const QTextBlock prima = d->firstBlock();
    const QTextBlock seconda = prima.next();
    EXPECT_EQ(prima.text(), QStringLiteral("Prima riga"));
    EXPECT_EQ(seconda.text(), QStringLiteral("Seconda riga"));
    const QTextCharFormat f1 = prima.begin().fragment().charFormat();
    const QTextCharFormat f2 = seconda.begin().fragment().charFormat();
    EXPECT_EQ(f1.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(f1.fontPointSize(), 14);
    EXPECT_EQ(f1.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f2.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(f2.fontItalic());
    EXPECT_EQ(f2.foreground().color(), QColor(Qt::blue));
    const auto allineamento = [](const QTextBlock& b) {
        // Keeps the horizontal part of the alignment and drops the AlignAbsolute flag, which that
        // mask includes and which would break a plain comparison.
        return b.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    };
    EXPECT_EQ(allineamento(prima), Qt::AlignLeft);
    EXPECT_EQ(allineamento(seconda), Qt::AlignRight);

    // Saved again from the change window, unchanged.
    const QString salvata = voce(numero)->note;
    registra(w);
    QTextEdit riletta;
    riletta.setHtml(voce(numero)->note);
    // Both texts go through a QTextEdit before being compared, so that only a difference in the
    // document counts, not one in how its HTML is written.
    EXPECT_EQ(riletta.toHtml(), [&] {
        QTextEdit e;
        e.setHtml(salvata);
        return e.toHtml();
    }());
}

// For a selection whose runs differ in family but share the size, the first dialog gets the
// fallback family "MS Sans Serif" with the common size 12. The second gets what the first one
// chose.
TEST(EditorNote, UnaSelezioneMistaTieneIValoriPrecedentiDelDialogo)
{
    EditorNote e;
    QTextCursor c = e.RichTextBox1->textCursor();
    QTextCharFormat a;
    a.setFontFamilies({ QStringLiteral("Liberation Serif") });
    a.setFontPointSize(12);
    QTextCharFormat b = a;
    b.setFontFamilies({ QStringLiteral("Liberation Mono") });
    c.insertText(QStringLiteral("uno"), a);
    c.insertText(QStringLiteral("due"), b);
    c.select(QTextCursor::Document);
    e.RichTextBox1->setTextCursor(c);
    ModaleProva m;
    QFont scelto(QStringLiteral("Liberation Sans"));
    scelto.setPointSize(20);
    m.sceglieCarattere(FontColore { scelto, Qt::darkGreen });
    // The second dialog is cancelled, so the text must keep the choice made in the first.
    m.sceglieCarattere(std::nullopt);
    e.CSCmdBtn1_Click();
    e.CSCmdBtn1_Click();
    ASSERT_EQ(m.caratteriProposti().size(), 2);
    EXPECT_EQ(m.caratteriProposti()[0].font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(m.caratteriProposti()[0].font.pointSizeF(), 12);
    EXPECT_EQ(m.caratteriProposti()[1].font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(m.caratteriProposti()[1].colore, QColor(Qt::darkGreen));
    QTextCursor dentro(e.RichTextBox1->document());
    // charFormat() describes the character before the position. In "unodue" position 5 follows the
    // "u" of "due", so this looks inside the second run, which started out with another family.
    dentro.setPosition(5);
    EXPECT_EQ(dentro.charFormat().font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(dentro.charFormat().foreground().color(), QColor(Qt::darkGreen));
}

TEST(EditorNote, UnaNotaNonCaricaNullaDaFuori)
{
    const QString immagine = QDir::temp().filePath(QStringLiteral("zelvo_nota_prova.png"));
    // The picture really exists on disk, so a null resource below cannot be put down to a missing
    // file.
    QImage(4, 4, QImage::Format_RGB32).save(immagine);
    EditorNote e;
    const QUrl url = QUrl::fromLocalFile(immagine);
    e.Carica(QStringLiteral("<p>Logo <img src=\"%1\"></p>").arg(url.toString()));
    // Asking for the size forces the layout, the step at which a document requests its images.
    e.RichTextBox1->document()->size();
    EXPECT_TRUE(e.RichTextBox1->document()->resource(QTextDocument::ImageResource, url).isNull());
    QFile::remove(immagine);
}

// The card changed as a user changes it: the party named by its first letters and picked with F5
// in the search window, by its whole name and Tab, or picked with F5 from an empty field; then the
// name, the address and the opening balance typed over, and "&Registra" pressed with its access
// key, a click, or Enter once Tab has reached it. The entry read back holds what was typed and the
// rest as it was, and neither a box nor a beep came.
TEST_F(VariaScheda, RegistraQuelloCheSiVede)
{
    struct Parte {
        bool fornitori;
        const char* numero;
        const char* nome;
        const char* iniziali;
    };
    const Parte parti[] = {
        { false, "00051", "Rossi Mario", "Ros" },
        { true, "00052", "Bianchi Forniture", "Bia" },
    };
    enum class Scelta { Iniziali, NomeETab, VuotoEF5 };
    enum class Pressione { Alt, Clic, Invio };
    // Both arrays are indexed by the enum values, so their order must match the declarations
    // above.
    const char* scelte[] = { "first letters and F5", "whole name and Tab", "F5 from empty" };
    const char* pressioni[] = { "Alt+R", "click", "Enter on the button" };
    rParam.maxricerca = 5;

    for (const Parte& p : parti) {
        SCOPED_TRACE(p.nome);
        const QString numero = QLatin1String(p.numero);
        const QString nome = QLatin1String(p.nome);
        // Kept as the starting point: it is written back before each round, since the previous one
        // renamed the entry, and the expected record is built from it.
        const RecPc originale = *voce(numero);
        VariazioneScheda* w
            = p.fornitori ? static_cast<VariazioneScheda*>(apri<varforn>()) : apri<VARCLI>();
        // One window per party goes through all nine combinations without being reopened, so each
        // save must leave it ready for the next: focus on the name and tabs disabled.
        for (const Scelta scelta : { Scelta::Iniziali, Scelta::NomeETab, Scelta::VuotoEF5 }) {
            SCOPED_TRACE(scelte[int(scelta)]);
            for (const Pressione pressione :
                { Pressione::Alt, Pressione::Clic, Pressione::Invio }) {
                SCOPED_TRACE(pressioni[int(pressione)]);
                scriviVoce(numero, originale);
                RisponditoreProva box;
                ASSERT_EQ(tastiera::fuoco(), w->text17);

                if (scelta == Scelta::NomeETab) {
                    tastiera::campo(nome);
                } else {
                    ModaleProva m;
                    m.quandoAperta([&nome](QWidget* f) {
                        auto* r = qobject_cast<FinestraRicerca*>(f);
                        ASSERT_NE(r, nullptr);
                        const auto scelto = [r, &nome] {
                            const QListWidgetItem* riga = r->List1->currentItem();
                            return riga && riga->text().startsWith(nome);
                        };
                        // Walks down to the wanted row, which matters when the search was opened
                        // from an empty field and lists other entries too. The count bounds the
                        // loop if the name is not there.
                        for (int i = 0; i <= r->List1->count() && !scelto(); ++i)
                            QTest::keyClick(r->List1, Qt::Key_Down);
                        ASSERT_TRUE(scelto());
                        QTest::keyClick(r->List1, Qt::Key_Return);
                    });
                    if (scelta == Scelta::Iniziali) tastiera::scrivi(QLatin1String(p.iniziali));
                    tastiera::tasto(Qt::Key_F5);
                    // The desktop gives the window back its activation once the search closes.
                    mostraAttiva(w);
                }
                // An assertion that fails inside the handler leaves only the handler, so the
                // outcome of the search is checked again here.
                ASSERT_EQ(w->chiaveScheda, numero);
                ASSERT_EQ(tastiera::fuoco(), w->text1);

                // End drops any selection made on entering the field, so the typing adds to the
                // name: "Rossi Mario" becomes "Rossi Mario spa".
                tastiera::tasto(Qt::Key_End);
                tastiera::scrivi(QStringLiteral(" spa"));
                tastiera::tab(2);
                ASSERT_EQ(tastiera::fuoco(), w->text3);
                // Selects the old address so that the typing replaces it; the balance below is
                // handled the same way.
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("Via Garibaldi 7"));
                QTest::mouseClick(w->saldoiniz, Qt::LeftButton);
                ASSERT_EQ(tastiera::fuoco(), w->saldoiniz);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("500"));

                switch (pressione) {
                case Pressione::Alt:
                    tastiera::alt(Qt::Key_R);
                    break;
                case Pressione::Clic:
                    QTest::mouseClick(w->Command1, Qt::LeftButton);
                    break;
                case Pressione::Invio:
                    // One Tab from the opening balance must land on the button, so this case also
                    // pins the tab order.
                    tastiera::tab();
                    ASSERT_EQ(tastiera::fuoco(), w->Command1);
                    tastiera::invio();
                    break;
                }

                EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join(u'|').toStdString();
                // Starting from the original record, only the edited and derived fields are
                // changed, so the full comparison below catches a save that alters something else.
                RecPc atteso = originale;
                atteso.descrizione = nome + QStringLiteral(" spa");
                atteso.chiavetipo = chiavetipo(atteso.livello, atteso.descrizione);
                atteso.chiavegruppo = chiavegruppo(atteso.livello, atteso.descrizione);
                atteso.indirizzo = QStringLiteral("Via Garibaldi 7");
                atteso.saldoiniz = 500;
                // For the customer this is 500 + 500000 - 200000 = 300500.
                atteso.saldo = 500 + originale.progdare - originale.progavere;
                RecPc letto = *voce(numero);
                EXPECT_EQ(letto.descrizione, atteso.descrizione);
                EXPECT_EQ(letto.indirizzo, atteso.indirizzo);
                EXPECT_EQ(letto.saldoiniz, 500);
                EXPECT_EQ(letto.saldo, atteso.saldo);
                // The notes are written back as the editor holds them.
                letto.note = atteso.note;
                EXPECT_TRUE(letto == atteso);
                EXPECT_EQ(tastiera::fuoco(), w->text17);
                EXPECT_FALSE(w->SSTab1->isEnabled());
            }
        }
    }
}
