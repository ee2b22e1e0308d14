#pragma once
// Receipts revision: the day's receipts named by gRegistrazione shown in the receipts' fields and
// rows. Loading only reads; "&Registra" writes them anew in place of the old ones, under the
// register's receipt counter, and "&Elimina" removes them, each as one unit under the lock on
// "mc", then the window closes; leaving it otherwise keeps the receipts as they were.

#include "primanota/vendite/finestravendita.h"

class mcco2 : public FinestraVendita {
    Q_OBJECT
public:
    mcco2();

    CampoTesto* const text7; // "Registro:"
};
