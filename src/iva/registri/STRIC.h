#pragma once
// Receipts VAT register print.

#include "iva/registri/registroiva.h"

class STRIC : public StampaRegistroIva {
    Q_OBJECT
public:
    STRIC();
};
