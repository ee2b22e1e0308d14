/*
 * Exercises a spreadsheet grid widget through its public calls and through simulated keys, then
 * checks the shown texts, the stored cell styles and the Qt view geometry. The tests share one
 * fixture whose grid is built anew for each test, so no state passes from one test to the next;
 * inside a test the steps build on each other. Grid calls and modello()->cella() take the row
 * first and count from 1, while the inherited Qt calls such as columnSpan, rowHeight and index
 * count from 0. Typing and dialog tests also depend on the focus, the clipboard or prepared dialog
 * answers, which must be in place before the action that uses them.
 */
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/file/formati.h"
#include "piattaforma/stampa/stampanti.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProvaGriglia : public ::testing::Test {
protected:
    // Fills rows from (riga, colonna) on with the texts given, as typed.
    void riempi(int riga, int colonna, const QList<QStringList>& righe)
    {
        for (int r = 0; r < righe.size(); ++r) {
            for (int c = 0; c < righe[r].size(); ++c)
                g.TestoCella(riga + r, colonna + c, righe[r][c]);
        }
    }
    // Takes the column first, then an inclusive row range, while riga() takes the row first. Both
    // return the texts as shown, formats applied, and an empty list when da is greater than a.
    QStringList colonna(int c, int da, int a) const
    {
        QStringList out;
        for (int r = da; r <= a; ++r) out << g.TestoCella(r, c);
        return out;
    }
    // Types into the active cell of the grid, shown and with the focus, and presses Enter.
    // Typing starts the cell's editor, which takes the rest of the keys.
    void scrivi(const QString& testo)
    {
        // The first key goes to the grid because no editor exists yet; the others go to whatever
        // widget has the focus by then. testo must not be empty, since its first character is read
        // without a check.
        QTest::keyClick(&g, testo[0].toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits through a queued call
    }
    QStringList riga(int r, int da, int a) const
    {
        QStringList out;
        for (int c = da; c <= a; ++c) out << g.TestoCella(r, c);
        return out;
    }

    Griglia g;
};

} // namespace

TEST_F(ProvaGriglia, RicalcoloQuandoCambiaUnaCella)
{
    g.NumeroCella(3, 4, 100);
    g.NumeroCella(4, 4, 50);
    // Column 4 is D, so D5 sums D3 and D4 to 150 and D6 doubles it to 300. The leading "=" is
    // optional in FormulaCella.
    ASSERT_TRUE(g.FormulaCella(5, 4, QStringLiteral("sum(d3:d4)")));
    ASSERT_TRUE(g.FormulaCella(6, 4, QStringLiteral("=D5*2")));
    EXPECT_EQ(g.TestoCella(6, 4), QStringLiteral("300"));
    // The dot groups thousands and the comma marks decimals: the text becomes 1000.5, so D5 gives
    // 1050.5 and D6, two steps away, 2101.
    g.TestoCella(3, 4, QStringLiteral("1.000,5"));
    EXPECT_DOUBLE_EQ(g.NumeroCella(5, 4), 1050.5);
    EXPECT_EQ(g.TestoCella(6, 4), QStringLiteral("2101"));
    EXPECT_EQ(g.FormulaCella(5, 4), QStringLiteral("sum(d3:d4)"));
    // A formula that can't be parsed is refused with false and leaves the empty cell empty.
    EXPECT_FALSE(g.FormulaCella(7, 4, QStringLiteral("sum(d3:")));
    EXPECT_EQ(g.TestoCella(7, 4), QString());
}

TEST_F(ProvaGriglia, UnCicloDaUnErroreENonBlocca)
{
    ASSERT_TRUE(g.FormulaCella(1, 1, QStringLiteral("b1+1")));
    ASSERT_TRUE(g.FormulaCella(1, 2, QStringLiteral("a1+1")));
    // C1 refers to itself, the shortest possible cycle, while A1 and B1 form one of two cells.
    ASSERT_TRUE(g.FormulaCella(1, 3, QStringLiteral("c1")));
    EXPECT_EQ(g.TestoCella(1, 1), formule::kErroreCiclo);
    EXPECT_EQ(g.TestoCella(1, 2), formule::kErroreCiclo);
    EXPECT_EQ(g.TestoCella(1, 3), formule::kErroreCiclo);
    // A number replaces the formula of B1 and so breaks its cycle; A1 must drop the error and
    // become 5 + 1.
    g.NumeroCella(1, 2, 5);
    EXPECT_EQ(g.TestoCella(1, 1), QStringLiteral("6"));
}

