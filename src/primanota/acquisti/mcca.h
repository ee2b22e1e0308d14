#pragma once
// Supplier credit note entry in lire: the note with the invoice it credits and its rows, saved
// as one registration with its purchase register lines and protocol.

#include "primanota/acquisti/finestraacquisto.h"

namespace acquisti {

// The lire entry window's descriptor, which the euro entry window starts from.
const DescrittoreFinestra& DescrittoreNotaCredito();

} // namespace acquisti

class mcca : public FinestraAcquisto {
    Q_OBJECT
public:
    mcca();

    CampoTesto* const Text8; // "N." of the credited invoice
    CampoTesto* const Text9; // its date
    CampoTesto* const Text10; // "Registro:"
};
