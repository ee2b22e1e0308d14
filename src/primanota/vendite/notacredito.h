#pragma once
// The customer credit note save: the mirror of the sales invoice. The customer is credited with
// the total under the partita of the invoice the note credits, the revenues and the VAT are
// debited, and the sales register lines carry the amounts negated; no due dates.

#include "primanota/vendite/fattura.h"

#include <QString>

namespace vendite {

// The window's boxes as the save reads them: those of the invoice window and the "Riferimento
// partita" of the credited invoice; dates "dd/mm/yyyy" as typed.
struct NotaCredito : Fattura {
    QString numeroFattura;
    QString dataFattura;
};

using EsitoNotaCredito = EsitoDocumento;

// Checks the credit note in its fixed order and, when it passes, writes it whole. An empty
// document date takes the registration date (also when a later check refuses). On a refusal or
// a failure the user has been told and nothing is written.
EsitoNotaCredito RegistraNotaCredito(NotaCredito& n);

} // namespace vendite
