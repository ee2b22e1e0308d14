#pragma once
// Card of a supplier, with its open due dates.

#include "conti/visione.h"

class visforn : public VisioneScheda {
    Q_OBJECT
public:
    visforn();
};
