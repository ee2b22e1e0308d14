/*
 * Prints account cards over a period, either for one account or for the chart entries of a chosen
 * kind. Command1_Click checks the dates, stampa() reads the status record that the cards need for
 * the opening entry, and unaScheda() or selezione() does the printing. Both build a
 * SchedaContabile inside the print callback and let it print from the journal. rPc, rCt,
 * gChiaveLetta and gEsitoArchivio are shared globals, so what a card needs is copied out of them
 * before it is printed. The callbacks answer whether the reading was complete.
 */
#include "bilanci/STSCHED.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "bilanci/conto.h"
#include "bilanci/schedacontabile.h"
#include "bilanci/valuta.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/barra.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Passed with the catalogue number when a read is judged or reported, so that each of the three
// reads has a position of its own.
constexpr int kPosLetturaCt = 1041;
constexpr int kPosLetturaMc = 3150;
constexpr int kPosLetturaPc = 3151;

} // namespace

STSCHED::STSCHED()
    : Label1(new QLabel(QStringLiteral("Sottoconto"), this))
    , text1(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("Dalla data:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Alla data:"), this))
    , text3(new CampoTesto(this))
    , Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Solo un sottoconto"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Tutti i sottoconti"), Frame1))
    , Option3(new QRadioButton(QStringLiteral("Tutti i clienti"), Frame1))
    , Option4(new QRadioButton(QStringLiteral("Tutti i fornitori"), Frame1))
    , Check1(new QCheckBox(QStringLiteral("Solo se con saldo"), this))
    , Label4(new QLabel(QStringLiteral("finale diverso da zero"), this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Check3(new QCheckBox(QStringLiteral("Importi in Euro"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Stampa scheda contabile"));
    setAttribute(Qt::WA_DeleteOnClose);

    text1->setMaxLength(30);
    text1->setMinimumWidth(QFontMetrics(text1->font()).averageCharWidth() * 34);
    for (CampoTesto* data : { text2, text3 }) {
        // Eleven characters wide, one more than a date such as 31/12/1999, plus a little for the
        // frame.
        data->setFixedWidth(
            QFontMetrics(data->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }
    Option1->setChecked(true);
    // The check box's caption goes on below it, under its text.
    Label4->setIndent(QCheckBox().sizeHint().width() + 2);

    auto* opzioni = new QVBoxLayout(Frame1);
    for (QRadioButton* o : { Option1, Option2, Option3, Option4 }) opzioni->addWidget(o);

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(text1, 0, 1, 1, 3);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(text2, 1, 1);
    campi->addWidget(Label3, 1, 2, Qt::AlignRight);
    campi->addWidget(text3, 1, 3, Qt::AlignLeft);
    campi->setColumnStretch(2, 1);

    auto* caselle = new QVBoxLayout;
    caselle->setSpacing(2);
    caselle->addWidget(Check1);
    caselle->addWidget(Label4);
    caselle->addSpacing(10);
    caselle->addWidget(Check2);
    caselle->addWidget(Check3);
    caselle->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(Frame1);
    centro->addSpacing(12);
    centro->addLayout(caselle);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(centro);
    layout->addLayout(pulsanti);

    setTabOrder(text1, text2);
    setTabOrder(text2, text3);

    ricerca::Collega(text1, QStringLiteral("ricerca6"), QStringLiteral("RICERCAF"));
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    focus::SuEntrata(text2, [this] { PreparaCampoData(text2); });
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return text2_Valido(); });
    focus::SuEntrata(text3, [this] { PreparaCampoData(text3); });
    // Unlike the other two fields this one has no validity function: leaving it only fills it in,
    // and a wrong end date is refused by OK.
    focus::SuUscita(text3, [this] { text3_LostFocus(); });
    for (QRadioButton* o : { Option1, Option2, Option3, Option4 }) {
        // A change of choice makes two buttons emit toggled, the one turned off and the one turned
        // on. Both times the state is read from Option1, so the last signal leaves text1 right
        // whatever their order.
        connect(
            o, &QRadioButton::toggled, this, [this] { text1->setEnabled(Option1->isChecked()); });
    }
    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &STSCHED::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STSCHED::Command2_Click);
    adjustSize();
}

void STSCHED::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Form_Load runs at the first show only; exchange raises the flag before the load begins.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void STSCHED::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void STSCHED::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void STSCHED::Command2_Click()
{
    ChiudiFinestra(this);
}

void STSCHED::TEXT1_LostFocus()
{
    if (text1->text().isEmpty()) return;
    if (!LeggiContoDaDescrizione(text1->text(), kLivelliMovimentabili)) RifiutaConto(text1);
}

bool STSCHED::text1_Valido() const
{
    // An empty account passes here, since it is needed only for a single card; stampa() refuses it
    // in that case.
    return text1->text().isEmpty() || ContoAmmesso(text1->text(), kLivelliMovimentabili);
}

void STSCHED::text2_LostFocus()
{
    // The untouched mask becomes today's date before the check, so only a date the user typed
    // wrong brings the focus back.
    if (text2->Text() == gMascheraData) text2->setText(gOggi);
    if (!text2_Valido()) text2->setFocus();
}

bool STSCHED::text2_Valido() const
{
    // The date left untouched stands for today, as leaving the field makes it.
    QString data = text2->Text() == gMascheraData ? gOggi : text2->Text();
    // Works on a local string: the field itself is filled in by text2_LostFocus, not by this
    // check.
    return ControllaData(data);
}

void STSCHED::text3_LostFocus()
{
    // An end date left untouched takes the start date, so with 01/03/1999 in text2 the period is
    // that one day.
    if (MaschereIntatte().contains(text3->Text())) text3->setText(text2->Text());
}

void STSCHED::Command1_Click()
{
    QString al = text3->Text();
    if (!ControllaData(al)) {
        // Judged again as the box is left; the untouched masks pass, as leaving fills them in.
        focus::Rifiuta(
            text3, [this] { return DataFinaleValida(text3, MaschereIntatte(), ControllaData); });
        return;
    }
    // Converted before comparing, since dates written day first do not sort as text: 05/02/1999
    // would come before 10/01/1999. Equal dates pass and give a period of one day.
    if (DataInArchivio(text3->Text()) < DataInArchivio(text2->Text())) {
        Beep();
        MsgBox(QStringLiteral("La data finale è minore della data iniziale"), vbExclamation,
            QStringLiteral("Errore"));
        focus::Rifiuta(text3);
        return;
    }
    if (Check3->isChecked()) {
        StampaInEuro();
        return;
    }
    stampa(ValutaStampa::Lire());
}

void STSCHED::StampaInEuro()
{
    stampa(ValutaStampa::Euro());
}

void STSCHED::stampa(const ValutaStampa& valuta)
{
    QString valoreIndice, primaria;
    // Read again at each print, so that the cards follow the status as it is now.
    const EsitoChiave stato
        = LetturaChiave(VmxGet(hCt, 0, 1, QStringLiteral("1"), valoreIndice, primaria, rCt),
            catalogo::ct.numero, kPosLetturaCt);
    // A status record that could not be read says nothing of the opening entry: no card is
    // printed with a balance that may count it twice.
    if (stato == EsitoChiave::Fallita) return;
    // Without the status record the cards are printed as if no opening entry had been posted.
    if (stato == EsitoChiave::Assente)
        SegnalaErroreArchivio(OpLettura, catalogo::ct.numero, kPosLetturaCt);
    // A copy, as rCt is shared. When the record is absent a blank one is used, not whatever rCt
    // still holds from an earlier read.
    const RecCt ct = stato == EsitoChiave::Trovata ? rCt : RecCt();
    // A single card needs an account; the other choices do not look at text1.
    if (Option1->isChecked() && text1->text().isEmpty()) {
        Beep();
        return;
    }
    if (Option1->isChecked())
        unaScheda(valuta, ct);
    else
        selezione(valuta, ct);
}

void STSCHED::unaScheda(const ValutaStampa& valuta, const RecCt& ct)
{
    Clessidra clessidra;
    if (!LeggiContoDaDescrizione(text1->text(), kLivelliMovimentabili)) {
        // Ended by hand before the refusal, and below before the print, instead of lasting until
        // the method returns.
        clessidra.fine();
        RifiutaConto(text1);
        return;
    }
    // The entry and its key are copied at once, because the card is printed later, inside the
    // callback, and other reads may have changed the globals by then.
    const RecPc conto = rPc;
    const QString chiave = gChiaveLetta;
    clessidra.fine();
    ANTEP::Stampa(QStringLiteral("SchedaContabile"), Check2->isChecked(), [&](VsPrinter& vs) {
        SchedaContabile scheda(vs, valuta, ct, text2->Text(), text3->Text());
        // Starts as false and is set only by the function handed to the card, which opens the
        // journal when the card calls it. If it is never called, the print counts as not read.
        bool aperto = false;
        const int esito = scheda.Stampa(conto, chiave, [&] {
            ApriMc();
            aperto = gEsitoArchivio == 0;
        });
        ChiudiMc();
        // A journal that did not open was reported by the open.
        return aperto && ScansioneCompleta(esito, catalogo::mc.numero, kPosLetturaMc);
    });
}

void STSCHED::selezione(const ValutaStampa& valuta, const RecCt& ct)
{
    // Matches the kind of a chart entry with the button chosen: "s" goes with sub-accounts, "c"
    // with customers, "f" and "ag" both with suppliers. An entry of any other level gets no card.
    const auto scelto = [this](const QString& livello) {
        if (livello == QLatin1String("s")) return Option2->isChecked();
        if (livello == QLatin1String("c")) return Option3->isChecked();
        if (livello == QLatin1String("f") || livello == QLatin1String("ag"))
            return Option4->isChecked();
        return false;
    };
    // The answer decides whether the window closes: the reading must be complete and the currency
    // must ask for it. A single card leaves the window open in either currency.
    const bool letta = ANTEP::StampaLetta(
        QStringLiteral("SchedeContabili"), Check2->isChecked(), [&](VsPrinter& vs) {
            // Opened once for the whole selection, so the cards below are printed without the
            // opening function that unaScheda() passes.
            ApriMc();
            // A journal that did not open was reported by the open.
            if (gEsitoArchivio != 0) return false;
            SchedaContabile scheda(vs, valuta, ct, text2->Text(), text3->Text());
            // With three cards a new page is asked for twice, before the second and before the
            // third.
            bool prima = true;
            QString valoreIndice, primaria;
            // Positions the chart for a walk along index 1. The outcomes of these two calls are
            // overwritten by the first read of the loop, which alone decides whether to go on.
            gEsitoArchivio = VmxBOF(hPc, 1);
            gEsitoArchivio = VmxGet(hPc, 1, 1, QString(), valoreIndice, primaria, rPc);
            int esitoScheda = 0;
            for (;;) {
                gEsitoArchivio = VmxGet(hPc, 1, 2, QString(), valoreIndice, gChiaveLetta, rPc);
                // Any nonzero outcome ends the walk, the end of the chart as well as a failure;
                // ScansioneCompleta judges it after the loop.
                if (gEsitoArchivio != 0) break;
                // The balance tested is the one held in the chart entry, so the dates of the
                // period play no part. Entries are skipped before the page break, and so leave no
                // empty pages.
                if (Check1->isChecked() && rPc.saldo == 0) continue;
                if (!scelto(rPc.livello)) continue;
                // Every card begins a page of its own; the last one leaves no blank page behind.
                if (!std::exchange(prima, false)) vs.Azione(VsPrinter::NuovaPagina);
                // Copied for the card, since rPc and gChiaveLetta are shared and the next turn of
                // the loop overwrites them.
                const RecPc conto = rPc;
                const QString chiave = gChiaveLetta;
                esitoScheda = scheda.Stampa(conto, chiave);
                // A card whose reading failed stops the whole selection; the entries after it are
                // not tried.
                if (esitoScheda != 0) break;
            }
            // Kept before the journal is closed, as closing may set gEsitoArchivio again.
            const int esitoPiano = gEsitoArchivio;
            ChiudiMc();
            // The outcome of a card comes first and is judged as a journal read. Only when the
            // cards were all read does the outcome that ended the walk along the chart count.
            if (esitoScheda != 0)
                return ScansioneCompleta(esitoScheda, catalogo::mc.numero, kPosLetturaMc);
            return ScansioneCompleta(esitoPiano, catalogo::pc.numero, kPosLetturaPc);
        });
    // Cards that could not be read keep the window with its period, for another try.
    if (letta && valuta.chiudeDopoSelezione()) ChiudiFinestra(this);
}
