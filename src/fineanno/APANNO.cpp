/*
 * Asks for confirmation and opens the accounting year that follows the working year. The
 * constructor computes that year once and shows it; the OK button first probes whether its
 * archives exist, then goes through apri, which calls ApriNuovoAnno and turns the outcome into a
 * message and a dialog result. The dialog closes when the year has been opened or already existed,
 * and stays up after the other failures so that the user can try again.
 */
#include "fineanno/APANNO.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "fineanno/nuovoanno.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the two places that can find the year already made: the probe in Command1_Click and
// the outcome of ApriNuovoAnno.
void giaAperti()
{
    Beep();
    MsgBox(QStringLiteral("Archivi già aperti"), vbExclamation, QStringLiteral("Errore"));
}

} // namespace

APANNO::APANNO(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , Line1(LineaOrizzontale(this))
    , Check1(new QCheckBox(QStringLiteral("Converti in Euro"), this))
    , Line3(LineaOrizzontale(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Apertura archivi nuovo anno"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    Label1->setAlignment(Qt::AlignCenter);
    // Wide enough for the caption, which the title bar would otherwise cut.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 120);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Line1);
    layout->addWidget(Check1);
    layout->addWidget(Line3);
    layout->addLayout(pulsanti);

    // The check box comes last in the tab order although it stands above the buttons.
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Check1);
    // No default button: Enter presses only the button that has the focus.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, nullptr, Command2);
    Command1->setFocus();

    adjustSize();
    Form_Load();
}

void APANNO::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    // Kept in a member so that the year shown, the year probed and the year opened are the same
    // one.
    m_nuovoAnno = AnnoSuccessivo(gAnnoLavoro);
    Label1->setText(QStringLiteral("Nuovo anno contabile ") + m_nuovoAnno);
}

void APANNO::Command2_Click()
{
    reject();
}

void APANNO::Command1_Click()
{
    qint32 h = 0;
    // Here success is the bad case: if ct of the new year can be opened, the year exists. Any
    // other result lets the operation go on.
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::ct, gCodAzienda, m_nuovoAnno), 0, 3, h);
    if (gEsitoArchivio == 0) {
        giaAperti();
        // The probe's handle is closed before leaving, or the archive would stay open.
        gEsitoArchivio = VmxClose(h);
        reject();
        return;
    }
    if (Check1->isChecked()) {
        const int risposta = MsgBox(
            QStringLiteral("E' stata scelta l'opzione di conversione in Euro. Per operare nel "
                           "nuovo anno contabile si dovrà utilizzare il programma Zelvo III Euro. "
                           "Si vuole continuare?"),
            vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Attenzione"));
        // No is the preselected answer; refusing keeps the dialog open, so the box can be
        // unticked.
        if (risposta != vbYes) return;
        ApriAnnoInEuro();
        return;
    }
    apri(false);
}

// Goes straight to the opening, without the probe or the question of Command1_Click; an existing
// year is then caught only by the GiaAperto outcome.
void APANNO::ApriAnnoInEuro()
{
    apri(true);
}

void APANNO::apri(bool euro)
{
    Clessidra clessidra;
    QString ignoto;
    const EsitoNuovoAnno esito = ApriNuovoAnno(m_nuovoAnno, euro, &ignoto);
    // Ended by hand before the switch, so that it is no longer in force while a message box waits
    // for an answer.
    clessidra.fine();
    switch (esito) {
    case EsitoNuovoAnno::Aperto:
        accept();
        break;
    case EsitoNuovoAnno::GiaAperto:
        giaAperti();
        reject();
        break;
    case EsitoNuovoAnno::InUso:
        // Not the year made already: what an opening cut short left, which another workstation
        // keeps open.
        Beep();
        // A text filled in by ApriNuovoAnno takes precedence over the general message.
        MsgBox(ignoto.isEmpty()
                ? QStringLiteral("Un'altra postazione tiene aperti gli archivi "
                                 "rimasti da un'apertura interrotta del nuovo anno ")
                    + m_nuovoAnno
                    + QStringLiteral(": chiuderli su quella postazione, poi ripetere l'apertura.")
                : ignoto,
            vbExclamation, QStringLiteral("Errore"));
        break;
    case EsitoNuovoAnno::NonAperto:
        Beep();
        MsgBox(QStringLiteral("L'apertura del nuovo anno non è stata effettuata"), vbExclamation,
            QStringLiteral("Errore"));
        break;
    }
}
