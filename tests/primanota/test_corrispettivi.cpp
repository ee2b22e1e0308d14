/*
 * Saves a day's receipts through vendite::RegistraCorrispettivi and reads the archives back to see
 * what was written. Helpers build receipts whose total matches their rows, and whose number comes
 * from the register's own counter, so the order of proposing and saving matters. The refusal tests
 * take a snapshot of the archives, try the save and compare, while other tests follow the counter
 * as numbers are skipped, repeated or run out. The last test runs the same save loop in this
 * process and in a child process on the same archives, then checks that the numbers form one
 * unbroken series.
 */
#include "vendite.h"

#include "archivio/contatori.h"
#include "piattaforma/vmx/blocchi.h"
#include "primanota/vendite/corrispettivi.h"
#include "support/figlio.h"

#include <QFile>
#include <QThread>

#include <functional>

namespace {

using namespace provavendite;
using vendite::Campo;
using vendite::Corrispettivo;

// Tests compare this prompt with the recorded box by exact equality, and SempreSi uses it to tell
// the expected question from other boxes. A change of one character, even the blank before the
// question mark, breaks both uses.
const QString kDomanda = QStringLiteral(
    "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento "
    "inserito. Si vuole effettuare la registrazione con il primo numero successivo disponibile ?");

// True while this process holds the lock on a counter of pr.
bool contatoreBloccato(const QString& chiave)
{
    const QString nome = nomeArchivio(catalogo::pr);
    // The lock query takes folder and file name apart. The cut falls after the last slash, so the
    // folder keeps its trailing slash and the name has none.
    const qsizetype barra = nome.lastIndexOf(QLatin1Char('/'));
    // The key is padded with blanks to the archive's key length, because a short key such as "co3"
    // has to be looked up in its fixed-width form. leftJustified does not shorten a longer key.
    return vmx::blocchi::Bloccato(nome.left(barra + 1), nome.mid(barra + 1),
        chiave.leftJustified(catalogo::pr.lunghezzaChiave, QLatin1Char(' ')));
}

// The sub-account Cassa (00060) receives the takings.
void cassa()
{
    RecPc c;
    c.descrizione = QStringLiteral("Cassa");
    c.livello = QStringLiteral("s");
    c.natura = QStringLiteral("p");
    c.mastro = QStringLiteral("00001");
    c.conto = QStringLiteral("00005");
    // The account goes in under key 00060, the code the journal checks look for. Without it the
    // name Cassa in the receipts would match no account of the chart.
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00060"), c, 1), 0);
}

// The receipts of one day in a register, with the number the window proposes as the number
// field gets the focus.
Corrispettivo corrispettivo(const QList<Riga>& righe, const QString& registro = QStringLiteral("3"))
{
    Corrispettivo c;
    c.datareg = QStringLiteral("15/06/2001");
    c.registro = registro;
    // ProponiProtocollo is not told the register in its argument, so the counter key must be set
    // first. For register 3 the key is "co3"; setting it after the call would propose a number
    // from whatever counter was used last.
    gChiaveProtocollo = QStringLiteral("co") + registro;
    c.numdoc = QString::number(ProponiProtocollo(274));
    c.datadoc = QStringLiteral("31/05/2001");
    c.descrizione = QStringLiteral("Corrispettivo");
    c.sottoconto = QStringLiteral("Cassa");
    // griglia fills the rows of c and returns their total, taxable amounts plus VAT, so the
    // receipt balances from the start. A test that changes an amount afterwards must adjust
    // importo too, unless it wants the imbalance.
    c.importo = griglia(righe, c.righe);
    // The total is also held as text, as typed in the window. Str puts a blank before a number
    // that is not negative, hence the trim.
    c.importoTesto = Str(c.importo).trimmed();
    return c;
}

Corrispettivo tipico(const QString& registro = QStringLiteral("3"))
{
    // The total is 10000 + 2000 + 5000 + 500 + 3000 + 600 = 21100. Rows 0 and 3 share account and
    // VAT code so that they must be merged, and row 2 is left empty so that a gap in the grid is
    // covered as well.
    return corrispettivo({ { 0, "Rivalsa spese varie", 10000, "20", 2000 },
                             { 1, "Rivalsa spese bollo", 5000, "10", 500 },
                             { 3, "Rivalsa spese varie", 3000, "20", 600 } },
        registro);
}

class Corrispettivi : public DocumentoVendita {
protected:
    void SetUp() override
    {
        DocumentoVendita::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this test
        // cassa() would go on to write to an archive that may not be open.
        if (HasFatalFailure()) return;
        cassa();
    }

