/*
 * Checks the formula evaluator, the rewriting of cell references when rows, columns or cells move,
 * and the formatting and reading of numbers in Italian notation. The evaluator gets cell values
 * through a function passed to it, so the tests need no sheet: a small fixed reader or a recursive
 * one stands in. Most checks are tables of input and expected result, with the input printed when
 * one fails.
 */
#include "piattaforma/formati.h"
#include "piattaforma/formule.h"

#include <QHash>
#include <gtest/gtest.h>

using formule::Valore;

namespace {

// A few cells: A1 = 10, A2 = 20, A3 = 30, B1 = "testo", C1 = 0.
Valore leggi(int r, int c)
{
    // Row and column count from 1, row first: A3 is r = 3, c = 1 and gives 30. Cells not named
    // here return a default value, which the evaluator takes as empty.
    if (c == 1 && r >= 1 && r <= 3) return Valore::DiNumero(r * 10);
    if (c == 2 && r == 1) return Valore::DiTesto(QStringLiteral("testo"));
    if (c == 3 && r == 1) return Valore::DiNumero(0);
    return {};
}

} // namespace

TEST(Formule, Calcolo)
{
    const struct {
        const char* formula;
        double numero; // when errore is nullptr
        const char* errore;
    } casi[] = {
        { "1+2*3", 7, nullptr },
        { "(1+2)*3", 9, nullptr },
        { "10/4", 2.5, nullptr },
        { "-a1+a2", 10, nullptr },
        { "A1-a2", -10, nullptr },
        { "$A$1*2", 20, nullptr },
        { "sum(a1:a3)", 60, nullptr },
        { "Sum(A1:A3)", 60, nullptr },
        { "SUM(a3:a1)", 60, nullptr },
        { "sum(a1:b3)", 60, nullptr }, // text in a range is left out
        { "sum(a1, a2, 5)", 35, nullptr },
        { "sum(a1:a3)/a1", 6, nullptr },
        { "d9+0", 0, nullptr }, // an empty cell is 0
        { "c6-c7", 0, nullptr },
        { "a1/c1", 0, "#DIV/0!" },
        { "b1+1", 0, "#VALORE!" },
        { "a1+", 0, "#NOME?" },
        { "(a1", 0, "#NOME?" },
        { "pippo(a1)", 0, "#NOME?" },
        { "a1:a3", 0, "#NOME?" },
        { "#RIF!+1", 0, "#RIF!" },
        { "sum(a1,#RIF!)", 0, "#RIF!" },
        { "", 0, "#NOME?" },
    };
    for (const auto& c : casi) {
        const Valore v = formule::Calcola(QString::fromUtf8(c.formula), leggi);
        // A case with an error text checks the kind of value and that text; its number is a filler
        // and is not compared.
        if (c.errore) {
            EXPECT_EQ(v.tipo, Valore::Errore) << c.formula;
            EXPECT_EQ(v.testo, QString::fromUtf8(c.errore)) << c.formula;
        } else {
            EXPECT_EQ(v.tipo, Valore::Numero) << c.formula;
            EXPECT_DOUBLE_EQ(v.numero, c.numero) << c.formula;
        }
    }
}

