#pragma once
// The three VAT registers as the windows that write and delete their lines by hand see them:
// archive, counter, party and the positions the error reporter names; and the write of one line
// under the registration lock.

#include "archivio/contatori.h"
#include "primanota/rigaiva.h"

#include <QString>
#include <QStringList>

namespace registrimanuali {

struct Registro {
    primanota::TipoRegistro tipo;
    void (*apri)();
    void (*chiudi)();
    qint32* handle;
    int archivio; // the reporter's number
    const char* contatore; // in pr
    QStringList livelli; // the party's levels; none for the receipts
    const char* ricerca; // the party's search window
    const char* etichettaParte;
    const char* etichettaNumero; // the number the cancellation matches
    PosizioniContatore posContatore;
    int posScrittura;
    int numeroMassimo; // the widest document number the register's key holds
};

const Registro& DelTipo(primanota::TipoRegistro tipo);

// Writes the line as one unit of work under the lock on "mc": the counter raised and the line put
// under its number. A number already taken in the register (a counter behind its archive) is
// passed over for the next. False, with the failure reported and nothing written, when a call
// failed.
bool ScriviRiga(const Registro& r, primanota::RigaRegistro riga, int posSblocco);

} // namespace registrimanuali
