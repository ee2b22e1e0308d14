/*
 * Saves credit notes through RegistraNotaCredito and reads the archives back to check what was
 * written. A shared fixture builds a balanced note, which tests then save unchanged or alter
 * before saving. Successful saves are checked in the journal (mc), the VAT register (iv), the
 * typed rows (tt), the counters and the account totals. Refused or failed saves are checked by
 * comparing a dump of the archives taken before the call with one taken after it. Two
 * parameterised suites cover the order of the refusals and the way rows are grouped by account and
 * by VAT code.
 */
#include "vendite.h"

#include "primanota/vendite/fattura.h"
#include "primanota/vendite/notacredito.h"

#include <cmath>
#include <functional>

namespace {

using namespace provavendite;
using vendite::Campo;
using vendite::NotaCredito;

// Notes built here are complete and balanced, so a test has to change only the part it is about.
class NotaCreditoCliente : public DocumentoVendita {
protected:
    // The first number of a Riga is its position in the grid, so rows may leave gaps. The dates,
    // document number and invoice reference are fixed, and the tests compare stored keys against
    // them.
    static NotaCredito nota(const QList<Riga>& righe)
    {
        NotaCredito n;
        n.datareg = QStringLiteral("15/06/2001");
        n.numdoc = QStringLiteral("12");
        n.datadoc = QStringLiteral("14/06/2001");
        n.descrizione = QStringLiteral("Nota credito");
        n.cliente = QStringLiteral("Rossi");
        n.registro = QStringLiteral("2");
        n.numeroFattura = QStringLiteral("45");
        n.dataFattura = QStringLiteral("10/05/2001");
        // griglia fills the grid and returns the total of taxable amounts plus VAT, so the note
        // balances whatever rows are given.
        n.importo = griglia(righe, n.righe);
        // The amount is held twice, as a number and as text; a case that empties the amount box
        // has to deal with the text too. Trimming drops the blank Str puts where a minus sign
        // would go.
        n.importoTesto = Str(n.importo).trimmed();
        return n;
    }

