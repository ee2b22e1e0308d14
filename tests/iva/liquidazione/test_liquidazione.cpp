#include "iva/liquidazione/liquidazione.h"
#include "iva/liquidazione/saldiiva.h"

#include "liquidazione_prova.h"
#include "support/risponditore.h"

#include <gtest/gtest.h>

namespace {

class ServiziLiquidazione : public LiquidazioneProva { };

} // namespace

TEST(PeriodoLiquidazione, CaselleERighe)
{
    const struct {
        Periodo periodo;
        int casella, precedente;
        const char* dentro;
        const char* fuori;
        const char* ultimo; // the last month of the span from January
    } casi[] = {
        { Periodo::Mese(1), 1, 13, "01", "02", "01" },
        { Periodo::Mese(2), 2, 1, "02", "01", "02" },
        { Periodo::Mese(3), 3, 2, "03", "04", "03" },
        { Periodo::Mese(12), 12, 11, "12", "11", "12" },
        { Periodo::Trimestre(1), 1, 13, "03", "04", "03" },
        { Periodo::Trimestre(2), 2, 1, "04", "07", "06" },
        { Periodo::Trimestre(3), 3, 2, "09", "06", "09" },
        { Periodo::Trimestre(4), 4, 3, "10", "09", "12" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dentro);
        EXPECT_EQ(c.periodo.Casella(), c.casella);
        EXPECT_EQ(c.periodo.CasellaPrecedente(), c.precedente);
        EXPECT_TRUE(c.periodo.Comprende(QString::fromLatin1(c.dentro)));
        EXPECT_FALSE(c.periodo.Comprende(QString::fromLatin1(c.fuori)));
        EXPECT_TRUE(c.periodo.FinoAFine(QStringLiteral("01")));
        EXPECT_TRUE(c.periodo.FinoAFine(QString::fromLatin1(c.ultimo)));
        const QString dopo = QString::number(QString::fromLatin1(c.ultimo).toInt() + 1)
                                 .rightJustified(2, QLatin1Char('0'));
        EXPECT_FALSE(c.periodo.FinoAFine(dopo));
    }
    EXPECT_FALSE(Periodo::Mese(3).Comprende(QStringLiteral("3")));
    EXPECT_TRUE(Periodo::Anno().Comprende(QStringLiteral("07")));
    EXPECT_EQ(Periodo::Anno().CasellaPrecedente(), 13);
}

// With a minimum of 50,000: a credit is carried whatever its size, a debit below the minimum is
// carried, a debit the company pays leaves 0.
TEST(PeriodoLiquidazione, SaldoRiportato)
{
    const struct {
        double saldo, minimo, riportato;
    } casi[] = {
        { 600000, 50000, 600000 },
        { -100000, 50000, 0 },
        { -50000, 50000, 0 },
        { -30000, 50000, -30000 },
        { 0, 50000, 0 },
        { 0, 0, 0 },
        { -1, 0, 0 },
    };
    for (const auto& c : casi)
        EXPECT_EQ(SaldoRiportato(c.saldo, c.minimo), c.riportato) << c.saldo << " " << c.minimo;
}

