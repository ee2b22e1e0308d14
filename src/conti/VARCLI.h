#pragma once
// Change of a customer's card.

#include "conti/variazione.h"

class VARCLI : public VariazioneScheda {
    Q_OBJECT
public:
    VARCLI();
};
