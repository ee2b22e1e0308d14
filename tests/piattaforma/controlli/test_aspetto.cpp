/*
 * Checks the look the program's windows share: Italian captions in Qt's own dialogs and menus, the
 * application icon, theme icons, windows as wide as their caption, and modal title bars with only
 * a close box. The tests that open modal windows follow one path: quandoAperta registers a
 * callback on a ModaleProva, then MostraModale or MsgBox opens the window and the callback
 * inspects it while it is open. What is checked afterwards leaves the callback through captured
 * locals.
 */
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "support/risponditore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Collects the captions of the buttons that would appear with their dialog. In a dialog not yet
// shown isVisible() is false for its buttons, so it is the isHidden() test that lets them through;
// only those hidden on purpose are left out.
QStringList testi(const QList<QAbstractButton*>& pulsanti)
{
    QStringList out;
    for (const QAbstractButton* b : pulsanti)
        if (b->isVisible() || !b->isHidden()) out << b->text();
    return out;
}

// The title bar has the close box and neither minimise nor maximise.
void soloChiusura(const QWidget* w)
{
    const Qt::WindowFlags f = w->windowFlags();
    // Compared through windowType() because Qt::Dialog includes the bit of Qt::Window: a simple
    // mask test on the flags would also accept an ordinary window.
    EXPECT_EQ(w->windowType(), Qt::Dialog) << w->windowTitle().toStdString();
    // With this hint Qt drops its default title bar buttons, so the close button has to be
    // requested by its own flag.
    EXPECT_TRUE(f & Qt::CustomizeWindowHint) << w->windowTitle().toStdString();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint) << w->windowTitle().toStdString();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint) << w->windowTitle().toStdString();
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint) << w->windowTitle().toStdString();
}

} // namespace

// Qt's own dialogs and menus speak Italian like the rest of the program.
TEST(Aspetto, IDialoghiDiQtSonoInItaliano)
{
    QPrinter stampante;
    QPrintDialog d(&stampante);
    const QStringList pulsanti = testi(d.findChildren<QAbstractButton*>());
    EXPECT_TRUE(pulsanti.contains(QStringLiteral("Stam&pa"))) << pulsanti.join('|').toStdString();
    EXPECT_TRUE(pulsanti.contains(QStringLiteral("P&roprietà")))
        << pulsanti.join('|').toStdString();
    EXPECT_TRUE(pulsanti.contains(QStringLiteral("Annulla"))) << pulsanti.join('|').toStdString();
    // contains() matches whole captions, ampersand included, so the English words are tried with
    // and without their access key.
    for (const char* inglese : { "&Print", "Print", "Cancel", "&Properties", "Properties" })
        EXPECT_FALSE(pulsanti.contains(QLatin1String(inglese))) << inglese;

    QMdiArea area;
    QMdiSubWindow* figlia = area.addSubWindow(new QWidget);
    QStringList voci;
    for (const QAction* a : figlia->systemMenu()->actions())
        if (!a->isSeparator()) voci << a->text();
    for (const char* inglese : { "&Restore", "&Move", "Mi&nimize", "&Close" })
        EXPECT_FALSE(voci.contains(QLatin1String(inglese))) << voci.join('|').toStdString();
    EXPECT_TRUE(voci.contains(QStringLiteral("&Chiudi"))) << voci.join('|').toStdString();
}

// The program's own icon, at the sizes windows use, is the application's: top-level and child
// windows carry it unless they set their own.
TEST(Aspetto, OgniFinestraPortaLIconaDelProgramma)
{
    const QIcon icona = QApplication::windowIcon();
    ASSERT_FALSE(icona.isNull());
    // A QIcon may return a smaller pixmap than the one requested, so an exact size shows that the
    // icon can really supply it.
    for (const int lato : { 16, 32, 48 })
        EXPECT_EQ(icona.pixmap(lato, lato).size(), QSize(lato, lato)) << lato;
    const QImage immagine = icona.pixmap(32, 32).toImage();
    // Compares the centre with a point near the corner: a blank or single-colour image would give
    // the same colour at both.
    EXPECT_NE(immagine.pixelColor(16, 16), immagine.pixelColor(1, 1)) << "something is drawn";

    QWidget finestra;
    // Copies of one icon share their cacheKey(), so equal keys show that the window took the
    // application's icon and not merely a similar one.
    EXPECT_EQ(finestra.windowIcon().cacheKey(), icona.cacheKey());
    QMdiArea area;
    QMdiSubWindow* figlia = area.addSubWindow(new QWidget);
    EXPECT_EQ(figlia->windowIcon().cacheKey(), icona.cacheKey());
    EXPECT_FALSE(aspetto::IconaProgramma().isNull());
}

