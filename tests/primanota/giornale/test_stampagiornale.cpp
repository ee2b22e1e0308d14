/*
 * Checks the text of the journal prints at two levels: single lines built from a record in memory,
 * and whole pages drawn from a journal stored by the fixture. The page tests share one year of
 * fourteen lines, which each test writes first; a helper then runs the print's static drawing
 * function on a printer object of its own and turns its pages into one string, compared with a
 * constant. Any change of a line written for the year, of the page length or of a column width
 * therefore moves the expected pages, and one added line can touch all three of them.
 */
#include "primanota/giornale/stampagiornale.h"

#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "primanota/giornale/STMC1.h"
#include "stampe_prova.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The record both line tests start from, each changing the fields it is about. Credit and protocol
// are left at their defaults, and the second-line test relies on that credit printing as blanks.
RecMc rigaProva()
{
    RecMc r;
    r.datareg = QStringLiteral("20010302");
    // The padding zeros do not reach the print: the number comes out as 12, set to the right of
    // its column.
    r.numdoc = QStringLiteral("000012");
    r.datadoc = QStringLiteral("20010105");
    r.descrizione = QStringLiteral("Movimento");
    r.dare = 1500;
    return r;
}

// The first line: the lead, the dates, the document number in 7 and the protocol in 6.
TEST(RigheStampaGiornale, PrimaRiga)
{
    // Document number and protocol treat zero differently: an empty number prints as 0, while an
    // empty or all-zero protocol leaves its six places blank. An empty document date prints as two
    // slashes with no padding, so the protocol after it moves left, as in the last case.
    const struct {
        const char* numdoc;
        const char* datadoc;
        const char* protocollo;
        // Lead put before the date as it stands; it carries its own closing blank, and when empty
        // the line begins with the date.
        const char* capo;
        // Trailing blanks count: a blank protocol still ends the line with its six places.
        const char* attesa;
    } casi[] = {
        { "000012", "20010105", "", "", "02/03/2001     12 05/01/2001      " },
        { "", "20010105", "00000", "", "02/03/2001      0 05/01/2001      " },
        { "123456", "20010105", "12345", "0000007 ", "0000007 02/03/2001 123456 05/01/2001 12345" },
        { "000012", "", "00045", "000123 ", "000123 02/03/2001     12 //    45" },
    };
    for (const auto& c : casi) {
        // The expected line names the case in a failure, as the cases have no name of their own.
        SCOPED_TRACE(c.attesa);
        RecMc r = rigaProva();
        r.numdoc = QLatin1String(c.numdoc);
        r.datadoc = QLatin1String(c.datadoc);
        r.protocollo = QLatin1String(c.protocollo);
        EXPECT_EQ(giornale::RigaStampaA(QLatin1String(c.capo), r), QLatin1String(c.attesa));
    }
}

// Texts are cut at their column; an amount wider than its column keeps its digits and the line
// grows.
TEST(RigheStampaGiornale, SecondaRiga)
{
    RecMc r = rigaProva();
    const QString riga = giornale::RigaStampaB(r, QStringLiteral("Cassa"));
    // The widths add up to 97: 2 of indent, 37 of description (9 letters and 28 blanks), 30 of
    // account, 14 of debit and 14 of credit. The credit is zero here and prints as 14 blanks, not
    // as a 0.
    EXPECT_EQ(riga,
        QStringLiteral("  Movimento") + QString(28, QLatin1Char(' '))
            + QStringLiteral("Cassa").leftJustified(30) + QStringLiteral("         1.500")
            + QString(14, QLatin1Char(' ')));
    EXPECT_EQ(riga.size(), giornale::kLarghezzaStampa);

    // Three more letters than the 37 of the column; the account name below has five more than its
    // 30. Both are cut with no blank between them, so the two texts touch.
    r.descrizione = QString(40, QLatin1Char('d'));
    r.dare = 0;
    // Twelve digits and three dots make 15 characters, one more than the column of 14. The line
    // becomes 2 + 37 + 30 + 14 + 15 = 98, since losing a digit would print a wrong amount.
    r.avere = 123456789012;
    const QString lunga = giornale::RigaStampaB(r, QString(35, QLatin1Char('c')));
    EXPECT_EQ(lunga,
        QStringLiteral("  ") + QString(37, QLatin1Char('d')) + QString(30, QLatin1Char('c'))
            + QString(14, QLatin1Char(' ')) + QStringLiteral("123.456.789.012"));
    EXPECT_EQ(lunga.size(), 98);
}

