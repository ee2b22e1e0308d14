#pragma once
// Search window of customers and suppliers together, with their city; hands back the name padded
// to 30 characters.

#include "conti/ricerche.h"

class ricerca7 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca7();
};
