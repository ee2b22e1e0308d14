#pragma once
// Driving the generic-movement windows as a user does: boxes filled and left, the grid typed row
// by row.

#include "piattaforma/controlli/campi.h"
#include "primanota/generici/MCMG.h"

#include <QApplication>
#include <QTest>

// Puts the focus in the box (running the leave handler of the box that had it), types the text
// over what it held.
inline void digita(QLineEdit* campo, const QString& testo)
{
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
}

// Fills visible row r, leaving each box in turn; the focus ends in the row's credit box.
inline void digitaRiga(
    MCMG* w, int r, const QString& conto, const QString& agg, double dare, double avere)
{
    digita(w->conto[r], conto);
    digita(w->agg[r], agg);
    digita(w->dare[r], dare == 0 ? QString() : QString::number(qint64(dare)));
    digita(w->avere[r], avere == 0 ? QString() : QString::number(qint64(avere)));
}

// Leaves the box that has the focus for the document description.
inline void lascia(MCMG* w)
{
    w->text4->setFocus(Qt::TabFocusReason);
}
