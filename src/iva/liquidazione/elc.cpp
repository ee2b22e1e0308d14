/*
 * Sets the annual list up for customers and selects the fourth code on focus.
 */
#include "iva/liquidazione/elc.h"

#include "piattaforma/controlli/focus.h"

#include <QLineEdit>

elc::elc()
    : StampaAllegato({ "elc", "Stampa allegato clienti", false })
{
    focus::SuEntrata(Text4, [this] { text4_GotFocus(); });
}

void elc::text4_GotFocus()
{
    Text4->setSelection(0, 100);
}
