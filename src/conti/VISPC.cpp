/*
 * Shows one chart entry, found by its description, with its amounts and its place in the chart.
 * TEXT1_LostFocus does the work, called on leaving the field, by the search window's callback or
 * by eventFilter on Enter and Tab. It clears the old values, looks the entry up and then,
 * according to its level, reads the descriptions of the mastro and the conto. Those further reads
 * reuse the shared rPc and gEsitoArchivio, so the entry is copied before them and the outcome is
 * tested right after.
 */
#include "conti/VISPC.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <utility>

namespace {

constexpr int kPosizioneVoce = 3429;

QString importo(double valore)
{
    return Format(valore, QStringLiteral("##,###,###,##0"));
}

// The description of the entry under that number; empty when the read fails (reported).
QString descrizione(const QString& numero, int posizione)
{
    QString valore, chiave;
    // Overwrites the shared rPc with the record read. The outcome stays in gEsitoArchivio, where
    // TEXT1_LostFocus looks at it after the mastro.
    gEsitoArchivio = VmxGet(hPc, 0, 1, numero, valore, chiave, rPc);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    return gEsitoArchivio == 0 ? rPc.descrizione : QString();
}

} // namespace

VISPC::VISPC()
    : Label1(new QLabel(QStringLiteral("Descrizione "), this))
    , text1(new CampoTesto(this))
    , Label19(new QLabel(QStringLiteral("Mastro:"), this))
    , Label4(new QLabel(this))
    , Label2(new QLabel(QStringLiteral("Conto:"), this))
    , Label3(new QLabel(this))
    , Label6(new QLabel(QStringLiteral("Saldo iniziale:"), this))
    , Label15(new QLabel(this))
    , Label7(new QLabel(QStringLiteral("Prog. Dare:"), this))
    , Label16(new QLabel(this))
    , Label8(new QLabel(QStringLiteral("Prog. Avere:"), this))
    , Label17(new QLabel(this))
    , Label9(new QLabel(QStringLiteral("Saldo finale:"), this))
    , Label18(new QLabel(this))
{
    setObjectName(QStringLiteral("VISPC"));
    setWindowTitle(QStringLiteral("Piano dei Conti"));
    setAttribute(Qt::WA_DeleteOnClose);

    pianoconti::ImpostaDescrizione(text1);
    // The sample text gives the four amount boxes one common width, wide enough for a minus sign
    // and eleven digits with their separators.
    const int larghezzaImporto = fontMetrics().horizontalAdvance(QStringLiteral("-99.999.999.999"));
    for (QLabel* l : { Label15, Label16, Label17, Label18 }) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(larghezzaImporto);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    for (QLabel* l : { Label4, Label3 }) {
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QString(30, QLatin1Char('M'))));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(text1, 0, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(Label19, 1, 0);
    g->addWidget(Label4, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(Label3, 2, 1, 1, 2);
    g->addWidget(Label6, 3, 0);
    g->addWidget(Label15, 3, 1, Qt::AlignLeft);
    g->addWidget(Label7, 4, 0);
    g->addWidget(Label16, 4, 1, Qt::AlignLeft);
    g->addWidget(Label8, 5, 0);
    g->addWidget(Label17, 5, 1, Qt::AlignLeft);
    g->addWidget(Label9, 6, 0);
    g->addWidget(Label18, 6, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    // The size is fixed from the hint, so the minimum widths and the layout must be complete
    // before this point. The labels are still empty and would otherwise count for almost nothing.
    setFixedSize(sizeHint());

    ricerca::Collega(text1, QStringLiteral("ricerca1"), QStringLiteral("RICERCAF"),
        [this] { TEXT1_LostFocus(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    // Without this, eventFilter would not see the keys typed in the field.
    text1->installEventFilter(this);
    campi::OffriMenuModifica(text1);
}

void VISPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text1->setFocus();
    }
}

void VISPC::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

bool VISPC::eventFilter(QObject* oggetto, QEvent* e)
{
    // Only key presses of text1 are handled here. Returning true consumes the key, so Tab and
    // Enter start the lookup without moving the focus, and the user can type another description
    // at once.
    if (oggetto == text1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Escape:
            ChiudiFinestra(this);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            TEXT1_LostFocus();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(oggetto, e);
}

void VISPC::TEXT1_LostFocus()
{
    CancellaSuggerimentoF5();
    // Cleared before any check, so that an empty field or a failed lookup does not leave the
    // figures of the previous entry on screen.
    for (QLabel* l : { Label15, Label16, Label17, Label18, Label3, Label4 }) l->clear();
    if (text1->text().isEmpty()) return;
    QString numero;
    const EsitoChiave esito = pianoconti::CercaDescrizione(text1->text(), numero, kPosizioneVoce);
    if (esito != EsitoChiave::Trovata) {
        // A failed read has told the user already.
        if (esito == EsitoChiave::Assente) Beep();
        return;
    }
    // A copy is needed because descrizione reads other records into rPc. Without it, voce.conto
    // would be taken from the mastro's record once that had been read.
    const RecPc voce = rPc;
    Label15->setText(importo(voce.saldoiniz));
    Label16->setText(importo(voce.progdare));
    Label17->setText(importo(voce.progavere));
    // The stored balance is shown as it is, not recomputed from the three amounts above.
    Label18->setText(importo(voce.saldo));
    // A mastro has nothing above it, so Label4 shows its nature instead and the row of the conto
    // is hidden.
    if (voce.livello == QLatin1String("m")) {
        if (voce.natura != QLatin1String("p") && voce.natura != QLatin1String("e")) return;
        Label4->setText(voce.natura == QLatin1String("p") ? QStringLiteral("patrimoniale")
                                                          : QStringLiteral("economico"));
        Label2->hide();
        Label3->hide();
    } else if (voce.livello == QLatin1String("cc")) {
        // A conto has only a mastro above it, so one read is enough.
        Label4->setText(descrizione(voce.mastro, 196));
        Label2->hide();
        Label3->hide();
    } else {
        // Every remaining level comes here, customers and suppliers included, and shows both the
        // mastro and the conto.
        Label4->setText(descrizione(voce.mastro, 197));
        // One failure is told once: a chart that did not give the mastro is not asked again.
        const bool letto = gEsitoArchivio == vmx::OK || gEsitoArchivio == vmx::NON_TROVATO;
        // A mastro that is not found still lets the conto be read, because the archive did answer.
        // Any other outcome skips the read and leaves Label3 blank.
        if (letto) Label3->setText(descrizione(voce.conto, 198));
        // Shown again explicitly, because an earlier lookup of a mastro or conto may have hidden
        // this row.
        Label2->show();
        Label3->show();
    }
}
