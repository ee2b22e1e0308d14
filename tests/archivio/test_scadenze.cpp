/*
 * Runs GeneraScadenze on freshly created archives and reads back the instalments it wrote. The
 * party is found by its description and leads to its payment terms; these give the dates and
 * amounts, and the kind of party and of payment picks one of three destination archives, each
 * numbered by its own counter. The fixture stores parties and counters, and a test adds the terms
 * before the call. Other tests hold, damage or fail an archive and expect an error box and no
 * instalment built on stale data.
 */
#include "ambiente.h"
#include "record_prova.h"

#include "archivio/scadenze.h"
#include "support/danni.h"
#include "support/tenuta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rata {
    // The amounts are whole shares, and the first instalment takes the remainder, decimals
    // included: 1000000 in three gives 333334, 333333 and 333333, and 1001.5 in two gives 501.5
    // and 500.
    double importo;
    const char* scadenza;
};

struct Termini {
    // For a customer "rd" leads to catalogo::sd and "rb" to catalogo::st, an empty type writes
    // nothing, and a supplier goes to catalogo::sf with either.
    const char* tipo;
    // salto is the months from the invoice to the first due date, and the others follow a month
    // apart: with 2, an invoice of 20001120 falls due on 20010120 and 20010220. A giorno of 0
    // keeps the invoice day, 30 means the end of the month (20000229, then 20000331), and 10 moves
    // on to the next 10th, so 25 January plus one month gives 10 March. With no rate at all, one
    // instalment falls on the invoice date.
    int rate, salto, giorno, agosto, saltaagosto;
};

struct CasoScadenze {
    const char* nome;
    const char* partita; // Rossi customer, Bianchi supplier, Verdi agent, Cassa sottoconto, Neri
                         // customer without terms
    Termini termini;
    double importo;
    const char* data;
    const Archivio* destinazione; // nullptr: nothing is written
    std::vector<Rata> rate;
};

void PrintTo(const CasoScadenze& c, std::ostream* os)
{
    *os << c.nome;
}

// livello decides the destination: c goes to the customer archives, f and ag to catalogo::sf, and
// s gets no due dates.
RecPc parte(const char* descrizione, const char* livello, const char* pagamento)
{
    RecPc r;
    r.descrizione = QString::fromLatin1(descrizione);
    r.livello = QString::fromLatin1(livello);
    r.pagamento = QString::fromLatin1(pagamento);
    return r;
}

class Scadenze : public CartellaDati {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the archives are created, because they must exist
        // before they can be opened below.
        CartellaDati::SetUp();
        for (const Archivio* a : { &catalogo::pc, &catalogo::pr, &catalogo::cpag, &catalogo::sd,
                 &catalogo::st, &catalogo::sf })
            ASSERT_EQ(crea(*a), 0) << a->codice;
        hPc = apri(catalogo::pc);
        hPr = apri(catalogo::pr);
        hTermini = apri(catalogo::cpag);
        metti(hPc, QStringLiteral("00051"), parte("Rossi", "c", "Termini"));
        metti(hPc, QStringLiteral("00052"), parte("Bianchi", "f", "Termini"));
        metti(hPc, QStringLiteral("00053"), parte("Verdi", "ag", "Termini"));
        metti(hPc, QStringLiteral("00054"), parte("Cassa", "s", "Termini"));
        // An empty pagamento means no terms: the call succeeds and writes nothing. The next party
        // names terms that are not in the archive, which is a different outcome and shows a box.
        metti(hPc, QStringLiteral("00055"), parte("Neri", "c", ""));
        metti(hPc, QStringLiteral("00056"), parte("Gialli", "c", "Cancellati"));
        // The counters start from empty records, so the first number given is 1 and a counter
        // equals the last number handed out.
        for (const char* contatore : { "scaclird", "scaclitr", "scafornrd" })
            metti(hPr, QString::fromLatin1(contatore), RecPr {});
    }

    // Parties refer to the terms by descrizione, not by the key 0001, so the text here must match
    // the pagamento of the parties in SetUp.
    void termini(const Termini& t)
    {
        RecCpag r;
        r.descrizione = QStringLiteral("Termini");
        r.tipo = QString::fromLatin1(t.tipo);
        r.rate = qint16(t.rate);
        r.salto = qint16(t.salto);
        r.giorno = qint16(t.giorno);
        r.agosto = qint16(t.agosto);
        r.saltaagosto = qint16(t.saltaagosto);
        metti(hTermini, QStringLiteral("0001"), r);
    }

    static qint32 contatore(const char* chiave)
    {
        return leggi<RecPr>(hPr, QString::fromLatin1(chiave)).numero;
    }

    // Counts the three destinations together, so comparing it with the expected number also shows
    // that nothing went to a wrong archive.
    static qsizetype scritti()
    {
        return tuttiIRecord<RecSd>(catalogo::sd).size() + tuttiIRecord<RecSt>(catalogo::st).size()
            + tuttiIRecord<RecSf>(catalogo::sf).size();
    }

    qint32 hTermini = 0;
};

