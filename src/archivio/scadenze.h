#pragma once
// Due dates of an invoice from the payment terms of its customer, supplier or agent.

#include "archivio/contatori.h"

#include <QString>

// Writes one due-date record per instalment into sd, st or sf, each under a number of its own
// counter. The party is found by its description, the document date is in archive form. Returns
// false when an archive failure left the schedule missing or incomplete (the failure has been
// reported); true otherwise, also when the party has no due dates or its terms are no longer
// registered (the user has been told).
bool GeneraScadenze(const QString& partita, double importo, const QString& numeroDocumento,
    const QString& dataDocumento);

// The three due-date schedules: customers by direct remittance, customers by bank receipt,
// suppliers.
enum class Scadenzario { Sd, St, Sf };

void ApriScadenzario(Scadenzario s);
void ChiudiScadenzario(Scadenzario s);
// The schedule's archive, for the error reporter's number.
int NumeroScadenzario(Scadenzario s);

// What an instalment records of its invoice: the payment type ("rd", "rb"; suppliers only), the
// party's account, the invoice number as stored and the invoice date in archive form.
struct FatturaRata {
    QString tipo;
    QString conto;
    QString numero;
    QString data;
};

struct PosizioniRata {
    PosizioniContatore contatore;
    int record;
};

// Writes one instalment, from an empty record, into the open archive of the schedule under the
// next number of its counter (taken under the counter's lock). A key that another writer took
// meanwhile makes the instalment take the number after it; a number beyond the 8-digit key is
// refused. False when nothing was written (the failure has been reported).
bool ScriviRata(Scadenzario s, const PosizioniRata& pos, const FatturaRata& f, double importo,
    const QString& scadenza);

// What became of a change or a deletion of one instalment.
enum class EsitoRata {
    Fatta,
    NonLetta, // deleted meanwhile, or unreadable and reported: nothing written
    Saldata, // an instalment of sd or sf settled meanwhile: left as it is
    NonScritta, // the rewrite or the deletion failed
};

// Rewrites the stored instalment `chiave` with a new amount and due date ("yyyymmdd"); every
// other field stays as read, and contoscad follows the new date. Both this and the deletion
// run under the lock on "mc", which collections and payments hold while they settle
// instalments, and re-read the instalment under it, so that a settlement is never undone. A
// failed read or rewrite is reported.
EsitoRata VariaRata(Scadenzario s, const QString& chiave, double importo, const QString& scadenza);
// Deletes the instalment `chiave` unless it was settled or deleted meanwhile; a failed read is
// reported, a failed deletion is not (the caller says that nothing was done).
EsitoRata EliminaRata(Scadenzario s, const QString& chiave);
