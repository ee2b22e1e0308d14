#pragma once
// Sales VAT register print.

#include "iva/registri/registroiva.h"

class STRIV : public StampaRegistroIva {
    Q_OBJECT
public:
    STRIV();
};
