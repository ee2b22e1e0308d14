/*
 * Shows the EEC scheme as a two-column grid, the text of each row on the left and the chart
 * description linked to it on the right, and saves the links in ce. The first show runs Form_Load,
 * which fills the grid and paints grey the cells that take no input. From then on the colour is
 * the protection: typing and F5 both ask protetta(), which looks at the fill of the selected cell.
 * "&Registra" first checks the links against the chart, then writes the rows inside one
 * transaction. m_nonLetta carries the failures of the load over to the save.
 */
#include "bilanci/REGCEE.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "bilanci/schemacee.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace {

constexpr qint64 kGrigio = 12632256; // the fill of the protected cells
constexpr int kPosizioneVoce = 3156;
constexpr int kPosizioneRiga = 3446;
constexpr int kLarghezza1 = 64 * 256; // column widths in characters of the standard font
constexpr int kLarghezza2 = 36 * 256;

} // namespace

REGCEE* REGCEE::Apri()
{
    // The window is shown by name and then looked up by the same name, so the result is null when
    // no such window is open or its widget is of another class.
    menu::MostraFinestra(QStringLiteral("REGCEE"));
    QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("REGCEE"));
    return sotto ? qobject_cast<REGCEE*>(sotto->widget()) : nullptr;
}

REGCEE::REGCEE()
    : Label1(new QLabel(
        QString(57, QLatin1Char(' ')) + QStringLiteral("Voce del piano dei conti"), this))
    , F1Book1(new Griglia(this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("REGCEE"));
    setWindowTitle(QStringLiteral("Registrazione dati bilancio CEE"));
    // Closing destroys the window and its grid: links not registered are lost with it.
    setAttribute(Qt::WA_DeleteOnClose);

    F1Book1->Dimensioni(schemacee::kRighe, 2);
    F1Book1->SoloTesto(true);
    F1Book1->horizontalHeader()->hide();
    F1Book1->verticalHeader()->hide();
    F1Book1->MostraGriglia(true);
    F1Book1->ScalaVista(100);
    F1Book1->ImpostaLarghezzaColonne(1, 1, kLarghezza1);
    F1Book1->ImpostaLarghezzaColonne(2, 2, kLarghezza2);
    // ImpostaCarattere names no cells, so the whole grid is selected before it and the selection
    // goes back to a single cell after it.
    F1Book1->SelezionaArea(1, 1, schemacee::kRighe, 2);
    F1Book1->ImpostaCarattere(QStringLiteral("Courier New"), 10, false, false, false, false, -1);
    F1Book1->SelezionaCella(1, 1);
    F1Book1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    F1Book1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    F1Book1->FiltroCaratteri([this](const QString& c) { return F1Book1_KeyPress(c); });

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSize(10);
    Label1->setFont(fisso);

    // The grid is as wide as its two columns, so the words of Label1 stand over column 2.
    const int colonne = F1Book1->columnWidth(0) + F1Book1->columnWidth(1);
    // The vertical bar is always shown and the horizontal one never, so the width must hold both
    // columns, the bar and the two frame edges; a column cut short would have no bar to reach it.
    const int larghezza
        = colonne + F1Book1->verticalScrollBar()->sizeHint().width() + 2 * F1Book1->frameWidth();
    const int margine = 8;
    // Room for 24 rows at a time; the others are reached by scrolling.
    const int altezzaGriglia = 24 * F1Book1->rowHeight(0) + 2 * F1Book1->frameWidth();
    Label1->setGeometry(margine, margine, larghezza, Label1->sizeHint().height());
    const int sottoLabel = margine + Label1->sizeHint().height() + 4;
    F1Book1->setGeometry(margine, sottoLabel, larghezza, altezzaGriglia);
    const int pulsanti = sottoLabel + altezzaGriglia + margine;
    const int lp = TwipsInPixel(1215), ap = TwipsInPixel(375);
    // The buttons are placed from the right edge of the grid. At 15 twips to the pixel 1215 gives
    // 81, so Command2 starts 81 pixels from that edge and Command1 170, that is twice 81 plus the
    // margin of 8.
    Command2->setGeometry(margine + larghezza - lp, pulsanti, lp, ap);
    Command1->setGeometry(margine + larghezza - 2 * lp - margine, pulsanti, lp, ap);
    setFixedSize(larghezza + 2 * margine, pulsanti + ap + margine);

    setTabOrder(F1Book1, Command1);
    setTabOrder(Command1, Command2);
    F1Book1->setFocus();

    // Every key of the window passes here first, F5 above all.
    for (QWidget* w : { static_cast<QWidget*>(F1Book1), static_cast<QWidget*>(Command1),
             static_cast<QWidget*>(Command2), static_cast<QWidget*>(this) })
        w->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &REGCEE::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGCEE::Command2_Click);
}

void REGCEE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once, and a second load would overwrite the user's edits.
    // The flag is raised before the load, so a show event that comes while a message box is open
    // does not start another.
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

