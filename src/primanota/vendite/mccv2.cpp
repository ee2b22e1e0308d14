/*
 * Builds the credit note revision window from a changed copy of the entry window's descriptor.
 */
#include "primanota/vendite/mccv2.h"

#include "primanota/vendite/mccv.h"

namespace {

// Its address goes into the descriptor's construction, so it needs static storage and must stay
// above `kNotaCredito`, which is initialised after it in file order.
const vendite::Revisione kRevisione {
    .tipo = "cv",
    .posLettura = 537,
    .posConto = 538,
    .importoInAvere = true,
    .posSblocco = 536,
};

vendite::DescrittoreFinestra revisione()
{
    vendite::DescrittoreFinestra d = vendite::InRevisione(
        vendite::DescrittoreNotaCredito(), "mccv2", "Revisione nota credito cliente", &kRevisione);
    d.selezionaContropartita = true;
    d.registroDopoNumero = true;
    return d;
}

const vendite::DescrittoreFinestra kNotaCredito = revisione();

} // namespace

mccv2::mccv2()
    : FinestraVendita(kNotaCredito)
    , text9(casellaRegistro)
    , text7(rifNumero)
    , text8(rifData)
{
}
