/*
 * Adds only a constructor to Anagrafica, which supplies all other behaviour.
 */
#pragma once
// Supplier registration.

#include "conti/anagrafica.h"

class regforn : public Anagrafica {
    Q_OBJECT
public:
    regforn();
};
