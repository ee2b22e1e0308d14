/*
 * Searches customers or suppliers by pattern and opens the card of the one double-clicked. Leaving
 * text1 runs TEXT1_LostFocus, which reads the entries of the chosen level and lists those that
 * corrisponde accepts. List1_DblClick then cuts the name out of the listed line, leaves it in the
 * global gNomeTrovato and opens the card, which takes it from there. The column widths used by
 * Riga are therefore also relied on when the name is read back.
 */
#include "conti/TROVA.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/like.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPosizioneLettura = 3163;

QFont courier(qreal punti = 0)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    if (punti > 0) f.setPointSizeF(punti);
    return f;
}

// The pattern must already be in capitals, since only the fields are converted here. "ROSSI*"
// accepts "Rossi Mario" but not "Mario Rossi", which needs "*ROSSI". The first field that matches
// ends the test, so a party is listed once even if several match.
bool corrisponde(const RecPc& r, const QString& modello)
{
    for (const QString* campo : { &r.descrizione, &r.ragsoc2, &r.indirizzo, &r.citta }) {
        if (Like(campo->toUpper(), modello)) return true;
    }
    return false;
}

} // namespace

TROVA::TROVA()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Cliente"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Fornitore"), Frame1))
    , Label1(new QLabel(QStringLiteral("Trova"), this))
    , text1(new CampoTesto(this))
    , Label2(new QLabel(this))
    , List1(new QListWidget(this))
{
    setObjectName(QStringLiteral("TROVA"));
    setWindowTitle(QStringLiteral("Ricerca cliente/fornitore"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* opzioni = new QHBoxLayout(Frame1);
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    Option1->setChecked(true);

    text1->setFont(courier());
    text1->setMaxLength(30);
    Label1->setBuddy(text1);
    Label2->setFont(courier(9));
    // The blanks complete the columns of Riga: 15 characters and 16 blanks make 31, then 9 and 22
    // make 31 again. A change of width there must be repeated here.
    Label2->setText(QStringLiteral("Ragione sociale") + QString(16, QLatin1Char(' '))
        + QStringLiteral("Indirizzo") + QString(22, QLatin1Char(' ')) + QStringLiteral("Città"));
    List1->setFont(courier(9));
    lista::DaScegliere(List1);
    Label2->setIndent(List1->frameWidth() + 2);
    // Room for 89 characters: the 88 of a line from Riga (31 + 31 + 26) and one to spare, plus the
    // scroll bar, with 15 lines in height.
    List1->setMinimumSize(
        QFontMetrics(List1->font()).horizontalAdvance(QString(89, QLatin1Char('M')))
            + List1->verticalScrollBar()->sizeHint().width(),
        QFontMetrics(List1->font()).height() * 15);

    auto* sopra = new QHBoxLayout;
    sopra->addWidget(Frame1);
    sopra->addSpacing(12);
    sopra->addWidget(Label1);
    sopra->addWidget(text1);
    sopra->addStretch();
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra);
    tutto->addWidget(Label2);
    tutto->addWidget(List1);
    setFixedSize(sizeHint());

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, text1);
    setTabOrder(text1, List1);

    // The listed lines belong to the kind chosen when they were searched, while List1_DblClick
    // picks the card from the current choice. Without the clearing, a customer's name could be
    // passed to the supplier card.
    for (QRadioButton* o : { Option1, Option2 })
        connect(o, &QRadioButton::clicked, List1, &QListWidget::clear);
    // The search appends to the list, so entering the field empties it first; otherwise the next
    // search would add to the old results.
    focus::SuEntrata(text1, [this] { List1->clear(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    campi::VirgolaDalTastierino(this);
}

QString TROVA::Riga(const QString& descrizione, const QString& indirizzo, const QString& citta)
{
    // leftJustified pads but does not cut, so a longer field keeps its whole text and pushes the
    // next columns to the right.
    return descrizione.leftJustified(31) + indirizzo.leftJustified(31) + citta.leftJustified(26);
}

void TROVA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text1->setFocus();
    }
}

void TROVA::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TROVA::TEXT1_LostFocus()
{
    if (text1->text().isEmpty()) return;
    const QString livello = Option1->isChecked() ? QStringLiteral("c") : QStringLiteral("f");
    const QString modello = text1->text().toUpper();
    Clessidra clessidra;
    QString valore, chiave;
    RecPc r;
    try {
        // Goes to the chosen level on index 7 and reads on until another level appears. The record
        // is kept in a local, which leaves the shared rPc alone.
        gEsitoArchivio = VmxGet(hPc, 7, 1, livello, valore, chiave, r);
        while (gEsitoArchivio == 0 && r.livello == livello) {
            if (corrisponde(r, modello)) List1->addItem(Riga(r.descrizione, r.indirizzo, r.citta));
            gEsitoArchivio = VmxGet(hPc, 7, 2, QString(), valore, chiave, r);
        }
        // Part of the level is not shown as every match; the next leave searches again.
        if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura)) {
            List1->clear();
            text1->setFocus();
        }
    } catch (const ErroreRuntime&) {
        // A pattern that cannot be read ends the search; the lines already listed stay.
    }
}

void TROVA::List1_DblClick()
{
    QListWidgetItem* scelta = List1->currentItem();
    // The first 30 characters lie inside the name column of 31. A shorter name keeps its padding:
    // "Rossi" is passed on with 25 blanks after it.
    gNomeTrovato = scelta && scelta->isSelected() ? scelta->text().left(30) : QString();
    // A listed line has at least 88 characters, so an empty name here means that nothing was
    // selected.
    if (gNomeTrovato.isEmpty()) return;
    const QString scheda
        = Option1->isChecked() ? QStringLiteral("VISCLI") : QStringLiteral("visforn");
    // The card takes the name when it loads: an open one is closed first.
    if (QMdiSubWindow* aperta = menu::Aperta(scheda)) {
        // At once, not later: the new card must not find the old one still open.
        if (aperta->close()) delete aperta;
    }
    // Also reached when the open card refused to close; in that case it has not been deleted.
    menu::MostraFinestra(scheda);
}