TEST_F(ProvaGriglia, UnaLungaCatenaDiFormule)
{
    g.NumeroCella(1, 1, 1);
    // Only the last cell is read afterwards, so its value has to come through 999 formulas that
    // each add 1 to the cell above.
    for (int r = 2; r <= 1000; ++r) g.FormulaCella(r, 1, QStringLiteral("a%1+1").arg(r - 1));
    EXPECT_DOUBLE_EQ(g.NumeroCella(1000, 1), 1000);
}

// A running balance down the whole sheet with its total at the top: painted from its end or
// from its top, every cell shows its own value; what is typed anywhere in it reaches the total,
// and a cycle through the whole column shows "#CICLO!" until it is broken.
TEST_F(ProvaGriglia, UnSaldoLungoQuantoIlFoglio)
{
    constexpr int n = formule::kRighe;
    g.SospendiAggiornamento(true);
    // A1 points at the last row before that row has any content, so the total depends on cells
    // filled later.
    ASSERT_TRUE(g.FormulaCella(1, 1, QStringLiteral("a%1").arg(n)));
    g.NumeroCella(2, 1, 10);
    for (int r = 3; r <= n; ++r)
        ASSERT_TRUE(g.FormulaCella(r, 1, QStringLiteral("a%1+10").arg(r - 1)));
    g.SospendiAggiornamento(false);
    auto controlla = [&](double primo, const char* caso) {
        // Row 2 holds primo and each row below adds 10, so row r holds primo + (r - 2) * 10: with
        // primo 10, row 5 holds 40. A1 repeats the last row.
        EXPECT_EQ(g.TestoCella(1, 1), formati::Applica(primo + (n - 2) * 10.0, QString())) << caso;
        // The ASSERT stops at the first wrong row instead of reporting one failure for every row
        // after it. It leaves only the lambda, not the test.
        for (int r = 2; r <= n; ++r)
            ASSERT_DOUBLE_EQ(g.NumeroCella(r, 1), primo + (r - 2) * 10.0) << caso << " riga " << r;
    };

    g.resize(300, 400);
    // Painting the bottom rows before anything is read makes the grid ask for the end of the chain
    // first. The index is zero based, so n - 1 is row n.
    g.scrollTo(g.model()->index(n - 1, 0));
    g.viewport()->grab();
    controlla(10, "dipinta dalla fine");

    mostraAttiva(&g);
    g.setFocus();
    g.SelezionaCella(2, 1);
    scrivi(QStringLiteral("25"));
    g.viewport()->grab();
    controlla(25, "dopo un nuovo inizio");

    g.SelezionaCella(2, 1);
    // A2 now needs A1, A1 needs the last row, and that row leads back up to A2: the whole column
    // is one cycle.
    scrivi(QStringLiteral("=a1"));
    g.viewport()->grab();
    for (const int r : { 1, 2, 200, n }) EXPECT_EQ(g.TestoCella(r, 1), formule::kErroreCiclo) << r;

    g.SelezionaCella(2, 1);
    // Deleting the content of A2 breaks the cycle. The empty cell counts as 0, so A3 shows 10 and
    // the total is (n - 2) * 10.
    QTest::keyClick(&g, Qt::Key_Delete);
    controlla(0, "dopo la cancellazione");
}

