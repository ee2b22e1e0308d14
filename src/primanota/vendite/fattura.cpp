/*
 * Saves a sales invoice by handing the shared document save a fixed descriptor and the extra work
 * only invoices need. The window's boxes are copied into a Documento, checked, and the document
 * date is copied back to the caller before anything else uses it. The customer is then read to
 * decide which further locks the write takes. Controlla must pass before Scrivi is called, and the
 * due dates travel with it as a callback.
 */
#include "primanota/vendite/fattura.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/scadenze.h"
#include "piattaforma/vmx/vmx.h"

namespace vendite {

namespace {

// Both descriptors are built once, on the first call, and returned by reference for the life of
// the program.
const Descrittore& descrittore(bool revisione)
{
    static const Descrittore k {
        .tipo = QStringLiteral("fv"),
        .controlli = { Controllo::Conto, Controllo::ContoEsistente, Controllo::Numero,
            Controllo::Importo, Controllo::Quadratura, Controllo::Righe },
        .messaggioConto = QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
        .messaggioImporto = QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"),
        .livelloConto = QStringLiteral("c"),
        .contoIva = QStringLiteral("00012"),
        .pos = { .numeroConto = { 233, 234 },
            .contoConto = 235,
            .rigaConto = 236,
            .numeroContropartita = { 237, 238 },
            .contoContropartita = 239,
            .rigaContropartita = 240,
            .numeroIva = { 241, 242 },
            .rigaIva = 243,
            .numeroRegistro = { 244, 245 },
            .rigaRegistro = 246,
            .numeroDigitata = { 247, 248 },
            .rigaDigitata = 250,
            .sblocco = 251 },
    };
    // Copies k, so it must stay below it: checks and messages changed there reach revisions too.
    static const Descrittore kRevisione = InRevisione(k, 575);
    return revisione ? kRevisione : k;
}

} // namespace

EsitoFattura RegistraFattura(Fattura& f, const primanota::Rimozione* sostituita)
{
    const Descrittore& k = descrittore(sostituita != nullptr);
    Documento d = ComeDocumento(f, f.cliente);
    const EsitoDocumento esito = Controlla(d, k);
    f.datadoc = d.datadoc;
    if (!esito.riuscita) return esito;

    RecPc cliente;
    QString valore, chiave;
    // Whether the invoice has due dates rests on this read: a failed one saves nothing. A
    // customer gone meanwhile is refused by the writer under its lock.
    if (LetturaChiave(VmxGet(hPc, 1, 1, f.cliente, valore, chiave, cliente), catalogo::pc.numero,
            k.pos.contoConto)
        == EsitoChiave::Fallita)
        return EsitoDocumento { false, Campo::Nessuno };
    Completamento c;
    c.sostituita = sostituita;
    // Without payment terms no extra locks are requested, but the callback below is set either
    // way.
    if (!cliente.pagamento.isEmpty())
        c.altriBlocchi = { QStringLiteral("scaclird"), QStringLiteral("scaclitr") };
    // The due dates belong to the same unit: an invoice never stands without them.
    const QString numeroScadenze = f.registro + Numero5(f.numdoc);
    // Read after the copy back from d, so a box left empty already holds the registration date
    // here.
    const QString dataScadenze = DataInArchivio(f.datadoc);
    // The captures are references to locals and to the caller's f: the callback must not outlive
    // this call.
    c.chiusura = [&f, &numeroScadenze, &dataScadenze] {
        // Register "1" and number "42" give the key "100042".
        return GeneraScadenze(f.cliente, f.importo, numeroScadenze, dataScadenze);
    };
    return Scrivi(d, k, c);
}

} // namespace vendite
