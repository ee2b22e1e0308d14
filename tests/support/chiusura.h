#pragma once
// Closes a window as its close box does: the close event comes from the window system
// (spontaneous), as a window's own close() never makes it.

#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

inline void chiudiDalPulsante(QWidget* finestra)
{
    QWindow* w = finestra->windowHandle();
    ASSERT_NE(w, nullptr) << "the window is not shown";
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(w, &e);
}
