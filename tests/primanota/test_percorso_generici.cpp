/*
 * Opens the generic movement window from the main window's menu, fills it, saves it and reads the
 * journal back. The fixture supplies the date, the search limit and a visible main window; the
 * test then goes through menu, search window and button in the order a user would. The search is
 * answered by a handler that ModaleProva runs while that window is open.
 */
#include "archivi.h"
#include "finestra.h"

#include "conti/RPC.h"
#include "conti/ricerche.h"
#include "piattaforma/controlli/lista.h"
#include "primanota/generici/MCMG.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "support/azienda.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class PercorsoGenerici : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        rParam.maxricerca = 30;
        mostraAttiva(&principale);
    }
    void TearDown() override
    {
        principale.area()->closeAllSubWindows();
        // Carries out the deletions still pending after the windows close, before the base class
        // takes down the company they work on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rParam = RecParam();
        AziendaScelta::TearDown();
    }

    MDIForm1 principale;
};

// From the menu item to the journal: the account found with F5 in the real search window.
TEST_F(PercorsoGenerici, MovimentoGenericoDalMenuAlGiornale)
{
    menu::Clic(QStringLiteral("mbb1"));
    QMdiSubWindow* s = menu::Aperta(QStringLiteral("MCMG"));
    ASSERT_NE(s, nullptr);
    auto* w = qobject_cast<MCMG*>(s->widget());
    ASSERT_NE(w, nullptr);
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    digita(w->conto[0], QStringLiteral("Iva a"));
    {
        ModaleProva m;
        // The handler has to be in place before F5 is pressed. It looks the account up by name, so
        // the test does not depend on its position in the list.
        m.quandoAperta([](QWidget* f) {
            auto* r = qobject_cast<FinestraRicerca*>(f);
            ASSERT_NE(r, nullptr);
            const int riga = int(r->List1->righe().indexOf(QStringLiteral("Iva acquisti")));
            ASSERT_GE(riga, 0);
            r->List1->setCurrentRow(riga);
            QTest::keyClick(r->List1, Qt::Key_Return);
        });
        QTest::keyClick(w->conto[0], Qt::Key_F5);
    }
    // The offscreen platform gives the focus back to no window by itself.
    mostraAttiva(&principale);
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Iva acquisti"));
    digita(w->dare[0], QStringLiteral("2500"));
    digitaRiga(w, 1, QStringLiteral("Iva vendite"), QString(), 0, 2500);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const auto righe = records<RecMc>(catalogo::mc);
    // The rows balance, 2500 in debit on 00011 against 2500 in credit on 00012.
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].second.conto, QStringLiteral("00011"));
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00012"));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    // "Nuovo sottoconto" shows the chart registration beside the entry window.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_NE(menu::Aperta(QStringLiteral("RPC")), nullptr);
    EXPECT_NE(menu::Aperta(QStringLiteral("MCMG")), nullptr);
}

} // namespace
