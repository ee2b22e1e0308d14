/*
 * Checks the text lines that ElencaScadenze builds from the three schedules, given a layout, a
 * from date and a limit, and the headings that go over them. The fixture stores a few instalments
 * that each bring out one formatting or selection rule, and the tests compare whole lines, so
 * column positions count. The result is optional: an empty list means that nothing is due, while
 * no value means that a read failed and was reported. The later tests add bulk rows, injected read
 * failures and a locked archive to tell these outcomes apart.
 */
#include "scadenzari/elenco.h"

#include "scadenzari.h"

#include "archivio/date.h"

#include "support/tenuta.h"

#include <gtest/gtest.h>
#include <optional>

#include <functional>

namespace {

// The values in each row run: key, invoice number, invoice date, party, amount, due date, then
// settlement date and type where given. The expected lines below depend on these rows, so a change
// here must be carried over to them.
class Elenco : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        if (HasFatalFailure()) return;
        // Key 2 is settled and shares its due date with keys 3 and 5, so a search from 20010331
        // meets a row to skip first. Key 4 has a party without a name and a zero amount; key 5 has
        // an invoice number of zeros.
        scrivi(Scadenzario::Sd,
            {
                { "00000001", "100123", "20010110", "00060", 1500000, "20010228" },
                { "00000002", "100124", "20010115", "00061", 250000, "20010331", "20010401" },
                { "00000003", "100125", "20010120", "00060", 1234567, "20010331" },
                { "00000004", "100126", "20010120", "00099", 0, "20010430" },
                { "00000005", "00000", "20010120", "00061", 1000, "20010331" },
            });
        // Settled on its due date and still expected in the list, unlike settled rows of the other
        // two schedules.
        scrivi(Scadenzario::St,
            { { "00000001", "200001", "20010205", "00060", 300000, "20010331", "20010331" } });
        // Key 2 has a negative amount, to check the sign. Key 3 is settled and falls due with key
        // 1, so here the skipped row comes after a listed one on the same date.
        scrivi(Scadenzario::Sf,
            {
                { "00000001", "77", "20010301", "00062", 990000, "20010331", "", "rd" },
                { "00000002", "78", "20010301", "00063", -5000, "20010415", "", "rb" },
                { "00000003", "79", "20010301", "00062", 1000, "20010331", "20010402", "rb" },
            });
    }
};

// The digit ending a name is the key of the row it comes from. In this layout the number takes 6
// characters and the due date starts at position 63, counting from 0.
const QString kRossi3
    = QStringLiteral("100125 20/01/2001 Rossi Spa                          1.234.567 31/03/2001");
// An invoice number of 00000 is shown as blanks, with the columns after it unmoved.
const QString kBianchi5
    = QStringLiteral("       20/01/2001 Bianchi Srl                            1.000 31/03/2001");
// The party's missing name and the zero amount both come out as blanks; the instalment is listed
// all the same.
const QString kSenzaNome4
    = QStringLiteral("100126 20/01/2001                                              30/04/2001");
const QString kRossi1
    = QStringLiteral("100123 10/01/2001 Rossi Spa                          1.500.000 28/02/2001");
const QString kRicevuta
    = QStringLiteral("200001 05/02/2001 Rossi Spa                            300.000 31/03/2001");
const QString kVerdi = QStringLiteral(
    "77     01/03/2001 Verdi Snc                            990.000 31/03/2001 rd");
const QString kNeri = QStringLiteral(
    "78     01/03/2001 Neri Agente                           -5.000 15/04/2001 rb");

} // namespace

