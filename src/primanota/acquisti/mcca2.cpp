/*
 * Sets up the shared purchase window for revising a credit note, through a descriptor of
 * constants.
 */
#include "primanota/acquisti/mcca2.h"

namespace {

// With a proposal position of 0, text7_GotFocus selects the loaded protocol instead of proposing a
// number. The base class keeps a reference to this object, so it must outlive the window.
const acquisti::DescrittoreFinestra kFinestra {
    .nome = "mcca2",
    .titolo = "Revisione nota credito fornitore",
    .profilo = &acquisti::kmcca2,
    .etichettaImporto = "Importo nota credito:",
    .etichettaRifData = "Data:",
    .lunghezzaDescrizione = 30,
    .aiuto = 19,
    .selezionaConto = true,
    .descrizione = nullptr,
    .selezionaTesti = true,
    .posizioneProposta = 0,
    .selezionaProtocollo = true,
    .posizioneRiga = 484,
    .posizioneFornitore = 485,
};

} // namespace

mcca2::mcca2()
    : FinestraAcquisto(kFinestra)
    , Text8(rifNumero)
    , Text9(rifData)
    , Text10(casellaRegistro)
{
}
