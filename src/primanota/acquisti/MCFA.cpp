/*
 * Builds the shared purchase window as the lire invoice entry window from one constant descriptor,
 * which DescrittoreFattura also lends to the euro window.
 */
#include "primanota/acquisti/MCFA.h"

namespace {

// Being constexpr, it is ready before another file's run-time initialiser reads it.
constexpr acquisti::DescrittoreFinestra kFinestra {
    .nome = "MCFA",
    .titolo = "Registrazione fattura acquisto",
    .profilo = &acquisti::kMCFA,
    .etichettaImporto = "Importo fattura:",
    .etichettaRifData = nullptr,
    .lunghezzaDescrizione = 25,
    .aiuto = 17,
    .selezionaConto = true,
    .descrizione = "Fattura acquisto",
    .selezionaTesti = true,
    .posizioneProposta = 274,
    .selezionaProtocollo = false,
};

} // namespace

const acquisti::DescrittoreFinestra& acquisti::DescrittoreFattura()
{
    return kFinestra;
}

MCFA::MCFA()
    : FinestraAcquisto(kFinestra)
    , Text8(casellaRegistro)
{
}
