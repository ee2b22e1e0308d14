#pragma once
// The nine rows of the VAT document windows: counter-entry account, taxable amount, VAT code and
// VAT amount. While the user fills a row the grid looks the account up in the chart of accounts
// and refuses the levels the window does not take, offers the search windows on F5 and F9, checks
// the VAT code and proposes the VAT amount from its rate; a receipts window also splits an amount
// that includes VAT with F6. The grid writes nothing: the window's save reads the boxes.

#include "archivio/record.h"
#include "primanota/controllorighe.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class CampoNumero;
class CampoTesto;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace primanota {

// What an account field of a VAT document keeps of a search window's choice: the description
// without its padding (a most-used line also drops the account number after it), so that one
// account always reads as the same text.
QString DescrizioneScelta(const QString& scelta);

// A registered document's typed rows (tt, open in hTt), at most `righe` of them, each to `riga`
// with its place from 0 in the order they were written: the first always, a later one only with
// its first column. A read that fails is reported at `posizione` and gives false: only part of the
// rows came.
bool LeggiDigitate(const QString& numreg, int posizione, int righe,
    const std::function<void(int riga, const RecTt& digitata)>& riga);

// The same into rows of four boxes as text, each box only from a text that is there.
bool MostraDigitate(const QString& numreg, int posizione, int righe,
    const std::function<std::array<QLineEdit*, 4>(int riga)>& caselle);

} // namespace primanota

class RigheDocumento : public QWidget {
    Q_OBJECT
public:
    // How a VAT code left proposes the row's VAT: in whole lire, a computed 0 leaving the box
    // empty, or in euro and cents, a 0 shown.
    enum class RegolaIva { Lire, Euro };

    struct Opzioni {
        QStringList livelli; // the RecPc.livello values Contropartita takes ("s", "c")
        bool selezionaConto = true; // Contropartita selects its text on entry
        bool scorporo = false; // F6 in Importo iva splits the amount that Imponibile holds
        // A non-deductible VAT code is taken after the notice "Iva indetraibile" (purchases);
        // otherwise it is refused like a code not found.
        bool indetraibile = false;
        bool soloPositivi = false; // the amounts take no sign (receipts revision)
        RegolaIva regola = RegolaIva::Lire;
    };

    explicit RigheDocumento(const Opzioni& opzioni, QWidget* parent = nullptr);

    QLabel* LabelControp; // "Contropartita"
    QLabel* LabelImponibile; // "Imponibile"
    QLabel* LabelCodiva; // "Codice iva"
    QLabel* LabelImportoiva; // "Importo iva"
    std::array<CampoTesto*, primanota::kRigheDocumento> controp;
    std::array<CampoNumero*, primanota::kRigheDocumento> imponibile;
    std::array<CampoTesto*, primanota::kRigheDocumento> codiva;
    std::array<CampoNumero*, primanota::kRigheDocumento> importoiva;

    void controp_GotFocus(int i);
    void controp_LostFocus(int i);
    void codiva_GotFocus(int i);
    void codiva_LostFocus(int i);
    void importoiva_GotFocus(int i);
    void importoiva_F6(int i);
    void importoiva_LostFocus(int i);
    // The checks of the leave handlers: each judges what its box holds, telling the user why it
    // refuses, and changes nothing.
    bool controp_Valido(int i) const;
    bool codiva_Valido(int i) const;

    // The first and last box in the focus order (row 0's Contropartita, row 8's Importo iva).
    QWidget* primo() const;
    QWidget* ultimo() const;

    // The nine rows as the saves read them.
    std::array<primanota::RigaDocumento, primanota::kRigheDocumento> righeDocumento() const;

    // Every box of every row empty.
    void svuota();

    // A registered document's typed rows (tt, open in hTt) back into the grid as text, packed
    // from row 0 in the order they were written; what does not fit in the nine rows is left out.
    // A read that fails is reported at `posizione` and gives false: the grid then holds only part
    // of the document's rows.
    bool mostraDigitate(const QString& numreg, int posizione);

    // A euro window switches to the lire rule once its amounts are converted.
    void impostaRegolaIva(RegolaIva regola) { m_opzioni.regola = regola; }
    RegolaIva regolaIva() const { return m_opzioni.regola; }

private:
    // The VAT code of row i (not empty) looked up into `letto` and judged: a code the table
    // lacks, or a non-deductible one on the sales side, beeps; one the table could not be read
    // for has been told. True when taken.
    bool codiceValido(int i, RecCiva& letto) const;

    Opzioni m_opzioni;
};
