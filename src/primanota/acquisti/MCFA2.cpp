/*
 * Builds the shared purchase window as the revision of a registered invoice; its descriptor leaves
 * the description null and adds positions for the row and the supplier.
 */
#include "primanota/acquisti/MCFA2.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra {
    .nome = "MCFA2",
    .titolo = "Revisione fattura acquisto",
    .profilo = &acquisti::kMCFA2,
    .etichettaImporto = "Importo fattura:",
    .etichettaRifData = nullptr,
    .lunghezzaDescrizione = 25,
    .aiuto = 17,
    .selezionaConto = true,
    .descrizione = nullptr,
    .selezionaTesti = true,
    .posizioneProposta = 0,
    .selezionaProtocollo = false,
    .posizioneRiga = 566,
    .posizioneFornitore = 567,
};

} // namespace

MCFA2::MCFA2()
    : FinestraAcquisto(kFinestra)
    , Text8(casellaRegistro)
{
}
