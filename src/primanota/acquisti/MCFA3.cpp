/*
 * Builds the euro invoice entry window from the lire descriptor, with its own name, title and
 * profile.
 */
#include "primanota/acquisti/MCFA3.h"

#include "primanota/acquisti/MCFA.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra = acquisti::InEuro(acquisti::DescrittoreFattura(),
    "MCFA3", "Registrazione fattura acquisto in Euro", &acquisti::kMCFA3);

} // namespace

MCFA3::MCFA3()
    : FinestraAcquisto(kFinestra)
    , Text8(casellaRegistro)
{
}
