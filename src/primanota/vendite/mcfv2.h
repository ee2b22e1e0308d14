#pragma once
// Sales invoice revision: the invoice named by gRegistrazione shown in the sales invoice's
// fields and rows. Loading only reads; "&Registra" writes the invoice anew in place of the old
// one and "&Elimina" removes it, each as one unit under the lock on "mc", then the window
// closes; leaving it otherwise keeps the invoice as it was.

#include "primanota/vendite/finestravendita.h"

class mcfv2 : public FinestraVendita {
    Q_OBJECT
public:
    mcfv2();

    CampoTesto* const text7; // "Registro:"
};
