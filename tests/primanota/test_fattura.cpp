/*
 * Saves sales invoices through vendite::RegistraFattura and checks journal, VAT register, typed
 * rows and due dates by reading them back. The fixture builds balanced invoices that the tests
 * then alter to provoke a refusal, a particular grouping of rows or a failed write. Unlike
 * receipts, an invoice keeps the number it was given, and one already taken in the register is
 * refused without offering another. The closing test has two processes save the same fifteen
 * numbers on shared archives and checks that each number was stored once.
 */
#include "fatturaprova.h"
#include "vendite.h"

#include "piattaforma/runtime.h"
#include "primanota/vendite/fattura.h"
#include "support/azienda.h"
#include "support/figlio.h"

#include <QFile>
#include <QThread>

#include <functional>

namespace {

using namespace provavendite;
using vendite::Campo;
using vendite::Fattura;

class FatturaVendita : public DocumentoVendita {
protected:
    static Fattura fattura(const QList<Riga>& righe, const char* cliente = "Rossi")
    {
        Fattura f;
        f.datareg = QStringLiteral("15/06/2001");
        f.numdoc = QStringLiteral("123");
        f.datadoc = QStringLiteral("10/06/2001");
        f.descrizione = QStringLiteral("Fattura");
        f.cliente = QString::fromLatin1(cliente);
        f.registro = QStringLiteral("2");
        // griglia fills the rows and returns their sum with VAT, so the invoice balances. Tests
        // that change an amount later must move importo by the same difference to get past the
        // balance check.
        f.importo = griglia(righe, f.righe);
        f.importoTesto = Str(f.importo).trimmed();
        return f;
    }

    static Fattura tipica()
    {
        // The total is 100000 + 20000 + 50000 + 5000 + 20000 + 4000 = 199000. Rows 1 and 3 are
        // left empty, and rows 0 and 4 share account and VAT code so that they have to be grouped.
        return fattura({ { 0, "Rivalsa spese trasporto", 100000, "20", 20000 },
            { 2, "Rivalsa spese imballo", 50000, "10", 5000 },
            { 4, "Rivalsa spese trasporto", 20000, "20", 4000 } });
    }
};

TEST_F(FatturaVendita, FatturaCompletaRilettaDagliArchivi)
{
    // The state before the save has to be captured first, because controllaFatturaTipica works out
    // what to expect from it.
    const PrimaDellaFattura prima = primaDellaFattura();
    Fattura f = tipica();
    const vendite::EsitoFattura esito = vendite::RegistraFattura(f);
    ASSERT_TRUE(esito.riuscita) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    controllaFatturaTipica(prima, { "100000", "20000", "50000", "5000", "20000", "4000" });

    const auto scadenze = records<RecSd>(catalogo::sd);
    ASSERT_EQ(scadenze.size(), 1);
    const RecSd& s = scadenze[0].second;
    EXPECT_EQ(s.cliente, QStringLiteral("00050"));
    // The invoice number in the due date is register 2 followed by 123 on five digits, the same
    // form the register uses.
    EXPECT_EQ(s.nfatt, QStringLiteral("200123"));
    EXPECT_EQ(s.dfatt, QStringLiteral("20010610"));
    EXPECT_EQ(s.importo, 199000);
    // With the payment terms of this customer the single due date falls on the document date, for
    // the full amount of the invoice.
    EXPECT_EQ(s.dscad, QStringLiteral("20010610"));
}

TEST_F(FatturaVendita, DataDocumentoVuotaPrendeLaDataDiRegistrazione)
{
    Fattura f = tipica();
    // This is the empty date field as the input mask shows it, not an empty string. The save must
    // treat it as no date and also fill in the invoice it was given.
    f.datadoc = QStringLiteral("__/__/____");
    ASSERT_TRUE(vendite::RegistraFattura(f).riuscita);
    EXPECT_EQ(f.datadoc, QStringLiteral("15/06/2001"));
    EXPECT_EQ(records<RecMc>(catalogo::mc)[0].second.datadoc, QStringLiteral("20010615"));
    // The invoice register keeps this date as day/month/year, while the journal and the due dates
    // keep it as year, month and day.
    EXPECT_EQ(records<RecIv>(catalogo::iv)[0].second.datadoc, QStringLiteral("15/06/2001"));
    EXPECT_EQ(records<RecSd>(catalogo::sd)[0].second.dfatt, QStringLiteral("20010615"));
}

TEST_F(FatturaVendita, ClienteSenzaCondizioniDiPagamentoNonHaScadenze)
{
    Fattura f = fattura({ { 0, "Rivalsa spese trasporto", 1000, "20", 200 } }, "Neri");
    ASSERT_TRUE(vendite::RegistraFattura(f).riuscita);
    // The journal still gets its three lines, customer, income and VAT: missing payment terms
    // affect nothing but the due dates.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3);
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    EXPECT_TRUE(records<RecSt>(catalogo::st).isEmpty());
}

// Trailing blanks do not make a new key: "B" and "B  " give 1 + 3 = 4 with VAT 10 + 30 = 40, and
// "" and "  " give 5 + 4 = 9. The empty key comes first although B was met before it; the others
// keep the order in which they appear.
TEST(Raggruppa, ChiaveVuotaPrimaPoiNellOrdineDiComparsa)
{
    const QList<vendite::Gruppo> gruppi = vendite::Raggruppa(
        { { "B", 1, 10 }, { "", 5, 0 }, { "A", 2, 20 }, { "B  ", 3, 30 }, { "  ", 4, 0 } });
    ASSERT_EQ(gruppi.size(), 3);
    const char* chiavi[] = { "", "B", "A" };
    const double imponibili[] = { 9, 4, 2 };
    const double iva[] = { 0, 40, 20 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gruppi[i].chiave, QLatin1String(chiavi[i])) << i;
        EXPECT_EQ(gruppi[i].imponibile, imponibili[i]) << i;
        EXPECT_EQ(gruppi[i].iva, iva[i]) << i;
    }
}

