#pragma once
// Sales invoice entry: the customer's invoice with its rows, saved as one registration with its
// sales register lines and the customer's due dates.

#include "primanota/vendite/finestravendita.h"

namespace vendite {

// The invoice the window holds, saved; with `sostituita`, in place of the registration a revision
// window loaded. True when it is in the archives; otherwise the user has been told and the focus
// put on the faulty box.
bool RegistraFatturaDaFinestra(
    FinestraVendita& w, const primanota::Rimozione* sostituita = nullptr);

// The entry window's descriptor, which its revision window starts from.
const DescrittoreFinestra& DescrittoreFattura();

} // namespace vendite

class mcfv : public FinestraVendita {
    Q_OBJECT
public:
    mcfv();

    CampoTesto* const text7; // "Registro:"
};
