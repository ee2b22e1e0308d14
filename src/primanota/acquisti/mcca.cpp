/*
 * Supplies the lire credit note window's fixed descriptor to the shared window class, and lends it
 * to the euro variant.
 */
#include "primanota/acquisti/mcca.h"

namespace {

// Constant-initialised, so it is complete before InEuro copies it during the dynamic
// initialisation of the euro window's own descriptor.
constexpr acquisti::DescrittoreFinestra kFinestra {
    .nome = "mcca",
    .titolo = "Registrazione nota credito fornitore",
    .profilo = &acquisti::kmcca,
    .etichettaImporto = "Importo nota credito:",
    .etichettaRifData = "Data",
    .lunghezzaDescrizione = 25,
    .aiuto = 19,
    .selezionaConto = false,
    .descrizione = "Nota credito",
    .selezionaTesti = false,
    .posizioneProposta = 343,
    .selezionaProtocollo = false,
};

} // namespace

const acquisti::DescrittoreFinestra& acquisti::DescrittoreNotaCredito()
{
    return kFinestra;
}

mcca::mcca()
    : FinestraAcquisto(kFinestra)
    , Text8(rifNumero)
    , Text9(rifData)
    , Text10(casellaRegistro)
{
}
