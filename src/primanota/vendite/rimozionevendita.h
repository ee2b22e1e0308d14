#pragma once
// What the revision of a sales document removes with its journal lines.

#include "archivio/record.h"
#include "primanota/rimozione.h"

namespace vendite {

// The registration numreg of the kind `tipo` ("fv", "cv" or "co"), from its first line as the
// revision window read it: its lines in the sales register (or, for receipts, the receipts
// register) by register and number and, for an invoice, the customer's due dates in sd and st
// of that number and date; every call reported at the revision window's positions.
primanota::Rimozione RimozioneVendita(
    const QString& tipo, const QString& numreg, const RecMc& prima);

// The register key of the document's register lines: the register and the five-digit number.
QString ChiaveRegistro(const RecMc& prima);

} // namespace vendite
