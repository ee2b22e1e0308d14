/*
 * Reads and rewrites the single si record of carried balances. Leggi and Cambia each open si, read
 * through leggiAperto and close it again; the shared gEsitoArchivio holds the outcome of the
 * latest step, so it is tested before the next one.
 */
#include "iva/liquidazione/saldiiva.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace saldiiva {

namespace {

const QString kChiave = QStringLiteral("1");

// Needs si already open. The shared buffer rSi is copied out only after a good read.
bool leggiAperto(RecSi& si, int posizione)
{
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hSi, 0, 1, kChiave, valore, chiave, rSi);
    SegnalaErroreArchivio(OpLettura, catalogo::si.numero, posizione);
    if (gEsitoArchivio != vmx::OK) return false;
    si = rSi;
    return true;
}

} // namespace

double Valore(const RecSi& si, int casella)
{
    if (casella == kCreditoPrecedente) return si.creditoprec;
    // Slot 3 is saldo[2]. A slot outside 1 to 13 reads as 0, and Imposta ignores it.
    return casella >= 1 && casella <= 12 ? si.saldo[casella - 1] : 0.0;
}

void Imposta(RecSi& si, int casella, double valore)
{
    if (casella == kCreditoPrecedente)
        si.creditoprec = valore;
    else if (casella >= 1 && casella <= 12)
        si.saldo[casella - 1] = valore;
}

bool Leggi(RecSi& si, int posizione)
{
    ApriSi();
    if (gEsitoArchivio != vmx::OK) return false;
    const bool letto = leggiAperto(si, posizione);
    ChiudiSi();
    return letto;
}

bool Cambia(int casella, double valore, Posizioni posizioni)
{
    ApriSi();
    if (gEsitoArchivio != vmx::OK) return false;
    bool scritto = false;
    gEsitoArchivio = vmx::BloccaRecord(hSi, kChiave);
    SegnalaErroreArchivio(OpLettura, catalogo::si.numero, posizioni.lettura);
    if (gEsitoArchivio == vmx::OK) {
        RecSi si;
        if (leggiAperto(si, posizioni.lettura)) {
            Imposta(si, casella, valore);
            wSi = si;
            gEsitoArchivio = VmxPut(hSi, kChiave, wSi, 2);
            SegnalaErroreArchivio(OpScrittura, catalogo::si.numero, posizioni.scrittura);
            // Saved before the unlock and the close, so the result reflects the rewrite alone.
            scritto = gEsitoArchivio == vmx::OK;
        }
        VmxUnlock(hSi, kChiave);
    }
    ChiudiSi();
    return scritto;
}

} // namespace saldiiva
