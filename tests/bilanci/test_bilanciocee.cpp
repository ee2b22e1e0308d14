/*
 * Drives the menu entry that builds the EEC balance sheet and checks what lands in the spreadsheet
 * window. The tests store scheme lines in the ce archive and balances in the chart, click the
 * entry, then read back the grid's texts, amounts, formulas and styles. Scheme lines are numbered
 * from 1 without gaps, while the sheet has heading and total rows between them, so expected
 * positions go through a line-to-row mapping. Other tests make a read fail or start with a sheet
 * already open, and check which messages appear and whether the user's window and content survive.
 */
#include "bilanci/bilanciocee.h"

#include "bilanci/REGCEE.h"
#include "bilanci/bilancio_prova.h"
#include "bilanci/schemacee.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/griglia.h"
#include "shell/Foglio.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/annorovinato.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The sheet row of each scheme line once the headings and totals are in.
int rigaDi(int linea)
{
    // Pairs of a scheme line and its sheet row, one for each point where inserted rows shift the
    // lines that follow. The pairs must stay in ascending order of line, because the loop below
    // lets the last match win.
    static const int inizi[][2]
        = { { 1, 3 }, { 11, 14 }, { 22, 26 }, { 37, 43 }, { 44, 51 }, { 52, 60 }, { 60, 69 },
              { 65, 75 }, { 84, 95 }, { 89, 101 }, { 106, 119 }, { 112, 126 }, { 121, 136 },
              { 141, 159 }, { 150, 169 }, { 160, 180 }, { 164, 185 }, { 165, 187 }, { 170, 193 } };
    int riga = 0;
    for (const auto& i : inizi) {
        if (linea >= i[0]) riga = i[1] + linea - i[0];
    }
    return riga;
}

// Starts each test with the test chart and a newly created ce archive that holds no lines, so a
// test stores just the lines it needs.
class BilancioCeeProva : public BilancioProva {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the chart, the scheme archive and the main window are
        // prepared on top of it.
        BilancioProva::SetUp();
        pianoProva();
        creaCe();
        mostraAttiva(&principale);
    }

    // Stores scheme line n with the text "voce n" and, if given, the description of the linked
    // account. A second call with the same n replaces the first record, which lets a test fill the
    // whole scheme and then link a few lines.
    static void linea(int n, const QString& conto = QString())
    {
        qint32 h = 0;
        // A fatal assertion in a helper leaves the helper alone, and the calling test goes on.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ce), 0, 3, h), 0);
        RecCe r;
        r.voce = QStringLiteral("voce %1").arg(n);
        r.conto = conto;
        EXPECT_EQ(VmxPut(h, schemacee::Chiave(n), r, 0), 0);
        VmxClose(h);
    }
    // Builds through the menu, as a user would, and returns the grid of whichever sheet is open
    // afterwards. The tests that expect a failed build ignore the result.
    Griglia* costruisci()
    {
        menu::Clic(QStringLiteral("mc15"));
        return Foglio::GrigliaAperta();
    }

    MDIForm1 principale;
};

} // namespace

