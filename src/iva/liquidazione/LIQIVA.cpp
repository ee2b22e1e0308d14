/*
 * Lays out the periodic settlement window and, on OK, gathers its fields into one
 * RichiestaLiquidazione for StampaLiquidazione. A provisional run ends with the print. A final one
 * also has the print's ImprontaStampa recorded, and its balance is stored through
 * MemorizzaSeStampataTutta, which gets that record, a way to read the data again and the write
 * itself. The ventilation fields are handled as a group by m_ventilazione, shown or hidden by
 * Check2 and read on OK.
 */
#include "iva/liquidazione/LIQIVA.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "iva/liquidazione/saldiiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <optional>

namespace {

// Where the error reporter says a call failed.
int posizioneCiva(int riga)
{
    // Rows 0 to 6 give 971 to 977, rows 7 and 8 share 978, 9 and 10 share 979, and row 11 goes on
    // at 980. Row 24 gives 993, the last number free before kPosizioneSi; a row 25 would be
    // reported as 994 and be confused with it.
    if (riga <= 6) return 971 + riga;
    if (riga <= 8) return 978;
    if (riga <= 10) return 979;
    return 969 + riga;
}
constexpr int kPosizioneSi = 994;
constexpr int kPosizioneScritturaSi = 1000;
constexpr int kPosizioneAcquisti = 1971;
constexpr int kPosizioneVendite = 1972;
constexpr int kPosizioneCorrispettivi = 1973;
constexpr int kPosizioneVentilazione = 1974;

QString titolo(const Periodo& p)
{
    return Space(28) + TitoloPeriodo(p) + QStringLiteral("  Anno: ") + gAnnoLavoro;
}

} // namespace

// m_ventilazione is built from the widget pointers, so it has to stay declared after them in the
// class: members are initialised in the order of declaration, not in the order of this list.
LIQIVA::LIQIVA()
    : CorniciPeriodo(this)
    , Check1(new QCheckBox(QStringLiteral("Definitiva"), this))
    , Check4(new QCheckBox(QStringLiteral("Intestaz. azienda"), this))
    , Check3(new QCheckBox(QStringLiteral("Antepr. di stampa"), this))
    , Check2(new QCheckBox(QStringLiteral("Ventilazione Iva"), this))
    , Label2(new QLabel(QStringLiteral("Importo corrispettivi:"), this))
    , Text3(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo "
                                       "dell'ammontare degli acquisti:"),
          this))
    , Text4(new QLineEdit(this))
    , Text5(new QLineEdit(this))
    , Text6(new QLineEdit(this))
    , Text7(new QLineEdit(this))
    , Text8(new QLineEdit(this))
    , Label1(new QLabel(QStringLiteral("Note:"), this))
    , Text1(new CampoTesto(this))
    , Text2(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Salto righe iniziali:"), this))
    , text40(new CampoNumero(this))
    , Line2(new QFrame(this))
    , Line3(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_ventilazione { Check2, Label2, Text3, Label3, { Text4, Text5, Text6, Text7, Text8 } }
{
    setObjectName(QStringLiteral("LIQIVA"));
    setWindowTitle(QStringLiteral("Liquidazione Iva"));
    // Qt deletes the window once it is closed, so it must be created with new, and a pointer kept
    // beyond that point dangles.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(6735), TwipsInPixel(6135));
    CollocaTwips(Check1, 360, 1560, 1575, 255);
    CollocaTwips(Check4, 360, 1890, 1815, 240);
    CollocaTwips(Check3, 360, 2190, 1900, 255);
    CollocaTwips(Check2, 360, 2520, 2055, 255);
    CollocaTwips(Label2, 2220, 2520, 2160, 255);
    CollocaTwips(Text3, 4440, 2520, 1335, 285);
    // Two lines: the caption is longer than the window is wide.
    CollocaTwips(Label3, 360, 2820, 6135, 480);
    m_ventilazione.Prepara(2040, 3360);
    CollocaTwips(Label1, 360, 3720, 855, 255);
    CollocaTwips(Text1, 360, 3960, 6015, 285);
    CollocaTwips(Text2, 360, 4320, 6015, 285);
    Text1->setMaxLength(80);
    Text2->setMaxLength(80);
    CollocaTwips(Label4, 360, 4800, 1695, 255);
    CollocaTwips(text40, 2040, 4800, 375, 285);
    text40->setFont(QFont(QStringLiteral("Courier New")));
    text40->impostaIntervallo(0, 99);
    text40->impostaMigliaia(false);
    CollocaTwips(Line2, 120, 5280, 6480, 15);
    CollocaTwips(Line3, 120, 5295, 6480, 15);
    SeparatoreInciso(Line2, Line3);
    CollocaTwips(Command1, 3480, 5520, 1335, 375);
    CollocaTwips(Command2, 5040, 5520, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Check4->setChecked(true);

    QWidget* const ordine[] = { Check1, Check4, Check3, Check2, Text3, Text4, Text5, Text6, Text7,
        Text8, Text1, Text2, text40, Command1, Command2, Option1, Option2 };
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    // The chain goes on from the last widget of the array. Each std::exchange yields the widget
    // before and stores the current one, giving Option2, mese[1] to mese[12], then trim[1] to
    // trim[4]. Both arrays are used from index 1.
    QWidget* precedente = Option2;
    for (int m = 1; m <= 12; ++m) setTabOrder(std::exchange(precedente, mese[m]), mese[m]);
    for (int t = 1; t <= 4; ++t) setTabOrder(std::exchange(precedente, trim[t]), trim[t]);
    Check1->setFocus();

    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Check2, &QCheckBox::toggled, this, &LIQIVA::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &LIQIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVA::Command2_Click);
}

void LIQIVA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        // Show events come again whenever the window is hidden and shown, and a second Form_Load
        // would reset the period chosen by the user. The flag is set before the call, so a show
        // event raised during loading doesn't start it again.
        m_caricata = true;
        Form_Load();
    }
}