using ControlloFattura = Controllo<Fattura>;

class ControlliFattura : public FatturaVendita,
                         public ::testing::WithParamInterface<ControlloFattura> { };

// Each refusal beeps, tells its message, names its box and writes nothing.
TEST_P(ControlliFattura, RifiutaSenzaScrivere)
{
    const ControlloFattura& c = GetParam();
    Fattura f = tipica();
    // A valid invoice is changed by the case, then the snapshot is taken, so any difference found
    // afterwards comes from the refused save.
    c.cambia(f);
    const QStringList prima = tutto();
    const vendite::EsitoFattura esito = vendite::RegistraFattura(f);
    verificaRifiuto(c, esito, risponditore);
    EXPECT_TRUE(tutto() == prima);
}

// A case lists name, change, message, title, field and grid row, with -1 for no row. The imbalance
// of 1 is expected as " 1" because Str puts a blank before a number that is not negative. June has
// 30 days, so 31/06/2001 is not a date.
INSTANTIATE_TEST_SUITE_P(Casi, ControlliFattura,
    ::testing::Values(ControlloFattura { "dataRegistrazioneNonValida",
                          [](Fattura& f) { f.datareg = QStringLiteral("31/06/2001"); },
                          "La data inserita non è valida", "Errore", Campo::DataReg, -1 },
        ControlloFattura { "clienteVuoto", [](Fattura& f) { f.cliente.clear(); },
            "NON E' STATO INSERITO IL CLIENTE", "Errore", Campo::Cliente, -1 },
        ControlloFattura { "clienteCheESottoconto",
            [](Fattura& f) { f.cliente = QStringLiteral("Rivalsa spese bollo"); }, "", "",
            Campo::Cliente, -1 },
        ControlloFattura { "clienteInesistente",
            [](Fattura& f) { f.cliente = QStringLiteral("Bianchi"); }, "", "", Campo::Cliente, -1 },
        ControlloFattura { "numeroZero", [](Fattura& f) { f.numdoc = QStringLiteral("000"); },
            "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", "Errore", Campo::NumDoc, -1 },
        ControlloFattura { "importoVuoto",
            [](Fattura& f) {
                // Amount and text are emptied together, as when the user clears the field. The
                // message must be about the missing amount, although the rows no longer match the
                // total either.
                f.importo = 0;
                f.importoTesto.clear();
            },
            "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", Campo::Importo, -1 },
        ControlloFattura { "sbilancioDiUnaLira", [](Fattura& f) { f.importo += 1; }, " 1",
            "SBILANCIO", Campo::Nessuno, -1 },
        ControlloFattura { "contropartitaSenzaImponibile",
            [](Fattura& f) { f.righe[6].contropartita = QStringLiteral("Rivalsa spese bollo"); },
            "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore", Campo::Imponibile,
            6 },
        ControlloFattura { "imponibileNegativoSenzaContropartita",
            [](Fattura& f) {
                f.righe[4].contropartita.clear();
                f.righe[4].valoreImponibile = -20000;
                // The row goes from 20000 to -20000, a difference of 40000. Without this
                // correction the save would report the imbalance instead of the missing account.
                f.importo -= 40000;
            },
            "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", "Errore",
            Campo::Contropartita, 4 },
        ControlloFattura { "imponibileSenzaCodice", [](Fattura& f) { f.righe[2].codiva.clear(); },
            "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", Campo::CodiceIva, 2 },
        ControlloFattura { "ivaSenzaContropartita",
            [](Fattura& f) {
                // Row 7 is otherwise empty. The code is given and the total raised by the same
                // 100, which leaves the missing account as the fault to report.
                f.righe[7].valoreIva = 100;
                f.righe[7].codiva = QStringLiteral("20");
                f.importo += 100;
            },
            "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore",
            Campo::Contropartita, 7 },
        ControlloFattura { "ivaNegativaSenzaContropartita",
            [](Fattura& f) {
                // The same fault with the sign reversed: a check written as "greater than zero"
                // would let it through.
                f.righe[7].valoreIva = -100;
                f.righe[7].codiva = QStringLiteral("20");
                f.importo -= 100;
            },
            "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore",
            Campo::Contropartita, 7 },
        ControlloFattura { "codiceIvaNonPiuInTabella",
            [](Fattura& f) { f.righe[2].codiva = QStringLiteral("Q9"); }, "", "", Campo::CodiceIva,
            2 },
        ControlloFattura { "contoNonPiuNelPiano",
            [](Fattura& f) { f.righe[2].contropartita = QStringLiteral("Spese sparite"); },
            "Un conto (Spese sparite) non risulta più registrato nel piano dei conti", "Errore",
            Campo::Contropartita, 2 }));

