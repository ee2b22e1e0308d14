/*
 * Pins the conversion, rounding, date and text functions of the runtime to exact results, mostly
 * with tables of an input and what it must give. Numbers become text through Format and Str, which
 * follow different conventions, and text becomes a number through Val; dates turn into day counts
 * and back. Calls that have no answer must throw ErroreRuntime: CInt out of range carries number
 * 6, an argument that is not allowed carries 5. The last test replaces the clock the program
 * reads, so it has to put the real one back.
 */
#include "piattaforma/runtime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

struct CasoFormat {
    double valore;
    const char* picture;
    const char* atteso;
};

TEST(Runtime, FormatNumeri)
{
    // The picture sets the least number of digits, the grouping and the decimals; a minus sign
    // comes on top of that width, so -42 with "00000" gives "-00042". Rounding comes before the
    // sign and the leading zeros are decided: -0.4 with "#,##0" rounds to zero and loses its
    // minus, and with "#,###" leaves nothing to show. The value 2.675 is stored as slightly less
    // than that, yet must give "2,68": the rounding has to go by the decimal digits, not by the
    // exact binary value.
    const CasoFormat casi[] = {
        // keys: zeros in front up to the picture's width, never cut
        { 42, "00000000", "00000042" },
        { 42, "00000", "00042" },
        { 7, "000", "007" },
        { 7, "0000", "0007" },
        { 7, "000000", "000007" },
        { 7, "00", "07" },
        { 123456, "000", "123456" },
        // "#" shows no leading zero: zero gives an empty text
        { 0, "#,###", "" },
        { 0, "######", "" },
        { 0, "##########", "" },
        { 0, "#,###,###,###", "" },
        { 0, "##,###,###,###", "" },
        { 0.4, "###,###,###,###", "" },
        { 0, "##,###,###,##0", "0" },
        { 0, "###0", "0" },
        { 0, "#0", "0" },
        { 42, "######", "42" },
        { 150, "###", "150" },
        { 2001, "####", "2001" },
        { 5, "#0", "5" },
        { 17, "###0", "17" },
        // thousands: "," in the picture, "." in the text
        { 1234567, "##,###,###,##0", "1.234.567" },
        { 12345678901.0, "#,###,###,###", "12.345.678.901" },
        { 1e12, "###,###,###,###", "1.000.000.000.000" },
        { 999, "#,###,###,###", "999" },
        { 1000, "#,###,###,###", "1.000" },
        { 123456789012345.0, "#,###", "123.456.789.012.345" },
        { 1500, "##########", "1500" },
        // negatives
        { -1234567, "##,###,###,##0", "-1.234.567" },
        { -1500, "##########", "-1500" },
        { -42, "00000", "-00042" },
        // rounding half away from zero, and never a negative zero
        { 0.5, "#,###", "1" },
        { -0.5, "#,###", "-1" },
        { 2.5, "0", "3" },
        { 1499.5, "##########", "1500" },
        { -0.4, "#,##0", "0" },
        { -0.4, "#,###", "" },
        { -0.0, "##,###,###,##0", "0" },
        // decimals: "." in the picture, "," in the text
        { 1234.5, "####,###,##0.00", "1.234,50" },
        { 0, "####,###,##0.00", "0,00" },
        { 0, "##,###,##0.00", "0,00" },
        { -0.004, "####,###,##0.00", "0,00" },
        { -0.005, "####,###,##0.00", "-0,01" },
        { 2.675, "####,###,##0.00", "2,68" },
        { 0.125, "##,###,##0.00", "0,13" },
        { 999.995, "##,###,##0.00", "1.000,00" },
        { -1234567.891, "###,###,##0.00", "-1.234.567,89" },
        { 1.5, "0.##", "1,5" },
        // "0,00": grouping with at least three digits
        { 5, "0,00", "005" },
        { 1234, "0,00", "1.234" },
        // no picture: the number as it is
        { 1234567.891, "", "1234567,891" },
        { -0.5, "", "-0,5" },
    };
    for (const auto& c : casi)
        EXPECT_EQ(Format(c.valore, QString::fromLatin1(c.picture)), QString::fromUtf8(c.atteso))
            << c.valore << " \"" << c.picture << '"';
}

