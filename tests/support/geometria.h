#pragma once
// The layout of a window as the user sees it: a child window of the MDI area is measured inside
// its frame, which may be wider than the widget it holds. And the buttons of its title bar, where
// the style draws them.

#include <QMdiSubWindow>
#include <QRect>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace geometria {

// Where the user sees the window's inside.
inline const QWidget* cornice(const QWidget* finestra)
{
    auto* sotto = qobject_cast<const QMdiSubWindow*>(finestra->parentWidget());
    return sotto ? static_cast<const QWidget*>(sotto) : finestra;
}

inline QRect interno(const QWidget* finestra)
{
    const QWidget* c = cornice(finestra);
    return c == finestra ? finestra->rect() : c->contentsRect();
}

// The control within the window's inside, in the inside's coordinates.
inline QRect posto(const QWidget* finestra, const QWidget* controllo)
{
    const QWidget* c = cornice(finestra);
    return QRect(controllo->mapTo(c, QPoint(0, 0)), controllo->size());
}

// The control runs across the window, its ends within `margine` pixels of the window's sides.
inline void attraversa(const QWidget* finestra, const QWidget* controllo, int margine = 20)
{
    const QRect i = interno(finestra), r = posto(finestra, controllo);
    EXPECT_LE(r.left() - i.left(), margine);
    EXPECT_LE(i.right() - r.right(), margine)
        << "stops " << i.right() - r.right() << " pixels short of the right side";
}

// The control ends within `margine` pixels of the window's right side.
inline void aDestra(const QWidget* finestra, const QWidget* controllo, int margine = 20)
{
    const QRect i = interno(finestra), r = posto(finestra, controllo);
    EXPECT_GE(i.right() - r.right(), 0) << "past the right side";
    EXPECT_LE(i.right() - r.right(), margine)
        << "stands " << i.right() - r.right() << " pixels from the right side";
}

// A click on a part of a child window's title bar: its minimise, maximise or restore button, or
// its caption.
inline void clicSulTitolo(QMdiSubWindow* sotto, QStyle::SubControl parte)
{
    QStyleOptionTitleBar o;
    o.initFrom(sotto);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sotto->windowFlags();
    o.titleBarState = sotto->windowState();
    o.text = sotto->windowTitle();
    o.rect = QRect(
        0, 0, sotto->width(), sotto->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sotto));
    const QRect r = sotto->style()->subControlRect(QStyle::CC_TitleBar, &o, parte, sotto);
    ASSERT_TRUE(r.isValid()) << "no such part in the title bar";
    // The window takes a press for the part the mouse is over, as it moved there.
    QTest::mouseMove(sotto, r.center());
    QTest::mouseClick(sotto, Qt::LeftButton, {}, r.center());
}

} // namespace geometria
