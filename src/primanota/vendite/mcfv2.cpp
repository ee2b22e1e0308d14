/*
 * Builds the invoice revision window from the entry window's descriptor, adding the revision data
 * and selection of the customer.
 */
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

vendite::DescrittoreFinestra revisione()
{
    // `d` is a copy, so the changes below leave the entry window's descriptor as it is.
    vendite::DescrittoreFinestra d = vendite::InRevisione(
        vendite::DescrittoreFattura(), "mcfv2", "Revisione fattura vendita", &kRevisione);
    // A revised invoice selects the customer on entry.
    d.selezionaConto = true;
    return d;
}

const vendite::DescrittoreFinestra kFattura = revisione();

} // namespace

mcfv2::mcfv2()
    : FinestraVendita(kFattura)
    , text7(casellaRegistro)
{
}
