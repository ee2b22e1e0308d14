/*
 * Supplies the purchase register's texts, positions and column widths to StampaRegistroIva, with
 * "regia" as the counter that remembers final prints.
 */
#include "iva/registri/STRIA.h"

STRIA::STRIA()
    : StampaRegistroIva(
        { "STRIA", "Stampa registro iva acquisti", "Registro iva acquisti", Acquisti, 807, "regia",
            91, 23, "REGISTRO IVA ACQUISTI ", "   Mese: ", "N.Reg. Data Reg.   N.Fatt. Data fatt.",
            "       Ragione sociale                Imponibile Aliq.  Imposta     Totale Note",
            "Salto protocollo dal numero:", 7, 11 })
{
}
