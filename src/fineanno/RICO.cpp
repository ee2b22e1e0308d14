/*
 * Runs the rebuild of the account progressives behind a small dialog with a progress bar. OK
 * passes two callbacks to RicostruisciProgressivi, one setting the bar's end and one its position,
 * and waits for the result. The dialog closes after a run whether it succeeded or not, with accept
 * or reject telling the caller which.
 */
#include "fineanno/RICO.h"

#include "fineanno/ricostruzione.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

RICO::RICO(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Ricostruzione dei progressivi del piano dei conti"), this))
    , ProgressBar1(new QProgressBar(this))
    , Line1(LineaOrizzontale(this))
    , Line2(LineaOrizzontale(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Ricostruzione progressivi"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Label1);
    tutto->addWidget(ProgressBar1);
    tutto->addWidget(Line1);
    tutto->addWidget(Line2);
    tutto->addLayout(pulsanti);

    // Enter alone closes the window: the rebuild starts only on OK.
    setTabOrder(Command2, Command1);
    Command1->setAutoDefault(false);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    connect(Command1, &QPushButton::clicked, this, &RICO::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RICO::Command2_Click);
    adjustSize();
}

void RICO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; only the first time is it centred and the focus set.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Centrata);
    Command2->setFocus();
}

void RICO::Command1_Click()
{
    Clessidra clessidra;
    AvanzamentoRicostruzione avanzamento;
    avanzamento.massimo = [this](double massimo) {
        // A maximum of 0 is skipped because a bar ranging from 0 to 0 turns into a busy indicator;
        // the range then stays 0 to 100. The cap keeps the conversion to int defined: 3000000000
        // becomes 2147483647.
        if (massimo != 0) ProgressBar1->setMaximum(int(std::min(massimo, 2147483647.0)));
    };
    // The bar never goes past its end, whatever the journal holds beyond the counter.
    avanzamento.letti = [this](double letti) {
        // QProgressBar ignores a value outside its range, so without the cap a count of 120 on a
        // maximum of 100 would leave the bar where it stood instead of full.
        ProgressBar1->setValue(int(std::min(letti, double(ProgressBar1->maximum()))));
    };
    const bool ok = RicostruisciProgressivi(avanzamento);
    // Ended before the error message, which waits for the user.
    clessidra.fine();
    if (!ok) {
        Beep();
        MsgBox(QStringLiteral("La ricostruzione dei progressivi non è stata effettuata"),
            vbExclamation, QStringLiteral("Errore"));
        // Once the run has ended, whatever its outcome, the window has nothing left to do.
        reject();
        return;
    }
    accept();
}

void RICO::Command2_Click()
{
    reject();
}
