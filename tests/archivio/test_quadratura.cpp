/*
 * Feeds rows of account, dare and avere to the two overloads of ControllaQuadratura and checks the
 * verdict. One overload works on the shared gGriglia arrays, the other gets arrays of 100 rows and
 * also returns whether they pass. Both leave 0 or -1 in gErroreGriglia, and a failure shows one
 * box with one beep, which RisponditoreProva records. Grids that break two rules at once fix which
 * message comes first.
 */
#include "archivio/quadratura.h"
#include "support/risponditore.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// riga indexes the arrays directly, so it must stay below their size; rows not listed stay blank.
struct Riga {
    int riga;
    const char* conto;
    double dare;
    double avere;
};

struct CasoGriglia {
    const char* nome;
    std::vector<Riga> righe;
    const char* messaggio; // nullptr: the grid passes
    const char* titolo;
};

void PrintTo(const CasoGriglia& c, std::ostream* os)
{
    *os << c.nome;
}

class Griglia : public ::testing::TestWithParam<CasoGriglia> { };

TEST_P(Griglia, ControllaQuadratura)
{
    const CasoGriglia& caso = GetParam();
    // The three arrays are globals that outlive a case, so they are cleared first; otherwise a row
    // 19 filled by one case would still count in the next.
    gGrigliaConto.fill(QString());
    gGrigliaDare.fill(0);
    gGrigliaAvere.fill(0);
    for (const Riga& r : caso.righe) {
        gGrigliaConto[r.riga] = QString::fromUtf8(r.conto);
        gGrigliaDare[r.riga] = r.dare;
        gGrigliaAvere[r.riga] = r.avere;
    }
    // 7 is neither of the two outcomes, so the function has to write its verdict on success as
    // well as on failure.
    gErroreGriglia = 7;
    RisponditoreProva risposte;
    ControllaQuadratura();
    if (!caso.messaggio) {
        EXPECT_EQ(gErroreGriglia, 0);
        EXPECT_TRUE(risposte.boxes().isEmpty());
        EXPECT_EQ(risposte.beeps(), 0);
        return;
    }
    EXPECT_EQ(gErroreGriglia, -1);
    EXPECT_EQ(risposte.beeps(), 1);
    ASSERT_EQ(risposte.boxes().size(), 1);
    EXPECT_EQ(risposte.boxes()[0].prompt, QString::fromUtf8(caso.messaggio));
    EXPECT_EQ(risposte.boxes()[0].titolo, QString::fromUtf8(caso.titolo));
    EXPECT_EQ(risposte.boxes()[0].stile, 48);
}

// First in precedence: in primaIlPasso1 row 1 has an account with no amount and comes earlier, yet
// the amount without account in row 3 is what gets reported.
const char* const kSenzaConto = "E' STATO INSERITO UN IMPORTO MA NON IL CONTO";
// Comes before the two-sided check: in primaIlPasso2 row 0 has 100 on both sides, but row 4, an
// account with no amount, decides the message.
const char* const kSenzaImporto = "E' STATO INSERITO UN CONTO MA NON L'IMPORTO";
const char* const kDueLati = "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE";

// An imbalance is shown as the difference without its sign, after a blank: 100 against 90 and 90
// against 100 both give " 10", and -50 against 50 gives " 100". Negative amounts count as amounts,
// so -5 without an account fails, while -50 on both sides balances. In this grid one blank passes
// as an account.
INSTANTIATE_TEST_SUITE_P(Casi, Griglia,
    ::testing::Values(CasoGriglia { "vuota", {}, nullptr, nullptr },
        CasoGriglia {
            "quadrata", { { 0, "00051", 100, 0 }, { 1, "00052", 0, 100 } }, nullptr, nullptr },
        CasoGriglia { "primaIlPasso1",
            { { 1, "00051", 0, 0 }, { 3, "", 100, 0 }, { 5, "00052", 0, 100 } }, kSenzaConto,
            "Errore" },
        CasoGriglia { "contoSenzaImporto", { { 0, "00051", 100, 0 }, { 19, "00052", 0, 0 } },
            kSenzaImporto, "Errore" },
        CasoGriglia { "primaIlPasso2", { { 0, "00051", 100, 100 }, { 4, "00052", 0, 0 } },
            kSenzaImporto, "Errore" },
        CasoGriglia { "dareEAvere", { { 0, "00051", 100, 100 } }, kDueLati, "Errore" },
        CasoGriglia { "avereSenzaConto", { { 19, "", 0, -5 } }, kSenzaConto, "Errore" },
        CasoGriglia { "sbilancioDare", { { 0, "00051", 100, 0 }, { 1, "00052", 0, 90 } }, " 10",
            "SBILANCIO" },
        CasoGriglia { "sbilancioAvere", { { 0, "00051", 90, 0 }, { 1, "00052", 0, 100 } }, " 10",
            "SBILANCIO" },
        CasoGriglia { "sbilancioGrande", { { 0, "00051", 1234567, 0 }, { 1, "00052", 0, 1 } },
            " 1234566", "SBILANCIO" },
        CasoGriglia {
            "contoDiUnBlank", { { 0, " ", 100, 0 }, { 1, "00052", 0, 100 } }, nullptr, nullptr },
        CasoGriglia {
            "dareNegativo", { { 0, "00051", -50, 0 }, { 1, "00052", 0, -50 } }, nullptr, nullptr },
        CasoGriglia { "dareNegativoSbilanciato", { { 0, "00051", -50, 0 }, { 1, "00052", 0, 50 } },
            " 100", "SBILANCIO" }),
    [](const auto& info) { return std::string(info.param.nome); });