TEST(Runtime, FormatTesti)
{
    // A text that reads as a number is formatted as that number, so "000042" with "######" loses
    // its zeros and "000000" becomes empty. A text that does not, such as "12a", comes back
    // unchanged whatever the picture.
    const struct {
        const char* valore;
        const char* picture;
        const char* atteso;
    } casi[] = {
        { "000042", "######", "42" },
        { "000042", "00000", "00042" },
        { "00042", "#####", "42" },
        { "000000", "######", "" },
        { " 17", "00000", "00017" },
        { "-5", "#,##0", "-5" },
        { "", "######", "" },
        { "abc", "00000", "abc" },
        { "12a", "#####", "12a" },
        { "testo", "", "testo" },
    };
    for (const auto& c : casi)
        EXPECT_EQ(Format(QString::fromLatin1(c.valore), QString::fromLatin1(c.picture)),
            QString::fromLatin1(c.atteso))
            << '"' << c.valore << "\" \"" << c.picture << '"';
}

TEST(Runtime, FormatDate)
{
    // Day and month differ and are both below ten, so swapped fields and missing or extra zeros
    // would show.
    const QDate d(2001, 3, 5);
    EXPECT_EQ(Format(d, "dd/mm/yyyy"), "05/03/2001");
    EXPECT_EQ(Format(d, "yyyymmdd"), "20010305");
    EXPECT_EQ(Format(d, "d/m/yy"), "5/3/01");
    // A null date gives an empty text, not an error.
    EXPECT_EQ(Format(QDate(), "dd/mm/yyyy"), "");
}

TEST(Runtime, Str)
{
    // The first character is the place of the sign: a space for zero and above, a minus below.
    EXPECT_EQ(Str(17), " 17");
    EXPECT_EQ(Str(-17), "-17");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(2147483648L), " 2147483648");
    // The lowest 64-bit value has no positive counterpart, so its digits cannot be had by simply
    // changing its sign.
    EXPECT_EQ(Str(LLONG_MIN), "-9223372036854775808");

    // Fractions have no zero before the point, and the digits stop at 15 significant ones: 0.1 +
    // 0.2, stored as 0.30000000000000004, must give " .3". Large whole numbers are written out in
    // full, without an exponent.
    const struct {
        double valore;
        const char* atteso;
    } casi[] = {
        { 17.0, " 17" },
        { -17.0, "-17" },
        { 0.0, " 0" },
        { -0.0, " 0" },
        { 0.5, " .5" },
        { -0.5, "-.5" },
        { 1.25, " 1.25" },
        { 0.001, " .001" },
        { 0.1 + 0.2, " .3" },
        { 1.0 / 3.0, " .333333333333333" },
        { 1234567.0, " 1234567" },
        { 123456789012345.0, " 123456789012345" },
        { 1e15, " 1000000000000000" },
        { 1e20, " 100000000000000000000" },
        { -9999999999.0, "-9999999999" },
    };
    for (const auto& c : casi) EXPECT_EQ(Str(c.valore), QString::fromLatin1(c.atteso)) << c.valore;
}

