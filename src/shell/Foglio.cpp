/*
 * A small spreadsheet window: a toolbar, a name box, a zoom list and a border palette that act on
 * the grid F1Book1. The editing handlers work on the grid's selection, call Modificato() for the
 * changes they make and give the focus back to the grid. FoglioModificato decides whether emptying
 * or closing the sheet asks first, and closeEvent relies on the result of CSCmdBtn2_Click to learn
 * whether the save took place. One window is tracked in gFoglio, through which Istanza and
 * GrigliaAperta reach it and Nuovo replaces it.
 */
#include "shell/Foglio.h"

#include "piattaforma/colori.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/icone.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/file/cartella.h"
#include "piattaforma/runtime.h"
#include "shell/menu.h"
#include "shell/pop3.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <utility>

namespace {

// Turns null by itself when the window is destroyed, so Istanza() and GrigliaAperta() then return
// nullptr.
QPointer<Foglio> gFoglio;

const QString kTitoloDomande = QStringLiteral("Zelvo");

// The palette's sides: left, right, top, bottom, as ImpostaBordi takes them.
struct Bordo {
    int lati[4];
};
// The row number ties this table to the tooltips in the constructor and to bordo_Click, so the
// order must match. Row 9, "Linea doppia in alto", puts style 6 on the top side and -1 on the
// others.
const Bordo kBordi[12] = {
    { { 0, 0, 0, 0 } },
    { { 1, -1, -1, -1 } },
    { { -1, -1, 1, -1 } },
    { { -1, 1, -1, -1 } },
    { { -1, -1, -1, 1 } },
    { { 2, -1, -1, -1 } },
    { { -1, -1, 2, -1 } },
    { { -1, 2, -1, -1 } },
    { { -1, -1, -1, 2 } },
    { { -1, -1, 6, -1 } },
    { { -1, -1, -1, 6 } },
    { { -1, -1, -1, 4 } },
};

// The picture of a palette button: a cell in dotted grey with the button's line drawn on it.
QIcon iconaBordo(const Bordo& b)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    const QRectF r(2.5, 2.5, 11, 11);
    g.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    g.drawRect(r);
    const QLineF lati[4] = { { r.topLeft(), r.bottomLeft() }, { r.topRight(), r.bottomRight() },
        { r.topLeft(), r.topRight() }, { r.bottomLeft(), r.bottomRight() } };
    for (int l = 0; l < 4; ++l) {
        // Styles of 0 or less draw nothing. Style 1 is one pixel wide, 2 and 4 are two, and 4 is
        // dashed as well.
        const int stile = b.lati[l];
        if (stile <= 0) continue;
        QPen penna(Qt::black, stile == 1 ? 1 : 2);
        if (stile == 4) penna.setStyle(Qt::DashLine);
        g.setPen(penna);
        if (stile == 6) {
            g.setPen(QPen(Qt::black, 1));
            g.drawLine(lati[l]);
            // The second line of a double border lies two pixels inside the cell: below the top
            // side, above the bottom one. The shift is vertical, so style 6 suits horizontal
            // sides, where the table uses it.
            g.drawLine(lati[l].translated(0, l == 2 ? 2 : -2));
        } else {
            g.drawLine(lati[l]);
        }
    }
    return QIcon(p);
}

} // namespace

