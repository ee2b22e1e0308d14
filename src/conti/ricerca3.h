#pragma once
// Search window of suppliers, with their city; hands back the name padded to 30 characters.

#include "conti/ricerche.h"

class ricerca3 : public FinestraRicerca {
    Q_OBJECT
public:
    ricerca3();
};
