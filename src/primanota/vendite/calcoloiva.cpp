#include "primanota/vendite/calcoloiva.h"

#include <cmath>

namespace vendite {

// Rates carry at most two decimals: scaled by 100 they and the amounts are exact integers, and an
// integer divided by an integer gives the right floor.
double IvaProposta(double aliquota, double imponibile)
{
    const double centesimi = std::round(aliquota * 100);
    return std::floor((centesimi * imponibile + 9000) / 10000);
}

double Scorporo(double aliquota, double lordo)
{
    const double centesimi = std::round(aliquota * 100);
    // lordo / (1 + aliquota / 100) + 1/2 = (20000 lordo + 10000 + centesimi) / (2 (10000 +
    // centesimi))
    return std::floor((20000 * lordo + 10000 + centesimi) / (2 * (10000 + centesimi)));
}

} // namespace vendite
