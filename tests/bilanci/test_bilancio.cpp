/*
 * Tests of the balance sheet print, run end to end: records go into the chart of accounts and the
 * journal, the sheet is printed on a printer object, and the page lines read back are compared
 * with expected ones. A print draws either on the balances stored in the chart or on the journal's
 * lines up to a date, in lire or in euro. Expected pages are put together from heading and entry
 * helpers, or held as whole texts for one large journal. Records, page length and exchange rate
 * must be set before a print, because they are shared state that the print picks up. The sorting
 * of the entry table is tested alone, with no archive.
 */
#include "bilanci/bilancio.h"

#include "archivio/catalogo.h"
#include "bilanci/bilancio_prova.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The balance sheet printed on a surface of its own, as the window prints it.
class Bilancio : public BilancioProva {
protected:
    // The pages come back as lists of lines, one list a page, and the print's return value goes
    // into completo instead, so a test that cares about failure reads that member after the call.
    // A second print in the same test overwrites it.
    QList<QStringList> stampa(FonteBilancio fonte,
        const QString& data = QStringLiteral("30/06/2001"),
        const ValutaStampa& valuta = ValutaStampa::Lire())
    {
        VsPrinter vs;
        // The page length comes from a global, so a test that wants short pages changes
        // gRighePagina before it calls stampa; changing it afterwards has no effect on pages
        // already drawn.
        vs.RighePagina(gRighePagina);
        vs.Azione(VsPrinter::InizioDoc);
        // The journal is opened just for the source that reads it, and closed below whether or not
        // the print succeeded, so a test can print several times in a row, even after a failed
        // read.
        if (fonte == FonteBilancio::Movimenti) ApriMc();
        completo = StampaBilancio(vs, tabella, fonte, data, valuta);
        if (fonte == FonteBilancio::Movimenti) ChiudiMc();
        return pagine(vs);
    }
    QList<QStringList> dalPiano() { return stampa(FonteBilancio::PianoDeiConti); }
    bool completo = false; // what the last print returned
    QList<QStringList> daiMovimenti() { return stampa(FonteBilancio::Movimenti); }
    // Same date and source path as the lire print, with only the currency changed, so that two
    // results can be compared line by line.
    QList<QStringList> inEuro(FonteBilancio fonte)
    {
        return stampa(fonte, QStringLiteral("30/06/2001"), ValutaStampa::Euro());
    }

    // The stored balances of the chart fixture.
    static void saldiProva()
    {
        // The chart has to be written first, since the balances below belong to its accounts. Sign
        // decides the side: a positive balance is a debit and prints under assets or costs, a
        // negative one is a credit and prints under liabilities or revenues, without its sign.
        pianoProva();
        saldo("00005", 1000000);
        saldo("00006", -400000);
        saldo("00010", 250000);
        saldo("00017", -300000);
        saldo("00012", 150000);
        saldo("00015", -600000);
        // The bank is written whole, not through saldo, and no journal line is posted to it. At
        // -50,000 it prints as 50,000 among the liabilities, although a bank account in debit
        // would stand among the assets.
        scriviConto({ "00011", "000010000400011", "Banca Popolare", "s", "p", -50000, -50000 });
    }

    // The journal fixture: customers, suppliers and agents, a date limit, another year, an
    // opening entry, and each side of both sections.
    void righeProva()
    {
        // The million stored here must not show up in a print from the journal: there the bank
        // comes to 40,000, from the opening entry below alone. In a print from the chart the
        // million does count, and it replaces the -50,000 of saldiProva if that ran first.
        scriviConto({ "00011", "000010000400011", "Banca Popolare", "s", "p", 1000000, 1000000 });
        // The next three lines feed the grouped totals: customers come to 100 - 30 = 70 in debit,
        // and suppliers to 500 in credit.
        riga("20010110", "00050", 100, 0);
        riga("20010201", "00051", 0, 30);
        riga("20010301", "00052", 0, 500);
        riga("20010630", "00010", 1000, 0); // on the date: counted
        riga("20010701", "00010", 999, 0); // the day after: not counted
        riga("20000315", "00010", 777, 0); // another year: not counted
        riga("20010101", "00011", 40000, 0, "ap"); // the opening balance comes only through here
        // Account 00017 nets to -200 + 50 = -150, a liability of 150. In the same way 00012 comes
        // to 300 - 50 = 250 of costs and 00015 to -2000 + 500 = -1500, that is 1,500 of revenues.
        // The closing entries dated on the limit are therefore counted like other lines.
        riga("20010115", "00017", 0, 200);
        riga("20010630", "00017", 50, 0, "cp");
        riga("20010120", "00012", 300, 0);
        riga("20010630", "00012", 0, 50, "ce");
        riga("20010125", "00015", 0, 2000);
        riga("20010630", "00015", 500, 0, "ce");
    }

    // Every print of a test goes through this one table. Tests that print twice and compare both
    // results also prove that entries of the first print do not leak into the second.
    TabellaBilancio tabella;
};

// The heading takes up the first five lines of a page, which is why tests that look inside a page
// start from index 5, where the section title or a continued account line stands.
QStringList sp(int pagina, const QString& data = QStringLiteral("30/06/2001"))
{
    return intestazioneBilancio(data, QStringLiteral("SITUAZIONE PATRIMONIALE"), 20, pagina);
}
// The number of blanks before the title is a parameter because it is not constant: the first costs
// page has 24, while the revenues page and a costs page that continues another have 25. The
// heading line is one character shorter with 24.
QStringList pp(int pagina, int spazi, const QString& data = QStringLiteral("30/06/2001"))
{
    return intestazioneBilancio(data, QStringLiteral("PROFITTI E PERDITE"), spazi, pagina);
}
// An entry line is a 30-column description followed by an amount right-aligned in 15 columns, 45
// characters in all. An empty amount still fills its column with blanks, so it has to be passed as
// "" and not left out of the comparison.
QString voce(const char* etichetta, const char* importo)
{
    return voceBilancio(QString::fromUtf8(etichetta), QString::fromLatin1(importo));
}
const QString kAttivita = QStringLiteral("A T T I V I T A'");
const QString kPassivita = QStringLiteral("P A S S I V I T A'");
const QString kCosti = QStringLiteral("C O S T I");
const QString kRicavi = QStringLiteral("R I C A V I");

