#pragma once
// The one save of purchase documents (invoices and supplier credit notes, entered in lire or in
// euro, or revised): the checks of the filled window, the reservation of the protocol number
// under the lock on its register's counter, then the journal lines, the purchase register lines,
// the typed rows, the protocol counter and an invoice's due dates, written through the
// registration writer as one unit of work.

#include "archivio/contatori.h"
#include "primanota/rimozione.h"
#include "primanota/vendite/fattura.h"

#include <QString>
#include <array>
#include <functional>

namespace primanota {
struct Registrazione;
}

namespace acquisti {

using vendite::kRighe;
using vendite::RigaDocumento;

enum class Tipo { Fattura, NotaCredito };
enum class Modo { Lire, Euro, Revisione };

// Where the error reporter names each call of one window's save.
struct PosizioniAcquisto {
    PosizioniContatore numeroFornitore; // "mc" for the supplier line
    int contoFornitore;
    int rigaFornitore;
    PosizioniContatore numeroContropartita;
    int contoContropartita;
    int rigaContropartita;
    PosizioniContatore numeroIva; // "mc" for the "00011" line
    int rigaIva;
    PosizioniContatore numeroIndetraibile; // "mc" for the "00014" line
    int rigaIndetraibile;
    PosizioniContatore numeroRegistro; // "ia"
    int rigaRegistro;
    PosizioniContatore numeroDigitata; // "dati"
    int rigaDigitata;
    int sblocco; // the release of the lock on "mc"
    int protocollo; // the protocol counter (entry windows only)
};

// What a window's save depends on: the kind of document, how it was entered and its positions.
struct Profilo {
    Tipo tipo;
    Modo modo;
    PosizioniAcquisto posizioni;
};

extern const Profilo kMCFA; // purchase invoice in lire
extern const Profilo kMCFA3; // purchase invoice in euro
extern const Profilo kMCFA2; // purchase invoice revision
extern const Profilo kmcca; // supplier credit note in lire
extern const Profilo kmcca3; // supplier credit note in euro
extern const Profilo kmcca2; // supplier credit note revision

// The window's boxes as the save reads them; dates "dd/mm/yyyy" as typed, amounts in whole lire
// (a euro window converts them before its save).
struct DocumentoAcquisto {
    QString datareg; // text1
    QString numdoc; // text2
    QString datadoc; // text3
    QString descrizione; // text4
    QString fornitore; // text5: the supplier's description
    QString importoTesto; // text6 as shown
    double importo = 0; // text6
    QString protocollo; // text7
    QString registro; // Text8 of an invoice, Text10 of a credit note
    QString rifNumero; // credit notes: Text8, the number of the invoice credited
    QString rifData; // credit notes: Text9, its date
    std::array<RigaDocumento, kRighe> righe;
};

// The box a refusal sends the focus to.
enum class Campo {
    Nessuno, // the focus stays where it is
    Fornitore,
    NumDoc,
    Importo,
    Protocollo,
    RifNumero,
    RifData,
    Contropartita,
    Imponibile,
    CodiceIva,
};

enum class Esito {
    Registrato, // an entry window clears itself (SvuotaDopoRegistrazione), a revision closes
    Rifiutato, // the user has been told; nothing written, the window keeps what was typed
    Abbandonato, // No to the protocol question: nothing written, the focus on Protocollo
};

struct EsitoAcquisto {
    Esito esito = Esito::Rifiutato;
    Campo campo = Campo::Nessuno;
    int riga = -1; // the grid row of Contropartita, Imponibile and CodiceIva
    qint32 numreg = 0; // the registration written
    bool oltreIlMassimo = false; // the user has been told that no protocol fits the register keys
};

// What a revision window adds to its save.
struct Revisione {
    // The register and five-digit protocol the document carried when it was loaded: its own
    // register lines do not make that protocol taken.
    QString regprot;
    // The registration being revised, removed in the unit of the new one under the lock on
    // "mc" and the account locks, after it has been read again (gone: nothing written) and
    // checked for settled due dates (refused: nothing written), just before the new one is
    // written.
    primanota::Rimozione rimozione;
    // Runs under the lock on "mc", inside the unit of the new registration, once the supplier,
    // the accounts and the VAT codes have been found again, before the account locks and before
    // anything is written. False abandons the save (the step has told the user).
    std::function<bool(primanota::Registrazione&)> primaDellaScrittura;
};

// Checks the document in its kind's order and, when it passes and its protocol number is
// settled, writes it whole. An empty document date takes the registration date (also when a later
// check refuses); after Yes to the protocol question `protocollo` holds the number used.
EsitoAcquisto RegistraAcquisto(
    DocumentoAcquisto& d, const Profilo& p, const Revisione* revisione = nullptr);

// An entry window after a save: the registration date, the description and the register stay,
// everything else is emptied.
void SvuotaDopoRegistrazione(DocumentoAcquisto& d);

} // namespace acquisti
