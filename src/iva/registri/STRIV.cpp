#include "iva/registri/STRIV.h"

STRIV::STRIV()
    : StampaRegistroIva({ "STRIV", "Stampa registro iva vendite", "Registro iva vendite", false,
        777, "regiv", 97, "REGISTRO IVA VENDITE ", "Data reg.   Fatt. Data   ",
        "                Ragione sociale               Imponibile Aliq.  Imposta     Totale "
        "Note      ",
        "Salto fattura dal numero:", 16, 10 })
{
}