// One row of a sorting case. The account number and the balance travel with the code, so that a
// case can tell apart two entries that share the same code.
struct Riga {
    const char* conto;
    double saldo;
    const char* codice;
};

// Rows are added in the order given, which matters for the cases about ties: the position in the
// braces is the order the sort has to preserve.
TabellaBilancio tabellaDi(std::initializer_list<Riga> righe)
{
    TabellaBilancio t;
    for (const Riga& r : righe)
        t.aggiungi(QString::fromLatin1(r.conto), r.saldo, QString::fromUtf8(r.codice));
    return t;
}

// The pages of the balance sheet of the scattered journal below, as reading the journal by account
// gave them, in lire and in euro.
const std::string kBilancioSparsoLire = R"--(@@ pagina 1
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                    SITUAZIONE PATRIMONIALE                             Pag.  1|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
A T T I V I T A'|
Cassa|
Cassa contanti                              5|
Cassa contanti                          1.000|
Banche|
Banca Popolare                         40.000|
Crediti clienti                            30|
Agenti                                     20|
|
Conto senza codice B                       75|
Conto senza codice A                      250|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                      41.380|
@@ pagina 2
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                    SITUAZIONE PATRIMONIALE                             Pag.  2|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
P A S S I V I T A'|
Debiti verso fornitori                  1.400|
Debiti diversi|
Erario                                    200|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Utile d'esercizio                      39.780|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                      41.380|
@@ pagina 3
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                        PROFITTI E PERDITE                             Pag.  3|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
C O S T I|
Spese generali|
Cancelleria                                60|
Carta                                      25|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Utile d'esercizio                       2.215|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                       2.300|
@@ pagina 4
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                         PROFITTI E PERDITE                             Pag.  4|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
R I C A V I|
Vendite|
Vendite merci                           1.500|
Vendite servizi                           800|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                       2.300|
)--";

// Amounts are rounded one by one and then added up, so this is not the lire total converted.
// Assets are 0,52 + 20,66 + 0,02 + 0,01 + 0,04 + 0,13 = 21,38, while 41.380 lire converted at once
// would give 21,37. The second cash line, 5 lire, rounds to 0,00 and disappears from these pages.
const std::string kBilancioSparsoEuro = R"--(@@ pagina 1
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                    SITUAZIONE PATRIMONIALE                             Pag.  1|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
A T T I V I T A'|
Cassa|
Cassa contanti                           0,52|
Banche|
Banca Popolare                          20,66|
Crediti clienti                          0,02|
Agenti                                   0,01|
|
Conto senza codice B                     0,04|
Conto senza codice A                     0,13|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                       21,38|
@@ pagina 2
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                    SITUAZIONE PATRIMONIALE                             Pag.  2|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
P A S S I V I T A'|
Debiti verso fornitori                   0,72|
Debiti diversi|
Erario                                   0,10|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Utile d'esercizio                       20,56|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                       21,38|
@@ pagina 3
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                        PROFITTI E PERDITE                             Pag.  3|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
C O S T I|
Spese generali|
Cancelleria                              0,03|
Carta                                    0,01|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Utile d'esercizio                        1,14|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                        1,18|
@@ pagina 4
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 30/06/2001                         PROFITTI E PERDITE                             Pag.  4|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
 |
R I C A V I|
Vendite|
Vendite merci                            0,77|
Vendite servizi                          0,41|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totale a pareggio                        1,18|
)--";

} // namespace

// The order expected is by code, ascending, with empty codes after the others, and equal codes in
// their original order. From B, A, B, A with two empties in between, the accounts come out as 3,
// 1, 2, 4 and then 9, 7. The print depends on this: runs of entries under one heading have to be
// adjacent.
TEST(OrdinaConti, AscendenteStabileConIVuotiInFondo)
{
    // The count is separate from the number of rows because the sort must touch only that many
    // entries. In the last case the count is 2, so C and B swap while "0" and A stay put, though
    // both would sort ahead. The code point case has U+FF21 before U+1F600: comparing UTF-16 units
    // would reverse them, because the emoji starts with the surrogate D83D, which is lower than
    // FF21.
    const struct {
        const char* caso;
        TabellaBilancio prima;
        int numero;
        TabellaBilancio dopo;
    } casi[] = {
        { "nothing to sort", tabellaDi({ { "00002", 2, "B" }, { "00001", 1, "A" } }), 0,
            tabellaDi({ { "00002", 2, "B" }, { "00001", 1, "A" } }) },
        { "one entry", tabellaDi({ { "00002", 2, "B" }, { "00001", 1, "A" } }), 1,
            tabellaDi({ { "00002", 2, "B" }, { "00001", 1, "A" } }) },
        { "all empty", tabellaDi({ { "00003", 3, "" }, { "00001", 1, "" }, { "00002", 2, "" } }), 3,
            tabellaDi({ { "00003", 3, "" }, { "00001", 1, "" }, { "00002", 2, "" } }) },
        { "already sorted",
            tabellaDi({ { "00001", 1, "000010000100001" }, { "00002", 2, "000010000100002" },
                { "00003", 3, "000020000100003" } }),
            3,
            tabellaDi({ { "00001", 1, "000010000100001" }, { "00002", 2, "000010000100002" },
                { "00003", 3, "000020000100003" } }) },
        { "four codes",
            tabellaDi({ { "00011", 11, "000020000800011" }, { "00099", 99, "" },
                { "00005", 5, "000010000500000" }, { "00022", 22, "000010002100022" } }),
            4,
            tabellaDi({ { "00005", 5, "000010000500000" }, { "00022", 22, "000010002100022" },
                { "00011", 11, "000020000800011" }, { "00099", 99, "" } }) },
        { "equal codes keep their order, empties at the end in theirs",
            tabellaDi({ { "00009", 9, "" }, { "00002", 2, "B" }, { "00007", 7, "" },
                { "00003", 3, "A" }, { "00004", 4, "B" }, { "00001", 1, "A" } }),
            6,
            tabellaDi({ { "00003", 3, "A" }, { "00001", 1, "A" }, { "00002", 2, "B" },
                { "00004", 4, "B" }, { "00009", 9, "" }, { "00007", 7, "" } }) },
        { "by character code: lower case after digits and capitals, a prefix first",
            tabellaDi({ { "00001", 1, "a" }, { "00002", 2, "B1" }, { "00003", 3, "B" },
                { "00004", 4, "9" } }),
            4,
            tabellaDi({ { "00004", 4, "9" }, { "00003", 3, "B" }, { "00002", 2, "B1" },
                { "00001", 1, "a" } }) },
        { "by code point: a fullwidth letter before a character past U+FFFF",
            tabellaDi({ { "00001", 1, "\U0001F600" }, { "00002", 2, "\uFF21" } }), 2,
            tabellaDi({ { "00002", 2, "\uFF21" }, { "00001", 1, "\U0001F600" } }) },
        { "entries above the count untouched",
            tabellaDi({ { "00003", 3, "C" }, { "00002", 2, "B" }, { "00009", 9, "0" },
                { "00001", 1, "A" } }),
            2,
            tabellaDi({ { "00002", 2, "B" }, { "00003", 3, "C" }, { "00009", 9, "0" },
                { "00001", 1, "A" } }) },
    };
    for (const auto& c : casi) {
        TabellaBilancio t = c.prima;
        // The count is overwritten after the table is built, so that a case can declare fewer
        // entries than it holds, down to zero.
        t.NumeroConti = c.numero;
        OrdinaConti(t);
        // The count and the three lists are checked separately. They are parallel lists, so a sort
        // that moved the codes but left the balances or account numbers in place would attach
        // amounts to the wrong accounts.
        EXPECT_EQ(t.NumeroConti, c.numero) << c.caso;
        EXPECT_EQ(t.ContiBilancio, c.dopo.ContiBilancio) << c.caso;
        EXPECT_EQ(t.SaldiBilancio, c.dopo.SaldiBilancio) << c.caso;
        EXPECT_EQ(t.CodiciBilancio, c.dopo.CodiciBilancio) << c.caso;
    }
}

