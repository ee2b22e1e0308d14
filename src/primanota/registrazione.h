#pragma once
// The registration writer of every journal-entry window: the journal lines of one registration
// with their postings, its register lines and its typed rows, written under the lock on the
// counter "mc" as one unit of work. Either the whole registration is in the archives when the
// save returns, or nothing of it (and no counter has moved).
//
// Each caller describes its registration and the positions the error reporter names for each
// call of its save; the writer takes the numbers, builds the keys and the fields that depend on
// them, and reports every failure at the caller's position.
//
// Order of the work, under the lock on "mc":
//  1. the registration being replaced, when there is one, is read (it must still be there, and
//     no due date of its invoice may be settled);
//  2. every account of the new lines is looked up by description (or taken by number) and the
//     caller's hook completes what depends on reads (VAT rates): nothing written yet;
//  3. every account record the save will post to (new and removed lines, with their mastro and
//     conto) is locked in key order, then the caller's further locks;
//  4. the replaced registration is removed (postings reversed, lines deleted, then its register
//     lines and its invoice's due dates, and the due dates it settled are reopened; its typed
//     rows stay), then the journal lines are written
//     and posted, then the register lines, then the typed rows, each numbered from its counter;
//  5. the locks are released, the caller's closing hook runs (due dates), the unit ends.

#include "archivio/contatori.h"
#include "archivio/record.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/rimozione.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The numreg of the registration the journal revision list hands to a revision window; the
// window reads it and never changes it.
extern QString gRegistrazione;

namespace primanota {

// One journal line.
struct Movimento {
    // The account: its description, looked up on the description index of the chart; or, when
    // that is empty, its five-digit number taken as it stands (the VAT accounts).
    QString conto;
    QString numeroConto;
    double dare = 0;
    double avere = 0;
    QString descrizione;
    // What follows the account in the line's open-item reference (date and number); empty:
    // the document's date and number.
    QString riferimento;
    // The levels the account must have; empty: any. And the levels it may not have. An account
    // of a level refused stops the save with a beep.
    QStringList livelli;
    QStringList livelliEsclusi;
    PosizioniContatore contatore; // "mc" for this line; its read is reported only when needed
    int posConto = 0; // the account look-up (read, chart)
    int posScrittura = 0; // the put of the line (write, journal)
};

// One register line (iv, ic, ia): the caller opens the register's archive around the save.
struct RigaRegistro {
    const qint32* handle = nullptr;
    int archivio = 0; // the reporter's number of the archive
    QString contatore; // "iv", "ic", "ia"
    vmx::Valori record;
    PosizioniContatore posContatore;
    int posScrittura = 0;
};

// One typed row of tt.
struct RigaDigitata {
    QString colonna1;
    QString colonna2;
    QString colonna3;
    QString colonna4;
    PosizioniContatore contatore; // "dati"
    int posScrittura = 0;
};

struct Registrazione {
    // The fields every line shares: datareg, numdoc, datadoc (archive forms), protocollo, tipo,
    // registro, origine, riserva, and datanumero when it is not the registration date and the
    // document number. The writer sets numreg, conto, dare, avere, descrizione, partita,
    // contodata (and datanumero when left empty) of each line.
    RecMc testata;
    QList<Movimento> movimenti;
    QList<RigaRegistro> registro;
    QList<RigaDigitata> digitate;

    // A read of "mc" that gives the number before any line takes it (0: none, the first line's
    // number is the registration's).
    int posLetturaNumero = 0;
    // The release of the lock on "mc" (operation 1, archive 1).
    int posSblocco = 0;

    // Set by the writer under the lock: the accounts found, one per line, before primaDiScrivere
    // runs; the registration number before chiusura runs.
    QStringList contiTrovati;
    qint32 numero = 0;

    // The numreg of the registration this one replaces; empty for a new one.
    QString sostituisce;
    PosizioniRimozione rimozione;
    // What goes with it: its register lines and its invoice's due dates.
    QList<RegistroRimosso> registriSostituiti;
    QList<ScadenzeRimosse> scadenzeSostituite;
    // The due dates it settled, reopened.
    QList<ScadenzeSaldate> saldateSostituite;
    // How each of its lines is treated and reported; empty: as the revision windows do.
    RegolaRighe righeSostituite;

    // Makes this registration replace the one `r` describes.
    void rimuove(const Rimozione& r)
    {
        sostituisce = r.numreg;
        rimozione = r.posizioni;
        registriSostituiti = r.registri;
        scadenzeSostituite = r.scadenze;
        saldateSostituite = r.saldate;
        righeSostituite = r.righe;
    }

    // Under the lock, after the accounts were found and before anything is written: completes
    // the register lines. False abandons the save (the hook has told the user).
    std::function<bool(Registrazione&)> primaDiScrivere;
    // Record locks of pr taken after the accounts' and before the first write (the due-date
    // counters that closing takes).
    QStringList altriBlocchi;
    // Inside the unit, after the lock on "mc" has been released: the due dates. False undoes the
    // whole registration.
    std::function<bool()> chiusura;
};

struct Esito {
    bool riuscita = false;
    qint32 numreg = 0; // 0 when no line was written
    // The accounts as the save found them, one per line (five-digit numbers).
    QStringList conti;
    // The line whose account is no longer in the chart, or of a level it may not have, when that
    // stopped the save; else -1.
    int contoMancante = -1;
    // What stopped the removal of the replaced registration, when something did.
    EsitoRimozione rimozione = EsitoRimozione::Rimossa;
};

// Writes the registration as one unit of work. Every failure is reported (archive failures at
// the caller's positions, an account no longer in the chart by name) and leaves the archives as
// they were before the call. A registration without lines takes and releases the lock and
// writes nothing.
Esito Registra(Registrazione& r);

// Removes a registration under the lock on "mc", as one unit of its own: postings reversed at
// three levels and lines deleted, then its register lines and its invoice's due dates, and the
// due dates it settled reopened; typed rows kept. Refused, with nothing written, when it is no
// longer there or a due date of its invoice is settled; a failed call leaves everything as it was.
EsitoRimozione RimuoviRegistrazione(const Rimozione& r, int posSblocco);

// The same for the journal lines only. False, with the user told, when it is no longer there or
// a call failed.
bool EliminaRegistrazione(const QString& numreg, const PosizioniRimozione& pos, int posSblocco);

// An amount as typed rows keep it: " 1500", "-1500", " 0".
QString ImportoDigitato(double importo);

} // namespace primanota
