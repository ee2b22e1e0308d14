/*
 * Passes the supplier list's name, title and flag to StampaAllegato, adding no behaviour.
 */
#include "iva/liquidazione/ELF.h"

ELF::ELF()
    : StampaAllegato({ "ELF", "Stampa allegato fornitori", true })
{
}
