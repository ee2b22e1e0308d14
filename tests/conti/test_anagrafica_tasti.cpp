// The customer and supplier registration windows: "&Registra" pressed with its access key while
// the name's own check refuses it.

#include "conti/RCLIENTE.h"
#include "conti/regforn.h"
#include "piattaforma/campi.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QPointer>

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

} // namespace