    // Totals 199000: taxable 170000 plus VAT 29000. Rows 0 and 4 share account and VAT code, so
    // they must merge in the journal and in the register, while the empty rows between them must
    // be skipped.
    static NotaCredito tipica()
    {
        return nota({ { 0, "Rivalsa spese trasporto", 100000, "20", 20000 },
            { 2, "Rivalsa spese imballo", 50000, "10", 5000 },
            { 4, "Rivalsa spese trasporto", 20000, "20", 4000 } });
    }
};

TEST_F(NotaCreditoCliente, NotaCompletaRilettaDagliArchivi)
{
    // Counters and the 00016 total are read before saving, because the archives may already hold
    // values; the checks below are relative to them.
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    const qint32 iv = contatore(QStringLiteral("iv")).numero;
    const qint32 dati = contatore(QStringLiteral("dati")).numero;
    const RecPc trasporto = contoPc(QStringLiteral("00016"));
    NotaCredito n = tipica();
    const vendite::EsitoNotaCredito esito = vendite::RegistraNotaCredito(n);
    ASSERT_TRUE(esito.riuscita) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(risponditore.beeps(), 0);

    // The number of the first journal line identifies the whole registration: all four lines carry
    // it, and so do the typed rows.
    const QString numreg = QString::number(mc + 1);
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    // Customer first, then one line per account in order of appearance, then VAT. Account 00016
    // gets 100000 + 20000 = 120000, and 00012 gets 20000 + 5000 + 4000 = 29000. Debits add up to
    // the customer's credit of 199000.
    const char* conti[] = { "00050", "00016", "00017", "00012" };
    const double dare[] = { 0, 120000, 50000, 29000 };
    const double avere[] = { 199000, 0, 0, 0 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& [chiave, m] = righe[i];
        RecMc atteso;
        // The journal stores dates as yyyymmdd and pads the number to six digits, so the
        // concatenated keys below have a fixed width.
        atteso.datareg = QStringLiteral("20010615");
        atteso.numdoc = QStringLiteral("000012");
        atteso.datadoc = QStringLiteral("20010614");
        atteso.conto = QLatin1String(conti[i]);
        atteso.dare = dare[i];
        atteso.avere = avere[i];
        atteso.numreg = numreg;
        atteso.descrizione = QStringLiteral("Nota credito");
        // The customer's line stands against the credited invoice.
        atteso.partita = atteso.conto
            + (i == 0 ? QStringLiteral("20010510000045") : QStringLiteral("20010614000012"));
        // These two keys use the registration date, 15 June, whereas partita uses the document
        // date, 14 June, or the invoice date on the customer's line.
        atteso.contodata = atteso.conto + QStringLiteral("20010615");
        atteso.datanumero = QStringLiteral("20010615000012");
        atteso.tipo = QStringLiteral("cv");
        atteso.registro = QStringLiteral("2");
        EXPECT_EQ(chiave, chiaveMc(mc + 1 + i));
        EXPECT_EQ(m, atteso);
    }

    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), 2);
    // One line per VAT code, with signs reversed because a credit note reduces sales: code 20
    // gives -(100000 + 20000) and -(20000 + 4000). The number is padded to five digits here, and
    // "200012" is register 2 followed by 00012.
    const RecIv attesi[] = {
        { "06", "00012", "14/06/2001", "00050", -120000, "20", " 20", -24000, "2", "200012",
            "15/06/2001" },
        { "06", "00012", "14/06/2001", "00050", -50000, "10", " 10", -5000, "2", "200012",
            "15/06/2001" },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(registro[i].first, chiaveStr(iv + 1 + i));
        EXPECT_EQ(registro[i].second, attesi[i]) << i;
    }

    // The typed rows are kept one by one, as positive text and without merging, so both 00016 rows
    // appear. Their keys are consecutive even though the grid rows were 0, 2 and 4.
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    const RecTt righeAttese[] = {
        { numreg, "Rivalsa spese trasporto", "100000", "20", "20000" },
        { numreg, "Rivalsa spese imballo", "50000", "10", "5000" },
        { numreg, "Rivalsa spese trasporto", "20000", "20", "4000" },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(digitate[i].first, chiaveStr(dati + 1 + i));
        EXPECT_EQ(digitate[i].second, righeAttese[i]) << i;
    }
    // Each counter must advance by exactly the records written; otherwise the next save would
    // reuse a key or leave a gap.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 4);
    EXPECT_EQ(contatore(QStringLiteral("iv")).numero, iv + 2);
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, dati + 3);

    EXPECT_EQ(contoPc(QStringLiteral("00050")).progavere, 199000);
    // 00005 receives the customer's amount too, although no journal line names it.
    EXPECT_EQ(contoPc(QStringLiteral("00005")).progavere, 199000);
    EXPECT_EQ(contoPc(QStringLiteral("00016")).progdare, trasporto.progdare + 120000);
    EXPECT_EQ(contoPc(QStringLiteral("00012")).progdare, 29000);

    // A credit note has no due dates, whatever the customer's payment terms.
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    EXPECT_TRUE(records<RecSt>(catalogo::st).isEmpty());
}

TEST_F(NotaCreditoCliente, DataDocumentoVuotaPrendeLaDataDiRegistrazione)
{
    NotaCredito n = tipica();
    // An untouched date mask counts as empty.
    n.datadoc = QStringLiteral("__/__/____");
    ASSERT_TRUE(vendite::RegistraNotaCredito(n).riuscita);
    // The note is passed by reference, and the date filled in is visible to the caller after the
    // save.
    EXPECT_EQ(n.datadoc, QStringLiteral("15/06/2001"));
    // Index 1 is the first line after the customer's. The journal holds the date as yyyymmdd, the
    // register as dd/mm/yyyy.
    EXPECT_EQ(records<RecMc>(catalogo::mc)[1].second.datadoc, QStringLiteral("20010615"));
    EXPECT_EQ(records<RecIv>(catalogo::iv)[0].second.datadoc, QStringLiteral("15/06/2001"));
}

using ControlloNotaCredito = Controllo<NotaCredito>;

// Every case starts from the valid typical note and spoils it through its own function. Where a
// name contains "Prima", two things are wrong at once, and the expected message fixes which check
// runs first.
class ControlliNotaCredito : public NotaCreditoCliente,
                             public ::testing::WithParamInterface<ControlloNotaCredito> { };

