#include "primanota/vendite/mcco.h"

namespace {

const vendite::Descrittore kCorrispettivo {
    .nome = "mcco",
    .titolo = "Registrazione corrispettivo",
    .descrizione = "Corrispettivo",
    .etichettaDescrizione = "Descrizione :",
    .etichettaConto = "Sottoconto:",
    .etichettaImporto = "Importo: ",
    .registroSoloVuoto = true,
    .proponeNumero = true,
    .corrispettivi = true,
    .dataDocumentoNellAnno = true,
    .riferimento = false,
    .ricercaConto = "ricerca5",
    .livelloConto = "s",
    .selezionaConto = true,
    .livelliContropartita = "s",
    .selezionaContropartita = true,
    .scorporo = true,
    .nuovoCliente = false,
    // The receipts' save goes here.
    .registra = nullptr,
};

} // namespace

mcco::mcco()
    : FinestraVendita(kCorrispettivo)
    , text7(casellaRegistro)
{
}
