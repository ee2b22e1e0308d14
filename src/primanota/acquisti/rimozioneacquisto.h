#pragma once
// What the revision of a purchase document removes with its journal lines.

#include "archivio/record.h"
#include "primanota/acquisti/acquisto.h"
#include "primanota/rimozione.h"

namespace acquisti {

// The registration numreg of the kind `tipo`, from its first line (the supplier line) as the
// revision window read it: its lines in the purchase register by register and protocol and, for
// an invoice, the supplier's due dates of that number and date; every call reported at the
// revision window's positions.
primanota::Rimozione RimozioneAcquisto(Tipo tipo, const QString& numreg, const RecMc& prima);

} // namespace acquisti
