#include "chiusure.h"

#include "fineanno/BAP.h"
#include "fineanno/CHE.h"
#include "fineanno/CHP.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/archivi.h"
#include "support/tastiera.h"
#include "support/uscitarifiutata.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QStringList kNonValida { RisponditoreProva::kBeep,
    QStringLiteral("La data inserita non è valida") };

class DataChiusura : public ChiusureProva { };

} // namespace

// A date that is none, or not of the working year, and Enter on OK: its box, and the date stays
// refused as the field is left, every way, with the date typed on screen and nothing written,
// until it is typed over; then OK makes the step on that date.
TEST_F(DataChiusura, UnaDataRifiutataNonSiLasciaFinCheNonECorretta)
{
    const struct {
        const char* nome;
        std::function<FinestraChiusura*()> crea;
        QString RecCt::*marca;
        const char* data; // typed over the date field
        const char* mostrata;
        const char* transito; // typed into the transit field before OK; nullptr keeps it
    } casi[] = {
        { "CHE", [] { return new CHE; }, &RecCt::chiusuraeco, "31132001", "31/13/2001", nullptr },
        { "CHP", [] { return new CHP; }, &RecCt::chiusurapat, "31122000", "31/12/2000", nullptr },
        { "BAP", [] { return new BAP; }, &RecCt::apertura, "30022001", "30/02/2001",
            "Bilancio di apertura" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList prima = istantanea();
        RisponditoreProva r;
        const std::unique_ptr<FinestraChiusura> finestra(c.crea());
        FinestraChiusura* w = finestra.get();
        mostraAttiva(w);
        ASSERT_EQ(tastiera::fuoco(), w->TEXT1);
        if (c.transito) {
            // The opening entry refuses the untouched date as it is left: a date first.
            tastiera::campo(QStringLiteral("0101"));
            tastiera::tab();
            ASSERT_EQ(tastiera::fuoco(), w->text2);
            tastiera::scrivi(QString::fromUtf8(c.transito));
            QTest::mouseClick(w->TEXT1, Qt::LeftButton, {}, QPoint(4, w->TEXT1->height() / 2));
            ASSERT_EQ(tastiera::fuoco(), w->TEXT1);
        }
        uscita::riscrivi(QLatin1String(c.data));
        const QString mostrata = QLatin1String(c.mostrata);
        ASSERT_EQ(w->TEXT1->Text(), mostrata);

        std::vector<tastiera::Pressione> vie { { "Invio", [] { tastiera::invio(); } } };
        for (const tastiera::Pressione& via : uscita::vie(w->text3)) vie.push_back(via);
        uscita::rifiutatoOgniVolta(vie, r, w->TEXT1, kNonValida, [&] {
            EXPECT_EQ(w->TEXT1->Text(), mostrata);
            EXPECT_FALSE(w->isHidden());
            EXPECT_EQ(istantanea(), prima);
            EXPECT_TRUE((stato().*c.marca).isEmpty());
        });

        uscita::riscrivi(QStringLiteral("31122001"));
        const QStringList rifiutata = r.sequenza();
        tastiera::invio();
        EXPECT_TRUE(w->isHidden()) << "the step made";
        EXPECT_FALSE(r.sequenza().mid(rifiutata.size()).contains(RisponditoreProva::kBeep))
            << "nothing refused: " << r.sequenza().join(u" / ").toStdString();
        EXPECT_EQ(stato().*c.marca, QStringLiteral("n"));
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_FALSE(righe.isEmpty());
        EXPECT_EQ(righe.last().second.datareg, QStringLiteral("20011231"));
    }
}
