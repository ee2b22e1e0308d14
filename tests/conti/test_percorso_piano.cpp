/*
 * Takes one sub-account through its whole life in the windows opened from the main window's menu:
 * registered with its two parents, found and viewed, renamed, then deleted. The steps form a
 * single test because each works on the record the one before it left. The fixture keeps the main
 * window active, finds each child window by its name, and drives the modal windows with handlers
 * set before the key or click that opens them.
 */
#include "conti/RPC.h"
#include "conti/VARPC.h"
#include "conti/VISPC.h"
#include "conti/anpc.h"
#include "conti/anpc1.h"
#include "conti/piano.h"
#include "conti/ricerche.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/azienda.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class PercorsoPiano : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        rParam.maxricerca = 30;
        mostraAttiva(&principale);
    }
    void TearDown() override
    {
        principale.area()->closeAllSubWindows();
        // Widgets closed with deleteLater are destroyed only when this event is delivered; sending
        // it here makes them go before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rParam = RecParam();
        AziendaScelta::TearDown();
    }

    // Gives null both when no window of that name is open and when its widget is not a W, so
    // callers assert on the result.
    template <class W> W* apri(const char* voce, const char* nome)
    {
        menu::Clic(QLatin1String(voce));
        QMdiSubWindow* s = menu::Aperta(QLatin1String(nome));
        return s ? qobject_cast<W*>(s->widget()) : nullptr;
    }
    // F5 in the field, then the line that starts with scelta picked with Enter.
    void cerca(QLineEdit* campo, const QString& testo, const QString& scelta)
    {
        campo->setFocus();
        campo->setText(testo);
        ModaleProva m;
        // An ASSERT that fails in this handler leaves only the lambda: the failure is recorded,
        // but the test goes on after `cerca`.
        m.quandoAperta([&](QWidget* f) {
            auto* r = qobject_cast<FinestraRicerca*>(f);
            ASSERT_NE(r, nullptr);
            const int riga = int(r->List1->righe().indexOf(scelta));
            ASSERT_GE(riga, 0);
            r->List1->setCurrentRow(riga);
            QTest::keyClick(r->List1, Qt::Key_Return);
        });
        QTest::keyClick(campo, Qt::Key_F5);
        // The offscreen platform gives the focus back to no window by itself.
        mostraAttiva(&principale);
        campo->setFocus();
    }

    MDIForm1 principale;
};

} // namespace

TEST_F(PercorsoPiano, RegistrareTrovareVedereCambiareEAnnullareDaiMenu)
{
    RPC* r = apri<RPC>("md1", "RPC");
    ASSERT_NE(r, nullptr);
    r->Option1->click();
    r->text1->setText(QStringLiteral("Immobilizzazioni"));
    QTest::mouseClick(r->Command1, Qt::LeftButton);
    // The parent saved a moment ago must already be in the list of the same open window; if it
    // were missing, indexOf would give -1 and no row would be current.
    r->option2->click();
    r->List1->setCurrentRow(int(r->List1->righe().indexOf(QStringLiteral("Immobilizzazioni"))));
    r->text1->setText(QStringLiteral("Fabbricati"));
    QTest::mouseClick(r->Command1, Qt::LeftButton);
    r->Option3->click();
    r->List2->setCurrentRow(int(r->List2->righe().indexOf(QStringLiteral("Fabbricati"))));
    r->text1->setText(QStringLiteral("Capannone"));
    r->text6->setText(QStringLiteral("1000000"));
    QTest::mouseClick(r->Command1, Qt::LeftButton);
    QTest::mouseClick(r->Command3, Qt::LeftButton);
    EXPECT_EQ(numeroDi(QStringLiteral("Capannone")), QStringLiteral("00053"));

    VISPC* v = apri<VISPC>("md3", "VISPC");
    ASSERT_NE(v, nullptr);
    cerca(v->text1, QStringLiteral("Cap"), QStringLiteral("Capannone"));
    EXPECT_EQ(v->Label4->text(), QStringLiteral("Immobilizzazioni"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("Fabbricati"));
    EXPECT_EQ(v->Label18->text(), QStringLiteral("1.000.000"));
    QTest::keyClick(v->text1, Qt::Key_Escape);

    VARPC* c = apri<VARPC>("md2", "VARPC");
    ASSERT_NE(c, nullptr);
    cerca(c->text7, QStringLiteral("Cap"), QStringLiteral("Capannone"));
    // Leaving the name's box is what loads the account, so text1 can be checked and changed only
    // after this Tab.
    QTest::keyClick(c->text7, Qt::Key_Tab);
    EXPECT_EQ(c->text1->text(), QStringLiteral("Capannone"));
    c->text1->setText(QStringLiteral("Capannone industriale"));
    QTest::mouseClick(c->Command1, Qt::LeftButton);
    // The new name must lead to the number given at registration, 00053: the entry was changed,
    // not added a second time.
    EXPECT_EQ(numeroDi(QStringLiteral("Capannone industriale")), QStringLiteral("00053"));
    QTest::mouseClick(c->Command3, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(voce(QStringLiteral("00053")), std::nullopt);
    // The 1000000 typed at registration is cleared straight in the record, on a copy that keeps
    // the other fields, so the deletion starts from an account without a balance.
    RecPc senzaSaldo = *voce(QStringLiteral("00053"));
    senzaSaldo.saldoiniz = senzaSaldo.saldo = 0;
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00053"), senzaSaldo, 2), 0);
    // Handlers are nested as the windows are: the menu opens anpc, whose handler types the name
    // and presses Command1, and that opens anpc1, confirmed by the inner handler. Each is set
    // before the click that needs it.
    ModaleProva m;
    m.quandoAperta([](QWidget* f) {
        auto* a = qobject_cast<anpc*>(f);
        ASSERT_NE(a, nullptr);
        a->text1->setText(QStringLiteral("Capannone industriale"));
        ModaleProva conferma;
        conferma.quandoAperta([](QWidget* c) {
            QTest::mouseClick(qobject_cast<anpc1*>(c)->Command1, Qt::LeftButton);
        });
        QTest::mouseClick(a->Command1, Qt::LeftButton);
    });
    menu::Clic(QStringLiteral("md4"));
    EXPECT_EQ(numeroDi(QStringLiteral("Capannone industriale")), QString());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
