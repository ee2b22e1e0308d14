// The customer and supplier registration windows: "&Registra" pressed with its access key while
// the name's own check refuses it.

#include "conti/RCLIENTE.h"
#include "conti/regforn.h"
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

class AnagraficaTasti : public AziendaScelta {
protected:
    void TearDown() override
    {
        delete w.data();
        AziendaScelta::TearDown();
    }

    QPointer<Anagrafica> w;
};

TEST_F(AnagraficaTasti, UnNomeGiaRegistratoSiSegnalaUnaVoltaSola)
{
    for (const bool cliente : { true, false }) {
        SCOPED_TRACE(cliente ? "RCLIENTE" : "regforn");
        delete w.data();
        w = cliente ? static_cast<Anagrafica*>(new RCLIENTE) : new regforn;
        mostraAttiva(w);
        const qint32 conto = contatore(QStringLiteral("conto")).numero;
        RisponditoreProva box;
        ASSERT_EQ(tastiera::fuoco(), w->text1);
        tastiera::scrivi(QStringLiteral("Crediti"));
        tastiera::alt(Qt::Key_R);
        EXPECT_EQ(box.testi(), QStringList { QStringLiteral("Già registrato") });
        EXPECT_EQ(tastiera::fuoco(), w->text1);
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
    }
}

// In the main window's area: "&Annulla" pressed and let go of off it, then Tab, which wraps round
// the window onto the tab strip "Anagrafica". The name is checked on the way, and "&Registra"
// registers nothing past it.
TEST_F(AnagraficaTasti, UnNomeGiaRegistratoSiControllaAncheGirandoSulleSchede)
{
    for (const bool cliente : { true, false }) {
        SCOPED_TRACE(cliente ? "RCLIENTE" : "regforn");
        MDIForm1 principale;
        w = cliente ? static_cast<Anagrafica*>(new RCLIENTE) : new regforn;
        principale.area()->addSubWindow(w);
        mostraAttiva(&principale);
        const qint32 conto = contatore(QStringLiteral("conto")).numero;
        RisponditoreProva box;
        ASSERT_EQ(tastiera::fuoco(), w->text1);
        tastiera::scrivi(QStringLiteral("Crediti"));
        tastiera::premiELasciaFuori(w->Command2);
        EXPECT_TRUE(box.testi().isEmpty());
        tastiera::tab();
        EXPECT_EQ(box.testi(), QStringList { QStringLiteral("Già registrato") });
        EXPECT_EQ(tastiera::fuoco(), w->text1);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(box.testi().size(), 2);
        EXPECT_EQ(tastiera::fuoco(), w->text1);
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
    }
}

} // namespace
