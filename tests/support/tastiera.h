#pragma once
// A user at the keyboard: every key goes to the control that holds the focus, as the window
// system sends it. Texts are typed a character at a time, so that a control that hands the
// focus on while it is typed into hands the rest on too. The test never sets a text or the
// focus itself.

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tastiera {

inline QWidget* fuoco()
{
    return QApplication::focusWidget();
}

inline void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = fuoco();
    if (!w) {
        ADD_FAILURE() << "no control has the focus";
        return;
    }
    QTest::keyClick(w, k, m);
}

inline void scrivi(const QString& testo)
{
    for (const QChar c : testo) {
        QWidget* w = fuoco();
        if (!w) {
            ADD_FAILURE() << "no control has the focus";
            return;
        }
        QTest::keyClicks(w, QString(c));
    }
}

inline void tab(int volte = 1)
{
    for (int i = 0; i < volte; ++i) tasto(Qt::Key_Tab);
}

inline void invio()
{
    tasto(Qt::Key_Return);
}

// The mouse pressed on the button and let go of off it, as a user who thinks better of it: the
// button has the focus but is not pressed.
inline void premiELasciaFuori(QAbstractButton* pulsante)
{
    QTest::mousePress(pulsante, Qt::LeftButton);
    QTest::mouseRelease(pulsante, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(fuoco(), pulsante);
}

// An access key: Alt with the underlined letter.
inline void alt(Qt::Key k)
{
    tasto(k, Qt::AltModifier);
}

// Tab until the control has the focus, as a user who looks for it does; at most `volte` times.
inline void tabFino(const QWidget* controllo, int volte = 60)
{
    for (int i = 0; i < volte && fuoco() != controllo; ++i) tab();
    if (fuoco() != controllo) ADD_FAILURE() << "Tab never reaches the control";
}

// Each button in turn (absent or disabled ones left out) reached with Tab, or Shift+Tab when
// `indietro`, then Enter: how many of them were pressed. The window must stay open and the
// focus on the button.
inline int invioSuiPulsanti(
    QWidget* finestra, std::initializer_list<QAbstractButton*> pulsanti, bool indietro = false)
{
    const QPointer<QWidget> aperta(finestra);
    int premuti = 0;
    QObject ascolto;
    for (QAbstractButton* b : pulsanti)
        if (b) QObject::connect(b, &QAbstractButton::clicked, &ascolto, [&premuti] { ++premuti; });
    for (QAbstractButton* b : pulsanti) {
        if (!b || !b->isEnabled()) continue;
        const std::string nome = b->text().toStdString();
        tasto(Qt::Key_Tab, indietro ? Qt::ShiftModifier : Qt::NoModifier);
        if (fuoco() != b) {
            ADD_FAILURE() << nome << " is not reached";
            break;
        }
        invio();
        QApplication::processEvents();
        if (aperta.isNull() || !aperta->isVisible()) {
            ADD_FAILURE() << "Enter on " << nome << " closed the window";
            break;
        }
        EXPECT_EQ(fuoco(), b) << nome;
    }
    return premuti;
}

// The ways a user presses a button that prints or saves, each one a try of its own and named for a
// trace: Enter where the focus is (when `invio`: Enter presses the button there), a click, a click
// again, Space on the button, and its access key (Alt with `accesso`, when it has one).
struct Pressione {
    const char* nome;
    std::function<void()> premi;
};
inline std::vector<Pressione> pressioni(
    QAbstractButton* pulsante, bool invio, Qt::Key accesso = Qt::Key_unknown)
{
    const QPointer<QAbstractButton> b(pulsante);
    std::vector<Pressione> tutte;
    if (invio) tutte.push_back({ "Invio", [] { tasto(Qt::Key_Return); } });
    tutte.push_back({ "clic", [b] { QTest::mouseClick(b, Qt::LeftButton); } });
    tutte.push_back({ "clic di nuovo", [b] { QTest::mouseClick(b, Qt::LeftButton); } });
    tutte.push_back({ "Spazio", [b] { QTest::keyClick(b, Qt::Key_Space); } });
    if (accesso != Qt::Key_unknown)
        tutte.push_back({ "tasto di accesso", [accesso] { alt(accesso); } });
    return tutte;
}

// Each press refused by the button's own check, as the first one was: one box that says
// `messaggio`, the window still there, the focus back in `campo`; `invariato` checks what else the
// press must have left as it was.
template <class Risponditore>
void rifiutatoAOgniPressione(const std::vector<Pressione>& tutte, const Risponditore& r,
    QWidget* campo, const QString& messaggio, const std::function<void()>& invariato)
{
    const QPointer<QWidget> c(campo);
    for (const Pressione& p : tutte) {
        SCOPED_TRACE(p.nome);
        const qsizetype prima = r.boxes().size();
        p.premi();
        ASSERT_FALSE(c.isNull()) << "the window closed";
        EXPECT_EQ(r.boxes().size(), prima + 1);
        if (!r.boxes().isEmpty()) EXPECT_EQ(r.ultimo().prompt, messaggio);
        EXPECT_EQ(fuoco(), campo);
        invariato();
    }
}

// Types the text, then Tab.
inline void campo(const QString& testo)
{
    scrivi(testo);
    tab();
}

} // namespace tastiera