TEST_F(ProvaGriglia, InserimentiEdEliminazioniSpostanoCelleERiferimenti)
{
    const struct Caso {
        const char* caso;
        int riga1, colonna1, riga2, colonna2; // the selection
        bool inserisci;
        // 1 shifts cells sideways, 2 shifts them vertically, 3 works on whole rows and 4 on whole
        // columns. With 3 the selected columns don't matter, and with 4 the selected rows don't.
        int tipo;
        // After it: where the 10 of B2 and the formula "sum(b2:b3)" of B4 are.
        int rigaDieci, colonnaDieci;
        // A reference follows only if its whole range moves or stretches. Two rows inserted at row
        // 3 push the 5 to B5, so the sum grows to b2:b5 and lands in B6. Shifting only row 2 to
        // the right takes the 10 to C2, but the formula keeps b2:b3.
        int rigaSomma, colonnaSomma;
        const char* formula;
    } casi[] = {
        { "riga sopra", 1, 1, 1, 1, true, 3, 3, 2, 5, 2, "sum(b3:b4)" },
        { "due righe in mezzo", 3, 5, 4, 5, true, 3, 2, 2, 6, 2, "sum(b2:b5)" },
        { "colonna prima", 1, 1, 1, 1, true, 4, 2, 3, 4, 3, "sum(c2:c3)" },
        { "celle in basso", 2, 2, 2, 2, true, 2, 3, 2, 5, 2, "sum(b3:b4)" },
        { "celle in basso, altra colonna", 2, 1, 2, 1, true, 2, 2, 2, 4, 2, "sum(b2:b3)" },
        { "celle a destra", 2, 1, 2, 1, true, 1, 2, 3, 4, 2, "sum(b2:b3)" },
        { "elimina la riga 1", 1, 1, 1, 1, false, 3, 1, 2, 3, 2, "sum(b1:b2)" },
        { "elimina la riga 3", 3, 1, 3, 1, false, 3, 2, 2, 3, 2, "sum(b2:b2)" },
        { "elimina la riga 2", 2, 1, 2, 1, false, 3, 0, 0, 3, 2, "sum(b2:b2)" },
        { "elimina la colonna A", 1, 1, 1, 1, false, 4, 2, 1, 4, 1, "sum(a2:a3)" },
        { "elimina celle in alto", 1, 2, 1, 2, false, 2, 1, 2, 3, 2, "sum(b1:b2)" },
    };
    for (const Caso& c : casi) {
        // Four times -1 means the whole sheet. The cases share one grid, so without this the moved
        // cells of one case would remain in the next.
        g.CancellaZona(-1, -1, -1, -1, 1);
        g.NumeroCella(2, 2, 10);
        g.NumeroCella(3, 2, 5);
        ASSERT_TRUE(g.FormulaCella(4, 2, QStringLiteral("sum(b2:b3)")));
        g.SelezionaArea(c.riga1, c.colonna1, c.riga2, c.colonna2);
        ASSERT_TRUE(c.inserisci ? g.InserisciCelle(c.tipo) : g.EliminaCelle(c.tipo)) << c.caso;
        // Row 0 marks the case where the 10 is deleted together with its row, which leaves no cell
        // to look for.
        if (c.rigaDieci > 0) {
            EXPECT_EQ(g.TestoCella(c.rigaDieci, c.colonnaDieci), QStringLiteral("10")) << c.caso;
        }
        EXPECT_EQ(g.FormulaCella(c.rigaSomma, c.colonnaSomma), QString::fromUtf8(c.formula))
            << c.caso << " " << g.FormulaCella(c.rigaSomma, c.colonnaSomma).toStdString();
    }
}

TEST_F(ProvaGriglia, InserimentoRifiutatoSulFoglioPieno)
{
    g.TestoCella(formule::kRighe, 1, QStringLiteral("fondo"));
    g.TestoCella(1, 1, QStringLiteral("cima"));
    g.SelezionaCella(1, 1);
    // A new row would push "fondo" off the last row, so the insertion is refused and nothing
    // moves. Inserting a column is still possible because the last column is empty.
    EXPECT_FALSE(g.InserisciCelle(3));
    EXPECT_EQ(g.TestoCella(1, 1), QStringLiteral("cima"));
    EXPECT_TRUE(g.InserisciCelle(4));
    EXPECT_EQ(g.TestoCella(1, 2), QStringLiteral("cima"));
}

