/*
 * Tests the checking of typed dates, their conversion between three text forms and the calendar
 * rules beneath. ControllaData receives the text by reference and may empty it, so its cases
 * compare both the verdict and the text left behind, and a test responder records the boxes and
 * beeps a rejection causes. ControllaDataAnno adds the limit of the working year, which it takes
 * from the global gAnnoLavoro.
 */
#include "archivio/date.h"
#include "archivio/globali.h"
#include "support/risponditore.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

struct CasoData {
    const char* testo;
    bool valida;
    const char* dopo; // the text as the check leaves it
};

// GoogleTest finds this overload through the namespace of CasoData and uses it to show the
// parameter as its text in failure messages.
void PrintTo(const CasoData& c, std::ostream* os)
{
    *os << '"' << c.testo << '"';
}

class DataDaControllare : public ::testing::TestWithParam<CasoData> {
protected:
    // GoogleTest builds a new fixture for each case, so the counts of boxes and beeps start from
    // zero every time.
    RisponditoreProva risposte;
};

TEST_P(DataDaControllare, ControllaData)
{
    const CasoData& caso = GetParam();
    QString testo = QString::fromUtf8(caso.testo);
    EXPECT_EQ(ControllaData(testo), caso.valida);
    EXPECT_EQ(testo, QString::fromUtf8(caso.dopo));
    if (caso.valida) {
        EXPECT_TRUE(risposte.boxes().isEmpty());
        EXPECT_EQ(risposte.beeps(), 0);
    } else {
        // Stops the test here if there is no box, because the next lines index the first one.
        ASSERT_EQ(risposte.boxes().size(), 1);
        EXPECT_EQ(risposte.boxes()[0].prompt, QStringLiteral("La data inserita non è valida"));
        EXPECT_EQ(risposte.boxes()[0].stile, 48);
        EXPECT_EQ(risposte.boxes()[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(risposte.beeps(), 1);
    }
}

// A text whose day is blank or 00 is emptied; other rejected texts stay as typed. The width must
// be exactly ten characters, so "1/05/2000" and the one with a trailing space fail, while
// "15-06-2000" passes because the separators need not be slashes. Years run from 1950 to 2050
// inclusive. That range alone would reject 29/02/1900, so the century rule is really tested under
// Calendario.
INSTANTIATE_TEST_SUITE_P(Casi, DataDaControllare,
    ::testing::Values(CasoData { "__/__/____", false, "" }, CasoData { "__/__/__", false, "" },
        CasoData { "__/__/2000", false, "" }, CasoData { "00/05/2000", false, "" },
        CasoData { "", false, "" }, CasoData { "1/05/2000", false, "1/05/2000" },
        CasoData { "01/0_/2000", false, "01/0_/2000" },
        CasoData { "29/02/1996", true, "29/02/1996" },
        CasoData { "29/02/2000", true, "29/02/2000" },
        CasoData { "29/02/2020", true, "29/02/2020" },
        CasoData { "29/02/1999", false, "29/02/1999" },
        CasoData { "29/02/1900", false, "29/02/1900" },
        CasoData { "30/02/2000", false, "30/02/2000" },
        CasoData { "31/04/2000", false, "31/04/2000" },
        CasoData { "31/06/2000", false, "31/06/2000" },
        CasoData { "31/09/2000", false, "31/09/2000" },
        CasoData { "31/11/2000", false, "31/11/2000" },
        CasoData { "32/01/2000", false, "32/01/2000" },
        CasoData { "01/13/2000", false, "01/13/2000" },
        CasoData { "01/00/2000", false, "01/00/2000" },
        CasoData { "31/05/2000", true, "31/05/2000" },
        CasoData { "01/01/1950", true, "01/01/1950" },
        CasoData { "31/12/2050", true, "31/12/2050" },
        CasoData { "31/12/1949", false, "31/12/1949" },
        CasoData { "01/01/2051", false, "01/01/2051" },
        CasoData { "15-06-2000", true, "15-06-2000" },
        CasoData { "1a/06/2000", false, "1a/06/2000" },
        CasoData { "15/06/2000 ", false, "15/06/2000 " }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique. The index
        // ensures the latter: "29/02/1996", the eighth case, becomes n7_29_02_1996.
        std::string nome = "n" + std::to_string(info.index) + "_";
        for (const char* c = info.param.testo; *c; ++c) nome += std::isdigit(*c) ? *c : '_';
        return nome;
    });

TEST(ControllaDataAnno, SoloLAnnoDiLavoro)
{
    // 15/06/2001 is a real date and fails only because of this year; it gets the same message as
    // an impossible one.
    gAnnoLavoro = QStringLiteral("2000");
    struct {
        const char* testo;
        bool valida;
    } casi[] = { { "15/06/2000", true }, { "15/06/2001", false }, { "29/02/2000", true },
        { "31/02/2000", false }, { "__/__/2000", false } };
    for (const auto& caso : casi) {
        // Declared inside the loop so that each case counts only its own boxes.
        RisponditoreProva risposte;
        QString testo = QString::fromUtf8(caso.testo);
        EXPECT_EQ(ControllaDataAnno(testo), caso.valida) << caso.testo;
        if (!caso.valida) {
            ASSERT_EQ(risposte.boxes().size(), 1) << caso.testo;
            EXPECT_EQ(risposte.boxes()[0].prompt, QStringLiteral("La data inserita non è valida"));
        }
    }
}

// The forms are 31/01/2000 as typed, 20000131 as stored and 31012000 in between. DataInArchivio
// joins the last four characters, the two from the fourth on and the first two. For "1/5" these
// are "1/5", nothing and "1/", which gives "1/51/".
TEST(ConversioniDate, TraLeTreForme)
{
    EXPECT_EQ(DataInArchivio(QStringLiteral("31/01/2000")), QStringLiteral("20000131"));
    EXPECT_EQ(DataDaArchivio(QStringLiteral("20000131")), QStringLiteral("31012000"));
    EXPECT_EQ(DataConBarre(QStringLiteral("31012000")), QStringLiteral("31/01/2000"));
    EXPECT_EQ(
        DataConBarre(DataDaArchivio(QStringLiteral("20001231"))), QStringLiteral("31/12/2000"));
    EXPECT_EQ(DataInArchivio(QString()), QString());
    EXPECT_EQ(DataDaArchivio(QString()), QString());
    // Unlike the other two conversions, this one does not keep an empty text empty: the slashes
    // are added regardless.
    EXPECT_EQ(DataConBarre(QString()), QStringLiteral("//"));
    // Pieces past the end of a short text are empty; counts beyond it take the whole text.
    EXPECT_EQ(DataInArchivio(QStringLiteral("1/5")), QStringLiteral("1/51/"));
    // First two characters "31", then "0" from the third on, then the last four, which here are
    // the whole "310".
    EXPECT_EQ(DataConBarre(QStringLiteral("310")), QStringLiteral("31/0/310"));
}

TEST(Calendario, AnniBisestiliGregoriani)
{
    EXPECT_TRUE(AnnoBisestile(1996));
    EXPECT_TRUE(AnnoBisestile(2000));
    EXPECT_FALSE(AnnoBisestile(1900));
    EXPECT_FALSE(AnnoBisestile(2100));
    EXPECT_FALSE(AnnoBisestile(1999));
    // The month comes first, then the year. 2100 is divisible by 100 but not by 400, so February
    // has 28 days; 2400 is divisible by 400 and has 29.
    EXPECT_EQ(GiorniDelMese(2, 2100), 28);
    EXPECT_EQ(GiorniDelMese(2, 2400), 29);
    EXPECT_EQ(GiorniDelMese(11, 2000), 30);
    EXPECT_EQ(GiorniDelMese(12, 2000), 31);
}

} // namespace
