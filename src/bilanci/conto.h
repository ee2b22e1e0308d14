#pragma once
// The lookup of an account by its description, shared by the account cards and statements.

#include <QString>
#include <QStringList>

class QWidget;

// The levels of the posting accounts: sub-accounts, customers, suppliers and agents.
inline const QStringList kLivelliMovimentabili
    = { QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("ag") };

// Reads pc on its description index with the exact key `descrizione` (compared on the index's
// 30 characters); the entry found lands in rPc and its number in gChiaveLetta, the code in
// gEsitoArchivio. True when an entry was found and its level is one of `livelli`; a read that
// failed is reported (never taken for a missing entry) and false.
bool LeggiContoDaDescrizione(const QString& descrizione, const QStringList& livelli);

// A description LeggiContoDaDescrizione refused: the focus goes back to its box, with a beep for
// an entry missing or of another level; a failed read has had its box and beep already.
void RifiutaConto(QWidget* campo);

// The check of a box naming an account: whether LeggiContoDaDescrizione takes the description,
// refusing it as RifiutaConto does but leaving the focus where it is. rPc and gChiaveLetta keep
// what they held.
bool ContoAmmesso(const QString& descrizione, const QStringList& livelli);
