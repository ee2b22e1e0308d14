/*
 * Copies a sales invoice window's boxes into a record, saves it and returns whether it was stored.
 * The document date comes back from the save into its box, and on a refusal the window is sent
 * where the outcome points. The descriptor ties the window's texts and switches to this save, and
 * the revision window reuses it.
 */
#include "primanota/vendite/mcfv.h"

#include "piattaforma/controlli/campi.h"
#include "primanota/vendite/fattura.h"

namespace vendite {

// `sostituita` passes through untouched: null means a new invoice, otherwise the save replaces the
// registration it names. One function can therefore serve both the entry and the revision window.
bool RegistraFatturaDaFinestra(FinestraVendita& w, const primanota::Rimozione* sostituita)
{
    vendite::Fattura f;
    f.datareg = w.TEXT1->Text();
    f.numdoc = w.text2->text();
    f.datadoc = w.text3->Text();
    f.descrizione = w.text4->text();
    f.cliente = w.text5->text();
    f.importoTesto = w.text6->text();
    f.importo = w.text6->Value();
    f.registro = w.casellaRegistro->text();
    f.righe = w.righeDocumento();
    const vendite::EsitoFattura esito = vendite::RegistraFattura(f, sostituita);
    // An empty document date has taken the registration date, also when a check refused.
    w.text3->setText(f.datadoc);
    if (esito.riuscita) return true;
    w.vaiA(esito);
    return false;
}

} // namespace vendite

namespace {

constexpr vendite::DescrittoreFinestra kFattura {
    .nome = "mcfv",
    .titolo = "Registrazione fattura vendita",
    .descrizione = "Fattura vendita",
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
    .selezionaConto = false,
    .livelliContropartita = "sc",
    .selezionaContropartita = true,
    .scorporo = false,
    .nuovoCliente = true,
    .registra = vendite::RegistraFatturaDaFinestra,
};

} // namespace

// The reference is to a constant with static storage, so callers may keep it; a variant needs its
// own copy.
const vendite::DescrittoreFinestra& vendite::DescrittoreFattura()
{
    return kFattura;
}

mcfv::mcfv()
    : FinestraVendita(kFattura)
    , text7(casellaRegistro)
{
}
