/*
 * Exercises acquisti::RegistraAcquisto with no window on screen: a DocumentoAcquisto is built in
 * memory, saved under the profile of one of six windows, and the archives are read back record by
 * record. The fixture fixes the accounts, a VAT code and the counters, and the expected keys and
 * totals follow from those starting values. Refusals and injected faults are checked by comparing
 * tutto() before and after, and some of them also by asking whether the locks are free. Questions
 * about locks and about two workstations need a second process, so the AcquistoFiglio tests are
 * started as children that receive their data through environment variables.
 */
#include "archivi.h"

#include "piattaforma/runtime.h"
#include "primanota/acquisti/acquisto.h"
#include "support/azienda.h"
#include "support/figlio.h"

#include <QApplication>
#include <QFile>
#include <QThread>

#include <functional>
#include <iostream>

namespace {

using acquisti::Campo;
using acquisti::DocumentoAcquisto;
using acquisti::Esito;
using acquisti::Profilo;
using acquisti::Tipo;

// One grid row for documento(): r is its index in the document's rows, so rows may be skipped. An
// amount of 0 becomes an empty text.
struct Riga {
    int r;
    const char* conto;
    double imponibile;
    const char* codiva;
    double iva;
};

struct Finestra {
    const char* nome;
    const Profilo* profilo;
};

void PrintTo(const Finestra& f, std::ostream* os)
{
    *os << f.nome;
}

// Registrazione and Rifiuti both go through this table, so a profile added here is tried by the
// two of them.
const Finestra kFinestre[] = { { "MCFA", &acquisti::kMCFA }, { "MCFA3", &acquisti::kMCFA3 },
    { "MCFA2", &acquisti::kMCFA2 }, { "mcca", &acquisti::kmcca }, { "mcca3", &acquisti::kmcca3 },
    { "mcca2", &acquisti::kmcca2 } };

// Decides two expectations in the tests: a revision leaves the protocol counter where it was, and
// its document is not emptied after the save.
bool revisione(const Profilo& p)
{
    return p.modo == acquisti::Modo::Revisione;
}

// Whatever is not an invoice is treated as a credit note, with debit and credit exchanged and a
// reference to the invoice it corrects.
bool fattura(const Profilo& p)
{
    return p.tipo == Tipo::Fattura;
}

// The data directory of the company year in use, opened as the company choice leaves it, for a
// test run as the other workstation.
void apriComeFiglio()
{
    // A child process starts with none of the globals that the parent's fixture has set. They are
    // filled here before the year's archives are opened; the directory comes from the parent,
    // company and year are fixed.
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    // The VAT table is opened apart from the year's archives, as the fixture's SetUp also does.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
}

// Another workstation renames an account.
void rinomina(const QString& numero, const QString& nome)
{
    // Only the name changes and the number stays. A document refers to its accounts by name, so
    // after this one that still holds the old name no longer matches the chart.
    RecPc c = contoPc(numero);
    c.descrizione = nome;
    ASSERT_EQ(VmxPut(hPc, numero, c, 2), 0);
}

// A supplier Verdi (00050, under Debiti / Debiti verso fornitori) paying at sight, Gialli (00051)
// without payment terms, a customer Rossi, a VAT code "20" at 20 % beside the installation's
// ("I2" is 22 % non-deductible), and the counters "mc" 122, "ia" 56, "dati" 9, "prot1" 41.
class Acquisto : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        RecCiva venti;
        venti.codiva = QStringLiteral("20");
        venti.aliquota = 20;
        venti.descrizione = QStringLiteral("Aliquota 20%");
        ASSERT_EQ(VmxPut(hCiva, QStringLiteral("20"), venti, 0), 0);
        conto(QStringLiteral("00050"), QStringLiteral("Verdi"), QStringLiteral("f"),
            QStringLiteral("Rimessa diretta a vista"));
        conto(QStringLiteral("00051"), QStringLiteral("Gialli"), QStringLiteral("f"), QString());
        conto(QStringLiteral("00052"), QStringLiteral("Rossi"), QStringLiteral("c"), QString());
        impostaContatore(QStringLiteral("mc"), 122);
        impostaContatore(QStringLiteral("ia"), 56);
        impostaContatore(QStringLiteral("dati"), 9);
        impostaContatore(QStringLiteral("prot1"), 41);
        // Serves the protocol cases that use register 2, so that both registers have a counter
        // record.
        impostaContatore(QStringLiteral("prot2"), 41);
    }
    void TearDown() override
    {
        // A test stopped by an ASSERT may leave a fault armed, so it is cleared before the
        // archives are closed and before the next test.
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void conto(
        const QString& numero, const QString& nome, const QString& livello, const QString& pag)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = livello;
        c.natura = QStringLiteral("p");
        // The level letter also picks the two accounts above: "f" goes under 00002 and 00006,
        // whose totals Registrazione follows, and anything else under 00001 and 00005.
        const bool fornitore = livello == QLatin1String("f");
        c.mastro = fornitore ? QStringLiteral("00002") : QStringLiteral("00001");
        c.conto = fornitore ? QStringLiteral("00006") : QStringLiteral("00005");
        c.pagamento = pag;
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    static void impostaContatore(const QString& chiave, qint32 numero)
    {
        RecPr r = contatore(chiave);
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, chiave, r, 0), 0);
    }

    // A register line that already carries the protocol of register `registro`.
    static void protocolloPreso(const QString& registro, int numero)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ia), 0, 3, h), 0);
        RecIa r;
        // The protocol is padded to five digits and the register goes in front: register 1 and
        // number 42 give "100042", the form in which a revision names its own number.
        r.protocollo = QString::number(numero).rightJustified(5, QLatin1Char('0'));
        r.registro = registro;
        r.regprot = registro + r.protocollo;
        r.imponibile = 1;
        // The key is built from register and number, 100000 * 1 + 42 = 100042, far above the 57
        // and 58 that a saved document will take, so the two cannot collide.
        ASSERT_EQ(VmxPut(h, chiaveStr(100000 * registro.toInt() + numero), r, 1), 0);
        VmxClose(h);
    }

    static DocumentoAcquisto documento(const Profilo& p, const QList<Riga>& righe)
    {
        DocumentoAcquisto d;
        d.datareg = QStringLiteral("15/06/2001");
        d.numdoc = QStringLiteral("123");
        d.datadoc = QStringLiteral("10/06/2001");
        d.descrizione = QStringLiteral("Acquisto");
        d.fornitore = QStringLiteral("Verdi");
        // The number that follows the 41 held by "prot1", so by default the protocol is the next
        // one and raises no question.
        d.protocollo = QStringLiteral("42");
        d.registro = QStringLiteral("1");
        // A credit note names the invoice it refers to. Number and date differ from the document's
        // own, so that a mix-up of the two would show in the supplier's movement.
        if (!fattura(p)) {
            d.rifNumero = QStringLiteral("42");
            d.rifData = QStringLiteral("15/03/2001");
        }
        double totale = 0;
        for (const Riga& r : righe) {
            acquisti::RigaDocumento& g = d.righe[r.r];
            g.contropartita = QString::fromLatin1(r.conto);
            g.valoreImponibile = r.imponibile;
            // Each amount exists as a number and as the text of its box, and both are filled
            // alike. Str puts a blank before a positive number, so the text is trimmed.
            g.imponibile = r.imponibile == 0 ? QString() : Str(r.imponibile).trimmed();
            g.codiva = QString::fromLatin1(r.codiva);
            g.valoreIva = r.iva;
            g.importoiva = r.iva == 0 ? QString() : Str(r.iva).trimmed();
            totale += r.imponibile + r.iva;
        }
        // The total is the sum of the rows, which keeps the document in balance until a test
        // changes one side of it.
        d.importo = totale;
        d.importoTesto = Str(totale).trimmed();
        return d;
    }

    // Two rows on one account, one with a deductible and one with a non-deductible code.
    static DocumentoAcquisto tipico(const Profilo& p)
    {
        // The total is 1000 + 200 + 500 + 110 = 1810. Both rows name the same account and must end
        // in a single movement of 1500, while the two VAT amounts go to different accounts. Row 1
        // stays empty between them.
        return documento(p,
            { { 0, "Abbuoni su vendite", 1000, "20", 200 },
                { 2, "Abbuoni su vendite", 500, "I2", 110 } });
    }

    // Everything a purchase document may write, as text.
    static QStringList tutto()
    {
        // Adds to istantanea() the VAT register with all its fields and, for each due line, its
        // key and invoice number, so a line added or removed in either changes the list.
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIa>(catalogo::ia)) {
            QStringList campi;
            for (const QVariant& c : vmx::inValori(r)) campi << c.toString();
            out << QStringLiteral("ia|") + k + QLatin1Char('|') + campi.join(QLatin1Char('|'));
        }
        for (const auto& [k, r] : records<RecSf>(catalogo::sf))
            out << QStringLiteral("sf|") + k + QLatin1Char('|') + r.nfatt;
        return out;
    }

    // Whether another workstation gets each lock at once ("pr:prot1", "pc:00050").
    static bool liberi(const QStringList& blocchi)
    {
        // The question is asked from another process because this one may itself be the holder of
        // a lock that was left behind.
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
        // The child splits the list on the same semicolon, so a lock name cannot contain one.
        env.insert(QStringLiteral("ZELVO_BLOCCHI"), blocchi.join(QLatin1Char(';')));
        auto figlio = avviaFiglio(QStringLiteral("AcquistoFiglio.BlocchiLiberi"), env);
        return figlioRiuscito(*figlio);
    }

    // Covers counters of the "pr" archive and the two accounts named in tipico(): 00050 is the
    // supplier Verdi, 00020 is "Abbuoni su vendite".
    static inline const QStringList kBlocchi { QStringLiteral("pr:prot1"), QStringLiteral("pr:mc"),
        QStringLiteral("pr:scafornrd"), QStringLiteral("pc:00050"), QStringLiteral("pc:00020") };
};

