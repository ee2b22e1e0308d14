#pragma once
// Purchase VAT register print.

#include "iva/registri/registroiva.h"

class STRIA : public StampaRegistroIva {
    Q_OBJECT
public:
    STRIA();
};
