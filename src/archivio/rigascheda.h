#pragma once
// The pieces of a journal line as the account cards show it, on the screen and on paper.

#include <QString>
#include <QStringList>

struct RecMc;

// A stored date "yyyymmdd" as "dd/mm/yyyy"; an empty one as "//".
QString DataScheda(const QString& data);
// The same appended to `riga`.
void AccodaDataScheda(QString& riga, const QString& data);

// The document: its number right-aligned in 7 (leading zeros dropped, " 0" when there is none),
// a blank and its date.
QString DocumentoScheda(const RecMc& r);
// The same appended to `riga`.
void AccodaDocumentoScheda(QString& riga, const RecMc& r);

// The protocol number with its leading blank, padded to 6; blanks when it is 0 or missing.
QString ProtocolloScheda(const RecMc& r);

// The greatest value a journal index led by the account number (account and date, partita) can
// hold for a line of `conto`: the end of a reading of that account's lines alone.
QString FineRigheConto(const QString& conto);

// The card lines of account `conto` read on the journal's account-and-date index from the
// positioning read on `chiave` (a line it finds is listed uncounted when it is of the account and
// not before `inizio`, "yyyymmdd"); lines before `inizio` are passed over, and the reading stops
// past the account's lines or after `massimo` lines, reading none of another account's. A read
// that fails is reported and lists nothing.
QStringList RigheScheda(
    qint32 handle, const QString& conto, const QString& chiave, const QString& inizio, int massimo);

// The 94-character line of the card view: registration day and month, document, protocol,
// description in 36 and debit and credit in 14 each, blank when zero.
QString RigaScheda(const RecMc& r);
