/*
 * Tests the posting of a movement to the running totals of the chart of accounts. movimento sets
 * the account and amounts in globals, and AggiornaProgressivi adds them to three records of pc:
 * the posted entry and the mastro and conto it names. The tests read these records back after
 * plain postings, reversals and injected faults. For locks and concurrent postings a child process
 * runs one of the ProgressiviFiglio tests on the same data directory, playing a second
 * workstation.
 */
#include "ambiente.h"
#include "support/figlio.h"
#include "support/registro.h"
#include "record_prova.h"

#include "archivio/contatori.h"
#include "archivio/progressivi.h"

#include <gtest/gtest.h>

namespace {

// The three records one posting to the customer touches: the entry itself, its mastro and its
// conto. GuastoNelPosting also compares these pointers, so its table must use the constants and
// not equal literals.
const char* const kCliente = "00051";
const char* const kMastro = "00001";
const char* const kConto = "00005";

RecPc voce(const char* descrizione, const char* livello, const char* mastro, const char* conto,
    double saldoiniz, double progdare, double progavere)
{
    RecPc r;
    r.descrizione = QString::fromLatin1(descrizione);
    r.livello = QString::fromLatin1(livello);
    r.mastro = QString::fromLatin1(mastro);
    r.conto = QString::fromLatin1(conto);
    r.saldoiniz = saldoiniz;
    r.progdare = progdare;
    r.progavere = progavere;
    // Starts the record with a balance that fits its totals: 500 + 200 - 100 gives 600 for
    // CLIENTI.
    r.saldo = saldoiniz + progdare - progavere;
    // A marker in a field that posting does not concern, to show that the rewritten record keeps
    // the rest of its content.
    r.elenco1[5] = QStringLiteral("riservato");
    return r;
}

RecPc pc(const char* chiave)
{
    return leggi<RecPc>(hPc, QString::fromLatin1(chiave));
}

// AggiornaProgressivi takes no arguments and reads the movement from these globals, so they must
// be set before each call.
void movimento(const QString& conto, double dare, double avere)
{
    gContoMovimento = conto;
    gDareMovimento = dare;
    gAvereMovimento = avere;
}

// The other workstation: the data directory of company AB, 1999, made by the parent test, with
// pc and pr open. A box it shows fails its test (the default responder of the tests).
class AltraPostazione {
public:
    AltraPostazione()
    {
        gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("1999");
        // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    }
    ~AltraPostazione() { vmx::ChiudiTutto(); }
};

// A customer under "00001" / "00005" and a sottoconto under "00003" / "00010".
class Progressivi : public CartellaDati {
protected:
    void SetUp() override
    {
        CartellaDati::SetUp();
        SegnaCartellaDati(gPercorsoDati);
        ASSERT_EQ(crea(catalogo::pc), 0);
        ASSERT_EQ(crea(catalogo::pr), 0);
        hPc = apri(catalogo::pc);
        hPr = apri(catalogo::pr);
        metti(hPc, QStringLiteral("00001"), voce("CLIENTI", "m", "00001", "", 500, 200, 100));
        metti(hPc, QStringLiteral("00005"), voce("Clienti", "cc", "00001", "00005", 0, 0, 0));
        metti(hPc, QStringLiteral("00003"), voce("BANCHE", "m", "00003", "", -10, 0, 0));
        metti(hPc, QStringLiteral("00010"), voce("Conti", "cc", "00003", "00010", 0, 5, 5));
        metti(hPc, QStringLiteral("00051"), voce("Rossi", "c", "00001", "00005", 250, 0, 0));
        metti(hPc, QStringLiteral("00052"), voce("Banca", "s", "00003", "00010", 0, 0, 0));
    }

