/*
 * Prints the purchase register and compares the pages, line by line, with the text expected. A
 * test stores its rows with acquisti, calls stampa and then reads pagine; boxes raised on the way
 * are found in risponditore. The rows must be stored before printing, and a month without rows is
 * a case of its own. Warnings do not stop the print, so the tests with boxes check the page as
 * well.
 */
#include "registri.h"

namespace {

// Adds nothing to RegistriIva; it gives these tests a suite name of their own.
class RegistroAcquisti : public RegistriIva { };

// Shared by the two sections with rates; the exempt section has a heading without VAT.
const QString kColonneAliquote = QStringLiteral("Aliquota             Imponibile       Imposta");

} // namespace

// Lines in protocol order with a continuation of 37 blanks; the totals always on a page of their
// own, in three sections: a non-deductible rate-0 code under "ESENTE - NON SOGGETTO", a rate-0
// code with VAT only nowhere.
TEST_F(RegistroAcquisti, DocumentiESezioniDeiTotali)
{
    // The last value is the document number; the first two rows omit it and print the fixture's
    // 123. They share protocol 00001, so they come out as one document with two lines. The
    // negative row must lower the totals.
    acquisti({
        { "1", "03", "00001", "00070", 100000, "20", " 20", 20000, "05/03/2001", "01/03/2001" },
        { "1", "03", "00001", "00070", 50000, "I20", " 20", 10000, "05/03/2001", "01/03/2001" },
        { "1", "03", "00002", "00070", 30000, "N1", " 0", 0, "06/03/2001", "02/03/2001", "7" },
        { "1", "03", "00003", "00070", 40000, "E1", " 0", 0, "07/03/2001", "03/03/2001", "8" },
        { "1", "03", "00003", "00070", 0, "Z0", " 0", 500, "07/03/2001", "03/03/2001", "8" },
        { "1", "03", "00004", "00070", -10000, "20", " 20", -2000, "08/03/2001", "04/03/2001",
            "9" },
    });
    ASSERT_TRUE(stampa(true, {}));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    QStringList prima = testaAcquisti();
    prima << QStringLiteral("     1 05/03/2001     123 01/03/2001")
          << QStringLiteral("       Beta Snc                           100000 20       20000     "
                            "120000 IVA 20%")
          << QStringLiteral("                                           50000 20       10000      "
                            "60000 Indetraibile 20")
          << QStringLiteral("     2 06/03/2001       7 02/03/2001")
          << QStringLiteral("       Beta Snc                            30000 0                   "
                            "30000 Non sogg. art.2")
          << QStringLiteral("     3 07/03/2001       8 03/03/2001")
          << QStringLiteral("       Beta Snc                            40000 0                   "
                            "40000 Esente art.10 comma 1")
          << QStringLiteral(
                 "                                                 0          500        "
                 "500 Zero con iva")
          << QStringLiteral("     4 08/03/2001       9 04/03/2001")
          << QStringLiteral("       Beta Snc                           -10000 20       -2000     "
                            "-12000 IVA 20%")
          << kRegolaAcquisti;
    EXPECT_EQ(righe(p.at(0)), righe(prima));
    // The normal section nets the negative row: 100,000 - 10,000 = 90,000 taxable and 20,000 -
    // 2,000 = 18,000 VAT. "I20" has the same rate but goes to its own section. The exempt rows add
    // up to 40,000 + 30,000 = 70,000, listed by description, cut to 15 characters, and not in
    // document order. The 500 of "Z0" appears in none of them.
    QStringList seconda = QStringList { kRegolaAcquisti } << titolo(true) << kRegolaAcquisti;
    seconda << QStringLiteral("  ") << QStringLiteral("IVA NORMALE") << kColonneAliquote
            << QStringLiteral("20                       90.000        18.000") << kRegolaTotali
            << QStringLiteral("                         90.000        18.000") << kRegolaTotali
            << QStringLiteral("  ") << QStringLiteral("  ") << QStringLiteral("IVA INDETRAIBILE")
            << kColonneAliquote << QStringLiteral("20                       50.000        10.000")
            << kRegolaTotali << QStringLiteral("                         50.000        10.000")
            << kRegolaTotali << QStringLiteral("  ") << QStringLiteral("  ")
            << QStringLiteral("ESENTE - NON SOGGETTO")
            << QStringLiteral("Articolo           Imponibile  ")
            << QStringLiteral("Esente art.10 c        40.000")
            << QStringLiteral("Non sogg. art.2        30.000") << kRegolaTotali
            << QStringLiteral("                       70.000") << kRegolaTotali;
    EXPECT_EQ(righe(p.at(1)), righe(seconda));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// A month with no line: the heading, then the totals page with empty sections.
TEST_F(RegistroAcquisti, MeseVuoto)
{
    ASSERT_TRUE(stampa(true, {}));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(righe(p.at(0)), righe(testaAcquisti() << kRegolaAcquisti));
    // Seven heading lines, then three sections without rows: the first takes 6 lines, the others 7
    // because two blank lines precede them instead of one.
    EXPECT_EQ(p.at(1).size(), 7 + 6 + 7 + 7);
    EXPECT_EQ(p.at(1).last(), kRegolaTotali);
    // With no rows the total is printed as blanks, not as zero.
    EXPECT_EQ(p.at(1).at(p.at(1).size() - 2), sp(15) + sp(14));
}

// The protocol gap: one box, for 12 to 15; lines of register 2 in between change nothing.
TEST_F(RegistroAcquisti, SaltoDiProtocollo)
{
    // Register 1 holds 11, 12 and 15. Numbers 13 and 14 exist in register 2, but the sequence is
    // followed within one register, so they do not fill the gap.
    acquisti({
        { "1", "03", "00011", "00070", 1000, "20", " 20", 200 },
        { "1", "03", "00012", "00070", 1000, "20", " 20", 200 },
        { "2", "03", "00013", "00070", 1000, "20", " 20", 200 },
        { "2", "03", "00014", "00070", 1000, "20", " 20", 200 },
        { "1", "03", "00015", "00070", 1000, "20", " 20", 200 },
    });
    ASSERT_TRUE(stampa(true, {}));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Salto protocollo dal numero: 12- 15"));
    EXPECT_EQ(risponditore.ultimo().stile, 64);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
    // Nine heading lines, two for each of the three documents of register 1, and the closing rule:
    // the gap is reported but the print is complete.
    EXPECT_EQ(pagine().at(0).size(), 9 + 6 + 1);
}

// The unknown code of a purchase is reported at its own position.
TEST_F(RegistroAcquisti, CodiceIvaSconosciuto)
{
    // "XX" is not in the VAT table, so two boxes follow: the archive error, then the warning that
    // names the code.
    acquisti({ { "1", "03", "00001", "00070", 1000, "XX", " 20", 200 } });
    ASSERT_TRUE(stampa(true, {}));
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.boxes().at(0).prompt.endsWith(QStringLiteral("Posizione:  833")));
    EXPECT_EQ(risponditore.boxes().at(1).prompt,
        QStringLiteral("Il codice iva XX non risulta più registrato nella tabella iva. Il "
                       "registro non sarà stampato correttamente."));
    // The line is printed all the same, with the rate and VAT stored in the row; just the
    // description, which comes from the table, is empty.
    EXPECT_EQ(pagine().at(0).at(10),
        QStringLiteral("       Beta Snc                             1000 20         200       "
                       "1200 "));
}
