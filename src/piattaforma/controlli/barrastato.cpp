/*
 * Builds a row of sunken labels whose place in a list gives their number, and turns double clicks
 * on them into a numbered signal. The constructor fills that list; a number outside it reads as
 * empty text and is ignored on writing.
 */
#include "piattaforma/controlli/barrastato.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

BarraStato::BarraStato(const QList<int>& larghezze, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (const int larghezza : larghezze) {
        auto* p = new QLabel(this);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        // The text never widens its panel: the proportions hold.
        p->setMinimumWidth(1);
        p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        p->installEventFilter(this);
        // The width is a stretch factor: with 1 and 3, the second panel gets about three quarters
        // of the room.
        addWidget(p, larghezza);
        m_pannelli.append(p);
    }
}

QLabel* BarraStato::pannello(int n) const
{
    return n >= 1 && n <= pannelli() ? m_pannelli.at(n - 1) : nullptr;
}

QString BarraStato::testo(int n) const
{
    const QLabel* p = pannello(n);
    return p ? p->text() : QString();
}

void BarraStato::imposta(int n, const QString& testo)
{
    if (QLabel* p = pannello(n)) p->setText(testo);
}

void BarraStato::Avvisa(const QString& testo)
{
    constexpr int kDurataMs = 8000;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        for (BarraStato* b : w->findChildren<BarraStato*>(Qt::FindDirectChildrenOnly))
            b->showMessage(testo, kDurataMs);
    }
}

bool BarraStato::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        // indexOf gives -1 for an object that is no panel, so n is 0 and nothing is emitted.
        const int n = int(m_pannelli.indexOf(static_cast<QLabel*>(o))) + 1;
        if (n > 0) emit pannelloDoppioClic(n);
    }
    return QStatusBar::eventFilter(o, e);
}
