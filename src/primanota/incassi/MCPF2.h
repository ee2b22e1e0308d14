#pragma once
// Payment revision: the collection revision for a supplier (or an agent) and the due dates of sf.
// Everything but the descriptor is MCIF2's.

#include "primanota/incassi/MCIF2.h"

class MCPF2 : public MCIF2 {
    Q_OBJECT
public:
    MCPF2();

    // The account key of the supplier found by the last look-up of its box.
    QString& CodiceFornitore = CodiceCliente;
};
