#pragma once
// The three VAT registers as the windows that write and delete their lines by hand see them:
// archive, counter, party and the positions the error reporter names; and the write of one line
// under the registration lock.

#include "archivio/contatori.h"
#include "primanota/rigaiva.h"

#include <QString>
#include <QStringList>

#include <functional>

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
    int campoRegistro; // the line's register and matched number, as field ordinals from 0
    int campoNumero;
    PosizioniContatore posContatore;
    int posScrittura;
    int numeroMassimo; // the widest document number the register's key holds
};

const Registro& DelTipo(primanota::TipoRegistro tipo);

// Runs the work with the register's archive open, as one unit of work under the lock on "mc",
// kept only when the work returns true. A refused lock is reported at posBlocco (the counters'
// archive), a unit that cannot be committed as the operation on the register at posFine.
bool InUnitaBloccata(const Registro& r, int posBlocco, int operazione, int posFine,
    const std::function<bool()>& lavoro);

// Writes the line as one unit of work under the lock on "mc": the counter raised and the line put
// under its number. A number already taken in the register (a counter behind its archive) is
// passed over for the next. False, with the failure reported and nothing written, when a call
// failed.
bool ScriviRiga(const Registro& r, primanota::RigaRegistro riga, int posSblocco);

} // namespace registrimanuali
