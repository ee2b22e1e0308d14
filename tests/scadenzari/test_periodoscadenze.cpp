#include "scadenzari/STSCAD.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "scadenzari.h"
#include "support/finestraprincipale.h"
#include "support/uscitarifiutata.h"

#include <QPointer>
#include <QPushButton>

#include <optional>

namespace {

const QStringList kNonValida { RisponditoreProva::kBeep,
    QStringLiteral("La data inserita non è valida") };

class PeriodoScadenze : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        if (HasFatalFailure()) return;
        principale.emplace();
        scrivi(Scadenzario::Sd,
            {
                { "00000001", "100001", "20010110", "00060", 100000, "20010531" },
                { "00000002", "100002", "20010110", "00061", 1234567, "20010615" },
            });
    }
    void TearDown() override
    {
        principale.reset();
        ScadenzeProva::TearDown();
    }

    // The window with the focus in a date box, which it returns: "Dalla scadenza:" clicked, and
    // for the end box 1 June typed there and Tab. A page of its own on the surface: a print would
    // start another document.
    CampoData* casellaData(bool fine)
    {
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        vs.Azione(VsPrinter::InizioDoc);
        vs.RigaTesto(QStringLiteral("prima"));
        finestra = principale->apri<STSCAD>("ss4", "STSCAD");
        if (!finestra) return nullptr;
        clic(finestra->TEXT1);
        if (fine) tastiera::campo(QStringLiteral("0106"));
        CampoData* casella = fine ? finestra->text2 : finestra->TEXT1;
        EXPECT_EQ(tastiera::fuoco(), casella);
        return casella;
    }
    static void clic(QWidget* campo)
    {
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(4, campo->height() / 2));
    }
    // Nothing on the surface but the page put there before.
    static bool nienteStampato()
    {
        return ANTEP::Istanza().vsPrinter->TestoPagina(1)
            == QStringList { QStringLiteral("prima") };
    }
    // Enter prints the period on screen, from a day between 1 and 15 June to 30 June.
    void stampaGiugno()
    {
        const QStringList prima = risponditore.sequenza();
        tastiera::invio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(finestra.isNull()) << "the window unloads after the print";
        EXPECT_EQ(risponditore.sequenza(), prima);
        const QString stampato = ANTEP::Istanza().vsPrinter->TestoPagina(1).join(QLatin1Char('\n'));
        EXPECT_TRUE(stampato.contains(QStringLiteral("Bianchi Srl")));
        EXPECT_FALSE(stampato.contains(QStringLiteral("31/05/2001"))) << "the period on screen";
    }

    std::optional<PrincipaleProva> principale;
    QPointer<STSCAD> finestra;
};

} // namespace

// A date that is none, in either box, and Enter on OK: its box, and the date stays refused as the
// box is left, every way, with the date typed on screen and nothing printed, until it is typed
// over; then OK prints the period.
TEST_F(PeriodoScadenze, UnaDataNonValidaNonSiLasciaFinCheNonECorretta)
{
    for (const bool fine : { false, true }) {
        SCOPED_TRACE(fine ? "Alla scadenza" : "Dalla scadenza");
        CampoData* rifiutato = casellaData(fine);
        ASSERT_TRUE(rifiutato);
        STSCAD* w = finestra;
        uscita::riscrivi(QStringLiteral("31062001"));
        ASSERT_EQ(rifiutato->Text(), QStringLiteral("31/06/2001"));

        std::vector<tastiera::Pressione> vie { { "Invio", [] { tastiera::invio(); } } };
        for (const tastiera::Pressione& via : uscita::vie(fine ? w->TEXT1 : w->text2))
            vie.push_back(via);
        uscita::rifiutatoOgniVolta(vie, risponditore, rifiutato, kNonValida, [&] {
            EXPECT_EQ(rifiutato->Text(), QStringLiteral("31/06/2001"));
            if (fine) EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/06/2001"));
            EXPECT_TRUE(nienteStampato());
        });

        if (fine) {
            uscita::riscrivi(QStringLiteral("30062001"));
        } else {
            uscita::riscrivi(QStringLiteral("01062001"));
            tastiera::tab();
            tastiera::scrivi(QStringLiteral("3006"));
        }
        stampaGiugno();
    }
}

// A box left untouched, with Enter on OK before it was left, is refused as no date; leaving it then
// puts in the date leaving always puts there (today in the start box, the start date in the end
// box), with no box.
TEST_F(PeriodoScadenze, UnaCasellaIntattaRifiutataDallOkPrendeLaDataUscendo)
{
    for (const bool fine : { false, true }) {
        SCOPED_TRACE(fine ? "Alla scadenza" : "Dalla scadenza");
        CampoData* intatta = casellaData(fine);
        ASSERT_TRUE(intatta);
        STSCAD* w = finestra;
        ASSERT_EQ(intatta->Text(), QStringLiteral("__/__/2001"));
        const QStringList prima = risponditore.sequenza();
        tastiera::invio();
        EXPECT_EQ(risponditore.sequenza(), prima + kNonValida);
        EXPECT_EQ(tastiera::fuoco(), intatta);
        EXPECT_TRUE(nienteStampato());

        tastiera::tab();
        EXPECT_EQ(risponditore.sequenza(), prima + kNonValida) << "nothing told on the way out";
        EXPECT_EQ(intatta->Text(), fine ? QStringLiteral("01/06/2001") : gOggi);
        EXPECT_NE(tastiera::fuoco(), intatta);
        // The end box prepared afresh as it is entered.
        if (fine) clic(w->text2);
        ASSERT_EQ(tastiera::fuoco(), w->text2);
        tastiera::scrivi(QStringLiteral("3006"));
        stampaGiugno();
    }
}
