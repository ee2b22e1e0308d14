#pragma once
// The year before the working year, whose balances the new year takes as opening balances.

#include <QString>

struct Archivio;

// The year before `anno`: its value minus one, the rightmost four characters of that number.
QString annoPrecedente(const QString& anno);

// The name of an archive of the working company in the year before the working year.
QString nomeArchivioPrecedente(const Archivio& a);

// True when the previous year exists (its ct opens). Otherwise false, once the user is told
// "Archivi anno precedente non presenti" when its ct is not there, or, when it is there but does
// not open (another workstation holding it, a damaged file), the failed open at `posizione`.
bool ProvaAnnoPrecedente(int posizione);
