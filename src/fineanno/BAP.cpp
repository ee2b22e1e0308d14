/*
 * Supplies FinestraChiusura with the parameters and title of the opening entry.
 */
#include "fineanno/BAP.h"

BAP::BAP(QWidget* parent)
    : FinestraChiusura(
        { fineanno::ParametriBAP(), QStringLiteral("Bilancio apertura conti patrimoniali"),
            QString(), false, QString() },
        parent)
{
}
