/*
 * Builds a grid of 25 blank table rows under four headings and fills it from the VAT archive the
 * first time the window is shown. The constructor only creates and places the labels; showEvent
 * positions the window, has the originals put back where needed, and calls Form_Load only if that
 * step reports success. Esc closes the window, and nothing here writes to the archive.
 */
#include "conti/vistiva.h"

#include "archivio/catalogo.h"
#include "archivio/originali.h"
#include "conti/tabellaiva.h"
#include "piattaforma/controlli/finestre.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <utility>

namespace {

QFrame* linea(QWidget* parent, QFrame::Shape forma)
{
    auto* l = new QFrame(parent);
    l->setFrameShape(forma);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

QString vistiva::Aliquota(double aliquota)
{
    // The 'g' format drops trailing zeros and uses no thousands separator: 22.0 gives "22" and 8.5
    // gives "8,5".
    return QString::number(aliquota, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

vistiva::vistiva()
    : Label61(new QLabel(QStringLiteral("Codice"), this))
    , Label62(new QLabel(QStringLiteral("Aliquota"), this))
    , Label63(new QLabel(QStringLiteral("Indetraibile"), this))
    , Label64(new QLabel(QStringLiteral("Descrizione"), this))
    , Line1(linea(this, QFrame::HLine))
    , Line2(linea(this, QFrame::VLine))
    , Line3(linea(this, QFrame::VLine))
    , Line4(linea(this, QFrame::VLine))
{
    setObjectName(QStringLiteral("vistiva"));
    setWindowTitle(QStringLiteral("Tabella Iva"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(1);
    g->addWidget(Label61, 0, 0);
    // Each vertical line spans the heading row, the horizontal line and every table row, which is
    // why it covers kRighe + 2.
    g->addWidget(Line2, 0, 1, tabellaiva::kRighe + 2, 1);
    g->addWidget(Label62, 0, 2);
    g->addWidget(Line3, 0, 3, tabellaiva::kRighe + 2, 1);
    g->addWidget(Label63, 0, 4);
    g->addWidget(Line4, 0, 5, tabellaiva::kRighe + 2, 1);
    g->addWidget(Label64, 0, 6);
    g->addWidget(Line1, 1, 0, 1, 7);
    const QFont fisso(QStringLiteral("Courier New"));
    // The label arrays hold 25 entries, so kRighe must not exceed that.
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        Label1[n] = new QLabel(this);
        Label2[n] = new QLabel(this);
        Label3[n] = new QLabel(QStringLiteral("X"), this);
        Label4[n] = new QLabel(this);
        Label2[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label3[n]->setAlignment(Qt::AlignCenter);
        Label4[n]->setFont(fisso);
        Label4[n]->setMinimumWidth(
            QFontMetrics(fisso).horizontalAdvance(QString(16, QLatin1Char('W'))));
        Label3[n]->hide();
        g->addWidget(Label1[n], n + 2, 0);
        g->addWidget(Label2[n], n + 2, 2);
        g->addWidget(Label3[n], n + 2, 4);
        g->addWidget(Label4[n], n + 2, 6);
    }
}

void vistiva::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    // When the window sits inside a parent, it is the parent that has to move; moving the window
    // would only shift it within its frame.
    if (QWidget* p = parentWidget())
        p->move(TwipsInPixel(400), TwipsInPixel(150));
    else
        move(TwipsInPixel(400), TwipsInPixel(150));
    setFocus();
    if (RimettiOriginaliPrimaDiMostrare(
            this, catalogo::civa, QStringLiteral("La tabella IVA non può essere aperta")))
        Form_Load();
}

void vistiva::Form_Load()
{
    std::array<RecCiva, tabellaiva::kRighe> righe;
    tabellaiva::LeggiTutte(righe, [](int n) { return 114 + n; });
    for (int n = 0; n < tabellaiva::kRighe; ++n) {
        const RecCiva& r = righe[n];
        // A row without a code stays blank in its place; later rows do not move up.
        if (r.codiva.isEmpty()) continue;
        Label1[n]->setText(r.codiva);
        Label2[n]->setText(Aliquota(r.aliquota));
        // Only exactly 100 shows the mark: a rate that is 50 per cent non-deductible leaves the
        // cell empty.
        Label3[n]->setVisible(r.indetraibile == 100);
        Label4[n]->setText(r.descrizione);
    }
}

void vistiva::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}
