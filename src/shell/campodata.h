#pragma once

class CampoTesto;
class QString;

// A date field being entered: the date mask, and the working year in place so that the user
// types day and month over it.
void PreparaCampoData(CampoTesto* campo);

// The registration date of an entry window being left: an untouched mask takes today; a date
// outside the working year is refused and keeps the focus; a date before the last final journal
// print is warned of. False when the date was refused.
bool LasciaDataRegistrazione(CampoTesto* campo);
// The same where an untouched field shows `intatta` (a revision's emptied mask "__/__/____").
bool LasciaDataRegistrazione(CampoTesto* campo, const QString& intatta);
// Its check: the date as leaving would make it, judged and refused as leaving refuses it, with
// nothing changed.
bool DataRegistrazioneValida(const CampoTesto* campo, const QString& intatta);