    // Saves receipts numbered as typed, with no question expected.
    void registra(const QString& numero, const QString& registro = QStringLiteral("3"))
    {
        // tipico() also proposes a number and so refreshes the counter globals. The typed number
        // then replaces the proposed one.
        Corrispettivo c = tipico(registro);
        c.numdoc = numero;
        // A refusal here is a fatal failure of this helper alone: the calling test goes on, so
        // later expectations may fail as a consequence of it.
        ASSERT_TRUE(vendite::RegistraCorrispettivi(c).riuscita)
            << numero.toStdString() << risponditore.testi().join('\n').toStdString();
    }

    static QStringList numeri()
    {
        QStringList out;
        // A receipt has one register line per VAT code and they share regnum, so duplicates are
        // dropped. Sorting as text gives numeric order because the number is padded: "300002"
        // comes before "300010".
        for (const auto& [k, r] : records<RecIc>(catalogo::ic)) out << r.regnum;
        out.removeDuplicates();
        out.sort();
        return out;
    }
};

// The counters are read before the save and the expected keys are worked out from them, so the
// test does not depend on how many records the set-up has already written.
TEST_F(Corrispettivi, CorrispettivoCompletoRilettoDagliArchivi)
{
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    const qint32 ic = contatore(QStringLiteral("ic")).numero;
    const qint32 dati = contatore(QStringLiteral("dati")).numero;
    const RecPc varie = contoPc(QStringLiteral("00018"));
    Corrispettivo c = tipico();
    ASSERT_EQ(c.numdoc, QStringLiteral("1"));
    ASSERT_TRUE(vendite::RegistraCorrispettivi(c).riuscita)
        << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(risponditore.beeps(), 0);

    // The registration is identified by the number of its first journal line. The four lines and
    // the typed rows carry it, which is what ties them together.
    const QString numreg = QString::number(mc + 1);
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    const char* conti[] = { "00060", "00018", "00019", "00013" };
    // Cash is debited with the full 21100. The credits are 10000 + 3000 = 13000 for 00018, 5000
    // for 00019 and 2000 + 500 + 600 = 3100 for VAT on 00013, which add up to the same 21100.
    const double dare[] = { 21100, 0, 0, 0 };
    const double avere[] = { 0, 13000, 5000, 3100 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& [chiave, m] = righe[i];
        RecMc atteso;
        atteso.datareg = QStringLiteral("20010615");
        atteso.numdoc = QStringLiteral("000001");
        atteso.datadoc = QStringLiteral("20010531");
        atteso.conto = QLatin1String(conti[i]);
        atteso.dare = dare[i];
        atteso.avere = avere[i];
        atteso.numreg = numreg;
        atteso.descrizione = QStringLiteral("Corrispettivo");
        // These three fields are search keys joined from others, with dates as year, month and
        // day. For the first line partita is 00060, 20010531 and 000001 in a row: it uses the
        // document date, while the next two use the registration date.
        atteso.partita = atteso.conto + QStringLiteral("20010531000001");
        atteso.contodata = atteso.conto + QStringLiteral("20010615");
        atteso.datanumero = QStringLiteral("20010615000001");
        atteso.tipo = QStringLiteral("co");
        atteso.registro = QStringLiteral("3");
        EXPECT_EQ(chiave, chiaveMc(mc + 1 + i));
        EXPECT_EQ(m, atteso);
    }

    // The register lines go by the month of the document date, not of the registration.
    const auto registro = records<RecIc>(catalogo::ic);
    ASSERT_EQ(registro.size(), 2);
    // One line per VAT code: the two rows at 20 become 10000 + 3000 = 13000 with VAT 2000 + 600 =
    // 2600. The value 300001 is register 3 followed by the number on five digits.
    const RecIc attesi[] = {
        { "05", "00001", "20010531", 13000, "20", " 20", 2600, "", "3", "300001", "", 0 },
        { "05", "00001", "20010531", 5000, "10", " 10", 500, "", "3", "300001", "", 0 },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(registro[i].first, chiaveStr(ic + 1 + i));
        EXPECT_EQ(registro[i].second, attesi[i]) << i;
    }

    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    // Typed rows are kept as entered and in grid order, so the two rows for the same account stay
    // apart here although the journal and the register merge them.
    const RecTt righeAttese[] = {
        { numreg, "Rivalsa spese varie", "10000", "20", "2000" },
        { numreg, "Rivalsa spese bollo", "5000", "10", "500" },
        { numreg, "Rivalsa spese varie", "3000", "20", "600" },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(digitate[i].first, chiaveStr(dati + 1 + i));
        EXPECT_EQ(digitate[i].second, righeAttese[i]) << i;
    }
    // Each archive's counter moves by the records written to it: 4 journal lines, 2 register lines
    // and 3 typed rows. The number of register 3 moves by one, and that of register 1 must stay
    // untouched.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 4);
    EXPECT_EQ(contatore(QStringLiteral("ic")).numero, ic + 2);
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, dati + 3);
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 1);
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 0);
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("co3")));
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("mc")));

    EXPECT_EQ(contoPc(QStringLiteral("00060")).progdare, 21100);
    // The credit is compared with the balance read before the save, as this account may already
    // have one from the set-up.
    EXPECT_EQ(contoPc(QStringLiteral("00018")).progavere, varie.progavere + 13000);
    EXPECT_EQ(contoPc(QStringLiteral("00013")).progavere, 3100);
    // Receipts go to the ic register; a line in iv, where invoices are registered, would mean the
    // wrong register was used.
    EXPECT_TRUE(records<RecIv>(catalogo::iv).isEmpty());
}

