/*
 * Tests the spreadsheet window inside the real main window: it is opened from its menu item,
 * worked through its buttons, keys, dialogs and right-click menu, and checked in the grid's cells.
 * An edited flag runs through many of the tests, since it decides whether clearing or closing asks
 * the user first. Modal windows block their caller, so their answers and handlers are set up
 * before the action that opens them. Files go to a temporary folder, and the balances the sheet
 * can fetch come from the chart of accounts of the chosen company.
 */
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/file/cartella.h"
#include "shell/Foglio.h"
#include "shell/MDIForm1.h"
#include "shell/fogliod1.h"
#include "shell/fogliod2.h"
#include "shell/fogliod3.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/pop3.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/cartellaprova.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>

namespace {

// Fixture with a company already chosen and the main window on screen; the sheet itself opens when
// a test calls apri().
class FoglioElettronico : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // Built here and not with the fixture, because the main window needs the company that the
        // base has just set up.
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // An edited sheet asks a question when it closes. Clearing the flag keeps that question
        // out of the teardown.
        if (f) f->FoglioModificato = 0;
        // The main window takes the sheet with it and must go while the company is still there, so
        // the base is torn down last.
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AziendaScelta::TearDown();
    }

    // Opens the window from its menu item.
    void apri()
    {
        menu::Voce(QStringLiteral("m7ff"))->trigger();
        QMdiSubWindow* s = menu::Aperta(QStringLiteral("Foglio"));
        ASSERT_NE(s, nullptr);
        f = qobject_cast<Foglio*>(s->widget());
        ASSERT_NE(f, nullptr);
        // The grid belongs to the window, so this plain pointer is stale once the sheet has
        // closed. A test that opens the sheet again gets both pointers anew from here.
        g = f->F1Book1;
    }
    bool aperta() const { return f && f->isVisible(); }

    // Types into the active cell as the user does.
    void scrivi(const QString& testo)
    {
        g->setFocus();
        // The first key goes to the grid and opens the cell's editor, which takes the focus. The
        // remaining text and Return therefore go to whatever has the focus by then. An empty text
        // is not allowed, as its first character is read.
        QTest::keyClick(g, testo[0].toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Adds an account to the chart through the handle that the base keeps open. The sheet later
    // looks it up by its description, not by its number.
    static void conto(const QString& numero, const QString& descrizione, double saldo)
    {
        RecPc r;
        r.descrizione = descrizione;
        r.livello = QStringLiteral("3");
        r.saldo = saldo;
        ASSERT_EQ(VmxPut(hPc, numero, r, 0), 0);
    }

    // Optional so that SetUp and TearDown decide when the main window is made and destroyed,
    // rather than the fixture's own construction.
    std::optional<MDIForm1> principale;
    ModaleProva modali;
    // Becomes null when the window is destroyed, which is what lets aperta() be asked after a
    // close.
    QPointer<Foglio> f;
    Griglia* g = nullptr;
    // Has the same name as the namespace of the file types. The two do not clash, because a name
    // followed by :: is looked up among namespaces and types only.
    QTemporaryDir cartella;
};

} // namespace

TEST_F(FoglioElettronico, ApreDalMenuEDallaBarra)
{
    apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Foglio elettronico"));
    EXPECT_EQ(f->TEXT1->text(), QStringLiteral("Foglio1"));
    EXPECT_EQ(g->NomeFoglio(1), QStringLiteral("Foglio1"));
    EXPECT_EQ(g->TitoloFoglio(), QStringLiteral("Foglio1"));
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("100"));
    EXPECT_EQ(f->Combo1->count(), 11);
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(f->FoglioModificato, 0);
    EXPECT_EQ(Foglio::Istanza(), f);
    // A mark in the sheet: finding it after the second command shows that the open window was
    // brought back and not replaced by a fresh one.
    g->TestoCella(1, 1, QStringLiteral("tenuto"));
    menu::Voce(QStringLiteral("p6"))->trigger();
    EXPECT_EQ(menu::Aperta(QStringLiteral("Foglio"))->widget(), f);
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("tenuto"));
    // Looks at whatever buttons the window has, so one added later without an icon or a tooltip
    // fails here too.
    for (QPushButton* b : f->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
}

TEST_F(FoglioElettronico, ZoomNomeGrigliaEBordi)
{
    apri();
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("200")));
    EXPECT_EQ(g->ScalaVista(), 200);
    f->TEXT1->setFocus();
    f->TEXT1->setText(QStringLiteral("Bilancio"));
    // The new name is taken when the name box loses the focus, so moving to the grid is what
    // applies it.
    g->setFocus();
    EXPECT_EQ(g->NomeFoglio(1), QStringLiteral("Bilancio"));
    EXPECT_EQ(g->TitoloFoglio(), QStringLiteral("Bilancio"));
    f->CSCmdBtn10->click();
    EXPECT_EQ(f->GrigliaVisibile, 0);
    EXPECT_FALSE(g->showGrid());
    f->CSCmdBtn10->click();
    EXPECT_TRUE(g->showGrid());
    f->CSCmdBtn26->click();
    EXPECT_TRUE(f->Frame1->isVisible());
    // Zoom, sheet name, grid lines and the border panel are no edits of the contents.
    EXPECT_EQ(f->FoglioModificato, 0);
    g->SelezionaCella(3, 3);
    // One border button sets the fourth side and leaves the others alone. The next sets the third
    // and must keep the fourth, so the styles add up until the first button clears them all.
    f->bordo[8]->click();
    EXPECT_EQ(g->modello()->cella(3, 3).stile.bordi, (std::array<int, 4> { 0, 0, 0, 2 }));
    f->bordo[9]->click();
    EXPECT_EQ(g->modello()->cella(3, 3).stile.bordi, (std::array<int, 4> { 0, 0, 6, 2 }));
    f->bordo[0]->click();
    // With its borders gone the cell has neither contents nor style left, so it counts as unused
    // again.
    EXPECT_TRUE(g->modello()->cella(3, 3).inutile());
    EXPECT_EQ(f->FoglioModificato, 1);
    f->CSCmdBtn26->click();
    EXPECT_FALSE(f->Frame1->isVisible());
}