// The records of the destination against the expected instalments: key, amount, due date, the
// invoice and the party.
template <class R, class Parte>
void confronta(const CasoScadenze& caso, const QString& conto, bool conContoscad, Parte parte)
{
    const auto voci = tuttiIRecord<R>(*caso.destinazione);
    // Stops here on a different count, since the loop indexes caso.rate with the positions of
    // voci.
    ASSERT_EQ(voci.size(), qsizetype(caso.rate.size()));
    for (qsizetype i = 0; i < voci.size(); ++i) {
        const auto& [chiave, r] = voci[i];
        const QString scadenza = QString::fromLatin1(caso.rate[i].scadenza);
        // Keys are eight digits from 1 in the order of the due dates: the first instalment is
        // 00000001.
        EXPECT_EQ(chiave, chiaveCifre(i + 1, 8));
        EXPECT_EQ(r.importo, caso.rate[i].importo) << i;
        EXPECT_EQ(r.dscad, scadenza) << i;
        EXPECT_EQ(r.nfatt, QStringLiteral("1/000123"));
        EXPECT_EQ(r.dfatt, QString::fromLatin1(caso.data));
        EXPECT_TRUE(r.datasaldo.isEmpty());
        EXPECT_EQ(parte(r), conto);
        // In the archives that fill it, contoscad joins account and due date, such as
        // 0005120000215; in catalogo::st it stays empty.
        EXPECT_EQ(r.contoscad, conContoscad ? conto + scadenza : QString());
    }
}

// Scenadenze already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class TabellaScadenze : public Scadenze, public ::testing::WithParamInterface<CasoScadenze> { };

TEST_P(TabellaScadenze, GeneraScadenze)
{
    const CasoScadenze& caso = GetParam();
    termini(caso.termini);
    // True is expected also where no instalment is due: having nothing to write is not a failure.
    EXPECT_TRUE(GeneraScadenze(QString::fromLatin1(caso.partita), caso.importo,
        QStringLiteral("1/000123"), QString::fromLatin1(caso.data)));
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    const qsizetype n = qsizetype(caso.rate.size());
    double totale = 0;
    for (const Rata& r : caso.rate) totale += r.importo;
    // The cases that write nothing have an invoice amount but no instalments, so their sum of 0 is
    // not compared.
    if (n) {
        EXPECT_EQ(totale, caso.importo) << "the schedule sums to the invoice";
    }

    // Converted to std::string because comparing two const char pointers would compare addresses.
    // Cases without a destination fall through to 00051, which is then not used.
    const QString conto = caso.partita == std::string("Verdi") ? QStringLiteral("00053")
        : caso.partita == std::string("Bianchi")               ? QStringLiteral("00052")
                                                               : QStringLiteral("00051");
    if (caso.destinazione == &catalogo::sd) {
        confronta<RecSd>(caso, conto, true, [](const RecSd& r) { return r.cliente; });
    } else if (caso.destinazione == &catalogo::st) {
        confronta<RecSt>(caso, conto, false, [](const RecSt& r) { return r.cliente; });
    } else if (caso.destinazione == &catalogo::sf) {
        confronta<RecSf>(caso, conto, true, [](const RecSf& r) { return r.fornitore; });
        // A negative amount is a credit note and is stored as "rd" whatever the terms say: -500000
        // with "rb" in three instalments gives one "rd" record on the invoice date.
        const QString tipo
            = caso.importo < 0 ? QStringLiteral("rd") : QString::fromLatin1(caso.termini.tipo);
        for (const auto& [chiave, r] : tuttiIRecord<RecSf>(catalogo::sf)) EXPECT_EQ(r.tipo, tipo);
    }
    EXPECT_EQ(scritti(), n);
    EXPECT_EQ(contatore("scaclird"), caso.destinazione == &catalogo::sd ? n : 0);
    EXPECT_EQ(contatore("scaclitr"), caso.destinazione == &catalogo::st ? n : 0);
    EXPECT_EQ(contatore("scafornrd"), caso.destinazione == &catalogo::sf ? n : 0);
}