TEST_F(ProvaGriglia, OrdinaPerRigheEPerColonne)
{
    const QList<QStringList> dati = {
        { "Rossi", "30" },
        { "bianchi", "5" },
        { "", "7" },
        { "Verdi", "100" },
    };
    // The key is a column or row number of the sheet, not an offset in the range, and a negative
    // one sorts in descending order. Texts compare without regard to case, numbers by value, and
    // an empty key goes last in both directions.
    const struct Caso {
        bool perRighe;
        int chiave;
        QStringList primaColonna; // column A (by rows) or row 1 (by columns) afterwards
    } casi[] = {
        { true, 1, { "bianchi", "Rossi", "Verdi", "" } },
        { true, -1, { "Verdi", "Rossi", "bianchi", "" } },
        { true, 2, { "bianchi", "", "Rossi", "Verdi" } },
        { true, -2, { "Verdi", "Rossi", "", "bianchi" } },
    };
    for (const Caso& c : casi) {
        g.CancellaZona(-1, -1, -1, -1, 1);
        riempi(1, 1, dati);
        g.FormulaCella(1, 3, QStringLiteral("b1*2")); // moves with its row
        ASSERT_TRUE(g.Ordina(1, 1, 4, 3, c.perRighe, c.chiave));
        EXPECT_EQ(colonna(1, 1, 4), c.primaColonna) << c.chiave;
        // Rossi leaves row 1 in all four cases, so 60 proves that the reference moved too. With
        // key 1 he lands in row 2, and a formula still reading B1 would find 5 and show 10.
        for (int r = 1; r <= 4; ++r) {
            if (g.TestoCella(r, 1) == QLatin1String("Rossi")) {
                EXPECT_EQ(g.TestoCella(r, 3), QStringLiteral("60"));
            }
        }
    }
    // By columns: row 2 orders the columns of the range.
    g.CancellaZona(-1, -1, -1, -1, 1);
    riempi(1, 1, { { "a", "b", "c" }, { "3", "1", "2" } });
    // The keys 3, 1, 2 in row 2 put the columns in the order b, c, a.
    ASSERT_TRUE(g.Ordina(1, 1, 2, 3, false, 2));
    EXPECT_EQ(riga(1, 1, 3), (QStringList { "b", "c", "a" }));
    ASSERT_TRUE(g.Ordina(1, 1, 2, 3, false, -2));
    EXPECT_EQ(riga(1, 1, 3), (QStringList { "a", "c", "b" }));
    // A key outside the range sorts nothing.
    EXPECT_FALSE(g.Ordina(1, 2, 2, 3, true, 1));
    EXPECT_FALSE(g.Ordina(1, 1, 2, 3, false, 5));
    EXPECT_EQ(riga(1, 1, 3), (QStringList { "a", "c", "b" }));
}

TEST_F(ProvaGriglia, SelezioneEFormati)
{
    // The corners come in reverse order; the selection is normalised, so it reads back from top
    // left to bottom right.
    g.SelezionaArea(7, 2, 2, 2);
    EXPECT_EQ(g.TestoSelezione(), QStringLiteral("B2:B7"));
    int r1, c1, r2, c2;
    g.LeggiSelezione(0, r1, c1, r2, c2);
    EXPECT_EQ(QList<int>({ r1, c1, r2, c2 }), QList<int>({ 2, 2, 7, 2 }));
    g.NumeroCella(2, 2, 1234.5);
    g.FormatoNumero(QStringLiteral("#.##0,00"));
    EXPECT_EQ(g.TestoCella(2, 2), QStringLiteral("1.234,50"));
    // Moving the active cell also reduces the selection to that cell. B3 has the format because it
    // was set on the whole of B2:B7, although only B2 holds a number.
    g.CellaAttiva(3, 2);
    EXPECT_EQ(g.FormatoNumero(), QStringLiteral("#.##0,00"));
    EXPECT_EQ(g.TestoSelezione(), QStringLiteral("B3"));
    int r = 0, c = 0;
    g.LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 2);
    g.CellaAttiva(9, 9);
    EXPECT_EQ(g.FormatoNumero(), QStringLiteral("general"));
}