TEST(Runtime, Val)
{
    // Reading stops at the first character that cannot continue the number, and what was read so
    // far counts: "12/05/2001" gives 12, "1.5.3" gives 1.5. Blanks, tabs and line ends are skipped
    // even between digits, so "1 2" is 12. The comma is no decimal sign here, unlike in the texts
    // Format writes, so "3,5" gives 3.
    const struct {
        const char* testo;
        double atteso;
    } casi[] = {
        { "42", 42 },
        { "00042", 42 },
        { " 17", 17 },
        { "12/05/2001", 12 },
        { "__/__/2001", 0 },
        { "", 0 },
        { "abc", 0 },
        { "1 2", 12 },
        { "1\t2\n3", 123 },
        { " - 5", -5 },
        { "+.5", 0.5 },
        { ".5", 0.5 },
        { "1.5.3", 1.5 },
        { "3,5", 3 },
        { "12e3", 12 },
        { "-", 0 },
        { "--5", 0 },
        { "5-3", 5 },
        { "-1234567.25", -1234567.25 },
    };
    for (const auto& c : casi) EXPECT_EQ(Val(QString::fromLatin1(c.testo)), c.atteso) << c.testo;
    // The sign bit is looked at directly because -0.0 == 0.0 holds, and a comparison with 0 would
    // accept a negative zero.
    EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(Runtime, IntFix)
{
    // The two differ only below zero: Int goes down to -2, Fix cuts towards zero to -1.
    EXPECT_EQ(Int(1.5), 1);
    EXPECT_EQ(Int(-1.5), -2);
    EXPECT_EQ(Fix(-1.5), -1);
}

TEST(Runtime, ArrotondamentoPari)
{
    // A half goes to the even neighbour, so both 1.5 and 2.5 give 2; Format instead takes halves
    // away from zero. Values just off the half, like 2.5001, go to the nearest whole number.
    const struct {
        double valore;
        long atteso;
    } casi[] = {
        { 0.5, 0 },
        { 1.5, 2 },
        { 2.5, 2 },
        { 3.5, 4 },
        { -0.5, 0 },
        { -1.5, -2 },
        { -2.5, -2 },
        { 2.4999, 2 },
        { 2.5001, 3 },
        { -2.5001, -3 },
        { 32767.5, 32768 },
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CInt(c.valore), c.atteso) << c.valore;
        EXPECT_EQ(CLng(c.valore), c.atteso) << c.valore;
    }
    // Long amounts in lire go past 32 bits.
    EXPECT_EQ(CLng(3000000000.5), 3000000000L);
    // The tie lies between 3000000001 and 3000000002, and the even one is taken; the line above
    // has its even neighbour below instead.
    EXPECT_EQ(CLng(3000000001.5), 3000000002L);
}

TEST(Runtime, ArrotondamentoFuoriMisura)
{
    // 3e9 is beyond the 2147483647 a 32-bit integer can hold, and a NaN has no whole value at all;
    // both must raise the overflow error rather than return some number.
    for (double v : { 3e9, -3e9, std::numeric_limits<double>::quiet_NaN() }) {
        try {
            CInt(v);
            ADD_FAILURE() << v;
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), 6);
        }
    }
    // CLng takes 3e9, but 1e19 is past the 64-bit limit of about 9.22e18.
    EXPECT_THROW(CLng(1e19), ErroreRuntime);
}

TEST(Runtime, DataSeriale)
{
    // Day 0 is 30 December 1899. 1 March 1900 is 61 because 1900 had no 29 February: 31 December
    // is 1, 1 January is 2, 28 February is 60.
    const struct {
        QDate data;
        long seriale;
    } casi[] = {
        { QDate(1899, 12, 30), 0 },
        { QDate(1899, 12, 31), 1 },
        { QDate(1900, 3, 1), 61 },
        { QDate(2000, 1, 1), 36526 },
        { QDate(2001, 12, 31), 37256 },
        { QDate(2024, 2, 29), 45351 },
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DataSeriale(c.data), c.seriale) << c.data.toString().toStdString();
        EXPECT_EQ(DataDaSeriale(c.seriale), c.data) << c.seriale;
        // Year, month and day must lead to the same serial as the date itself.
        EXPECT_EQ(DateSerial(c.data.year(), c.data.month(), c.data.day()), c.seriale);
    }
}

