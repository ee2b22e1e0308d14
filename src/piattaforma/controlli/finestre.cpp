/*
 * Converts between twips and pixels, places windows and controls with that arithmetic, closes
 * windows and draws separator lines. Placement first finds the area a window lives in, MDI
 * viewport or screen, then passes both sizes to one function that returns the corner to move to.
 * Nothing is remembered between calls.
 */
#include "piattaforma/controlli/finestre.h"

#include "piattaforma/controlli/aspetto.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

int TwipsInPixel(int twips)
{
    // Integer division drops the fraction, so half a pixel (7) is added first: 22 twips give 1
    // pixel, 23 give 2. Negatives are mirrored, so -23 gives -2.
    const int mezzo = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + mezzo) / kTwipsPerPixel : -((-twips + mezzo) / kTwipsPerPixel);
}

int PixelInTwips(int pixel)
{
    return pixel * kTwipsPerPixel;
}

QPoint posizioneFinestra(QSize area, QSize finestra, Posizione p)
{
    const int divisoreAlto = p == Posizione::Alta ? 8 : p == Posizione::Quarto ? 4 : 2;
    const int sinistra = (PixelInTwips(area.width()) - PixelInTwips(finestra.width())) / 2;
    // With Alta, a 300-pixel-high window in a 600-pixel area gives 4500 / 8 = 562 twips, hence 37
    // pixels; rounding 37.5 pixels directly would give 38.
    const int alto = (PixelInTwips(area.height()) - PixelInTwips(finestra.height())) / divisoreAlto;
    return QPoint(std::max(0, TwipsInPixel(sinistra)), std::max(0, TwipsInPixel(alto)));
}

void PosizionaFinestra(QWidget* w, Posizione p)
{
    QMdiSubWindow* sotto = qobject_cast<QMdiSubWindow*>(w);
    if (!sotto && w->parentWidget()) sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (sotto && sotto->mdiArea()) {
        const QSize area = sotto->mdiArea()->viewport()->size();
        sotto->move(posizioneFinestra(area, sotto->frameGeometry().size(), p));
        return;
    }
    const QRect area = w->screen()->availableGeometry();
    // Unlike the viewport, the available area may not start at 0,0, so its corner is added.
    w->move(area.topLeft() + posizioneFinestra(area.size(), w->frameGeometry().size(), p));
}

void CollocaTwips(QWidget* w, int sinistra, int alto, int larghezza, int altezza)
{
    w->setGeometry(
        TwipsInPixel(sinistra), TwipsInPixel(alto), TwipsInPixel(larghezza), TwipsInPixel(altezza));
}

int LarghezzaTwips(const QWidget* finestra, int twips)
{
    return std::max(twips, PixelInTwips(aspetto::LarghezzaTitolo(finestra)));
}

void SeparatoreInciso(QWidget* grigia, QWidget* bianca)
{
    for (auto [linea, colore] :
        { std::pair { grigia, Qt::gray }, std::pair { bianca, Qt::white } }) {
        // A plain child widget does not paint its Window colour without this.
        linea->setAutoFillBackground(true);
        QPalette p = linea->palette();
        p.setColor(QPalette::Window, colore);
        linea->setPalette(p);
    }
}

void ChiudiFinestra(QWidget* w)
{
    // The cast yields null for a window without a parent, which then closes itself.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sotto->close();
    else
        w->close();
}

QFrame* LineaOrizzontale(QWidget* parent)
{
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QBoxLayout* Separatore(QFrame* scura, QFrame* chiara)
{
    for (QFrame* linea : { scura, chiara }) {
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Plain);
    }
    // A plain line is drawn in its foreground role, so the colours follow the palette.
    scura->setForegroundRole(QPalette::Dark);
    chiara->setForegroundRole(QPalette::Light);
    // Created without a parent: the caller must insert it in a layout or widget.
    auto* separatore = new QVBoxLayout;
    separatore->setSpacing(0);
    separatore->addWidget(scura);
    separatore->addWidget(chiara);
    return separatore;
}
