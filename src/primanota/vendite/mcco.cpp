/*
 * Carries a receipts window's boxes into a document record, has the record saved and brings the
 * outcome back to the window. The constant descriptor holds the window's texts and switches, and
 * its `.registra` points to that save function. The revision window copies the same descriptor and
 * changes what differs.
 */
#include "primanota/vendite/mcco.h"

#include "piattaforma/controlli/campi.h"
#include "primanota/vendite/corrispettivi.h"

namespace vendite {

bool RegistraCorrispettiviDaFinestra(FinestraVendita& w, const primanota::Rimozione* sostituita)
{
    vendite::Corrispettivo c;
    c.datareg = w.TEXT1->Text();
    c.numdoc = w.text2->text();
    c.datadoc = w.text3->Text();
    c.descrizione = w.text4->text();
    c.sottoconto = w.text5->text();
    c.importoTesto = w.text6->text();
    c.importo = w.text6->Value();
    c.registro = w.casellaRegistro->text();
    c.righe = w.righeDocumento();
    const vendite::EsitoCorrispettivo esito = vendite::RegistraCorrispettivi(c, sostituita);
    // The save takes `c` by reference and may change its date and number, so both go back into
    // their boxes before the outcome is tested; a refused save shows them too.
    w.text3->setText(c.datadoc);
    // After a "Yes" to a number taken meanwhile, the number actually used.
    w.text2->setText(c.numdoc);
    if (esito.riuscita) return true;
    w.vaiA(esito);
    return false;
}

} // namespace vendite

namespace {

constexpr vendite::DescrittoreFinestra kCorrispettivo {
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
    .registra = vendite::RegistraCorrispettiviDaFinestra,
};

} // namespace

const vendite::DescrittoreFinestra& vendite::DescrittoreCorrispettivi()
{
    return kCorrispettivo;
}

// The base class is built first, so `casellaRegistro` already exists when `text7` takes its
// pointer; both then name the same box.
mcco::mcco()
    : FinestraVendita(kCorrispettivo)
    , text7(casellaRegistro)
{
}
