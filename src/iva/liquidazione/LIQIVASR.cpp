/*
 * Builds the window that asks for a period and a register, then prints the settlement of that
 * register alone. Command1_Click does the whole job: it reads the VAT table and the carried
 * balances before it opens a document, so a failure there leaves the printer untouched. Purchases
 * and sales are totalled into the shared table and each is printed from it straight away, while
 * receipts are summed row by row. The balance and the two notes close the page, and the window
 * closes only after a finished document.
 */
#include "iva/liquidazione/LIQIVASR.h"

#include "archivio/globali.h"
#include "iva/arrotondamento.h"
#include "iva/liquidazione/liquidazione.h"
#include "iva/liquidazione/saldiiva.h"
#include "iva/tabellaiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {

// Where the error reporter says a call failed: the civa rows from 1111 on.
constexpr int kPrimaRigaCiva = 1111;
constexpr int kPosizioneSi = 1136;
constexpr int kPosizioneAcquisti = 1981;
constexpr int kPosizioneVendite = 1982;
constexpr int kPosizioneCorrispettivi = 1983;

} // namespace

// CorniciPeriodo takes this widget while the object is still being built. That works because
// QWidget stands before it in the base list and is already constructed, so the order of the bases
// must stay as it is.
LIQIVASR::LIQIVASR()
    : CorniciPeriodo(this)
    , Label2(new QLabel(QStringLiteral("Registro:"), this))
    , Text3(new QLineEdit(this))
    , Check2(new QCheckBox(QStringLiteral("Intestazione azienda"), this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Label1(new QLabel(QStringLiteral("Note:"), this))
    , Text1(new CampoTesto(this))
    , Text2(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Salto righe iniziali:"), this))
    , text40(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("LIQIVASR"));
    setWindowTitle(QStringLiteral("Liquidazione iva singolo registro"));
    // Closing destroys the object together with its child controls, so the window has to be
    // created with new and nobody may keep using a pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    CollocaTwips(Label2, 360, 1560, 855, 255);
    CollocaTwips(Text3, 1260, 1530, 375, 285);
    Text3->setContextMenuPolicy(Qt::NoContextMenu);
    CollocaTwips(Check2, 360, 2400, 2415, 255);
    CollocaTwips(Check1, 360, 2700, 2415, 255);
    CollocaTwips(Label1, 360, 3060, 855, 255);
    Text1->setMaxLength(80);
    Text2->setMaxLength(80);
    // The note lines show their 80 characters: the window widens to hold them, and the rule and
    // the buttons follow its right edge.
    const int margine = TwipsInPixel(360);
    // The wider of the design width and the hint wins. With 15 twips to the pixel, 6015 gives 401
    // and each margin 24, so the window is never narrower than 401 + 48 = 449 pixels.
    const int note = std::max(TwipsInPixel(6015), Text1->sizeHint().width());
    const int larghezza = note + 2 * margine;
    setFixedSize(larghezza, TwipsInPixel(5655));
    Text1->setGeometry(margine, TwipsInPixel(3300), note, TwipsInPixel(285));
    Text2->setGeometry(margine, TwipsInPixel(3660), note, TwipsInPixel(285));
    CollocaTwips(Label4, 360, 4140, 1695, 255);
    CollocaTwips(text40, 2040, 4140, 375, 285);
    text40->setFont(QFont(QStringLiteral("Courier New")));
    text40->impostaIntervallo(0, 99);
    text40->impostaMigliaia(false);
    Line1->setGeometry(TwipsInPixel(120), TwipsInPixel(4620), larghezza - TwipsInPixel(240), 1);
    Line2->setGeometry(TwipsInPixel(120), TwipsInPixel(4635), larghezza - TwipsInPixel(240), 1);
    SeparatoreInciso(Line1, Line2);
    const int pulsante = TwipsInPixel(1335);
    // Annulla is placed first because OK takes its position from Command2->x(); swapping the two
    // calls would put OK at a stale coordinate.
    Command2->setGeometry(
        larghezza - margine - pulsante, TwipsInPixel(4920), pulsante, TwipsInPixel(375));
    Command1->setGeometry(
        Command2->x() - TwipsInPixel(1560), TwipsInPixel(4920), pulsante, TwipsInPixel(375));
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    Check2->setChecked(true);
    // 0 is not among the accepted characters, in step with text3_LostFocus, which turns a zero
    // value back into 1.
    campi::SoloCaratteri(Text3, QStringLiteral("123456789"));

    QWidget* const ordine[]
        = { Text3, Check2, Check1, Text1, Text2, text40, Command1, Command2, Option1, Option2 };
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    // std::exchange hands back the previous control and stores the new one, so each call links a
    // neighbouring pair: Option2 to mese[1], then mese[1] to mese[2]. After the months precedente
    // holds mese[12], from which the quarters carry on. Both arrays are used from index 1.
    QWidget* precedente = Option2;
    for (int m = 1; m <= 12; ++m) setTabOrder(std::exchange(precedente, mese[m]), mese[m]);
    for (int t = 1; t <= 4; ++t) setTabOrder(std::exchange(precedente, trim[t]), trim[t]);

    // The three boxes select their text as the focus enters them, to be typed over.
    for (QLineEdit* campo :
        { static_cast<QLineEdit*>(Text1), static_cast<QLineEdit*>(Text2), Text3 })
        focus::SuEntrata(campo, [campo] { campo->setSelection(0, 100); });
    focus::SuUscita(Text3, [this] { text3_LostFocus(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &LIQIVASR::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVASR::Command2_Click);

    Text3->setText(QStringLiteral("1"));
    text40->setValue(0);
    Text3->setFocus();
    Text3->selectAll();
}

void LIQIVASR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The exchange returns the old flag, so only the first show runs Form_Load; showing the window
    // again keeps the period the user has chosen.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void LIQIVASR::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    PreimpostaPeriodo();
}

void LIQIVASR::text3_LostFocus()
{
    // An emptied box has the value 0 too, so leaving it blank also restores register 1.
    if (Val(Text3->text()) == 0) Text3->setText(QStringLiteral("1"));
}

void LIQIVASR::Command1_Click()
{
    // Enter in an emptied box comes here before the box is left, which would have put "1" back.
    if (Text3->text().isEmpty()) {
        Beep();
        focus::Rifiuta(Text3);
        return;
    }
    Clessidra clessidra;
    TabellaIva tabella;
    // A settlement on a table that could not be read is no settlement (reported); the window
    // stays with what was typed for another try.
    if (tabella.Carica(kPrimaRigaCiva) == EsitoChiave::Fallita) return;
    RecSi si;
    // Without the carried balances the balance would start from a value never read.
    if (!saldiiva::Leggi(si, kPosizioneSi)) return;

    const Periodo periodo = PeriodoScelto();
    const QString registro = Text3->text();
    const bool anteprima = Check1->isChecked();
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    // The printer object belongs to ANTEP and outlives this window. Preview mode is therefore left
    // on only when a finished preview is about to be shown; a cancelled document and a plain print
    // both switch it off.
    if (anteprima) vs.Anteprima(true);
    vs.Azione(VsPrinter::InizioDoc);
    vs.NomeDocumento(QStringLiteral("Liquidazione iva registro ") + registro);
    vs.Carattere(gCarattereStampa);
    vs.Dimensione(gDimensioneCarattere);

    FormaPagina forma;
    forma.titolo = Space(22) + TitoloPeriodo(periodo) + QStringLiteral("  Anno: ") + gAnnoLavoro
        + QStringLiteral("  Registro: ") + registro;
    forma.righeIniziali = static_cast<int>(Int(text40->Value()));
    forma.intestazione = Check2->isChecked();
    forma.separaBlocchi = true;
    forma.esenteAcquistiConImposta = true;
    PaginaLiquidazione pagina(vs, forma);
    pagina.Testata();
    const double precedente = saldiiva::Valore(si, periodo.CasellaPrecedente());
    // A settlement from part of a register is no settlement: nothing is printed or shown, and the
    // window stays.
    const auto annulla = [&] {
        // From InizioDoc onwards a document is open, so every exit must pass through either this
        // cancel or the FineDoc at the end.
        vs.Azione(VsPrinter::AnnullaDoc);
        vs.Anteprima(false);
    };

    if (!TotalizzaRegistro(RegistroIva::Acquisti, periodo, registro, tabella, kPosizioneAcquisti))
        return annulla();
    double acquisti = pagina.SezioneAcquisti(tabella);
    if (!TotalizzaRegistro(RegistroIva::Vendite, periodo, registro, tabella, kPosizioneVendite))
        return annulla();
    double vendite = pagina.SezioneVendite(tabella);
    // Every receipt of the register and period counts, whatever its code.
    double corrispettivi = 0;
    // Rows added before a failed read are of no use: a false result cancels the document, and the
    // partial sum is dropped with it.
    if (!ScorriRegistro(
            RegistroIva::Corrispettivi, kPosizioneCorrispettivi, [&](const RigaRegistroIva& r) {
                if (r.registro == registro && periodo.Comprende(r.mese))
                    corrispettivi += r.importoiva;
            }))
        return annulla();
    // Rounding is applied once to each total, not to each row, so small differences do not pile
    // up. The carried balance goes to Saldo without this step.
    acquisti = ArrotondaMigliaia(acquisti);
    vendite = ArrotondaMigliaia(vendite);
    corrispettivi = ArrotondaMigliaia(corrispettivi);
    pagina.Saldo(precedente, acquisti, vendite, corrispettivi);
    // Both notes are sent even when empty, after the balance and before the document is closed.
    pagina.Riga(Text1->text());
    pagina.Riga(Text2->text());
    vs.Azione(VsPrinter::FineDoc);

    clessidra.fine();
    if (anteprima)
        ANTEP::Mostra();
    else
        vs.Anteprima(false);
    ChiudiFinestra(this);
}

void LIQIVASR::Command2_Click()
{
    ChiudiFinestra(this);
}
