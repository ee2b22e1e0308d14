#pragma once
// Supplier credit note entry in euro: the amounts typed with cents, turned into whole lire
// before "&Registra" can save them as the lire window does.

#include "primanota/acquisti/finestraacquisto.h"

class mcca3 : public FinestraAcquisto {
    Q_OBJECT
public:
    mcca3();

    CampoTesto* const Text8; // "N." of the credited invoice
    CampoTesto* const Text9; // its date
    CampoTesto* const Text10; // "Registro:"
};
