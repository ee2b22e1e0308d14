/*
 * Joins the ff file with the chart: each ff key is looked up as an account number, and voce gets
 * the pair while ff is still open.
 */
#include "conti/facili.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace {

constexpr int kPosizioneFacili = 3165;
constexpr int kPosizioneConto = 3168;

} // namespace

bool LeggiFacili(
    const std::function<void(const QString& numero, double utilizzi, const RecPc& conto)>& voce)
{
    // A file that did not open (reported) lists nothing as if it were empty.
    ApriFf();
    if (gEsitoArchivio != 0) return false;
    QString valore, numero;
    RecFf f;
    int esito = 0;
    while ((esito = VmxGet(hFf, 0, 2, QString(), valore, numero, f)) == 0) {
        RecPc conto;
        QString v, k;
        const int letto = VmxGet(hPc, 0, 1, numero, v, k, conto);
        if (letto == 0) {
            voce(numero, f.utilizzi, conto);
        } else if (letto != vmx::NON_TROVATO) {
            // Only NON_TROVATO shows that an account is gone; after another failure the list would
            // have a silent gap, so the reading stops.
            ChiudiFf();
            return ScansioneCompleta(letto, catalogo::pc.numero, kPosizioneConto);
        }
    }
    ChiudiFf();
    return ScansioneCompleta(esito, catalogo::ff.numero, kPosizioneFacili);
}
