#pragma once
// Window sizes and places in twips (15 to a pixel) and the two ways a window places itself
// when it loads.

#include <QPoint>
#include <QSize>

class QBoxLayout;
class QFrame;
class QWidget;

constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, to the nearest.
int TwipsInPixel(int twips);
int PixelInTwips(int pixel);

enum class Posizione {
    Alta, // centred across, top at one eighth of the free height
    Quarto, // centred across, top at one quarter of the free height
    Centrata, // centred both ways (modal windows)
};

// Top-left corner, in pixels from the area's corner, of a window of size `finestra` placed in
// an area of size `area`: (area − window) \ 2 across and \ 8, \ 4 or \ 2 down, computed in whole
// twips with integer division. A window larger than the area stays at its top or left edge, so
// that its title bar can still be reached.
QPoint posizioneFinestra(QSize area, QSize finestra, Posizione p);

// Moves the window by the rule above. An MDI child (the sub-window or the widget it holds) is
// placed within its MDI area, where the user sees it; any other window within the available
// part of its screen. The window's outer size is used, frame included when it is known.
void PosizionaFinestra(QWidget* w, Posizione p);

// Places a control within its parent, position and size in twips.
void CollocaTwips(QWidget* w, int sinistra, int alto, int larghezza, int altezza);

// The width in twips of a window laid out in twips and meant to be `twips` wide: more when its
// caption (already set) needs more room, so that what spans the window or stands at its right
// edge is laid out on the width the window will have.
int LarghezzaTwips(const QWidget* finestra, int twips);

// The etched separator across a window: a grey line with a white one just under it.
void SeparatoreInciso(QWidget* grigia, QWidget* bianca);

// Unloads a window: an MDI child closes with its sub-window, any other window by itself.
void ChiudiFinestra(QWidget* w);

// A sunken horizontal line across a window, as a layout places it.
QFrame* LineaOrizzontale(QWidget* parent);

// Two horizontal lines, a dark one over a light one, make an etched separator; returns the layout
// that holds them together.
QBoxLayout* Separatore(QFrame* scura, QFrame* chiara);
