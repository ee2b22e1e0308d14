#pragma once
// Purchase invoice entry in euro: the amounts typed with cents, turned into whole lire before
// "&Registra" can save them as the lire window does.

#include "primanota/acquisti/finestraacquisto.h"

class MCFA3 : public FinestraAcquisto {
    Q_OBJECT
public:
    MCFA3();

    CampoTesto* const Text8; // "Registro:"
};
