/*
 * Supplies FinestraChiusura with the parameters and texts for closing the income-statement
 * accounts, among them the reminder of the entry to make next.
 */
#include "fineanno/CHE.h"

CHE::CHE(QWidget* parent)
    : FinestraChiusura({ fineanno::ParametriCHE(), QStringLiteral("Chiusura conti economici"),
                           QStringLiteral("Profitti e perdite"), true,
                           QStringLiteral("L'operazione successiva è la registrazione "
                                          "dell'articolo: Profitti e perdite a utile/perdita "
                                          "d'esercizio") },
        parent)
{
}