// Fills all 170 lines and links seven of them to accounts, then checks texts, amounts, totals and
// recalculation in one built sheet.
TEST_F(BilancioCeeProva, OgniLineaAlSuoPostoConImportiETotali)
{
    saldo("00010", 1000); // Cassa contanti
    saldo("00011", 2000); // Banca Popolare
    saldo("00019", 500); // Anticipi
    saldo("00012", 300); // Cancelleria
    saldo("00017", -700); // Erario: a credit balance
    saldo("00015", -400); // Vendite merci
    scriviConto({ "00014", "000130001400000", "Vendite", "cc", "e", -5000 });
    for (int n = 1; n <= 170; ++n) linea(n);
    linea(1, QStringLiteral("Cassa contanti"));
    linea(4, QStringLiteral("Banca Popolare"));
    linea(5, QStringLiteral("Anticipi"));
    linea(12, QStringLiteral("Cancelleria"));
    linea(89, QStringLiteral("Erario"));
    linea(115, QStringLiteral("Vendite"));
    linea(148, QStringLiteral("Vendite merci"));

    Griglia* g = costruisci();
    ASSERT_NE(g, nullptr);
    // The 163 lines without an account must pass silently; a message is due for a linked
    // description that the chart lacks.
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    for (int n = 1; n <= 170; ++n) {
        if (n == 113) continue; // its text gives way to the caption
        EXPECT_EQ(g->TestoCella(rigaDi(n), 1), QStringLiteral("voce %1").arg(n)) << n;
    }
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("STATO PATRIMONIALE"));
    EXPECT_EQ(g->TestoCella(2, 4), QStringLiteral("Tot. intermedio"));
    EXPECT_EQ(g->TestoCella(2, 5), QStringLiteral("      Totale"));
    EXPECT_EQ(g->TestoCella(127, 1), QStringLiteral("CONTO ECONOMICO"));
    EXPECT_EQ(
        g->TestoCella(157, 1), QStringLiteral("Diff. tra valore e costi della produzione (A-B)"));
    EXPECT_EQ(g->TestoCella(3, 2), QStringLiteral("Cassa contanti"));

    // The line decides which of columns C, D and E takes the amount, hence the zeros expected in
    // D3 and D101 beside a filled E. It also decides the sign: Erario's -700 shows as 700 in E101
    // and Vendite's -5000 as 5000 in D129, while Vendite merci keeps its -400 in D166.
    const struct {
        const char* cella;
        int riga, colonna;
        double valore;
    } attesi[] = {
        { "E3", 3, 5, 1000 },
        { "D3", 3, 4, 0 },
        { "C6", 6, 3, 2000 },
        { "C7", 7, 3, 500 },
        { "D7", 7, 4, 1500 },
        { "C15", 15, 3, 300 },
        { "E101", 101, 5, 700 },
        { "D101", 101, 4, 0 },
        { "D129", 129, 4, 5000 },
        { "D166", 166, 4, -400 },
        { "E13", 13, 5, 1500 },
        { "E80", 80, 5, 2500 },
        { "E124", 124, 5, 700 },
        { "E134", 134, 5, 5000 },
        { "E157", 157, 5, 5000 },
        { "E167", 167, 5, -400 },
        { "E185", 185, 5, 4600 },
        { "E193", 193, 5, 4600 },
    };
    // The totals can be followed by hand: C6 less C7 is 2000 - 500 = 1500 in D7 and E13, E3 brings
    // E80 to 2500, and 5000 with -400 makes the 4600 of E185.
    for (const auto& a : attesi) EXPECT_EQ(g->NumeroCella(a.riga, a.colonna), a.valore) << a.cella;
    EXPECT_EQ(g->TestoCella(6, 3), QStringLiteral("2.000"));
    EXPECT_EQ(g->TestoCella(3, 4), QString()) << "a zero under #.### shows nothing";

    // The totals follow the user's changes.
    g->NumeroCella(187, 5, 600);
    g->NumeroCella(190, 5, 50);
    g->NumeroCella(129, 4, 6000);
    // D129 at 6000 with the -400 gives 5600. Taking off the 600 typed in E187 and adding the 50
    // typed in E190 leaves 5050 in E193.
    EXPECT_EQ(g->NumeroCella(185, 5), 5600);
    EXPECT_EQ(g->NumeroCella(193, 5), 5050);
    int r = 0, c = 0;
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(g->NomeFoglio(1), QStringLiteral("Bilancio 2001"));
    EXPECT_EQ(Foglio::Istanza()->TEXT1->text(), QStringLiteral("Bilancio 2001"));
}

// Column A, with the text of each line, is wider than the view leaves room for beside column B:
// the sheet opens on column A all the same, the cursor waiting in B1.
TEST_F(BilancioCeeProva, SiApreSullaColonnaA)
{
    for (int n = 1; n <= 170; ++n) linea(n);
    Griglia* g = costruisci();
    ASSERT_NE(g, nullptr);
    // Lets pending layout and scroll events run, so that the widths and the first visible cell are
    // those of the settled view.
    QCoreApplication::processEvents();
    ASSERT_LT(g->viewport()->width(), g->columnWidth(0) + g->columnWidth(1))
        << "the view holds both columns: nothing to show";
    // The view counts columns and rows from 0 and the cell calls count from 1, so 0 and 0 here
    // mean A1 at the top left corner.
    EXPECT_EQ(g->columnAt(0), 0);
    EXPECT_EQ(g->rowAt(0), 0);
    int r = 0, c = 0;
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
}