const Archivio* const kSd = &catalogo::sd;
const Archivio* const kSt = &catalogo::st;
const Archivio* const kSf = &catalogo::sf;

// Day 31 is cut to the month but not lost: 20010131 gives 28 February, then 31 March and 30 April.
// With agosto 1 a date in August moves to the 31st; with 2 it moves to 15 September, and one in
// December to 15 January. With saltaagosto, 10 August becomes 10 September and the next instalment
// follows in October. The years 1900 and 2100 check that a century year not divisible by 400 has a
// February of 28 days.
INSTANTIATE_TEST_SUITE_P(Casi, TabellaScadenze,
    ::testing::Values(CasoScadenze { "aVista", "Rossi", { "rd", 0, 0, 0, 0, 0 }, 1000, "20000131",
                          kSd, { { 1000, "20000131" } } },
        CasoScadenze { "treRate", "Rossi", { "rd", 3, 1, 0, 0, 0 }, 1000000, "20000115", kSd,
            { { 333334, "20000215" }, { 333333, "20000315" }, { 333333, "20000415" } } },
        CasoScadenze { "quattroRate", "Rossi", { "rd", 4, 1, 0, 0, 0 }, 1000001, "20000105", kSd,
            { { 250001, "20000205" }, { 250000, "20000305" }, { 250000, "20000405" },
                { 250000, "20000505" } } },
        CasoScadenze { "restoConDecimali", "Rossi", { "rd", 2, 1, 0, 0, 0 }, 1001.5, "20000105",
            kSd, { { 501.5, "20000205" }, { 500, "20000305" } } },
        CasoScadenze { "fineMeseBisestile", "Rossi", { "rd", 2, 1, 30, 0, 0 }, 1000, "20000110",
            kSd, { { 500, "20000229" }, { 500, "20000331" } } },
        CasoScadenze { "fineMese2100", "Rossi", { "rd", 1, 1, 30, 0, 0 }, 1000, "21000115", kSd,
            { { 1000, "21000228" } } },
        CasoScadenze { "giorno31Febbraio1900", "Rossi", { "rd", 1, 1, 0, 0, 0 }, 1000, "19000131",
            kSd, { { 1000, "19000228" } } },
        CasoScadenze { "giorno31Porta", "Rossi", { "rd", 3, 1, 0, 0, 0 }, 3000, "20010131", kSd,
            { { 1000, "20010228" }, { 1000, "20010331" }, { 1000, "20010430" } } },
        CasoScadenze { "giorno10", "Rossi", { "rd", 2, 1, 10, 0, 0 }, 1000, "20000125", kSd,
            { { 500, "20000310" }, { 500, "20000410" } } },
        CasoScadenze { "giorno15Dicembre", "Rossi", { "rd", 2, 1, 15, 0, 0 }, 1000, "20001020", kSd,
            { { 500, "20001215" }, { 500, "20010115" } } },
        CasoScadenze { "giorno20NonOltre", "Rossi", { "rd", 1, 1, 20, 0, 0 }, 1000, "20000120", kSd,
            { { 1000, "20000220" } } },
        CasoScadenze { "giorno10AgostoFineMese", "Rossi", { "rd", 3, 1, 10, 1, 0 }, 3000,
            "20000615", kSd, { { 1000, "20000831" }, { 1000, "20001010" }, { 1000, "20001110" } } },
        CasoScadenze { "agostoFineMese", "Rossi", { "rd", 3, 1, 0, 1, 0 }, 3000, "20000610", kSd,
            { { 1000, "20000710" }, { 1000, "20000831" }, { 1000, "20000930" } } },
        CasoScadenze { "agosto15Settembre", "Rossi", { "rd", 2, 1, 0, 2, 0 }, 1000, "20000715", kSd,
            { { 500, "20000915" }, { 500, "20001015" } } },
        CasoScadenze { "dicembre15Gennaio", "Rossi", { "rd", 1, 1, 30, 2, 0 }, 1000, "20001115",
            kSd, { { 1000, "20010115" } } },
        CasoScadenze { "saltaAgosto", "Rossi", { "rd", 2, 2, 0, 0, 1 }, 1000, "20000610", kSd,
            { { 500, "20000910" }, { 500, "20001010" } } },
        CasoScadenze { "oltreLAnno", "Rossi", { "rd", 2, 2, 0, 0, 0 }, 1000, "20001120", kSd,
            { { 500, "20010120" }, { 500, "20010220" } } },
        CasoScadenze { "notaDiCreditoCliente", "Rossi", { "rb", 3, 1, 0, 0, 0 }, -500000,
            "20000310", kSd, { { -500000, "20000310" } } },
        CasoScadenze { "notaDiCreditoFornitore", "Bianchi", { "rb", 3, 1, 0, 0, 0 }, -500000,
            "20000310", kSf, { { -500000, "20000310" } } },
        CasoScadenze { "ricevutaBancariaCliente", "Rossi", { "rb", 2, 1, 0, 0, 0 }, 1000,
            "20000310", kSt, { { 500, "20000410" }, { 500, "20000510" } } },
        CasoScadenze { "ricevutaBancariaFornitore", "Bianchi", { "rb", 2, 1, 0, 0, 0 }, 1000,
            "20000310", kSf, { { 500, "20000410" }, { 500, "20000510" } } },
        CasoScadenze { "rimessaDirettaAgente", "Verdi", { "rd", 0, 0, 0, 0, 0 }, 1000, "20000310",
            kSf, { { 1000, "20000310" } } },
        CasoScadenze {
            "sottoconto", "Cassa", { "rd", 2, 1, 0, 0, 0 }, 1000, "20000310", nullptr, {} },
        CasoScadenze {
            "soloDescrizione", "Rossi", { "", 0, 0, 0, 0, 0 }, 1000, "20000310", nullptr, {} },
        CasoScadenze {
            "senzaTermini", "Neri", { "rd", 2, 1, 0, 0, 0 }, 1000, "20000310", nullptr, {} }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Scadenze, TerminiCancellatiNonScrivonoNulla)
{
    termini({ "rd", 2, 1, 0, 0, 0 });
    // Missing terms are told in a box but still return true; the next test expects false for terms
    // that could not be read.
    EXPECT_TRUE(GeneraScadenze(
        QStringLiteral("Gialli"), 1000, QStringLiteral("1"), QStringLiteral("20000310")));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La condizione di pagamento Cancellati non risulta più registrata"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(scritti(), 0);
    EXPECT_EQ(contatore("scaclird"), 0);
}

// Payment terms that another workstation holds beyond the wait are no terms deleted: the failed
// read is told instead of "non risulta più registrata", and the invoice gets no due dates, nor is
// it taken as one without them.
TEST_F(Scadenze, TerminiCheNonSiLeggonoNonSonoTerminiCancellati)
{
    termini({ "rd", 2, 1, 0, 0, 0 });
    vmx::prova::AttesaOccupato(100);
    {
        // The exclusive transaction lasts as long as this object, so the inner block frees the
        // archive before the checks below.
        Tenuta altra(nomeArchivio(catalogo::cpag), "BEGIN EXCLUSIVE");
        EXPECT_FALSE(GeneraScadenze(
            QStringLiteral("Rossi"), 1000, QStringLiteral("1"), QStringLiteral("20000310")));
    }
    vmx::prova::Azzera();
    // The three numbers come from the error box: 5 for a failed read (4 for a failed write,
    // further down), then the number of the archive, here 20 for catalogo::cpag, and the position
    // that reports it.
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 20, 1807) });
    EXPECT_EQ(scritti(), 0);
    EXPECT_EQ(contatore("scaclird"), 0);
}

