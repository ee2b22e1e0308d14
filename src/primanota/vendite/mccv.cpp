#include "primanota/vendite/mccv.h"

namespace {

const vendite::Descrittore kNotaCredito {
    .nome = "mccv",
    .titolo = "Registrazione nota credito cliente",
    .descrizione = "Nota credito",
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
    .selezionaContropartita = false,
    .scorporo = false,
    .nuovoCliente = true,
    // The credit note's save goes here.
    .registra = nullptr,
};

} // namespace

mccv::mccv()
    : FinestraVendita(kNotaCredito)
    , text9(casellaRegistro)
    , text7(rifNumero)
    , text8(rifData)
{
}
