#include "conti/facili.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

void LeggiFacili(
    const std::function<void(const QString& numero, double utilizzi, const RecPc& conto)>& voce)
{
    ApriFf();
    gEsitoArchivio = 0;
    QString valore, numero;
    RecFf f;
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hFf, 0, 2, QString(), valore, numero, f);
        if (gEsitoArchivio != 0) break;
        RecPc conto;
        QString v, k;
        if (VmxGet(hPc, 0, 1, numero, v, k, conto) == 0) voce(numero, f.utilizzi, conto);
    }
    ChiudiFf();
}