TEST_F(Corrispettivi, RegistroVuotoNonFaNulla)
{
    Corrispettivo c = tipico();
    c.registro.clear();
    // The number is blank too, yet no message about it may appear: without a register the save
    // gives up silently, before the checks that beep.
    c.numdoc.clear();
    const QStringList prima = tutto();
    const vendite::EsitoCorrispettivo esito = vendite::RegistraCorrispettivi(c);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, Campo::Nessuno);
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(tutto() == prima);
}

using ControlloCorrispettivo = Controllo<Corrispettivo>;

class ControlliCorrispettivi : public Corrispettivi,
                               public ::testing::WithParamInterface<ControlloCorrispettivo> { };

// Each refusal beeps, tells its message, names its box, writes nothing and keeps no lock.
TEST_P(ControlliCorrispettivi, RifiutaSenzaScrivere)
{
    const ControlloCorrispettivo& c = GetParam();
    Corrispettivo r = tipico();
    // The case changes a receipt that would otherwise be accepted, so the refusal can be put down
    // to that change. The snapshot follows it and is taken just before the save.
    c.cambia(r);
    const QStringList prima = tutto();
    const vendite::EsitoCorrispettivo esito = vendite::RegistraCorrispettivi(r);
    verificaRifiuto(c, esito, risponditore);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("co3")));
}

