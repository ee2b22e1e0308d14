#pragma once
// Sales invoice entry: the customer's invoice with its rows, saved as one registration with its
// sales register lines and the customer's due dates.

#include "primanota/vendite/finestravendita.h"

class mcfv : public FinestraVendita {
    Q_OBJECT
public:
    mcfv();

    CampoTesto* const text7; // "Registro:"
};
