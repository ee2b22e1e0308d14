/*
 * Takes a single amount and stores it as the credit carried over from the year before.
 * Command1_Click refuses an empty box, then hands the number to saldiiva::Cambia, which does both
 * the reading and the rewriting. The window closes only when that succeeds, so the typed amount is
 * still there for another try.
 */
#include "iva/liquidazione/REGCRED.h"

#include "iva/liquidazione/saldiiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kPosizioneLettura = 447;
constexpr int kPosizioneScrittura = 448;

} // namespace

REGCRED::REGCRED()
    : Label1(new QLabel(QStringLiteral("Importo:"), this))
    , text1(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("REGCRED"));
    setWindowTitle(QStringLiteral("Registrazione credito Iva anno precedente"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The rules and buttons are measured from this width, so they follow if it changes. At 4575 OK
    // spans 1800 to 3015 and Annulla 3120 to 4335, leaving 240 at the right edge.
    const int larghezza = LarghezzaTwips(this, 4575);
    setFixedSize(TwipsInPixel(larghezza), TwipsInPixel(1935));
    CollocaTwips(Label1, 360, 420, 975, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CollocaTwips(text1, 1440, 390, 2055, 285);
    text1->setFont(QFont(QStringLiteral("Courier New")));
    // The box starts blank, not at 0, so that Command1_Click can tell an untouched box from a zero
    // typed on purpose.
    text1->setText(QString());
    CollocaTwips(Line1, 120, 1080, larghezza - 240, 15);
    CollocaTwips(Line2, 120, 1095, larghezza - 240, 15);
    SeparatoreInciso(Line1, Line2);
    CollocaTwips(Command1, larghezza - 2775, 1320, 1215, 375);
    CollocaTwips(Command2, larghezza - 1455, 1320, 1215, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    // Neither a sign nor a decimal separator is accepted, so what is typed is a whole amount that
    // cannot be negative.
    campi::SoloCaratteri(text1, QStringLiteral("0123456789"));
    setTabOrder(text1, Command1);
    setTabOrder(Command1, Command2);
    text1->setFocus();

    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &REGCRED::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGCRED::Command2_Click);
}

void REGCRED::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        // The flag is set before the call, so a second show event cannot run Form_Load again.
        m_caricata = true;
        Form_Load();
    }
}

void REGCRED::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void REGCRED::Command1_Click()
{
    // An empty box would store a credit of 0 the user never typed.
    if (text1->text().trimmed().isEmpty()) {
        Beep();
        focus::Rifiuta(text1);
        return;
    }
    // Only the credit changes, under the record's lock: the period balances stay as stored, and
    // a failed read or rewrite keeps the window with its amount.
    if (!saldiiva::Cambia(saldiiva::kCreditoPrecedente, text1->Value(),
            { kPosizioneLettura, kPosizioneScrittura }))
        return;
    ChiudiFinestra(this);
}

void REGCRED::Command2_Click()
{
    ChiudiFinestra(this);
}
