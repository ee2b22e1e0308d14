#include "shell/stampa.h"

// The parameters window's own defaults, until the parameter record is read.
QString gCarattereStampa = QStringLiteral("Courier New");
int gDimensioneCarattere = 10;
int gRighePagina = 65;