// Settled instalments of sd and sf are passed over, those of st listed; several due on the
// from date are all listed, whether the first of them is listed or settled.
TEST_F(Elenco, LeTreScadenzeDallaData)
{
    const struct {
        const char* caso;
        Scadenzario s;
        const char* dal;
        QStringList righe;
    } casi[] = {
        { "sd dal giorno di tre rate, la prima saldata", Scadenzario::Sd, "20010331",
            { kRossi3, kBianchi5, kSenzaNome4 } },
        { "sd da un giorno senza rate", Scadenzario::Sd, "20010301",
            { kRossi3, kBianchi5, kSenzaNome4 } },
        { "sd dall'inizio", Scadenzario::Sd, "20010101",
            { kRossi1, kRossi3, kBianchi5, kSenzaNome4 } },
        { "sd dal giorno della prima", Scadenzario::Sd, "20010228",
            { kRossi1, kRossi3, kBianchi5, kSenzaNome4 } },
        { "sd dopo l'ultima", Scadenzario::Sd, "20010501", {} },
        { "st anche saldata", Scadenzario::St, "20010331", { kRicevuta } },
        { "st dopo l'ultima", Scadenzario::St, "20010401", {} },
        { "sf con il tipo", Scadenzario::Sf, "20010331", { kVerdi, kNeri } },
        { "sf dal giorno dell'ultima", Scadenzario::Sf, "20010415", { kNeri } },
    };
    for (const auto& c : casi) {
        // Comparing with a filled optional keeps the two outcomes apart: in the cases that expect
        // no lines, a failed read would give no value and not pass for an empty list.
        EXPECT_EQ(ElencaScadenze(c.s, TracciatoScadenze::Visione, QString::fromLatin1(c.dal), 500),
            std::optional<QStringList>(c.righe))
            << c.caso;
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The change window's lines: the number in 8 characters and the key at the end.
TEST_F(Elenco, RigheDellaVariazioneFinisconoConLaChiave)
{
    // A failed read becomes an empty list here, so the size check stops the test before a line is
    // indexed.
    const QStringList sd = ElencaScadenze(
        Scadenzario::Sd, TracciatoScadenze::Variazione, QStringLiteral("20010331"), 1000)
                               .value_or(QStringList());
    ASSERT_EQ(sd.size(), 3);
    EXPECT_EQ(sd.at(0),
        QStringLiteral("100125   20/01/2001 Rossi Spa                          1.234.567 "
                       "31/03/2001         00000003"));
    EXPECT_EQ(ElencaScadenze(
                  Scadenzario::St, TracciatoScadenze::Variazione, QStringLiteral("20010331"), 1000),
        std::optional<QStringList> {
            QStringLiteral("200001   05/02/2001 Rossi Spa                            "
                           "300.000 31/03/2001         00000001") });
    const QStringList sf = ElencaScadenze(
        Scadenzario::Sf, TracciatoScadenze::Variazione, QStringLiteral("20010331"), 1000)
                               .value_or(QStringList());
    ASSERT_EQ(sf.size(), 2);
    EXPECT_EQ(sf.at(0),
        QStringLiteral("77       01/03/2001 Verdi Snc                            990.000 "
                       "31/03/2001 rd       00000001"));
    // The change window takes the amount, the due date and the key back by their places.
    EXPECT_EQ(sf.at(1).mid(50, 14).trimmed(), QStringLiteral("-5.000"));
    EXPECT_EQ(sf.at(1).mid(65, 10), QStringLiteral("15/04/2001"));
    EXPECT_EQ(sf.at(1).right(8), QStringLiteral("00000002"));
}

// The flag picks the supplier wording. The change layout has two more spaces before the party,
// matching its number of 8 characters instead of 6, and the shorter word Cliente is padded so that
// the amount heading stays in place.
TEST_F(Elenco, Intestazioni)
{
    EXPECT_EQ(IntestazioneScadenze(TracciatoScadenze::Visione, false),
        QStringLiteral(
            " N. e data fatt.   Cliente                             Importo  Scadenza "));
    EXPECT_EQ(IntestazioneScadenze(TracciatoScadenze::Visione, true),
        QStringLiteral(
            " N. e data fatt.   Fornitore                           Importo  Scadenza "));
    EXPECT_EQ(IntestazioneScadenze(TracciatoScadenze::Variazione, false),
        QStringLiteral(
            " N. e data fatt.     Cliente                             Importo  Scadenza "));
    EXPECT_EQ(IntestazioneScadenze(TracciatoScadenze::Variazione, true),
        QStringLiteral(
            " N. e data fatt.     Fornitore                           Importo  Scadenza "));
}

// The instalment due on the from date, then at most the limit more; settled ones do not count.
TEST_F(Elenco, IlLimiteContaSoloLeRateElencate)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::sf), 0, 3, h), 0);
    // One transaction holds all the added rows; it is ended and the handle closed before the list
    // is read.
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    // One record is reused for every write, so fields set once, such as supplier and amount, carry
    // over from row to row.
    RecSf r;
    r.fornitore = QStringLiteral("00062");
    r.nfatt = QStringLiteral("1");
    r.dfatt = QStringLiteral("20010501");
    r.importo = 10;
    r.tipo = QStringLiteral("rd");
    for (int i = 0; i < 610; ++i) {
        // Days run from 01 to 28 and start again: i = 27 gives 20010628 and i = 28 gives 20010601.
        // Due dates therefore repeat and do not follow key order, which gives the order check
        // below something to prove.
        r.dscad = QStringLiteral("200106%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Ten settled ones among them, before the 500th open one.
        r.datasaldo = i % 61 == 0 && i > 0 ? QStringLiteral("20010701") : QString();
        r.contoscad = r.fornitore + r.dscad;
        // Keys start at 100, clear of the fixture's 1 to 3, and leave 99 for the row added after
        // the loop.
        ASSERT_EQ(VmxPut(h, chiaveCifre(100 + i, 8), r, 1), 0);
    }
    // The one row due on the from date of the first search, earlier than all those of June.
    r.dscad = QStringLiteral("20010531");
    r.datasaldo.clear();
    ASSERT_EQ(VmxPut(h, chiaveCifre(99, 8), r, 1), 0);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VmxClose(h);

    const QStringList righe = ElencaScadenze(
        Scadenzario::Sf, TracciatoScadenze::Visione, QStringLiteral("20010531"), 500)
                                  .value_or(QStringList());
    // One row due on 31/05/2001 plus the 500 of the limit. More than 500 unsettled rows follow it,
    // so the limit is what stops the list.
    ASSERT_EQ(righe.size(), 501);
    EXPECT_TRUE(righe.first().contains(QStringLiteral("31/05/2001")));
    // The dates are converted before comparing because day-first text would put 01/06/2001 ahead
    // of 31/05/2001.
    for (int i = 1; i < righe.size(); ++i)
        ASSERT_LE(
            DataInArchivio(righe.at(i - 1).mid(63, 10)), DataInArchivio(righe.at(i).mid(63, 10)))
            << "due-date order";
    // From 1 May no row matches the date itself, so there is no extra one: the row of 31/05/2001
    // now counts within the 500.
    const QStringList senza = ElencaScadenze(
        Scadenzario::Sf, TracciatoScadenze::Visione, QStringLiteral("20010501"), 500)
                                  .value_or(QStringList());
    EXPECT_EQ(senza.size(), 500) << "nothing falls due on the from date";
    EXPECT_EQ(senza.first(), righe.first());
}

