/*
 * Drives the pop1 context menu over live widgets: a small mask with two text fields, a numeric
 * field and a button sits in the MDI area of an MDIForm1. The cases set a focus and a selection,
 * right-click a control, then look at the enabled items, the field texts and the clipboard. What
 * they pin down is that the items follow the control with the focus, whichever control was
 * clicked. The fixture's helper works the menu from a queued timer, so that a case reads as a
 * plain sequence of calls.
 */
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "support/risponditore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class Maschera : public QWidget {
public:
    Maschera()
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(text1);
        l->addWidget(text2);
        l->addWidget(importo);
        l->addWidget(Command1);
    }

    // These initialisers run before the constructor's body, so the layout finds the four controls
    // already made.
    CampoTesto* text1 = new CampoTesto(this);
    CampoTesto* text2 = new CampoTesto(this);
    CampoNumero* importo = new CampoNumero(this);
    QPushButton* Command1 = new QPushButton(QStringLiteral("&Registra"), this);
};

class Pop1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The MDI area takes ownership of the mask, which is why the fixture never deletes w.
        f.area()->addSubWindow(w);
        mostraAttiva(&f);
        w->text1->setText(QStringLiteral("abcd"));
        w->text2->setText(QStringLiteral("xyz"));
        w->text1->setFocus();
        // The clipboard belongs to the whole process, so text left by an earlier test would
        // otherwise be pasted here.
        QGuiApplication::clipboard()->clear();
    }

    // Right-clicks the control and, once pop1 is open, notes which items are enabled and chooses
    // the item named (none: the menu is closed with Esc).
    QStringList clicDestroEScegli(QWidget* controllo, const char* voce = nullptr)
    {
        QStringList abilitate;
        bool aperto = false;
        // Queued before the click, so that it fires while the menu is open. It writes to locals by
        // reference and therefore has to run before this function returns; the check on aperto
        // right after the click relies on that.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            aperto = true;
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator() && a->isEnabled()) abilitate.append(a->text());
            }
            if (voce) {
                QAction* a = menu->findChild<QAction*>(QLatin1String(voce));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            }
            // A click on a disabled item leaves a menu open, so Esc covers that case as well as
            // the one with no item named.
            if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Escape);
        });
        clicDestro(controllo);
        EXPECT_TRUE(aperto) << "pop1 did not open";
        // The offscreen platform leaves no window active once a pop-up has closed; a desktop
        // gives the activation back to the window.
        f.activateWindow();
        QCoreApplication::processEvents();
        return abilitate;
    }

    MDIForm1 f;
    Maschera* w = new Maschera;
};

const QStringList kTutte = { "Taglia", "Copia", "Incolla", "Seleziona tutto" };
const QStringList kSenzaSelezione = { "Incolla", "Seleziona tutto" };

} // namespace

TEST_F(Pop1, TagliaECopiaSeguonoLaSelezioneDelControlloColFocus)
{
    EXPECT_EQ(clicDestroEScegli(w->text1), kSenzaSelezione);
    w->text1->setSelection(1, 2);
    EXPECT_EQ(clicDestroEScegli(w->text1), kTutte);
    // importo has no part in the result: Taglia and Copia are enabled because "bc" is still
    // selected in text1.
    EXPECT_EQ(clicDestroEScegli(w->importo), kTutte) << "the focus stays in text1";
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    // A control without a selection: both enabled.
    w->Command1->setFocus();
    EXPECT_EQ(clicDestroEScegli(w->text2), kTutte);
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
}

TEST_F(Pop1, LeVociAgisconoSulControlloColFocus)
{
    w->text1->setSelection(1, 2);
    clicDestroEScegli(w->text1, "popcopia");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_EQ(w->text1->text(), QStringLiteral("abcd"));

    // Right-clicked elsewhere, the item still acts on text1.
    clicDestroEScegli(w->text2, "Poptaglia");
    EXPECT_EQ(w->text1->text(), QStringLiteral("ad"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("xyz"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));

    // Selects the "d" of "ad"; pasting "bc" over it gives "abc".
    w->text1->setSelection(1, 1);
    clicDestroEScegli(w->text1, "popincolla");
    EXPECT_EQ(w->text1->text(), QStringLiteral("abc"));

    clicDestroEScegli(w->text1, "popseleziona");
    EXPECT_EQ(w->text1->selectedText(), QStringLiteral("abc"));
}

TEST_F(Pop1, IncollaSenzaTestoNegliAppuntiCancellaLaSelezione)
{
    // SetUp left the clipboard empty, so "bc" is replaced with nothing and "abcd" becomes "ad".
    w->text1->setSelection(1, 2);
    clicDestroEScegli(w->text1, "popincolla");
    EXPECT_EQ(w->text1->text(), QStringLiteral("ad"));
}

TEST_F(Pop1, SelezionaTuttoSuUnCampoVuotoNonSelezionaNulla)
{
    w->text1->clear();
    clicDestroEScegli(w->text1, "popseleziona");
    EXPECT_FALSE(w->text1->hasSelectedText());

    // Copia with a button in focus empties the clipboard and puts nothing on it.
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    w->Command1->setFocus();
    clicDestroEScegli(w->text1, "popcopia");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(w->text1->text(), QString());
}

TEST_F(Pop1, NelCampoNumericoIncollaSoloNumeri)
{
    w->importo->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    clicDestroEScegli(w->importo, "popincolla");
    EXPECT_EQ(w->importo->text(), QString());
    // The refused "12a" left the field empty, so this paste stands alone; its dot is read as a
    // thousands separator, giving 1936.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.936"));
    clicDestroEScegli(w->importo, "popincolla");
    EXPECT_EQ(w->importo->Value(), 1936);
}
