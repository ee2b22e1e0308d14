#include "piattaforma/file/formati.h"
#include "piattaforma/file/formule.h"

#include <QHash>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using formule::Valore;

namespace {

// A few cells: A1 = 10, A2 = 20, A3 = 30, B1 = "testo", C1 = 0.
Valore leggi(int r, int c)
{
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
        if (c.errore) {
            EXPECT_EQ(v.tipo, Valore::Errore) << c.formula;
            EXPECT_EQ(v.testo, QString::fromUtf8(c.errore)) << c.formula;
        } else {
            EXPECT_EQ(v.tipo, Valore::Numero) << c.formula;
            EXPECT_DOUBLE_EQ(v.numero, c.numero) << c.formula;
        }
    }
}

// Formulas nested past any use give an error value instead of exhausting the stack; ordinary
// depths are worked out, and the limit is each formula's own, not counted across the cells it
// reads.
TEST(Formule, ProfonditaLimitata)
{
    const QString parentesi = QString(20000, u'(') + u'1' + QString(20000, u')');
    const QString segni = QString(20000, u'-') + u'1';
    for (const QString& f : { parentesi, segni }) {
        const Valore v = formule::Calcola(f, leggi);
        EXPECT_EQ(v.tipo, Valore::Errore);
        EXPECT_EQ(v.testo, formule::kErroreNome);
        EXPECT_FALSE(formule::Valida(f));
    }
    EXPECT_EQ(formule::Calcola(
                  QString(60, u'(') + u'2' + QString(60, u')') + QStringLiteral("*a1"), leggi)
                  .numero,
        20);
    EXPECT_EQ(formule::Calcola(QString(60, u'-') + u'3', leggi).numero, 3);

    auto annidata = [](int livelli, const QString& dentro) {
        return QString(livelli, u'(') + dentro + QString(livelli, u')');
    };
    const formule::Lettore profonda
        = [&](int, int) { return formule::Calcola(annidata(1100, QStringLiteral("7")), leggi); };
    const Valore v = formule::Calcola(annidata(1100, QStringLiteral("b5")), profonda);
    EXPECT_EQ(v.tipo, Valore::Numero);
    EXPECT_EQ(v.numero, 7);
}

namespace {

// Cells of column A, from row 1, as numbers or formulas ("=...").
std::map<Posto, Cella> colonnaA(const std::function<QString(int riga)>& contenuto, int righe)
{
    std::map<Posto, Cella> celle;
    for (int r = 1; r <= righe; ++r) {
        const QString t = contenuto(r);
        Cella& c = celle[{ r, 1 }];
        if (t.startsWith(u'=')) {
            c.tipo = Cella::Formula;
            c.formula = t.mid(1);
        } else {
            c.tipo = Cella::Numero;
            c.numero = t.toDouble();
        }
    }
    return celle;
}

void poni(std::map<Posto, Cella>& celle, int riga, int colonna, const QString& formula)
{
    Cella& c = celle[{ riga, colonna }];
    c.tipo = Cella::Formula;
    c.formula = formula;
}

std::string descrivi(const Valore& v)
{
    return v.tipo == Valore::Errore ? v.testo.toStdString() : std::to_string(v.numero);
}

} // namespace

// A chain of cells each reading the next, as long as the sheet, down or up, gives its values
// whichever end is read first and in whatever order the cells are read.
TEST(Formule, CateneLunghe)
{
    constexpr int n = formule::kRighe;
    const auto giu = colonnaA(
        [](int r) { return r == 1 ? QStringLiteral("1") : QStringLiteral("=a%1+1").arg(r - 1); },
        n);
    const auto su = colonnaA(
        [](int r) { return r == n ? QStringLiteral("1") : QStringLiteral("=A%1+1").arg(r + 1); },
        n);
    for (const auto* celle : { &giu, &su }) {
        for (const bool dallaFine : { false, true }) {
            formule::ValoriFoglio valori(*celle);
            for (int i = 0; i < n; ++i) {
                const int r = dallaFine ? n - i : i + 1;
                const Valore v = valori.valore(r, 1);
                const int atteso = celle == &giu ? r : n + 1 - r;
                ASSERT_EQ(descrivi(v), descrivi(Valore::DiNumero(atteso)))
                    << "riga " << r << (celle == &giu ? " giù" : " su")
                    << (dallaFine ? " dalla fine" : " dall'inizio");
            }
        }
    }
}

// A total at the top reading the end of a long running balance: every cell of the balance keeps
// its own value.
TEST(Formule, TotaleInCimaAUnaCatena)
{
    constexpr int n = formule::kRighe;
    auto celle = colonnaA(
        [](int r) {
            if (r == 1) return QStringLiteral("=a%1").arg(n);
            if (r == 2) return QStringLiteral("10");
            return QStringLiteral("=a%1+10").arg(r - 1);
        },
        n);
    formule::ValoriFoglio valori(celle);
    EXPECT_EQ(descrivi(valori.valore(1, 1)), descrivi(Valore::DiNumero((n - 1) * 10.0)));
    for (int r = 2; r <= n; ++r)
        ASSERT_EQ(descrivi(valori.valore(r, 1)), descrivi(Valore::DiNumero((r - 1) * 10.0))) << r;
}

