#pragma once
// The cancellation of a closing or opening entry ("ce", "cp", "ap") from the journal revision
// list: the registration's postings taken back out of the accounts, its lines deleted and the
// step's mark in the year-end status record emptied, so that the step can run again.
//
// One unit of work under the lock on ct "1", then the lock on "mc", then the locks of every
// account it reverses, all taken before the first write: either the whole registration is gone
// with its mark emptied, or nothing has changed.

#include "primanota/rimozione.h"

#include <QString>

namespace giornale {

// The question asked before the cancellation of a registration of that kind; empty for a kind
// that is not a closing or opening entry.
QString DomandaAnnullamento(const QString& tipo);

// Cancels registration numreg of kind tipo. Rimossa when it is gone and its mark emptied;
// Mancante when it was no longer in the journal (the user told, nothing written); Fallita when
// a call failed (reported at its position, nothing written).
primanota::EsitoRimozione AnnullaChiusura(const QString& numreg, const QString& tipo);

} // namespace giornale