TEST(AcquistoFiglio, BlocchiLiberi)
{
    // In an ordinary run of the whole suite there is no parent waiting, so the test skips itself.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    apriComeFiglio();
    for (const QString& b : qEnvironmentVariable("ZELVO_BLOCCHI").split(QLatin1Char(';'))) {
        // The prefix picks the archive: "pc:" is the chart, anything else the counters. What
        // follows the first colon is the key.
        const qint32 h = b.startsWith(QLatin1String("pc:")) ? hPc : hPr;
        const QString chiave = b.section(QLatin1Char(':'), 1);
        EXPECT_EQ(VmxLock(h, chiave), 0) << b.toStdString();
        // Given back at once, so that the child does not hold one lock while it tries the next.
        VmxUnlock(h, chiave);
    }
    vmx::ChiudiTutto();
}

class Registrazione : public Acquisto, public ::testing::WithParamInterface<Finestra> { };

// One document per window, read back whole from every archive it writes.
TEST_P(Registrazione, DocumentoRilettoPerIntero)
{
    const Profilo& p = *GetParam().profilo;
    const bool fa = fattura(p);
    // Accounts come with the ones above them: 00050 under 00006 and 00002, 00020 under 00010 and
    // 00004, then the two VAT accounts 00011 and 00014 with 00008.
    const char* contiVisti[]
        = { "00050", "00006", "00002", "00020", "00010", "00004", "00011", "00014", "00008" };
    // The totals before the save are kept because the check is on what the document adds, whatever
    // the accounts already held.
    QList<RecPc> prima;
    for (const char* c : contiVisti) prima << contoPc(QLatin1String(c));

    DocumentoAcquisto d = tipico(p);
    const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, p);
    ASSERT_EQ(esito.esito, Esito::Registrato) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(esito.numreg, 123);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(risponditore.beeps(), 0);

    // Four movements in a fixed order: the supplier with the whole 1810, the account with 1500,
    // the deductible VAT with 200 and the non-deductible with 110. The last three add up to the
    // first.
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    const char* conti[] = { "00050", "00020", "00011", "00014" };
    const double importi[] = { 1810, 1500, 200, 110 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RecMc atteso;
        atteso.datareg = QStringLiteral("20010615");
        atteso.numdoc = QStringLiteral("000123");
        atteso.datadoc = QStringLiteral("20010610");
        atteso.protocollo = QStringLiteral("00042");
        atteso.conto = QLatin1String(conti[i]);
        // An invoice credits the supplier and debits the rest, a credit note the other way.
        ((i == 0) == fa ? atteso.avere : atteso.dare) = importi[i];
        atteso.numreg = QStringLiteral("123");
        atteso.descrizione = QStringLiteral("Acquisto");
        // On a credit note the supplier's movement points to the invoice being corrected,
        // 15/03/2001 number 42, giving "20010315000042" after the account. The other movements,
        // and every one of an invoice, use the document's own date and number.
        atteso.partita = atteso.conto
            + (i == 0 && !fa ? QStringLiteral("20010315000042") : QStringLiteral("20010610000123"));
        atteso.contodata = atteso.conto + QStringLiteral("20010615");
        // Here the registration date is followed by the five-digit protocol, 20010615 and 00042,
        // not by the document number.
        atteso.datanumero = QStringLiteral("2001061500042");
        atteso.tipo = fa ? QStringLiteral("fa") : QStringLiteral("ca");
        atteso.registro = QStringLiteral("1");
        EXPECT_EQ(righe[i].first, chiaveMc(123 + i));
        EXPECT_EQ(righe[i].second, atteso);
    }

    // The register shows a credit note by negative amounts, whereas the movements above stay
    // positive and change side.
    const double segno = fa ? 1 : -1;
    const auto registro = records<RecIa>(catalogo::ia);
    ASSERT_EQ(registro.size(), 2);
    // One line for each grid row with an amount, without the grouping by account used for the
    // movements. Dates stay in the typed form 15/06/2001 here, while the movements hold 20010615.
    const RecIa attesi[] = {
        { "06", "00042", "000123", "10/06/2001", "00050", 1000 * segno, "20", " 20", 200 * segno,
            "1", "100042", "15/06/2001", "" },
        { "06", "00042", "000123", "10/06/2001", "00050", 500 * segno, "I2", " 22", 110 * segno,
            "1", "100042", "15/06/2001", "" },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(registro[i].first, chiaveStr(57 + i));
        EXPECT_EQ(registro[i].second, attesi[i]) << i;
    }

    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 2);
    // The amounts are the texts of the boxes just as documento() filled them, hence without a
    // leading blank.
    const RecTt righeAttese[] = {
        { "123", "Abbuoni su vendite", "1000", "20", "200" },
        { "123", "Abbuoni su vendite", "500", "I2", "110" },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(digitate[i].first, chiaveStr(10 + i));
        EXPECT_EQ(digitate[i].second, righeAttese[i]) << i;
    }

    // Four movements take "mc" from 122 to 126, two register lines "ia" from 56 to 58, two typed
    // rows "dati" from 9 to 11.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 126);
    EXPECT_EQ(contatore(QStringLiteral("ia")).numero, 58);
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, 11);
    // The document has protocol 42 in every window, but a revision does not advance the counter,
    // which stays at 41.
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, revisione(p) ? 41 : 42);

    // (debit, credit) added to each account of contiVisti, at its three levels, for an invoice.
    const double dare[] = { 0, 0, 310, 1500, 1500, 1500, 200, 110, 310 };
    // Account 00002 moves on both sides, because the supplier's 1810 and the VAT's 200 + 110 = 310
    // both climb up to it. For a credit note the loop below swaps the two arrays.
    const double avere[] = { 1810, 1810, 1810, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < int(std::size(contiVisti)); ++i) {
        SCOPED_TRACE(contiVisti[i]);
        const RecPc dopo = contoPc(QLatin1String(contiVisti[i]));
        EXPECT_EQ(dopo.progdare - prima[i].progdare, fa ? dare[i] : avere[i]);
        EXPECT_EQ(dopo.progavere - prima[i].progavere, fa ? avere[i] : dare[i]);
    }

    const auto scadenze = records<RecSf>(catalogo::sf);
    // Verdi has payment terms, at sight, so an invoice opens one due line for the full 1810. A
    // credit note opens none.
    if (fa) {
        ASSERT_EQ(scadenze.size(), 1);
        const RecSf& s = scadenze[0].second;
        EXPECT_EQ(s.fornitore, QStringLiteral("00050"));
        EXPECT_EQ(s.nfatt, QStringLiteral("000123"));
        EXPECT_EQ(s.dfatt, QStringLiteral("20010610"));
        EXPECT_EQ(s.importo, 1810);
        EXPECT_EQ(s.datasaldo, QString());
    } else {
        EXPECT_TRUE(scadenze.isEmpty());
    }

    if (revisione(p)) return;
    acquisti::SvuotaDopoRegistrazione(d);
    // Holds the three values that must outlast the emptying: registration date, description and
    // register. Everything else is expected empty, ready for the next document.
    DocumentoAcquisto pulito;
    pulito.datareg = QStringLiteral("15/06/2001");
    pulito.descrizione = QStringLiteral("Acquisto");
    pulito.registro = QStringLiteral("1");
    EXPECT_EQ(d.numdoc, QString());
    EXPECT_EQ(d.datadoc, QString());
    EXPECT_EQ(d.fornitore, QString());
    EXPECT_EQ(d.importoTesto, QString());
    EXPECT_EQ(d.protocollo, QString());
    EXPECT_EQ(d.rifNumero, QString());
    EXPECT_EQ(d.rifData, QString());
    EXPECT_EQ(d.datareg, pulito.datareg);
    EXPECT_EQ(d.descrizione, pulito.descrizione);
    EXPECT_EQ(d.registro, pulito.registro);
    for (const acquisti::RigaDocumento& r : d.righe) {
        EXPECT_TRUE(r.contropartita.isEmpty() && r.imponibile.isEmpty() && r.codiva.isEmpty()
            && r.importoiva.isEmpty() && r.valoreImponibile == 0 && r.valoreIva == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Finestre, Registrazione, ::testing::ValuesIn(kFinestre),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Acquisto, FornitoreSenzaCondizioniNienteScadenzeESegniDelleSomme)
{
    // A negative group and a negative VAT total: an invoice credits them, a credit note debits
    // the account and credits the VAT with its sign.
    for (const Profilo* p : { &acquisti::kMCFA, &acquisti::kmcca }) {
        // The total is -1000 - 200 + 3000 + 0 = 1800, so the supplier's amount stays positive
        // although one row is negative.
        DocumentoAcquisto d = documento(*p,
            { { 0, "Abbuoni su vendite", -1000, "20", -200 },
                { 1, "Abbuoni su acquisti", 3000, "N2", 0 } });
        d.fornitore = QStringLiteral("Gialli");
        // Two numbers in the same register, so the second document does not find its protocol
        // taken and no question is raised.
        d.protocollo = fattura(*p) ? QStringLiteral("50") : QStringLiteral("51");
        ASSERT_EQ(acquisti::RegistraAcquisto(d, *p).esito, Esito::Registrato);
    }
    QStringList righe;
    for (const auto& [k, m] : records<RecMc>(catalogo::mc))
        righe << m.conto + QLatin1Char(' ') + Str(m.dare) + QLatin1Char(' ') + Str(m.avere);
    // Str writes a blank before a number that is not negative, which gives the double blanks;
    // "-200" fills that place with its sign. The first four entries are the invoice, the last four
    // the credit note.
    const QStringList attese { "00051  0  1800", "00020  0  1000", "00015  3000  0",
        "00011  0  200", "00051  1800  0", "00020  1000  0", "00015  0  3000", "00011  0 -200" };
    EXPECT_EQ(righe, attese);
    // Gialli has no payment terms, so not even the invoice opens a due line.
    EXPECT_TRUE(records<RecSf>(catalogo::sf).isEmpty());
    // An exempt code's VAT, negated for the credit note, is stored as 0, never as -0.
    const auto registro = records<RecIa>(catalogo::ia);
    ASSERT_EQ(registro.size(), 4);
    EXPECT_EQ(Str(registro[3].second.importoiva), QStringLiteral(" 0"));
    EXPECT_EQ(registro[3].second.imponibile, -3000);
}

// One way of spoiling a valid document, with the answer expected. riga is -1 when the box at fault
// is not in the grid.
struct Rifiuto {
    const char* nome;
    int tipi; // 1 invoices, 2 credit notes, 3 both
    // Receives the document from tipico(), complete and balanced, so that what it changes is the
    // cause of the refusal. Some cases change the chart of accounts instead.
    std::function<void(DocumentoAcquisto&)> cambia;
    const char* messaggio; // empty: a beep only
    const char* titolo;
    Campo campo;
    int riga;
    bool silenzioso = false; // no beep, no box
};

void PrintTo(const Rifiuto& c, std::ostream* os)
{
    *os << c.nome;
}

class Rifiuti : public Acquisto, public ::testing::WithParamInterface<Rifiuto> { };

// Each refusal tells its message, names its box and writes nothing; the document date takes the
// registration date all the same.
TEST_P(Rifiuti, NienteScrittoELaDataDelDocumentoRiempita)
{
    const Rifiuto& c = GetParam();
    int provate = 0;
    for (const Finestra& f : kFinestre) {
        const Profilo& p = *f.profilo;
        // tipi is read as two bits: 1 lets invoices through, 2 credit notes, and 3 has both set.
        if (!(c.tipi & (fattura(p) ? 1 : 2))) continue;
        SCOPED_TRACE(f.nome);
        ++provate;
        DocumentoAcquisto d = tipico(p);
        // An untouched date mask, so that the filling in of the document date can be seen even
        // though the save is refused.
        d.datadoc = QStringLiteral("__/__/____");
        c.cambia(d);
        // Taken after cambia, because the cases that rename an account write to the chart
        // themselves, and that change must not be charged to the save.
        const QStringList prima = tutto();
        // One test goes through several windows with the same responder, so boxes and beeps are
        // counted from where this window starts.
        const int box = int(risponditore.boxes().size());
        const int beep = risponditore.beeps();
        const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, p);
        EXPECT_EQ(esito.esito, Esito::Rifiutato);
        EXPECT_EQ(esito.campo, c.campo);
        EXPECT_EQ(esito.riga, c.riga);
        EXPECT_EQ(risponditore.beeps() - beep, c.silenzioso ? 0 : 1);
        const auto nuovi = risponditore.boxes().mid(box);
        if (*c.messaggio) {
            ASSERT_EQ(nuovi.size(), 1);
            EXPECT_EQ(nuovi[0].prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(nuovi[0].titolo, QString::fromUtf8(c.titolo));
            EXPECT_EQ(nuovi[0].stile, 48);
        } else {
            EXPECT_TRUE(nuovi.isEmpty());
        }
        // A credit-note revision without a register ends before the date is touched.
        const bool dataRiempita = !(c.silenzioso && revisione(p) && !fattura(p));
        EXPECT_EQ(d.datadoc, dataRiempita ? d.datareg : QStringLiteral("__/__/____"));
        EXPECT_TRUE(tutto() == prima);
    }
    // Without this a case whose tipi matched no window would pass with nothing tried.
    EXPECT_GT(provate, 0);
}

// The account renamed and the VAT code dropped stand for changes made by another workstation
// after the field was left: they are found under the lock, before anything is written.
INSTANTIATE_TEST_SUITE_P(Casi, Rifiuti,
    ::testing::Values(
        Rifiuto { "fornitoreVuoto", 3, [](DocumentoAcquisto& d) { d.fornitore.clear(); },
            "NON E' STATO INSERITO IL FORNITORE", "Errore", Campo::Fornitore, -1 },
        Rifiuto { "fornitoreCliente", 1,
            [](DocumentoAcquisto& d) { d.fornitore = QStringLiteral("Rossi"); }, "", "",
            Campo::Fornitore, -1 },
        Rifiuto { "fornitoreInesistente", 1,
            [](DocumentoAcquisto& d) { d.fornitore = QStringLiteral("Bianchi"); }, "", "",
            Campo::Fornitore, -1 },
        Rifiuto { "protocolloVuoto", 3, [](DocumentoAcquisto& d) { d.protocollo.clear(); },
            "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", "Errore", Campo::Protocollo, -1 },
        Rifiuto { "protocolloZeri", 3,
            [](DocumentoAcquisto& d) { d.protocollo = QStringLiteral("00000"); },
            "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", "Errore", Campo::Protocollo, -1 },
        Rifiuto { "registroVuoto", 2, [](DocumentoAcquisto& d) { d.registro.clear(); }, "", "",
            Campo::Nessuno, -1, true },
        Rifiuto { "numeroDocumentoVuoto", 2, [](DocumentoAcquisto& d) { d.numdoc.clear(); },
            "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", "Errore", Campo::NumDoc, -1 },
        Rifiuto { "importoVuoto", 3,
            [](DocumentoAcquisto& d) {
                // Number and text are cleared together, as they would be in an emptied box.
                d.importo = 0;
                d.importoTesto.clear();
            },
            "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", Campo::Importo, -1 },
        Rifiuto { "riferimentoNumero", 2, [](DocumentoAcquisto& d) { d.rifNumero.clear(); },
            "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)", "Errore",
            Campo::RifNumero, -1 },
        Rifiuto { "riferimentoData", 2,
            [](DocumentoAcquisto& d) { d.rifData = QStringLiteral("__/__/____"); },
            "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)", "Errore",
            Campo::RifData, -1 },
        Rifiuto { "sbilancioDiUnaLira", 3, [](DocumentoAcquisto& d) { d.importo += 1; }, " 1",
            "SBILANCIO", Campo::Nessuno, -1 },
        Rifiuto { "contropartitaSenzaImponibile", 3,
            [](DocumentoAcquisto& d) {
                // An account alone adds nothing to the rows' sum, so the document still balances
                // and the missing taxable amount is what stops it.
                d.righe[6].contropartita = QStringLiteral("Abbuoni su acquisti");
            },
            "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore", Campo::Imponibile,
            6 },
        Rifiuto { "imponibileNegativoSenzaContropartita", 3,
            [](DocumentoAcquisto& d) {
                d.righe[4].valoreImponibile = -100;
                d.righe[4].codiva = QStringLiteral("20");
                // The total goes down by the same 100, from 1810 to 1710, so the balance holds and
                // the refusal can only concern the missing account on row 4.
                d.importo -= 100;
            },
            "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", "Errore",
            Campo::Contropartita, 4 },
        Rifiuto { "imponibileSenzaCodice", 3,
            [](DocumentoAcquisto& d) { d.righe[2].codiva.clear(); },
            "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", Campo::CodiceIva, 2 },
        Rifiuto { "ivaNegativaSenzaContropartita", 3,
            [](DocumentoAcquisto& d) {
                d.righe[7].valoreIva = -50;
                d.righe[7].codiva = QStringLiteral("20");
                // Lowered along with the row's VAT, for the same reason: 1810 - 50 = 1760 on both
                // sides.
                d.importo -= 50;
            },
            "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore",
            Campo::Contropartita, 7 },
        Rifiuto { "codiceIvaNonInTabella", 3,
            [](DocumentoAcquisto& d) { d.righe[2].codiva = QStringLiteral("Q9"); }, "", "",
            Campo::CodiceIva, 2 },
        Rifiuto { "fornitoreRinominato", 2,
            [](DocumentoAcquisto&) {
                // The document still says "Verdi" while account 00050 is now "Verdi srl", so the
                // search by name under the lock finds nothing.
                rinomina(QStringLiteral("00050"), QStringLiteral("Verdi srl"));
            },
            "Un conto (Verdi) non risulta più registrato nel piano dei conti", "Errore",
            Campo::Fornitore, -1 },
        Rifiuto { "fornitoreCheECliente", 2,
            [](DocumentoAcquisto& d) { d.fornitore = QStringLiteral("Rossi"); }, "", "",
            Campo::Fornitore, -1 },
        Rifiuto { "contropartitaRinominata", 3,
            [](DocumentoAcquisto& d) {
                // Only row 2 is moved to the account about to be renamed. Row 0 keeps one that
                // still exists, so the answer must name row 2 and not the first row.
                d.righe[2].contropartita = QStringLiteral("Abbuoni su acquisti");
                rinomina(QStringLiteral("00015"), QStringLiteral("Abbuoni passivi"));
            },
            "Un conto (Abbuoni su acquisti) non risulta più registrato nel piano dei conti",
            "Errore", Campo::Contropartita, 2 }),
    [](const auto& info) { return std::string(info.param.nome); });

const char* const kDomanda = "Un'altra registrazione è stata nel frattempo effettuata con il "
                             "numero di protocollo inserito. Si vuole effettuare la "
                             "registrazione con il primo numero successivo disponibile ?";

// A case sets the numbers already taken, the counter and the answer to the question, then tells
// the outcome, the number left in the box and where the counter must stand.
struct Protocollo {
    const char* nome;
    const Profilo* profilo;
    const char* registro;
    const char* digitato;
    QList<int> presi; // already in the register
    qint32 contatore; // the register's counter before the save
    int risposta; // to the question; 0: no question
    Esito esito;
    const char* mostrato; // the protocol box afterwards
    qint32 contatoreDopo;
    const char* errore = ""; // a box after the question
    const char* proprio = ""; // a revision's own register key
};

void PrintTo(const Protocollo& c, std::ostream* os)
{
    *os << c.nome;
}

class Protocolli : public Acquisto, public ::testing::WithParamInterface<Protocollo> { };

TEST_P(Protocolli, NumeroContatoreEDomanda)
{
    const Protocollo& c = GetParam();
    const QString registro = QLatin1String(c.registro);
    const QString chiave = QStringLiteral("prot") + registro;
    impostaContatore(chiave, c.contatore);
    // These lines are planted before the snapshot below, so they belong to the state that a
    // refused save must leave as it is.
    for (int n : c.presi) protocolloPreso(registro, n);
    // The same number in another register takes nothing from this one.
    protocolloPreso(QStringLiteral("9"), QString::fromLatin1(c.digitato).toInt());
    // What the protocol box read when it got the focus plays no part.
    gUltimoProtocollo = 41;
    // The answer has to be queued beforehand, because the question is asked and answered inside
    // the call to RegistraAcquisto.
    if (c.risposta) risponditore.rispondi(c.risposta);
    const QStringList prima = tutto();

    DocumentoAcquisto d = tipico(*c.profilo);
    d.registro = registro;
    d.protocollo = QLatin1String(c.digitato);
    acquisti::Revisione revisione;
    // Names the number that the revised document already holds. In the case with "100042" that
    // line is in the register, yet 42 must count as free for this document.
    revisione.regprot = QLatin1String(c.proprio);
    const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, *c.profilo, &revisione);
    EXPECT_EQ(esito.esito, c.esito);
    // Only the box that says no protocol is left keeps the window's proposal from saying it too.
    EXPECT_EQ(esito.oltreIlMassimo, *c.errore != '\0');
    EXPECT_EQ(d.protocollo, QLatin1String(c.mostrato));
    EXPECT_EQ(contatore(chiave).numero, c.contatoreDopo);

    // The question comes first and the error after it, and the comparison also fails on any box
    // beyond these.
    QStringList attesi;
    if (c.risposta) attesi << QString::fromUtf8(kDomanda);
    if (*c.errore) attesi << QString::fromUtf8(c.errore);
    EXPECT_EQ(risponditore.testi(), attesi);
    if (c.risposta) {
        EXPECT_EQ(risponditore.boxes()[0].stile, 36);
        EXPECT_EQ(risponditore.boxes()[0].titolo, QStringLiteral("Zelvo"));
    }

    if (c.esito != Esito::Registrato) {
        EXPECT_EQ(esito.campo, Campo::Protocollo);
        EXPECT_TRUE(tutto() == prima);
        // Stopping at the protocol happens with the register's counter involved, so another
        // process must be able to lock it straight away.
        EXPECT_TRUE(liberi({ QStringLiteral("pr:") + chiave }));
        return;
    }
    const QString regprot
        = registro + QString::fromLatin1(c.mostrato).rightJustified(5, QLatin1Char('0'));
    const auto registroIa = records<RecIa>(catalogo::ia);
    int scritte = 0;
    for (const auto& [k, r] : registroIa) {
        // Keys 57 and 58 are those the document takes after the counter's 56. The lines planted by
        // protocolloPreso start above 100000 and are passed over.
        if (k != chiaveStr(57) && k != chiaveStr(58)) continue;
        EXPECT_EQ(r.regprot, regprot);
        ++scritte;
    }
    EXPECT_EQ(scritte, 2);
    // Dropping the first character removes the one-digit register and leaves the five-digit
    // protocol that the movements carry.
    for (const auto& [k, m] : records<RecMc>(catalogo::mc)) EXPECT_EQ(m.protocollo, regprot.mid(1));
}

