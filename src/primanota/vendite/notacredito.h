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
//
// With `sostituita` the save is the revision's: the registration it names is read again under
// the lock on "mc" (gone: reported, nothing written) and removed in the same unit just before
// the credit note is written anew; only the untouched mask of the document date takes the
// registration date.
EsitoNotaCredito RegistraNotaCredito(
    NotaCredito& n, const primanota::Rimozione* sostituita = nullptr);

} // namespace vendite