TEST(Runtime, DateSerialRiporta)
{
    // Months and days out of range carry over into the neighbouring months and years. Day 0 is the
    // last day of the month before, so 2024, 3, 0 gives 29 February; day 366 of December 2001 is
    // 365 days after the 1st, 1 December 2002.
    const struct {
        int anno, mese, giorno;
        QDate atteso;
    } casi[] = {
        { 2024, 13, 1, QDate(2025, 1, 1) },
        { 2001, 25, 1, QDate(2003, 1, 1) },
        { 2024, 0, 1, QDate(2023, 12, 1) },
        { 2024, -1, 1, QDate(2023, 11, 1) },
        { 2024, 3, 0, QDate(2024, 2, 29) },
        { 2023, 3, 0, QDate(2023, 2, 28) },
        { 2024, 1, 32, QDate(2024, 2, 1) },
        { 2024, 1, -1, QDate(2023, 12, 30) },
        { 2001, 12, 366, QDate(2002, 12, 1) },
    };
    for (const auto& c : casi)
        EXPECT_EQ(DataDaSeriale(DateSerial(c.anno, c.mese, c.giorno)), c.atteso)
            << c.anno << '/' << c.mese << '/' << c.giorno;
}

TEST(Runtime, Testi)
{
    // Positions count from 1. A start past the end or a length longer than what is left is no
    // error: the result is just shorter, or empty.
    EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abc", 2, 10), "bc");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 9, 2), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");

    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search starts at position 4, but the result still counts from the start of the text: 6,
    // not 3. Not found is 0, which no real position can be.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    EXPECT_EQ(InStr("abc", "C"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr("", "a"), 0);

    EXPECT_EQ(UCase("àbc"), "ÀBC");
    EXPECT_EQ(LCase("ÀBC"), "àbc");
    // Only spaces are trimmed: the last one goes, and the tab before it stays.
    EXPECT_EQ(Trim("  a b\t "), "a b\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, QChar(u'x')), "xxx");
    EXPECT_EQ(String(2, Chr(175)), "¯¯");
    // Characters are counted, not bytes: the accented letter takes two bytes in UTF-8.
    EXPECT_EQ(Len("città"), 5);
}

TEST(Runtime, ChiamateNonValide)
{
    const std::function<void()> chiamate[] = {
        [] { Mid("abc", 0); },
        [] { Mid("abc", 1, -2); },
        [] { Left("abc", -1); },
        [] { Right("abc", -1); },
        [] { InStr(0, "abc", "a"); },
        [] { Space(-1); },
        [] { String(2, QString()); },
        [] { Chr(-1); },
        [] { Chr(256); },
        [] { Asc(QString()); },
    };
    // The calls carry no name, so the index in the table is what tells which one failed.
    for (std::size_t i = 0; i < std::size(chiamate); ++i) {
        try {
            chiamate[i]();
            ADD_FAILURE() << "call " << i;
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), 5) << "call " << i;
        }
    }
}

TEST(Runtime, CodicePagina1252)
{
    EXPECT_EQ(Chr(175), "¯");
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(150), "–");
    EXPECT_EQ(Chr(224), "à");
    // Each of the 256 codes must come back as itself, including the few to which code page 1252
    // assigns no character.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Asc(Chr(i)), i) << i;
    EXPECT_EQ(Asc("ab"), 97);
    EXPECT_EQ(Asc("Ω"), 63);
    // Code 128 is the euro sign, so the character U+0080 has no code of its own and gives 63, the
    // question mark, as the omega does.
    EXPECT_EQ(Asc(QString(QChar(0x80))), 63);
}

TEST(Runtime, Orologio)
{
    const QDateTime istante(QDate(2001, 5, 3), QTime(23, 59, 59));
    // From here on the clock stands still at this instant. The checks that follow do not stop the
    // test when they fail, so Ripristina is reached in either case.
    orologio::Imposta(istante);
    EXPECT_EQ(orologio::Adesso(), istante);
    EXPECT_EQ(orologio::Oggi(), QDate(2001, 5, 3));
    orologio::Ripristina();
    EXPECT_GT(orologio::Oggi().year(), 2001);
}

} // namespace