// The counter ends at the higher of its old value and the number used: 45 moves it from 41 to 45,
// 40 leaves it at 41, and 42 leaves a counter already at 50. With 42 and 43 taken, a yes leads to
// 44; a no gives up and keeps 42 in the box. Above 99999 there is no five-digit number left, so
// even a yes is refused. A revision leaves the counter at 41 whatever number it uses.
INSTANTIATE_TEST_SUITE_P(Casi, Protocolli,
    ::testing::Values(Protocollo { "libero", &acquisti::kMCFA, "1", "42", {}, 41, 0,
                          Esito::Registrato, "42", 42 },
        Protocollo { "liberoNotaDiCredito", &acquisti::kmcca, "2", "42", {}, 41, 0,
            Esito::Registrato, "42", 42 },
        Protocollo { "presiSi", &acquisti::kMCFA3, "1", "42", { 42, 43 }, 41, vbYes,
            Esito::Registrato, "44", 44 },
        Protocollo { "presoNo", &acquisti::kmcca3, "2", "42", { 42 }, 41, vbNo, Esito::Abbandonato,
            "42", 41 },
        Protocollo {
            "setteOtto", &acquisti::kMCFA, "1", "7", { 7 }, 5, vbYes, Esito::Registrato, "8", 8 },
        Protocollo { "oltreIlContatore", &acquisti::kMCFA, "1", "45", {}, 41, 0, Esito::Registrato,
            "45", 45 },
        Protocollo { "sottoIlContatore", &acquisti::kmcca, "1", "40", {}, 41, 0, Esito::Registrato,
            "40", 41 },
        Protocollo { "contatoreAvanzatoNelFrattempo", &acquisti::kMCFA3, "1", "42", {}, 50, 0,
            Esito::Registrato, "42", 50 },
        Protocollo { "99999Preso", &acquisti::kMCFA, "1", "99999", { 99999 }, 41, vbYes,
            Esito::Rifiutato, "99999", 41, "Nessun numero di protocollo libero fino a 99999" },
        Protocollo { "revisioneNonMuoveIlContatore", &acquisti::kMCFA2, "1", "45", {}, 41, 0,
            Esito::Registrato, "45", 41 },
        Protocollo { "revisioneIlProprioNumeroELibero", &acquisti::kmcca2, "1", "42", { 42 }, 41, 0,
            Esito::Registrato, "42", 41, "", "100042" }),
    [](const auto& info) { return std::string(info.param.nome); });

