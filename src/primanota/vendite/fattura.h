#pragma once
// The sales invoice save: the checks of the filled window, then the customer's debit, the
// revenue lines, the output VAT, the sales register lines, the typed rows and the customer's due
// dates, written through the registration writer as one unit of work.

#include "primanota/vendite/documento.h"

#include <QString>
#include <array>

namespace vendite {

// The window's boxes as the save reads them; dates "dd/mm/yyyy" as typed.
struct Fattura {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString descrizione;
    QString cliente;
    QString importoTesto;
    double importo = 0;
    QString registro;
    std::array<RigaDocumento, kRighe> righe;
};

using EsitoFattura = EsitoDocumento;

// Checks the invoice in its fixed order and, when it passes, writes it whole. An empty document
// date takes the registration date (also when a later check refuses). On a refusal or a failure
// the user has been told and nothing is written.
//
// With `sostituita` the save is the revision's: the registration it names is read again under
// the lock on "mc" (gone: reported, nothing written), refused when a due date of its invoice is
// settled, and removed in the same unit just before the invoice is written anew; only the
// untouched mask of the document date takes the registration date.
EsitoFattura RegistraFattura(Fattura& f, const primanota::Rimozione* sostituita = nullptr);

} // namespace vendite
