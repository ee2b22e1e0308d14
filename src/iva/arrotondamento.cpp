/*
 * Adds 0.499 of a thousand and floors, which sends exact halves down.
 */
#include "iva/arrotondamento.h"

#include "piattaforma/runtime.h"

double ArrotondaMigliaia(double lire)
{
    return Int(lire / 1000 + 0.499) * 1000;
}