// A register that cannot be read makes no number free: reported, nothing written, lock free.
TEST_F(Acquisto, RegistroIlleggibileNonLiberaIlNumero)
{
    const QStringList prima = tutto();
    // Strikes the read that looks for the protocol in the register. Taking that failure for "not
    // found" would let a number already in use be given again.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("ia"), 14);
    DocumentoAcquisto d = tipico(acquisti::kMCFA);
    const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, acquisti::kMCFA);
    vmx::prova::Azzera();
    EXPECT_EQ(esito.esito, Esito::Rifiutato);
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_EQ(
        risponditore.ultimo().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("268")));
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(liberi(kBlocchi));
}

// A register line that cannot be written leaves nothing of the document, no lock held, and the
// window as typed; the same document then goes through.
TEST_F(Acquisto, RigaDelRegistroNonScrittaNonLasciaNulla)
{
    for (const Profilo* p : { &acquisti::kMCFA, &acquisti::kmcca2 }) {
        const QStringList prima = tutto();
        vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ia"), 11);
        DocumentoAcquisto d = tipico(*p);
        // The first round ends with a successful save under protocol 42, so the second document
        // needs the next number to avoid the question.
        if (!fattura(*p)) d.protocollo = QStringLiteral("43");
        // RegistraAcquisto works on the document it is given and may change it, so a copy is kept
        // to compare with after the failure.
        const DocumentoAcquisto digitato = d;
        const int box = int(risponditore.boxes().size());
        EXPECT_EQ(acquisti::RegistraAcquisto(d, *p).esito, Esito::Rifiutato);
        vmx::prova::Azzera();
        // A null override cursor means that no busy pointer is left on the application after the
        // failed save.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_GT(risponditore.boxes().size(), box);
        // Named at the window's own position of a register line's write.
        EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(
            QLatin1String(fattura(*p) ? "Posizione:  268" : "Posizione:  480")))
            << risponditore.ultimo().prompt.toStdString();
        EXPECT_TRUE(tutto() == prima);
        EXPECT_TRUE(liberi(kBlocchi));
        EXPECT_EQ(d.protocollo, digitato.protocollo);
        EXPECT_EQ(d.fornitore, digitato.fornitore);
        EXPECT_EQ(d.righe[2].contropartita, digitato.righe[2].contropartita);
        // Goes through with the very document that was refused, which would not happen if the
        // first attempt had left its protocol in the register.
        EXPECT_EQ(acquisti::RegistraAcquisto(d, *p).esito, Esito::Registrato);
    }
}