TEST(PeriodoLiquidazione, TestoAliquota)
{
    EXPECT_EQ(TestoAliquota(20), QStringLiteral("20"));
    EXPECT_EQ(TestoAliquota(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(TestoAliquota(4), QStringLiteral("4"));
    EXPECT_EQ(TestoAliquota(0), QStringLiteral("0"));
}

// The purchases the ventilation splits by, and the split, for the spec's two rates and around
// them: a code left out, a code typed in another case, the months up to the period's end,
// non-deductible and exempt purchases out of the gross.
TEST_F(ServiziLiquidazione, Ventilazione)
{
    acquisti({ { "01", "20", 1000000, 200000 }, { "02", "A1", 500000, 50000, "2" },
        { "04", "A1", 700000, 70000 }, { "03", "ND", 999000, 199800 }, { "02", "nd", 1000, 200 },
        { "03", "E1", 888000, 0 } });
    const std::array<QString, 5> nessuno {};
    const struct {
        Periodo periodo;
        std::array<QString, 5> esclusi;
        double imposta;
        int voci;
    } casi[] = {
        { Periodo::Mese(3), nessuno, 500000, 2 },
        { Periodo::Trimestre(1), nessuno, 500000, 2 },
        { Periodo::Mese(3), { QString(), QStringLiteral("20") }, 318182, 1 },
        { Periodo::Mese(3), { QStringLiteral("a1") }, 500000, 2 },
        { Periodo::Mese(3), { QStringLiteral("A1") }, 583333, 1 },
        { Periodo::Mese(1), nessuno, 583333, 1 },
        { Periodo::Trimestre(2), nessuno, 444445, 2 },
        { Periodo::Anno(), nessuno, 444445, 2 },
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(n++);
        TabellaIva tabella;
        tabella.Carica(500);
        EXPECT_TRUE(AcquistiVentilati(c.periodo, c.esclusi, tabella, 995, 1974));
        const Ventilazione v = Ventila(tabella, 3500000);
        EXPECT_EQ(v.imposta, c.imposta);
        EXPECT_EQ(v.voci.size(), c.voci);
    }
    TabellaIva tabella;
    tabella.Carica(500);
    AcquistiVentilati(Periodo::Mese(3), nessuno, tabella, 995, 1974);
    const Ventilazione v = Ventila(tabella, 3500000);
    ASSERT_EQ(v.voci.size(), 2);
    EXPECT_EQ(v.voci[0].aliquota, 20);
    EXPECT_DOUBLE_EQ(v.voci[0].imponibile, 2000000);
    EXPECT_EQ(v.voci[0].imposta, 400000);
    EXPECT_NEAR(v.voci[1].imponibile, 1000000, 1e-6);
    EXPECT_EQ(v.voci[1].imposta, 100000);
    EXPECT_NEAR(v.imponibile, 3000000, 1e-6);
    // Each "ND" purchase up to March was reported at the monthly lookup's position.
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  995")));
}

// A row whose VAT cancels its taxable leaves no gross to split by: no entries, no division.
TEST_F(ServiziLiquidazione, VentilazioneSenzaAcquistiLordi)
{
    TabellaIva tabella;
    tabella.Carica(500);
    tabella[0].imponibile = 100000;
    tabella[0].imposta = -100000;
    const Ventilazione v = Ventila(tabella, 3500000);
    EXPECT_TRUE(v.voci.isEmpty());
    EXPECT_EQ(v.imposta, 0);
    EXPECT_EQ(v.imponibile, 0);
}

// A lookup that fails otherwise than "not found" leaves the split unknown.
TEST_F(ServiziLiquidazione, RicercaFallitaNellaVentilazione)
{
    acquisti({ { "01", "20", 1000000, 200000 } });
    TabellaIva tabella;
    tabella.Carica(500);
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("civa"), vmx::ASSENTE);
    EXPECT_FALSE(AcquistiVentilati(Periodo::Trimestre(2), {}, tabella, 997, 1974));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  997")));
}

// The scans: a line adds to the row of its code in any case, an empty or unknown code nowhere;
// a read that fails ends the scan, reported at the caller's position.
TEST_F(ServiziLiquidazione, ScansioniEdErrori)
{
    vendite({ { "03", "20", 1000, 200 }, { "03", "a1", 500, 50, "9" }, { "03", "", 7, 7 },
        { "03", "ZZ", 9, 9 }, { "04", "20", 5000, 1000 } });
    TabellaIva tabella;
    tabella.Carica(500);
    EXPECT_TRUE(TotalizzaRegistro(RegistroIva::Vendite, Periodo::Mese(3), tabella, 1972));
    EXPECT_EQ(tabella[0].imponibile, 1000);
    EXPECT_EQ(tabella[1].imposta, 50);
    double tutte = 0;
    for (int r = 0; r < TabellaIva::kRighe; ++r) tutte += tabella[r].imponibile;
    EXPECT_EQ(tutte, 1500);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    for (auto [registro, archivio] :
        { std::pair { RegistroIva::Vendite, "iv" }, std::pair { RegistroIva::Acquisti, "ia" },
            std::pair { RegistroIva::Corrispettivi, "ic" } }) {
        SCOPED_TRACE(archivio);
        if (registro == RegistroIva::Acquisti)
            acquisti({ { "03", "20", 1, 1 }, { "03", "20", 1, 1 } });
        if (registro == RegistroIva::Corrispettivi)
            corrispettivi({ { "03", "20", 1, 1 }, { "03", "20", 1, 1 } });
        vmx::prova::Fallisci(vmx::Chiamata::Get, QString::fromLatin1(archivio), 14, 1);
        EXPECT_FALSE(TotalizzaRegistro(registro, Periodo::Mese(3), tabella, 1975));
        vmx::prova::Azzera();
        ASSERT_FALSE(risponditore.boxes().isEmpty());
        EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  1975")));
    }
}

// The carried balances: a failed read leaves what the caller held; a change touches its slot
// only, the other values as stored now, not as read before.
TEST_F(ServiziLiquidazione, ServizioSaldi)
{
    RecSi si;
    si.saldo[0] = 10;
    si.saldo[2] = 30;
    si.creditoprec = 130;
    scriviSi(si);
    RecSi letto;
    ASSERT_TRUE(saldiiva::Leggi(letto, 994));
    EXPECT_EQ(letto, si);
    EXPECT_EQ(saldiiva::Valore(letto, 13), 130);
    EXPECT_EQ(saldiiva::Valore(letto, 3), 30);

    RecSi altro;
    altro.saldo[5] = 6;
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("si"), vmx::ASSENTE);
    EXPECT_FALSE(saldiiva::Leggi(altro, 994));
    EXPECT_EQ(altro.saldo[5], 6);
    EXPECT_EQ(risponditore.boxes().size(), 1);

    si.creditoprec = 555; // another workstation's credit after our read
    scriviSi(si);
    ASSERT_TRUE(saldiiva::Cambia(3, -30000, { 994, 1000 }));
    RecSi dopo = leggiSi();
    EXPECT_EQ(dopo.saldo[2], -30000);
    EXPECT_EQ(dopo.saldo[0], 10);
    EXPECT_EQ(dopo.creditoprec, 555);
    ASSERT_TRUE(saldiiva::Cambia(13, 700, { 994, 1000 }));
    EXPECT_EQ(leggiSi().creditoprec, 700);
    EXPECT_EQ(leggiSi().saldo[2], -30000);

    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("si"), vmx::ASSENTE);
    EXPECT_FALSE(saldiiva::Cambia(4, 1, { 994, 1000 }));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  1000")));
    EXPECT_EQ(leggiSi().saldo[3], 0);
}
