#pragma once
// The ways a user presses a button that saves while the focus stays in a field.

#include "support/tastiera.h"

#include <QAbstractButton>
#include <QList>
#include <QTest>
#include <functional>

struct Pressione {
    const char* nome;
    std::function<void()> premi;
};

// A click, a second one, the button's access key (Alt with `accesso`) and Space on the button.
inline QList<Pressione> PressioniDi(QAbstractButton* pulsante, Qt::Key accesso)
{
    return {
        { "clic", [pulsante] { QTest::mouseClick(pulsante, Qt::LeftButton); } },
        { "clic di nuovo", [pulsante] { QTest::mouseClick(pulsante, Qt::LeftButton); } },
        { "tasto di accesso", [accesso] { tastiera::alt(accesso); } },
        { "Spazio", [pulsante] { QTest::keyClick(pulsante, Qt::Key_Space); } },
    };
}
