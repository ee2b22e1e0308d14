/*
 * Checks the texts built by joining fields, and the procedures that copy a read buffer into its
 * write buffer. The joined texts are compared with literals, since their widths and order decide
 * how records are found and sorted. The copies share one helper, which fills both buffers with
 * different values and compares the result field by field; each test gives the positions that must
 * keep their old value.
 */
#include "ambiente.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/copie.h"

#include <set>

namespace {

TEST(CampiComposti, CodiceDelPianoDeiConti)
{
    struct Caso {
        const char* mastro;
        const char* conto;
        const char* numero;
        const char* atteso;
    };
    // Each code has three parts of five digits, and an empty part becomes five zeros: 00001, 00021
    // and an empty number give 000010002100000.
    const Caso casi[] = {
        { "00001", "00021", "00022", "000010002100022" }, // sottoconto
        { "00001", "", "", "000010000000000" }, // mastro
        { "00001", "00021", "", "000010002100000" }, // conto
        { "00002", "00006", "00051", "000020000600051" }, // supplier
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(codice(QLatin1String(c.mastro), QLatin1String(c.conto), QLatin1String(c.numero)),
            QLatin1String(c.atteso))
            << c.atteso;
    }
}

TEST(CampiComposti, ChiaviDiTipoEDiGruppo)
{
    struct Caso {
        const char* livello;
        const char* tipo;
        const char* gruppo;
    };
    // Levels m and cc share the prefix x for the type, while s, c and f use their own letter. The
    // group has two values: ss for m, cc and s, cf for c and f.
    const Caso casi[] = {
        { "m", "xCrediti", "ssCrediti" },
        { "cc", "xCrediti", "ssCrediti" },
        { "s", "sCrediti", "ssCrediti" },
        { "c", "cCrediti", "cfCrediti" },
        { "f", "fCrediti", "cfCrediti" },
    };
    const QString descrizione = QStringLiteral("Crediti");
    for (const Caso& c : casi) {
        EXPECT_EQ(chiavetipo(QLatin1String(c.livello), descrizione), QLatin1String(c.tipo));
        EXPECT_EQ(chiavegruppo(QLatin1String(c.livello), descrizione), QLatin1String(c.gruppo));
    }
}

TEST(CampiComposti, RigheDiPrimaNotaRegistriEScadenze)
{
    EXPECT_EQ(
        partita(QStringLiteral("00051"), QStringLiteral("19990315"), QStringLiteral("000012")),
        QStringLiteral("0005119990315000012"));
    EXPECT_EQ(contodata(QStringLiteral("00051"), QStringLiteral("19990320")),
        QStringLiteral("0005119990320"));
    // The payment number is six nines, so as text it sorts after any five-digit document number of
    // the same date.
    EXPECT_EQ(
        datanumero(QStringLiteral("19990320"), kNumeroPagamento), QStringLiteral("19990320999999"));
    EXPECT_EQ(datanumero(QStringLiteral("19990320"), QStringLiteral("00007")),
        QStringLiteral("1999032000007"));
    EXPECT_EQ(regnum(QStringLiteral("2"), QStringLiteral("00017")), QStringLiteral("200017"));
    EXPECT_EQ(regprot(QStringLiteral("1"), QStringLiteral("00009")), QStringLiteral("100009"));
    // The month is taken from a date written day/month/year, unlike the year-first dates joined
    // above.
    EXPECT_EQ(mese(QStringLiteral("20/03/1999")), QStringLiteral("03"));
    EXPECT_EQ(contoscad(QStringLiteral("00051"), QStringLiteral("19990430")),
        QStringLiteral("0005119990430"));
}

// Fills the read buffer and the write buffer with different values, runs the copy and
// checks that exactly the fields outside `restano` (positions in the expanded record) come
// from the read buffer.
template <class R>
void verificaCopia(R& r, R& w, void (*copia)(), const std::set<std::size_t>& restano)
{
    // The two starting values keep the buffers apart, so each field of the result shows which
    // buffer it came from, and a field copied from the wrong position fails as well.
    r = valoriDistinti<R>(0);
    w = valoriDistinti<R>(10000);
    // Saved before the copy, which overwrites w; the fields in restano are compared with this.
    const R primaDiW = w;
    copia();
    const auto letti = campiDi(r);
    const auto prima = campiDi(primaDiW);
    const auto dopo = campiDi(w);
    for (std::size_t i = 0; i < dopo.size(); ++i)
        EXPECT_EQ(dopo[i], restano.count(i) ? prima[i] : letti[i]) << "field " << i;
}

TEST(Copie, CopiaRecPcLasciaLElementoZeroDegliElenchi)
{
    // Three lists of 31 elements follow one another from position 59, so their elements 0 lie at
    // 59, 90 and 121.
    verificaCopia(rPc, wPc, CopiaRecPc, { 59, 59 + 31, 59 + 62 });
}

TEST(Copie, CopiaRecPrCopiaIlSoloNumero)
{
    // Position 1 is the text of the counter, which stays as it was in the write buffer.
    verificaCopia(rPr, wPr, CopiaRecPr, { 1 });
}

TEST(Copie, CopiaRecSdCopiaISetteCampiDellaScadenza)
{
    // Positions 0 to 6 are copied; the six listed here stay.
    verificaCopia(rSd, wSd, CopiaRecSd, { 7, 8, 9, 10, 11, 12 });
}

TEST(Copie, CopiaRecSfCopiaFinoAlTipo)
{
    verificaCopia(rSf, wSf, CopiaRecSf, { 8 });
}

TEST(Copie, CopiaRecParamLasciaIBlocchiEIRiservatiFinali)
{
    // Element 0 of the three arrays of 51 (0, 51, 102), the two reserved blocks (196, 198),
    // element 0 of the array of 21 (200) and the thirteen texts at the end (221 to 233).
    std::set<std::size_t> restano { 0, 51, 102, 196, 198, 200 };
    for (std::size_t i = 221; i <= 233; ++i) restano.insert(i);
    verificaCopia(rParam, wParam, CopiaRecParam, restano);
    // Pins the size of the record: a field added or removed would shift the positions listed
    // above.
    EXPECT_EQ(campiDi(wParam).size(), 234u);
}

} // namespace
