/*
 * Checks that the help module opens its file at the right topic, called directly or through F1 in
 * an MDI child window. The fixture replaces the opening function with one that appends the URL to
 * a list, so the tests read there what would have been opened. Opener and file name outlive a
 * test, so both are put back at its end.
 */
#include "piattaforma/aiuto.h"
#include "support/risponditore.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

class Aiuto : public ::testing::Test {
protected:
    void SetUp() override
    {
        aiuto::ImpostaApertura([this](const QUrl& u) { aperture.append(u); });
    }
    void TearDown() override
    {
        // The recording function captures the fixture, so it must not stay installed once the
        // fixture is destroyed.
        aiuto::ImpostaApertura({});
        aiuto::ImpostaFile(QString());
    }

    QList<QUrl> aperture;
};

TEST_F(Aiuto, ApreIlFileAllArgomento)
{
    aiuto::Apri(5);
    EXPECT_TRUE(aperture.isEmpty()) << "no help file named yet";

    aiuto::ImpostaFile(QStringLiteral("/opt/zelvo/zelvo95.hlp"));
    aiuto::Apri(39);
    aiuto::Apri(0);
    ASSERT_EQ(aperture.size(), 2);
    EXPECT_EQ(aperture[0].toLocalFile(), QStringLiteral("/opt/zelvo/zelvo95.hlp"));
    EXPECT_EQ(aperture[0].fragment(), QStringLiteral("39"));
    EXPECT_EQ(aperture[1].toLocalFile(), QStringLiteral("/opt/zelvo/zelvo95.hlp"));
    EXPECT_FALSE(aperture[1].hasFragment()) << "0 is the contents";
}

TEST_F(Aiuto, F1NellaFinestraFigliaConIlFuoco)
{
    aiuto::ImpostaFile(QStringLiteral("/opt/zelvo/zelvo95.hlp"));
    QMainWindow principale;
    auto* area = new QMdiArea;
    principale.setCentralWidget(area);
    QLineEdit* campi[2];
    for (int i = 0; i < 2; ++i) {
        auto* figlia = new QWidget;
        campi[i] = new QLineEdit(figlia);
        (new QVBoxLayout(figlia))->addWidget(campi[i]);
        aiuto::Imposta(figlia, i == 0 ? 39 : 12);
        area->addSubWindow(figlia)->show();
    }
    mostraAttiva(&principale);

    // The child created last goes first, so the topics must come as 12, then 39: they follow the
    // focus, not the order of creation.
    for (int i : { 1, 0 }) {
        area->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(campi[i]->parentWidget()->parentWidget()));
        campi[i]->setFocus();
        QTest::keyClick(campi[i], Qt::Key_F1);
    }
    ASSERT_EQ(aperture.size(), 2);
    EXPECT_EQ(aperture[0].fragment(), QStringLiteral("12"));
    EXPECT_EQ(aperture[1].fragment(), QStringLiteral("39"));
}
