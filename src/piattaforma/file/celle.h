#pragma once
// What a spreadsheet holds: its cells with their contents and styles, the row heights and
// column widths that differ from the default, and its view settings. The grid shows and edits
// it; the workbook files read and write it.

#include <QColor>
#include <QString>
#include <array>
#include <map>
#include <utility>

// Border line styles.
enum : int {
    kBordoNessuno = 0,
    kBordoSottile = 1,
    kBordoMedio = 2, // the thick line of the palette
    kBordoTratteggiato = 3,
    kBordoTratteggiatoMedio = 4,
    kBordoSpesso = 5,
    kBordoDoppio = 6,
    kBordoPunteggiato = 7,
};

// Horizontal alignment codes.
enum : int {
    kAllineaGenerale = 1, // text left, numbers right
    kAllineaSinistra = 2,
    kAllineaCentro = 3,
    kAllineaDestra = 4,
    kAllineaFraCelle = 7, // centred across the empty cells of the selection to its right
};

// The sides of a cell, in the order of the border arrays.
enum Lato { Sinistra, Destra, Sopra, Sotto };

struct StileCella {
    QString formato; // the number format; "" is "general"
    int allineamento = kAllineaGenerale;
    QString carattere; // "" the sheet's font
    double dimensione = 0; // points; 0 the sheet's size
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    QColor colore; // of the text; invalid: black
    int motivo = 0; // fill pattern: 0 none, 1 solid
    QColor sfondo; // the fill's colour
    QColor sfondo2; // the pattern's second colour
    std::array<int, 4> bordi {};
    std::array<QColor, 4> coloriBordi;
    bool operator==(const StileCella&) const = default;
};

struct Cella {
    enum Tipo { Vuota, Testo, Numero, Formula };
    Tipo tipo = Vuota;
    QString testo;
    double numero = 0;
    QString formula; // without the leading "="
    StileCella stile;
    bool operator==(const Cella&) const = default;
    bool inutile() const { return tipo == Vuota && stile == StileCella {}; }
};

// (row, column), both from 1.
using Posto = std::pair<int, int>;

struct DatiFoglio {
    std::map<Posto, Cella> celle;
    std::map<int, int> altezze; // twips, by row
    std::map<int, int> larghezze; // 1/256 of a character, by column
    QString nome = QStringLiteral("Foglio1");
    int zoom = 100;
    bool griglia = true;
    bool operator==(const DatiFoglio&) const = default;
};

constexpr int kAltezzaPredefinita = 255; // twips
constexpr int kLarghezzaPredefinita = 2304; // 9 characters
inline const QString kCarattereFoglio = QStringLiteral("Arial");
constexpr double kDimensioneFoglio = 10;