// The customers' total first with no group heading, each run of sub-accounts under its conto's
// description, zero balances nowhere, an opening balance with no movement listed.
TEST_F(Bilancio, DalPianoDeiConti)
{
    saldiProva();
    const QList<QStringList> p = dalPiano();
    ASSERT_EQ(p.size(), 4);
    // Assets are 1,000,000 + 250,000 = 1,250,000. The liabilities below add up to 400,000 + 50,000
    // + 300,000 = 750,000, so the profit that balances them is 500,000, printed on the smaller
    // side.
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList { kAttivita, voce("Crediti clienti", "1.000.000"), "Cassa",
                voce("Cassa contanti", "250.000"), kRegolaBreve,
                voce("Totale a pareggio", "1.250.000") }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, voce("Debiti verso fornitori", "400.000"), "Banche",
                voce("Banca Popolare", "50.000"), "Debiti diversi", voce("Erario", "300.000"),
                kRegolaBreve, voce("Utile d'esercizio", "500.000"), kRegolaBreve,
                voce("Totale a pareggio", "1.250.000") }));
    // The result here is 600,000 - 150,000 = 450,000, not the 500,000 of the first section: the
    // two sections are balanced independently and the fixture deliberately gives them different
    // results.
    EXPECT_EQ(righe(p.at(2)),
        righe(pp(3, 24)
            + QStringList { kCosti, "Spese generali", voce("Cancelleria", "150.000"), kRegolaBreve,
                voce("Utile d'esercizio", "450.000"), kRegolaBreve,
                voce("Totale a pareggio", "600.000") }));
    EXPECT_EQ(righe(p.at(3)),
        righe(pp(4, 25)
            + QStringList { kRicavi, "Vendite", voce("Vendite merci", "600.000"), kRegolaBreve,
                voce("Totale a pareggio", "600.000") }));
    // The heading is spelled out here in full, because the comparisons above build both the
    // expected heading and its padding with a helper; an error shared by helper and print would
    // otherwise pass.
    EXPECT_EQ(p.at(0).at(1),
        QStringLiteral("Data: 30/06/2001                    SITUAZIONE PATRIMONIALE              "
                       "               Pag.  1"));
    EXPECT_EQ(p.at(0).at(1).size(), 95);
    // One character less than the other pages, from the 24 blanks before the title instead of 25.
    EXPECT_EQ(p.at(2).at(1).size(), 94);
    EXPECT_EQ(p.at(3).at(1).size(), 95);
    EXPECT_EQ(p.at(0).at(6).size(), 45);
}

TEST_F(Bilancio, TuttiISaldiAZeroDannoQuattroPagineVuote)
{
    pianoProva();
    const QList<QStringList> p = dalPiano();
    ASSERT_EQ(p.size(), 4);
    // In lire a zero total prints as blanks, not as 0. In euro the same empty sheet shows 0,00, so
    // the two currencies need different expected lines.
    const QString totale = voce("Totale a pareggio", "");
    EXPECT_EQ(righe(p.at(0)), righe(sp(1) + QStringList { kAttivita, kRegolaBreve, totale }));
    EXPECT_EQ(righe(p.at(1)), righe(sp(2) + QStringList { kPassivita, kRegolaBreve, totale }));
    EXPECT_EQ(righe(p.at(2)), righe(pp(3, 24) + QStringList { kCosti, kRegolaBreve, totale }));
    EXPECT_EQ(righe(p.at(3)), righe(pp(4, 25) + QStringList { kRicavi, kRegolaBreve, totale }));
    // Checks the helper itself: 17 characters of text and 28 blanks make up the full 45-column
    // line.
    EXPECT_EQ(totale, QStringLiteral("Totale a pareggio") + QString(28, QLatin1Char(' ')));
}

