#pragma once
// The formulas of the spreadsheet grid: cell references ("b2", "$B$2") in either case, ranges
// ("d3:d12"), numbers, + - * / with the usual precedence, parentheses and the function sum().
// A formula is kept as the text it was written with; the grid evaluates it on demand and
// rewrites its references when rows or columns move.

#include "piattaforma/file/celle.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <map>
#include <optional>

namespace formule {

// Rows and columns count from 1.
struct Rif {
    int riga = 0;
    int colonna = 0;
    bool operator==(const Rif&) const = default;
};

// 1 is "A", 27 "AA"; "" outside 1..18278.
QString NomeColonna(int colonna);
// "B2"; a range "B2:D7", a single cell when both corners are the same.
QString NomeCella(int riga, int colonna);
QString NomeZona(int riga1, int colonna1, int riga2, int colonna2);
// A whole text that is one cell reference, in either case, with or without "$".
std::optional<Rif> LeggiRif(QStringView testo);

// What a cell holds as a formula sees it.
struct Valore {
    enum Tipo { Vuoto, Numero, Testo, Errore };
    Tipo tipo = Vuoto;
    double numero = 0;
    QString testo; // the text, or the error's name ("#DIV/0!")

    static Valore DiNumero(double n) { return { Numero, n, {} }; }
    static Valore DiTesto(const QString& t) { return { Testo, 0, t }; }
    static Valore DiErrore(const QString& e) { return { Errore, 0, e }; }
};

// The error values a formula can give.
inline const QString kErroreNome = QStringLiteral("#NOME?"); // a formula that does not read
inline const QString kErroreValore = QStringLiteral("#VALORE!"); // text used as a number
inline const QString kErroreDivisione = QStringLiteral("#DIV/0!");
inline const QString kErroreRif = QStringLiteral("#RIF!"); // a reference to a deleted cell
inline const QString kErroreCiclo = QStringLiteral("#CICLO!"); // a formula that reads itself

using Lettore = std::function<Valore(int riga, int colonna)>;

// The value of a formula (without the leading "="), reading cells through leggi. Only the
// formula's own nesting is limited: leggi gives values already worked out (ValoriFoglio).
Valore Calcola(const QString& formula, const Lettore& leggi);

// True when the text reads as a formula.
bool Valida(const QString& formula);

// The cells a formula reads: every reference, every range as its two corners.
struct Zona {
    Rif da;
    Rif a;
};
QList<Zona> Riferimenti(const QString& formula);

enum class Asse { Righe, Colonne };

// Rewrites the references after rows (or columns) moved: from `inizio` on they move by n
// (n < 0: the |n| rows from `inizio` were deleted), but only the cells whose other coordinate
// lies within altroDa..altroA (0, 0: all of them). A reference to a deleted cell becomes
// "#RIF!"; a range loses the deleted part and becomes "#RIF!" only when nothing is left.
QString Sposta(
    const QString& formula, Asse asse, int inizio, int n, int altroDa = 0, int altroA = 0);

// Rewrites the references of a formula copied dr rows and dc columns away: the parts without
// "$" move; a reference moved off the sheet becomes "#RIF!".
QString Trasla(const QString& formula, int dr, int dc);

// The formula as other spreadsheet programs write it: upper case, "#REF!" for "#RIF!"; and back.
QString VersoEsterno(const QString& formula);
QString DaEsterno(const QString& formula);

// The sheet's size.
constexpr int kRighe = 16384;
constexpr int kColonne = 256;

// What the cells of a sheet show, each formula worked out once and kept until dimentica(). The
// formulas a formula reads are worked out before it, in order, never one inside the other, so
// a chain of cells as long as the sheet takes no more stack than one cell. Every cell of a
// cycle gives "#CICLO!", and so, as with any error, does a formula reading one.
class ValoriFoglio {
public:
    // The cells are read where they are, and must outlive this.
    explicit ValoriFoglio(const std::map<Posto, Cella>& celle)
        : m_celle(celle)
    {
    }

    // A formula giving nothing (reading an empty cell alone) shows 0, as in every spreadsheet.
    Valore valore(int riga, int colonna);
    // The cells changed: every formula is worked out again when next read.
    void dimentica() { m_fatti.clear(); }

private:
    void calcolaDa(Posto posto);
    QList<Posto> daCalcolare(const Cella& c) const;
    Valore letto(int riga, int colonna) const;

    const std::map<Posto, Cella>& m_celle;
    QHash<Posto, Valore> m_fatti; // formula cells only
};

} // namespace formule
