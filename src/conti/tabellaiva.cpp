/*
 * Reads VAT rows one at a time through the shared buffer rCiva and hands back copies. Leggi leaves
 * its outcome in gEsitoArchivio, and LeggiTutte looks there straight after each call to tell a
 * missing row from a failed read, so nothing may change it in between.
 */
#include "conti/tabellaiva.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace tabellaiva {

QString Chiave(int riga)
{
    // Row 7 becomes "07"; row 0 stands apart because padding would turn it into "00".
    return riga == 0 ? QStringLiteral("0")
                     : QString::number(riga).rightJustified(2, QLatin1Char('0'));
}

RecCiva Leggi(int riga, int posizione, LettureRapporto* letture)
{
    QString valore, chiave;
    const int esito = VmxGet(hCiva, 0, 1, Chiave(riga), valore, chiave, rCiva);
    gEsitoArchivio = esito;
    if (letture && esito != vmx::OK && esito != vmx::NON_TROVATO)
        letture->Esito(esito, catalogo::civa.numero, posizione);
    else
        SegnalaErroreArchivio(OpLettura, catalogo::civa.numero, posizione);
    return esito == vmx::OK ? rCiva : RecCiva {};
}

EsitoChiave LeggiTutte(
    std::array<RecCiva, kRighe>& righe, const std::function<int(int riga)>& posizione)
{
    EsitoChiave esito = EsitoChiave::Trovata;
    for (int r = 0; r < kRighe; ++r) {
        righe[r] = Leggi(r, posizione(r));
        if (gEsitoArchivio == vmx::NON_TROVATO) esito = EsitoChiave::Assente;
        if (gEsitoArchivio != vmx::OK && gEsitoArchivio != vmx::NON_TROVATO) {
            righe.fill(RecCiva {});
            return EsitoChiave::Fallita;
        }
    }
    return esito;
}

} // namespace tabellaiva
