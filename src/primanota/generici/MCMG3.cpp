/*
 * Entry in euro with a one-way step to lire: inEuro leaves only the conversion enabled, the
 * conversion enables the save in its place, and a successful save empties the window and returns
 * to inEuro. The two buttons are not enabled together, which keeps the same amounts from being
 * converted twice.
 */
#include "primanota/generici/MCMG3.h"

#include "archivio/euro.h"
#include "piattaforma/controlli/campi.h"

#include <QHBoxLayout>
#include <QPushButton>

using generici::kRighe;

MCMG3::MCMG3()
    : Command2(new QPushButton(QStringLiteral("&Converti in Lire"), this))
{
    setObjectName(QStringLiteral("MCMG3"));
    setWindowTitle(QStringLiteral("Registrazione movimento generico in Euro"));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    m_pulsanti->insertWidget(m_pulsanti->indexOf(Command1), Command2);
    setTabOrder(Command2, Command1);
    disconnect(Command1, &QPushButton::clicked, nullptr, nullptr);
    connect(Command1, &QPushButton::clicked, this, &MCMG3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCMG3::Command2_Click);
    Form_Load();
}

void MCMG3::Form_Load()
{
    inEuro();
}

void MCMG3::inEuro()
{
    for (int r = 0; r < kRighe; ++r) {
        dare[r]->impostaDecimali(2);
        avere[r]->impostaDecimali(2);
    }
    Command2->setEnabled(true);
    Command1->setEnabled(false);
}

void MCMG3::Command1_Click()
{
    // After a failed save the amounts are already in lire and this button stays enabled, so a
    // retry does not convert them again.
    if (!registra(generici::kPosizioniMCMG, QString())) return;
    pulisci();
    inEuro();
}

void MCMG3::Command2_Click()
{
    // The boxes of the page shown hold what their entries hold: each stored its value when it
    // was left, at the latest when the button took the focus.
    for (int r = 0; r < kRighe; ++r) {
        for (CampoNumero* n : { dare[r], avere[r] }) {
            if (!n->text().trimmed().isEmpty()) n->setValue(InLire(n->Value()));
            n->impostaDecimali(0);
        }
    }
    // The entries are converted apart from the boxes, since they also hold the pages not shown.
    for (int e = 0; e < generici::kVoci; ++e) {
        GrigliaDare[e] = InLire(GrigliaDare[e]);
        GrigliaAvere[e] = InLire(GrigliaAvere[e]);
    }
    Command1->setEnabled(true);
    Command2->setEnabled(false);
}
