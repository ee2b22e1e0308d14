#pragma once
// The listing every due-date window shares: the instalments of one schedule from a due date on,
// one text line each, in due-date order. The view window shows them; the change window shows a
// wider number column and ends each line with the instalment's key, from which it takes it back.

#include "archivio/scadenze.h"

#include <QString>
#include <QStringList>

enum class TracciatoScadenze {
    Visione, // invoice number in 6 characters, the due date last (suppliers: and the type)
    Variazione, // invoice number in 8 characters, the 8-digit key last
};

// The heading over the lines, for customers or for suppliers.
QString IntestazioneScadenze(TracciatoScadenze t, bool fornitori);

// The lines of the instalments due on `dal` ("yyyymmdd") and after it: the first one due
// exactly on that date, then at most `limite` more. Settled instalments of sd and sf are passed
// over and not counted; every one of st is listed. The schedule's archive is opened and closed
// around the reading; a read that fails ends the list.
QStringList ElencaScadenze(Scadenzario s, TracciatoScadenze t, const QString& dal, int limite);