// The pages of the prints of the year below, as the full journal records gave them.
const std::string kGiornaleAnno = R"--(@@ pagina 1
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
                                     GIORNALE CONTABILITA'|
ROSSI MARIO S.P.A.|
Via Roma 1|
Milano|
P.IVA 01234567890|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Numero  Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
0000042 01/02/2001 123456 05/01/2001      |
  Riga senza importi                   Caffè più forte                                           |
-------------------------------------------------------------------------------------------------|
0000043 01/02/2001     12 05/01/2001      |
  Movimento                            Banca Popolare                123.456.789.012              |
0000044 01/02/2001     12 05/01/2001      |
  Movimento                            Cassa                                       123.456.789.012|
-------------------------------------------------------------------------------------------------|
0000045 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                         5.000              |
-------------------------------------------------------------------------------------------------|
0000046 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Caffè più forte                          700              |
-------------------------------------------------------------------------------------------------|
0000047 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Fornitori diversi con un nome                        5.000|
-------------------------------------------------------------------------------------------------|
0000048 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                                         700|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totali progressivi |
Dare : 123.458.029.579|
Avere: 123.458.029.579|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
)--";

// Pages of the listing at 14 lines a page. A page closes after the journal line that takes its
// count past 14, headings and rules included: the second page stands at exactly 14 after the two
// lines of 1 February, so it takes one more and closes at 17, before its bottom border. A journal
// line is thus not split from its second row. The bar ending each row makes trailing blanks part
// of the comparison. Debit and credit totals differ by 50, the one-sided line of 31 December.
const std::string kPrimaNotaAnno = R"--(@@ pagina 1
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                           PRIMA NOTA                                 Pag.  1|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
10/01/2001      0 //      |
  Apertura dei conti con una descrizionCassa                              1.234.567              |
10/01/2001      0 //      |
  Apertura dei conti con una descrizionFornitori diversi con un nome                    1.234.567|
-------------------------------------------------------------------------------------------------|
31/01/2001      7 30/01/2001 12345|
  Caffè più zuccherato                 Banca Popolare                           300              |
31/01/2001      7 30/01/2001 12345|
  Caffè più zuccherato                 Cassa                                                  300|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 2
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                           PRIMA NOTA                                 Pag.  2|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
01/02/2001 123456 05/01/2001      |
  Riga senza importi                   Caffè più forte                                           |
-------------------------------------------------------------------------------------------------|
01/02/2001     12 05/01/2001      |
  Movimento                            Banca Popolare                123.456.789.012              |
01/02/2001     12 05/01/2001      |
  Movimento                            Cassa                                       123.456.789.012|
-------------------------------------------------------------------------------------------------|
15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                         5.000              |
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 3
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                           PRIMA NOTA                                 Pag.  3|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Caffè più forte                          700              |
-------------------------------------------------------------------------------------------------|
15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Fornitori diversi con un nome                        5.000|
-------------------------------------------------------------------------------------------------|
15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                                         700|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 4
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                           PRIMA NOTA                                 Pag.  4|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
31/12/2001     12 05/01/2001      |
  Movimento                            Cassa                                     50              |
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Totali periodo                    Totali progressivi |
Dare : 123.458.029.629            Dare : 123.458.029.629|
Avere: 123.458.029.579            Avere: 123.458.029.579|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
)--";

// The numbers follow the order of writing, not the dates: 11 is of 2002 and 12 of 2001. Number 1,
// of 31 December 2000, is left out, but its number is not given to another line. The third page
// opens without a rule because its first line belongs to the same registration as the last of the
// second page; a rule marks a change of registration, not a new page. This print has no totals.
const std::string kControlloAnno = R"--(@@ pagina 1
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                      CONTROLLO PRIMA NOTA                            Pag.  1|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
N.    Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
000002 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                         5.000              |
-------------------------------------------------------------------------------------------------|
000003 10/01/2001      0 //      |
  Apertura dei conti con una descrizionCassa                              1.234.567              |
000004 10/01/2001      0 //      |
  Apertura dei conti con una descrizionFornitori diversi con un nome                    1.234.567|