// Each refusal beeps, tells its message, names its box and writes nothing.
TEST_P(ControlliNotaCredito, RifiutaSenzaScrivere)
{
    const ControlloNotaCredito& c = GetParam();
    NotaCredito n = tipica();
    c.cambia(n);
    // Taken after the note is altered and just before the call, so any difference found later
    // comes from the attempted save.
    const QStringList prima = tutto();
    const vendite::EsitoNotaCredito esito = vendite::RegistraNotaCredito(n);
    verificaRifiuto(c, esito, risponditore);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both dumps in full.
    EXPECT_TRUE(tutto() == prima);
}

const char* const kNumeroFattura
    = "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)";
// Expected for an empty date, a mask with day and month still blank, and day 00, which all count
// as missing. A complete but impossible date such as 31/04/2001 gets a different message.
const char* const kDataFattura
    = "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)";

// Each case lists name, change, message, box title, field and grid row, with -1 when no row is
// involved. In the balance case the total is lowered to 198999 against rows worth 199000, so the
// message is the difference, " 1".
INSTANTIATE_TEST_SUITE_P(Casi, ControlliNotaCredito,
    ::testing::Values(ControlloNotaCredito { "clienteVuotoPrimaDelNumero",
                          [](NotaCredito& n) {
                              n.cliente.clear();
                              n.numdoc.clear();
                          },
                          "NON E' STATO INSERITO IL CLIENTE", "Errore", Campo::Cliente, -1 },
        ControlloNotaCredito { "numeroZeroPrimaDellImporto",
            [](NotaCredito& n) {
                // A number made only of zeros counts as missing.
                n.numdoc = QStringLiteral("000");
                n.importoTesto.clear();
            },
            "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", "Errore", Campo::NumDoc, -1 },
        ControlloNotaCredito { "importoVuotoPrimaDelRiferimento",
            [](NotaCredito& n) {
                // A zero total also fails to match the rows, so this shows that the missing amount
                // is reported ahead of both the reference and the imbalance.
                n.importo = 0;
                n.importoTesto.clear();
                n.numeroFattura.clear();
            },
            "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", Campo::Importo, -1 },
        ControlloNotaCredito { "riferimentoNumeroPrimaDellaData",
            [](NotaCredito& n) {
                n.numeroFattura = QStringLiteral("00");
                n.dataFattura.clear();
            },
            kNumeroFattura, "Errore", Campo::RiferimentoNumero, -1 },
        ControlloNotaCredito { "riferimentoDataVuotaPrimaDelloSbilancio",
            [](NotaCredito& n) {
                n.dataFattura.clear();
                // Unbalances the note by 1 as well, to prove that the reference date is checked
                // before the balance.
                n.importo += 1;
            },
            kDataFattura, "Errore", Campo::RiferimentoData, -1 },
        ControlloNotaCredito { "riferimentoDataMaschera",
            [](NotaCredito& n) { n.dataFattura = QStringLiteral("__/__/2001"); }, kDataFattura,
            "Errore", Campo::RiferimentoData, -1 },
        ControlloNotaCredito { "riferimentoGiornoZero",
            [](NotaCredito& n) { n.dataFattura = QStringLiteral("00/05/2001"); }, kDataFattura,
            "Errore", Campo::RiferimentoData, -1 },
        ControlloNotaCredito { "riferimentoDataNonValida",
            [](NotaCredito& n) { n.dataFattura = QStringLiteral("31/04/2001"); },
            "La data inserita non è valida", "Errore", Campo::RiferimentoData, -1 },
        ControlloNotaCredito { "sbilancioInMenoDiUnaLira", [](NotaCredito& n) { n.importo -= 1; },
            " 1", "SBILANCIO", Campo::Nessuno, -1 },
        ControlloNotaCredito { "contropartitaSenzaImponibilePrimaDelCodice",
            [](NotaCredito& n) {
                n.righe[6].contropartita = QStringLiteral("Rivalsa spese bollo");
                n.righe[6].valoreIva = 100;
                // The total follows the altered row, so the balance check passes and the row check
                // is reached. The row also lacks a VAT code, yet the missing taxable amount is
                // reported first.
                n.importo += 100;
            },
            "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore", Campo::Imponibile,
            6 },
        ControlloNotaCredito { "imponibileNegativoSenzaContropartita",
            [](NotaCredito& n) {
                n.righe[4].contropartita.clear();
                n.righe[4].valoreImponibile = -20000;
                // Going from 20000 to -20000 moves the row sum by -40000, to 159000. A negative
                // taxable amount must count as entered, just like a positive one.
                n.importo -= 40000;
            },
            "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", "Errore",
            Campo::Contropartita, 4 },
        ControlloNotaCredito { "imponibileSenzaCodice",
            [](NotaCredito& n) { n.righe[2].codiva.clear(); },
            "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", Campo::CodiceIva, 2 },
        ControlloNotaCredito { "ivaNegativaSenzaContropartita",
            [](NotaCredito& n) {
                // Row 7 has VAT and a code but neither taxable amount nor account; the negative
                // VAT alone must be enough to demand the account.
                n.righe[7].valoreIva = -100;
                n.righe[7].codiva = QStringLiteral("20");
                n.importo -= 100;
            },
            "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore",
            Campo::Contropartita, 7 },
        // Checked under the lock: the customer box may name an account that is no customer.
        ControlloNotaCredito { "clienteCheESottoconto",
            [](NotaCredito& n) { n.cliente = QStringLiteral("Rivalsa spese bollo"); }, "", "",
            Campo::Cliente, -1 },
        ControlloNotaCredito { "clienteNonPiuNelPiano",
            [](NotaCredito& n) { n.cliente = QStringLiteral("Bianchi"); },
            "Un conto (Bianchi) non risulta più registrato nel piano dei conti", "Errore",
            Campo::Cliente, -1 },
        ControlloNotaCredito { "contoNonPiuNelPiano",
            [](NotaCredito& n) { n.righe[2].contropartita = QStringLiteral("Spese sparite"); },
            "Un conto (Spese sparite) non risulta più registrato nel piano dei conti", "Errore",
            Campo::Contropartita, 2 },
        ControlloNotaCredito { "codiceIvaNonPiuInTabella",
            [](NotaCredito& n) { n.righe[2].codiva = QStringLiteral("Q9"); }, "", "",
            Campo::CodiceIva, 2 }));

