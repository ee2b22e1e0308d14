#pragma once
// Customer credit note entry: the note with the number and date of the invoice it corrects.

#include "primanota/vendite/finestravendita.h"

namespace vendite {

// The credit note the window holds, saved; with `sostituita`, in place of the registration a
// revision window loaded. True when in the archives; otherwise the user has been told and the focus
// put on the faulty box.
bool RegistraNotaCreditoDaFinestra(
    FinestraVendita& w, const primanota::Rimozione* sostituita = nullptr);

// The entry window's descriptor, which its revision window starts from.
const DescrittoreFinestra& DescrittoreNotaCredito();

} // namespace vendite

class mccv : public FinestraVendita {
    Q_OBJECT
public:
    mccv();

    CampoTesto* const text9; // "Registro:"
    CampoTesto* const text7; // "N." of the credited invoice
    CampoTesto* const text8; // "Data" of the credited invoice
};
