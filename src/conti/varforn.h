#pragma once
// Change of a supplier's card.

#include "conti/variazione.h"

class varforn : public VariazioneScheda {
    Q_OBJECT
public:
    varforn();
};
