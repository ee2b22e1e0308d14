#pragma once
// The year before the working year, whose balances the new year takes as opening balances.

#include <QString>

struct Archivio;

// The year before `anno`: its value minus one, the rightmost four characters of that number.
QString annoPrecedente(const QString& anno);

// The name of an archive of the working company in the year before the working year.
QString nomeArchivioPrecedente(const Archivio& a);

// True when the previous year exists (its ct opens). Otherwise the user is told "Archivi anno
// precedente non presenti" and false comes back.
bool ProvaAnnoPrecedente();
