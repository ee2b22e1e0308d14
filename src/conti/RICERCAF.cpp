/*
 * Offers the accounts of ff in a modal list and returns the chosen line through the shared
 * gRisultatoRicerca. The constructor fills the list by Form_Load, which also selects the account
 * with the highest count. Double click and Enter both end in List1_DblClick, which raises the
 * count before accepting; reject empties the result, so a caller can tell a cancelled choice by
 * the empty string.
 */
#include "conti/RICERCAF.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/facili.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ricerca.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

constexpr int kPosizioneConteggio = 3440;

} // namespace

RICERCAF::RICERCAF()
    : List1(new ListaOrdinata(this))
{
    setObjectName(QStringLiteral("RICERCAF"));
    aspetto::SenzaTitolo(this);
    // A fixed-width font keeps the numbers in one column, since Riga aligns them with spaces.
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSizeF(9.75);
    List1->setFont(carattere);
    // The whole 45-character line shows, account number included.
    const int larghezza = QFontMetrics(carattere).horizontalAdvance(QString(46, QLatin1Char('M')))
        + List1->verticalScrollBar()->sizeHint().width() + 2 * List1->frameWidth();
    List1->setGeometry(TwipsInPixel(120), TwipsInPixel(120), larghezza, TwipsInPixel(1980));
    setFixedSize(larghezza + 2 * TwipsInPixel(120), TwipsInPixel(2265));
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    Form_Load();
    List1->setFocus();
}

QString RICERCAF::Riga(const QString& descrizione, const QString& numero)
{
    // Pads but does not cut: "Cassa" gets 35 spaces before its number, and a description over 40
    // characters pushes the number right. The number is still the end of the line, where
    // List1_DblClick looks for it.
    return descrizione.leftJustified(40) + numero;
}

void RICERCAF::Form_Load()
{
    gRisultatoRicerca.clear();
    // Starting from 0 means that accounts never picked are not preselected.
    double migliore = 0;
    QString rigaMigliore;
    const bool letti = LeggiFacili([&](const QString& numero, double utilizzi, const RecPc& conto) {
        const QString riga = Riga(conto.descrizione, numero);
        List1->AddItem(riga);
        // Only a greater count takes the place: among equals the lowest number stays.
        if (utilizzi > migliore) {
            migliore = utilizzi;
            rigaMigliore = riga;
        }
    });
    // Part of the list is none to choose from.
    if (!letti) {
        List1->clear();
        return;
    }
    if (migliore > 0) {
        const QList<QListWidgetItem*> trovate = List1->findItems(rigaMigliore, Qt::MatchExactly);
        if (!trovate.isEmpty()) List1->setCurrentItem(trovate.first());
    }
}

void RICERCAF::List1_DblClick()
{
    const QString riga = List1->Text();
    if (!riga.isEmpty()) {
        ApriFf();
        // Relies on account numbers being exactly five characters, the last ones of the line.
        const QString numero = riga.right(5);
        QString valore, chiave;
        RecFf letto;
        // A count that could not be read is told and not written over, nor is an entry removed
        // meanwhile written again; the choice is made all the same.
        if (LetturaChiave(VmxGet(hFf, 0, 1, numero, valore, chiave, letto), catalogo::ff.numero,
                kPosizioneConteggio)
            == EsitoChiave::Trovata) {
            RecFf nuovo;
            nuovo.utilizzi = letto.utilizzi + 1;
            gEsitoArchivio = VmxPut(hFf, numero, nuovo, 2);
        }
        ChiudiFf();
    }
    // The whole line is handed over whatever became of the count; with nothing selected it is
    // empty, though the dialog is still accepted.
    gRisultatoRicerca = riga;
    accept();
}

void RICERCAF::reject()
{
    // Closing a QDialog by its close box also comes through here, so both ways out leave an empty
    // result.
    gRisultatoRicerca.clear();
    QDialog::reject();
}

bool RICERCAF::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == List1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            List1_DblClick();
            // The key is consumed, so neither the list nor the dialog's own handling of Enter and
            // Esc acts on it a second time.
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, e);
}
