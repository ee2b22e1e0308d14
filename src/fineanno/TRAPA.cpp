/*
 * Confirms and starts the transfer of open items from the previous year into the working year. The
 * constructor fills in both years through Form_Load, and the first showEvent centres the dialog
 * and puts the focus on the cancel button. OK first tests the previous year, then calls
 * TrasferisciPartiteAperte and maps its outcome to a message and a dialog result. Whether the
 * transfer was already made is decided by that call, not remembered in the window.
 */
#include "fineanno/TRAPA.h"

#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/trasferimento.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

TRAPA::TRAPA(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("ATTENZIONE"), this))
    , Label2(new QLabel(QStringLiteral("L'operazione può essere effettuata una sola volta"), this))
    , Label3(new QLabel(QStringLiteral("Trasferimento partite aperte dall'anno"), this))
    , Label4(new QLabel(this))
    , Label5(new QLabel(QStringLiteral("all'anno"), this))
    , Label6(new QLabel(this))
    , Line1(new QFrame(this))
    , Line3(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Trasferimento partite aperte"));
    for (QLabel* l : { Label1, Label2 }) {
        QPalette p = l->palette();
        // Only the text colour of the label's own palette changes; the other colours stay as
        // inherited.
        p.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(p);
        l->setAlignment(Qt::AlignCenter);
    }
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    // The four labels read as one sentence: a blank between the words.
    auto* anni = new QHBoxLayout;
    anni->setSpacing(Label3->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    anni->addStretch();
    for (QLabel* l : { Label3, Label4, Label5, Label6 }) anni->addWidget(l);
    anni->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Label1);
    tutto->addWidget(Label2);
    tutto->addLayout(anni);
    tutto->addLayout(Separatore(Line1, Line3));
    tutto->addLayout(pulsanti);

    // A run can be made once only: Enter alone never starts it.
    setTabOrder(Command2, Command1);
    Command1->setAutoDefault(false);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    connect(Command1, &QPushButton::clicked, this, &TRAPA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TRAPA::Command2_Click);
    // Must come before adjustSize: the years have to be in their labels when the size is worked
    // out.
    Form_Load();
    adjustSize();
}

void TRAPA::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later showings leave the position and the focus as the user left them.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Centrata);
    Command2->setFocus();
}

void TRAPA::Form_Load()
{
    Label6->setText(gAnnoLavoro);
    // The member has the same name as the free function and hides it here, so the leading :: is
    // needed to call the function.
    annoPrecedente = ::annoPrecedente(gAnnoLavoro);
    Label4->setText(annoPrecedente);
}

void TRAPA::Command1_Click()
{
    // Without a usable previous year the dialog closes before anything is transferred; no message
    // is shown from here.
    if (!ProvaAnnoPrecedente(2231)) {
        reject();
        return;
    }
    Clessidra clessidra;
    const EsitoTrasferimento esito = TrasferisciPartiteAperte();
    // Ended before the switch, since two of the outcomes open a message box.
    clessidra.fine();
    switch (esito) {
    // Trying again could not help, so the dialog closes as cancelled.
    case EsitoTrasferimento::GiaEffettuato:
        Beep();
        MsgBox(
            QStringLiteral("Operazione già effettuata"), vbExclamation, QStringLiteral("Errore"));
        reject();
        break;
    // The dialog stays open after a failure, so OK can be pressed again or the operation given up.
    case EsitoTrasferimento::Fallito:
        Beep();
        MsgBox(QStringLiteral("Il trasferimento non è stato effettuato"), vbExclamation,
            QStringLiteral("Errore"));
        break;
    case EsitoTrasferimento::Eseguito:
        accept();
        break;
    }
}

void TRAPA::Command2_Click()
{
    reject();
}
