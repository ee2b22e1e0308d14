#include "primanota/acquisti/MCFA3.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra {
    .nome = "MCFA3",
    .titolo = "Registrazione fattura acquisto in Euro",
    .profilo = &acquisti::kMCFA3,
    .etichettaImporto = "Importo fattura:",
    .etichettaRifData = nullptr,
    .lunghezzaDescrizione = 25,
    .aiuto = 17,
    .selezionaConto = true,
};

} // namespace

MCFA3::MCFA3()
    : FinestraAcquisto(kFinestra)
    , Text8(casellaRegistro)
{
}
