/*
 * Checks two helpers for a QComboBox: combo::Aggiungi adds an entry without selecting it, and
 * combo::SuClic runs a handler once for each selection, made by the program or by the user. The
 * fixture's handler logs the current text, so a test sees both how often it ran and on which
 * entry.
 */
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/messaggi.h"
#include "support/risponditore.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

class Combo : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo::SuClic(&lista, [this] { clic << lista.currentText(); });
    }

    QComboBox lista;
    QStringList clic;
};

TEST_F(Combo, AggiungereNonSeleziona)
{
    for (const char* voce : { "uno", "due", "tre" })
        combo::Aggiungi(&lista, QString::fromLatin1(voce));
    EXPECT_EQ(lista.count(), 3);
    // A plain QComboBox selects the first entry added to an empty list, which would count as a
    // click nobody made.
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_TRUE(clic.isEmpty());

    lista.setCurrentIndex(1);
    combo::Aggiungi(&lista, QStringLiteral("quattro"));
    EXPECT_EQ(lista.currentIndex(), 1) << "a selection stays";
}

TEST_F(Combo, OgniSelezioneUnClic)
{
    for (const char* voce : { "uno", "due", "tre" })
        combo::Aggiungi(&lista, QString::fromLatin1(voce));
    mostraAttiva(&lista);

    lista.setCurrentIndex(0);
    EXPECT_EQ(clic, QStringList { "uno" }) << "the program selects";
    QTest::keyClick(&lista, Qt::Key_Down);
    EXPECT_EQ(clic, (QStringList { "uno", "due" })) << "the user selects: once";
    // Lets anything still queued run, so that a late second call for the same key would show up in
    // the next check.
    QCoreApplication::processEvents();
    // Choosing the current entry again emits activated without changing the index, and must still
    // count.
    emit lista.activated(lista.currentIndex());
    EXPECT_EQ(clic, (QStringList { "uno", "due", "due" })) << "the same entry again";
    lista.clear();
    EXPECT_EQ(clic.size(), 3) << "emptying the list is no selection";
}

// A handler that shows a box runs the event loop while the box waits for its answer: the user's
// choice still runs it once.
TEST(ComboConBox, UnaSceltaCheMostraUnBoxUnClic)
{
    QComboBox lista;
    int clic = 0;
    combo::SuClic(&lista, [&clic] {
        ++clic;
        MsgBox(QStringLiteral("Attenzione"), vbExclamation);
    });
    for (const char* voce : { "uno", "due" }) combo::Aggiungi(&lista, QString::fromLatin1(voce));
    mostraAttiva(&lista);
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::keyClick(&lista, Qt::Key_Down);
    EXPECT_EQ(clic, 1);
    EXPECT_EQ(m.finestre().size(), 1);
}