// A case holds its name, the change to make, the expected message and title, the field to go to
// and the grid row, with -1 when no row is concerned. Where the change leaves two things wrong,
// the case also fixes the order of the checks.
INSTANTIATE_TEST_SUITE_P(Casi, ControlliCorrispettivi,
    ::testing::Values(ControlloCorrispettivo { "dataDocumentoDiUnAltroAnno",
                          [](Corrispettivo& c) { c.datadoc = QStringLiteral("31/12/2000"); },
                          "La data inserita non è valida", "Errore", Campo::DataDoc, -1 },
        ControlloCorrispettivo { "numeroZeroPrimaDelConto",
            [](Corrispettivo& c) {
                // "00" is not empty text but still counts as no number. The account is cleared as
                // well, to show that the number is checked first.
                c.numdoc = QStringLiteral("00");
                c.sottoconto.clear();
            },
            "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", "Errore", Campo::NumDoc, -1 },
        ControlloCorrispettivo { "contoVuotoPrimaDellImporto",
            [](Corrispettivo& c) {
                // Both account and amount are missing, and the message must be the one about the
                // account.
                c.sottoconto.clear();
                c.importoTesto.clear();
            },
            "NON E' STATO INSERITO IL CONTO", "Errore", Campo::Cliente, -1 },
        ControlloCorrispettivo { "importoVuoto",
            [](Corrispettivo& c) {
                c.importo = 0;
                c.importoTesto.clear();
            },
            "NON E' STATO INSERITO L'IMPORTO ", "Errore", Campo::Importo, -1 },
        ControlloCorrispettivo { "sbilancio", [](Corrispettivo& c) { c.importo += 0.5; }, " .5",
            "SBILANCIO", Campo::Nessuno, -1 },
        ControlloCorrispettivo { "contropartitaSenzaImponibileAncheConIva",
            [](Corrispettivo& c) {
                // Row 5 was empty and now has an account, a VAT code and VAT but no taxable
                // amount. The total grows by the same 100, otherwise the save would stop at the
                // imbalance and this check would not be reached.
                c.righe[5].contropartita = QStringLiteral("Rivalsa spese bollo");
                c.righe[5].codiva = QStringLiteral("20");
                c.righe[5].valoreIva = 100;
                c.importo += 100;
            },
            "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore", Campo::Imponibile,
            5 },
        ControlloCorrispettivo { "imponibileNegativoSenzaContropartita",
            [](Corrispettivo& c) {
                c.righe[3].contropartita.clear();
                // Going from 3000 to -3000 lowers the rows by 6000, so the total drops by 6000 to
                // stay balanced. The negative amount makes sure the check looks for an amount
                // other than zero, not for one above it.
                c.righe[3].valoreImponibile = -3000;
                c.importo -= 6000;
            },
            "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", "Errore",
            Campo::Contropartita, 3 },
        ControlloCorrispettivo { "imponibileSenzaCodice",
            [](Corrispettivo& c) { c.righe[1].codiva.clear(); },
            "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", Campo::CodiceIva, 1 },
        ControlloCorrispettivo { "ivaNegativaSenzaContropartita",
            [](Corrispettivo& c) {
                // Negative VAT on a row with no account must be refused just like positive VAT.
                // The code is filled in and the total lowered by 100, so that the missing account
                // is what gets reported.
                c.righe[8].valoreIva = -100;
                c.righe[8].codiva = QStringLiteral("20");
                c.importo -= 100;
            },
            "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore",
            Campo::Contropartita, 8 },
        // Checked under the lock: the box may name an account that is no sub-account.
        ControlloCorrispettivo { "contoCheECliente",
            [](Corrispettivo& c) { c.sottoconto = QStringLiteral("Rossi"); }, "", "",
            Campo::Cliente, -1 },
        ControlloCorrispettivo { "contoNonPiuNelPiano",
            [](Corrispettivo& c) { c.righe[1].contropartita = QStringLiteral("Spese sparite"); },
            "Un conto (Spese sparite) non risulta più registrato nel piano dei conti", "Errore",
            Campo::Contropartita, 1 },
        ControlloCorrispettivo { "codiceIvaNonPiuInTabella",
            [](Corrispettivo& c) { c.righe[1].codiva = QStringLiteral("Q9"); }, "", "",
            Campo::CodiceIva, 1 }));

struct Lati {
    const char* nome;
    QList<Riga> righe;
    // Each text is account, debit and credit joined by blanks. Since Str adds a blank before a
    // number that is not negative, "00018  0  1000" has two blanks before each amount, but "00019
    // 0 -4000" has one before the minus sign.
    QStringList mc; // after the sub-account line
    int registro; // register lines
};

void PrintTo(const Lati& c, std::ostream* os)
{
    *os << c.nome;
}