// A read that fails is no end of the schedule: it is reported, naming the schedule, and lists
// nothing, whether it is the first read, one in the middle or a damaged page's.
TEST_F(Elenco, UnaLetturaFallitaVieneSegnalataENonElencaNulla)
{
    // The first two cases arm a failure of the read call, with the code to return and, in the
    // first, which call fails. The third spoils a page of the archive itself and stands last,
    // since that damage stays in the data.
    const struct {
        const char* nome;
        std::function<void()> guasto;
        const char* codice;
    } casi[] = {
        { "la seconda",
            [] { vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("sd"), 14, 2); },
            "Errore:  14" },
        { "la prima", [] { vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("sd"), 13); },
            "Errore:  13" },
        { "una pagina rovinata",
            [] {
                // The archive is filled with many rows before one of its leaf pages is damaged; a
                // result above zero is required as proof that there was something to damage.
                molte(Scadenzario::Sd, 300);
                ASSERT_GT(rovinaFoglia(catalogo::sd), 0);
            },
            "Errore:  14" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Boxes pile up over the loop, so the count taken here lets each case look at its own
        // alone.
        const qsizetype boxes = risponditore.boxes().size();
        c.guasto();
        EXPECT_FALSE(ElencaScadenze(
            Scadenzario::Sd, TracciatoScadenze::Visione, QStringLiteral("20010101"), 500)
                         .has_value());
        // The armed failure is cleared before the next case, which must meet its own fault and not
        // this one.
        vmx::prova::Azzera();
        const QList<BoxRegistrato> mostrati = risponditore.boxes().mid(boxes);
        // Taking the last element of an empty list is not allowed in Qt, so this has to stop the
        // test first.
        ASSERT_FALSE(mostrati.isEmpty());
        EXPECT_EQ(
            mostrati.last().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
        EXPECT_TRUE(mostrati.last().prompt.startsWith(QLatin1String(c.codice)));
        EXPECT_TRUE(mostrati.last().prompt.contains(QStringLiteral("Archivio: scad. clienti rd")));
        EXPECT_TRUE(mostrati.last().prompt.contains(QStringLiteral("Operazione: lettura dati")));
    }
}

// The chart held by another workstation longer than the program waits: the parties' names cannot
// be read, so the list tells it once and lists nothing, no instalment with a blank name; once the
// other workstation lets go, the list is back.
TEST_F(Elenco, UnPianoTenutoNonElencaNulla)
{
    const auto elenca = [] {
        return ElencaScadenze(
            Scadenzario::Sd, TracciatoScadenze::Visione, QStringLiteral("20010101"), 500);
    };
    // Shortens the wait for a busy archive, so that the refusal comes soon.
    vmx::prova::AttesaOccupato(100);
    // An exclusive transaction on the chart archive stands in for the other workstation; the
    // schedule archive stays free, so it is the name lookup that fails.
    Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
    EXPECT_FALSE(elenca().has_value());
    altra.lascia();
    // Puts the normal wait back before the list is asked for again.
    vmx::prova::Azzera();
    // Exactly one report is expected, although several instalments need a name from the chart.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/2243") });
    EXPECT_EQ(elenca().value_or(QStringList()).value(1), kRossi3);
}