struct Raggruppamento {
    const char* nome;
    QList<Riga> righe;
    // Account, debit and credit in one text, with the sign or a blank in front of each amount as
    // Str writes it.
    QStringList mc; // after the customer line
    int registro; // register lines
};

void PrintTo(const Raggruppamento& c, std::ostream* os)
{
    *os << c.nome;
}

class RaggruppamentoFattura : public FatturaVendita,
                              public ::testing::WithParamInterface<Raggruppamento> { };

TEST_P(RaggruppamentoFattura, RigheDelGiornaleERegistro)
{
    const Raggruppamento& c = GetParam();
    Fattura f = fattura(c.righe);
    ASSERT_TRUE(vendite::RegistraFattura(f).riuscita)
        << risponditore.testi().join('\n').toStdString();
    QStringList mc = righeMc();
    ASSERT_FALSE(mc.isEmpty());
    // The customer line is dropped because the cases describe what follows it, the income accounts
    // and VAT.
    mc.removeFirst();
    EXPECT_EQ(mc, c.mc);
    EXPECT_EQ(records<RecIv>(catalogo::iv).size(), c.registro);
    int digitate = 0;
    // Rows with an account name are counted, since each leaves one typed-row record even when the
    // journal merges it with another. Two rows on the same account thus give one journal line but
    // two records. The name must not be a null pointer.
    for (const Riga& r : c.righe) digitate += *r.conto ? 1 : 0;
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), digitate);
}