TEST_F(ProvaGriglia, ColoriInOrdineBluVerdeRosso)
{
    g.SelezionaCella(1, 4);
    // Red is the lowest byte: 0x80FFFF gives red FF, green FF and blue 80. In the same way
    // 16711680, or 0xFF0000, is pure blue.
    g.ImpostaSfondo(1, 8454143, 0); // &H80FFFF, light yellow
    const StileCella s = g.modello()->cella(1, 4).stile;
    EXPECT_EQ(s.sfondo, QColor(0xFF, 0xFF, 0x80));
    int motivo = 0;
    // The starting values differ from the expected ones, so an output that is never written makes
    // the test fail.
    qint64 colore = 0, colore2 = -1;
    g.LeggiSfondo(motivo, colore, colore2);
    EXPECT_EQ(motivo, 1);
    EXPECT_EQ(colore, 8454143);
    EXPECT_EQ(colore2, 0);
    // The first flag is bold and the second italic.
    g.ImpostaCarattere(QStringLiteral("Arial"), 10, true, false, false, false, 16711680);
    EXPECT_EQ(g.modello()->cella(1, 4).stile.colore, QColor(0, 0, 0xFF)); // blue
    EXPECT_TRUE(g.modello()->cella(1, 4).stile.grassetto);
    // Empty name and size 0 keep what the cell had.
    g.ImpostaCarattere(QString(), 0, false, true, false, false, 0);
    EXPECT_EQ(g.modello()->cella(1, 4).stile.carattere, QStringLiteral("Arial"));
    EXPECT_EQ(g.modello()->cella(1, 4).stile.dimensione, 10);
    EXPECT_TRUE(g.modello()->cella(1, 4).stile.corsivo);
}

TEST_F(ProvaGriglia, BordiConIStiliDellaTavolozza)
{
    g.SelezionaArea(2, 2, 3, 3);
    // The first argument is the outline, then come left, right, top and bottom. A style of -1
    // leaves that side alone, while 0 removes its line. The last four numbers are the colours in
    // the same order, with red in the low byte, so 4 becomes QColor(4, 0, 0).
    g.ImpostaBordi(-1, -1, -1, -1, 2, 0, -1, 4, 4, 4, 4);
    for (int r = 2; r <= 3; ++r) {
        for (int c = 2; c <= 3; ++c) {
            const StileCella s = g.modello()->cella(r, c).stile;
            EXPECT_EQ(s.bordi[Sotto], kBordoMedio);
            EXPECT_EQ(s.bordi[Sopra], kBordoNessuno);
            EXPECT_EQ(s.coloriBordi[Sotto], QColor(4, 0, 0));
        }
    }
    g.SelezionaCella(2, 2);
    g.ImpostaBordi(-1, 1, -1, 6, -1, 0, -1, 4, 4, 4, 4);
    StileCella s = g.modello()->cella(2, 2).stile;
    // The array runs left, right, top, bottom. Left and top are new, while the bottom keeps the 2
    // from the call before because -1 was passed for it.
    EXPECT_EQ(s.bordi, (std::array<int, 4> { 1, 0, 6, 2 }));
    g.ImpostaBordi(-1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1);
    EXPECT_TRUE(g.modello()->cella(2, 2).inutile());
    // The outline draws around the range only.
    g.SelezionaArea(5, 1, 6, 2);
    g.ImpostaBordi(1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1);
    // The top left cell gets only its left and top lines and the bottom right cell only its right
    // and bottom ones, so no line falls between the cells.
    EXPECT_EQ(g.modello()->cella(5, 1).stile.bordi, (std::array<int, 4> { 1, 0, 1, 0 }));
    EXPECT_EQ(g.modello()->cella(6, 2).stile.bordi, (std::array<int, 4> { 0, 1, 0, 1 }));
}

TEST_F(ProvaGriglia, AllineamentoFraLeCelle)
{
    g.TestoCella(1, 1, QStringLiteral("Titolo"));
    g.SelezionaArea(1, 1, 1, 4);
    g.ImpostaAllineamento(kAllineaFraCelle, false, 2, 0);
    // The title spreads over the empty cells after it that have the same alignment, here A1 to D1.
    // Text in C1 stops it after two columns, and ordinary left alignment ends the span.
    EXPECT_EQ(g.columnSpan(0, 0), 4);
    g.TestoCella(1, 3, QStringLiteral("x"));
    EXPECT_EQ(g.columnSpan(0, 0), 2);
    g.SelezionaArea(1, 1, 1, 4);
    g.ImpostaAllineamento(kAllineaSinistra);
    EXPECT_EQ(g.columnSpan(0, 0), 1);
}

