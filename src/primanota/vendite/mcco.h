#pragma once
// Daily receipts entry: the takings of one receipts register, posted to a sub-account, numbered
// from the register's own counter.

#include "primanota/vendite/finestravendita.h"

class mcco : public FinestraVendita {
    Q_OBJECT
public:
    mcco();

    CampoTesto* const text7; // "Registro:"
};
