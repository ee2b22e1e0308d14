/*
 * Checks the texts, font, icon and width of the information window, and that its OK button closes
 * it.
 */
#include "piattaforma/controlli/aspetto.h"
#include "shell/primo.h"
#include "support/risponditore.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Informazioni, MostraNomeEVersioneESiChiudeConOK)
{
    // A QPointer turns null if the window deletes itself on closing. The check after the click and
    // the final delete thus hold whether OK destroys the window or only hides it.
    QPointer<primo> finestra(new primo);
    mostraAttiva(finestra);
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Informazioni su Zelvo III "));
    EXPECT_EQ(finestra->Label1->text(), QStringLiteral("Zelvo III "));
    EXPECT_EQ(finestra->Label1->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(finestra->Label12->text(), QStringLiteral("Contabilità Dezidizud"));
    EXPECT_EQ(finestra->Label2->text(), QStringLiteral("Versione 3.0.11"));
    EXPECT_EQ(finestra->Command1->text(), QStringLiteral("OK"));
    EXPECT_EQ(finestra->Picture1->pixmap().size(), QSize(32, 32)) << "the program's icon";
    EXPECT_GE(finestra->width(), aspetto::LarghezzaTitolo(finestra)) << "the whole caption";
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_FALSE(finestra && finestra->isVisible());
    delete finestra.data();
}
