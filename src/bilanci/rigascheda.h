#pragma once
// The pieces of a journal line as the account card shows it, on the screen and on paper.

#include <QString>

struct RecMc;

// A stored date "yyyymmdd" as "dd/mm/yyyy"; an empty one as "//".
QString DataScheda(const QString& data);

// The document: its number right-aligned in 7 (leading zeros dropped, " 0" when there is none),
// a blank and its date.
QString DocumentoScheda(const RecMc& r);

// The protocol number with its leading blank, padded to 6; blanks when it is 0 or missing.
QString ProtocolloScheda(const RecMc& r);

// The 94-character line of the card view: registration day and month, document, protocol,
// description in 36 and debit and credit in 14 each, blank when zero.
QString RigaScheda(const RecMc& r);