// "#CICLO!" in every cell of a cycle, short or as long as the sheet, and in the cells that read
// one; the cells a cycle reads that are not in it keep their values.
TEST(Formule, Cicli)
{
    constexpr int n = formule::kRighe;
    const Valore ciclo = Valore::DiErrore(formule::kErroreCiclo);

    std::map<Posto, Cella> corto;
    poni(corto, 1, 1, QStringLiteral("b1+c1"));
    poni(corto, 1, 2, QStringLiteral("a1/0")); // its own error is not what it shows
    poni(corto, 1, 3, QStringLiteral("d1*2"));
    corto[{ 1, 4 }].tipo = Cella::Numero;
    corto[{ 1, 4 }].numero = 4;
    poni(corto, 1, 5, QStringLiteral("b1"));
    poni(corto, 2, 6, QStringLiteral("sum(f1:f3)")); // reads itself through its range
    poni(corto, 4, 1, QStringLiteral("sum(c1:d1)"));
    poni(corto, 5, 1, QStringLiteral("a5+")); // does not read, so reads nothing
    const struct {
        int riga, colonna;
        Valore valore;
    } attesi[] = {
        { 1, 1, ciclo },
        { 1, 2, ciclo },
        { 1, 5, ciclo },
        { 2, 6, ciclo },
        { 4, 1, Valore::DiNumero(12) },
        { 5, 1, Valore::DiErrore(formule::kErroreNome) },
        { 1, 3, Valore::DiNumero(8) },
    };
    // Read in both orders, so that each cell is met first once.
    for (const bool rovescio : { false, true }) {
        formule::ValoriFoglio valori(corto);
        for (size_t i = 0; i < std::size(attesi); ++i) {
            const auto& a = attesi[rovescio ? std::size(attesi) - 1 - i : i];
            EXPECT_EQ(descrivi(valori.valore(a.riga, a.colonna)), descrivi(a.valore))
                << formule::NomeCella(a.riga, a.colonna).toStdString();
        }
    }

    auto lungo
        = colonnaA([](int r) { return QStringLiteral("=a%1+1").arg(r == n ? 1 : r + 1); }, n);
    poni(lungo, 1, 2, QStringLiteral("a%1").arg(n / 2));
    formule::ValoriFoglio valori(lungo);
    EXPECT_EQ(descrivi(valori.valore(1, 2)), descrivi(ciclo));
    for (int r = 1; r <= n; ++r) ASSERT_EQ(descrivi(valori.valore(r, 1)), descrivi(ciclo)) << r;
}

// Kept values last until the cells change and dimentica() is called.
TEST(Formule, ValoriRicalcolati)
{
    auto celle = colonnaA(
        [](int r) { return r == 1 ? QStringLiteral("1") : QStringLiteral("=a%1*2").arg(r - 1); },
        20);
    formule::ValoriFoglio valori(celle);
    EXPECT_EQ(valori.valore(20, 1).numero, 524288);
    celle[{ 1, 1 }].numero = 2;
    valori.dimentica();
    EXPECT_EQ(valori.valore(20, 1).numero, 1048576);
    poni(celle, 1, 1, QStringLiteral("a20"));
    valori.dimentica();
    EXPECT_EQ(descrivi(valori.valore(10, 1)), descrivi(Valore::DiErrore(formule::kErroreCiclo)));
    celle.erase({ 1, 1 });
    valori.dimentica();
    EXPECT_EQ(valori.valore(20, 1).numero, 0);
    EXPECT_EQ(valori.valore(1, 1).tipo, Valore::Vuoto);
}

TEST(Formule, NomiDiCelle)
{
    EXPECT_EQ(formule::NomeColonna(1), QStringLiteral("A"));
    EXPECT_EQ(formule::NomeColonna(26), QStringLiteral("Z"));
    EXPECT_EQ(formule::NomeColonna(27), QStringLiteral("AA"));
    EXPECT_EQ(formule::NomeColonna(256), QStringLiteral("IV"));
    EXPECT_EQ(formule::NomeZona(2, 2, 7, 2), QStringLiteral("B2:B7"));
    EXPECT_EQ(formule::NomeZona(4, 3, 4, 3), QStringLiteral("C4"));
    EXPECT_EQ(formule::LeggiRif(u"$c$12"), (formule::Rif { 12, 3 }));
    EXPECT_FALSE(formule::LeggiRif(u"C0"));
    EXPECT_FALSE(formule::LeggiRif(u"IW1")); // past the last column
}

TEST(Formule, Spostamenti)
{
    using formule::Asse;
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
    EXPECT_EQ(formule::Trasla(QStringLiteral("a1+$a$1+a$1+$a1"), 2, 1),
        QStringLiteral("b3+$a$1+b$1+$a3"));
    EXPECT_EQ(formule::Trasla(QStringLiteral("a1"), -1, 0), QStringLiteral("#RIF!"));
}

TEST(Formati, Tabella)
{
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
    EXPECT_FALSE(formati::LeggiNumero(QStringLiteral("1.23")));
    EXPECT_FALSE(formati::LeggiNumero(QStringLiteral("-")));
    EXPECT_EQ(formati::ScriviNumero(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(formati::ScriviNumero(-0.0), QStringLiteral("0"));
}
