/*
 * Gathers a credit note window's boxes into a record, saves it and shows the outcome in the
 * window. Besides the amounts and rows, the record takes the number and date of the credited
 * invoice, which the descriptor announces with `.riferimento`. The descriptor also points to the
 * save function, and the revision window starts from a copy of it.
 */
#include "primanota/vendite/mccv.h"

#include "piattaforma/controlli/campi.h"
#include "primanota/vendite/notacredito.h"

namespace vendite {

bool RegistraNotaCreditoDaFinestra(FinestraVendita& w, const primanota::Rimozione* sostituita)
{
    vendite::NotaCredito n;
    n.datareg = w.TEXT1->Text();
    n.numdoc = w.text2->text();
    n.datadoc = w.text3->Text();
    n.descrizione = w.text4->text();
    n.cliente = w.text5->text();
    n.importoTesto = w.text6->text();
    n.importo = w.text6->Value();
    n.registro = w.casellaRegistro->text();
    n.righe = w.righeDocumento();
    n.numeroFattura = w.rifNumero->text();
    n.dataFattura = w.rifData->text();
    const vendite::EsitoNotaCredito esito = vendite::RegistraNotaCredito(n, sostituita);
    // An empty document date has taken the registration date, also when a check refused.
    w.text3->setText(n.datadoc);
    if (esito.riuscita) return true;
    w.vaiA(esito);
    return false;
}

} // namespace vendite

namespace {

// Being constexpr, this is ready before any dynamic initialiser runs; the revision descriptor,
// built from it at program start in another source file, depends on that.
constexpr vendite::DescrittoreFinestra kNotaCredito {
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
    .registra = vendite::RegistraNotaCreditoDaFinestra,
};

} // namespace

const vendite::DescrittoreFinestra& vendite::DescrittoreNotaCredito()
{
    return kNotaCredito;
}

// The aliases differ from those of the receipts and invoice windows: here the register is `text9`,
// while `text7` is the credited invoice's number.
mccv::mccv()
    : FinestraVendita(kNotaCredito)
    , text9(casellaRegistro)
    , text7(rifNumero)
    , text8(rifData)
{
}