// Neither a party that is missing nor one whose read fails gets due dates from what the account
// buffer held before.
class ParteIlleggibile : public Scadenze, public ::testing::WithParamInterface<bool> { };

TEST_P(ParteIlleggibile, NonScriveNulla)
{
    const bool guasto = GetParam();
    termini({ "rd", 2, 1, 0, 0, 0 });
    // The buffer holds a party that would get due dates, so code that ignored the failed read
    // would write instalments and be caught by the count below.
    rPc = parte("Rossi", "c", "Termini");
    if (guasto) vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14);
    EXPECT_FALSE(GeneraScadenze(guasto ? QStringLiteral("Rossi") : QStringLiteral("Sconosciuto"),
        1000, QStringLiteral("1"), QStringLiteral("20000310")));
    vmx::prova::Azzera();
    // A missing party and a failed read are reported alike, with the same archive and position.
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 1, 64) });
    EXPECT_EQ(scritti(), 0);
    EXPECT_EQ(contatore("scaclird"), 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, ParteIlleggibile, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "letturaFallita" : "assente"); });

// An instalment on a damaged page is no instalment deleted meanwhile: its deletion tells the
// failed read and deletes nothing.
TEST_F(Scadenze, UnaRataCheNonSiLeggeNonSiElimina)
{
    const QString file = nomeArchivio(catalogo::sd) + QStringLiteral(".isd");
    {
        const qint32 h = apri(catalogo::sd);
        // Enough records to fill several pages, so that one damaged page leaves others readable.
        for (int n = 1; n <= 300; ++n) {
            RecSd r;
            r.nfatt = QStringLiteral("Fattura numero %1").arg(n);
            r.cliente = QStringLiteral("00051");
            r.importo = 1000.0 * n;
            metti(h, chiaveCifre(n, 8), r);
        }
        // The handle is closed before the file is damaged, so that it cannot keep pages read
        // earlier.
        VmxClose(h);
    }
    ASSERT_GT(RovinaFoglia(file, QStringLiteral("dati")), 0);
    // A commit makes other SQLite connections drop their cached pages, so the reads that follow
    // meet the damaged file.
    ASSERT_TRUE(EseguiSql(file, "PRAGMA user_version=1"));
    // The first instalment the damage made unreadable.
    QString rovinata;
    {
        const qint32 h = apri(catalogo::sd);
        // Which keys lie on the damaged page is not known beforehand, so they are tried in order
        // until one gives the disk error.
        for (int n = 1; n <= 300 && rovinata.isEmpty(); ++n) {
            RecSd r;
            QString v, k;
            if (VmxGet(h, 0, 1, chiaveCifre(n, 8), v, k, r) == vmx::ERRORE_DISCO)
                rovinata = chiaveCifre(n, 8);
        }
        VmxClose(h);
    }
    ASSERT_FALSE(rovinata.isEmpty());

    EXPECT_EQ(EliminaRata(Scadenzario::Sd, rovinata), EsitoRata::NonLetta);
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 17, 1801) });
    const qint32 h = apri(catalogo::sd);
    RecSd r;
    QString v, k;
    // The same disk error as before shows that the record was not removed, and the read of number
    // 1 that follows shows that the rest of the archive still answers.
    EXPECT_EQ(VmxGet(h, 0, 1, rovinata, v, k, r), vmx::ERRORE_DISCO) << "still there";
    EXPECT_EQ(VmxGet(h, 0, 1, chiaveCifre(1, 8), v, k, r), 0);
    VmxClose(h);
}

