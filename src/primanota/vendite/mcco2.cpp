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

vendite::DescrittoreFinestra revisione()
{
    vendite::DescrittoreFinestra d = vendite::InRevisione(
        vendite::DescrittoreCorrispettivi(), "mcco2", "Revisione corrispettivo", &kRevisione);
    d.etichettaDescrizione = "Descrizione:";
    // A revision proposes no receipt number and splits no amount; its amounts take no sign.
    d.registroSoloVuoto = false;
    d.proponeNumero = false;
    d.scorporo = false;
    d.importiPositivi = true;
    return d;
}

const vendite::DescrittoreFinestra kCorrispettivo = revisione();

} // namespace

mcco2::mcco2()
    : FinestraVendita(kCorrispettivo)
    , text7(casellaRegistro)
{
}
