#include "primanota/acquisti/mcca3.h"

namespace {

const acquisti::DescrittoreFinestra kFinestra {
    .nome = "mcca3",
    .titolo = "Registrazione nota credito fornitore in Euro",
    .profilo = &acquisti::kmcca3,
    .etichettaImporto = "Importo nota credito:",
    .etichettaRifData = "Data",
    .lunghezzaDescrizione = 25,
    .aiuto = 19,
    .selezionaConto = false,
};

} // namespace

mcca3::mcca3()
    : FinestraAcquisto(kFinestra)
    , Text8(rifNumero)
    , Text9(rifData)
    , Text10(casellaRegistro)
{
}
