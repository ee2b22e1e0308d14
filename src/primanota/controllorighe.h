#pragma once
// The grid rows of every VAT document (counter-entry account, taxable amount, VAT code, VAT
// amount) and the checks made of them before the document is saved.

#include "archivio/contatori.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace primanota {

inline constexpr int kRigheDocumento = 9;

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

// A box of blanks counts as empty: a row keyed by blanks would reach no journal line.
bool CampoVuoto(const QString& testo);

// The text without the blanks at its end, as the description index compares it.
QString SenzaBlanchiFinali(const QString& testo);

enum class CampoRiga { Contropartita, Imponibile, CodiceIva };

struct RifiutoRiga {
    QString messaggio;
    CampoRiga campo;
};

// Tests a to e of one row, in their order. An amount other than 0, negative included, needs its
// counter-entry account and its VAT code, so that every document balances in the journal and
// reaches its register.
std::optional<RifiutoRiga> ControllaRiga(
    const QString& contropartita, double imponibile, const QString& codiva, double iva);

struct RigaDigitata;

// The typed rows a document keeps of its grid: each row with a counter-entry account, its four
// boxes' texts as shown.
QList<RigaDigitata> RigheDigitate(const std::array<RigaDocumento, kRigheDocumento>& righe,
    PosizioniContatore contatore, int posScrittura);

} // namespace primanota
