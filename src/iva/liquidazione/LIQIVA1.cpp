#include "iva/liquidazione/LIQIVA1.h"

#include "archivio/globali.h"
#include "iva/liquidazione/liquidazione.h"
#include "iva/liquidazione/saldiiva.h"
#include "iva/tabellaiva.h"
#include "piattaforma/campi.h"
#include "piattaforma/clessidra.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <optional>
#include <utility>

namespace {

// Where the error reporter says a call failed.
constexpr int kPrimaPosizioneCiva = 1001; // row "0"; row "24" is 1025
constexpr int kPosizioneRicercaVentilazione = 1026;
constexpr int kPosizioneSi = 1027;
constexpr int kPosizioneAcquisti = 2001;
constexpr int kPosizioneVendite = 2002;
constexpr int kPosizioneCorrispettivi = 2003;
constexpr int kPosizioneVentilazione = 2004;

} // namespace

LIQIVA1::LIQIVA1(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Dati riepilogativi iva anno"), this))
    , Check3(new QCheckBox(QStringLiteral("Intestazione azienda"), this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Check2(new QCheckBox(QStringLiteral("Ventilazione iva "), this))
    , Label3(new QLabel(QStringLiteral("Importo corrispettivi:"), this))
    , Text3(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo "
                                       "dell'ammontare degli acquisti:"),
          this))
    , Text4(new QLineEdit(this))
    , Text5(new QLineEdit(this))
    , Text6(new QLineEdit(this))
    , Text7(new QLineEdit(this))
    , Text8(new QLineEdit(this))
    , Line1(new QFrame(this))
    , Line3(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("LIQIVA1"));
    setWindowTitle(QStringLiteral("Liquidazione Iva annuale"));
    setFixedSize(TwipsInPixel(6735), TwipsInPixel(3960));
    CollocaTwips(Label1, 360, 240, 6015, 285);
    CollocaTwips(Check3, 360, 720, 2415, 255);
    CollocaTwips(Check1, 360, 1050, 2415, 255);
    CollocaTwips(Check2, 360, 1380, 2415, 255);
    CollocaTwips(Label3, 2880, 1380, 2160, 255);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CollocaTwips(Text3, 5100, 1365, 1335, 285);
    // Two lines: the caption is longer than the window is wide.
    CollocaTwips(Label4, 360, 1800, 6135, 480);
    Label4->setWordWrap(true);
    QLineEdit* const esclusi[] = { Text4, Text5, Text6, Text7, Text8 };
    for (int i = 0; i < 5; ++i) {
        CollocaTwips(esclusi[i], 360 + 480 * i, 2340, 375, 285);
        esclusi[i]->setMaxLength(2);
        esclusi[i]->setContextMenuPolicy(Qt::NoContextMenu);
    }
    CollocaTwips(Line1, 120, 2880, 6480, 15);
    CollocaTwips(Line3, 120, 2895, 6480, 15);
    SeparatoreInciso(Line1, Line3);
    CollocaTwips(Command1, 3480, 3240, 1335, 375);
    CollocaTwips(Command2, 5040, 3240, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Check3->setChecked(true);
    Check2_Click();
    campi::SoloCaratteri(Text3, QStringLiteral("0123456789"));

    QWidget* const ordine[]
        = { Check3, Check1, Check2, Text3, Text4, Text5, Text6, Text7, Text8, Command1, Command2 };
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    Check3->setFocus();

    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Check2, &QCheckBox::toggled, this, &LIQIVA1::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &LIQIVA1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVA1::Command2_Click);
}

void LIQIVA1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    Form_Load();
}

void LIQIVA1::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    Label1->setText(QStringLiteral("Dati riepilogativi iva ") + gAnnoLavoro);
    Check3->setFocus();
}

void LIQIVA1::Check2_Click()
{
    const bool visibili = Check2->isChecked();
    for (QWidget* w : { static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
             static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4),
             static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6),
             static_cast<QWidget*>(Text7), static_cast<QWidget*>(Text8) })
        w->setVisible(visibili);
}

void LIQIVA1::Command1_Click()
{
    const bool ventilazione = Check2->isChecked();
    const double importoCorrispettivi = Val(Text3->text());
    if (!ImportoVentilazioneInserito(ventilazione, importoCorrispettivi)) return;
    Clessidra clessidra;
    TabellaIva tabella;
    tabella.Carica(kPrimaPosizioneCiva);
    RecSi si;
    // Without the previous-year credit the balance would start from a value never read.
    if (!saldiiva::Leggi(si, kPosizioneSi)) return;

    const bool anteprima = Check1->isChecked();
    VsPrinter& vs = IniziaDocumento(anteprima, QStringLiteral("Liquidazione Iva annuale"));

    FormaPagina forma;
    forma.titolo = Space(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + gAnnoLavoro;
    forma.intestazione = Check3->isChecked();
    forma.separaBlocchi = true;
    PaginaLiquidazione pagina(vs, forma);
    pagina.Testata();
    std::optional<SceltaVentilazione> ventilata;
    if (ventilazione)
        ventilata = SceltaVentilazione { importoCorrispettivi,
            { Text4->text(), Text5->text(), Text6->text(), Text7->text(), Text8->text() } };
    CorpoLiquidazione(pagina, Periodo::Anno(), tabella,
        saldiiva::Valore(si, saldiiva::kCreditoPrecedente), ventilata ? &*ventilata : nullptr,
        { kPosizioneAcquisti, kPosizioneVendite, kPosizioneCorrispettivi, kPosizioneVentilazione,
            kPosizioneRicercaVentilazione });
    clessidra.fine();
    ConcludiDocumento(vs, anteprima);
    ChiudiFinestra(this);
}

void LIQIVA1::Command2_Click()
{
    ChiudiFinestra(this);
}
