#pragma once

class CampoTesto;

// A date field being entered: the date mask, and the working year in place so that the user
// types day and month over it.
void PreparaCampoData(CampoTesto* campo);

// The registration date of an entry window being left: an untouched mask takes today; a date
// outside the working year is refused and keeps the focus; a date before the last final journal
// print is warned of. False when the date was refused.
bool LasciaDataRegistrazione(CampoTesto* campo);
