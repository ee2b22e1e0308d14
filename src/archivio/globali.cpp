/*
 * Defines the shared variables once, with their starting values.
 */
#include "archivio/globali.h"

int gEsitoArchivio = 0;
QString gPercorsoDati;
QString gCodAzienda;
QString gAnnoLavoro;
double gCambioEuro = 1.0;
std::array<QString, 14> gMesi;
QString gChiaveLetta;
QString gChiaveConto;