class LatiCorrispettivi : public Corrispettivi, public ::testing::WithParamInterface<Lati> { };

TEST_P(LatiCorrispettivi, RigheDelGiornale)
{
    const Lati& c = GetParam();
    Corrispettivo r = corrispettivo(c.righe);
    ASSERT_TRUE(vendite::RegistraCorrispettivi(r).riuscita)
        << risponditore.testi().join('\n').toStdString();
    QStringList mc = righeMc();
    ASSERT_FALSE(mc.isEmpty());
    // The first line is the sub-account with the whole total in debit, sign included. In the first
    // case 1000 + 200 - 4000 - 400 gives -3200, so the line reads "00060 -3200  0".
    EXPECT_EQ(mc.takeFirst(), QStringLiteral("00060 ") + Str(r.importo) + QStringLiteral("  0"));
    EXPECT_EQ(mc, c.mc);
    EXPECT_EQ(records<RecIc>(catalogo::ic).size(), c.registro);
}

// Without VAT the line on 00013 is left out, but the register still gets its line for the code. An
// account whose rows cancel out, 1000 - 1000, keeps a journal line with two zeros; VAT there is
// 100 - 200 + 1000 = 900, over two codes and so two register lines.
INSTANTIATE_TEST_SUITE_P(Casi, LatiCorrispettivi,
    ::testing::Values(
        // A negative VAT total stands in credit with its sign: the registration balances.
        Lati { "ivaNegativaInAvere",
            { { 0, "Rivalsa spese varie", 1000, "20", 200 },
                { 1, "Rivalsa spese bollo", -4000, "10", -400 } },
            { "00018  0  1000", "00019  0 -4000", "00013  0 -200" }, 2 },
        Lati { "senzaIvaNessunaRigaIva", { { 2, "Rivalsa spese varie", 7000, "N2", 0 } },
            { "00018  0  7000" }, 1 },
        Lati { "contoCheSiAnnullaHaLaSuaRiga",
            { { 0, "Rivalsa spese bollo", 1000, "10", 100 },
                { 1, "Rivalsa spese bollo", -1000, "20", -200 },
                { 2, "Rivalsa spese varie", 5000, "20", 1000 } },
            { "00019  0  0", "00018  0  5000", "00013  0  900" }, 2 }));

TEST_F(Corrispettivi, NumeroPresoRispostaNoNonScriveNulla)
{
    registra(QStringLiteral("1"));
    // The snapshot comes after the first save, so that receipt is part of what must stay
    // unchanged.
    const QStringList prima = tutto();
    Corrispettivo c = tipico();
    c.numdoc = QStringLiteral("1");
    // The answer has to be queued before the save, because the question is asked while
    // RegistraCorrispettivi is running.
    risponditore.rispondi(vbNo);
    const vendite::EsitoCorrispettivo esito = vendite::RegistraCorrispettivi(c);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, Campo::NumDoc);
    EXPECT_FALSE(esito.oltreIlMassimo);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    const BoxRegistrato& b = risponditore.boxes()[0];
    EXPECT_EQ(b.prompt, kDomanda);
    EXPECT_EQ(b.titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(b.stile, vbYesNo + vbQuestion);
    EXPECT_EQ(risponditore.sequenza().first(), RisponditoreProva::kBeep);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("co3")));
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("mc")));
    // The number field proposes the counter's next number again.
    EXPECT_EQ(ProponiProtocollo(274), 2);
}

