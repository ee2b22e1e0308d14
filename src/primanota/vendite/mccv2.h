#pragma once
// Customer credit note revision: the credit note named by gRegistrazione shown with the invoice
// it credits. Loading only reads; "&Registra" writes the note anew in place of the old one and
// "&Elimina" removes it, each as one unit under the lock on "mc", then the window closes;
// leaving it otherwise keeps the note as it was.

#include "primanota/vendite/finestravendita.h"

class mccv2 : public FinestraVendita {
    Q_OBJECT
public:
    mccv2();

    CampoTesto* const text9; // "Registro:"
    CampoTesto* const text7; // "N." of the credited invoice
    CampoTesto* const text8; // "Data" of the credited invoice
};
