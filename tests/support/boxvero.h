#pragma once
// A refusal met at the keyboard: the program's real message box in front of the window, answered
// with Enter as the user does, after which the desktop gives the window back its activation.

#include "support/risponditore.h"
#include "support/tastiera.h"

#include <QLabel>
#include <QTest>
#include <functional>

// Presses the keys with the real boxes; returns the texts of the boxes they brought up (the
// first is answered; a second one fails the test).
inline QStringList conBoxVero(QWidget* finestra, const std::function<void()>& tasti)
{
    BoxVeri veri;
    ModaleProva m;
    QStringList testi;
    m.quandoAperta([&testi](QWidget* box) {
        if (auto* l = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            testi << l->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    tasti();
    mostraAttiva(finestra);
    return testi;
}

// A date typed as digits into the box that has the focus, refused with the real box "La data
// inserita non è valida": the focus is back in the box, and the date typed there next is taken
// (Tab leaves the box).
inline void dataRifiutataPoiPresa(
    QWidget* finestra, QWidget* casella, const QString& sbagliata, const QString& giusta)
{
    ASSERT_EQ(tastiera::fuoco(), casella);
    EXPECT_EQ(conBoxVero(finestra, [&sbagliata] { tastiera::campo(sbagliata); }),
        QStringList { QStringLiteral("La data inserita non è valida") });
    ASSERT_EQ(tastiera::fuoco(), casella);
    tastiera::campo(giusta);
    EXPECT_NE(tastiera::fuoco(), casella);
}
