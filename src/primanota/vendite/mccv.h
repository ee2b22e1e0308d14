#pragma once
// Customer credit note entry: the note with the number and date of the invoice it corrects.

#include "primanota/vendite/finestravendita.h"

class mccv : public FinestraVendita {
    Q_OBJECT
public:
    mccv();

    CampoTesto* const text9; // "Registro:"
    CampoTesto* const text7; // "N." of the credited invoice
    CampoTesto* const text8; // "Data" of the credited invoice
};
