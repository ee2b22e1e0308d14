#include "scadenzari/REGSCA.h"

#include "piattaforma/controlli/campi.h"
#include "scadenzari.h"
#include "support/finestraprincipale.h"
#include "support/uscitarifiutata.h"

#include <QPushButton>

#include <optional>

namespace {

class NumeroFattura : public ScadenzeProva {
protected:
    void TearDown() override
    {
        principale.reset();
        ScadenzeProva::TearDown();
    }

    std::optional<PrincipaleProva> principale;
};

} // namespace

// An invoice number wider than the keys hold, and "&Registra": a beep, and the number stays
// refused as its box is left, every way, with nothing written, until it is typed over; then the
// instalment is written with it.
TEST_F(NumeroFattura, UnNumeroTroppoGrandeNonSiLasciaFinCheNonECorretto)
{
    principale.emplace();
    REGSCA* w = principale->apri<REGSCA>("ss1", "REGSCA");
    ASSERT_NE(w, nullptr);
    tastiera::tabFino(w->text1);
    tastiera::campo(QStringLiteral("Rossi Spa"));
    ASSERT_EQ(tastiera::fuoco(), w->Text10);
    tastiera::tab();
    for (const char* campo : { "100000", "1001", "1000", "2802" })
        tastiera::campo(QLatin1String(campo));
    ASSERT_EQ(tastiera::fuoco(), w->Command1);

    std::vector<tastiera::Pressione> vie { { "clic su Registra",
        [w] { QTest::mouseClick(w->Command1, Qt::LeftButton); } } };
    for (const tastiera::Pressione& via : uscita::vie(w->text4)) vie.push_back(via);
    uscita::rifiutatoOgniVolta(vie, risponditore, w->text2, { RisponditoreProva::kBeep }, [&] {
        EXPECT_EQ(w->text2->text(), QStringLiteral("100000"));
        EXPECT_TRUE(tutte<RecSd>(Scadenzario::Sd).isEmpty()) << "nothing written";
    });

    uscita::riscrivi(QStringLiteral("99999"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.sequenza().size(), qsizetype(vie.size()));
    const auto scritte = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(scritte.size(), 1);
    EXPECT_TRUE(scritte.first().second.nfatt.endsWith(QStringLiteral("99999")))
        << scritte.first().second.nfatt.toStdString();
    EXPECT_EQ(scritte.first().second.dscad, QStringLiteral("20010228"));
}