Foglio::Foglio(QWidget* parent)
    : QWidget(parent)
    , Combo1(new QComboBox(this))
    , TEXT1(new CampoTesto(this))
    , Frame1(new QFrame(this))
    , F1Book1(new Griglia(this))
{
    setWindowTitle(QStringLiteral("Foglio elettronico"));
    setAttribute(Qt::WA_DeleteOnClose);
    gFoglio = this;

    CSCmdBtn18 = pulsante(
        "CSCmdBtn18", QStringLiteral("Nuovo foglio"), QStringLiteral("document-new"), 120);
    CSCmdBtn1 = pulsante(
        "CSCmdBtn1", QStringLiteral("Apri nuovo foglio"), QStringLiteral("document-open"), 480);
    CSCmdBtn2 = pulsante(
        "CSCmdBtn2", QStringLiteral("Salva foglio"), QStringLiteral("document-save"), 840);
    CSCmdBtn4
        = pulsante("CSCmdBtn4", QStringLiteral("Stampa"), QStringLiteral("document-print"), 1320);
    CSCmdBtn5 = pulsante("CSCmdBtn5", QStringLiteral("Taglia"), QStringLiteral("edit-cut"), 1800);
    CSCmdBtn6 = pulsante("CSCmdBtn6", QStringLiteral("Copia"), QStringLiteral("edit-copy"), 2160);
    CSCmdBtn7
        = pulsante("CSCmdBtn7", QStringLiteral("Incolla"), QStringLiteral("edit-paste"), 2520);
    CSCmdBtn8 = pulsante("CSCmdBtn8", QStringLiteral("Ordina crescente"),
        QStringLiteral("view-sort-ascending"), 3000);
    CSCmdBtn9 = pulsante("CSCmdBtn9", QStringLiteral("Ordina descrescente"),
        QStringLiteral("view-sort-descending"), 3360);
    CSCmdBtn3 = pulsante("CSCmdBtn3", QStringLiteral("Caratteri e colori"),
        QStringLiteral("format-text-color"), 3840);
    CSCmdBtn16 = pulsante("CSCmdBtn16", QStringLiteral("Colore sfondo cella"),
        QStringLiteral("format-fill-color"), 4320);
    CSCmdBtn13 = pulsante("CSCmdBtn13", QStringLiteral("Allinea a sinistra"),
        QStringLiteral("format-justify-left"), 4800);
    CSCmdBtn14 = pulsante(
        "CSCmdBtn14", QStringLiteral("Centra"), QStringLiteral("format-justify-center"), 5160);
    CSCmdBtn15 = pulsante("CSCmdBtn15", QStringLiteral("Allinea a destra"),
        QStringLiteral("format-justify-right"), 5520);
    CSCmdBtn11 = pulsante("CSCmdBtn11", QStringLiteral("Centra fra le celle"),
        QStringLiteral("format-border-set-internal-vertical"), 5880);
    CSCmdBtn10 = pulsante(
        "CSCmdBtn10", QStringLiteral("Mostra/nasconde griglia"), QStringLiteral("view-grid"), 6360);
    CSCmdBtn26 = pulsante(
        "CSCmdBtn26", QStringLiteral("Bordi"), QStringLiteral("format-border-set-all"), 6840);

    Combo1->setObjectName(QStringLiteral("Combo1"));
    CollocaTwips(Combo1, 7320, 120, 855, 375);
    Combo1->setToolTip(QStringLiteral("Zoom"));
    TEXT1->setObjectName(QStringLiteral("TEXT1"));
    CollocaTwips(TEXT1, 120, 600, 5415, 315);
    TEXT1->setToolTip(QStringLiteral("Nome del foglio"));
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->move(0, TwipsInPixel(960));

    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    CollocaTwips(Frame1, 6360, 480, 1695, 1455);
    const char* descrizioni[12] = { "Nessuna linea", "Linea sottile a sinistra",
        "Linea sottile in alto", "Linea sottile a destra", "Linea sottile in basso",
        "Linea spessa a sinistra", "Linea spessa in alto", "Linea spessa a destra",
        "Linea spessa in basso", "Linea doppia in alto", "Linea doppia in basso",
        "Linea tratteggiata spessa in basso" };
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QStringLiteral("bordo%1").arg(i));
        b->setIcon(iconaBordo(kBordi[i]));
        b->setToolTip(QString::fromUtf8(descrizioni[i]));
        b->setFocusPolicy(Qt::NoFocus);
        // Four to a row: button 5 falls in column 1 of row 1, at 120 + 360 = 480 and 240 + 360 =
        // 600 twips.
        CollocaTwips(b, 120 + 360 * (i % 4), 240 + 360 * (i / 4), 375, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { bordo_Click(i); });
        bordo.append(b);
    }

    // Form_Load selects by position, so adding a value before "100" means changing its index 6.
    for (const char* z : { "25", "50", "60", "70", "80", "90", "100", "150", "200", "300", "400" })
        combo::Aggiungi(Combo1, QLatin1String(z));
    combo::SuClic(Combo1, [this] { Combo1_Click(); });
    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    campi::OffriMenuModifica(TEXT1);

    connect(CSCmdBtn18, &QPushButton::clicked, this, [this] { CSCmdBtn18_Click(); });
    connect(CSCmdBtn1, &QPushButton::clicked, this, [this] { CSCmdBtn1_Click(); });
    connect(CSCmdBtn2, &QPushButton::clicked, this, [this] { CSCmdBtn2_Click(); });
    connect(CSCmdBtn4, &QPushButton::clicked, this, [this] { CSCmdBtn4_Click(); });
    connect(CSCmdBtn5, &QPushButton::clicked, this, [this] { CSCmdBtn5_Click(); });
    connect(CSCmdBtn6, &QPushButton::clicked, this, [this] { CSCmdBtn6_Click(); });
    connect(CSCmdBtn7, &QPushButton::clicked, this, [this] { CSCmdBtn7_Click(); });
    connect(CSCmdBtn8, &QPushButton::clicked, this, [this] { Ordina(1); });
    connect(CSCmdBtn9, &QPushButton::clicked, this, [this] { Ordina(-1); });
    connect(CSCmdBtn3, &QPushButton::clicked, this, [this] { CSCmdBtn3_Click(); });
    connect(CSCmdBtn16, &QPushButton::clicked, this, [this] { CSCmdBtn16_Click(); });
    // The codes go straight to ImpostaAllineamento: 2 left, 3 centre, 4 right, 7 centre across
    // cells.
    connect(CSCmdBtn13, &QPushButton::clicked, this, [this] { Allinea(2); });
    connect(CSCmdBtn14, &QPushButton::clicked, this, [this] { Allinea(3); });
    connect(CSCmdBtn15, &QPushButton::clicked, this, [this] { Allinea(4); });
    connect(CSCmdBtn11, &QPushButton::clicked, this, [this] { Allinea(7); });
    connect(CSCmdBtn10, &QPushButton::clicked, this, [this] { CSCmdBtn10_Click(); });
    connect(CSCmdBtn26, &QPushButton::clicked, this, [this] { CSCmdBtn26_Click(); });
    // The grid tells of edits made in it; the button handlers call Modificato() themselves.
    connect(F1Book1, &Griglia::modificataDallUtente, this, [this] { Modificato(); });

    // The window sees the grid's keys first.
    F1Book1->installEventFilter(this);
    F1Book1->setContextMenuPolicy(Qt::CustomContextMenu);
    // As in every spreadsheet, a right click picks the cell the sheet's menu then acts on.
    focus::CellaColTastoDestro(F1Book1);
    connect(F1Book1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& punto) { MostraPop3(F1Book1->viewport()->mapToGlobal(punto)); });

    resize(sizeHint());
    Form_Load();
}

