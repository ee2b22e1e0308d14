/*
 * Tests the conversion between lire and euro at the rate held in the global gCambioEuro, with its
 * rounding to cents or whole lire.
 */
#include "archivio/euro.h"
#include "archivio/globali.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ConvertiInEuro, A1936e27LirePerEuro)
{
    gCambioEuro = 1936.27;
    // 968 / 1936.27 is 0.49993, which rounds to 0.50. The last two cases straddle a half cent:
    // 2.345 goes up, 2.3449 down.
    const struct {
        double lire;
        double euro;
    } casi[] = { { 1000000, 516.46 }, { -1000000, -516.46 }, { 10000, 5.16 }, { 968, 0.50 },
        { 1, 0 }, { 0, 0 }, { 1936270, 1000 }, { -968, -0.50 }, { 1936.27 * 2.345, 2.35 },
        { 1936.27 * 2.3449, 2.34 } };
    for (const auto& caso : casi) {
        double importo = caso.lire;
        const double euro = ConvertiInEuro(importo);
        EXPECT_EQ(euro, caso.euro) << caso.lire;
        // The argument is converted in place as well as returned.
        EXPECT_EQ(importo, caso.euro) << caso.lire;
    }
    EXPECT_EQ(gCambioEuro, 1936.27);
}

TEST(ConvertiInEuro, UnImportoNegativoCheSiAzzeraNonDiventaMenoZero)
{
    gCambioEuro = 1936.27;
    double importo = -1;
    EXPECT_FALSE(std::signbit(ConvertiInEuro(importo)));
    EXPECT_FALSE(std::signbit(importo));
}

TEST(ConvertiInEuro, IlCambioZeroDiventaUno)
{
    gCambioEuro = 0;
    double importo = 1234.5678;
    EXPECT_EQ(ConvertiInEuro(importo), 1234.57);
    EXPECT_EQ(importo, 1234.57);
    EXPECT_EQ(gCambioEuro, 1);
    gCambioEuro = 1936.27;
}

TEST(InLire, MezzaLiraInSuSenzaLErroreDelCambio)
{
    gCambioEuro = 1936.27;
    // 50 * 1936.27 is 96813.5, and the half goes up.
    EXPECT_EQ(InLire(50), 96814);
    EXPECT_EQ(InLire(0.01), 19);
    EXPECT_EQ(InLire(-1), -1936);
    EXPECT_FALSE(std::signbit(InLire(-0.0001)));
    gCambioEuro = 0;
    EXPECT_EQ(InLire(12.5), 13);
    gCambioEuro = 1936.27;
}

} // namespace