    // The other workstation can lock the three records of the customer at once.
    void nessunBloccoRimasto()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
        // The check needs another process, which must obtain all three locks. A lock left behind
        // by the posting would make VmxLock fail there and the child test with it.
        auto figlio = avviaFiglio(QStringLiteral("ProgressiviFiglio.Blocca"), env);
        EXPECT_TRUE(figlioRiuscito(*figlio));
    }
};

TEST_F(Progressivi, UnaRigaAggiornaITreLivelli)
{
    // Posting 1000 dare to 00051 gives 250 + 1000 = 1250 on the entry. Its mastro goes from 200 to
    // 1200 dare, so 500 + 1200 - 100 = 1600, and its conto reaches 1000. Posting 300 avere to
    // 00052 gives -300, then -10 - 300 = -310, then 5 - 305 = -300. The two chains share no
    // record, so the first case does not alter the second.
    const struct {
        const char* conto;
        double dare, avere;
        const char* chiavi[3];
        double progdare[3], progavere[3], saldo[3];
    } casi[] = {
        { "00051", 1000, 0, { "00051", "00001", "00005" }, { 1000, 1200, 1000 }, { 0, 100, 0 },
            { 1250, 1600, 1000 } },
        { "00052", 0, 300, { "00052", "00003", "00010" }, { 0, 0, 5 }, { 300, 300, 305 },
            { -300, -310, -300 } },
    };
    for (const auto& caso : casi) {
        movimento(QString::fromLatin1(caso.conto), caso.dare, caso.avere);
        EXPECT_TRUE(AggiornaProgressivi()) << caso.conto;
        for (int l = 0; l < 3; ++l) {
            const RecPc r = pc(caso.chiavi[l]);
            EXPECT_EQ(r.progdare, caso.progdare[l]) << caso.chiavi[l];
            EXPECT_EQ(r.progavere, caso.progavere[l]) << caso.chiavi[l];
            EXPECT_EQ(r.saldo, caso.saldo[l]) << caso.chiavi[l];
            EXPECT_EQ(r.elenco1[5], QStringLiteral("riservato")) << caso.chiavi[l];
        }
    }
    EXPECT_EQ(gEsitoArchivio, 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Progressivi, LaRigaStornataRipristinaITreLivelli)
{
    const char* const chiavi[] = { kCliente, kMastro, kConto };
    RecPc prima[3];
    for (int l = 0; l < 3; ++l) prima[l] = pc(chiavi[l]);
    movimento(QString::fromLatin1(kCliente), 1234, 56);
    ASSERT_TRUE(AggiornaProgressivi());
    // A reversal is the same movement with its signs changed. Whole amounts are exact in a double,
    // so the records can be compared field by field without a tolerance.
    movimento(QString::fromLatin1(kCliente), -1234, -56);
    ASSERT_TRUE(AggiornaProgressivi());
    for (int l = 0; l < 3; ++l) EXPECT_EQ(campiDi(pc(chiavi[l])), campiDi(prima[l])) << chiavi[l];
}

TEST_F(Progressivi, ImportiZeroRiscrivonoComunque)
{
    // Makes the stored balance disagree with its totals: 0 + 40 - 0 should give 40 but 0 is
    // stored. A posting that skipped zero amounts would leave it so.
    RecPc r = pc(kConto);
    r.progdare = 40;
    r.saldo = 0;
    metti(hPc, QString::fromLatin1(kConto), r);
    movimento(QString::fromLatin1(kCliente), 0, 0);
    EXPECT_TRUE(AggiornaProgressivi());
    EXPECT_EQ(pc(kConto).saldo, 40) << "the balance is recomputed and written";
}

// Works on the global buffer rPc alone, with no archive open: 100 + 30 - 45 = 85.
TEST(CalcolaSaldo, NelBufferDiLettura)
{
    rPc.saldoiniz = 100;
    rPc.progdare = 30;
    rPc.progavere = 45;
    rPc.saldo = 0;
    CalcolaSaldo();
    EXPECT_EQ(rPc.saldo, 85);
}

// Does its work only when started as a child; an ordinary run skips it. The parent finds it by the
// text "ProgressiviFiglio.Blocca", so suite and test name must change together with that string.
TEST(ProgressiviFiglio, Blocca)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    AltraPostazione altra;
    for (const char* chiave : { kCliente, kMastro, kConto })
        EXPECT_EQ(VmxLock(hPc, QString::fromLatin1(chiave)), 0) << chiave;
}

// One way for a posting to go wrong. Either an entry is missing, with codice 0, or assente is null
// and a call on pc fails with codice. scritti tells which of the three levels must nevertheless
// have received the amount.
struct Guasto {
    const char* nome;
    const char* assente; // an entry deleted beforehand
    vmx::Chiamata chiamata;
    int dopo; // calls of that kind on pc that go through first
    int codice; // 0: nothing injected
    int posizione; // reported
    bool scritti[3]; // posted entry, mastro, conto
};

void PrintTo(const Guasto& g, std::ostream* os)
{
    *os << g.nome;
}

// Progressivi already brings the GoogleTest base class, so only the parameter interface is added
// here.
class GuastoNelPosting : public Progressivi, public ::testing::WithParamInterface<Guasto> { };

TEST_P(GuastoNelPosting, NessunLivelloNonLettoVieneScritto)
{
    const Guasto& g = GetParam();
    const char* const chiavi[] = { kCliente, kMastro, kConto };
    if (g.assente) {
        ASSERT_EQ(VmxDelete(hPc, QString::fromLatin1(g.assente)), 0);
    }
    double prima[3] = {};
    // Compares addresses, not text, which works because the table uses the same constants as
    // chiavi. A null assente matches none of them.
    for (int l = 0; l < 3; ++l)
        if (g.assente != chiavi[l]) prima[l] = pc(chiavi[l]).progdare;
    if (g.codice) vmx::prova::Fallisci(g.chiamata, QStringLiteral("pc"), g.codice, g.dopo);
    movimento(QString::fromLatin1(kCliente), 1000, 0);
    EXPECT_FALSE(AggiornaProgressivi());
    // Disarmed before the records are read back, otherwise a fault still pending could strike
    // these checks.
    vmx::prova::Azzera();
    for (int l = 0; l < 3; ++l) {
        if (g.assente == chiavi[l]) continue;
        EXPECT_EQ(pc(chiavi[l]).progdare, prima[l] + (g.scritti[l] ? 1000 : 0)) << chiavi[l];
    }
    // Reports name operation 4 for a write and 5 for a read, and a missing entry counts as a
    // failed read. Exactly one report is expected, even though the posting goes on with other
    // levels.
    const bool scrittura = g.codice && g.chiamata == vmx::Chiamata::Put;
    EXPECT_EQ(terne(),
        std::vector<std::vector<std::string>> { terna(scrittura ? 4 : 5, 1, g.posizione) });
    nessunBloccoRimasto();
}

// The levels are handled in the order entry, mastro, conto: letting one Get through makes the
// mastro fail, letting two Puts through makes the conto fail. If the entry cannot be read, nothing
// is posted, as its record names the other two. If it is read but not written, the upper levels
// still receive the amount, and a failing mastro does not stop the conto. Positions 10 and 11
// belong to the entry, 13 to the mastro, 16 and 17 to the conto.
INSTANTIATE_TEST_SUITE_P(Casi, GuastoNelPosting,
    ::testing::Values(
        Guasto { "contoAssente", kCliente, vmx::Chiamata::Get, 0, 0, 10, { false, false, false } },
        Guasto { "mastroAssente", kMastro, vmx::Chiamata::Get, 0, 0, 13, { true, false, true } },
        Guasto {
            "contoDelMastroAssente", kConto, vmx::Chiamata::Get, 0, 0, 16, { true, true, false } },
        Guasto {
            "letturaFallita", nullptr, vmx::Chiamata::Get, 0, 14, 10, { false, false, false } },
        Guasto { "letturaDelMastroFallita", nullptr, vmx::Chiamata::Get, 1, 14, 13,
            { true, false, true } },
        Guasto {
            "scritturaFallita", nullptr, vmx::Chiamata::Put, 0, 11, 11, { false, true, true } },
        Guasto { "scritturaDelContoFallita", nullptr, vmx::Chiamata::Put, 2, 13, 17,
            { true, true, false } }),
    [](const auto& info) { return std::string(info.param.nome); });

// Posts 1 to the account `volte` times: as plain postings, or each as a registration does, in a
// unit of work under the registration lock.
void postaMoltoVolte(const QString& conto, int volte, bool registrazioni)
{
    for (int i = 0; i < volte; ++i) {
        if (registrazioni) {
            // The unit of work encloses the lock: it begins before the lock is taken and ends
            // after its release.
            ASSERT_EQ(vmx::InizioTransazione(), 0);
            ASSERT_EQ(BloccaRegistrazione(), 0);
        }
        movimento(conto, 1, 0);
        ASSERT_TRUE(AggiornaProgressivi());
        if (registrazioni) {
            SbloccaRegistrazione();
            ASSERT_EQ(vmx::FineTransazione(), 0);
        }
    }
}

TEST(ProgressiviFiglio, Posta)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    AltraPostazione altra;
    // The number of rounds and the mode arrive through the environment, the only input the parent
    // gives this process.
    postaMoltoVolte(QString::fromLatin1(kCliente), qEnvironmentVariableIntValue("ZELVO_VOLTE"),
        qEnvironmentVariableIntValue("ZELVO_REGISTRAZIONI") == 1);
}