Foglio::~Foglio() = default;

Foglio* Foglio::Istanza()
{
    return gFoglio;
}

Griglia* Foglio::GrigliaAperta()
{
    return gFoglio ? gFoglio->F1Book1 : nullptr;
}

Foglio* Foglio::Nuovo()
{
    if (gFoglio) {
        QWidget* finestra = gFoglio;
        // Inside an MDI area the sheet is the content of a subwindow; closing that frame asks the
        // sheet's closeEvent, and deleting it takes the sheet along and resets gFoglio.
        if (auto* s = qobject_cast<QMdiSubWindow*>(gFoglio->parentWidget())) finestra = s;
        // A close refused in closeEvent leaves the old sheet open and yields nullptr.
        if (!finestra->close()) return nullptr;
        // Gone at once, not at the next turn of the event loop: the window opened next must be
        // a new one.
        delete finestra;
    }
    menu::MostraFinestra(QStringLiteral("Foglio"));
    return gFoglio;
}

QPushButton* Foglio::pulsante(
    const char* nome, const QString& testo, const QString& icona, int sinistra)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(IconaTema(icona));
    // Where the theme has no such icon the first two letters stand in, as "Co" for "Copia".
    if (b->icon().isNull()) b->setText(testo.left(2));
    b->setToolTip(testo);
    b->setAccessibleName(testo);
    // A click does not move the focus, so the grid or the name box keeps it unless the handler
    // sets it.
    b->setFocusPolicy(Qt::NoFocus);
    CollocaTwips(b, sinistra, 120, 375, 375);
    return b;
}

