#pragma once
// The fixed-width lines of the journal lists, one per journal line.

#include "primanota/giornale/elencogiornale.h"

#include <QString>

namespace giornale {

// Where the registration number starts in a line of the revision list (1-based).
inline constexpr int kInizioNumreg = 119;

// An amount as the lists show it: the plain number ("-" when negative, "." before decimals, no
// separators, no leading blank); empty when it is 0.
QString ImportoSemplice(double importo);

// The revision list's line: registration day and month, document number in 6 and date, the
// description in 29, the account in 30, debit and credit in 11, then the registration number from
// the 119th character whatever the texts before it hold.
QString RigaRevisione(const RecMc& riga, const ContoRiga& conto);

// The journal browse's line: registration day and month, document number in 7 and date as
// stored, protocol in 6, the description in 27, the account in 28, debit and credit in 11, then
// the account's key in the last five characters (blanks when the look-up failed).
QString RigaPrimaNota(const RecMc& riga, const ContoRiga& conto);

} // namespace giornale