// Formulas nested past any use, and chains of cells each reading the next, give an error value
// instead of exhausting the stack; ordinary depths are worked out.
TEST(Formule, ProfonditaLimitata)
{
    // Both texts are well formed, so only their depth of 20000 can make them fail. Validation must
    // refuse them as evaluation does.
    const QString parentesi = QString(20000, u'(') + u'1' + QString(20000, u')');
    const QString segni = QString(20000, u'-') + u'1';
    for (const QString& f : { parentesi, segni }) {
        const Valore v = formule::Calcola(f, leggi);
        EXPECT_EQ(v.tipo, Valore::Errore);
        EXPECT_EQ(v.testo, formule::kErroreNome);
        EXPECT_FALSE(formule::Valida(f));
    }
    // Sixty levels are still worked out: the parentheses leave 2, times A1, which is 10, gives 20.
    EXPECT_EQ(formule::Calcola(
                  QString(60, u'(') + u'2' + QString(60, u')') + QStringLiteral("*a1"), leggi)
                  .numero,
        20);
    // An even number of minus signs cancels out, so 60 of them leave 3.
    EXPECT_EQ(formule::Calcola(QString(60, u'-') + u'3', leggi).numero, 3);

    // Cell A(r) reads A(r+1) + 1 down to the sheet's last row, which is empty.
    formule::Lettore catena = [&catena](int r, int) {
        // The empty last row ends the recursion and counts as 0 in the sum of the row above it.
        if (r >= formule::kRighe) return Valore {};
        return formule::Calcola(QStringLiteral("a%1+1").arg(r + 1), catena);
    };
    // No cell here refers back to itself: the chain is just too long, and it gets the same error
    // value as a cycle.
    const Valore lunga = formule::Calcola(QStringLiteral("a2"), catena);
    EXPECT_EQ(lunga.tipo, Valore::Errore);
    EXPECT_EQ(lunga.testo, formule::kErroreCiclo);
    // The last row counts 0 and each row above it adds 1, so the cell 500 rows above the last one
    // is worth 500.
    const Valore corta = formule::Calcola(QStringLiteral("a%1").arg(formule::kRighe - 500), catena);
    EXPECT_EQ(corta.tipo, Valore::Numero);
    EXPECT_EQ(corta.numero, 500);
}

TEST(Formule, NomiDiCelle)
{
    EXPECT_EQ(formule::NomeColonna(1), QStringLiteral("A"));
    EXPECT_EQ(formule::NomeColonna(26), QStringLiteral("Z"));
    EXPECT_EQ(formule::NomeColonna(27), QStringLiteral("AA"));
    EXPECT_EQ(formule::NomeColonna(256), QStringLiteral("IV"));
    EXPECT_EQ(formule::NomeZona(2, 2, 7, 2), QStringLiteral("B2:B7"));
    // A zone whose two corners are the same cell is written as that cell alone, without a colon.
    EXPECT_EQ(formule::NomeZona(4, 3, 4, 3), QStringLiteral("C4"));
    EXPECT_EQ(formule::LeggiRif(u"$c$12"), (formule::Rif { 12, 3 }));
    EXPECT_FALSE(formule::LeggiRif(u"C0"));
    EXPECT_FALSE(formule::LeggiRif(u"IW1")); // past the last column
}

TEST(Formule, Spostamenti)
{
    using formule::Asse;
    // A positive n inserts that many rows or columns at inizio, a negative one deletes them from
    // there on. With -2 at row 3, rows 3 and 4 go and row 5 becomes 3, so a2:a5 turns into a2:a3.
    // altroDa and altroA bound the band on the other axis; 0 and 0 move whole rows or columns.
    const struct {
        const char* formula;
        Asse asse;
        int inizio, n, altroDa, altroA;
        const char* attesa;
    } casi[] = {
        // Rows inserted above, inside and below a range.
        { "sum(d3:d12)+d2", Asse::Righe, 5, 2, 0, 0, "sum(d3:d14)+d2" },
        { "sum(d3:d12)", Asse::Righe, 3, 1, 0, 0, "sum(d4:d13)" },
        { "sum(d3:d12)", Asse::Righe, 13, 1, 0, 0, "sum(d3:d12)" },
        { "$B$4*2", Asse::Righe, 1, 1, 0, 0, "$B$5*2" },
        // Rows deleted: a reference to them is lost, a range shrinks.
        { "c6-c7", Asse::Righe, 7, -1, 0, 0, "c6-#RIF!" },
        { "c6-c8", Asse::Righe, 7, -1, 0, 0, "c6-c7" },
        { "sum(a2:a5)", Asse::Righe, 3, -2, 0, 0, "sum(a2:a3)" },
        { "sum(a2:a5)", Asse::Righe, 1, -3, 0, 0, "sum(a1:a2)" },
        { "sum(a2:a3)", Asse::Righe, 2, -2, 0, 0, "sum(#RIF!)" },
        // Columns.
        { "A1+C1", Asse::Colonne, 2, 1, 0, 0, "A1+D1" },
        { "A1+C1", Asse::Colonne, 2, -1, 0, 0, "A1+B1" },
        // Cells shifted in a band: only the band's cells move.
        { "B2+B5", Asse::Righe, 2, 1, 2, 2, "B3+B6" },
        { "C2+B2", Asse::Righe, 2, 1, 2, 2, "C2+B3" },
        { "B2+A2", Asse::Colonne, 1, 1, 2, 2, "C2+B2" },
    };
    for (const auto& c : casi) {
        EXPECT_EQ(formule::Sposta(
                      QString::fromUtf8(c.formula), c.asse, c.inizio, c.n, c.altroDa, c.altroA),
            QString::fromUtf8(c.attesa))
            << c.formula;
    }
    // Copying a formula 2 rows down and 1 column right moves only the parts without a dollar sign:
    // a$1 becomes b$1, and $a1 becomes $a3.
    EXPECT_EQ(formule::Trasla(QStringLiteral("a1+$a$1+a$1+$a1"), 2, 1),
        QStringLiteral("b3+$a$1+b$1+$a3"));
    // A reference pushed above the first row becomes the error text instead of a cell name.
    EXPECT_EQ(formule::Trasla(QStringLiteral("a1"), -1, 0), QStringLiteral("#RIF!"));
}

