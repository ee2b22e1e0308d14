#pragma once
// Card of a customer, with its open due dates by direct remittance and its bank receipts.

#include "conti/visione.h"

class VISCLI : public VisioneScheda {
    Q_OBJECT
public:
    VISCLI();
};
