#pragma once
// The sales invoice save: the checks of the filled window, then the customer's debit, the
// revenue lines, the output VAT, the sales register lines, the typed rows and the customer's due
// dates, written through the registration writer as one unit of work.

#include <QList>
#include <QString>
#include <array>

namespace vendite {

inline constexpr int kRighe = 9;

// One grid row: the texts as the boxes show them and the amounts they hold (an empty amount box
// holds 0).
struct RigaDocumento {
    QString contropartita;
    QString imponibile;
    QString codiva;
    QString importoiva;
    double valoreImponibile = 0;
    double valoreIva = 0;
};

// A grouping entry: the rows that share a key (trailing blanks aside) and their sums.
struct Gruppo {
    QString chiave;
    double imponibile = 0;
    double iva = 0;
};

// Groups keys and amounts in the order the keys first appear, starting with the empty key, which
// gathers the rows without one.
QList<Gruppo> Raggruppa(const QList<Gruppo>& righe);

// The window's boxes as the save reads them; dates "dd/mm/yyyy" as typed.
struct Fattura {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString descrizione;
    QString cliente;
    QString importoTesto;
    double importo = 0;
    QString registro;
    std::array<RigaDocumento, kRighe> righe;
};

// The box a refusal sends the focus to.
enum class Campo {
    Nessuno, // the focus stays where it is
    DataReg,
    DataDoc,
    NumDoc,
    Cliente,
    Importo,
    Contropartita,
    Imponibile,
    CodiceIva,
};

struct EsitoFattura {
    bool riuscita = false;
    Campo campo = Campo::Nessuno;
    int riga = -1; // the grid row of Contropartita, Imponibile and CodiceIva
};

// Checks the invoice in its fixed order and, when it passes, writes it whole. An empty document
// date takes the registration date (also when a later check refuses). On a refusal or a failure
// the user has been told and nothing is written.
EsitoFattura RegistraFattura(Fattura& f);

} // namespace vendite
