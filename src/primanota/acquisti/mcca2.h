#pragma once
// Supplier credit note revision: a registered note shown again, in its own modal window, to be
// corrected and saved anew, or deleted. Loading only reads: the registration is replaced or
// removed only by "&Registra" or "&Elimina".

#include "primanota/acquisti/finestraacquisto.h"

class mcca2 : public FinestraAcquisto {
    Q_OBJECT
public:
    mcca2();

    CampoTesto* const Text8; // "N." of the credited invoice
    CampoTesto* const Text9; // its date
    CampoTesto* const Text10; // "Registro:"
};
