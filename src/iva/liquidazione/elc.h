#pragma once
// Annual list of the customers.

#include "iva/liquidazione/allegato.h"

class elc : public StampaAllegato {
    Q_OBJECT
public:
    elc();

    void text4_GotFocus();
};