// Accounts that sum to zero get no journal line, as with 100000 - 100000, and a negative sum moves
// to debit without its sign: -3000 becomes 3000. VAT is one sum over the codes, such as -300 + 320
// = 20. A code whose taxable amounts cancel out, 1000 - 1000, has no register line, yet its VAT of
// 100 is still part of the 180 in the journal.
INSTANTIATE_TEST_SUITE_P(Casi, RaggruppamentoFattura,
    ::testing::Values(Raggruppamento { "stessoContoSuDueRighe",
                          { { 2, "Rivalsa spese bollo", 300, "10", 30 },
                              { 6, "Rivalsa spese bollo", 700, "10", 70 } },
                          { "00019  0  1000", "00012  0  100" }, 1 },
        Raggruppamento { "piuEMenoCentomilaSiAnnullano",
            { { 0, "Rivalsa spese bollo", 100000, "10", 0 },
                { 1, "Rivalsa spese bollo", -100000, "10", 0 },
                { 2, "Rivalsa spese varie", 5000, "4", 200 } },
            { "00018  0  5000", "00012  0  200" }, 1 },
        Raggruppamento { "sommaNegativaInDare",
            { { 0, "Rivalsa spese bollo", -3000, "10", -300 },
                { 1, "Rivalsa spese varie", 8000, "4", 320 } },
            { "00019  3000  0", "00018  0  8000", "00012  0  20" }, 2 },
        Raggruppamento {
            "senzaIva", { { 3, "Rivalsa spese bollo", 4000, "N2", 0 } }, { "00019  0  4000" }, 1 },
        Raggruppamento { "codiceConImponibileNullo",
            { { 0, "Rivalsa spese bollo", 1000, "10", 100 },
                { 1, "Rivalsa spese varie", -1000, "10", 0 },
                { 2, "Rivalsa spese imballo", 2000, "4", 80 } },
            { "00019  0  1000", "00018  1000  0", "00017  0  2000", "00012  0  180" }, 1 },
        Raggruppamento { "blanchiFinaliDallaRicerca",
            { { 0, "Rivalsa spese bollo", 1000, "10", 100 },
                { 1, "Rivalsa spese bollo         ", 500, "10", 50 } },
            { "00019  0  1500", "00012  0  150" }, 1 }));

TEST_F(FatturaVendita, NumeroGiaRegistratoNelRegistroERifiutato)
{
    Fattura prima = tipica();
    ASSERT_TRUE(vendite::RegistraFattura(prima).riuscita);
    // The first invoice belongs to the snapshot, so the refused second one must leave it exactly
    // as it is.
    const QStringList dopoPrima = tutto();
    Fattura seconda = tipica();
    const vendite::EsitoFattura esito = vendite::RegistraFattura(seconda);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, Campo::NumDoc);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.boxes()[0].prompt, QStringLiteral("Fattura già registrata"));
    EXPECT_TRUE(tutto() == dopoPrima);

    // The same number in another register is another invoice.
    Fattura altroRegistro = tipica();
    // Numbers are unique within a register, so 123 is free again in register 3.
    altroRegistro.registro = QStringLiteral("3");
    EXPECT_TRUE(vendite::RegistraFattura(altroRegistro).riuscita);
}

// A failed write of the due dates leaves nothing of the invoice either.
// The warning comes once the invoice is written and its locks are gone: a box waiting for the
// user inside the save would keep every other workstation from writing.
TEST_F(FatturaVendita, CondizioneDiPagamentoSparitaAvvisaDopoLaRegistrazione)
{
    // The customer names payment terms that are not in the table, as when they are deleted after
    // being assigned.
    cliente(QStringLiteral("00052"), QStringLiteral("Bianchi"), QStringLiteral("Cancellata"));
    Fattura f = fattura({ { 0, "Rivalsa spese trasporto", 1000, "20", 200 } }, "Bianchi");
    // The save still counts as successful: terms that cannot be found cost the due dates and a
    // warning, not the invoice.
    ASSERT_TRUE(vendite::RegistraFattura(f).riuscita);
    EXPECT_EQ(risponditore.sequenza(),
        (QStringList { RisponditoreProva::kBeep,
            QStringLiteral("La condizione di pagamento Cancellata non risulta più registrata") }));
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3);
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
}

