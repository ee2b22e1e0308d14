#pragma once
// State the start-up and the company choice set for every window (the print settings are in
// shell/stampa.h).

#include <QString>

extern QString gOggi; // the start-up date, "dd/mm/yyyy"
extern QString gNomeTrovato; // the name the customer and supplier finder hands over
extern QString gUtente; // the agenda's user
extern QString gMascheraData; // "__/__/" and the working year
extern QString gInizioAnno; // "01/01/" and the working year
extern int gTipoDimensione; // what fogliod1 edits: 1 the row height, 2 the column width