-------------------------------------------------------------------------------------------------|
000005 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Caffè più forte                          700              |
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 2
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                      CONTROLLO PRIMA NOTA                            Pag.  2|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
N.    Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
000006 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Fornitori diversi con un nome                        5.000|
-------------------------------------------------------------------------------------------------|
000007 15/03/2001      3 05/01/2001    45|
  Fattura acquisto                     Banca Popolare                                         700|
-------------------------------------------------------------------------------------------------|
000008 01/02/2001     12 05/01/2001      |
  Movimento                            Banca Popolare                123.456.789.012              |
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 3
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                      CONTROLLO PRIMA NOTA                            Pag.  3|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
N.    Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
000009 01/02/2001     12 05/01/2001      |
  Movimento                            Cassa                                       123.456.789.012|
-------------------------------------------------------------------------------------------------|
000010 01/02/2001 123456 05/01/2001      |
  Riga senza importi                   Caffè più forte                                           |
-------------------------------------------------------------------------------------------------|
000011 05/01/2002     12 05/01/2001      |
  Movimento                            Banca Popolare                             9              |
-------------------------------------------------------------------------------------------------|
000012 31/12/2001     12 05/01/2001      |
  Movimento                            Cassa                                     50              |
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
@@ pagina 4
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
Data: 15/06/2001                      CONTROLLO PRIMA NOTA                            Pag.  4|
ROSSI MARIO S.P.A.|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
N.    Data reg.    N. e data doc.   Prot.|
  Descrizione movimento                Conto                                   Dare         Avere|
-------------------------------------------------------------------------------------------------|
000013 31/01/2001      7 30/01/2001 12345|
  Caffè più zuccherato                 Banca Popolare                           300              |
000014 31/01/2001      7 30/01/2001 12345|
  Caffè più zuccherato                 Cassa                                                  300|
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯|
)--";

// Fixture of the page tests. A test writes the year, sets the page length if it needs a short one,
// then draws; the helper reads the page length when called, so setting it later has no effect.
class LetturaAnno : public ProvaStampeGiornale {
protected:
    // Lines written out of date order, around the year and the periods: registrations sharing
    // their date and document, documents and protocols of every shape, amounts of none and of
    // twelve digits, long and accented descriptions.
    void anno()
    {
        // The name is longer than its column of 30 and prints as far as "nome". Accounts 00050 and
        // 00051, used below, are not added here; the expected pages show them as Banca Popolare
        // and Cassa.
        conto(QStringLiteral("00060"), QStringLiteral("Fornitori diversi con un nome assai lungo"));
        // Accented letters check that columns are measured in characters: counted in UTF-8 bytes,
        // this name would be padded two places short.
        conto(QStringLiteral("00061"), QStringLiteral("Caffè più forte"));
        // The model record comes by value, so filling in date, accounts and amounts leaves the
        // caller's copy as it was and one model serves several lines. Without a model the line
        // takes the defaults of the test record.
        const auto scrivi = [this](const char* datareg, const char* numreg, const char* conto,
                                double dare, double avere, RigaProva p = {}) {
            p.datareg = QLatin1String(datareg);
            p.numreg = QLatin1String(numreg);
            p.conto = QLatin1String(conto);
            p.dare = dare;
            p.avere = avere;
            riga(p);
        };
        RigaProva fattura;
        fattura.numdoc = QStringLiteral("000003");
        fattura.protocollo = QStringLiteral("00045");
        fattura.descrizione = QStringLiteral("Fattura acquisto");
        RigaProva apertura;
        // Cleared, not left at the default, so that the pages show an empty number as 0 and an
        // empty date as two slashes.
        apertura.numdoc.clear();
        apertura.datadoc.clear();
        // Cut at 37 characters, in the middle of "descrizione", so the account name follows it
        // with no blank.
        apertura.descrizione = QStringLiteral("Apertura dei conti con una descrizione da tagliare");
        RigaProva pf;
        // On 1 February the two lines with this type print after the line of registration 4,
        // although they are written before it.
        pf.tipo = QStringLiteral("pf");
        RigaProva vuota;
        vuota.numdoc = QStringLiteral("123456");
        // Both amounts are zero: the line still prints, with blank amount columns, and takes a
        // number of its own, 42 in the general journal.
        vuota.descrizione = QStringLiteral("Riga senza importi");
        RigaProva caffe;
        // Given without padding zeros, unlike the other numbers, and printed in the same column.
        caffe.numdoc = QStringLiteral("7");
        caffe.datadoc = QStringLiteral("20010130");
        caffe.protocollo = QStringLiteral("12345");
        caffe.descrizione = QStringLiteral("Caffè più zuccherato");

        // A day before the year: its 100 is in no total, and none of the three prints shows the
        // line.
        scrivi("20001231", "1", "00050", 100, 0);
        // Registrations 7 and 8 share date, document and description and are written in turn: 7,
        // 8, 7, 8. The prints keep that order within the day, so each of the four lines gets a
        // rule above it; grouping by date and document would wrongly join them.
        scrivi("20010315", "7", "00050", 5000, 0, fattura);
        scrivi("20010110", "2", "00051", 1234567, 0, apertura);
        scrivi("20010110", "2", "00060", 0, 1234567, apertura);
        scrivi("20010315", "8", "00061", 700, 0, fattura);
        scrivi("20010315", "7", "00060", 0, 5000, fattura);
        scrivi("20010315", "8", "00050", 0, 700, fattura);
        // Twelve digits, one character wider than the amount column once dotted; a double holds
        // the value exactly, so the totals can be compared to the last digit.
        scrivi("20010201", "3", "00050", 123456789012, 0, pf);
        scrivi("20010201", "3", "00051", 0, 123456789012, pf);
        scrivi("20010201", "4", "00061", 0, 0, vuota);
        // Past the end of the year: the control listing shows it, while the listing of 2001 leaves
        // it out of both lines and totals.
        scrivi("20020105", "9", "00050", 9, 0);
        // Has no matching credit, which makes the two totals of the yearly listing differ and
        // would show up debit and credit being swapped.
        scrivi("20011231", "10", "00051", 50, 0);
        scrivi("20010131", "5", "00050", 300, 0, caffe);
        scrivi("20010131", "5", "00051", 0, 300, caffe);
    }

