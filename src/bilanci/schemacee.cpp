/*
 * Holds the fixed texts of the balance sheet rows and answers questions about a row from its
 * number. The rows run through assets (1 to 70), liabilities (73 to 111) and the profit and loss
 * account (114 to 170). The number, counted from 1, ties the parts together: Testo turns it into a
 * position in kTesti, ConLegame looks it up in kSenzaLegame and Chiave writes it as a key. Moving
 * a row therefore means changing kSenzaLegame too, and a key kept from before would name another
 * row. The data are constants, so the functions can be called in any order.
 */
#include "bilanci/schemacee.h"

#include <algorithm>
#include <array>

namespace schemacee {
namespace {

// The texts keep their blanks: the labels and descriptions line up in a fixed-pitch font.
// clang-format off
const char* const kTesti[kRighe] = {
    "A)         Crediti v/soci per. vers. ancora dovuti", // 1
    "B)         Immobilizzazioni                       ", // 2
    "  I        Immateriali                            ", // 3
    "     1)    Costi d'impianto e di ampliamento      ", // 4
    "           meno: fondo ammortamento               ", // 5
    "     2)    Costi di ricerca, di sviluppo e pubbl.", // 6
    "     3)    Diritti di brevetto ind. e utilizzazione", // 7
    "     4)    Concessioni, licenze, marchi e diritti ", // 8
    "     5)    Avviamento                             ", // 9
    "     6)    Immobilizzazioni in corso e acconti    ", // 10
    "", // 11
    "  II       Materiali                              ", // 12
    "     1)    Terreni e fabbricati                   ", // 13
    "           meno: fondo di ammortamento             ", // 14
    "     2)    Impianti e macchinari                  ", // 15
    "           meno: fondo di ammortamento             ", // 16
    "     3)    Attrezzature industriali e commerciali ", // 17
    "           meno: fondo di ammortamento            ", // 18
    "     4)    Altri beni                            ", // 19
    "           meno: fondo di ammortamento            ", // 20
    "     5)    Immobilizzazioni in corso e acconti    ", // 21
    "", // 22
    "  III      Finanziarie                            ", // 23
    "     1)    Partecipazioni in:         ", // 24
    "       a)  Imprese controllate                    ", // 25
    "       b)  Imprese collegate                      ", // 26
    "       c)  Altre imprese                          ", // 27
    "           meno: fondo svalutazione partecipazioni", // 28
    "     2)    Crediti:                               ", // 29
    "       a)  Verso imprese controllate              ", // 30
    "       b)  Verso imprese collegate                ", // 31
    "       c)  Verso controllanti                     ", // 32
    "       d)  Verso altri                            ", // 33
    "     3)    Altri titoli                           ", // 34
    "     4)    Azioni proprie                         ", // 35
    "           Totale immobilizzazioni", // 36
    "C)         Attivo circolante                      ", // 37
    "  I        Rimanenze                              ", // 38
    "     1)    Materie prime, sussidiarie e di consumo", // 39
    "     2)    Prodotti in corso di lavoraz. e semil.", // 40
    "     3)    Lavori in corso su ordinazione         ", // 41
    "     4)    Prodotti finiti e merci                ", // 42
    "     5)    Acconti                                ", // 43
    "", // 44
    "  II       Crediti                                ", // 45
    "     1)    Verso clienti                          ", // 46
    "           meno: sfondo svalutazione crediti      ", // 47
    "     2)    Verso imprese controllate       ", // 48
    "     3)    Verso imprese collegate                ", // 49
    "     4)    Verso controllanti                     ", // 50
    "     5)    Verso altri                            ", // 51
    "", // 52
    "  III      Attività finanziarie che non cost. immob.", // 53
    "     1)    Partecipazioni in imprese collegate    ", // 54
    "     2)    Partecipazioni in imprese collegate    ", // 55
    "     3)    Altre partecipazioni                   ", // 56
    "     4)    Azioni proprie                         ", // 57
    "     5)    Altri titoli                           ", // 58
    "", // 59
    "  IV       Disponibilità liquide                  ", // 60
    "     1)    Depositi bancari e postali             ", // 61
    "     2)    Assegni                                ", // 62
    "     3)    Denaro e valori in cassa               ", // 63
    "", // 64
    "D)         Ratei e risconti                      ", // 65
    "           Ratei attivi                           ", // 66
    "           Risconti attivi                        ", // 67
    "", // 68
    "", // 69
    "           Totale attivo", // 70
    "", // 71
    "", // 72
    "A)         Patrimonio netto                       ", // 73
    "  I        Capitale                               ", // 74
    "  II       Riserva da sovrapprezzo delle azioni   ", // 75
    "  III      Riserva di rivalutazione               ", // 76
    "  IV       Riserva legale                         ", // 77
    "  V        Riserva per azioni proprie in portafogl.", // 78
    "  VI       Riserve statutarie                     ", // 79
    "  VII      Altre riserve                          ", // 80
    "  VIII     Utili (perdite) portati a nuovo        ", // 81
    "  IX       Utile (perdita) d'esercizio            ", // 82
    "           Totale", // 83
    "B)         Fondi per rischi ed oneri              ", // 84
    "      1)   Fondi di trattamento di quiescienza    ", // 85
    "      2)   Fondi per imposte                      ", // 86
    "      3)   Altri accantonamenti                   ", // 87
    "           Totale", // 88
    "C)         Trattamento di fine rapporto di lavoro ", // 89
    "", // 90
    "D)         Debiti                                 ", // 91
    "      1)   Obbligazioni                           ", // 92
    "      2)   Obbligazioni convertibili              ", // 93
    "      3)   Debiti verso banche                    ", // 94
    "      4)   Debiti verso altri finanziatori        ", // 95
    "      5)   Acconti                                ", // 96
    "      6)   Debiti verso fornitori                 ", // 97
    "      7)   Debiti rappresentanti da titoli credito", // 98
    "      8)   Debiti verso imprese controllate       ", // 99
    "      9)   Debiti verso imprese collegate         ", // 100
    "     10)   Debiti verso controllanti              ", // 101
    "     11)   Debiti tributari                       ", // 102
    "     12)   Debiti verso ist.prev.sicur.sociale    ", // 103
    "     13)   Altri debiti                           ", // 104
    "           Totale", // 105
    "E)         Ratei e risconti                       ", // 106
    "           Ratei passivi                          ", // 107
    "           Risconti passivi                       ", // 108
    "", // 109
    "", // 110
    "           Totale passivo ", // 111
    "", // 112
    "", // 113
    "A)         Valore della produzione                ", // 114
    "   1)      Ricavi delle vendite e delle prestazioni", // 115
    "   2)      Variaz.delle riman.prodotti in c/lavoraz.", // 116
    "   3)      Variazione dei lavori in corso su ordin.", // 117
    "   4)      Incrementi di immob. per lavori interni", // 118
    "   5)      Altri ricavi e proventi                ", // 119
    "           Totale valore della produzione (A)", // 120
    "B)         Costi della produzione                 ", // 121
    "   6)      Per materie prima, suss., consumo e merci", // 122
    "   7)      Per servizi                            ", // 123
    "   8)      Per godimento di beni di terzi         ", // 124
    "   9)      Per il personale                       ", // 125
    "     a)    Salari e stipendi                      ", // 126
    "     b)    Oneri sociali                          ", // 127
    "     c)    Trattamento di fine rapporto           ", // 128
    "     d)    Trattamento di quescienza e simili     ", // 129
    "     e)    Altri costi                            ", // 130
    "  10)      Ammortamenti e svalutazioni            ", // 131
    "     a)    Ammortamento delle immobil. immateriali  ", // 132
    "     b)    Ammortamento delle immobil. materiali  ", // 133
    "     c)    Altre svalutazioni delle immobilizzaz. ", // 134
    "     d)    Svalutazioni dei crediti               ", // 135
    "  11)      Variaz. rimanenze materie prime, suss.", // 136
    "  12)      Accantonamento per rischi              ", // 137
    "  13)      Altri accantonamenti                   ", // 138
    "  14)      Oneri diversi di gestione              ", // 139
    "           Totale", // 140
    "C)         Proventi e oneri finanziari            ", // 141
    "  15)      Proventi da partecipazioni             ", // 142
    "  16)      Altri proventi finanziari:             ", // 143
    "     a)    da crediti iscritti nelle immobilizzaz.", // 144
    "     b)    da titoli iscritti nelle immobilizzaz. ", // 145
    "     c)    da titoli iscritti nell'attivo circol. ", // 146
    "     d)    proventi diversi dai precedenti        ", // 147
    "  17)      Interessi e altri oneri finanziari     ", // 148
    "           Totale proventi e oneri finanziari", // 149
    "D)         Rettifiche di valore di att. finanziarie", // 150
    "  18)      Rivalutazioni:                         ", // 151
    "     a)    di partecipazioni                      ", // 152
    "     b)    di immobilizzazioni finanziarie        ", // 153
    "     c)    di titoli iscritti nell'attivo circol. ", // 154
    "  19)      Svalutazioni:                          ", // 155
    "     a)    di partecipazioni                      ", // 156
    "     b)    di immobilizzazioni finanziarie        ", // 157
    "     c)    di titoli iscritti nell'attivo circol.", // 158
    "           Totale rettifiche di valore att. dinanz.", // 159
    "E)         Proventi e oneri straordinari          ", // 160
    "  20)      Proventi con separata indicazione      ", // 161
    "  21)      Oneri con separata indicazione         ", // 162
    "           Totale delle partite straordinarie", // 163
    "Risultato prima delle imposte (A-B+C+D+E)", // 164
    "  22)      Imposte sul reddito dell'esercizio     ", // 165
    "", // 166
    "  23)      Risultato d'esercizio                  ", // 167
    "  24)      Rettifiche di valore                   ", // 168
    "  25)      Accantonamenti                         ", // 169
    "  26)      Utile (perdita) dell'esercizio         ", // 170
};
// clang-format on

// Headings, totals, result rows and blank rows.
constexpr std::array kSenzaLegame { 2, 3, 11, 12, 22, 23, 24, 29, 36, 37, 38, 44, 45, 52, 53, 59,
    60, 64, 65, 68, 69, 70, 71, 72, 73, 81, 82, 83, 84, 88, 90, 91, 105, 106, 109, 110, 111, 112,
    113, 114, 120, 121, 125, 131, 140, 141, 149, 150, 155, 159, 160, 163, 164, 165, 166, 167, 168,
    169, 170 };
// The array takes its size from the list, so a number added or dropped stops the build here until
// the count is changed too. Only the count is checked: a wrong number in place of a right one
// still compiles. With the 170 texts above, 59 numbers leave 111 rows for which ConLegame is true.
// A text inserted after row 10 would push every later row down by one, and the numbers in the list
// from 11 on would have to rise by one with it.
static_assert(kSenzaLegame.size() == 59);

} // namespace

// Gives the text of row n with its padding blanks, or an empty string for a number outside 1 to
// kRighe, so a caller needs no range check of its own. The texts are not all equally long: row 24
// is shorter than row 25, and row 36 has no trailing blanks. A caller that sets a figure beside
// the text has to bring it to a fixed width first.
QString Testo(int n)
{
    // The bounds are tested first because the array access checks nothing: n = 0 would read at
    // index -1, while row 170 sits at index 169. The conversion has to be from UTF-8 because rows
    // 53 and 60 hold an accented letter, which takes two bytes there; read byte by byte it would
    // become two characters and make the row one too long.
    return n >= 1 && n <= kRighe ? QString::fromUtf8(kTesti[n - 1]) : QString();
}

// True for a number in range that kSenzaLegame does not hold: row 4 gives true, the heading in row
// 3 false. The look of the label decides nothing, since rows 1 and 89 carry a capital letter like
// the headings in rows 2 and 84 and still give true. As the list names the exceptions, a new row
// gives true until its number is entered there.
bool ConLegame(int n)
{
    // The range test is needed beside the search: find returns end() for whatever is not listed,
    // so without it 0 or -1 would give true. The search goes through the list from its start, so
    // the ascending order of the numbers helps the reader but the result does not depend on it.
    return n >= 1 && n <= kRighe && std::ranges::find(kSenzaLegame, n) == kSenzaLegame.end();
}

// Writes the number as a key of at least three digits: 7 becomes "007" and 45 becomes "045". The
// equal length makes keys sort as text in row order, "009" before "010", where "9" would come
// after "10". Unlike Testo and ConLegame it tests no range, so a number that is no row gets a key
// as well.
QString Chiave(int n)
{
    // The arguments after n are the minimum width, the base and the fill. A longer number is not
    // cut: 1000 would give four characters and sort before "999". A plain %1 keeps the locale's
    // digit grouping out of the key.
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace schemacee