// The check over the hundred rows of a generic movement, where one blank is no account.
struct CasoCento {
    const char* nome;
    std::vector<Riga> righe;
    const char* messaggio; // nullptr: the grid passes
    int riga; // of a failed row check
};

void PrintTo(const CasoCento& c, std::ostream* os)
{
    *os << c.nome;
}

class CentoRighe : public ::testing::TestWithParam<CasoCento> { };

TEST_P(CentoRighe, ControllaQuadratura)
{
    const CasoCento& caso = GetParam();
    std::array<QString, 100> conti;
    conti.fill(QStringLiteral(" "));
    std::array<double, 100> dare {};
    std::array<double, 100> avere {};
    for (const Riga& r : caso.righe) {
        conti[r.riga] = QString::fromUtf8(r.conto);
        dare[r.riga] = r.dare;
        avere[r.riga] = r.avere;
    }
    RisponditoreProva risposte;
    EXPECT_EQ(ControllaQuadratura(conti, dare, avere, true), caso.messaggio == nullptr);
    if (!caso.messaggio) {
        EXPECT_EQ(gErroreGriglia, 0);
        EXPECT_TRUE(risposte.boxes().isEmpty());
        return;
    }
    EXPECT_EQ(gErroreGriglia, -1);
    EXPECT_EQ(risposte.beeps(), 1);
    ASSERT_EQ(risposte.boxes().size(), 1);
    EXPECT_EQ(risposte.boxes()[0].prompt, QString::fromUtf8(caso.messaggio));
    EXPECT_EQ(risposte.boxes()[0].stile, 48);
    // An imbalance belongs to no single row, so its case carries -1 and gRigaErrore is left
    // unchecked.
    if (caso.riga >= 0) {
        EXPECT_EQ(gRigaErrore, caso.riga);
    }
}

// In ilPassoVinceSullaRiga the amount without account in row 49 wins although row 1 breaks another
// rule earlier. quadrataSuPiuPagine sets 1000 against 400 + 600 with the 600 in row 99, so the
// totals must run to the end of the arrays.
INSTANTIATE_TEST_SUITE_P(Casi, CentoRighe,
    ::testing::Values(CasoCento { "vuota", {}, nullptr, -1 },
        CasoCento { "quadrataSuPiuPagine",
            { { 0, "Cassa", 1000, 0 }, { 2, "Banca", 0, 400 }, { 99, "Erario", 0, 600 } }, nullptr,
            -1 },
        CasoCento { "ilPassoVinceSullaRiga", { { 1, "Cassa", 0, 0 }, { 49, " ", 100, 0 } },
            kSenzaConto, 49 },
        CasoCento {
            "unBlankNonEUnConto", { { 0, " ", 0, 100 }, { 1, "Cassa", 100, 0 } }, kSenzaConto, 0 },
        CasoCento { "vuotoNonEUnConto", { { 7, "", 5, 0 } }, kSenzaConto, 7 },
        CasoCento { "contoSenzaImporto", { { 0, "Cassa", 100, 0 }, { 80, "Banca", 0, 0 } },
            kSenzaImporto, 80 },
        CasoCento { "dareEAvere", { { 60, "Cassa", 100, 100 } }, kDueLati, 60 },
        CasoCento {
            "sbilancio", { { 0, "Cassa", 1000, 0 }, { 90, "Banca", 0, 900 } }, " 100", -1 }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