TEST_F(Corrispettivi, NumeroPresoRispostaSiPrendeIlPrimoLiberoSopra)
{
    // Number 4 is left free between taken ones. Starting from 2, the search must pass over 3 and
    // stop at 4 rather than go to 6, the number after the counter.
    for (const char* n : { "1", "2", "3", "5" }) registra(QString::fromLatin1(n));
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 5);
    Corrispettivo c = tipico();
    c.numdoc = QStringLiteral("2");
    risponditore.rispondi(vbYes);
    ASSERT_TRUE(vendite::RegistraCorrispettivi(c).riuscita)
        << risponditore.testi().join('\n').toStdString();
    // The question appears once, although 3 was found taken as well during the search.
    EXPECT_EQ(risponditore.testi(), QStringList { kDomanda });
    // The save writes the number it settled on back into the receipt it was given, so the caller
    // can show it.
    EXPECT_EQ(c.numdoc, QStringLiteral("4"));
    EXPECT_EQ(numeri(),
        (QStringList { QStringLiteral("300001"), QStringLiteral("300002"), QStringLiteral("300003"),
            QStringLiteral("300004"), QStringLiteral("300005") }));
    EXPECT_EQ(records<RecMc>(catalogo::mc).last().second.numdoc, QStringLiteral("000004"));
    // The number found, 4, is below the counter, so the counter stays at 5.
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 5);
}

// The counter is read again under its lock: a number at or below it leaves it, one above it
// moves it there, and its text stays.
TEST_F(Corrispettivi, ContatoreSoloInAvanti)
{
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co3"), RecPr { 7, QStringLiteral("cassa 1") }, 0), 0);
    gUltimoProtocollo = 0; // as read by the number field before another workstation saved
    registra(QStringLiteral("3"));
    // The whole record is compared, so a rewrite that kept 7 but lost the text would be caught.
    EXPECT_EQ(contatore(QStringLiteral("co3")), (RecPr { 7, QStringLiteral("cassa 1") }));
    registra(QStringLiteral("7"));
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 7);
    registra(QStringLiteral("12"));
    EXPECT_EQ(contatore(QStringLiteral("co3")), (RecPr { 12, QStringLiteral("cassa 1") }));
    EXPECT_EQ(gNumeroProtocollo, 12);
}

TEST_F(Corrispettivi, StessoNumeroInDueRegistri)
{
    registra(QStringLiteral("1"), QStringLiteral("3"));
    registra(QStringLiteral("1"), QStringLiteral("4"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The register digit in front keeps the two numbers apart: 1 becomes 300001 in one register
    // and 400001 in the other, and each register has its own counter.
    EXPECT_EQ(numeri(), (QStringList { QStringLiteral("300001"), QStringLiteral("400001") }));
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 1);
    EXPECT_EQ(contatore(QStringLiteral("co4")).numero, 1);
}

TEST_F(Corrispettivi, OltreIlNumeroMassimoRifiutato)
{
    registra(QStringLiteral("99999"));
    const QStringList prima = tutto();
    // The counter is full: the number field proposes nothing and says so.
    Corrispettivo c = tipico();
    EXPECT_EQ(c.numdoc, QStringLiteral("0"));
    // tipico() has just put up a box about the full counter. Boxes are counted from here on, so
    // that only those of the save are examined.
    const qsizetype n = risponditore.boxes().size();
    c.numdoc = QStringLiteral("99999");
    // Yes starts the search for a free number above 99999. There is none within the five digits,
    // so a second box follows the question and oltreIlMassimo tells this outcome from a plain No.
    risponditore.rispondi(vbYes);
    const vendite::EsitoCorrispettivo esito = vendite::RegistraCorrispettivi(c);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, Campo::NumDoc);
    EXPECT_TRUE(esito.oltreIlMassimo);
    const QList<BoxRegistrato> boxes = risponditore.boxes().mid(n);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].prompt, kDomanda);
    EXPECT_EQ(boxes[1].prompt, QStringLiteral("Il numero non può superare 99999"));
    EXPECT_EQ(boxes[1].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(boxes[1].stile, vbExclamation);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("co3")));
    // A full counter does not close the register: a lower number that is still free can be typed
    // and saved.
    registra(QStringLiteral("99998"));
}

// A failed write leaves nothing, the counter where it was and no lock.
TEST_F(Corrispettivi, ScritturaFallitaNonLasciaNulla)
{
    const QStringList prima = tutto();
    // The next write to ic is made to fail. Journal lines belong to the same save, so the
    // comparison below also shows that none of them is left behind.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ic"), 11);
    Corrispettivo c = tipico();
    EXPECT_FALSE(vendite::RegistraCorrispettivi(c).riuscita);
    // The forced failure must be lifted before the second save further down, which is expected to
    // succeed.
    vmx::prova::Azzera();
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_FALSE(contatoreBloccato(QStringLiteral("co3")));
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 0);
    Corrispettivo ancora = tipico();
    EXPECT_TRUE(vendite::RegistraCorrispettivi(ancora).riuscita);
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 1);
}

