#pragma once
// State the start-up and the company choice set for every window.

#include <QString>

extern QString gOggi; // the start-up date, "dd/mm/yyyy"
extern QString gCarattereStampa; // print font
extern int gDimensioneCarattere; // print font size
extern int gRighePagina; // lines per printed page
extern QString gNomeTrovato; // the name the customer and supplier finder hands over
extern QString gUtente; // the agenda's user
extern QString gMascheraData; // "__/__/" and the working year
extern QString gInizioAnno; // "01/01/" and the working year
