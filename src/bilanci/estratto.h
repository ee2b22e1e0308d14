#pragma once
// The statement of account of a customer, supplier or agent: its journal lines by partita (the
// open-item reference: account, document date and number), all of them or only the partitas
// still open, on the screen and on paper, in lire or in euro.

#include <QString>

#include <functional>

struct RecMc;
struct RecPc;
class ValutaStampa;
class VsPrinter;

// The 83-character line of a journal movement: document number right-aligned in 7, document
// date, description in 36, debit and credit right-aligned in 14 each and blank when they show
// as zero. An amount wider than its column keeps every digit.
QString RigaEstratto(const RecMc& r, const ValutaStampa& valuta);

// One walk of a party's journal lines along the partita index (hMc, opened by the caller), in
// index order from the party's first partita.
struct PercorsoPartite {
    // Every partita, or only those whose lire debits and credits do not cancel exactly.
    bool storico = false;
    // The most lines read, 0 for no limit. When the limit ends the walk the open-items partita
    // being gathered is dropped.
    int lettureMassime = 0;
    // Before the first line shown of each partita.
    std::function<void()> nuovaPartita;
    // Each line shown, in index order.
    std::function<void(const RecMc&)> riga;

    // 1 past the party's last line, 0 at the limit, any other code at a failed read (then the
    // partita being gathered is dropped). No other party's line is read.
    int percorri(const QString& conto) const;
};

// The printed statement breaks its pages after this many counted lines, whatever the
// lines-per-page setting.
constexpr int kRighePaginaEstratto = 65;
// Its longest page, the last one: the 7-line heading, the counted lines, in open items as many
// uncounted blank lines before the partitas, and the closing block.
constexpr int RigheMassimeEstratto(bool storico)
{
    return 7 + (storico ? 1 : 2) * (kRighePaginaEstratto - 7) + 6;
}

// Prints the statement of `parte`, whose number is `conto`, on a document begun on `vs`: the
// heading on every page, the movements of its partitas, and the closing figures of the chart of
// accounts. The journal is read from hMc, which the caller opens. False when a read of the
// journal failed (reported): the statement stops there, without its closing figures.
bool StampaEstratto(VsPrinter& vs, const ValutaStampa& valuta, const RecPc& parte,
    const QString& conto, bool storico);
