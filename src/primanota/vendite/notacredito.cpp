/*
 * Saves a credit note through the steps shared by sales documents: the note becomes a general
 * document, is checked, and is written only if the checks pass. What is particular to a credit
 * note sits in the descriptor: the order of the checks, the messages, the VAT account and the
 * negative signs.
 */
#include "primanota/vendite/notacredito.h"

namespace vendite {

namespace {

// Both statics are built on the first call and last until the program ends, so the returned
// reference stays valid. `k` must come first, since the revision's descriptor is derived from it.
const Descrittore& descrittore(bool revisione)
{
    static const Descrittore k {
        .tipo = QStringLiteral("cv"),
        .controlli
        = { Controllo::Conto, Controllo::Numero, Controllo::Importo, Controllo::RiferimentoNumero,
            Controllo::RiferimentoData, Controllo::Quadratura, Controllo::Righe },
        .messaggioConto = QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
        // The window speaks of the invoice here too.
        .messaggioImporto = QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"),
        .livelloConto = QStringLiteral("c"),
        .segno = -1,
        .contoIva = QStringLiteral("00012"),
        .segnoRegistro = -1,
        .pos = { .numeroConto = { 303, 304 },
            .contoConto = 305,
            .rigaConto = 306,
            .numeroContropartita = { 307, 308 },
            .contoContropartita = 309,
            .rigaContropartita = 310,
            .numeroIva = { 311, 312 },
            .rigaIva = 313,
            .numeroRegistro = { 314, 315 },
            .rigaRegistro = 316,
            .numeroDigitata = { 317, 318 },
            .rigaDigitata = 319,
            .sblocco = 320 },
    };
    static const Descrittore kRevisione = InRevisione(k, 519);
    return revisione ? kRevisione : k;
}

} // namespace

EsitoNotaCredito RegistraNotaCredito(NotaCredito& n, const primanota::Rimozione* sostituita)
{
    const Descrittore& k = descrittore(sostituita != nullptr);
    Documento d = ComeDocumento(n, n.cliente);
    // These two must be set before `Controlla`, because the descriptor's list of checks includes
    // the reference's number and date.
    d.riferimentoNumero = n.numeroFattura;
    d.riferimentoData = n.dataFattura;
    const EsitoDocumento esito = Controlla(d, k);
    // `d` is a separate document, so a date filled in during the checks reaches the caller only
    // through this line; it must stay ahead of the return on refusal.
    n.datadoc = d.datadoc;
    if (!esito.riuscita) return esito;
    Completamento c;
    c.sostituita = sostituita;
    return Scrivi(d, k, c);
}

} // namespace vendite
