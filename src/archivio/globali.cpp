#include "archivio/globali.h"

int gEsitoArchivio = 0;
QString gPercorsoDati;
QString gCodAzienda;
QString gAnnoLavoro;