// Each section decides its result from its own totals.
TEST_F(Bilancio, LeRigheDiChiusuraPerSegnoDellaDifferenza)
{
    pianoProva();
    // The balancing line goes on the side with the lower total, and both sides then show the
    // higher one. In the first case cash of 100 against a debt of 300 gives a loss of 200 under
    // assets, while costs of 200 against sales of 500 give a profit of 300 under costs. Equal
    // totals, as in the second case, give no result line. The third case turns both signs round.
    const struct {
        double cassa, erario, cancelleria, vendite;
        QStringList attivita, passivita, costi, ricavi;
    } casi[] = {
        { 100, -300, 200, -500,
            { voce("Perdita d'esercizio", "200"), kRegolaBreve, voce("Totale a pareggio", "300") },
            { voce("Totale a pareggio", "300") },
            { voce("Utile d'esercizio", "300"), kRegolaBreve, voce("Totale a pareggio", "500") },
            { voce("Totale a pareggio", "500") } },
        { 300, -300, 500, -500, { voce("Totale a pareggio", "300") },
            { voce("Totale a pareggio", "300") }, { voce("Totale a pareggio", "500") },
            { voce("Totale a pareggio", "500") } },
        { 900, -300, 800, -500, { voce("Totale a pareggio", "900") },
            { voce("Utile d'esercizio", "600"), kRegolaBreve, voce("Totale a pareggio", "900") },
            { voce("Totale a pareggio", "800") },
            { voce("Perdita d'esercizio", "300"), kRegolaBreve,
                voce("Totale a pareggio", "800") } },
    };
    for (const auto& c : casi) {
        // The balances are replaced, not added to, so the chart can be reused between cases: after
        // 100 and then 300, cash stands at 300.
        saldo("00010", c.cassa);
        saldo("00017", c.erario);
        saldo("00012", c.cancelleria);
        saldo("00015", c.vendite);
        const QList<QStringList> p = dalPiano();
        ASSERT_EQ(p.size(), 4);
        const QStringList attese[] = { c.attivita, c.passivita, c.costi, c.ricavi };
        for (int i = 0; i < 4; ++i) {
            const QStringList& pagina = p.at(i);
            // Only what follows the first short rule is compared, since the account lines differ
            // by case. If the rule were absent, indexOf would give -1 and the whole page would be
            // compared, which fails instead of passing unnoticed.
            EXPECT_EQ(righe(pagina.mid(pagina.indexOf(kRegolaBreve) + 1)), righe(attese[i]))
                << "page " << i + 1 << ", cash " << c.cassa;
        }
    }
}

// A page breaks only after an account line, closes with the long rule and goes on under the
// five heading lines with the line counter at 5; the group heading is not repeated and the page
// numbers run on through both sections.
TEST_F(Bilancio, InterruzioneDiPagina)
{
    pianoProva();
    for (int n = 1; n <= 5; ++n) {
        // For n = 1 this gives account 00021 with code 000010000300021, and cost account 00031
        // with code 000080000900031. The last digits rise with n, so code order is also the order
        // of the descriptions.
        const QByteArray numero = "0002" + QByteArray::number(n);
        const QByteArray cassa = "000010000300" + numero.right(3);
        const QByteArray costo = "000080000900" + QByteArray::number(30 + n).rightJustified(3, '0');
        const QByteArray nCosto = "000" + QByteArray::number(30 + n);
        // The records take plain character pointers, so the byte arrays they point into are kept
        // as named variables that live until scriviConto has returned.
        const QByteArray dCassa = "Cassa " + QByteArray::number(n);
        const QByteArray dCosto = "Costo " + QByteArray::number(n);
        scriviConto(
            { numero.constData(), cassa.constData(), dCassa.constData(), "s", "p", double(n) });
        scriviConto({ nCosto.constData(), costo.constData(), dCosto.constData(), "s", "e",
            double(10 * n) });
    }
    // Sales equal the costs, 10 + 20 + 30 + 40 + 50 = 150, so that the second section closes
    // without a result line.
    saldo("00015", -150);
    // With a limit of 8, the break comes after line nine: five heading lines, section title, group
    // heading and two accounts. The first account ends on line eight and does not break the page.
    // The next page ends its third account on line eight too, and so goes straight on to its
    // closing lines.
    gRighePagina = 8;
    const QList<QStringList> p = dalPiano();
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList {
                kAttivita, "Cassa", voce("Cassa 1", "1"), voce("Cassa 2", "2"), kRegola }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { voce("Cassa 3", "3"), voce("Cassa 4", "4"), voce("Cassa 5", "5"),
                kRegolaBreve, voce("Totale a pareggio", "15") }));
    EXPECT_EQ(righe(p.at(2)),
        righe(sp(3)
            + QStringList { kPassivita, kRegolaBreve, voce("Utile d'esercizio", "15"), kRegolaBreve,
                voce("Totale a pareggio", "15") }));
    EXPECT_EQ(righe(p.at(3)),
        righe(pp(4, 24)
            + QStringList {
                kCosti, "Spese generali", voce("Costo 1", "10"), voce("Costo 2", "20"), kRegola }));
    // A continued costs page has 25 blanks before its title, unlike the page it continues, which
    // has 24.
    EXPECT_EQ(righe(p.at(4)),
        righe(pp(5, 25)
            + QStringList { voce("Costo 3", "30"), voce("Costo 4", "40"), voce("Costo 5", "50"),
                kRegolaBreve, voce("Totale a pareggio", "150") }));
    EXPECT_EQ(righe(p.at(5)),
        righe(pp(6, 25)
            + QStringList { kRicavi, "Vendite", voce("Vendite merci", "150"), kRegolaBreve,
                voce("Totale a pareggio", "150") }));
}

// An amount wider than its column keeps every digit; a long description is cut at its column.
TEST_F(Bilancio, ImportiLarghiEDescrizioniLunghe)
{
    pianoProva();
    // The same account number as the fixture's cash account, so the record is rewritten and the
    // page still has a single line under its heading.
    scriviConto({ "00010", "000010000300010", "Cassa contanti della sede centrale di Milano", "s",
        "p", 1234567890123.0 });
    const QList<QStringList> p = dalPiano();
    ASSERT_EQ(p.size(), 4);
    // The description stops at column 30 and the amount follows at once, with no blank between.
    // Its 17 characters do not fit the 15-column field, so the line grows to 47 characters rather
    // than losing digits.
    EXPECT_EQ(p.at(0).at(7).toStdString(), "Cassa contanti della sede cent1.234.567.890.123");
    EXPECT_EQ(p.at(0).at(9).toStdString(), "Totale a pareggio             1.234.567.890.123");
}