QSize Foglio::sizeHint() const
{
    return { TwipsInPixel(9630), TwipsInPixel(4980) };
}

void Foglio::Form_Load()
{
    Combo1->setCurrentIndex(6);
    F1Book1->TitoloFoglio(QStringLiteral("Foglio1"));
    F1Book1->NomeFoglio(1, QStringLiteral("Foglio1"));
    GrigliaVisibile = 1;
    BordiVisibili = 0;
    FoglioModificato = 0;
    Frame1->hide();
    TEXT1->setText(QStringLiteral("Foglio1"));
}

void Foglio::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // First show only: by now the window may sit in its MDI frame, which the constructor could not
    // count on.
    if (std::exchange(m_caricata, true)) return;
    if (auto* s = qobject_cast<QMdiSubWindow*>(parentWidget()))
        s->move(TwipsInPixel(5), TwipsInPixel(5));
    F1Book1->setFocus();
}

void Foglio::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The grid starts at 960 twips and 1000 are taken off, leaving a thin strip below it. In a
    // window too low for that the grid keeps its height.
    const int altezza = height() - TwipsInPixel(1000);
    F1Book1->setGeometry(0, TwipsInPixel(960), width(), altezza > 0 ? altezza : F1Book1->height());
}

void Foglio::Combo1_Click()
{
    const double valore = Val(Combo1->currentText());
    if (valore > 0) F1Book1->ScalaVista(int(valore));
}

void Foglio::TEXT1_LostFocus()
{
    F1Book1->TitoloFoglio(TEXT1->text());
    F1Book1->NomeFoglio(1, TEXT1->text());
}