// One grouping case: the rows to save, and the journal and register lines expected from them.
struct Lati {
    const char* nome;
    QList<Riga> righe;
    QStringList mc; // after the customer line
    QList<QPair<double, double>> registro; // taxable and VAT of each register line
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the parameter.
void PrintTo(const Lati& c, std::ostream* os)
{
    *os << c.nome;
}

class LatiNotaCredito : public NotaCreditoCliente, public ::testing::WithParamInterface<Lati> { };

TEST_P(LatiNotaCredito, RigheDelGiornaleERegistro)
{
    const Lati& c = GetParam();
    NotaCredito n = nota(c.righe);
    ASSERT_TRUE(vendite::RegistraNotaCredito(n).riuscita)
        << risponditore.testi().join('\n').toStdString();
    QStringList mc = righeMc();
    // takeFirst needs a non-empty list, so stop here if nothing was written.
    ASSERT_FALSE(mc.isEmpty());
    // Lines read as account, debit, credit. Str puts a blank before non-negative numbers, hence
    // the double spaces here and in the expected lists, and a single one before -260.
    EXPECT_EQ(mc.takeFirst(), QStringLiteral("00050  0 ") + Str(n.importo));
    EXPECT_EQ(mc, c.mc);
    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), c.registro.size());
    for (int i = 0; i < registro.size(); ++i) {
        EXPECT_EQ(registro[i].second.imponibile, c.registro[i].first) << i;
        // -0.0 compares equal to 0, so this check alone would accept it; the sign bit is tested
        // separately below.
        EXPECT_EQ(registro[i].second.importoiva, c.registro[i].second) << i;
        // An exempt group stores 0, not -0.
        if (c.registro[i].second == 0)
            EXPECT_FALSE(std::signbit(registro[i].second.importoiva)) << i;
    }
}

