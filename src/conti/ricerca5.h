#pragma once
// Search window of sottoconti.

#include "conti/ricerche.h"

class ricerca5 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca5();
};
