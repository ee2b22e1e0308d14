/*
 * Sets up FinestraChiusura for closing the balance-sheet accounts and adds a reminder when the
 * form loads.
 */
#include "fineanno/CHP.h"

#include "piattaforma/controlli/messaggi.h"

CHP::CHP(QWidget* parent)
    : FinestraChiusura({ fineanno::ParametriCHP(), QStringLiteral("Chiusura conti patrimoniali"),
                           QStringLiteral("Bilancio di chiusura"), true, QString() },
        parent)
{
}

void CHP::Form_Load()
{
    // The base class loads first; the message that follows only informs and cancels nothing.
    FinestraChiusura::Form_Load();
    MsgBox(QStringLiteral("Solo dopo essere sicuri di avere i saldi iniziali del nuovo anno "
                          "contabile aggiornati, confermare l'operazione. "),
        vbInformation, QStringLiteral("CHIUSURA CONTI PATRIMONIALI"));
}
