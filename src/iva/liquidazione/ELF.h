#pragma once
// Annual list of the suppliers.

#include "iva/liquidazione/allegato.h"

class ELF : public StampaAllegato {
    Q_OBJECT
public:
    ELF();
};
