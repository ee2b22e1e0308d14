/*
 * Turns a loaded purchase registration into the description of what must be removed with it,
 * without deleting anything itself.
 */
#include "primanota/acquisti/rimozioneacquisto.h"

namespace acquisti {

primanota::Rimozione RimozioneAcquisto(Tipo tipo, const QString& numreg, const RecMc& prima)
{
    const bool fattura = tipo == Tipo::Fattura;
    primanota::Rimozione r;
    r.numreg = numreg;
    r.posizioni = fattura ? primanota::PosizioniRimozione { 568, 570, 569, 571, 566 }
                          : primanota::PosizioniRimozione { 486, 488, 487, 489, 484 };
    // Register and protocol of the first line joined form the key: "1" and "00042" give "100042",
    // the form protocolloLibero looks up.
    r.registri.append({ &catalogo::ia, 11, prima.registro + prima.protocollo, fattura ? 572 : 490,
        fattura ? 573 : 491 });
    // A credit note has no due dates of its own.
    if (fattura)
        r.scadenze.append({ Scadenzario::Sf, prima.conto, prima.numdoc, prima.datadoc, 574 });
    return r;
}

} // namespace acquisti
