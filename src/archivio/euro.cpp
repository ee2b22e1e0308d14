/*
 * Converts amounts between lire and euro at the shared rate gCambioEuro.
 */
#include "archivio/euro.h"

#include "archivio/globali.h"

#include <cmath>

double ConvertiInEuro(double& importo)
{
    if (gCambioEuro == 0) gCambioEuro = 1;
    const bool negativo = importo < 0;
    const double millesimi = std::floor(std::fabs(importo) / gCambioEuro * 1000);
    const double decimi = std::floor(millesimi / 10);
    // 10000 lire at 1936.27 give 5164 thousandths, so 516 cents and a last digit of 4: the result
    // is 5.16. A last digit of 5 or more adds a cent.
    const double centesimi = decimi + (millesimi - decimi * 10 >= 5 ? 1 : 0);
    // A negative amount that rounds to no cent gives 0, never a negative zero.
    const double euro = centesimi == 0 ? 0.0 : (negativo ? -centesimi : centesimi) / 100;
    importo = euro;
    return euro;
}

double InLire(double euro)
{
    const double cambio = gCambioEuro == 0 ? 1.0 : gCambioEuro;
    const double lire = std::round(euro * cambio * 1e6) / 1e6;
    return std::floor(lire + 0.5) + 0.0;
}