// With no lines stored, whatever the sheet holds comes from the build itself: headings, formulas
// and styles.
TEST_F(BilancioCeeProva, SchemaVuotoSoloIntestazioniEFormule)
{
    Griglia* g = costruisci();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("STATO PATRIMONIALE"));
    EXPECT_EQ(g->TestoCella(3, 1), QString());
    // Counting over the whole 193 by 5 area also catches a formula written in an unexpected cell,
    // which the two spot checks below would miss.
    int formule = 0;
    for (int riga = 1; riga <= 193; ++riga) {
        for (int col = 1; col <= 5; ++col) {
            if (g->FormulaCella(riga, col).isEmpty()) continue;
            ++formule;
            EXPECT_EQ(g->NumeroCella(riga, col), 0);
        }
    }
    EXPECT_EQ(formule, 30);
    EXPECT_EQ(g->FormulaCella(193, 5), QStringLiteral("e189+e190+e191"));
    EXPECT_EQ(g->FormulaCella(7, 4), QStringLiteral("c6-c7"));

    // Formats, borders and fills.
    const auto stile = [&](int r, int c) { return g->modello()->cella(r, c).stile; };
    EXPECT_EQ(stile(3, 3).formato, QStringLiteral("#.###"));
    EXPECT_EQ(stile(193, 5).formato, QStringLiteral("#.###"));
    EXPECT_EQ(stile(13, 5).formato, QString()) << "an inserted row";
    EXPECT_EQ(stile(12, 4).bordi[Sotto], 2);
    EXPECT_EQ(stile(12, 5).bordi[Sotto], 2);
    EXPECT_EQ(stile(80, 5).bordi[Sotto], 6);
    EXPECT_EQ(stile(193, 5).bordi[Sotto], 6);
    EXPECT_EQ(stile(12, 3).bordi[Sotto], 0);
    // The count proves that no other cell is yellow; the two positions checked after it could not
    // show that.
    int gialle = 0;
    for (int riga = 1; riga <= 193; ++riga) {
        for (int col = 1; col <= 5; ++col)
            gialle += stile(riga, col).sfondo == QColor(255, 255, 128);
    }
    EXPECT_EQ(gialle, 5);
    EXPECT_EQ(stile(91, 4).sfondo, QColor(255, 255, 128));
    EXPECT_EQ(stile(187, 5).sfondo, QColor(255, 255, 128));
    EXPECT_TRUE(stile(1, 1).grassetto);
    EXPECT_EQ(stile(1, 1).colore, QColor(0, 0, 255));
}

// An account missing from the chart gives a warning and a zero amount, and the sheet is still
// built. A missing scheme archive is reported by its error number.
TEST_F(BilancioCeeProva, VoceMancanteEArchivioAssente)
{
    linea(1, QStringLiteral("Nessuna"));
    linea(2);
    linea(4, QStringLiteral("Cassa contanti"));
    Griglia* g = costruisci();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La voce Nessuna non è registrata nel piano dei conti"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(g->NumeroCella(3, 5), 0);

    // Closing everything also ends the chart's handle, so the chart is reopened into hPc before
    // the next build; the scheme archive can then be deleted.
    vmx::ChiudiTutto();
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::ce)), 0);
    costruisci();
    ASSERT_GE(risponditore.boxes().size(), 2);
    // The messages add up over both builds: index 0 is the warning about Nessuna, so index 1 is
    // the first one of the second build.
    EXPECT_TRUE(risponditore.boxes().at(1).prompt.contains(QStringLiteral("2322")));
}

// A line or an entry that cannot be read is told, and the sheet, which would miss it, is not
// left open.
TEST_F(BilancioCeeProva, UnaLetturaFallitaNonLasciaIlFoglio)
{
    // Both lines name the same existing account, so the chart is read once for each and its second
    // read can be made to fail too.
    linea(1, QStringLiteral("Cassa contanti"));
    linea(2, QStringLiteral("Cassa contanti"));
    const struct {
        const char* archivio;
        QString segnalazione;
    } casi[] = {
        { "ce", QStringLiteral("lettura dati/bilancio cee/3154") },
        { "pc", QStringLiteral("lettura dati/piano conti/3155") },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.archivio);
        RisponditoreProva r;
        // The second line's read, or its entry's.
        vmx::prova::Fallisci(vmx::Chiamata::Get, QLatin1String(c.archivio), 14, 1);
        costruisci();
        vmx::prova::Azzera();
        // Windows scheduled with deleteLater are destroyed here; a plain test body has no event
        // loop to do it, and Istanza could still return the closing sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
        EXPECT_EQ(Foglio::Istanza(), nullptr);
    }
}

// Building with a sheet already open reuses its grid and moves the user's text down with the
// inserted rows. The scheme stays empty, so no line text competes with the note.
TEST_F(BilancioCeeProva, IlFoglioApertoNonSiSvuota)
{
    menu::Clic(QStringLiteral("m7ff"));
    Griglia* g = Foglio::GrigliaAperta();
    ASSERT_NE(g, nullptr);
    g->TestoCella(5, 1, QStringLiteral("mia nota"));
    costruisci();
    EXPECT_EQ(Foglio::GrigliaAperta(), g);
    // Row 5 is line 3 after the inserted rows 1 and 2 above it.
    EXPECT_EQ(g->TestoCella(7, 1), QStringLiteral("mia nota"));
}

