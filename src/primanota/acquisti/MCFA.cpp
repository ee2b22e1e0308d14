#include "primanota/acquisti/MCFA.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra {
    .nome = "MCFA",
    .titolo = "Registrazione fattura acquisto",
    .profilo = &acquisti::kMCFA,
    .etichettaImporto = "Importo fattura:",
    .etichettaRifData = nullptr,
    .lunghezzaDescrizione = 25,
    .aiuto = 17,
    .selezionaConto = true,
};

} // namespace

MCFA::MCFA()
    : FinestraAcquisto(kFinestra)
    , Text8(casellaRegistro)
{
}