TEST_F(FoglioElettronico, ColoreSfondoAnnullatoNonRiempie)
{
    apri();
    g->SelezionaCella(2, 2);
    modali.sceglieColore(std::nullopt);
    f->CSCmdBtn16->click();
    EXPECT_TRUE(g->modello()->cella(2, 2).inutile());
    EXPECT_EQ(f->FoglioModificato, 0);
    modali.sceglieColore(QColor(255, 255, 128));
    f->CSCmdBtn16->click();
    int motivo = 0;
    qint64 colore = 0, secondo = 0;
    g->LeggiSfondo(motivo, colore, secondo);
    EXPECT_EQ(motivo, 1);
    // The colour is one number with red in the lowest byte: 255 + 255 * 256 + 128 * 65536 =
    // 8454143.
    EXPECT_EQ(colore, 8454143);
    EXPECT_EQ(f->FoglioModificato, 1);
}

TEST_F(FoglioElettronico, IlFlagDiModificaEAcceso)
{
    // What the user does to the contents sets the flag; copying does not, nor does a cell written
    // directly by program code. The tests below rely on the latter when they fill cells with
    // TestoCella and still count as unedited.
    const struct Caso {
        const char* caso;
        std::function<void(Foglio*, Griglia*)> azione;
        bool modificato;
    } casi[] = {
        { "scrittura da un'altra finestra",
            [](Foglio*, Griglia* g) { g->TestoCella(1, 1, QStringLiteral("x")); }, false },
        { "copia", [](Foglio* f, Griglia*) { f->CSCmdBtn6->click(); }, false },
        { "allineamento", [](Foglio* f, Griglia*) { f->CSCmdBtn14->click(); }, true },
        { "ordinamento", [](Foglio* f, Griglia*) { f->CSCmdBtn9->click(); }, true },
        { "incolla", [](Foglio* f, Griglia*) { f->CSCmdBtn7->click(); }, true },
        { "taglia", [](Foglio* f, Griglia*) { f->CSCmdBtn5->click(); }, true },
        { "tasto Canc", [](Foglio*, Griglia* g) { QTest::keyClick(g, Qt::Key_Delete); }, true },
        { "inserisci riga", [](Foglio*, Griglia*) { pop3c_Click(); }, true },
    };
    apri();
    mostraAttiva(&*principale);
    for (const Caso& c : casi) {
        // Cleared before each action, otherwise one that sets the flag would hide a later one that
        // does not.
        f->FoglioModificato = 0;
        g->SelezionaCella(1, 1);
        c.azione(f, g);
        EXPECT_EQ(f->FoglioModificato, c.modificato ? 1 : 0) << c.caso;
    }
    f->FoglioModificato = 0;
    // The real typing path through the cell's editor, in contrast to the direct write in the first
    // case.
    scrivi(QStringLiteral("12"));
    EXPECT_EQ(f->FoglioModificato, 1);
}

TEST_F(FoglioElettronico, NuovoFoglio)
{
    apri();
    // Unedited: cleared without a question.
    g->TestoCella(1, 1, QStringLiteral("x"));
    f->CSCmdBtn18->click();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(g->TestoCella(1, 1), QString());
    // The name box is emptied while the sheet itself goes back to its first name.
    EXPECT_EQ(f->TEXT1->text(), QString());
    EXPECT_EQ(g->NomeFoglio(1), QStringLiteral("Foglio1"));
    // Edited: No leaves it, Yes clears it and the flag.
    f->TEXT1->setText(QStringLiteral("Prova"));
    g->TestoCella(1, 1, QStringLiteral("x"));
    // Filling the cell from code does not mark the sheet as edited, so the flag is set by hand to
    // make the question appear.
    f->Modificato();
    risponditore.rispondi(vbNo);
    f->CSCmdBtn18->click();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Cancellare il foglio Prova"));
    // The second button, No, is the default, so pressing Enter without reading keeps the sheet.
    EXPECT_EQ(risponditore.ultimo().stile, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("x"));
    risponditore.rispondi(vbYes);
    f->CSCmdBtn18->click();
    EXPECT_EQ(g->TestoCella(1, 1), QString());
    EXPECT_EQ(f->FoglioModificato, 0);
}

