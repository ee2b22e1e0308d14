#include "primanota/vendite/rimozionevendita.h"

#include "primanota/vendite/documento.h"

namespace vendite {

QString ChiaveRegistro(const RecMc& prima)
{
    return prima.registro + Numero5(prima.numdoc);
}

primanota::Rimozione RimozioneVendita(
    const QString& tipo, const QString& numreg, const RecMc& prima)
{
    primanota::Rimozione r;
    r.numreg = numreg;
    const QString chiave = ChiaveRegistro(prima);
    if (tipo == QLatin1String("co")) {
        r.posizioni = { 512, 514, 513, 515, 510 };
        r.registri.append({ &catalogo::ic, 10, chiave, 516, 517 });
    } else if (tipo == QLatin1String("cv")) {
        r.posizioni = { 539, 541, 540, 542, 537 };
        r.registri.append({ &catalogo::iv, 10, chiave, 543, 544 });
    } else {
        r.posizioni = { 595, 597, 596, 598, 593 };
        r.registri.append({ &catalogo::iv, 10, chiave, 599, 600 });
        // The invoice's due dates carry the number as the save hands it over: register and five
        // digits; the invoice date tells them from another invoice's of the same number.
        r.scadenze.append({ Scadenzario::Sd, prima.conto, chiave, prima.datadoc, 601 });
        r.scadenze.append({ Scadenzario::St, prima.conto, chiave, prima.datadoc, 602 });
    }
    return r;
}

} // namespace vendite
