#pragma once
// The sales document entry windows (invoice, customer credit note, receipts): one window whose
// differences come from a descriptor. The fields check themselves as the user leaves them; the
// save behind "&Registra" is the descriptor's and repeats the checks that matter to the archives.

#include "primanota/finestradocumento.h"
#include "primanota/rimozione.h"
#include "primanota/vendite/fattura.h"

#include <array>
#include <optional>

class CampoData;
class FinestraVendita;

namespace vendite {

// Reads the window, writes the registration and returns true when it is in the archives;
// otherwise the user has been told and the focus put where it belongs. After a true an entry
// window clears itself and a revision window closes. A revision window passes the registration
// its save replaces.
using Salvataggio = bool (*)(FinestraVendita& finestra, const primanota::Rimozione* sostituita);

// What makes the window a revision window: the registration gRegistrazione names is read into
// the boxes (nothing is written while loading); "&Registra" replaces it and "&Elimina" removes
// it, each as one unit under the lock on "mc".
struct Revisione {
    const char* tipo; // RecMc.tipo of the documents revised
    int posLettura; // the read of the registration's first line
    int posConto; // the read of the account of Cliente / Sottoconto
    bool importoInAvere; // the total is the first line's credit (credit note), not its debit
    int posSblocco; // the release of the lock on "mc" when "&Elimina" removes
};

struct DescrittoreFinestra {
    const char* nome; // "mcfv"
    const char* titolo;
    const char* descrizione; // what Descrizione holds when the window opens
    const char* etichettaDescrizione;
    const char* etichettaConto; // "Cliente:" or "Sottoconto:"
    const char* etichettaImporto;
    bool registroSoloVuoto; // only an empty register box becomes "1" (else any value 0)
    bool proponeNumero; // N. doc. proposes the receipt number on entry instead of selecting
    bool corrispettivi; // N. doc. is looked up in the receipts register, not the sales one
    bool dataDocumentoNellAnno; // Data doc. must lie in the working year
    bool riferimento; // the "Riferimento partita" number and date of the credited invoice
    const char* ricercaConto; // F5 of Cliente/Sottoconto
    const char* livelloConto; // the RecPc.livello that Cliente/Sottoconto takes
    bool selezionaConto; // Cliente/Sottoconto selects its text on entry
    const char* livelliContropartita; // one letter each: "sc" or "s"
    bool selezionaContropartita;
    bool scorporo; // F6 split in Importo iva
    bool nuovoCliente; // the "&Nuovo cliente" button
    bool registroDopoNumero = false; // Registro follows N. doc. in the tab order
    bool importiPositivi = false; // the grid's amounts take no sign
    Salvataggio registra; // nullptr: "&Registra" stays disabled
    const Revisione* revisione = nullptr; // nullptr: an entry window
};

// The revision window of an entry window: `entrata` under the revision's name and title, with
// no description proposed and no "&Nuovo cliente", loading and removing as `revisione` says.
DescrittoreFinestra InRevisione(
    DescrittoreFinestra entrata, const char* nome, const char* titolo, const Revisione* revisione);

} // namespace vendite

class FinestraVendita : public FinestraDocumento {
    Q_OBJECT
public:
    CampoData* const TEXT1; // "Data reg.:"

    void registro_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    // Its check: a number the register already holds for another document is refused with a box.
    bool text2_Valido() const;
    // Whether the number typed is free in the register: false when another document holds it
    // (told with a box); nothing when the register could not be read (told).
    std::optional<bool> numeroLibero() const;
    void Command1_Click() override;
    void Command2_Click() override;
    void Command3_Click() override;
    void Command4_Click() override;

    // The nine rows as the saves read them.
    std::array<vendite::RigaDocumento, vendite::kRighe> righeDocumento() const;
    // Puts the focus on the box a save's refusal names.
    void vaiA(const vendite::EsitoDocumento& esito);
    // After a save: the document's own fields and the rows empty; the registration date,
    // description and register stay for the next document; the focus on the registration date.
    void svuota();

    // A revision window: the registration it replaces or removes, as loaded. Only meaningful
    // when its first line was read (letta()).
    primanota::Rimozione sostituita() const;
    bool letta() const { return m_letta; }

protected:
    explicit FinestraVendita(const vendite::DescrittoreFinestra& d);

private:
    void costruisci();
    void Form_Load();
    void caricaRegistrazione();
    const vendite::DescrittoreFinestra& m_d;
    // A revision: the registration number as loaded.
    QString m_numreg;
};
