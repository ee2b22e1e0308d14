#pragma once
// A value a button refused for what it is stays refused as the user leaves its field for another
// control of the window, as at every press: Tab, Shift+Tab and a click on another field each say
// the refusal again, and the focus stays in the field with what the user typed.

#include "support/risponditore.h"
#include "support/tastiera.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace uscita {

// Tab, Shift+Tab, and a click on `altro`, a field of the same window (none without it).
inline std::vector<tastiera::Pressione> vie(QWidget* altro)
{
    const QPointer<QWidget> a(altro);
    std::vector<tastiera::Pressione> tutte {
        { "Tab", [] { tastiera::tab(); } },
        { "Maiusc+Tab", [] { tastiera::tasto(Qt::Key_Tab, Qt::ShiftModifier); } },
    };
    if (altro)
        tutte.push_back({ "clic su un altro campo",
            [a] { QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(4, a->height() / 2)); } });
    return tutte;
}

// Each way, a press or a way out, refused as the first refusal was: `detto` told again (as the
// responder's sequence shows it: a box by its text, a beep as RisponditoreProva::kBeep), the window
// still there, the focus back in `campo`; `invariato` checks what else must be as it was.
inline void rifiutatoOgniVolta(const std::vector<tastiera::Pressione>& tutte,
    const RisponditoreProva& r, QWidget* campo, const QStringList& detto,
    const std::function<void()>& invariato)
{
    const QPointer<QWidget> c(campo);
    for (const tastiera::Pressione& via : tutte) {
        SCOPED_TRACE(via.nome);
        const QStringList prima = r.sequenza();
        via.premi();
        ASSERT_FALSE(c.isNull()) << "the window closed";
        EXPECT_EQ(r.sequenza(), prima + detto) << r.sequenza().join(u" / ").toStdString();
        EXPECT_EQ(tastiera::fuoco(), campo);
        invariato();
    }
}

// Everything selected in the field that has the focus and `testo` typed over it.
inline void riscrivi(const QString& testo)
{
    tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
    tastiera::scrivi(testo);
}

} // namespace uscita
