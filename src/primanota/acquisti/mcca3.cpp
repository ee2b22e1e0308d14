/*
 * Builds the euro credit note window from a copy of the lire descriptor, changing only name, title
 * and profile.
 */
#include "primanota/acquisti/mcca3.h"

#include "primanota/acquisti/mcca.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra = acquisti::InEuro(acquisti::DescrittoreNotaCredito(),
    "mcca3", "Registrazione nota credito fornitore in Euro", &acquisti::kmcca3);

} // namespace

mcca3::mcca3()
    : FinestraAcquisto(kFinestra)
    , Text8(rifNumero)
    , Text9(rifData)
    , Text10(casellaRegistro)
{
}
