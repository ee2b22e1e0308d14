#pragma once
// State shared by every window: where the archives are, which company and year are open,
// and the code of the last archive call.

#include <QString>

extern int gEsitoArchivio;
extern QString gPercorsoDati; // ends with "/"
extern QString gCodAzienda; // two capital letters
extern QString gAnnoLavoro; // four digits
