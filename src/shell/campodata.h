#pragma once

class CampoTesto;

// A date field being entered: the date mask, and the working year in place so that the user
// types day and month over it.
void PreparaCampoData(CampoTesto* campo);

// Leaving the registration date of an entry window: an untouched box takes today's date; a date
// outside the working year is refused (the focus goes back to the box); a date the final journal
// print already covers is only warned about.
void LasciaDataRegistrazione(CampoTesto* campo);
