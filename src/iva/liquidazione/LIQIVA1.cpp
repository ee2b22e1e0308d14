/*
 * Lays out the annual settlement dialog and, on OK, fills a RichiestaLiquidazione for the whole
 * year and passes it to StampaLiquidazione, the same call that the periodic window uses. Nothing
 * follows the print: no ImprontaStampa is asked for and no balance is stored. The ventilation
 * fields are worked as a group through m_ventilazione, which Check2 shows or hides and OK reads.
 */
#include "iva/liquidazione/LIQIVA1.h"

#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace {

// Where the error reporter says a call failed.
constexpr int kPrimaPosizioneCiva = 1001; // row "0"; row "24" is 1025
// Follows on from the rows, whose last is 1025. The numbers in this block must stay distinct, or a
// reported position would no longer point to one call.
constexpr int kPosizioneRicercaVentilazione = 1026;
constexpr int kPosizioneSi = 1027;
constexpr int kPosizioneAcquisti = 2001;
constexpr int kPosizioneVendite = 2002;
constexpr int kPosizioneCorrispettivi = 2003;
constexpr int kPosizioneVentilazione = 2004;

} // namespace

// m_ventilazione takes the pointers of widgets created earlier in this list, so its declaration
// must stay below theirs in the class.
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
    , m_ventilazione { Check2, Label3, Text3, Label4, { Text4, Text5, Text6, Text7, Text8 } }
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
    m_ventilazione.Prepara(360, 2340);
    // The two lines touch, 2880 + 15 being 2895, so that together they can be drawn as one
    // engraved groove.
    CollocaTwips(Line1, 120, 2880, 6480, 15);
    CollocaTwips(Line3, 120, 2895, 6480, 15);
    SeparatoreInciso(Line1, Line3);
    CollocaTwips(Command1, 3480, 3240, 1335, 375);
    CollocaTwips(Command2, 5040, 3240, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Check3->setChecked(true);

    QWidget* const ordine[]
        = { Check3, Check1, Check2, Text3, Text4, Text5, Text6, Text7, Text8, Command1, Command2 };
    // Links each widget to the one before it, so the array's order is the Tab order, and a new
    // field needs only its place in the array.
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
    // Yields the old value while setting the flag: false at the first show, which goes on to
    // Form_Load, and true at later ones, which stop here.
    if (std::exchange(m_caricata, true)) return;
    Form_Load();
}

void LIQIVA1::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    // Replaces the caption given in the constructor. The working year is read at the first show,
    // so a change between construction and that moment is still picked up.
    Label1->setText(QStringLiteral("Dati riepilogativi iva ") + gAnnoLavoro);
    Check3->setFocus();
}

void LIQIVA1::Check2_Click()
{
    m_ventilazione.Mostra();
}

void LIQIVA1::Command1_Click()
{
    RichiestaLiquidazione r;
    // On a failed reading the dialog stays open and nothing is printed.
    if (!m_ventilazione.Leggi(r.ventilazione)) return;
    r.documento = QStringLiteral("Liquidazione Iva annuale");
    r.anteprima = Check1->isChecked();
    r.forma.titolo = Space(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + gAnnoLavoro;
    r.forma.intestazione = Check3->isChecked();
    r.forma.separaBlocchi = true;
    // The previous period of the year is the credit brought from the year before.
    r.periodo = Periodo::Anno();
    // Row 0 gives 1001 and row 10 gives 1011. The lambda needs no capture because
    // kPrimaPosizioneCiva is a constant of the file.
    r.posizioneCiva = [](int riga) { return kPrimaPosizioneCiva + riga; };
    r.posizioneSi = kPosizioneSi;
    r.posizioni = { kPosizioneAcquisti, kPosizioneVendite, kPosizioneCorrispettivi,
        kPosizioneVentilazione, kPosizioneRicercaVentilazione };
    // An empty result leaves the dialog open with its fields as they were, so the user can try
    // again; any other result closes it.
    if (StampaLiquidazione(r)) ChiudiFinestra(this);
}

void LIQIVA1::Command2_Click()
{
    ChiudiFinestra(this);
}