class DuePostazioni : public Progressivi, public ::testing::WithParamInterface<bool> { };

TEST_P(DuePostazioni, InsiemeNonPerdonoNulla)
{
    constexpr int volte = 100;
    const bool registrazioni = GetParam();
    const char* const chiavi[] = { kCliente, kMastro, kConto };
    RecPc prima[3];
    for (int l = 0; l < 3; ++l) prima[l] = pc(chiavi[l]);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_VOLTE"), QString::number(volte));
    // number() turns the bool into "1" or "0", and the child compares the value with 1.
    env.insert(QStringLiteral("ZELVO_REGISTRAZIONI"), QString::number(registrazioni));
    auto figlio = avviaFiglio(QStringLiteral("ProgressiviFiglio.Posta"), env);
    // Runs while the child is posting to the same three records, so that the two processes really
    // compete. The result of the child is awaited only afterwards, and before the totals are read.
    postaMoltoVolte(QString::fromLatin1(kCliente), volte, registrazioni);
    ASSERT_TRUE(figlioRiuscito(*figlio));
    for (int l = 0; l < 3; ++l) {
        const RecPc dopo = pc(chiavi[l]);
        // Two processes post 1 a hundred times each, so every level must grow by 200; the
        // customer's balance goes from 250 to 450. An update overwritten by the other process
        // would leave a smaller total.
        EXPECT_EQ(dopo.progdare, prima[l].progdare + 2 * volte) << chiavi[l];
        EXPECT_EQ(dopo.saldo, prima[l].saldo + 2 * volte) << chiavi[l];
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

// Runs the competition in both modes, plain postings and full registrations, and names each case
// after its mode.
INSTANTIATE_TEST_SUITE_P(Modi, DuePostazioni, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "registrazioni" : "movimenti"); });

} // namespace
