#pragma once
// The receipts save: the day's takings of one receipts register, the sub-account that receives
// them in debit, the revenues and the VAT on "00013" in credit, one receipts register line per
// VAT code and the typed rows. The receipt number is checked again under the lock on the
// register's receipt counter ("co1".."co9"), which moves on to the number saved.

#include "primanota/vendite/documento.h"

#include <QString>
#include <array>

namespace vendite {

// The window's boxes as the save reads them; dates "dd/mm/yyyy" as typed.
struct Corrispettivo {
    QString datareg;
    QString numdoc; // the receipt number; after a "Yes" to the number taken meanwhile, the one used
    QString datadoc;
    QString descrizione;
    QString sottoconto; // the sub-account that receives the takings
    QString importoTesto;
    double importo = 0;
    QString registro; // "1".."9"
    std::array<RigaDocumento, kRighe> righe;
};

using EsitoCorrispettivo = EsitoDocumento;

// Checks the receipts and, when they pass, reserves their number and writes them whole. An
// empty register ends it at once, silently (campo Nessuno). An empty document date takes the
// registration date. When the number was taken meanwhile in the register the user chooses
// between the first free number above it (Yes: numdoc then holds it, and the save goes on) and
// giving up (No: nothing written, campo NumDoc, where the window proposes the counter's next
// number again); with no free number up to kMassimoProtocollo the user is told so
// (oltreIlMassimo). On a refusal or a failure the user has been told and nothing is written.
// Sets gChiaveProtocollo and gNumeroProtocollo.
//
// With `sostituita` the save is the revision's: the receipts' own register lines do not make
// their number taken, the counter is locked but not moved, the registration it names is read
// again under the lock on "mc" (gone: reported, nothing written) and removed in the same unit
// just before the receipts are written anew; only the untouched mask of the document date takes
// the registration date.
EsitoCorrispettivo RegistraCorrispettivi(
    Corrispettivo& c, const primanota::Rimozione* sostituita = nullptr);

} // namespace vendite
