#pragma once
// State shared by every window: where the archives are, which company and year are open,
// and the code of the last archive call.

#include <QString>

#include <array>

extern int gEsitoArchivio;
extern QString gPercorsoDati; // ends with "/"
extern QString gCodAzienda; // two capital letters
extern QString gAnnoLavoro; // four digits
extern double gCambioEuro; // lire per euro
extern std::array<QString, 14> gMesi; // 1 to 12 "Gennaio" to "Dicembre", 0 and 13 empty
extern QString gChiaveLetta; // number of the account the last lookup by description found
extern QString gChiaveConto; // the account the journal browse hands to its account card
