#include "primanota/vendite/mccv2.h"

#include "primanota/vendite/mccv.h"

namespace {

const vendite::Revisione kRevisione {
    .tipo = "cv",
    .posLettura = 537,
    .posConto = 538,
    .importoInAvere = true,
    .posSblocco = 536,
};

const vendite::DescrittoreFinestra kNotaCredito {
    .nome = "mccv2",
    .titolo = "Revisione nota credito cliente",
    .descrizione = "",
    .etichettaDescrizione = "Descrizione:",
    .etichettaConto = "Cliente:",
    .etichettaImporto = "Importo nota credito:",
    .registroSoloVuoto = false,
    .proponeNumero = false,
    .corrispettivi = false,
    .dataDocumentoNellAnno = false,
    .riferimento = true,
    .ricercaConto = "ricerca2",
    .livelloConto = "c",
    .selezionaConto = true,
    .livelliContropartita = "sc",
    .selezionaContropartita = true,
    .scorporo = false,
    .nuovoCliente = false,
    .registroDopoNumero = true,
    .registra = vendite::RegistraNotaCreditoDaFinestra,
    .revisione = &kRevisione,
};

} // namespace

mccv2::mccv2()
    : FinestraVendita(kNotaCredito)
    , text9(casellaRegistro)
    , text7(rifNumero)
    , text8(rifData)
{
}
