#pragma once
// Search window of any entry of the chart: mastri, conti, sottoconti, customers, suppliers, agents.

#include "conti/ricerche.h"

class ricerca1 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca1();
};
