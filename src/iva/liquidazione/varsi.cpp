#include "iva/liquidazione/varsi.h"

#include "iva/liquidazione/saldiiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {

// Where the error reporter says a call failed.
constexpr int kPosizioneLettura = 994;
constexpr int kPosizioneScrittura = 1000;

} // namespace

varsi::varsi(QWidget* parent)
    : QDialog(parent)
    , CorniciPeriodo(this)
    , Label3(new QLabel(QStringLiteral("Nuovo saldo:"), this))
    , TEXT1(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("varsi"));
    setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));
    setFixedSize(TwipsInPixel(6735), TwipsInPixel(3915));
    CollocaTwips(Label3, 360, 2460, 1215, 255);
    CollocaTwips(TEXT1, 1620, 2430, 2535, 285);
    TEXT1->setFont(QFont(QStringLiteral("Courier New")));
    TEXT1->impostaIntervallo(-99999999999.0, 99999999999.0);
    CollocaTwips(Line1, 120, 2880, 6480, 15);
    CollocaTwips(Line2, 120, 2895, 6480, 15);
    SeparatoreInciso(Line1, Line2);
    CollocaTwips(Command1, 3480, 3180, 1335, 375);
    CollocaTwips(Command2, 5040, 3180, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    setTabOrder(Option1, Option2);
    QWidget* precedente = Option2;
    for (int m = 1; m <= 12; ++m) setTabOrder(std::exchange(precedente, mese[m]), mese[m]);
    for (int t = 1; t <= 4; ++t) setTabOrder(std::exchange(precedente, trim[t]), trim[t]);
    setTabOrder(precedente, TEXT1);
    setTabOrder(TEXT1, Command1);
    setTabOrder(Command1, Command2);

    // Enter presses nothing, not even a focused "OK": only a button pressed on purpose changes
    // a balance.
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    focus::InvioSenzaPulsanti(this);
    connect(Command1, &QPushButton::clicked, this, &varsi::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &varsi::Command2_Click);
    Form_Load();
}

void varsi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!std::exchange(m_caricata, true)) PosizionaFinestra(this, Posizione::Centrata);
}

void varsi::Form_Load()
{
    PreimpostaPeriodo();
}

void varsi::Command1_Click()
{
    // An empty box holds no amount: a balance is never set to 0 by a field left blank.
    const QString testo = TEXT1->text();
    if (std::none_of(testo.begin(), testo.end(), [](QChar c) { return c.isDigit(); })) {
        Beep();
        focus::Rifiuta(TEXT1);
        return;
    }
    if (MsgBox(QStringLiteral("Variare il saldo iva con il valore inserito?"),
            vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Attenzione"))
        != vbYes)
        return;
    // Only the chosen slot changes, re-read under the lock: a final settlement or a previous-year
    // credit written meanwhile by another workstation stays. On a failure the reporter has spoken
    // and the window keeps what the user chose and typed.
    if (!saldiiva::Cambia(
            PeriodoScelto().Casella(), TEXT1->Value(), { kPosizioneLettura, kPosizioneScrittura }))
        return;
    accept();
}

void varsi::Command2_Click()
{
    reject();
}
