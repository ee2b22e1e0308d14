#pragma once
// Payment entry: the collection window for a supplier (or an agent), the amount paid and the
// supplier's open due dates of sf. Everything but the descriptor is MCIF's.

#include "primanota/incassi/MCIF.h"

class MCPF : public MCIF {
    Q_OBJECT
public:
    MCPF();

    // The account key of the supplier found by the last look-up of its box.
    QString& CodiceFornitore = CodiceCliente;
};
