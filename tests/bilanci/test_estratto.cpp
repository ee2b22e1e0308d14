/*
 * Feeds RigaEstratto a table of movement records and compares each returned line, character by
 * character, with the expected fixed-width text, in lire or in euro. The euro rows depend on the
 * global exchange rate, set before the loop and put back after it.
 */
#include "bilanci/estratto.h"

#include "archivio/globali.h"
#include "archivio/record.h"
#include "bilanci/valuta.h"

#include <gtest/gtest.h>

TEST(RigaEstratto, ColonneInLireEInEuro)
{
    gCambioEuro = 1936.27;
    // Exactly 36 characters, the full width of the description column, so the rows using it expect
    // no padding before the amounts.
    const QString descrizione36 = QStringLiteral("Fattura n. 123 del 05/01/2001 merci.");
    const struct {
        const char* caso;
        const char* numdoc;
        const char* datadoc;
        QString descrizione;
        // Lire amounts in the euro rows too: 1500000 / 1936.27 gives 774,69, while 5 lire round to
        // 0,00 and leave the column blank like a zero.
        double dare, avere;
        bool euro;
        // Number right-aligned in 7, date, description padded to 36, then two amounts of 14 each;
        // a 19-character amount widens the line instead of being cut.
        QString attesa;
    } casi[] = {
        { "plain", "000012", "20010105", QStringLiteral("Fattura"), 1500000, 0, false,
            QStringLiteral("     12 05/01/2001 Fattura") + QString(29, u' ')
                + QStringLiteral("     1.500.000              ") },
        { "no number, no date, both amounts zero", "", "", QStringLiteral("Giroconto"), 0, 0, false,
            QStringLiteral("      0 // Giroconto") + QString(27, u' ') + QString(28, u' ') },
        { "negative credit, 36 characters", "000003", "20011231", descrizione36, 0, -2500, false,
            QStringLiteral("      3 31/12/2001 ") + descrizione36 + QString(14, u' ')
                + QStringLiteral("        -2.500") },
        { "overflow keeps every digit", "000001", "20010105", descrizione36, 123456789012345.0, 0,
            false,
            QStringLiteral("      1 05/01/2001 ") + descrizione36
                + QStringLiteral("123.456.789.012.345") + QString(14, u' ') },
        { "euro", "000012", "20010105", QStringLiteral("Fattura"), 1500000, 5, true,
            QStringLiteral("     12 05/01/2001 Fattura") + QString(29, u' ')
                + QStringLiteral("        774,69              ") },
        { "euro negative", "000012", "20010105", QStringLiteral("Storno"), -10000, 0, true,
            QStringLiteral("     12 05/01/2001 Storno") + QString(30, u' ')
                + QStringLiteral("         -5,16              ") },
    };
    for (const auto& c : casi) {
        RecMc r;
        r.numdoc = QLatin1String(c.numdoc);
        r.datadoc = QLatin1String(c.datadoc);
        r.descrizione = c.descrizione;
        r.dare = c.dare;
        r.avere = c.avere;
        const QString riga = RigaEstratto(r, c.euro ? ValutaStampa::Euro() : ValutaStampa::Lire());
        EXPECT_EQ(riga.toStdString(), c.attesa.toStdString()) << c.caso;
        EXPECT_EQ(r.dare, c.dare) << "the record keeps its lire";
    }
    // Later tests in the same process would otherwise inherit the rate; the loop's EXPECT checks
    // don't return early, so a mismatch still reaches this reset.
    gCambioEuro = 1.0;
}
