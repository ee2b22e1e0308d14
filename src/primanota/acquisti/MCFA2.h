#pragma once
// Purchase invoice revision: a registered invoice shown again, in its own modal window, to be
// corrected and saved anew, or deleted. Loading only reads: the registration is replaced or
// removed only by "&Registra" or "&Elimina".

#include "primanota/acquisti/finestraacquisto.h"

class MCFA2 : public FinestraAcquisto {
    Q_OBJECT
public:
    MCFA2();

    CampoTesto* const Text8; // "Registro:"
};