// Every account of the chart has its entry: no table limit.
TEST_F(Bilancio, PiuDiDuemilaConti)
{
    pianoProva();
    // The 2,100 writes are grouped in a single transaction, which has to be closed before the
    // print reads the chart. Both ends are asserted, since without the records the rest of the
    // test would have nothing to check.
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= 2100; ++n) {
        const QByteArray numero = QByteArray::number(20000 + n);
        // Ten fixed characters and the five digits of the number make a code of 15 characters,
        // like the fixture's, which places the accounts under the same group as the cash account.
        const QByteArray codice = "0000100003" + numero;
        scriviConto({ numero.constData(), codice.constData(), "Conto", "s", "p", 1 });
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    const QList<QStringList> p = dalPiano();
    const QString utile = voce("Utile d'esercizio", "2.100");
    // With no liabilities the profit equals the 2,100 accounts of 1 lira each. It is searched for
    // on all the pages, because the page it falls on depends on the page length.
    ASSERT_TRUE(
        std::any_of(p.begin(), p.end(), [&](const QStringList& r) { return r.contains(utile); }));
    qsizetype linee = 0;
    for (const QStringList& pagina : p) linee += pagina.count(voce("Conto", "1"));
    // The total alone could be right even if lines were missing from the paper, so the printed
    // lines are counted as well.
    EXPECT_EQ(linee, 2100);
}

// Journal lines up to the date, by account: customers, suppliers and agents in one line each,
// placed by their conto's code among the sub-accounts.
TEST_F(Bilancio, DaiMovimenti)
{
    pianoProva();
    righeProva();
    riga("20010105", "00019", 10, 0);
    riga("20010110", "00003", 12345, 0); // a conto: counted nowhere
    riga("20010110", "00099", 5000, 0); // no such account: counted nowhere
    const QList<QStringList> p = daiMovimenti();
    ASSERT_EQ(p.size(), 4);
    // Customers stand between the banks and the other credits here, while in a print from the
    // chart they come first. The total is 1,000 + 40,000 + 70 + 10 = 41,080; the 12,345 and 5,000
    // posted above are absent from it.
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList { kAttivita, "Cassa", voce("Cassa contanti", "1.000"), "Banche",
                voce("Banca Popolare", "40.000"), voce("Crediti clienti", "70"), "Crediti diversi",
                voce("Anticipi", "10"), kRegolaBreve, voce("Totale a pareggio", "41.080") }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, voce("Debiti verso fornitori", "500"), "Debiti diversi",
                voce("Erario", "150"), kRegolaBreve, voce("Utile d'esercizio", "40.430"),
                kRegolaBreve, voce("Totale a pareggio", "41.080") }));
    EXPECT_EQ(righe(p.at(2)),
        righe(pp(3, 24)
            + QStringList { kCosti, "Spese generali", voce("Cancelleria", "250"), kRegolaBreve,
                voce("Utile d'esercizio", "1.250"), kRegolaBreve,
                voce("Totale a pareggio", "1.500") }));
    EXPECT_EQ(righe(p.at(3)),
        righe(pp(4, 25)
            + QStringList { kRicavi, "Vendite", voce("Vendite merci", "1.500"), kRegolaBreve,
                voce("Totale a pareggio", "1.500") }));
    // Lines that count nowhere are skipped silently: a posting to an unknown account must not
    // raise a message.
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// Customers in credit: one line on the liabilities side, before the suppliers' by its code.
TEST_F(Bilancio, ClientiInAvereDaiMovimenti)
{
    pianoProva();
    riga("20010110", "00050", 0, 100);
    riga("20010201", "00051", 30, 0);
    riga("20010301", "00052", 0, 500);
    riga("20010301", "00053", 20, 0);
    const QList<QStringList> p = daiMovimenti();
    ASSERT_EQ(p.size(), 4);
    // Customers net to -100 + 30 = -70 and so leave the assets altogether. What remains is 20 of
    // agents against 70 + 500 = 570, hence a loss of 550. Customers and suppliers are judged by
    // the sign of their whole total, not account by account.
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList { kAttivita, voce("Agenti", "20"), kRegolaBreve,
                voce("Perdita d'esercizio", "550"), kRegolaBreve,
                voce("Totale a pareggio", "570") }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, voce("Crediti clienti", "70"),
                voce("Debiti verso fornitori", "500"), kRegolaBreve,
                voce("Totale a pareggio", "570") }));
}

TEST_F(Bilancio, UnGiornaleSenzaRigheNellaData)
{
    pianoProva();
    // Dated one day past the limit, so the journal is not empty but contributes nothing. The four
    // pages still have to come out, with their closing lines.
    riga("20010701", "00010", 999, 0);
    const QList<QStringList> p = daiMovimenti();
    ASSERT_EQ(p.size(), 4);
    const QString totale = voce("Totale a pareggio", "");
    EXPECT_EQ(righe(p.at(0)), righe(sp(1) + QStringList { kAttivita, kRegolaBreve, totale }));
    EXPECT_EQ(righe(p.at(3)), righe(pp(4, 25) + QStringList { kRicavi, kRegolaBreve, totale }));
}