TEST_F(Scadenze, UnaChiavePresaNelFrattempoPassaAlNumeroSeguente)
{
    // Another writer put item 2 without taking its number from the counter.
    RecSd altro;
    altro.nfatt = QStringLiteral("altro");
    const qint32 h = apri(catalogo::sd);
    metti(h, QStringLiteral("00000002"), altro);
    VmxClose(h);

    // Three instalments are due and number 2 is taken, so they get 1, 3 and 4, and the counter
    // ends at 4. The due dates follow the instalments and not the numbers: the second one, of
    // 20000315, sits under 00000003.
    termini({ "rd", 3, 1, 0, 0, 0 });
    EXPECT_TRUE(GeneraScadenze(
        QStringLiteral("Rossi"), 1000000, QStringLiteral("1/000123"), QStringLiteral("20000115")));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const auto voci = tuttiIRecord<RecSd>(catalogo::sd);
    // Three new instalments and the record put beforehand, which must keep its own text.
    ASSERT_EQ(voci.size(), 4);
    EXPECT_EQ(voci[0].first, QStringLiteral("00000001"));
    EXPECT_EQ(voci[1].second.nfatt, QStringLiteral("altro"));
    EXPECT_EQ(voci[2].first, QStringLiteral("00000003"));
    EXPECT_EQ(voci[2].second.dscad, QStringLiteral("20000315"));
    EXPECT_EQ(voci[3].first, QStringLiteral("00000004"));
    EXPECT_EQ(voci[3].second.dscad, QStringLiteral("20000415"));
    EXPECT_EQ(voci[0].second.importo + voci[2].second.importo + voci[3].second.importo, 1000000);
    EXPECT_EQ(contatore("scaclird"), 4);
}

