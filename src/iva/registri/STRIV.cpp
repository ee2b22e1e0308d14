/*
 * Supplies the sales register's texts, positions and column widths to StampaRegistroIva, with
 * "regiv" as the counter that remembers final prints.
 */
#include "iva/registri/STRIV.h"

STRIV::STRIV()
    : StampaRegistroIva({ "STRIV", "Stampa registro iva vendite", "Registro iva vendite", Vendite,
        777, "regiv", 97, 23, "REGISTRO IVA VENDITE ", "   Mese: ", "Data reg.   Fatt. Data   ",
        "                Ragione sociale               Imponibile Aliq.  Imposta     Totale "
        "Note      ",
        "Salto fattura dal numero:", 16, 10 })
{
}