// An account whose read fails gives no balance sheet, whichever it is: the drawing stops at the
// first failure, which is told once, and no line goes out without its description.
TEST_F(Bilancio, UnaVoceIlleggibileNonDaIlBilancio)
{
    // Balances and journal lines are both present, so the same data serve the cases of either
    // source and each has an entry to print when the read fails.
    saldiProva();
    riga("20010115", "00017", 0, 200);
    riga("20010115", "00010", 200, 0);
    const struct {
        const char* nome;
        FonteBilancio fonte;
        // The count decides which read fails: with 1, the first goes through and the second fails.
        // The case of the first printed entry has to get past the three conti and the pass over
        // the chart, so its count is computed from the size of kPianoProva and keeps up when the
        // fixture grows.
        int letture; // the reads of pc before the one that fails
        QString segnalazione;
    } casi[] = {
        { "conto dei fornitori", FonteBilancio::PianoDeiConti, 1,
            QStringLiteral("lettura dati/piano conti/1029") },
        { "prima voce stampata", FonteBilancio::PianoDeiConti,
            3 + 1 + int(std::size(kPianoProva)) + 1,
            QStringLiteral("lettura dati/piano conti/1031") },
        // After the one pass over the chart.
        { "prima voce dai movimenti", FonteBilancio::Movimenti, 1,
            QStringLiteral("lettura dati/piano conti/1036") },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh responder for each case collects that case's messages alone, so reports of an
        // earlier round cannot satisfy or spoil the checks.
        RisponditoreProva r;
        vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14, c.letture);
        stampa(c.fonte);
        // The failure is cleared before anything else is read, otherwise it could reach the next
        // case.
        vmx::prova::Azzera();
        EXPECT_FALSE(completo);
        // The number at the end of the report differs in each case, so this check tells which read
        // failed and not merely that one did.
        EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
        // The single failure accounts for two texts in all. A further message, for instance from a
        // print that carried on after the failure, would raise the number.
        EXPECT_EQ(r.testi().size(), 2) << righe(r.testi());
    }
}

// A group heading whose record is missing prints empty, and the balance sheet goes on.
TEST_F(Bilancio, GruppoMancanteStampatoVuoto)
{
    pianoProva();
    riga("20010115", "00017", 0, 200);
    riga("20010115", "00010", 200, 0);
    // This is the record that gives the heading over the tax account. Only the description is
    // lost: the account keeps its line and its amount, under an empty line where the heading would
    // be.
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00016")), 0);
    const QList<QStringList> p = daiMovimenti();
    // A record that is not there is different from a read that fails: here the print still reports
    // success and shows no message, while a failed read makes it return false.
    EXPECT_TRUE(completo);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, QString(), voce("Erario", "200"), kRegolaBreve,
                voce("Totale a pareggio", "200") }));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// A pass over the chart or the journal that fails gives no balance sheet: the drawing stops,
// and the read is told.
TEST_F(Bilancio, UnaLetturaFallitaDelPianoODelGiornaleNonDaIlBilancio)
{
    pianoProva();
    riga("20010115", "00010", 200, 0);
    riga("20010116", "00010", 300, 0);
    riga("20010115", "00011", 50, 0);
    const struct {
        // The archive whose reads fail, by its short name. The chart appears twice because either
        // source passes over it, and the same report is expected both ways.
        const char* archivio;
        FonteBilancio fonte;
        QString segnalazione;
    } casi[] = {
        { "pc", FonteBilancio::Movimenti, QStringLiteral("lettura dati/piano conti/3147") },
        { "mc", FonteBilancio::Movimenti, QStringLiteral("lettura dati/mov. contabili/3148") },
        { "pc", FonteBilancio::PianoDeiConti, QStringLiteral("lettura dati/piano conti/3147") },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.segnalazione.toStdString());
        RisponditoreProva r;
        // The chart's scan from the journal comes at once; from the chart, after the three
        // conti.
        vmx::prova::Fallisci(vmx::Chiamata::Get, QLatin1String(c.archivio), 14,
            c.fonte == FonteBilancio::PianoDeiConti ? 4 : 0);
        stampa(c.fonte);
        vmx::prova::Azzera();
        EXPECT_FALSE(completo);
        EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
    }
    // With the failure cleared, the same fixture prints to the end. This shows that the stopped
    // prints left nothing behind, such as a journal still open, that would block the next one.
    stampa(FonteBilancio::Movimenti);
    EXPECT_TRUE(completo);
}