// The user's own sheet, typed and not saved, when the EEC scheme or the chart cannot be read:
// the failure is told once, and the sheet stays as it was, its content, name, font and the
// pending question about saving it, in its window still open. Nothing is built from what could
// not be read.
TEST_F(BilancioCeeProva, UnaCostruzioneFallitaLasciaIlFoglioDellUtente)
{
    // 300 accounts more, each line of the scheme linked to one of them across the chart.
    ScriviContiDiProva(300);
    // A fatal failure inside the helper returns from the helper only, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ce), 0, 3, h), 0);
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        RecCe r;
        r.voce = QStringLiteral("voce %1").arg(n);
        r.conto = QStringLiteral("Conto di prova %1")
                      .arg((n - 1) * 300 / schemacee::kRighe, 3, 10, QLatin1Char('0'));
        ASSERT_EQ(VmxPut(h, schemacee::Chiave(n), r, 0), 0);
    }
    VmxClose(h);

    menu::Clic(QStringLiteral("m7ff"));
    // The guarded pointer turns null if the window is destroyed, so the check after each failed
    // build never touches a deleted sheet.
    QPointer<Foglio> f = Foglio::Istanza();
    ASSERT_TRUE(f);
    Griglia* g = f->F1Book1;
    g->setFocus();
    QTest::keyClick(g, 'm');
    // The first key opens the cell's editor, which takes the focus; the rest must go to the widget
    // focused by then, and Return commits the entry.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ia nota"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(g->TestoCella(1, 1), QStringLiteral("mia nota"));
    ASSERT_EQ(f->FoglioModificato, 1);
    const StileCella stile = g->modello()->cella(1, 1).stile;
    const QString nome = f->TEXT1->text();

    vmx::prova::AttesaOccupato(100);
    // The held scheme comes first because its lock ends with the iteration, while the damage to
    // the chart stays in the file for the rest of the test.
    const struct {
        const char* nome;
        std::function<std::unique_ptr<Tenuta>()> guasto;
        QString archivio; // as the failure's report names it
    } casi[] = {
        { "schema tenuto da un'altra postazione",
            [] { return std::make_unique<Tenuta>(nomeArchivio(catalogo::ce), "BEGIN EXCLUSIVE"); },
            QStringLiteral("/bilancio cee/") },
        { "piano con una pagina rovinata",
            [] {
                // The chart is closed while its file is damaged and then reopened into hPc. These
                // are EXPECT checks because ASSERT cannot be used in a function that returns a
                // value.
                vmx::ChiudiTutto();
                EXPECT_GT(RovinaArchivio(catalogo::pc), 0);
                EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
                return std::unique_ptr<Tenuta>();
            },
            QStringLiteral("lettura dati/piano conti/3155") },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva r;
        // The holder must outlive the click, or the scheme would be readable again during the
        // build. It is empty in the damaged chart's case.
        const std::unique_ptr<Tenuta> tenuta = c.guasto();
        menu::Clic(QStringLiteral("mc15"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList segnalazioni = SegnalazioniArchivio(r);
        ASSERT_EQ(segnalazioni.size(), 1) << righe(r.testi());
        EXPECT_TRUE(segnalazioni.at(0).contains(c.archivio)) << segnalazioni.at(0).toStdString();
        ASSERT_TRUE(f) << "the sheet's window is open";
        EXPECT_EQ(Foglio::Istanza(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->F1Book1, g);
        EXPECT_EQ(g->TestoCella(1, 1), QStringLiteral("mia nota"));
        EXPECT_TRUE(g->TestoCella(1, 2).isEmpty()) << "no line of the scheme";
        EXPECT_EQ(g->NumeroCella(3, 4), 0) << "no amount";
        EXPECT_EQ(g->modello()->cella(1, 1).stile, stile);
        EXPECT_EQ(f->TEXT1->text(), nome);
        EXPECT_EQ(g->TitoloFoglio(), nome);
        EXPECT_EQ(g->NomeFoglio(1), nome);
        EXPECT_EQ(f->FoglioModificato, 1) << "closing it still asks about saving it";
    }
    vmx::prova::Azzera();
    // Clears the unsaved mark, so that closing the window at the end of the test does not raise
    // the question about saving.
    f->FoglioModificato = 0;
}

TEST_F(BilancioCeeProva, DalloSchemaSalvatoAlFoglio)
{
    saldo("00011", 2000);
    REGCEE* w = REGCEE::Apri();
    ASSERT_NE(w, nullptr);
    w->F1Book1->TestoCella(4, 2, QStringLiteral("Banca Popolare"));
    w->Command1->click();
    // Finishes the editor's deferred deletion before the sheet is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Griglia* g = costruisci();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(g->TestoCella(6, 1), schemacee::Testo(4));
    EXPECT_EQ(g->NumeroCella(6, 3), 2000);
}
