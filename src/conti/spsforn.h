#pragma once
// Parametric listing of the suppliers.

#include "conti/stampaparametrica.h"

class spsforn : public StampaParametrica {
    Q_OBJECT
public:
    spsforn();
};
