/*
 * Checks, against tables of rate, amount and expected whole result, how tax is computed on a net
 * amount and how a net is extracted from a gross one.
 */
#include "primanota/vendite/calcoloiva.h"

#include <gtest/gtest.h>

namespace {

// importo is net of tax in the first test and tax-inclusive in the second.
struct Caso {
    double aliquota;
    double importo;
    double atteso;
};

TEST(CalcoloIva, IvaPropostaArrotondaDaUnDecimoDiLira)
{
    // The negative row tells floor from truncation: -199.3 must give -200, not -199.
    const Caso casi[] = {
        { 20, 1000000, 200000 }, { 20, 1000004, 200001 }, // 200000.8 + 0.9
        { 4, 3, 1 }, // 0.12 + 0.9
        { 4, 2, 0 }, // 0.08 + 0.9
        { 20, -1001, -200 }, // -200.2 + 0.9
        { 10, 1, 1 }, // exactly 0.1 goes up
        { 22, 0, 0 }, { 4.5, 1000, 45 }, { 12, 14, 2 }, // 1.68 + 0.9
    };
    // The comparison is exact, so a result left with a fraction fails.
    for (const Caso& c : casi)
        EXPECT_EQ(vendite::IvaProposta(c.aliquota, c.importo), c.atteso)
            << c.aliquota << " " << c.importo;
}

TEST(CalcoloIva, ScorporoAllaLiraPiuVicinaConIlMezzoInSu)
{
    const Caso casi[] = {
        { 20, 1200000, 1000000 },
        { 20, 1000, 833 },
        { 20, 1000000, 833333 },
        { 12, 14, 13 }, // exactly 12.5: the half goes up
        { 10, 11, 10 },
        { 20, 0, 0 },
        { 20, -1200, -1000 },
    };
    for (const Caso& c : casi)
        EXPECT_EQ(vendite::Scorporo(c.aliquota, c.importo), c.atteso)
            << c.aliquota << " " << c.importo;
}

} // namespace