TEST_F(FatturaVendita, ScadenzaNonScrittaAnnullaLaFattura)
{
    const QStringList prima = tutto();
    // The write of the due date is made to fail. Journal and register lines are part of the same
    // save, so the comparison below requires them to be undone too.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("sd"), 11);
    Fattura f = tipica();
    EXPECT_FALSE(vendite::RegistraFattura(f).riuscita);
    vmx::prova::Azzera();
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    // Saving the same number again shows that the failed attempt did not leave it marked as taken.
    Fattura ancora = tipica();
    EXPECT_TRUE(vendite::RegistraFattura(ancora).riuscita);
}

// Invoices 1 to kNumeri of register 2, saved by this process and by another at the same time.
constexpr int kNumeri = 15;

// Every refusal is the number already taken by the other workstation.
void registraNumeri(RisponditoreProva& risponditore)
{
    for (int n = 1; n <= kNumeri; ++n) {
        Fattura f;
        f.datareg = QStringLiteral("15/06/2001");
        f.numdoc = QString::number(n);
        f.datadoc = f.datareg;
        f.descrizione = QStringLiteral("Fattura");
        f.cliente = QStringLiteral("Rossi");
        f.registro = QStringLiteral("2");
        f.importo = 1100;
        f.importoTesto = QStringLiteral("1100");
        // The row is filled by hand, with each amount both as text and as a number. 1000 plus 100
        // of VAT matches the 1100 set above; the two must change together.
        f.righe[0] = { QStringLiteral("Rivalsa spese bollo"), QStringLiteral("1000"),
            QStringLiteral("10"), QStringLiteral("100"), 1000, 100 };
        // The responder keeps its boxes across the loop, so the count before the save is needed to
        // see that this refusal added exactly one.
        const int prima = int(risponditore.boxes().size());
        if (vendite::RegistraFattura(f).riuscita) continue;
        ASSERT_EQ(risponditore.boxes().size(), prima + 1);
        EXPECT_EQ(risponditore.boxes().last().prompt, QStringLiteral("Fattura già registrata"));
    }
}

TEST(FatturaFiglio, Registra)
{
    // Without this variable the test is part of a normal run and skips itself; the parent test
    // starts it in a process of its own.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    // This test runs without the fixture, so it needs a responder of its own to record the boxes
    // of the refused saves.
    RisponditoreProva risponditore;
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    // The archives are open by now, and the loop below waits for this file, so that both processes
    // start saving at about the same time.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    registraNumeri(risponditore);
    vmx::ChiudiTutto();
}

TEST_F(FatturaVendita, DuePostazioniLoStessoNumeroUnaVoltaSola)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("FatturaFiglio.Registra"), env);
    // Creating the file releases the child, which was started before it so as to be up or nearly
    // so when the parent begins.
    QFile(via).open(QIODevice::WriteOnly);
    registraNumeri(risponditore);
    // Waits for the child's result before reading, since the counts below need the invoices of
    // both processes.
    ASSERT_TRUE(figlioRiuscito(*figlio));

    QStringList numeri;
    for (const auto& [k, r] : records<RecIv>(catalogo::iv)) numeri << r.regnum;
    // An invoice here has one VAT code and so one register line. Fifteen lines both before and
    // after removing duplicates mean that no number was stored twice and none was lost.
    EXPECT_EQ(numeri.size(), kNumeri);
    numeri.removeDuplicates();
    EXPECT_EQ(numeri.size(), kNumeri);
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3 * kNumeri);
    EXPECT_EQ(records<RecSd>(catalogo::sd).size(), kNumeri);
    // The fifteen invoices of 1100 give 16500 in debit. A higher figure would mean that a refused
    // invoice had still been added to the customer's balance, a lower one that two updates had
    // overwritten each other.
    EXPECT_EQ(contoPc(QStringLiteral("00050")).progdare, 1100 * kNumeri);
}

} // namespace
