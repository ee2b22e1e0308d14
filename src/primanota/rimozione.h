#pragma once
// What goes with a registration when a revision window removes it, besides its journal lines:
// its lines in a VAT register and its invoice's due dates. The registration writer does the
// removal under the lock on "mc" and the locks of the accounts, in the unit of work of the
// registration that replaces it (or alone); these are the descriptions it takes and the steps
// it runs for them.

#include "archivio/catalogo.h"
#include "archivio/progressivi.h"
#include "archivio/scadenze.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace primanota {

// The register lines of the registration: every record of `archivio` (iv, ia or ic) whose
// index `indice` holds exactly `chiave` (for ia, index 11: the register and the protocol).
struct RegistroRimosso {
    const Archivio* archivio = nullptr;
    int indice = 0;
    QString chiave;
    int posPrima = 0; // the deletion of the record the first read finds
    int posSeguenti = 0; // the deletion of every further one
};

// The due dates of the registration's invoice: those of the party whose invoice number and
// invoice date both match, so that another invoice with the same number keeps its own.
struct ScadenzeRimosse {
    Scadenzario scadenzario = Scadenzario::Sf;
    QString conto; // the party's account (five digits)
    QString numero; // the invoice number as stored (six digits)
    QString data; // the invoice date, yyyymmdd
    int posCancellazione = 0; // every deletion
};

// The due dates a collection or a payment settled: those of the schedule whose link (the
// reserved field) names the registration, found among the due dates of its lines' accounts.
// Removing the registration reopens them: the settlement date and the link emptied, every other
// field as read. Due dates settled by another registration are never touched.
struct ScadenzeSaldate {
    Scadenzario scadenzario = Scadenzario::Sd;
    int posRiapertura = 0; // every read and rewrite
};

// Where the reporter names the removal of the journal lines.
struct PosizioniRimozione {
    int conto = 0; // the read of the first line's account
    int contoSeguenti = 0; // the same for the lines after it
    int cancellazione = 0;
    int cancellazioneSeguenti = 0;
    // The read of the registration's first line: when set, a registration no longer there is
    // reported here as a failed read; when 0 the user is told in words.
    int lettura = 0;
};

// What the removal does with one journal line of the registration.
enum class TrattamentoRiga {
    StornaECancella, // its postings reversed at the three levels, then the line deleted
    SoloCancella, // only the line deleted: no account changes
};

// One line of a removal that treats and reports each line on its own: the read and rewrite of
// each level of its account, then its deletion. A line only deleted reads its account when
// `livelli.letturaVoce` is not 0 (the read is reported, nothing written to it).
struct RigaRimossa {
    TrattamentoRiga trattamento = TrattamentoRiga::StornaECancella;
    PosizioniProgressivi livelli;
    int cancellazione = 0;
};

// A line only deleted; its account read first when `letturaConto` says where to report it.
inline RigaRimossa SoloCancellazione(int cancellazione, int letturaConto = 0)
{
    RigaRimossa r { TrattamentoRiga::SoloCancella, {}, cancellazione };
    r.livelli.letturaVoce = letturaConto;
    return r;
}

// The rule for each line, by its place in the registration (0 = the first line, in the order
// the lines were written). Under such a rule an account that cannot be read, also one no longer
// in the chart, stops the removal, so that a reversal is never skipped.
using RegolaRighe = std::function<RigaRimossa(qsizetype riga)>;

// What became of a removal.
enum class EsitoRimozione {
    Rimossa,
    Mancante, // the registration is no longer there: reported, nothing written
    Saldata, // a due date of its invoice is settled: the user told, nothing written
    Fallita, // a call failed: reported, nothing written
};

// One removal: the registration numreg with its register lines and due dates.
struct Rimozione {
    QString numreg;
    PosizioniRimozione posizioni;
    QList<RegistroRimosso> registri;
    QList<ScadenzeRimosse> scadenze;
    QList<ScadenzeSaldate> saldate;
    // Each line treated and reported as the rule says; empty: every line whose account is in the
    // chart reversed and deleted, at the positions above.
    RegolaRighe righe;
};

// The registration number that settled a due date of the invoice (the settled item's reserved
// field), or nullopt when none is settled. Reads on a handle of its own; `letta` is false after
// a failed open or read, which has been reported (a read at the description's position).
std::optional<QString> ScadenzaSaldata(const ScadenzeRimosse& s, bool& letta);

// The check before any removal: an invoice with a due date already settled by a collection or a
// payment is neither revised nor deleted. Saldata when one is (after a beep and a message naming
// the settling registration), Fallita after a failed read (reported), nullopt when the removal
// may go on.
std::optional<EsitoRimozione> RifiutoPerSaldata(const ScadenzeRimosse& s);

// Steps of the writer, inside its unit and under its locks. Each reports its failures at the
// description's positions and returns false at the first one.
// "&Elimina" on a registration whose load failed: what it changed (lines, rows, the due dates it
// settled) was not read whole, so nothing is deleted, and the user is told so.
void EliminazioneRifiutata(const QString& numreg);

bool RimuoviRegistro(const RegistroRimosso& r);
bool RimuoviScadenze(const ScadenzeRimosse& s);
// Reopens the due dates of the accounts `conti` that registration `numreg` settled.
bool RiapriScadenze(const ScadenzeSaldate& s, const QString& numreg, const QStringList& conti);

} // namespace primanota