// A journal written out of account order, whose accounts tie on their codes, with lines that
// count nowhere (another year, past the date, out of the account-and-date index, a conto, an
// account missing, a sum of zero), an account named with a blank after its number, and lines
// posted straight to the suppliers' conto made a sub-account.
TEST_F(Bilancio, DaiMovimentiInOrdineSparso)
{
    pianoProva();
    // The suppliers' conto becomes a sub-account, so lines posted straight to it count. Its 900
    // joins the 500 of the supplier below in one line of 1.400.
    scriviConto({ "00006", "000020000600000", "Debiti verso fornitori", "s", "p" });
    // Two accounts with no code: they sort after the coded ones and share one empty heading. B is
    // printed before A, following the account numbers 00030 and 00031, though its journal line is
    // written later.
    scriviConto({ "00030", "", "Conto senza codice B", "s", "p" });
    scriviConto({ "00031", "", "Conto senza codice A", "s", "p" });
    // Shares its code with account 00012, as 00033 does with 00015. On such ties the account
    // number decides: Cancelleria prints before Carta although its only line is dated later and
    // written later.
    scriviConto({ "00032", "000080000900012", "Carta", "s", "e" });
    scriviConto({ "00033", "000130001400015", "Vendite servizi", "s", "e" });
    riga("20010620", "00033", 0, 800);
    riga("20010301", "00031", 250, 0);
    riga("20010110", "00050", 100, 0);
    riga("20010215", "00032", 40, 0);
    riga("20010105", "00030", 75, 0);
    riga("20010201", "00051", 0, 30);
    riga("20010301", "00052", 0, 500);
    riga("20010630", "00012", 60, 0);
    riga("20010115", "00006", 0, 900);
    riga("20010301", "00053", 20, 0);
    riga("20010101", "00011", 40000, 0, "ap");
    riga("20010410", "00010", 1000, 0);
    // The blank makes this a different account as far as the sums go: its 5 lire are not added to
    // the 1,000 but print on a line of their own, with the same description.
    riga("20010410", "00010 ", 5, 0);
    // The empty last argument keeps this line out of the index, so cash stays at 1,000 and does
    // not become 1,003.
    riga("20010411", "00010", 3, 0, "mg", "");
    riga("20010701", "00010", 999, 0);
    riga("20000315", "00010", 777, 0);
    riga("20010115", "00017", 0, 200);
    // This line and the next cancel out, and an account whose sum is zero must leave neither a
    // line nor a heading on the page.
    riga("20010116", "00019", 100, 0);
    riga("20010117", "00019", 0, 100);
    riga("20010110", "00003", 12345, 0);
    riga("20010110", "00099", 5000, 0);
    riga("20010120", "00015", 0, 2000);
    riga("20010630", "00015", 500, 0, "ce");
    riga("20010121", "00032", 0, 15);
    riga("20010122", "00050", 0, 40);

    // Whole pages are compared as text, with a bar closing each line, so that trailing blanks
    // count too. The heading line made of a single blank would otherwise be impossible to tell
    // from an empty one.
    EXPECT_EQ(testoPagine(daiMovimenti()), kBilancioSparsoLire);
    EXPECT_EQ(testoPagine(inEuro(FonteBilancio::Movimenti)), kBilancioSparsoEuro);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// At 2000 lire to the euro a journal entry's sum is converted once, a stored balance each on its
// own; a section total is the sum of the printed amounts.
TEST_F(Bilancio, InEuroIlMomentoDellaConversione)
{
    // A round rate puts the amounts exactly on half a cent: 1,010 lire are 0,505 euro. From the
    // journal the two lines are added first, and 2,020 lire give 1,01; converting them singly
    // would give 1,02. From the chart the two accounts round to 0,51 each, and the total is 1,02,
    // although their lire together would be 1,01.
    gCambioEuro = 2000;
    pianoProva();
    riga("20010110", "00010", 1010, 0);
    riga("20010111", "00010", 1010, 0);
    saldo("00010", 1010);
    saldo("00011", 1010);
    const struct {
        FonteBilancio fonte;
        QStringList attivita;
    } casi[] = {
        { FonteBilancio::Movimenti,
            { kAttivita, "Cassa", voce("Cassa contanti", "1,01"), kRegolaBreve,
                voce("Totale a pareggio", "1,01") } },
        { FonteBilancio::PianoDeiConti,
            { kAttivita, "Cassa", voce("Cassa contanti", "0,51"), "Banche",
                voce("Banca Popolare", "0,51"), kRegolaBreve, voce("Totale a pareggio", "1,02") } },
    };
    for (const auto& c : casi) {
        const QList<QStringList> p = inEuro(c.fonte);
        ASSERT_EQ(p.size(), 4);
        EXPECT_EQ(righe(p.at(0)), righe(sp(1) + c.attivita));
    }
}

// Customers, suppliers and agents one line each by their euro sign, nowhere at 0; an account
// whose euro amount is 0 nowhere; the limit inclusive; the chart's opening balance not counted,
// the opening entry counted.
TEST_F(Bilancio, InEuroDaiMovimenti)
{
    pianoProva();
    righeProva();
    // At 5 lire the agents' total rounds to 0,00, and the 9 lire of the next line do the same. In
    // lire both would be listed; here not even the group heading of the second may appear.
    riga("20010301", "00053", 5, 0); // 0,00 in euro
    riga("20010105", "00019", 9, 0); // likewise
    const QList<QStringList> p = inEuro(FonteBilancio::Movimenti);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList { kAttivita, "Cassa", voce("Cassa contanti", "0,52"), "Banche",
                voce("Banca Popolare", "20,66"), voce("Crediti clienti", "0,04"), kRegolaBreve,
                voce("Totale a pareggio", "21,22") }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, voce("Debiti verso fornitori", "0,26"), "Debiti diversi",
                voce("Erario", "0,08"), kRegolaBreve, voce("Utile d'esercizio", "20,88"),
                kRegolaBreve, voce("Totale a pareggio", "21,22") }));
    // The result is the difference of the printed totals, 0,77 - 0,13 = 0,64. Converting the lire
    // difference of 1,250 would give 0,65 and the column would no longer add up.
    EXPECT_EQ(righe(p.at(2)),
        righe(pp(3, 24)
            + QStringList { kCosti, "Spese generali", voce("Cancelleria", "0,13"), kRegolaBreve,
                voce("Utile d'esercizio", "0,64"), kRegolaBreve,
                voce("Totale a pareggio", "0,77") }));
    EXPECT_EQ(righe(p.at(3)),
        righe(pp(4, 25)
            + QStringList { kRicavi, "Vendite", voce("Vendite merci", "0,77"), kRegolaBreve,
                voce("Totale a pareggio", "0,77") }));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// Nothing to list: four pages, each closed by a balancing line of 0,00.
TEST_F(Bilancio, InEuroSenzaImportiPagineConPareggioAZero)
{
    pianoProva();
    riga("20010701", "00010", 999, 0);
    // Unlike the lire print, where a zero total is left blank, the euro print writes it out.
    const QString totale = voce("Totale a pareggio", "0,00");
    for (FonteBilancio fonte : { FonteBilancio::Movimenti, FonteBilancio::PianoDeiConti }) {
        const QList<QStringList> p = inEuro(fonte);
        ASSERT_EQ(p.size(), 4);
        EXPECT_EQ(righe(p.at(0)), righe(sp(1) + QStringList { kAttivita, kRegolaBreve, totale }));
        EXPECT_EQ(righe(p.at(1)), righe(sp(2) + QStringList { kPassivita, kRegolaBreve, totale }));
        EXPECT_EQ(righe(p.at(2)), righe(pp(3, 24) + QStringList { kCosti, kRegolaBreve, totale }));
        EXPECT_EQ(righe(p.at(3)), righe(pp(4, 25) + QStringList { kRicavi, kRegolaBreve, totale }));
    }
}