void LIQIVA::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    PreimpostaPeriodo();
}

void LIQIVA::Check2_Click()
{
    m_ventilazione.Mostra();
}

void LIQIVA::Command1_Click()
{
    RichiestaLiquidazione r;
    // Fields that can't be read end the click here, before anything is printed, and the window
    // stays open for correction.
    if (!m_ventilazione.Leggi(r.ventilazione)) return;
    const bool definitiva = Check1->isChecked();
    r.periodo = PeriodoScelto();
    r.documento = QStringLiteral("Liquidazione Iva");
    r.anteprima = Check3->isChecked();
    r.forma.titolo = titolo(r.periodo);
    r.forma.righeIniziali = static_cast<int>(Int(text40->Value()));
    r.forma.intestazione = Check4->isChecked();
    r.posizioneCiva = posizioneCiva;
    r.posizioneSi = kPosizioneSi;
    // The last number depends on the period: 995 for a month, 996 to 999 for quarters 1 to 4. All
    // five fit between kPosizioneSi, 994, and kPosizioneScritturaSi, 1000.
    r.posizioni
        = { kPosizioneAcquisti, kPosizioneVendite, kPosizioneCorrispettivi, kPosizioneVentilazione,
              r.periodo.tipo == Periodo::Tipo::Mensile ? 995 : 995 + r.periodo.trimestre };
    r.note = QStringList { Text1->text(), Text2->text() };
    VerificaStampa verifica;
    // The request keeps a pointer into verifica, which must therefore outlive the call to
    // StampaLiquidazione. A provisional run records nothing.
    if (definitiva) r.impronta = &verifica.stampata;
    const std::optional<EsitoStampaLiquidazione> esito = StampaLiquidazione(r);
    if (!esito) return;
    // Only a settlement that reached paper carries its balance.
    if (definitiva && !esito->letta) {
        SegnalaSaldoNonMemorizzato();
    } else if (definitiva && esito->stampato) {
        // Reads with the period, ventilation choice and positions of the print, so that a
        // difference can come only from the data. It holds r by reference and is valid only within
        // this function.
        verifica.rileggi = [&r](ImprontaStampa& ora) {
            return ImprontaLiquidazione(r.periodo, r.ventilazione.has_value(), r.posizioni, ora);
        };
        verifica.precedenti = r.periodo.tipo == Periodo::Tipo::Trimestrale
            ? QStringLiteral("dei trimestri precedenti")
            : QStringLiteral("dei mesi precedenti");
        const auto memorizza = [&] {
            return saldiiva::Cambia(r.periodo.Casella(),
                SaldoRiportato(esito->saldo, rParam.minimoiva),
                { kPosizioneSi, kPosizioneScritturaSi });
        };
        // An esito that isn't integra skips the store altogether, as || stops at its first true
        // operand. A final run that was read but not printed reaches neither branch: it stores
        // nothing, gives no message and just closes the window.
        if (!esito->integra || !MemorizzaSeStampataTutta(verifica, memorizza, kPosizioneSi))
            SegnalaSaldoNonMemorizzato();
    }
    ChiudiFinestra(this);
}

void LIQIVA::Command2_Click()
{
    ChiudiFinestra(this);
}
