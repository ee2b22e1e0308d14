#pragma once

class CampoTesto;

// A date field being entered: the date mask, and the working year in place so that the user
// types day and month over it.
void PreparaCampoData(CampoTesto* campo);
