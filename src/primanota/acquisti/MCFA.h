#pragma once
// Purchase invoice entry in lire: the supplier's invoice with its rows, saved as one
// registration with its purchase register lines, protocol and due dates.

#include "primanota/acquisti/finestraacquisto.h"

namespace acquisti {

// The lire entry window's descriptor, which the euro entry window starts from.
const DescrittoreFinestra& DescrittoreFattura();

} // namespace acquisti

class MCFA : public FinestraAcquisto {
    Q_OBJECT
public:
    MCFA();

    CampoTesto* const Text8; // "Registro:"
};
