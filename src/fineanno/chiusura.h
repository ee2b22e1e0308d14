#pragma once
// The engine of the year-end registrations: the closing of the income-statement accounts, the
// closing of the balance-sheet accounts and the opening entry of the new year. Each posts, for
// every chosen account, a pair of journal lines (the account and a transit sub-account) as one
// registration, and sets its mark in the year-end status record; the three differ only in the
// parameters below.
//
// A run is one unit of work: under the lock on ct "1" (the mark tested again), the lock on the
// counter "mc" and the lock of the whole chart, the balances are read again, the lines numbered
// without gaps and posted, the counter moved and the mark set as the last write. Any failure is
// reported at its position and cancels the whole unit.

#include "archivio/contatori.h"
#include "archivio/record.h"

#include <QList>
#include <QString>
#include <functional>

namespace fineanno {

// The positions the error reporter names for each call of a run.
struct PosizioniChiusura {
    int letturaStato; // ct "1"
    int letturaNumero; // "mc", for the registration number
    int letturaConto; // an account read again for writing
    PosizioniContatore numeroConto; // "mc" for the account line
    int scritturaConto;
    PosizioniContatore numeroTransito; // "mc" for the transit line
    int ricercaTransito; // the transit account looked up by its description
    int scritturaTransito;
    int sblocco; // the release of "mc"
    int scritturaStato; // the mark
};

struct ParametriChiusura {
    QString natura; // of the entries taken
    bool saldoIniziale; // the amount is saldoiniz (else saldo)
    bool stessoLato; // the account line on the side of its balance (else on the other side)
    bool postaConto; // both lines posted (else the transit line only)
    QString RecCt::*marca; // tested, and set to "n" by a run
    bool dataApertura; // the registration date goes into dataapertura too
    QString tipo;
    QString descrizioneConto; // of the account line
    QString nonEffettuata; // what the window says when a run fails
    PosizioniChiusura pos;
};

const ParametriChiusura& ParametriCHE();
const ParametriChiusura& ParametriCHP();
const ParametriChiusura& ParametriBAP();

// An account chosen for a run, with the levels above it that its posting touches.
struct ContoScelto {
    QString numero;
    QString mastro;
    QString conto;
};

// The status record read without a lock, as the window tests it before its fields: false when
// the read failed (reported at the run's position); `fatta` tells whether the mark is set.
bool LeggiMarca(const ParametriChiusura& p, bool& fatta);

// The entries of the run's nature that take postings (not "m", not "cc") and whose amount is not
// 0, in description order, chosen without a lock. False when the walk of the chart ended on a
// failure rather than at its end (reported at the run's position for an account's read).
bool ScegliConti(const ParametriChiusura& p, QList<ContoScelto>& conti);

enum class EsitoChiusura {
    Eseguita,
    GiaEffettuata, // another workstation ran the step meanwhile: nothing written
    Fallita, // reported; nothing of the run is left
};

// What the user typed: the date "dd/mm/yyyy", the document number (digits, may be empty) and
// the transit account's description (or the line of the most-used sub-accounts).
struct DatiChiusura {
    QString data;
    QString numdoc;
    QString transito;
};

EsitoChiusura EseguiChiusura(
    const ParametriChiusura& p, const DatiChiusura& dati, const QList<ContoScelto>& conti);

namespace prova {
// Tests: runs between the choice of the accounts and the first lock of the run.
void DopoLaScelta(std::function<void()> azione);
} // namespace prova

} // namespace fineanno
