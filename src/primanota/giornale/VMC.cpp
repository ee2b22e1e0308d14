/*
 * Shows the journal lines of a chosen period and kind, and opens the account card of the line
 * picked. Leaving the end date drives it: text2_LostFocus settles both dates, opens the journal,
 * lets ElencoGiornale read and format the lines, closes it again and fills List1. The account key
 * travels at the end of each line's text, and List1_DblClick takes it back from there into
 * gChiaveConto, the global shared with the card.
 */
#include "primanota/giornale/VMC.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/elencogiornale.h"
#include "primanota/giornale/righegiornale.h"
#include "primanota/giornale/stampagiornale.h"
#include "primanota/giornale/visched1.h"
#include "shell/campodata.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

namespace {

const QString kColonne = QStringLiteral(" Data  N. e Data doc.    Prot. Descrizione mov.           "
                                        "Sottoconto                         Dare      Avere");
// Being nonzero, it makes ElencoGiornale report an account missing from the chart; with 0 the line
// would be listed with no word about it.
constexpr int kPosizioneConto = 364;
constexpr int kPosizioneLettura = 3143;

} // namespace

VMC::VMC()
    : Frame1(giornale::CreaOpzioniTipo(this, Option))
    , Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , TEXT1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , text2(new CampoData(this))
    , Label3(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Prima Nota"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The heading ends at "Avere": the account key at the end of each line stays out of sight.
    ImpostaElencoFisso(Label3, List1, 109);
    lista::DaScegliere(List1);

    giornale::ImpaginaElenco(this, Frame1, Option, Label1, TEXT1, Label2, text2, Label3, List1);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    // The last function is the check made for the leave. It works on computed dates, so a refusal
    // leaves both fields as typed.
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return inizioValido() && fineValida(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    List1->installEventFilter(this);
    adjustSize();
}

void VMC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // std::exchange returns the old value, so the window is placed at its first show and stays
    // where the user moved it at later ones.
    if (!std::exchange(m_caricata, true)) PosizionaFinestra(this, Posizione::Alta);
}

void VMC::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool VMC::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == List1 && e->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // key from the list's own handling.
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            List1_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, e);
}

void VMC::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

void VMC::TEXT1_LostFocus()
{
    if (TEXT1->Text() == gMascheraData) TEXT1->setText(gOggi);
}

void VMC::text2_GotFocus()
{
    // Lines of the old period must not stand beside dates that are being changed; leaving the
    // field fills the list again.
    List1->clear();
    PreparaCampoData(text2);
}

QString VMC::inizio() const
{
    return TEXT1->Text() == gMascheraData ? gOggi : TEXT1->Text();
}

QString VMC::fine() const
{
    // The dates are compared in their stored form, the one the journal index is read by, where
    // text order is date order. With a start of 10 March and an end of 5 March the result is 10
    // March, a period of one day.
    const QString dal = inizio();
    if (text2->Text() == gMascheraData || DataInArchivio(text2->Text()) < DataInArchivio(dal))
        return dal;
    return text2->Text();
}

bool VMC::inizioValido() const
{
    // The check gets a local copy, so the field cannot change through it.
    QString data = inizio();
    return ControllaDataAnno(data);
}

bool VMC::fineValida() const
{
    QString data = fine();
    return ControllaDataAnno(data);
}

void VMC::text2_LostFocus()
{
    // Repeated here because the read below takes TEXT1's own text, not inizio(), and must not be
    // handed the empty mask.
    if (TEXT1->Text() == gMascheraData) TEXT1->setText(gOggi);
    if (!inizioValido()) {
        TEXT1->setFocus();
        return;
    }
    if (const QString alla = fine(); alla != text2->Text()) text2->setText(alla);
    if (!fineValida()) {
        text2->setFocus();
        return;
    }

    const QString filtro = giornale::FiltroTipo(Option);
    Clessidra clessidra;
    // hMc must be open before ElencoGiornale reads through it. The outcome is kept in elenco, so
    // it can still be judged after the journal is closed.
    ApriMc();
    giornale::ElencoGiornale elenco(hMc, giornale::RigaPrimaNota);
    const QStringList righe = elenco.Prima(
        DataInArchivio(TEXT1->Text()), DataInArchivio(text2->Text()), filtro, kPosizioneConto);
    ChiudiMc();
    // Part of the period is not shown as the whole of it.
    if (giornale::LetturaCompleta(elenco.esito(), kPosizioneLettura)) List1->addItems(righe);
}

void VMC::List1_DblClick()
{
    const QListWidgetItem* scelta = List1->currentItem();
    // A list can have a current item that is not selected; such a line was not chosen.
    if (!scelta || !scelta->isSelected()) return;
    const QString testo = scelta->text();
    // The last five characters are the account key, out of sight past the heading's width. A line
    // without text gives an empty key and opens nothing.
    gChiaveConto = testo.right(5);
    if (gChiaveConto.isEmpty()) return;
    RecPc conto;
    QString valore;
    const EsitoChiave esito
        = LetturaChiave(VmxGet(hPc, 0, 1, gChiaveConto, valore, gChiaveConto, conto),
            catalogo::pc.numero, kPosizioneConto);
    if (esito == EsitoChiave::Fallita) return;
    if (esito == EsitoChiave::Assente) {
        Beep();
        return;
    }
    // A card already open shows the account chosen now, not the one it was opened for.
    if (QMdiSubWindow* aperta = menu::Aperta(QStringLiteral("visched1")))
        if (auto* scheda = qobject_cast<visched1*>(aperta->widget())) scheda->CaricaConto();
    // No account is passed to the card here: the choice reaches it through gChiaveConto, which
    // must therefore be set before this point.
    menu::MostraFinestra(QStringLiteral("visched1"));
}
