#pragma once
// Parametric listing of the customers.

#include "conti/stampaparametrica.h"

class sps : public StampaParametrica {
    Q_OBJECT
public:
    sps();
};