TEST_F(ProvaGriglia, UltimaRigaEColonnaECancellazione)
{
    EXPECT_EQ(g.UltimaRiga(), 0);
    EXPECT_EQ(g.UltimaColonna(), 0);
    g.TestoCella(7, 2, QStringLiteral("x"));
    g.NumeroCella(3, 5, 1);
    // The last row and last column are found separately: 7 comes from B7 and 5 from E3, though the
    // cell E7 is empty. An empty sheet gives 0 for both.
    EXPECT_EQ(g.UltimaRiga(), 7);
    EXPECT_EQ(g.UltimaColonna(), 5);
    g.SelezionaCella(7, 2);
    g.FormatoNumero(QStringLiteral("#"));
    g.CancellaZona(7, 2, 7, 2, 3); // the contents only
    EXPECT_EQ(g.TestoCella(7, 2), QString());
    EXPECT_EQ(g.modello()->cella(7, 2).stile.formato, QStringLiteral("#"));
    g.CancellaZona(7, 2, 7, 2, 2); // the styles
    EXPECT_TRUE(g.modello()->cella(7, 2).inutile());
    g.ImpostaLarghezzaColonne(2, 3, 5000);
    // Mode 1 resets the column widths as well as the cells.
    g.CancellaZona(-1, -1, -1, -1, 1);
    EXPECT_EQ(g.UltimaRiga(), 0);
    EXPECT_EQ(g.LarghezzaColonna(2), kLarghezzaPredefinita);
}

TEST_F(ProvaGriglia, AltezzeELarghezze)
{
    g.ImpostaAltezzaRighe(2, 4, 600);
    EXPECT_EQ(g.AltezzaRiga(3), 600);
    EXPECT_EQ(g.AltezzaRiga(5), kAltezzaPredefinita);
    // View row 2 is sheet row 3; its 600 units come out as 40 pixels, 15 units to a pixel.
    EXPECT_EQ(g.rowHeight(2), 40);
    g.LarghezzaColonne(1, 1, 20 * 256, false);
    EXPECT_EQ(g.LarghezzaColonna(1), 5120);
    const int larga = g.columnWidth(0);
    g.ScalaVista(200);
    // Zoom changes the pixels on screen; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(g.columnWidth(0), 2 * larga, 1);
    g.ScalaVista(100);
    // Rows inserted above move the heights with their rows.
    g.SelezionaCella(1, 1);
    // Heights set on rows 2 to 4 now belong to rows 3 to 5, and row 2 has the default that row 1
    // had.
    g.InserisciCelle(3);
    EXPECT_EQ(g.AltezzaRiga(2), kAltezzaPredefinita);
    EXPECT_EQ(g.AltezzaRiga(5), 600);
    EXPECT_EQ(g.rowHeight(1), g.rowHeight(0));
    // Fitting: a long text widens its column, an empty column keeps its width.
    g.TestoCella(1, 3, QStringLiteral("Un testo piuttosto lungo per la colonna"));
    g.AdattaLarghezzaColonne(1, 1, 10, 4, true);
    EXPECT_GT(g.LarghezzaColonna(3), kLarghezzaPredefinita);
    EXPECT_EQ(g.LarghezzaColonna(4), kLarghezzaPredefinita);
    EXPECT_EQ(g.LarghezzaColonna(1), 5120);
}

TEST_F(ProvaGriglia, CopiaTagliaIncolla)
{
    g.NumeroCella(1, 1, 2);
    g.FormulaCella(1, 2, QStringLiteral("a1*3"));
    g.SelezionaCella(1, 2);
    g.FormatoNumero(QStringLiteral("#,00"));
    g.SelezionaArea(1, 1, 1, 2);
    g.CopiaSelezione();
    // The clipboard text carries the cells as shown, format included, with tabs between cells and
    // a newline after each row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2\t6,00\n"));
    g.SelezionaCella(3, 1);
    // Pasting the grid's own copy brings formulas and formats, not just the text: two rows down,
    // a1*3 becomes a3*3 and still shows two decimals.
    g.IncollaSelezione();
    EXPECT_EQ(g.FormulaCella(3, 2), QStringLiteral("a3*3"));
    EXPECT_EQ(g.TestoCella(3, 2), QStringLiteral("6,00"));
    // Text from elsewhere is read as typed.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\t1,5\ny\t=b5*2\n"));
    g.SelezionaCella(5, 1);
    g.IncollaSelezione();
    // "1,5" is read as a number and "=b5*2" as a formula, which finds it in B5 and gives 3.
    EXPECT_EQ(colonna(2, 5, 6), (QStringList { "1,5", "3" }));
    g.SelezionaArea(5, 1, 6, 2);
    // Cutting empties rows 5 and 6 at once, so row 3 becomes the last used row before anything is
    // pasted.
    g.TagliaSelezione();
    EXPECT_EQ(g.UltimaRiga(), 3);
    g.SelezionaCella(10, 1);
    g.IncollaSelezione();
    EXPECT_EQ(g.TestoCella(11, 1), QStringLiteral("y"));
}