// A renamed account stops the save under the lock: nothing written and no lock left behind.
TEST_F(Acquisto, ContoRinominatoDopoIlCampoNonLasciaBlocchi)
{
    // Taken before the rename, so the chart line of 00020 is bound to differ; it is removed from
    // both lists before they are compared.
    const QStringList prima = tutto();
    DocumentoAcquisto d = tipico(acquisti::kMCFA3);
    rinomina(QStringLiteral("00020"), QStringLiteral("Abbuoni passivi"));
    const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, acquisti::kMCFA3);
    EXPECT_EQ(esito.esito, Esito::Rifiutato);
    EXPECT_EQ(esito.campo, Campo::Contropartita);
    // Rows 0 and 2 both name the renamed account, and the first of them is the one reported.
    EXPECT_EQ(esito.riga, 0);
    QStringList dopo = tutto();
    dopo.removeIf([](const QString& s) { return s.startsWith(QLatin1String("pc|00020|")); });
    QStringList attese = prima;
    attese.removeIf([](const QString& s) { return s.startsWith(QLatin1String("pc|00020|")); });
    EXPECT_TRUE(dopo == attese);
    EXPECT_TRUE(liberi(kBlocchi));
}

// The revision's step runs under the lock before the first write; its refusal writes nothing.
TEST_F(Acquisto, PassoDellaRevisionePrimaDellaScrittura)
{
    const QStringList prima = tutto();
    int chiamate = 0;
    acquisti::Revisione revisione;
    // Returning false is how the step refuses the save. Finding mc empty from inside it proves
    // that no movement has been written at that point.
    revisione.primaDellaScrittura = [&chiamate](primanota::Registrazione&) {
        ++chiamate;
        EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
        return false;
    };
    DocumentoAcquisto d = tipico(acquisti::kMCFA2);
    EXPECT_EQ(acquisti::RegistraAcquisto(d, acquisti::kMCFA2, &revisione).esito, Esito::Rifiutato);
    EXPECT_EQ(chiamate, 1);
    EXPECT_TRUE(tutto() == prima);
}

