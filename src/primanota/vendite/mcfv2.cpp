#include "primanota/vendite/mcfv2.h"

#include "primanota/vendite/mcfv.h"

namespace {

const vendite::Revisione kRevisione {
    .tipo = "fv",
    .posLettura = 593,
    .posConto = 594,
    .importoInAvere = false,
    .posSblocco = 592,
};

const vendite::DescrittoreFinestra kFattura {
    .nome = "mcfv2",
    .titolo = "Revisione fattura vendita",
    .descrizione = "",
    .etichettaDescrizione = "Descrizione:",
    .etichettaConto = "Cliente:",
    .etichettaImporto = "Importo fattura:",
    .registroSoloVuoto = false,
    .proponeNumero = false,
    .corrispettivi = false,
    .dataDocumentoNellAnno = false,
    .riferimento = false,
    .ricercaConto = "ricerca2",
    .livelloConto = "c",
    .selezionaConto = true,
    .livelliContropartita = "sc",
    .selezionaContropartita = true,
    .scorporo = false,
    .nuovoCliente = false,
    .registra = vendite::RegistraFatturaDaFinestra,
    .revisione = &kRevisione,
};

} // namespace

mcfv2::mcfv2()
    : FinestraVendita(kFattura)
    , text7(casellaRegistro)
{
}
