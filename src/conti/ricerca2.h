#pragma once
// Search window of customers, with their city; hands back the name padded to 30 characters.

#include "conti/ricerche.h"

class ricerca2 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca2();
};
