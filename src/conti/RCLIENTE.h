/*
 * Declares an Anagrafica form whose constructor needs no arguments from callers.
 */
#pragma once
// Customer registration.

#include "conti/anagrafica.h"

class RCLIENTE : public Anagrafica {
    Q_OBJECT
public:
    RCLIENTE();
};
