/*
 * Reads the VAT codes into a 25-row table and adds register amounts to the rows whose code they
 * bear. Carica comes first, because it clears the table and supplies the codes that Aggiungi and
 * Riga compare with; Azzera then lets the same codes serve another total.
 */
#include "iva/tabellaiva.h"

#include "archivio/globali.h"
#include "conti/tabellaiva.h"
#include "piattaforma/vmx/vmx.h"

namespace {

bool stessoCodice(const QString& riga, const QString& codice)
{
    // Unfilled rows have an empty code; without the first test an empty line code would match them
    // all.
    return !riga.isEmpty() && riga.compare(codice, Qt::CaseInsensitive) == 0;
}

} // namespace

EsitoChiave TabellaIva::Carica(int primaPosizione)
{
    return Carica([primaPosizione](int r) { return primaPosizione + r; });
}

EsitoChiave TabellaIva::Carica(const std::function<int(int riga)>& posizione)
{
    EsitoChiave esito = EsitoChiave::Trovata;
    m_righe.fill(RigaIva {});
    for (int r = 0; r < kRighe; ++r) {
        const RecCiva letto = tabellaiva::Leggi(r, posizione(r));
        // The outcome is tested before the next read can replace it.
        if (gEsitoArchivio != 0) {
            // A read that failed, not a missing row: one box, and no read after it.
            if (gEsitoArchivio != vmx::NON_TROVATO) return EsitoChiave::Fallita;
            // The loop goes on, so a later failed read still returns Fallita instead of Assente.
            esito = EsitoChiave::Assente;
        }
        if (letto.codiva.isEmpty()) continue;
        m_righe[r].codice = letto.codiva;
        m_righe[r].aliquota = letto.aliquota;
        m_righe[r].indetraibile = letto.indetraibile;
        m_righe[r].descrizione = letto.descrizione;
    }
    return esito;
}

bool TabellaIva::Aggiungi(const QString& codice, double imponibile, double imposta)
{
    bool presa = false;
    for (RigaIva& riga : m_righe) {
        if (!stessoCodice(riga.codice, codice)) continue;
        riga.imponibile += imponibile;
        riga.imposta += imposta;
        presa = true;
    }
    return presa;
}

int TabellaIva::Riga(const QString& codice) const
{
    for (int r = 0; r < kRighe; ++r)
        if (stessoCodice(m_righe[r].codice, codice)) return r;
    return -1;
}

void TabellaIva::Azzera()
{
    for (RigaIva& riga : m_righe) riga.imponibile = riga.imposta = 0;
}