TEST_F(FoglioElettronico, Chiusura)
{
    const QString file = cartella.filePath(QStringLiteral("chiuso.xlsx"));
    // The question is whether to leave without saving, so Yes throws the edits away and No leads
    // to the save dialog. When that dialog is cancelled or the file cannot be written the window
    // has to stay open, or the data would be lost.
    const struct Caso {
        const char* caso;
        bool modifica;
        int risposta; // 0: no question
        // Two levels of optional: the outer one is empty when no save dialog is expected, the
        // inner one when the dialog comes up and is cancelled.
        std::optional<std::optional<QString>> salvataggio; // the save dialog's choice
        bool restaAperta;
    } casi[] = {
        { "non modificato", false, 0, std::nullopt, false },
        { "esce senza registrare", true, vbYes, std::nullopt, false },
        { "registra e chiude", true, vbNo, std::optional<QString>(file), false },
        { "registrazione annullata", true, vbNo, std::optional<QString>(), true },
        { "registrazione fallita", true, vbNo,
            std::optional<QString>(QStringLiteral("/cartella/che/non/esiste/x.xlsx")), true },
    };
    for (const Caso& c : casi) {
        // The sheet of the round before has been destroyed, so each case starts with a new one and
        // fresh pointers.
        apri();
        const qsizetype boxPrima = risponditore.boxes().size();
        g->TestoCella(1, 1, QStringLiteral("dato"));
        if (c.modifica) f->Modificato();
        if (c.risposta) risponditore.rispondi(c.risposta);
        if (c.salvataggio) modali.sceglieFile(*c.salvataggio);
        menu::Aperta(QStringLiteral("Foglio"))->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(aperta(), c.restaAperta) << c.caso;
        if (c.risposta) {
            // Taken at the position counted before closing, because a failed save adds its own
            // message after the question.
            EXPECT_EQ(risponditore.boxes().at(boxPrima).prompt,
                QStringLiteral("Uscire senza registrare il foglio Foglio1"))
                << c.caso;
        } else {
            EXPECT_EQ(risponditore.boxes().size(), boxPrima) << c.caso;
        }
        if (c.restaAperta) {
            EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("dato"));
            // A window that rightly stayed open is now closed without a question, so that the next
            // case does not find it still there.
            f->FoglioModificato = 0;
            menu::Aperta(QStringLiteral("Foglio"))->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(aperta()) << c.caso;
    }
    EXPECT_TRUE(QFile::exists(file));
    // The last box of the whole run belongs to the last case, the folder that does not exist.
    EXPECT_EQ(risponditore.testi().last(),
        QStringLiteral(
            "Impossibile registrare il foglio nel file /cartella/che/non/esiste/x.xlsx"));
}

TEST_F(FoglioElettronico, SalvaERiapre)
{
    apri();
    g->NumeroCella(1, 1, 1500);
    g->NumeroCella(2, 1, 250.5);
    g->FormulaCella(3, 1, QStringLiteral("sum(a1:a2)"));
    g->SelezionaArea(1, 1, 3, 1);
    // Format and pattern are applied to the selection, so the three cells also carry styles that
    // have to survive the file.
    g->FormatoNumero(QStringLiteral("#.##0,00"));
    g->ImpostaSfondo(1, 8454143, 0);
    g->ImpostaBordi(-1, -1, -1, -1, 2, 0, -1, 4, 4, 4, 4);
    // Taken before the sheet is saved, as the measure for what comes back from the file.
    const DatiFoglio prima = g->modello()->dati();
    f->TEXT1->setText(QStringLiteral("Conti"));
    const QString file = cartella.filePath(QStringLiteral("Conti.xlsx"));
    // Chosen without an extension, yet the file expected on disk is "Conti.xlsx".
    modali.sceglieFile(cartella.filePath(QStringLiteral("Conti")));
    f->CSCmdBtn2->click();
    ASSERT_EQ(modali.richiesteFile().size(), 1);
    EXPECT_EQ(modali.richiesteFile().last().titolo, QStringLiteral("Zelvo"));
    // The dialog is opened with the sheet's name already proposed as the file name.
    EXPECT_TRUE(modali.richiesteFile().last().cartella.endsWith(QLatin1String("/Conti")));
    ASSERT_TRUE(QFile::exists(file));

    // Empties the sheet, so that whatever is found after opening can have come only from the file.
    g->CancellaZona(-1, -1, -1, -1, 1);
    modali.sceglieFile(file);
    f->CSCmdBtn1->click();
    // The formula comes back as other spreadsheet programs write it.
    EXPECT_EQ(g->FormulaCella(3, 1), QStringLiteral("SUM(A1:A2)"));
    // The text of the formula changes case on its way through the file. Writing it again as it was
    // removes that one expected difference, and the cells can then be compared as a whole.
    g->FormulaCella(3, 1, QStringLiteral("sum(a1:a2)"));
    EXPECT_EQ(g->modello()->dati().celle, prima.celle);
    // 1500 + 250.5, shown with the format that was saved, so the formula was calculated after
    // loading.
    EXPECT_EQ(g->TestoCella(3, 1), QStringLiteral("1.750,50"));

    // An unreadable file is reported and the sheet stays as it was.
    const QString rotto = cartella.filePath(QStringLiteral("rotto.xlsx"));
    QFile r(rotto);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("non è un file zip");
    r.close();
    modali.sceglieFile(rotto);
    f->CSCmdBtn1->click();
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Impossibile leggere il foglio dal file ") + rotto);
    EXPECT_EQ(g->modello()->dati().celle, prima.celle);
    // A cancelled dialog reads nothing.
    modali.sceglieFile(std::nullopt);
    f->CSCmdBtn1->click();
    EXPECT_EQ(g->modello()->dati().celle, prima.celle);
}

