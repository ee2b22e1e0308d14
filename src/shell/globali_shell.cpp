/*
 * Defines the shared window state, empty or zero at first.
 */
#include "shell/globali_shell.h"

QString gOggi;
QString gNomeTrovato;
QString gUtente;
QString gMascheraData;
QString gInizioAnno;
int gTipoDimensione = 0;