// The other workstation holds the register's counter, saves protocol 42 while this one waits for
// it, then lets go.
TEST(AcquistoFiglio, RegistraTenendoIlRegistro)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    // This test has no fixture behind it, so the child needs a responder of its own for any box
    // the save may raise.
    RisponditoreProva risponditore;
    apriComeFiglio();
    // The lock comes before the line is printed: once the parent reads "BLOCCATO", it is certain
    // to find the counter held.
    ASSERT_EQ(vmx::BloccaRecord(hPr, QStringLiteral("prot1")), 0);
    // std::endl also flushes, without which the line could stay in the child's buffer while the
    // parent waits for it.
    std::cout << "BLOCCATO" << std::endl;
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    DocumentoAcquisto d;
    d.datareg = QStringLiteral("15/06/2001");
    d.numdoc = QStringLiteral("7");
    d.datadoc = d.datareg;
    d.descrizione = QStringLiteral("Altra postazione");
    d.fornitore = QStringLiteral("Verdi");
    d.protocollo = QStringLiteral("42");
    d.registro = QStringLiteral("1");
    d.importo = 1200;
    d.importoTesto = QStringLiteral("1200");
    // The four texts come first, in the order account, taxable amount, code and VAT, then the two
    // amounts as numbers. 1000 + 200 matches the total of 1200.
    d.righe[0] = { QStringLiteral("Abbuoni su vendite"), QStringLiteral("1000"),
        QStringLiteral("20"), QStringLiteral("200"), 1000, 200 };
    EXPECT_EQ(acquisti::RegistraAcquisto(d, acquisti::kMCFA).esito, Esito::Registrato);
    // Let go only after the save, so that when the parent gets the counter, protocol 42 is already
    // in the register.
    VmxUnlock(hPr, QStringLiteral("prot1"));
    vmx::ChiudiTutto();
}