// The type picked in the save dialog decides the format and the extension added to a name
// typed without one; a name already ending with it keeps it.
TEST_F(FoglioElettronico, IlTipoSceltoDecideIlFormato)
{
    apri();
    g->NumeroCella(1, 1, 1500);
    g->TestoCella(1, 2, QStringLiteral("Cassa"));
    // With a type picked, the extension is added unless the name has it already, in capitals or
    // not; so "Elenco.csv" saved as a workbook becomes "Elenco.csv.xlsx". With any type allowed
    // the name decides, and one without an extension becomes a workbook.
    const struct {
        const char* digitato;
        int tipo;
        const char* scritto;
        bool csv;
    } casi[] = {
        { "Conti", cartella::TipoCsv, "Conti.csv", true },
        { "Saldi.CSV", cartella::TipoCsv, "Saldi.CSV", true },
        { "Conti", cartella::TipoXlsx, "Conti.xlsx", false },
        { "Elenco.csv", cartella::TipoXlsx, "Elenco.csv.xlsx", false },
        { "Prova", cartella::TipoQualsiasi, "Prova.xlsx", false },
        { "Prova.csv", cartella::TipoQualsiasi, "Prova.csv", true },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        const QString scritto = cartella.filePath(QLatin1String(c.scritto));
        // Makes sure that the file found below was written in this round.
        QFile::remove(scritto);
        modali.sceglieFile(cartella.filePath(QLatin1String(c.digitato)), c.tipo);
        f->CSCmdBtn2->click();
        QFile file(scritto);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Four bytes are enough: the three of the UTF-8 mark and the first digit of 1500 for CSV,
        // or the letters PK that open a zip archive.
        const QByteArray inizio = file.read(4);
        // An xlsx workbook is a zip archive.
        EXPECT_EQ(inizio.startsWith("PK"), !c.csv);
        if (c.csv)
            EXPECT_EQ(inizio,
                QByteArray("\xEF\xBB\xBF"
                           "1"));
    }
    EXPECT_FALSE(QFile::exists(cartella.filePath(QStringLiteral(".xlsx"))));
    EXPECT_EQ(modali.richiesteFile().last().filtro, cartella::kFiltro);
}

// A small workbook whose cells nest formulas past any use opens, shows and is saved again: the
// cells show an error value instead of ending the program, and a chain of cells each reading
// the next shows its values.
TEST_F(FoglioElettronico, FormuleTroppoProfondeMostrateESalvate)
{
    apri();
    const QString file = cartella.filePath(QStringLiteral("profonde.xlsx"));
    // A1 holds a number inside 20000 pairs of parentheses and B1 one behind 20000 minus signs, two
    // different ways to nest a formula far too deep.
    QByteArray righe = "<row r=\"1\"><c r=\"A1\"><f>" + QByteArray(20000, '(') + "1"
        + QByteArray(20000, ')') + "</f></c><c r=\"B1\"><f>" + QByteArray(20000, '-')
        + "1</f></c></row>";
    // Each cell in column C adds 1 to the one below. C1201 is empty and counts as 0, so C1200 is 1
    // and C2 is 1200 - 2 + 1 = 1199.
    for (int r = 2; r <= 1200; ++r) {
        righe += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"C" + QByteArray::number(r)
            + "\"><f>C" + QByteArray::number(r + 1) + "+1</f></c></row>";
    }
    ASSERT_NO_FATAL_FAILURE(scriviCartellaProva(file, righe));
    // The repeated characters compress to almost nothing, so a limit on the size of the file would
    // not stop such a workbook.
    EXPECT_LT(QFileInfo(file).size(), 16 * 1024);
    modali.sceglieFile(file);
    f->CSCmdBtn1->click();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // Forces the cells to be painted, so that showing them is put to the test as well as
    // calculating them.
    g->viewport()->grab();
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("#NOME?"));
    EXPECT_EQ(g->TestoCella(1, 2), QStringLiteral("#NOME?"));
    EXPECT_EQ(g->TestoCella(2, 3), QStringLiteral("1199"));
    EXPECT_EQ(g->TestoCella(1200, 3), QStringLiteral("1"));

    // Saving goes through the same formulas once more and must get to the end too.
    modali.sceglieFile(cartella.filePath(QStringLiteral("copia")));
    f->CSCmdBtn2->click();
    EXPECT_TRUE(QFile::exists(cartella.filePath(QStringLiteral("copia.xlsx"))));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

// A CSV file larger than a sheet can use is refused with its own message; the sheet stays.
TEST_F(FoglioElettronico, CsvTroppoGrande)
{
    apri();
    g->NumeroCella(1, 1, 7);
    const QString file = cartella.filePath(QStringLiteral("enorme.csv"));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // Gives the file its length without writing the contents. One byte over the limit is the
    // smallest size that has to be refused.
    ASSERT_TRUE(csv.resize(cartella::kMassimoCsv + 1));
    csv.close();
    modali.sceglieFile(file);
    f->CSCmdBtn1->click();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Il file ") + file
            + QStringLiteral(" è troppo grande per un foglio: si aprono file CSV fino a 64 MB"));
    // 48 is vbExclamation.
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("7"));
}

