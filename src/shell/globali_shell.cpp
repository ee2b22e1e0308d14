#include "shell/globali_shell.h"

QString gOggi;
QString gCarattereStampa;
int gDimensioneCarattere = 0;
int gRighePagina = 0;
QString gNomeTrovato;
QString gUtente;
QString gMascheraData;
QString gInizioAnno;