void Foglio::Allinea(int orizzontale)
{
    F1Book1->ImpostaAllineamento(orizzontale, false, 2, 0);
    Modificato();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn3_Click()
{
    if (F1Book1->DialogoCaratteri()) Modificato();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn5_Click()
{
    F1Book1->TagliaSelezione();
    Modificato();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn6_Click()
{
    F1Book1->CopiaSelezione();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn7_Click()
{
    F1Book1->IncollaSelezione();
    Modificato();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn16_Click()
{
    // A cancelled dialog fills nothing.
    const std::optional<QColor> colore = ScegliColore(this, m_colore);
    if (colore) {
        // The last colour accepted is the one the dialog opens with next time.
        m_colore = *colore;
        F1Book1->ImpostaRiempimento(1, LongDaColore(*colore), 0);
        Modificato();
    }
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn10_Click()
{
    // Works from the flag rather than asking the grid, so whatever else changes the grid lines
    // must update GrigliaVisibile, as CSCmdBtn1_Click does after reading a file.
    const bool mostra = GrigliaVisibile == 0;
    F1Book1->MostraGriglia(mostra);
    F1Book1->MostraGriglia2(mostra);
    GrigliaVisibile = mostra ? 1 : 0;
}

void Foglio::CSCmdBtn26_Click()
{
    BordiVisibili = BordiVisibili == 1 ? 0 : 1;
    Frame1->setVisible(BordiVisibili == 1);
    // The palette spans 480 to 480 + 1455 = 1935 twips while the grid starts at 960, so it must be
    // brought to the front to be seen whole.
    if (BordiVisibili == 1) Frame1->raise();
    F1Book1->setFocus();
}

void Foglio::bordo_Click(int indice)
{
    const int* l = kBordi[indice].lati;
    // Row 0 removes the borders and passes -1 as the colour of the four sides; the other rows pass
    // 4. The palette stays open, so several borders can be added in turn.
    const qint64 colore = indice == 0 ? -1 : 4;
    F1Book1->ImpostaBordi(-1, l[0], l[1], l[2], l[3], 0, -1, colore, colore, colore, colore);
    Modificato();
    F1Book1->setFocus();
}

void Foglio::Ordina(int chiave)
{
    // Sorts the selected block; a sort for which the grid returns false leaves the sheet unmarked.
    const Griglia::Zona z = F1Book1->LeggiSelezione();
    if (F1Book1->Ordina(z.riga1, z.colonna1, z.riga2, z.colonna2, true, chiave)) Modificato();
    F1Book1->setFocus();
}

void Foglio::CSCmdBtn4_Click()
{
    F1Book1->StampaFoglio(true);
}

void Foglio::CSCmdBtn18_Click()
{
    // Asks only about a modified sheet, with No as the default button, so a stray Enter keeps the
    // contents.
    if (FoglioModificato == 1
        && MsgBox(QStringLiteral("Cancellare il foglio ") + TEXT1->text(),
               vbYesNo + vbExclamation + vbDefaultButton2, kTitoloDomande)
            != vbYes)
        return;
    F1Book1->CancellaZona(-1, -1, -1, -1, 1);
    TEXT1->clear();
    F1Book1->setFocus();
    // Cleared last, so that a mark raised while emptying the sheet does not remain.
    FoglioModificato = 0;
}

void Foglio::CSCmdBtn1_Click()
{
    const std::optional<QString> percorso = F1Book1->DialogoApri(QString());
    if (!percorso) return;
    // Preset so that a failure without a stated cause falls to the general message; the too-large
    // one needs TroppoGrande.
    cartella::Errore errore = cartella::Errore::Illeggibile;
    if (!F1Book1->LeggiFile(*percorso, &errore)) {
        Beep();
        MsgBox(errore == cartella::Errore::TroppoGrande
                ? QStringLiteral("Il file ") + *percorso
                    + QStringLiteral(" è troppo grande per un foglio: si aprono file CSV fino a ")
                    + QString::number(cartella::kMassimoCsv / (1024 * 1024)) + QStringLiteral(" MB")
                : QStringLiteral("Impossibile leggere il foglio dal file ") + *percorso,
            vbExclamation, QStringLiteral("Errore"));
        return;
    }
    GrigliaVisibile = F1Book1->MostraGriglia() ? 1 : 0;
    const int zoom = Combo1->findText(QString::number(F1Book1->ScalaVista()));
    // A scale missing from the list, such as 75, leaves the list as it was. The blocker keeps the
    // selection from acting as a choice by the user and setting the scale again.
    if (zoom >= 0) {
        const QSignalBlocker blocco(Combo1);
        Combo1->setCurrentIndex(zoom);
    }
}

// True after a completed write; a cancelled dialog and a failed write both give false, which
// closeEvent takes as a reason to stay.
bool Foglio::CSCmdBtn2_Click()
{
    const QString proposta = QDir::home().filePath(TEXT1->text());
    const std::optional<modale::FileScelto> scelto
        = F1Book1->DialogoSalva(kTitoloDomande, proposta);
    if (!scelto) return false;
    const QString percorso = cartella::ConEstensione(scelto->percorso, scelto->tipo);
    if (!F1Book1->ScriviFile(percorso)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile registrare il foglio nel file ") + percorso,
            vbExclamation, QStringLiteral("Errore"));
        return false;
    }
    return true;
}

void Foglio::closeEvent(QCloseEvent* e)
{
    // Yes leaves without saving. Another answer, No being the default, tries a save, and the
    // window then closes only if that succeeds.
    if (FoglioModificato == 1
        && MsgBox(QStringLiteral("Uscire senza registrare il foglio ") + TEXT1->text(),
               vbYesNo + vbExclamation + vbDefaultButton2, kTitoloDomande)
            != vbYes) {
        // A save that did not happen keeps the window, and the sheet, open.
        if (!CSCmdBtn2_Click()) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

// Looks up the text of the active cell and writes the result back into it. Does nothing when
// ricerca1 is not registered.
void Foglio::F5()
{
    if (!ricerca::Registrata(QStringLiteral("ricerca1"))) return;
    int r = 1, c = 1;
    F1Book1->LeggiCellaAttiva(r, c);
    // The active cell moves down before the search while r and c keep the starting place: from row
    // 4, column 2 the cursor goes to row 5 and the result to row 4.
    F1Book1->ImpostaCellaAttiva(r + 1, c);
    gChiaveRicerca = F1Book1->TestoCella(r, c);
    // The key and the result travel through globals, so gChiaveRicerca is set before this call and
    // gRisultatoRicerca read after it.
    ricerca::Mostra(QStringLiteral("ricerca1"));
    F1Book1->TestoCella(r, c, gRisultatoRicerca);
    Modificato();
}

bool Foglio::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == F1Book1
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        F5();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