// A sheet saved for the user gets the permissions the user's new files get, in either format.
TEST_F(FoglioElettronico, IFileSalvatiHannoIPermessiDellUtente)
{
    apri();
    g->NumeroCella(1, 1, 7);
    // With this mask a new file, which starts from 0666, ends up as 0640. A file left with the
    // tighter permissions of a temporary one would show 0600 instead.
    const mode_t prima = ::umask(027);
    for (const auto& [tipo, nome] : { std::pair { cartella::TipoXlsx, "Permessi.xlsx" },
             std::pair { cartella::TipoCsv, "Permessi.csv" } }) {
        SCOPED_TRACE(nome);
        modali.sceglieFile(cartella.filePath(QStringLiteral("Permessi")), tipo);
        f->CSCmdBtn2->click();
        struct stat st { };
        ASSERT_EQ(
            ::stat(QFile::encodeName(cartella.filePath(QLatin1String(nome))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    ::umask(prima);
}

TEST_F(FoglioElettronico, SommaAutomatica)
{
    // The sum goes just after the selected strip, below a column or to the right of a row. A
    // single cell is refused with a beep, and a block of several rows and columns is left alone in
    // silence.
    const struct Caso {
        const char* caso;
        int riga1, colonna1, riga2, colonna2;
        int riga, colonna; // where the sum goes; 0 none
        const char* formula;
        double somma;
        int beep;
    } casi[] = {
        { "colonna", 2, 2, 7, 2, 8, 2, "Sum(B2:B7)", 22 + 32 + 42 + 52 + 62 + 72, 0 },
        { "riga", 4, 3, 4, 5, 4, 6, "Sum(C4:E4)", 43 + 44 + 45, 0 },
        { "una cella", 3, 3, 3, 3, 0, 0, nullptr, 0, 1 },
        { "blocco", 2, 2, 3, 3, 0, 0, nullptr, 0, 0 },
    };
    apri();
    for (const Caso& c : casi) {
        // Wipes the sum of the case before, which would otherwise stand in a cell expected to be
        // free.
        g->CancellaZona(-1, -1, -1, -1, 1);
        for (int r = 1; r <= 8; ++r) {
            for (int col = 1; col <= 6; ++col) {
                // A cell holds ten times its row plus its column, so B2 is 22 and E4 is 45, and a
                // wrong range gives a wrong total. Row 8 and column 6 stay empty to receive the
                // sums.
                if (r != 8 && col != 6) g->NumeroCella(r, col, r * 10 + col);
            }
        }
        const DatiFoglio prima = g->modello()->dati();
        // The count of beeps keeps growing through the loop, so the difference is what is
        // compared.
        const int beep = risponditore.beeps();
        g->SelezionaArea(c.riga1, c.colonna1, c.riga2, c.colonna2);
        pop3p_Click();
        EXPECT_EQ(risponditore.beeps() - beep, c.beep) << c.caso;
        if (c.formula) {
            EXPECT_EQ(g->FormulaCella(c.riga, c.colonna), QString::fromUtf8(c.formula)) << c.caso;
            EXPECT_DOUBLE_EQ(g->NumeroCella(c.riga, c.colonna), c.somma) << c.caso;
        } else {
            EXPECT_EQ(g->modello()->dati(), prima) << c.caso;
        }
    }
}

TEST_F(FoglioElettronico, AggiornaDati)
{
    // Two accounts with a balance of each sign. The sheet holds only their descriptions.
    conto(QStringLiteral("90001"), QStringLiteral("Cassa contanti"), 1234567);
    conto(QStringLiteral("90002"), QStringLiteral("Banca di prova"), -2500);
    apri();
    pop3r_Click(); // an empty sheet: nothing
    EXPECT_EQ(g->UltimaRiga(), 0);
    // A cell whose text is the description of an account gets the balance in the cell to its
    // right: "vecchio" in B1 is replaced, while "resta" stays because no account has the text
    // beside it.
    g->TestoCella(1, 1, QStringLiteral("Cassa contanti"));
    g->TestoCella(1, 2, QStringLiteral("vecchio"));
    g->TestoCella(2, 1, QStringLiteral("Nessun conto così"));
    g->TestoCella(2, 2, QStringLiteral("resta"));
    // The description need not be in the first column. From B3 the balance goes to C3, a column
    // that the sheet did not use until now.
    g->TestoCella(3, 2, QStringLiteral("Banca di prova"));
    pop3r_Click();
    EXPECT_EQ(g->TestoCella(1, 2), QStringLiteral("1.234.567"));
    EXPECT_EQ(g->TestoCella(2, 2), QStringLiteral("resta"));
    EXPECT_DOUBLE_EQ(g->NumeroCella(3, 3), -2500); // right of the last column
    // The format is read from the active cell, so B1 is made active first.
    g->CellaAttiva(1, 2);
    EXPECT_EQ(g->FormatoNumero(), QStringLiteral("###.###"));
    int r = 0, c = 0;
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(QList<int>({ r, c }), QList<int>({ 1, 2 }));
    // The cells above were filled from code, which does not set the flag, so it was the update
    // that did.
    EXPECT_EQ(f->FoglioModificato, 1);
}

// The chart held by another workstation longer than the program waits: the update tells it
// once and puts no balance in the sheet, rather than taking the account for one not there.
TEST_F(FoglioElettronico, AggiornaDatiColPianoTenutoAltrove)
{
    conto(QStringLiteral("90001"), QStringLiteral("Cassa contanti"), 1234567);
    apri();
    // Typed as a user would, so the sheet is already marked as edited. The check below is that the
    // failed update leaves both the cells and the flag as they are.
    scrivi(QStringLiteral("Cassa contanti"));
    const auto prima = g->modello()->dati();
    const int modificato = f->FoglioModificato;
    vmx::prova::AttesaOccupato(100);
    {
        // Holds the chart locked up to the closing brace, which covers the whole update.
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        pop3r_Click();
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/3445") });
    EXPECT_EQ(g->modello()->dati(), prima);
    EXPECT_EQ(f->FoglioModificato, modificato);
}

TEST_F(FoglioElettronico, InserimentiEdEliminazioniDalMenu)
{
    apri();
    // The x starts in B2. Inserting moves it to C2 or B3 and deleting moves it to A2 or B1,
    // whether a single cell or a whole row or column is concerned.
    const struct {
        void (*voce)();
        int riga, colonna; // where the "x" of B2 is afterwards
    } casi[] = {
        { pop3a_Click, 2, 3 },
        { pop3b_Click, 3, 2 },
        { pop3c_Click, 3, 2 },
        { pop3d_Click, 2, 3 },
        { pop3e_Click, 2, 1 },
        { pop3f_Click, 1, 2 },
        { pop3g_Click, 1, 2 },
        { pop3h_Click, 2, 1 },
    };
    for (const auto& c : casi) {
        g->CancellaZona(-1, -1, -1, -1, 1);
        g->TestoCella(2, 2, QStringLiteral("x"));
        // After this and the lines below, the active cell is A2 for the items a, e and h, B1 for
        // b, f and g, and A1 for c and d. It is never B2, so a deletion moves the x and does not
        // remove it.
        g->SelezionaCella(c.voce == pop3e_Click || c.voce == pop3h_Click ? 2 : 1,
            c.voce == pop3f_Click || c.voce == pop3g_Click ? 2 : 1);
        if (c.voce == pop3e_Click || c.voce == pop3h_Click) g->SelezionaCella(2, 1);
        if (c.voce == pop3f_Click || c.voce == pop3g_Click) g->SelezionaCella(1, 2);
        if (c.voce == pop3a_Click) g->SelezionaCella(2, 1);
        if (c.voce == pop3b_Click) g->SelezionaCella(1, 2);
        c.voce();
        // The wide text put in A1 after this loop serves the last item, which fits the column to
        // its contents.
        EXPECT_EQ(g->TestoCella(c.riga, c.colonna), QStringLiteral("x"));
    }
    g->TestoCella(1, 1, QStringLiteral("Un testo molto più lungo della colonna"));
    pop3mmm_Click();
    EXPECT_GT(g->LarghezzaColonna(1), kLarghezzaPredefinita);
}

TEST_F(FoglioElettronico, AltezzaELarghezza)
{
    apri();
    // Rows 2 to 4 and columns 3 to 5: the same selection serves both the heights and the widths.
    g->SelezionaArea(2, 3, 4, 5);
    // Sets the first selected row apart from the others, to show that the dialog starts from the
    // height of that row.
    g->ImpostaAltezzaRighe(2, 2, 400);
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod1*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Altezza riga"));
        EXPECT_EQ(d->Label1->text(), QStringLiteral(" Altezza"));
        EXPECT_EQ(d->text1->text(), QStringLiteral("400"));
        // Above what a row can have. The value is brought down to 32000 and not refused.
        d->text1->setValue(50000);
        d->Command1->click();
    });
    pop3i_Click();
    // One dialog serves both sizes, and this global tells which: 1 for heights, 2 for widths. The
    // title and the label change with it.
    EXPECT_EQ(gTipoDimensione, 1);
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(g->AltezzaRiga(r), 32000);
    // The row just below the selection keeps its height.
    EXPECT_EQ(g->AltezzaRiga(5), kAltezzaPredefinita);

    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod1*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Larghezza colonna"));
        EXPECT_EQ(d->Label1->text(), QStringLiteral("Larghezza"));
        EXPECT_EQ(d->text1->Value(), kLarghezzaPredefinita);
        d->text1->setValue(3000);
        d->Command1->click();
    });
    pop3m_Click();
    EXPECT_EQ(gTipoDimensione, 2);
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(g->LarghezzaColonna(c), 3000);
    // The second button cancels, so the value typed before it is thrown away and the width stays
    // at 3000.
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod1*>(w);
        d->text1->setValue(100);
        d->Command2->click();
    });
    pop3m_Click();
    EXPECT_EQ(g->LarghezzaColonna(3), 3000);
}