// Journal lines are grouped by account, register lines by VAT code. A negative account sum moves
// to credit as a positive figure (-3000 becomes 3000), but negative VAT stays in debit: -300 + 40
// = -260. A zero sum writes no line: 5000 - 5000 drops account 00019, though codes 10 and 20 still
// reach the register. In the last case code 10 has taxable 1000 - 1000 = 0 and no register line,
// yet its VAT of 100 is in the journal's 100 + 80 = 180.
INSTANTIATE_TEST_SUITE_P(Casi, LatiNotaCredito,
    ::testing::Values(
        Lati { "treRigheStessoContoInDare",
            { { 0, "Rivalsa spese bollo", 300, "20", 60 },
                { 3, "Rivalsa spese bollo", 700, "20", 140 },
                { 8, "Rivalsa spese bollo", 1000, "10", 100 } },
            { "00019  2000  0", "00012  300  0" }, { { -1000, -200 }, { -1000, -100 } } },
        Lati { "gruppoNegativoInAvereERegistroPositivo",
            { { 0, "Rivalsa spese bollo", -3000, "10", -300 },
                { 1, "Rivalsa spese varie", 1000, "4", 40 } },
            { "00019  0  3000", "00018  1000  0", "00012 -260  0" },
            { { 3000, 300 }, { -1000, -40 } } },
        Lati { "sommaNullaNessunaRiga",
            { { 0, "Rivalsa spese bollo", 5000, "10", 500 },
                { 1, "Rivalsa spese bollo", -5000, "20", -1000 },
                { 2, "Rivalsa spese varie", 2000, "4", 80 } },
            { "00018  2000  0", "00012 -420  0" },
            { { -5000, -500 }, { 5000, 1000 }, { -2000, -80 } } },
        Lati { "esenteSenzaRigaIva", { { 0, "Rivalsa spese bollo", 4000, "N2", 0 } },
            { "00019  4000  0" }, { { -4000, 0 } } },
        Lati { "codiceConImponibileNulloSenzaRegistro",
            { { 0, "Rivalsa spese bollo", 1000, "10", 100 },
                { 1, "Rivalsa spese varie", -1000, "10", 0 },
                { 2, "Rivalsa spese imballo", 2000, "4", 80 } },
            { "00019  1000  0", "00018  0  1000", "00017  2000  0", "00012  180  0" },
            { { -2000, -80 } } }));

TEST_F(NotaCreditoCliente, NumeroGiaRegistratoNelRegistroERifiutato)
{
    NotaCredito prima = tipica();
    ASSERT_TRUE(vendite::RegistraNotaCredito(prima).riuscita);
    // Taken after the first save, so the comparison shows that the refused duplicate added
    // nothing.
    const QStringList dopoPrima = tutto();
    NotaCredito seconda = tipica();
    const vendite::EsitoNotaCredito esito = vendite::RegistraNotaCredito(seconda);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, Campo::NumDoc);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.boxes()[0].prompt, QStringLiteral("Fattura già registrata"));
    EXPECT_TRUE(tutto() == dopoPrima);

    // An invoice of the register holds its number as well.
    vendite::Fattura f = tipica();
    // The same data saved as an invoice needs a number of its own, because 12 is already taken in
    // register 2.
    f.numdoc = QStringLiteral("13");
    ASSERT_TRUE(vendite::RegistraFattura(f).riuscita);
    NotaCredito terza = tipica();
    terza.numdoc = QStringLiteral("13");
    EXPECT_FALSE(vendite::RegistraNotaCredito(terza).riuscita);

    NotaCredito altroRegistro = tipica();
    // Numbers are unique per register: 12 is taken in register 2 but still free in register 3.
    altroRegistro.registro = QStringLiteral("3");
    EXPECT_TRUE(vendite::RegistraNotaCredito(altroRegistro).riuscita);
}

// A failed write leaves nothing of the credit note, and the next save works.
TEST_F(NotaCreditoCliente, ScritturaFallitaNonLasciaNulla)
{
    const QStringList prima = tutto();
    // Makes writes to the register archive fail, so the save breaks off on an archive error rather
    // than on a check of the note.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("iv"), 11);
    NotaCredito n = tipica();
    EXPECT_FALSE(vendite::RegistraNotaCredito(n).riuscita);
    // The simulated failure must be lifted before the second save below, which has to succeed.
    vmx::prova::Azzera();
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    NotaCredito ancora = tipica();
    // Uses the same number and register as the failed attempt; a leftover register line would have
    // it refused as already registered.
    EXPECT_TRUE(vendite::RegistraNotaCredito(ancora).riuscita);
}

} // namespace