TEST_F(Acquisto, DuePostazioniLoStessoProtocollo)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    // The file is only a signal: the child waits for it to exist and does not read it.
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("AcquistoFiglio.RegistraTenendoIlRegistro"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "BLOCCATO"));
    // Created after the child has announced its lock, so the child starts to save while this
    // process goes on to its own save and meets the held counter.
    QFile(via).open(QIODevice::WriteOnly);
    risponditore.rispondi(vbYes);
    DocumentoAcquisto d = tipico(acquisti::kMCFA);
    const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, acquisti::kMCFA);
    // The child's own checks count too: if its save failed, the keys compared below would mean
    // nothing.
    ASSERT_TRUE(figlioRiuscito(*figlio));
    EXPECT_EQ(esito.esito, Esito::Registrato);
    EXPECT_EQ(risponditore.testi(), QStringList { QString::fromUtf8(kDomanda) });
    EXPECT_EQ(d.protocollo, QStringLiteral("43"));
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 43);

    // The other's registration came first, each with consecutive keys of its own.
    QStringList mc;
    for (const auto& [k, m] : records<RecMc>(catalogo::mc))
        mc << k + QLatin1Char(' ') + m.numreg + QLatin1Char(' ') + m.protocollo;
    // The other document has one row, so three movements: 123 to 125 under registration 123. This
    // one has four, 126 to 129 under 126, and its protocol has moved from 42 to 43.
    const QStringList mcAttese { "00000123 123 00042", "00000124 123 00042", "00000125 123 00042",
        "00000126 126 00043", "00000127 126 00043", "00000128 126 00043", "00000129 126 00043" };
    EXPECT_EQ(mc, mcAttese);
    QStringList ia;
    for (const auto& [k, r] : records<RecIa>(catalogo::ia)) ia << k + QLatin1Char(' ') + r.regprot;
    EXPECT_EQ(ia, (QStringList { " 57 100042", " 58 100043", " 59 100043" }));
    QStringList tt;
    for (const auto& [k, r] : records<RecTt>(catalogo::tt)) tt << k + QLatin1Char(' ') + r.numreg;
    // The other document typed one row and took key 10; the two rows of this one follow at 11 and
    // 12. The numbers of the two saves do not interleave.
    EXPECT_EQ(tt, (QStringList { " 10 123", " 11 126", " 12 126" }));
    // Both documents are invoices from Verdi, whose payment terms open one due line for each.
    EXPECT_EQ(records<RecSf>(catalogo::sf).size(), 2);
}

} // namespace