TEST_F(FoglioElettronico, FormatoNumero)
{
    apri();
    g->NumeroCella(1, 1, 1234.5);
    g->NumeroCella(2, 1, 10);
    // Both cells are selected, and the format has to reach the two of them: 10 becomes "10,00" as
    // well.
    g->SelezionaArea(1, 1, 2, 1);
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod2*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), QStringLiteral("general"));
        QStringList righe;
        for (int i = 0; i < d->List1->count(); ++i) righe << d->List1->item(i)->text();
        EXPECT_EQ(righe,
            (QStringList {
                "general", "#", "#,0", "#,00", "#,000", "#.###", "#.###,0", "#.###,00" }));
        // Selecting the row and then calling the click handler stands for a mouse click on the
        // last format, which copies it into the text box.
        d->List1->setCurrentRow(7);
        d->List1_Click();
        EXPECT_EQ(d->Text1->text(), QStringLiteral("#.###,00"));
        d->Command1->click();
    });
    pop3n_Click();
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("1.234,50"));
    EXPECT_EQ(g->TestoCella(2, 1), QStringLiteral("10,00"));
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod2*>(w);
        // An emptied box is accepted and takes the format away, so the number shows again without
        // separators and with the decimals it has.
        d->Text1->setText(QString());
        d->Command1->click();
    });
    pop3n_Click();
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("1234,5"));
}