bool REGCEE::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F5) {
        Form_KeyDown(Qt::Key_F5);
        // True ends the key here. Otherwise the focused control would handle it too, or pass it up
        // to the window, where this filter would meet it again.
        return true;
    }
    // "&Annulla" is the cancel button; there is no default button, so Enter stays with the
    // grid and presses only the button that has the focus.
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
        Command2->click();
        return true;
    }
    // Outside a dialog a Qt push button is not autoDefault and may ignore Enter, so the click is
    // made here. The comparison with the two buttons is also what makes the cast valid.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        && (o == Command1 || o == Command2)) {
        static_cast<QPushButton*>(o)->click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void REGCEE::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    // Rows count from 1 in the grid, in schemacee and in m_nonLetta alike, which is why that array
    // has 171 places for 170 rows.
    for (int n = 1; n <= schemacee::kRighe; ++n) F1Book1->TestoCella(n, 1, schemacee::Testo(n));
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        F1Book1->SelezionaCella(n, 1);
        F1Book1->ImpostaSfondo(1, kGrigio, 0);
        F1Book1->ImpostaBordi(-1, -1, -1, -1, 2, 0, -1, 4, 4, 4, 4);
    }
    // Rows that take no link are grey in column 2 as well, which is what makes protetta() refuse
    // them.
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        if (schemacee::ConLegame(n)) continue;
        F1Book1->SelezionaCella(n, 2);
        FormattaFoglio();
    }

    ApriCe();
    const bool aperto = gEsitoArchivio == 0;
    // A row simply not stored has no link to lose; any other failure may hide one. The first
    // failed read is told and the rest is not read: one failure, one box.
    bool letto = aperto;
    // The loop runs to the end even after a failure, to mark the rows left unread. If row 40
    // fails, rows 40 to 170 are marked and 1 to 39 are not; if ce does not open, all are.
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        QString valore, chiave;
        if (letto) {
            const EsitoChiave esito
                = LetturaChiave(VmxGet(hCe, 0, 1, schemacee::Chiave(n), valore, chiave, rCe),
                    catalogo::ce.numero, kPosizioneRiga);
            if (esito == EsitoChiave::Trovata) F1Book1->TestoCella(n, 2, rCe.conto);
            letto = esito != EsitoChiave::Fallita;
        }
        m_nonLetta[n] = !letto;
    }
    if (aperto) ChiudiCe();

    F1Book1->SelezionaCella(1, 2);
}

void REGCEE::FormattaFoglio()
{
    // The fill must be the very value protetta() compares with: another shade would leave the cell
    // open to typing.
    F1Book1->ImpostaSfondo(1, kGrigio, 0);
}

// Judges the selected cell, as LeggiSfondo is given no position: select the cell in question
// before asking.
bool REGCEE::protetta() const
{
    int motivo = 0;
    qint64 colore = 0, colore2 = 0;
    F1Book1->LeggiSfondo(motivo, colore, colore2);
    return colore == kGrigio;
}

bool REGCEE::F1Book1_KeyPress(const QString&)
{
    if (!protetta()) return true;
    Beep();
    return false;
}

void REGCEE::Form_KeyDown(int tasto)
{
    if (tasto != Qt::Key_F5) return;
    // An edit still under way is confirmed first, so that the search key read below includes it.
    F1Book1->ConfermaModifica();
    if (protetta()) {
        Beep();
        return;
    }
    int r = 1, c = 1;
    // The position is taken before the selection moves down, and the result is written to it: F5
    // on row 12 moves to row 13 but fills row 12.
    F1Book1->LeggiCellaAttiva(r, c);
    F1Book1->SelezionaCella(r + 1, c);
    gChiaveRicerca = F1Book1->TestoCella(r, c);
    // Emptied so that the result of an earlier search cannot land in this cell.
    gRisultatoRicerca.clear();
    ricerca::Mostra(QStringLiteral("ricerca1"));
    F1Book1->TestoCella(r, c, gRisultatoRicerca);
}

void REGCEE::Command1_Click()
{
    F1Book1->ConfermaModifica();
    // All the links are checked before anything is written. An empty one is allowed; the first one
    // missing from the chart stops the save with its cell selected.
    for (int r = 1; r <= schemacee::kRighe; ++r) {
        const QString testo = F1Book1->TestoCella(r, 2);
        if (testo.isEmpty()) continue;
        QString valore, chiave;
        const EsitoChiave esito = LetturaChiave(
            VmxGet(hPc, 1, 1, testo, valore, chiave, rPc), catalogo::pc.numero, kPosizioneVoce);
        // A read that failed says nothing of the entry: the scheme is not saved on it.
        if (esito == EsitoChiave::Fallita) return;
        if (esito == EsitoChiave::Assente) {
            Beep();
            MsgBox(QStringLiteral("Voce non registrata nel piano dei conti"), vbExclamation,
                QStringLiteral("Errore"));
            F1Book1->setFocus();
            F1Book1->SelezionaCella(r, 2);
            return;
        }
    }

    // The 170 rows are one scheme: saved all together or not at all, and the window keeps
    // the user's edits when the save fails.
    ApriCe();
    if (gEsitoArchivio != 0) return;
    vmx::InizioTransazione();
    bool scritte = true;
    for (int r = 1; r <= schemacee::kRighe; ++r) {
        // A blank record for each row, so that nothing of the previous one is carried over.
        wCe = RecCe {};
        wCe.voce = F1Book1->TestoCella(r, 1);
        wCe.conto = F1Book1->TestoCella(r, 2);
        // Writing an empty link here would wipe a stored one the user never saw. A marked row is
        // written only if it has been given a link.
        if (m_nonLetta[r] && wCe.conto.isEmpty()) continue;
        gEsitoArchivio = VmxPut(hCe, schemacee::Chiave(r), wCe, 0);
        SegnalaErroreArchivio(OpScrittura, catalogo::ce.numero, 2325);
        if (gEsitoArchivio != 0) scritte = false;
    }
    // The transaction is ended even after a failed write, so that it does not stay open. Its own
    // error is reported only when the writes succeeded, since theirs have been reported already.
    const int fine = vmx::FineTransazione();
    if (scritte && fine != 0) {
        gEsitoArchivio = fine;
        SegnalaErroreArchivio(OpScrittura, catalogo::ce.numero, 2325);
    }
    ChiudiCe();
    if (!scritte || fine != 0) return;
    ChiudiFinestra(this);
}

void REGCEE::Command2_Click()
{
    ChiudiFinestra(this);
}
