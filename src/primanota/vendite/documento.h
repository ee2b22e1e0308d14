#pragma once
// The save shared by the three sales documents: the sales invoice, the customer credit note and
// the receipts. It checks the filled window in the document's own order, groups the grid by
// counter-entry account and by VAT code, and writes the journal lines with their postings, the
// VAT register lines and the typed rows through the registration writer as one unit of work.
// Each document describes what sets it apart in a Descrittore.

#include "archivio/contatori.h"
#include "primanota/controllorighe.h"
#include "primanota/rimozione.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace vendite {

inline constexpr int kRighe = primanota::kRigheDocumento;
using primanota::RigaDocumento;

// A grouping entry: the rows that share a key (trailing blanks aside) and their sums.
struct Gruppo {
    QString chiave;
    double imponibile = 0;
    double iva = 0;
};

// Groups keys and amounts in the order the keys first appear, starting with the empty key, which
// gathers the rows without one.
QList<Gruppo> Raggruppa(const QList<Gruppo>& righe);

// The box a refusal sends the focus to.
enum class Campo {
    Nessuno, // the focus stays where it is
    DataReg,
    DataDoc,
    NumDoc,
    Cliente, // the customer box, or the sub-account box of the receipts
    Importo,
    Contropartita,
    Imponibile,
    CodiceIva,
    RiferimentoNumero, // the credited invoice's number
    RiferimentoData, // the credited invoice's date
};

struct EsitoDocumento {
    bool riuscita = false;
    Campo campo = Campo::Nessuno;
    int riga = -1; // the grid row of Contropartita, Imponibile and CodiceIva
    bool oltreIlMassimo = false; // the user has been told that no number fits the register keys
};

// The boxes of a sales window as the save reads them; dates "dd/mm/yyyy" as typed.
struct Documento {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString descrizione;
    QString conto; // the customer, or the sub-account that receives the receipts
    QString importoTesto;
    double importo = 0;
    QString registro;
    QString riferimentoNumero; // credit note: the credited invoice
    QString riferimentoData;
    std::array<RigaDocumento, kRighe> righe;
};

// The boxes every sales window has, from the window's own form and its account box.
template <class Finestra> Documento ComeDocumento(const Finestra& f, const QString& conto)
{
    Documento d;
    d.datareg = f.datareg;
    d.numdoc = f.numdoc;
    d.datadoc = f.datadoc;
    d.descrizione = f.descrizione;
    d.conto = conto;
    d.importoTesto = f.importoTesto;
    d.importo = f.importo;
    d.registro = f.registro;
    d.righe = f.righe;
    return d;
}

// The checks a document makes before anything is locked, in the order its descriptor lists them.
enum class Controllo {
    Conto, // the customer or sub-account box is filled
    ContoEsistente, // ...and names an account of the document's level
    Numero,
    Importo,
    RiferimentoNumero,
    RiferimentoData,
    Quadratura, // the total equals the rows' taxable and VAT amounts
    Righe, // each row's account, taxable amount and VAT code go together
};

enum class Registro { Vendite, Corrispettivi };

// Where the error reporter names each call of the save.
struct PosizioniDocumento {
    PosizioniContatore numeroConto;
    int contoConto;
    int rigaConto;
    PosizioniContatore numeroContropartita;
    int contoContropartita;
    int rigaContropartita;
    PosizioniContatore numeroIva;
    int rigaIva;
    PosizioniContatore numeroRegistro;
    int rigaRegistro;
    PosizioniContatore numeroDigitata;
    int rigaDigitata;
    int sblocco;
};

struct Descrittore {
    QString tipo; // RecMc.tipo
    // Only the untouched mask of the document date takes the registration date (the revision
    // windows, whose date boxes are masked from the start); otherwise an empty box does too.
    bool dataDaMascheraSola = false;
    QList<Controllo> controlli;
    QString messaggioConto; // the empty customer or sub-account box
    QString messaggioImporto;
    QString livelloConto; // RecPc.livello the account of the total must have
    bool dataDocumentoNellAnno = false; // the document date must fall in the working year
    // 1: the account of the total in debit, the revenues and the VAT in credit; -1: the mirror.
    double segno = 1;
    // Every named counter-entry account gets its line, whatever its sum, in credit as it is;
    // otherwise sums of 0 are skipped and a negative sum stands on the other side.
    bool ogniContropartita = false;
    QString contoIva; // the VAT account, taken by its number
    Registro registro = Registro::Vendite;
    double segnoRegistro = 1; // the register lines' amounts
    bool clessidra = true; // the hourglass while writing
    PosizioniDocumento pos;
};

// The save of a revision window: the entry save's descriptor with the revision's positions, which
// follow one another from `prima` (counter read and write, account, line for the total, the
// counter-entries and the VAT; counter and line of the register, of the typed rows; the
// release of "mc"); only the untouched mask of the document date takes the registration date.
Descrittore InRevisione(const Descrittore& k, int prima);

// The empty document date takes the registration date (also when a later check refuses), then
// the checks run in the descriptor's order; the first that fails has told the user.
EsitoDocumento Controlla(Documento& d, const Descrittore& k);

// What a document adds to the unit of work: the invoice's due dates and, for a revision, the
// registration it replaces. The replaced registration's own register lines do not make its
// number taken: they go in the same unit.
struct Completamento {
    QStringList altriBlocchi;
    std::function<bool()> chiusura;
    const primanota::Rimozione* sostituita = nullptr;
};

// Writes the checked document as one unit of work, with the hourglass. Under the lock on "mc",
// before the first write: a sales register number must still be free, the account of the total
// must still be of its level, every account and VAT code must still exist. On a refusal or a
// failure the user has been told and nothing is written.
EsitoDocumento Scrivi(const Documento& d, const Descrittore& k, const Completamento& c = {});

// The register key (regnum) whose lines in `registro` the replaced registration takes with it;
// empty for a new document.
QString ChiaveSostituita(const Completamento& c, const Archivio& registro);

// The six-digit and five-digit forms of a typed number ("42": "000042", "00042").
QString Numero6(const QString& numero);
QString Numero5(const QString& numero);

} // namespace vendite
