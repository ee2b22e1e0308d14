#pragma once
// Search window of the entries that take postings: sottoconti, customers, suppliers, agents.

#include "conti/ricerche.h"

class ricerca6 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca6();
};
