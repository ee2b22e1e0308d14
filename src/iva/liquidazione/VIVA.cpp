#include "iva/liquidazione/VIVA.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "iva/liquidazione/liquidazione.h"
#include "iva/liquidazione/saldiiva.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where the error reporter says a call failed.
constexpr int kPosizioneSi = 447;
constexpr int kPosizioneAcquisti = 1447;
constexpr int kPosizioneVendite = 1448;
constexpr int kPosizioneCorrispettivi = 1449;
constexpr int kPosizioneCodice = 1450;

const QString kFigura = QStringLiteral("##,###,###,##0");

// A line of the panel, from one point to another along one axis, in twips.
void linea(QWidget* w, int x1, int y1, int x2, int y2, const QColor& colore)
{
    auto* l = new QFrame(w);
    l->setFrameShape(QFrame::NoFrame);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colore);
    l->setPalette(p);
    CollocaTwips(l, x1, y1, std::max(x2 - x1, 15), std::max(y2 - y1, 15));
}

} // namespace

VIVA::VIVA()
    : CorniciPeriodo(this)
    , label1(new QLabel(QStringLiteral("Saldo prec.:"), this))
    , Label2(new QLabel(QStringLiteral("Iva acquisti:"), this))
    , Label3(new QLabel(QStringLiteral("Iva vendite:"), this))
    , Label4(new QLabel(QStringLiteral("Iva corrispettivi:"), this))
    , Label5(new QLabel(QStringLiteral("Iva a credito:"), this))
    , Label6(new QLabel(this))
    , Label7(new QLabel(this))
    , Label8(new QLabel(this))
    , Label9(new QLabel(this))
    , Label10(new QLabel(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("VIVA"));
    setWindowTitle(QStringLiteral("Situazione Iva"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(7035), TwipsInPixel(4800));

    // The sunken panel around the five rows, the total rule under the figures, the etched
    // separator above the buttons.
    // The panel starts a little further left and the rule under the figures only, so that the
    // longest caption stays clear of both.
    linea(this, 120, 2400, 3240, 2400, Qt::gray);
    linea(this, 120, 2400, 120, 3840, Qt::gray);
    linea(this, 3240, 2400, 3240, 3840, Qt::white);
    linea(this, 120, 3840, 3255, 3840, Qt::white);
    linea(this, 1800, 3495, 3120, 3495, palette().color(QPalette::WindowText));
    linea(this, 120, 3960, 6840, 3960, Qt::gray);
    linea(this, 120, 3975, 6840, 3975, Qt::white);

    QLabel* const didascalie[] = { label1, Label2, Label3, Label4, Label5 };
    QLabel* const figure[] = { Label6, Label7, Label8, Label9, Label10 };
    const int alti[] = { 2520, 2760, 3000, 3240, 3600 };
    for (int i = 0; i < 5; ++i) {
        // The captions all end where the figures begin.
        CollocaTwips(didascalie[i], 135, alti[i], 1560, 255);
        CollocaTwips(figure[i], 1800, alti[i], 1335, 255);
        didascalie[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figure[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    CollocaTwips(Command1, 3600, 4200, 1455, 375);
    CollocaTwips(Command2, 5280, 4200, 1455, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    QWidget* precedente = Command1;
    setTabOrder(std::exchange(precedente, Command2), Command2);
    for (QWidget* w : { static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2) })
        setTabOrder(std::exchange(precedente, w), w);
    for (int m = 1; m <= 12; ++m) setTabOrder(std::exchange(precedente, mese[m]), mese[m]);
    for (int t = 1; t <= 4; ++t) setTabOrder(std::exchange(precedente, trim[t]), trim[t]);
    Command1->setFocus();

    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &VIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VIVA::Command2_Click);
}

void VIVA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    Form_Load();
}

void VIVA::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    PreimpostaPeriodo();
}

void VIVA::Command1_Click()
{
    Clessidra clessidra;
    for (QLabel* l : { Label6, Label7, Label8, Label9, Label10 }) l->clear();

    RecSi si;
    // A balance never read is not shown, nor anything computed from it.
    if (!saldiiva::Leggi(si, kPosizioneSi)) return;
    const Periodo periodo = PeriodoScelto();
    const double precedente = saldiiva::Valore(si, periodo.CasellaPrecedente());
    Label6->setText(Format(precedente, kFigura));

    // Only deductible purchase VAT counts; a code missing from the table decides nothing, so
    // its line counts nowhere.
    double acquisti = 0;
    LettureRapporto codici;
    const bool acquistiLetti
        = ScorriRegistro(RegistroIva::Acquisti, kPosizioneAcquisti, [&](const RigaRegistroIva& r) {
              if (codici.Fallita() || !periodo.Comprende(r.mese)) return;
              RecCiva codice;
              QString valore, chiave;
              const EsitoChiave esito
                  = codici.Esito(VmxGet(hCiva, 1, 1, r.codiva, valore, chiave, codice),
                      catalogo::civa.numero, kPosizioneCodice);
              if (esito == EsitoChiave::Trovata && codice.indetraibile == 0)
                  acquisti += r.importoiva;
          });
    // A register read short, or a code that could not be read, is not shown: its figure and the
    // balance stay empty.
    if (!acquistiLetti || codici.Fallita()) return;
    Label7->setText(Format(acquisti, kFigura));

    const auto imposta = [&](RegistroIva registro, int posizione, double& totale) {
        return ScorriRegistro(registro, posizione, [&](const RigaRegistroIva& r) {
            if (periodo.Comprende(r.mese)) totale += r.importoiva;
        });
    };
    double vendite = 0;
    if (!imposta(RegistroIva::Vendite, kPosizioneVendite, vendite)) return;
    Label8->setText(Format(vendite, kFigura));
    double corrispettivi = 0;
    if (!imposta(RegistroIva::Corrispettivi, kPosizioneCorrispettivi, corrispettivi)) return;
    Label9->setText(Format(corrispettivi, kFigura));

    const double saldo = ((precedente + acquisti) - vendite) - corrispettivi;
    Label10->setText(Format(std::abs(saldo), kFigura));
    Label5->setText(saldo < 0 ? QStringLiteral("Iva a debito:") : QStringLiteral("Iva a credito:"));
}

void VIVA::Command2_Click()
{
    ChiudiFinestra(this);
}
