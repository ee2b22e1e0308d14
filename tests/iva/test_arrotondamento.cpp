#include "iva/arrotondamento.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Caso {
    double lire;
    double atteso;
};

// A remainder of 500 goes down, 501 goes up, on both sides of zero and beyond 32 bits.
const Caso kCasi[] = {
    { 0, 0 },
    { 499, 0 },
    { 500, 0 },
    { 501, 1000 },
    { 1000, 1000 },
    { 1500, 1000 },
    { 1501, 2000 },
    { -499, 0 },
    { -500, -1000 },
    { -1499, -1000 },
    { -1500, -2000 },
    { -1501, -2000 },
    { 1500500, 1500000 },
    { 1500501, 1501000 },
    { 4294967500.0, 4294967000.0 },
    { 4294967501.0, 4294968000.0 },
    { -4294967500.0, -4294968000.0 },
    { 999999999999500.0, 999999999999000.0 },
};

// The same result by quotient and remainder, the way the annual lists state it.
double perResto(double x)
{
    const double q = std::floor(x / 1000);
    const double r = x - 1000 * q;
    return r > 500 ? 1000 * (q + 1) : 1000 * q;
}

} // namespace

TEST(ArrotondaMigliaia, TabellaDeiCasi)
{
    for (const Caso& c : kCasi) {
        EXPECT_EQ(ArrotondaMigliaia(c.lire), c.atteso) << c.lire;
        EXPECT_EQ(perResto(c.lire), c.atteso) << c.lire;
    }
}

// Whole lire around every thousand in a span, near zero and past 2^31: both forms agree.
TEST(ArrotondaMigliaia, QuozienteERestoDannoLoStesso)
{
    for (double base : { 0.0, 2147483648.0, -2147483648.0, 1e12 }) {
        for (double x = base - 5000; x <= base + 5000; ++x)
            ASSERT_EQ(ArrotondaMigliaia(x), perResto(x)) << x;
    }
}
