#pragma once
// The print settings every report hands to the print surface, taken from the parameter
// record at start-up and set again by the parameters window.

#include <QString>

extern QString gCarattereStampa; // font name
extern int gDimensioneCarattere; // points
extern int gRighePagina; // a report breaks its page when its line count exceeds this