// Answers Yes to every question, as a cashier who wants the receipts saved.
class SempreSi : public messaggi::Risponditore {
public:
    // The responder in use is remembered before this one takes its place, and the destructor puts
    // it back. The object must therefore end its life before the one it replaced, as a local
    // variable does.
    SempreSi()
        : m_precedente(messaggi::RisponditoreCorrente())
    {
        messaggi::ImpostaRisponditore(this);
    }
    ~SempreSi() override { messaggi::ImpostaRisponditore(m_precedente); }
    int msgBox(const QString& prompt, int, const QString&) override
    {
        // Other prompts are answered Yes as well but kept, so the caller can print them on failure
        // and check that there were none.
        if (prompt != kDomanda) altri << prompt;
        return vbYes;
    }
    void beep() override { }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList altri; // boxes other than the question

private:
    messaggi::Risponditore* m_precedente;
};

// Saves made by each of the two processes, so the shared register ends with 24 receipts.
constexpr int kSalvataggi = 12;

// Each save takes the number the window proposes; the counter never goes back.
void registraCorrispettivi()
{
    SempreSi si;
    qint32 visto = 0;
    for (int i = 0; i < kSalvataggi; ++i) {
        // The number is proposed here but the lock comes later, in the save. The other process can
        // take the number in between; the question is then answered Yes and the next free number
        // is used.
        Corrispettivo c = corrispettivo({ { 0, "Rivalsa spese varie", 1000, "20", 200 } });
        // Building the receipt has just read the counter again. It may have jumped ahead because
        // of the other process, but a lower value would mean that an older one was written over
        // it.
        ASSERT_GE(gUltimoProtocollo, visto);
        visto = gUltimoProtocollo;
        ASSERT_TRUE(vendite::RegistraCorrispettivi(c).riuscita)
            << si.altri.join('\n').toStdString();
    }
    EXPECT_TRUE(si.altri.isEmpty()) << si.altri.join('\n').toStdString();
}

TEST(CorrispettiviFiglio, Registra)
{
    // This test is the body of the child process. In a normal run the variable is missing and it
    // skips itself, as it has no archives of its own.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    // The file named here is the starting signal: the child has opened its archives by now and
    // waits for the parent to create it, so that the two loops overlap.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    registraCorrispettivi();
    vmx::ChiudiTutto();
}

TEST_F(Corrispettivi, DuePostazioniNumeriDistintiNelloStessoRegistro)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("CorrispettiviFiglio.Registra"), env);
    // Opening for writing creates the file, and the temporary object closes it at once. Its
    // existence is the signal; nothing is written to it.
    QFile(via).open(QIODevice::WriteOnly);
    registraCorrispettivi();
    // The child must have finished before the archives are counted, or its last receipts could be
    // missing.
    ASSERT_TRUE(figlioRiuscito(*figlio));

    const auto registro = records<RecIc>(catalogo::ic);
    EXPECT_EQ(registro.size(), 2 * kSalvataggi);
    QStringList attesi;
    // Expects 300001 to 300024 with no gap and no repeat, in the order numeri() sorts them.
    for (int n = 1; n <= 2 * kSalvataggi; ++n)
        attesi << QStringLiteral("3") + QString::number(n).rightJustified(5, QLatin1Char('0'));
    EXPECT_EQ(numeri(), attesi);
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 2 * kSalvataggi);
    // Each receipt has one row, hence three journal lines: cash, income and VAT. That makes 72
    // lines, and 1200 * 24 = 28800 in debit on the cash account.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3 * 2 * kSalvataggi);
    EXPECT_EQ(contoPc(QStringLiteral("00060")).progdare, 1200 * 2 * kSalvataggi);
}

} // namespace
