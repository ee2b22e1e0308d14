/*
 * Confirms and starts the update of the working year's opening balances from the previous year.
 * The constructor shows both years in one sentence, and the first showEvent centres the dialog
 * through Form_Load. OK tests the previous year, calls AggiornaSaldiIniziali and acts on its
 * outcome: the dialog closes when the balances were updated or the opening entry already exists,
 * and stays open after a failure.
 */
#include "fineanno/agg.h"

#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/saldiiniziali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

agg::agg(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Aggiornamento saldi dall'anno "), this))
    , Label2(new QLabel(this))
    , Label3(new QLabel(QStringLiteral("all'anno "), this))
    , Label4(new QLabel(this))
    , Line1(LineaOrizzontale(this))
    , Line2(LineaOrizzontale(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Aggiornamento saldi iniziali"));
    Label2->setText(annoPrecedente(gAnnoLavoro));
    Label4->setText(gAnnoLavoro);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    auto* frase = new QHBoxLayout;
    // No spacing, because Label1 and Label3 already end in a blank; Label2 holds a bare year and
    // gets its gap from a margin below.
    frase->setSpacing(0);
    frase->addStretch();
    for (QLabel* l : { Label1, Label2, Label3, Label4 }) frase->addWidget(l);
    // The year and "all'anno " read as words of one sentence.
    Label2->setContentsMargins(0, 0, Label2->fontMetrics().horizontalAdvance(QLatin1Char(' ')), 0);
    frase->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Line1);
    tutto->addLayout(frase);
    tutto->addWidget(Line2);
    tutto->addLayout(pulsanti);

    setTabOrder(Command1, Command2);
    focus::ImpostaPulsanti(this, Command1, Command2);
    // OK is the default button here, so Enter starts the update at once.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &agg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &agg::Command2_Click);
    adjustSize();
}

void agg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Form_Load runs at the first showing only; a later one neither recentres the dialog nor moves
    // the focus.
    if (std::exchange(m_caricata, true)) return;
    Form_Load();
}

void agg::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    Command1->setFocus();
}

void agg::Command1_Click()
{
    // If the previous year fails its test, the dialog closes as cancelled and no balance is
    // touched.
    if (!ProvaAnnoPrecedente(974)) {
        reject();
        return;
    }
    Clessidra clessidra;
    // Filled by AggiornaSaldiIniziali with descriptions of accounts, and read only when the update
    // succeeded.
    QStringList mancanti;
    const EsitoSaldiIniziali esito = AggiornaSaldiIniziali(mancanti);
    clessidra.fine();
    switch (esito) {
    // Once the opening entry has been made the update is refused, and the dialog closes because a
    // retry would meet the same refusal.
    case EsitoSaldiIniziali::AperturaFatta:
        Beep();
        MsgBox(QStringLiteral("Operazione non effettuabile. Bilancio apertura già effettuato."),
            vbExclamation, QStringLiteral("Errore"));
        reject();
        break;
    // The dialog is left open, so the update can be started again.
    case EsitoSaldiIniziali::Falliti:
        Beep();
        MsgBox(QStringLiteral("L'aggiornamento dei saldi iniziali non è stato effettuato"),
            vbExclamation, QStringLiteral("Errore"));
        break;
    case EsitoSaldiIniziali::Aggiornati:
        // One message for each missing account: three descriptions give three boxes in a row, an
        // empty list none. The update has already succeeded by then, so they do not change the
        // result, and accept follows the last one.
        for (const QString& descrizione : std::as_const(mancanti)) {
            Beep();
            MsgBox(QStringLiteral("Il conto ") + descrizione + QStringLiteral(" non è registrato"),
                vbInformation, QStringLiteral("ATTENZIONE"));
        }
        accept();
        break;
    }
}

void agg::Command2_Click()
{
    reject();
}
