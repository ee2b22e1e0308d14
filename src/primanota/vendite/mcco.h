#pragma once
// Daily receipts entry: the takings of one receipts register, posted to a sub-account, numbered
// from the register's own counter.

#include "primanota/vendite/finestravendita.h"

namespace vendite {

// The receipts the window holds, saved; with `sostituita`, in place of the registration a revision
// window loaded. True when in the archives; otherwise the user has been told and the focus put
// on the faulty box.
bool RegistraCorrispettiviDaFinestra(
    FinestraVendita& w, const primanota::Rimozione* sostituita = nullptr);

// The entry window's descriptor, which its revision window starts from.
const DescrittoreFinestra& DescrittoreCorrispettivi();

} // namespace vendite

class mcco : public FinestraVendita {
    Q_OBJECT
public:
    mcco();

    CampoTesto* const text7; // "Registro:"
};