// The stored balances, each converted as read: the opening balance with no movement listed;
// the customers' and suppliers' totals by their sign, with no group heading.
TEST_F(Bilancio, InEuroDalPianoDeiConti)
{
    saldiProva();
    const QList<QStringList> p = inEuro(FonteBilancio::PianoDeiConti);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(righe(p.at(0)),
        righe(sp(1)
            + QStringList { kAttivita, voce("Crediti clienti", "516,46"), "Cassa",
                voce("Cassa contanti", "129,11"), kRegolaBreve,
                voce("Totale a pareggio", "645,57") }));
    EXPECT_EQ(righe(p.at(1)),
        righe(sp(2)
            + QStringList { kPassivita, voce("Debiti verso fornitori", "206,58"), "Banche",
                voce("Banca Popolare", "25,82"), "Debiti diversi", voce("Erario", "154,94"),
                kRegolaBreve, voce("Utile d'esercizio", "258,23"), kRegolaBreve,
                voce("Totale a pareggio", "645,57") }));
    // Again the result follows from the printed amounts: 309,87 - 77,47 = 232,40, whereas 450,000
    // lire converted directly would be 232,41.
    EXPECT_EQ(righe(p.at(2)),
        righe(pp(3, 24)
            + QStringList { kCosti, "Spese generali", voce("Cancelleria", "77,47"), kRegolaBreve,
                voce("Utile d'esercizio", "232,40"), kRegolaBreve,
                voce("Totale a pareggio", "309,87") }));

    // Both signs are turned round, so suppliers in debit move to the assets and customers in
    // credit to the liabilities. They keep their place ahead of the first group heading, on
    // whichever side they land.
    saldo("00005", -1000000);
    saldo("00006", 400000);
    const QList<QStringList> q = inEuro(FonteBilancio::PianoDeiConti);
    ASSERT_EQ(q.size(), 4);
    // Skips the five heading lines and takes the section title with the two lines after it, enough
    // to see the side and the position of the total.
    EXPECT_EQ(q.at(0).mid(5, 3),
        QStringList({ kAttivita, voce("Debiti verso fornitori", "206,58"), "Cassa" }));
    EXPECT_EQ(q.at(1).mid(5, 3),
        QStringList({ kPassivita, voce("Crediti clienti", "516,46"), "Banche" }));

    // Only the customers are put back, so both totals are now in debit. They share the assets
    // page, customers first, still with no heading of their own.
    saldo("00005", 1000000);
    const QList<QStringList> r = inEuro(FonteBilancio::PianoDeiConti);
    EXPECT_EQ(r.at(0).mid(5, 4),
        QStringList({ kAttivita, voce("Crediti clienti", "516,46"),
            voce("Debiti verso fornitori", "206,58"), "Cassa" }));
}

// The same fixture in lire and in euro, from each source and with pages short enough to break:
// the pages differ only in their amounts.
TEST_F(Bilancio, InEuroLePagineDifferisconoSoloNegliImporti)
{
    // The order matters for the bank: righeProva rewrites its record, so in the chart it ends at
    // 1,000,000 in debit and prints among the assets, not at -50,000 among the liabilities.
    saldiProva();
    righeProva();
    // In lire the amount column may be empty or hold digits and points. The euro pattern demands a
    // comma and two decimals, so an amount left in lire would not match it.
    const QRegularExpression importoLire(QStringLiteral("^ *[0-9.]*$"));
    const QRegularExpression importoEuro(QStringLiteral("^ *[0-9.]*[0-9],[0-9][0-9]$"));
    // The long page keeps sections together and the short one forces breaks, so the comparison
    // also covers where pages end: converting the amounts must not move a line to another page.
    for (int lunghezza : { 65, 7 }) {
        gRighePagina = lunghezza;
        for (FonteBilancio fonte : { FonteBilancio::Movimenti, FonteBilancio::PianoDeiConti }) {
            const QList<QStringList> lire = stampa(fonte);
            const QList<QStringList> euro = inEuro(fonte);
            ASSERT_EQ(lire.size(), euro.size()) << lunghezza;
            int importi = 0;
            for (qsizetype n = 0; n < lire.size(); ++n) {
                ASSERT_EQ(lire.at(n).size(), euro.at(n).size()) << "page " << n + 1;
                for (qsizetype i = 0; i < lire.at(n).size(); ++i) {
                    const QString& l = lire.at(n).at(i);
                    const QString& e = euro.at(n).at(i);
                    // Identical lines are headings, rules and titles, which carry no amount.
                    // Whatever differs must be an entry line, with the same description in its
                    // first 30 columns.
                    if (l == e) continue;
                    ++importi;
                    ASSERT_EQ(l.size(), 45) << l.toStdString();
                    ASSERT_EQ(e.size(), 45) << e.toStdString();
                    EXPECT_EQ(l.left(30), e.left(30));
                    EXPECT_TRUE(importoLire.match(l.mid(30)).hasMatch()) << l.toStdString();
                    EXPECT_TRUE(importoEuro.match(e.mid(30)).hasMatch()) << e.toStdString();
                }
            }
            // Guards against an empty comparison: if the euro print came out in lire, the lines
            // would be equal, the loop would skip them and nothing above would fail.
            EXPECT_GT(importi, 10);
        }
    }
    // With short pages a conto's heading is not repeated on the next page.
    scriviConto({ "00020", "000010000300020", "Cassa sede", "s", "p", 100000 });
    // The page length is still 7, left by the last round of the loop. The first page breaks after
    // the cash line, once past the limit, and the new account of the same group opens the next
    // page without the heading "Cassa".
    const QList<QStringList> p = inEuro(FonteBilancio::PianoDeiConti);
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p.at(0).mid(6),
        QStringList({ voce("Crediti clienti", "516,46"), "Cassa", voce("Cassa contanti", "129,11"),
            kRegola }));
    EXPECT_EQ(p.at(1).mid(5, 2), QStringList({ voce("Cassa sede", "51,65"), "Banche" }));
}

// Sums of cents are kept to the cent: 0,10 + 0,20 against 0,30 balance, with no result line of
// 0,00.
TEST_F(Bilancio, InEuroTotaliUgualiSenzaRisultato)
{
    // At this rate the three balances are exactly 0,10, 0,20 and 0,30. In binary floating point
    // 0.1 + 0.2 is slightly more than 0.3, so totals compared without rounding to the cent would
    // differ and bring out a result line of 0,00.
    gCambioEuro = 2000;
    pianoProva();
    saldo("00010", 200);
    saldo("00011", 400);
    saldo("00017", -600);
    const QList<QStringList> p = inEuro(FonteBilancio::PianoDeiConti);
    ASSERT_EQ(p.size(), 4);
    // Taking everything from the short rule to the end of the page proves that just two lines
    // close it, with no result line between them.
    EXPECT_EQ(p.at(0).mid(p.at(0).indexOf(kRegolaBreve)),
        QStringList({ kRegolaBreve, voce("Totale a pareggio", "0,30") }));
    EXPECT_EQ(p.at(1).mid(p.at(1).indexOf(kRegolaBreve)),
        QStringList({ kRegolaBreve, voce("Totale a pareggio", "0,30") }));
}
