#pragma once
// The register line of one VAT code of a document, the same for the entry windows and the lines
// written by hand: the fields of RecIa, RecIv or RecIc, the register key composed from them, and
// the archive and counter it goes to.

#include "primanota/registrazione.h"

#include <QString>

namespace primanota {

enum class TipoRegistro { Acquisti, Vendite, Corrispettivi };

struct DatiRigaIva {
    QString mese;
    QString protocollo; // purchases: five digits
    QString numdoc; // as the register keeps it: six digits for purchases, else five
    QString datadoc; // "dd/mm/yyyy"; the receipts register keeps it as "yyyymmdd"
    QString conto; // the party's five-digit number; the receipts have none
    double imponibile = 0;
    QString codiva;
    double aliquota = 0;
    double importoiva = 0;
    QString registro;
    QString datareg; // "dd/mm/yyyy"; the receipts have none
};

// The positions of the counter and of the put are the caller's.
RigaRegistro RigaIva(TipoRegistro tipo, const DatiRigaIva& d);

} // namespace primanota
