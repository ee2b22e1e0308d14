#pragma once
// A restore that could not put every original back leaves archives of two generations in the
// data directory: nobody works on a company whose archives they are until the originals are back.

#include <QString>

// True when originals a restore of the data directory kept aside are still to go back to an
// archive of the company `codice`: one of its own, or one every company uses.
bool OriginaliDaRimettere(const QString& codice);

// Puts them back when the company needs it; false, once the user has been told why they cannot
// go back, when the company must not be opened.
bool RimettiOriginali(const QString& codice);