TEST(Formati, Tabella)
{
    // In these formats the dot groups thousands and the comma starts the decimals, so "#,0" rounds
    // 1234.56 to 1234,6. A "#" alone writes nothing for zero, while "#.##0" keeps a digit. A
    // second section after the semicolon serves negative numbers and replaces the minus sign, so
    // -5 comes out as (5).
    const struct {
        double numero;
        const char* formato;
        const char* atteso;
    } casi[] = {
        { 1234567.891, "general", "1234567,891" },
        { 0.5, "", "0,5" },
        { 1234.56, "#", "1235" },
        { 1234.56, "#,0", "1234,6" },
        { 1234.5, "#,00", "1234,50" },
        { 1234.5, "#,000", "1234,500" },
        { 1234567.4, "#.###", "1.234.567" },
        { 1234567.44, "#.###,0", "1.234.567,4" },
        { 1234567.4, "#.###,00", "1.234.567,40" },
        { 0, "#.##0", "0" },
        { 1234, "#.##0", "1.234" },
        { -1234567, "###.###", "-1.234.567" },
        { -0.2, "#.##0", "0" }, // never a negative zero
        { 0, "#", "" },
        { 1500, "€ #.##0", "€ 1.500" },
        { -5, "#.##0;(#.##0)", "(5)" },
        { 12, "abc", "abc" },
    };
    for (const auto& c : casi) {
        EXPECT_EQ(
            formati::Applica(c.numero, QString::fromUtf8(c.formato)), QString::fromUtf8(c.atteso))
            << c.formato << " " << c.numero;
    }
    // The external notation swaps the two separators, and the conversion works both ways.
    EXPECT_EQ(formati::VersoEsterno(QStringLiteral("#.##0,00")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(formati::DaEsterno(QStringLiteral("#,##0.00")), QStringLiteral("#.##0,00"));
    EXPECT_EQ(formati::VersoEsterno(QStringLiteral("general")), QStringLiteral("General"));
}

TEST(Formati, NumeriScritti)
{
    EXPECT_EQ(formati::LeggiNumero(QStringLiteral("1234")), 1234.0);
    EXPECT_EQ(formati::LeggiNumero(QStringLiteral("-1.234,5")), -1234.5);
    EXPECT_EQ(formati::LeggiNumero(QStringLiteral(",5")), 0.5);
    EXPECT_FALSE(formati::LeggiNumero(QStringLiteral("12a")));
    // A dot is accepted only as a thousands separator, so two digits after it make the text no
    // number, whereas 1.234,5 is read.
    EXPECT_FALSE(formati::LeggiNumero(QStringLiteral("1.23")));
    EXPECT_FALSE(formati::LeggiNumero(QStringLiteral("-")));
    EXPECT_EQ(formati::ScriviNumero(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(formati::ScriviNumero(-0.0), QStringLiteral("0"));
}
