#pragma once
// A restore that could not put every original back leaves archives of two generations in the
// data directory: nobody works on a company whose archives they are until the originals are back.
// Every job on a company's archives, not only its opening, first puts them back.

#include <QString>

class QWidget;
struct Archivio;

// True when originals a restore of the data directory kept aside are still to go back to an
// archive of the company `codice`: one of its own, or one every company uses; to any archive when
// `codice` is empty.
bool OriginaliDaRimettere(const QString& codice);

// Puts them back when the company needs it; false, once the user has been told why they cannot
// go back, when its archives must not be worked on. `rifiuto` says what is not done.
bool RimettiOriginali(const QString& codice,
    const QString& rifiuto = QStringLiteral("L'azienda non può essere aperta"));

// Before `archivio`, one every company uses, is read to be shown: puts the originals back when
// that archive's is aside. False, once the user has been told why it cannot go back.
bool RimettiOriginaliDi(const Archivio& archivio, const QString& rifiuto);

// For a window about to read, in order to show it, `archivio`, one every company uses: puts the
// originals back first when that archive's is aside, or, once the user has been told why it
// cannot go back, closes the window as soon as it is shown and the event loop runs again. False
// when the window must read nothing.
bool RimettiOriginaliPrimaDiMostrare(
    QWidget* finestra, const Archivio& archivio, const QString& rifiuto);