// Each instalment starts from an empty record: nothing that an earlier write left in the shared
// write buffers goes out with it.
TEST_F(Scadenze, UnaRataNuovaParteDaUnRecordVuoto)
{
    // Type "rb" for a customer sends the instalment to catalogo::st, whose shared write buffer wSt
    // is filled with leftovers below.
    termini({ "rb", 0, 0, 0, 0, 0 });
    wSt.riserva = QStringLiteral("altro");
    wSt.datasaldo = QStringLiteral("20000101");
    wSt.contoscad = QStringLiteral("0005120000101");
    EXPECT_TRUE(GeneraScadenze(
        QStringLiteral("Rossi"), 1000, QStringLiteral("1"), QStringLiteral("20000115")));
    const auto voci = tuttiIRecord<RecSt>(catalogo::st);
    ASSERT_EQ(voci.size(), 1);
    EXPECT_EQ(voci[0].second.riserva, QString());
    EXPECT_EQ(voci[0].second.datasaldo, QString());
    EXPECT_EQ(voci[0].second.contoscad, QString());
}

// A counter that cannot be read gives no number: its instalment is not written under a number
// taken from what the counter buffer held.
TEST_F(Scadenze, UnContatoreIlleggibileNonDaNumeri)
{
    termini({ "rd", 2, 1, 0, 0, 0 });
    // If the failed read were ignored, the number would come from this 41 and an instalment would
    // appear as 00000042.
    rPr.numero = 41;
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14, 1);
    EXPECT_FALSE(GeneraScadenze(
        QStringLiteral("Rossi"), 1000, QStringLiteral("1"), QStringLiteral("20000115")));
    vmx::prova::Azzera();
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 4, 69) });
    const auto voci = tuttiIRecord<RecSd>(catalogo::sd);
    ASSERT_EQ(voci.size(), 1) << "the other instalment is written";
    // One read of the counter fails and the other succeeds, so a single number is used and the
    // counter stands at 1. The call still returns false, since the schedule is incomplete.
    EXPECT_EQ(voci[0].first, QStringLiteral("00000001"));
    EXPECT_EQ(contatore("scaclird"), 1);
}

// numeroArchivio and posizione are the last two numbers expected in the error box, after the 4 of
// a failed write.
struct ScritturaFallita {
    const char* nome;
    const char* partita;
    const char* archivio;
    int numeroArchivio;
    int posizione;
};

void PrintTo(const ScritturaFallita& c, std::ostream* os)
{
    *os << c.nome;
}

class UnaScritturaFallita : public Scadenze,
                            public ::testing::WithParamInterface<ScritturaFallita> { };

TEST_P(UnaScritturaFallita, VieneSegnalataConLaSuaPosizione)
{
    const ScritturaFallita& caso = GetParam();
    termini({ "rb", 2, 1, 0, 0, 0 });
    vmx::prova::Fallisci(vmx::Chiamata::Put, QString::fromLatin1(caso.archivio), 11);
    // The negative amount makes one "rd" instalment in spite of the "rb" terms, so the customer
    // case goes to catalogo::sd and a single failure is reported.
    EXPECT_FALSE(GeneraScadenze(
        QString::fromLatin1(caso.partita), -10, QStringLiteral("1"), QStringLiteral("20000115")));
    vmx::prova::Azzera();
    EXPECT_EQ(terne(),
        std::vector<std::vector<std::string>> { terna(4, caso.numeroArchivio, caso.posizione) });
    // This holds also when the write that fails is the counter's: no instalment stays behind
    // without its number being recorded.
    EXPECT_EQ(scritti(), 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, UnaScritturaFallita,
    ::testing::Values(ScritturaFallita { "scadenzaCliente", "Rossi", "sd", 17, 68 },
        ScritturaFallita { "contatoreCliente", "Rossi", "pr", 4, 67 },
        ScritturaFallita { "scadenzaFornitore", "Bianchi", "sf", 19, 80 },
        ScritturaFallita { "contatoreFornitore", "Bianchi", "pr", 4, 79 }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