    // Runs a drawing function between the start and the end of a document and returns its pages as
    // one text. The printer object is local, so nothing is left over from one print to the next,
    // and the function is called at once, which lets the tests capture their own variables by
    // reference.
    static std::string stampa(const std::function<void(VsPrinter&)>& disegna)
    {
        VsPrinter vs;
        // Set before the document starts, so that the first page already has the length the test
        // asked for.
        vs.RighePagina(gRighePagina);
        vs.Azione(VsPrinter::InizioDoc);
        disegna(vs);
        vs.Azione(VsPrinter::FineDoc);
        QList<QStringList> pagine;
        // Pages are numbered from 1, and are read once the document is closed, when the last page
        // is complete too.
        for (int n = 1; n <= vs.NumeroPagine(); ++n) pagine.append(vs.TestoPagina(n));
        return testoPagine(pagine);
    }
};

// The general journal of February and March, its totals from the year's start.
TEST_F(LetturaAnno, GiornaleContabilita)
{
    anno();
    // Starts as false, so the check below proves that the print itself reported reaching its end.
    bool completa = false;
    const std::string testo = stampa([&](VsPrinter& vs) {
        EXPECT_EQ(STGC::Stampa(vs, QStringLiteral("20010201"), QStringLiteral("20010331"), 41, true,
                      completa),
            48);
    });
    EXPECT_TRUE(completa);
    EXPECT_EQ(testo, kGiornaleAnno);
    // The pages alone would not reveal a message shown during the print, so the boxes are checked
    // too; a failure lists their texts.
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// The journal listing of the whole year on short pages.
TEST_F(LetturaAnno, PrimaNota)
{
    anno();
    // Short enough to spread twelve journal lines over four pages and so test the repeated
    // headings and page numbers.
    gRighePagina = 14;
    const std::string testo = stampa([](VsPrinter& vs) {
        // The period begins with the year, so the period totals and the running totals come out
        // equal.
        STMC::Stampa(vs, QStringLiteral("20010101"), QStringLiteral("20011231"));
    });
    EXPECT_EQ(testo, kPrimaNotaAnno);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// The control listing of the whole journal on short pages, lines of later years with it.
TEST_F(LetturaAnno, ControlloPrimaNota)
{
    anno();
    gRighePagina = 14;
    // Takes no period, so the line of January 2002 is printed as well; the expected pages begin
    // with number 2.
    const std::string testo = stampa([](VsPrinter& vs) { STMC1::Stampa(vs, QString()); });
    EXPECT_EQ(testo, kControlloAnno);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

} // namespace
