/*
 * Checks the conversion between twips and pixels and the placing of windows, first as calculations
 * on tables of values, then by moving a real top-level window and a child window of an MDI area
 * with PosizionaFinestra.
 */
#include "piattaforma/controlli/finestre.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A pixel is 15 twips, rounded to the nearest: 22 gives 1, 23 gives 2, and -23 gives -2, the same
// away from zero.
TEST(Finestre, TwipsEPixel)
{
    const struct {
        int twips, pixel;
    } casi[]
        = { { 0, 0 }, { 15, 1 }, { 22, 1 }, { 23, 2 }, { 9120, 608 }, { 4665, 311 }, { -23, -2 } };
    for (const auto& c : casi) EXPECT_EQ(TwipsInPixel(c.twips), c.pixel) << c.twips;
    EXPECT_EQ(PixelInTwips(608), 9120);
}

TEST(Finestre, Posizione)
{
    // The free width is halved in each case, while the free height is divided by 8 for Alta, 4 for
    // Quarto and 2 for Centrata: 300 free pixels give 37, 75 and 150. A window larger than its
    // area goes to 0, 0, never to a negative position.
    const struct {
        QSize area, finestra;
        Posizione p;
        QPoint atteso;
    } casi[] = {
        { { 800, 600 }, { 400, 300 }, Posizione::Alta, { 200, 37 } },
        { { 800, 600 }, { 400, 300 }, Posizione::Centrata, { 200, 150 } },
        { { 800, 600 }, { 400, 300 }, Posizione::Quarto, { 200, 75 } },
        // 7 free pixels are 105 twips: an eighth is 13 twips, nearer one pixel than none,
        // while a half is 52 twips, which is three pixels
        { { 807, 307 }, { 800, 300 }, Posizione::Alta, { 3, 1 } },
        { { 801, 601 }, { 800, 600 }, Posizione::Centrata, { 0, 0 } },
        { { 800, 600 }, { 900, 700 }, Posizione::Alta, { 0, 0 } },
    };
    for (const auto& c : casi)
        EXPECT_EQ(posizioneFinestra(c.area, c.finestra, c.p), c.atteso)
            << c.area.width() << 'x' << c.area.height() << ' ' << c.finestra.width() << 'x'
            << c.finestra.height();
}

TEST(Finestre, SulloSchermo)
{
    QWidget w;
    w.resize(400, 300);
    PosizionaFinestra(&w, Posizione::Alta);
    const QRect schermo = w.screen()->availableGeometry();
    const QRect f = w.frameGeometry();
    // The left and right margins may differ by one pixel, since an odd remainder cannot be halved
    // evenly.
    EXPECT_LE(std::abs((f.left() - schermo.left()) - (schermo.right() - f.right())), 1);
    EXPECT_EQ(f.top() - schermo.top(), (schermo.height() - f.height()) / 8);
}

TEST(Finestre, FigliaMdiNellArea)
{
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    auto* contenuto = new QWidget;
    QMdiSubWindow* sotto = area.addSubWindow(contenuto);
    sotto->resize(300, 200);
    sotto->show();
    // Called on the content, it must move the child window around it, measured against the area's
    // viewport.
    PosizionaFinestra(contenuto, Posizione::Centrata);
    const QSize vista = area.viewport()->size();
    EXPECT_LE(std::abs(sotto->x() - (vista.width() - 300) / 2), 1);
    EXPECT_LE(std::abs(sotto->y() - (vista.height() - 200) / 2), 1);
}

} // namespace
