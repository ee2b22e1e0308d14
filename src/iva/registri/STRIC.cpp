/*
 * Supplies the receipts register's settings to StampaRegistroIva; the null counter makes it hide
 * the final print option.
 */
#include "iva/registri/STRIC.h"

STRIC::STRIC()
    : StampaRegistroIva(
        { "STRIC", "Stampa registro iva corrispettivi", "Registro iva corrispettivi", Corrispettivi,
            837, nullptr, 95, 17, "REGISTRO IVA CORRISPETTIVI  ", " Mese: ",
            "Data        Imponibile  Aliq.      Imposta     Totale Note", nullptr, nullptr, 0, 11 })
{
}
