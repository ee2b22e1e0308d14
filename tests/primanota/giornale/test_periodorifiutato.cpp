#include "piattaforma/controlli/campi.h"
#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "stampe_prova.h"
#include "support/tastiera.h"
#include "support/uscitarifiutata.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList kNonValida { RisponditoreProva::kBeep,
    QStringLiteral("La data inserita non è valida") };

// A journal print window that prints a period, and its two date fields.
struct Periodo {
    QPointer<FinestraStampa> finestra;
    CampoData* dal = nullptr;
    CampoData* al = nullptr;
};

class PeriodoRifiutato : public ProvaStampeGiornale {
protected:
    void SetUp() override
    {
        ProvaStampeGiornale::SetUp();
        if (HasFatalFailure()) return;
        registrazione(QStringLiteral("20010301"), QStringLiteral("1"), 1000);
        registrazione(QStringLiteral("20010410"), QStringLiteral("2"), 2000);
    }

    // The general journal as a final print, or the journal listing; a print straight to the
    // printer. The focus is in "Dalla data:".
    Periodo apriFinestra(bool giornale)
    {
        Periodo p;
        QCheckBox* anteprima = nullptr;
        if (giornale) {
            auto* w = apri<STGC>("mc7", "STGC");
            if (!w) return p;
            p = { w, w->text1, w->text2 };
            anteprima = w->Check2;
            QTest::mouseClick(w->Check1, Qt::LeftButton);
            EXPECT_TRUE(w->Check1->isChecked());
        } else {
            auto* w = apri<STMC>("mb4", "STMC");
            if (!w) return p;
            p = { w, w->text1, w->text2 };
            anteprima = w->Check2;
        }
        if (anteprima->isChecked()) QTest::mouseClick(anteprima, Qt::LeftButton);
        QTest::mouseClick(p.dal, Qt::LeftButton, {}, QPoint(4, p.dal->height() / 2));
        return p;
    }
};

// "Alla data:" typed as no date of the working year, then OK: its box, and the date stays refused
// as the field is left, every way, until it is typed over; no print, no mark of a final print.
// Then OK prints the period on screen.
TEST_F(PeriodoRifiutato, LaDataFinaleRifiutataNonSiLasciaFinCheNonECorretta)
{
    const struct {
        const char* nome;
        bool giornale;
        const char* al; // typed over "Alla data:"
        const char* mostrata;
        bool conInvio; // OK pressed with Enter, else clicked
    } casi[] = {
        { "giornale, mese 13", true, "31132001", "31/13/2001", true },
        { "giornale, altro anno", true, "31032000", "31/03/2000", false },
        { "prima nota, 31 aprile", false, "31042001", "31/04/2001", true },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        segna(QStringLiteral("20010228"), 100);
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        vs.Azione(VsPrinter::InizioDoc);
        RisponditoreProva r;
        const Periodo p = apriFinestra(c.giornale);
        ASSERT_TRUE(p.finestra);
        ASSERT_EQ(tastiera::fuoco(), p.dal);
        tastiera::campo(QStringLiteral("0103"));
        ASSERT_EQ(tastiera::fuoco(), p.al);
        uscita::riscrivi(QString::fromLatin1(c.al));
        const QString mostrata = QString::fromLatin1(c.mostrata);
        ASSERT_EQ(p.al->Text(), mostrata);

        const auto invariato = [&] {
            EXPECT_EQ(p.al->Text(), mostrata);
            EXPECT_EQ(p.dal->Text(), QStringLiteral("01/03/2001"));
            EXPECT_TRUE(vs.TestoPagina(1).isEmpty()) << "nothing printed";
            EXPECT_EQ(segno().testo, QStringLiteral("20010228"));
            EXPECT_EQ(segno().numero, 100);
        };
        std::vector<tastiera::Pressione> vie { { "OK", [&] {
                                                    if (c.conInvio)
                                                        tastiera::invio();
                                                    else
                                                        QTest::mouseClick(
                                                            p.finestra->Command1, Qt::LeftButton);
                                                } } };
        for (const tastiera::Pressione& via : uscita::vie(p.dal)) vie.push_back(via);
        uscita::rifiutatoOgniVolta(vie, r, p.al, kNonValida, invariato);

        uscita::riscrivi(QStringLiteral("31032001"));
        ASSERT_EQ(p.al->Text(), QStringLiteral("31/03/2001"));
        QTest::mouseClick(p.finestra->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.finestra.isNull()) << "the window unloads after the print";
        EXPECT_EQ(r.boxes().size(), qsizetype(vie.size()));
        const QString stampato = vs.TestoPagina(1).join(QLatin1Char('\n'));
        EXPECT_TRUE(stampato.contains(QStringLiteral("01/03/2001")));
        EXPECT_FALSE(stampato.contains(QStringLiteral("10/04/2001"))) << "the period on screen";
        EXPECT_EQ(
            segno().testo, c.giornale ? QStringLiteral("20010331") : QStringLiteral("20010228"));
    }
}

// A date field left untouched, with OK pressed by Enter before it was left, is refused as no date;
// leaving it then puts in the date leaving always puts there (today in "Dalla data:", the start
// date in "Alla data:"), with no box, and OK prints that period.
TEST_F(PeriodoRifiutato, IlCampoIntattoRifiutatoDallOkPrendeLaDataUscendo)
{
    for (const bool fine : { false, true }) {
        SCOPED_TRACE(fine ? "Alla data" : "Dalla data");
        RisponditoreProva r;
        const Periodo p = apriFinestra(false);
        ASSERT_TRUE(p.finestra);
        if (fine) tastiera::campo(QStringLiteral("0103"));
        CampoData* intatto = fine ? p.al : p.dal;
        ASSERT_EQ(tastiera::fuoco(), intatto);
        ASSERT_EQ(intatto->Text(), QStringLiteral("__/__/2001"));
        tastiera::invio();
        EXPECT_EQ(r.sequenza(), kNonValida);
        EXPECT_EQ(tastiera::fuoco(), intatto);
        EXPECT_EQ(intatto->Text(), QStringLiteral("__/__/2001"));

        tastiera::tab();
        EXPECT_EQ(r.sequenza(), kNonValida) << "nothing told on the way out";
        EXPECT_EQ(intatto->Text(), fine ? QStringLiteral("01/03/2001") : gOggi);
        EXPECT_NE(tastiera::fuoco(), intatto);
        if (!fine) tastiera::campo(QStringLiteral("3006"));
        QTest::mouseClick(p.finestra->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.finestra.isNull()) << "the window unloads after the print";
        EXPECT_EQ(r.boxes().size(), 1);
    }
}

} // namespace