// A format chosen with the arrow keys goes into the box as a click puts it; Enter applies it.
TEST_F(FoglioElettronico, FormatoNumeroDallaTastiera)
{
    apri();
    g->NumeroCella(1, 1, 1234.5);
    g->SelezionaArea(1, 1, 1, 1);
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod2*>(w);
        ASSERT_NE(d, nullptr);
        // Key presses go to the active window, so the dialog is made active before any are sent.
        mostraAttiva(d);
        tastiera::tabFino(d->List1);
        // The first arrow key chooses the first format, each one after it the next.
        for (int i = 0; i < 8; ++i) tastiera::tasto(Qt::Key_Down);
        // Eight presses, the first of which lands on row 0, end on row 7, the last of the eight
        // formats.
        EXPECT_EQ(d->Text1->text(), QStringLiteral("#.###,00"));
        tastiera::invio();
    });
    pop3n_Click();
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("1.234,50"));
}

TEST_F(FoglioElettronico, Ordinamento)
{
    apri();
    // Column B gets 3, 2, 1 and column C gets 10, 20, 30. The two run in opposite directions, so
    // the result tells which column was the key and in which order.
    for (int r = 1; r <= 3; ++r) {
        g->NumeroCella(r, 2, 4 - r);
        g->NumeroCella(r, 3, r * 10);
    }
    g->SelezionaArea(1, 2, 3, 3);
    QStringList chiaviApertura, chiaviColonna, chiaviRiga;
    modali.quandoAperta([&](QWidget* w) {
        auto* d = qobject_cast<fogliod3*>(w);
        ASSERT_NE(d, nullptr);
        auto chiavi = [d] {
            QStringList out;
            for (int i = 0; i < d->Combo1->count(); ++i) out << d->Combo1->itemText(i);
            return out;
        };
        EXPECT_TRUE(d->Option1->isChecked());
        EXPECT_TRUE(d->Option3->isChecked());
        // The list is taken three times, because choosing between sorting rows and sorting columns
        // fills it again. After Option2 it holds the rows 1 to 3 of the selection, after Option1
        // its columns 2 and 3.
        chiaviApertura = chiavi();
        d->Option2->click();
        chiaviColonna = chiavi();
        d->Option1->click();
        chiaviRiga = chiavi();
        d->Combo1->setCurrentIndex(1); // column 3
        // Reverses the order, so the 30 that was at the bottom of column C comes to the top.
        d->Option4->click();
        d->Command1->click();
    });
    pop3t_Click();
    EXPECT_EQ(chiaviApertura, (QStringList { " 1", " 2", " 3" }));
    EXPECT_EQ(chiaviColonna, (QStringList { " 1", " 2", " 3" }));
    EXPECT_EQ(chiaviRiga, (QStringList { " 2", " 3" }));
    EXPECT_EQ(g->TestoCella(1, 3), QStringLiteral("30"));
    EXPECT_EQ(g->TestoCella(3, 3), QStringLiteral("10"));
    // The window's button sorts by the sheet's column 1: here outside the range, nothing.
    f->CSCmdBtn8->click();
    // Column C still shows the order of the first sort, so the button changed nothing.
    EXPECT_EQ(g->TestoCella(1, 3), QStringLiteral("30"));
    g->SelezionaArea(1, 2, 3, 3);
    modali.quandoAperta([](QWidget* w) {
        auto* d = qobject_cast<fogliod3*>(w);
        d->Combo1->setCurrentIndex(0); // column 1, outside the range: refused, no message
        d->Command1->click();
    });
    pop3t_Click();
    EXPECT_EQ(g->TestoCella(1, 3), QStringLiteral("30"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FoglioElettronico, F5InUnaCella)
{
    apri();
    mostraAttiva(&*principale);
    g->TestoCella(2, 3, QStringLiteral("Cas"));
    g->SelezionaCella(2, 3);
    g->setFocus();
    int r = 0, c = 0;
    QString chiave;
    // Puts an empty dialog in place of the account search, so the test decides what the search
    // returns.
    ricerca::Imposta(QStringLiteral("ricerca1"), [] { return new QDialog; });
    // Plays the search window: it notes the key it was given and leaves the user's choice in the
    // shared result, which the sheet reads after the dialog closes.
    modali.quandoAperta([&](QWidget*) {
        chiave = gChiaveRicerca;
        gRisultatoRicerca = QStringLiteral("Cassa contanti");
    });
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Cas"));
    EXPECT_EQ(g->TestoCella(2, 3), QStringLiteral("Cassa contanti"));
    g->LeggiCellaAttiva(r, c);
    // The result goes into the cell that was active, and the active cell then moves one row down,
    // as after typing and Return. The second half of the test starts from there.
    EXPECT_EQ(QList<int>({ r, c }), QList<int>({ 3, 3 }));
    EXPECT_EQ(f->FoglioModificato, 1);
    // While a cell is being typed into, what was typed is the key.
    mostraAttiva(&*principale);
    g->setFocus();
    // Opens the cell's editor. F5 is then pressed in that editor and not in the grid, a different
    // path that has to find the unfinished text.
    QTest::keyClick(g, 'B');
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("anca"));
    modali.quandoAperta([&](QWidget*) {
        chiave = gChiaveRicerca;
        gRisultatoRicerca.clear(); // the user gave up: the cell empties
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // Puts the real search back before the checks.
    ricerca::Imposta(QStringLiteral("ricerca1"), {});
    EXPECT_EQ(chiave, QStringLiteral("Banca"));
    EXPECT_EQ(g->TestoCella(3, 3), QString());
    g->LeggiCellaAttiva(r, c);
    // The active cell moves down even when the search was given up.
    EXPECT_EQ(r, 4);
}

TEST_F(FoglioElettronico, IlTastoDestroMostraPop3)
{
    apri();
    mostraAttiva(&*principale);
    QMenu* pop3 = principale->findChild<QMenu*>(QStringLiteral("pop3"));
    ASSERT_NE(pop3, nullptr);
    QStringList voci;
    // Separators become a dash, so the comparison also covers how the items are grouped.
    for (QAction* a : pop3->actions()) voci << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(voci,
        (QStringList { "Inserisci cella (sposta a destra)", "Inserisci cella (sposta in basso)",
            "Inserisci riga", "Inserisci colonna", "-", "Elimina cella (sposta a sinistra)",
            "Elimina cella (sposta in alto)", "Elimina riga", "Elimina colonna", "-",
            "Altezza riga", "Larghezza colonna", "Larghezza colonna automatica", "-",
            "Formato numero", "Ordinamento", "Somma automatica ", "-", "Aggiorna dati" }));
    principale->resize(1000, 700);
    menu::Aperta(QStringLiteral("Foglio"))->resize(800, 500);
    bool mostrato = false;
    // The menu blocks until it closes, so the check is queued beforehand and runs while the menu
    // is up. It has to close the menu too, otherwise the right click would never return.
    QTimer::singleShot(0, [&] {
        mostrato = QApplication::activePopupWidget() == pop3;
        pop3->close();
    });
    clicDestro(g->viewport());
    EXPECT_TRUE(mostrato);
}

// The sheet's menu acts on the cell under the mouse: the right click picks it first.
TEST_F(FoglioElettronico, IlTastoDestroPrendeLaCellaDelMenu)
{
    apri();
    principale->resize(1000, 700);
    menu::Aperta(QStringLiteral("Foglio"))->resize(800, 500);
    QMenu* pop3 = principale->findChild<QMenu*>(QStringLiteral("pop3"));
    ASSERT_NE(pop3, nullptr);
    // Closes the menu from inside, since the right click below waits for it.
    QTimer::singleShot(0, [pop3] { pop3->close(); });
    // The model counts from 0 while the grid's own methods count from 1, so this is row 4, column
    // 3.
    const QRect cella = g->visualRect(g->modello()->index(3, 2));
    clicDestro(g->viewport(), cella.center());
    EXPECT_EQ(g->currentIndex(), g->modello()->index(3, 2));
}

// After a right click on the grid and a choice in its menu, a click on a cell gives the grid the
// focus: what is typed goes into the cell, not into the sheet's name or the zoom list.
TEST_F(FoglioElettronico, DopoIlTastoDestroSiScriveNellaCellaCliccata)
{
    apri();
    principale->resize(1000, 700);
    menu::Aperta(QStringLiteral("Foglio"))->resize(800, 500);
    QMenu* pop3 = principale->findChild<QMenu*>(QStringLiteral("pop3"));
    ASSERT_NE(pop3, nullptr);
    // Kept to show at the end that no typed key strayed into either field.
    const QString nome = f->TEXT1->text();
    const QString zoom = f->Combo1->currentText();
    // The voice is matched by its full text, trailing blank included. Each case uses a row of its
    // own, so the number of the first cannot pass for that of the second.
    const struct {
        const char* voce;
        int riga;
    } casi[] = { { "Somma automatica ", 3 }, { "Aggiorna dati", 5 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce);
        // Queued before the right click, whose menu holds up the test until this runs. It chooses
        // the item and then closes the menu.
        QTimer::singleShot(0, [pop3, &c] {
            for (QAction* a : pop3->actions())
                if (a->text() == QLatin1String(c.voce)) a->trigger();
            pop3->close();
        });
        clicDestro(g->viewport());
        mostraAttiva(&*principale); // as the desktop gives it back when the menu closes
        // The click is sent to the native window and not to the grid. Qt then works out which
        // widget is hit and moves the focus, as with a real mouse; a click sent straight to the
        // grid would skip part of that.
        QWindow* finestra = principale->windowHandle();
        const QRect cella = g->visualRect(g->modello()->index(c.riga - 1, 1));
        // The centre of the cell is taken from the grid's viewport to the screen and from there to
        // the window, because the click needs the window's coordinates.
        QTest::mouseClick(finestra, Qt::LeftButton, Qt::NoModifier,
            finestra->mapFromGlobal(g->viewport()->mapToGlobal(cella.center())));
        EXPECT_TRUE(g->hasFocus());
        EXPECT_EQ(g->currentIndex(), g->modello()->index(c.riga - 1, 1));
        // Sent to whichever widget has the focus, so a focus left on the sheet's name or on the
        // zoom list would put the 7 there.
        QTest::keyClick(QApplication::focusWidget(), '7');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(g->NumeroCella(c.riga, 2), 7);
    }
    EXPECT_EQ(f->TEXT1->text(), nome);
    EXPECT_EQ(f->Combo1->currentText(), zoom);
}