TEST_F(ProvaGriglia, DialogoCaratteriAnnullatoNonCambiaNulla)
{
    ModaleProva modali;
    g.TestoCella(1, 1, QStringLiteral("x"));
    g.SelezionaCella(1, 1);
    // The answer must be set before the dialog opens. An empty optional stands for cancelling,
    // which must return false and leave the default style.
    modali.sceglieCarattere(std::nullopt);
    EXPECT_FALSE(g.DialogoCaratteri());
    EXPECT_EQ(g.modello()->cella(1, 1).stile, StileCella {});
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(14);
    f.setBold(true);
    modali.sceglieCarattere(FontColore { f, QColor(Qt::red) });
    EXPECT_TRUE(g.DialogoCaratteri());
    const StileCella s = g.modello()->cella(1, 1).stile;
    EXPECT_EQ(s.carattere, QStringLiteral("Times New Roman"));
    EXPECT_EQ(s.dimensione, 14);
    EXPECT_TRUE(s.grassetto);
    EXPECT_EQ(s.colore, QColor(Qt::red));
}

TEST_F(ProvaGriglia, LUtenteScriveNelleCelle)
{
    int segnali = 0;
    QObject::connect(&g, &Griglia::modificataDallUtente, [&] { ++segnali; });
    mostraAttiva(&g);
    g.setFocus();
    // Writing from code must not emit the signal; only edits by the user count.
    g.TestoCella(5, 5, QStringLiteral("da una finestra"));
    EXPECT_EQ(segnali, 0);
    g.SelezionaCella(1, 1);
    scrivi(QStringLiteral("12,5"));
    EXPECT_EQ(g.TestoCella(1, 1), QStringLiteral("12,5"));
    EXPECT_EQ(segnali, 1);
    int r = 0, c = 0;
    g.LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 2); // Enter moved down
    // This goes into A2, where Enter left the active cell, so its formula reads the 12,5 just
    // typed above.
    scrivi(QStringLiteral("=a1*2"));
    EXPECT_EQ(g.TestoCella(2, 1), QStringLiteral("25"));
    g.SelezionaCella(1, 1);
    QTest::keyClick(&g, Qt::Key_Delete);
    EXPECT_EQ(g.TestoCella(2, 1), QStringLiteral("0"));
    // Two typed entries and one deletion make three signals; the recalculation of A2 adds none.
    EXPECT_EQ(segnali, 3);
}

TEST_F(ProvaGriglia, StampaSullaStampanteScelta)
{
    ModaleProva modali;
    // The printer list is shared outside the fixture, so it must be restored below. Only EXPECTs
    // stand in between, because a failing ASSERT would leave the test before that.
    stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("foglio.pdf"));
    for (int r = 1; r <= 200; ++r) {
        g.TestoCella(r, 1, QStringLiteral("Riga %1").arg(r));
        g.NumeroCella(r, 2, r * 1000.5);
    }
    modali.sceglieStampante(false);
    EXPECT_FALSE(g.StampaFoglio(true));
    EXPECT_FALSE(QFile::exists(file));
    // The callback receives the printer when the choice is accepted and sends the output into the
    // temporary folder, which is deleted with dir.
    modali.sceglieStampante(true, [&](QPrinter* p) { p->setOutputFileName(file); });
    EXPECT_TRUE(g.StampaFoglio(true));
    stampanti::prova::Ripristina();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}