TEST(Aspetto, LIconaDelTemaCÈ)
{
    for (const char* nome : { "application-exit", "edit-find", "accessories-calculator" }) {
        const QIcon i = aspetto::IconaTema(QLatin1String(nome));
        EXPECT_FALSE(i.isNull()) << nome;
        // The icon must still report the theme name it was requested by, besides not being null.
        EXPECT_EQ(i.name(), QLatin1String(nome));
    }
}

// A window opens wide enough for its whole caption: a dialog, a child window, a message box.
TEST(Aspetto, LaFinestraÈLargaQuantoIlSuoTitolo)
{
    const QString titolo = QStringLiteral("Errore durante operazione sugli archivi, molto lungo");
    QDialog d;
    d.setWindowTitle(titolo);
    // An empty layout needs hardly any room, so the width has to come from the caption.
    new QVBoxLayout(&d);
    d.show();
    EXPECT_GE(d.width(), aspetto::LarghezzaTitolo(&d));
    QDialog fisso;
    fisso.setWindowTitle(titolo);
    // A fixed size sets minimum and maximum together. Widening the window must move both, or it
    // would become resizable, and must leave the height at 80.
    fisso.setFixedSize(120, 80);
    fisso.show();
    EXPECT_GE(fisso.width(), aspetto::LarghezzaTitolo(&fisso)) << "a fixed window, only wider";
    EXPECT_EQ(fisso.minimumWidth(), fisso.maximumWidth());
    EXPECT_EQ(fisso.height(), 80);

    QMdiArea area;
    area.resize(1000, 600);
    auto* contenuto = new QWidget;
    contenuto->setWindowTitle(titolo);
    contenuto->resize(50, 50);
    QMdiSubWindow* figlia = area.addSubWindow(contenuto);
    area.show();
    figlia->show();
    EXPECT_GE(figlia->width(), aspetto::LarghezzaTitolo(figlia));
    // Strictly wider than the text alone: the required width also counts room beside the caption.
    EXPECT_GT(
        aspetto::LarghezzaTitolo(figlia), QFontMetrics(figlia->font()).horizontalAdvance(titolo));

    BoxVeri veri;
    ModaleProva m;
    int larghezza = 0, serve = 0;
    m.quandoAperta([&](QWidget* box) {
        // Measured while the box is open and kept in locals, so that nothing uses the pointer
        // after MsgBox returns.
        larghezza = box->width();
        serve = aspetto::LarghezzaTitolo(box);
        soloChiusura(box);
    });
    MsgBox(QStringLiteral("DISCO PIENO"), vbCritical, titolo);
    EXPECT_GE(larghezza, serve);
}

// Modal windows and message boxes cannot be minimised or maximised: only the close box.
TEST(Aspetto, LeFinestreModaliHannoSoloLaChiusura)
{
    ModaleProva m;
    m.quandoAperta([](QWidget* w) { soloChiusura(w); });
    m.quandoAperta([](QWidget* w) { soloChiusura(w); });
    QDialog d;
    d.setWindowTitle(QStringLiteral("Dialogo"));
    MostraModale(&d);
    // A bare QWidget is not a Qt::Dialog, which soloChiusura demands, so here MostraModale has to
    // supply both the type and the buttons.
    QWidget semplice;
    semplice.setWindowTitle(QStringLiteral("Finestra"));
    MostraModale(&semplice);
    EXPECT_EQ(m.finestre().size(), 2);
}

// A window manager that shows the buttons all the same: the modal window comes straight back.
TEST(Aspetto, UnaFinestraModaleRidottaAIconaTornaSubito)
{
    ModaleProva m;
    Qt::WindowStates stati[2];
    m.quandoAperta([&](QWidget* w) {
        w->setWindowState(Qt::WindowMinimized);
        // The wait runs the event loop, so that the change and its undoing are both over before
        // the state is read.
        QTest::qWait(20);
        stati[0] = w->windowState();
        w->setWindowState(Qt::WindowMaximized);
        QTest::qWait(20);
        stati[1] = w->windowState();
    });
    QDialog d;
    d.setWindowTitle(QStringLiteral("Scelta"));
    new QVBoxLayout(&d);
    MostraModale(&d);
    EXPECT_EQ(stati[0], Qt::WindowNoState);
    EXPECT_EQ(stati[1], Qt::WindowNoState);
}
