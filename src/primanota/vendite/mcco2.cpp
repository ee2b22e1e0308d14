#include "primanota/vendite/mcco2.h"

#include "primanota/vendite/mcco.h"

namespace {

const vendite::Revisione kRevisione {
    .tipo = "co",
    .posLettura = 510,
    .posConto = 511,
    .importoInAvere = false,
    .posSblocco = 509,
};

const vendite::DescrittoreFinestra kCorrispettivo {
    .nome = "mcco2",
    .titolo = "Revisione corrispettivo",
    .descrizione = "",
    .etichettaDescrizione = "Descrizione:",
    .etichettaConto = "Sottoconto:",
    .etichettaImporto = "Importo: ",
    .registroSoloVuoto = false,
    .proponeNumero = false,
    .corrispettivi = true,
    .dataDocumentoNellAnno = true,
    .riferimento = false,
    .ricercaConto = "ricerca5",
    .livelloConto = "s",
    .selezionaConto = true,
    .livelliContropartita = "s",
    .selezionaContropartita = true,
    .scorporo = false,
    .nuovoCliente = false,
    .importiPositivi = true,
    .registra = vendite::RegistraCorrispettiviDaFinestra,
    .revisione = &kRevisione,
};

} // namespace

mcco2::mcco2()
    : FinestraVendita(kCorrispettivo)
    , text7(casellaRegistro)
{
}
