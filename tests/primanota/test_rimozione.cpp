/*
 * Checks how a purchase registration is removed, on its own through RimuoviRegistrazione() or as
 * the first half of a revision that RegistraAcquisto() completes in one unit. registra() stores a
 * document, rimozione() describes what to take away from the first journal line, and the tests
 * then compare journal, VAT register, due dates and progressives with copies taken before. The
 * description has to be built while the registration is still stored. Refusals, injected archive
 * failures and a second process holding the lock on "mc" must each leave the archives consistent.
 * The fixture and the child process share the global handles, such as hPr and hCiva, opened before
 * any document is handled.
 */
#include "archivi.h"

#include "piattaforma/runtime.h"
#include "primanota/acquisti/acquisto.h"
#include "primanota/acquisti/rimozioneacquisto.h"
#include "primanota/registrazione.h"
#include "support/azienda.h"
#include "support/figlio.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <iostream>

namespace {

using acquisti::DocumentoAcquisto;
using acquisti::Esito;
using primanota::EsitoRimozione;

// The 130 is the number saldaFattura() writes into the due dates; change both together.
const QString kSaldata = QStringLiteral(
    "Una scadenza di questa fattura è già stata saldata dalla registrazione n. 130. "
    "Revisionare o eliminare prima quella registrazione.");

// Opens in the child process the archives the parent is using, whose path comes from the
// environment. The path, the company and the year are globals and must be set before
// apriAnnoScelto().
void apriComeFiglio()
{
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
}

// The first line of a registration, as the revision window reads it.
RecMc primaRiga(const QString& numreg)
{
    // Works on a handle of its own, closed before returning, so callers need no open journal and
    // no position of theirs is disturbed.
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
    RecMc r;
    QString valore, chiave;
    VmxGet(h, 8, 1, numreg, valore, chiave, r);
    VmxClose(h);
    return r;
}

// Must be called before the registration is removed, since the description is built from a journal
// line read at that moment. The result can then be used more than once, as the failure tests do.
primanota::Rimozione rimozione(acquisti::Tipo tipo, const QString& numreg)
{
    return acquisti::RimozioneAcquisto(tipo, numreg, primaRiga(numreg));
}

// Verdi (00050, a supplier paying at sight), Gialli (00051, another supplier), VAT code "20" at
// 20 %, counters "mc" 122, "ia" 56, "dati" 9.
class Rimozione : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // Stops here when the base could not prepare the archives; its fatal assertion does not
        // end this function by itself.
        if (HasFatalFailure()) return;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        RecCiva venti;
        venti.codiva = QStringLiteral("20");
        venti.aliquota = 20;
        venti.descrizione = QStringLiteral("Aliquota 20%");
        ASSERT_EQ(VmxPut(hCiva, QStringLiteral("20"), venti, 0), 0);
        fornitore(QStringLiteral("00050"), QStringLiteral("Verdi"));
        fornitore(QStringLiteral("00051"), QStringLiteral("Gialli"));
        // The starting values fix the numbers the tests name literally: with "mc" at 122 the first
        // document is registration 123. Each record is read first and only its numero changed,
        // which keeps its other fields.
        for (const auto& [chiave, numero] :
            { std::pair { "mc", 122 }, std::pair { "ia", 56 }, std::pair { "dati", 9 } }) {
            RecPr r = contatore(QLatin1String(chiave));
            r.numero = numero;
            ASSERT_EQ(VmxPut(hPr, QLatin1String(chiave), r, 0), 0);
        }
    }
    void TearDown() override
    {
        // Comes first so that a failure still armed by a test that stopped halfway cannot strike
        // the calls that close the archives.
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void fornitore(const QString& numero, const QString& nome)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = QStringLiteral("f");
        c.natura = QStringLiteral("p");
        c.mastro = QStringLiteral("00002");
        c.conto = QStringLiteral("00006");
        // These terms give an invoice a single due date, which the counts of due dates in the
        // tests rely on.
        c.pagamento = QStringLiteral("Rimessa diretta a vista");
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    // Number 123 of 10/06/2001 from Verdi, protocol `protocollo` in register 1: 1,000 on Abbuoni
    // su vendite with 200 VAT at 20 %, 500 on Abbuoni su acquisti with 110 non-deductible VAT:
    // five journal lines and two register lines.
    static DocumentoAcquisto documento(acquisti::Tipo tipo, const char* protocollo)
    {
        DocumentoAcquisto d;
        d.datareg = QStringLiteral("15/06/2001");
        d.numdoc = QStringLiteral("123");
        d.datadoc = QStringLiteral("10/06/2001");
        d.descrizione = QStringLiteral("Acquisto");
        d.fornitore = QStringLiteral("Verdi");
        d.protocollo = QString::fromLatin1(protocollo);
        d.registro = QStringLiteral("1");
        // Only a credit note refers to another document, here invoice 42 of 15/03/2001.
        if (tipo == acquisti::Tipo::NotaCredito) {
            d.rifNumero = QStringLiteral("42");
            d.rifData = QStringLiteral("15/03/2001");
        }
        d.righe[0] = { QStringLiteral("Abbuoni su vendite"), QStringLiteral("1000"),
            QStringLiteral("20"), QStringLiteral("200"), 1000, 200 };
        // Placed in the fourth row on purpose of coverage: rows 1 and 2 stay empty, so the save
        // has to pass over a gap.
        d.righe[3] = { QStringLiteral("Abbuoni su acquisti"), QStringLiteral("500"),
            QStringLiteral("I2"), QStringLiteral("110"), 500, 110 };
        // The sum of both rows with their VAT, 1000 + 200 + 500 + 110.
        d.importo = 1810;
        d.importoTesto = QStringLiteral("1810");
        return d;
    }

    // Stores the document with the profile of its type and returns its registration number, which
    // all five of its journal lines carry. The counter "mc" moves by five, one for each line, so
    // the next document starts five higher.
    static qint32 registra(acquisti::Tipo tipo, const char* protocollo)
    {
        DocumentoAcquisto d = documento(tipo, protocollo);
        const acquisti::Profilo& p
            = tipo == acquisti::Tipo::Fattura ? acquisti::kMCFA : acquisti::kmcca;
        const acquisti::EsitoAcquisto esito = acquisti::RegistraAcquisto(d, p);
        EXPECT_EQ(esito.esito, Esito::Registrato);
        return esito.numreg;
    }

    // A due date written by hand: another invoice's, or one a payment settled.
    static void scadenza(const char* chiave, const char* fornitore, const char* nfatt,
        const char* dfatt, const char* saldataDa = "")
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::sf), 0, 3, h), 0);
        RecSf r;
        r.nfatt = QLatin1String(nfatt);
        r.dfatt = QLatin1String(dfatt);
        r.fornitore = QLatin1String(fornitore);
        r.importo = 700;
        r.dscad = QLatin1String(dfatt);
        r.contoscad = r.fornitore + r.dscad;
        r.tipo = QStringLiteral("rd");
        // An empty saldataDa leaves the due date open. A settled one gets both the date of the
        // settlement and the number of the registration that made it, which the refusal message
        // quotes.
        if (*saldataDa) {
            r.datasaldo = QStringLiteral("20010620");
            r.riserva = QLatin1String(saldataDa);
        }
        ASSERT_EQ(VmxPut(h, QLatin1String(chiave), r, 0), 0);
        VmxClose(h);
    }

    // Marks the stored due dates of invoice 123 of 10/06/2001 as settled by registration 130.
    static void saldaFattura()
    {
        // Matches on number and date as the archive stores them, padded and in year-month-day
        // order. scadenza() rewrites the whole record under its own key, so the amount turns into
        // 700 too; only the settlement matters to the tests.
        for (const auto& [k, r] : records<RecSf>(catalogo::sf))
            if (r.nfatt == QLatin1String("000123") && r.dfatt == QLatin1String("20010610"))
                scadenza(qPrintable(k), qPrintable(r.fornitore), "000123", "20010610", "130");
    }

    static QStringList tutto()
    {
        // Extends istantanea() with the purchase register and the supplier due dates, the two
        // further archives a removal touches. The settlement date is included so that a change in
        // it shows as well.
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIa>(catalogo::ia))
            out << QStringLiteral("ia|") + k + QLatin1Char('|') + r.regprot;
        for (const auto& [k, r] : records<RecSf>(catalogo::sf))
            out << QStringLiteral("sf|") + k + QLatin1Char('|') + r.fornitore + r.nfatt + r.dfatt
                    + r.datasaldo;
        return out;
    }

    static QList<RecPc> piano()
    {
        // The chart of accounts without its keys, for comparing the progressives before and after.
        QList<RecPc> out;
        for (const auto& [k, r] : records<RecPc>(catalogo::pc)) out << r;
        return out;
    }

    static QStringList chiaviSf()
    {
        QStringList out;
        for (const auto& [k, r] : records<RecSf>(catalogo::sf)) out << k;
        return out;
    }

    static QStringList regprot()
    {
        QStringList out;
        for (const auto& [k, r] : records<RecIa>(catalogo::ia)) out << r.regprot;
        return out;
    }

    QStringList errori() const { return SegnalazioniArchivio(risponditore); }
};

// One invoice removed among documents that share its supplier, number or accounts.
TEST_F(Rimozione, FatturaTolta)
{
    const qint32 nota = registra(acquisti::Tipo::NotaCredito, "41");
    // Taken between the two saves: it contains the credit note's amounts but not the invoice's,
    // and is what the removal of the invoice must restore.
    const QList<RecPc> prima = piano();
    const qint32 numreg = registra(acquisti::Tipo::Fattura, "42");
    // The five lines of the credit note use up 123 to 127, so the invoice is 128.
    ASSERT_EQ(numreg, nota + 5);
    // Another invoice of Verdi with the same number and another date, and Gialli's of the same
    // number and date.
    scadenza("90000001", "00050", "000123", "20010509");
    scadenza("90000002", "00051", "000123", "20010610");
    // One due date created by the invoice and the two written by hand.
    ASSERT_EQ(chiaviSf().size(), 3);
    const QStringList righeDigitate = istantanea().filter(QRegularExpression("^tt\\|"));

    EXPECT_EQ(primanota::RimuoviRegistrazione(
                  rimozione(acquisti::Tipo::Fattura, QString::number(numreg)), 565),
        EsitoRimozione::Rimossa);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // All the lines left belong to the credit note, whose accounts and supplier are the same as
    // those of the removed invoice.
    for (const auto& [k, m] : records<RecMc>(catalogo::mc))
        EXPECT_EQ(m.numreg, QString::number(nota));
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 5);
    // Register 1 and protocol 41 on five digits, once for each of the two register lines of the
    // credit note.
    EXPECT_EQ(regprot(), (QStringList { QStringLiteral("100041"), QStringLiteral("100041") }));
    // Supplier, number and date must all agree for a due date to go: the first of these differs
    // from the invoice in its date, the second in its supplier.
    EXPECT_EQ(chiaviSf(), (QStringList { QStringLiteral("90000001"), QStringLiteral("90000002") }));
    EXPECT_EQ(piano(), prima);
    EXPECT_EQ(istantanea().filter(QRegularExpression("^tt\\|")), righeDigitate);

    // A credit note leaves the due dates alone.
    EXPECT_EQ(primanota::RimuoviRegistrazione(
                  rimozione(acquisti::Tipo::NotaCredito, QString::number(nota)), 483),
        EsitoRimozione::Rimossa);
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(regprot().isEmpty());
    EXPECT_EQ(chiaviSf(), (QStringList { QStringLiteral("90000001"), QStringLiteral("90000002") }));
    // With both documents gone, every account must be back at zero, so neither removal may leave a
    // remainder.
    for (const RecPc& c : piano()) {
        EXPECT_EQ(c.progdare, 0) << c.descrizione.toStdString();
        EXPECT_EQ(c.progavere, 0) << c.descrizione.toStdString();
    }
}

// The revised invoice is removed and written anew in one unit: new numbers, the same content,
// the progressives as they were, fresh due dates.
TEST_F(Rimozione, RevisioneRegistrataNellaStessaUnita)
{
    const qint32 numreg = registra(acquisti::Tipo::Fattura, "42");
    // Taken with the invoice stored: removing it and writing it again must add up to no change.
    const QList<RecPc> prima = piano();
    scadenza("90000001", "00050", "000123", "20010509");
    acquisti::Revisione revisione;
    // The register key the invoice already holds, register 1 and protocol 42, which the document
    // below asks for again.
    revisione.regprot = QStringLiteral("100042");
    revisione.rimozione = rimozione(acquisti::Tipo::Fattura, QString::number(numreg));
    DocumentoAcquisto d = documento(acquisti::Tipo::Fattura, "42");
    const acquisti::EsitoAcquisto esito
        = acquisti::RegistraAcquisto(d, acquisti::kMCFA2, &revisione);
    ASSERT_EQ(esito.esito, Esito::Registrato) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The numbers of the removed lines are not used again: 123 is followed by 128.
    EXPECT_EQ(esito.numreg, numreg + 5);
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 5);
    for (const auto& [k, m] : righe) EXPECT_EQ(m.numreg, QString::number(esito.numreg));
    EXPECT_EQ(piano(), prima);
    EXPECT_EQ(regprot(), (QStringList { QStringLiteral("100042"), QStringLiteral("100042") }));
    const auto scadenze = records<RecSf>(catalogo::sf);
    ASSERT_EQ(scadenze.size(), 2);
    // The rewritten due date gets a new key of its own, while the one written by hand for the
    // other date stays untouched.
    EXPECT_EQ(scadenze[0].first, QStringLiteral("00000002"));
    EXPECT_EQ(scadenze[0].second.dfatt, QStringLiteral("20010610"));
    EXPECT_EQ(scadenze[1].first, QStringLiteral("90000001"));
    // Protocol 42 is kept, so its counter does not move on to 43.
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 42);
}

// An invoice a payment has settled is neither deleted nor revised, and nothing is written.
TEST_F(Rimozione, FatturaSaldataRifiutata)
{
    const qint32 numreg = registra(acquisti::Tipo::Fattura, "42");
    // Has to follow the save, because it marks due dates that are already stored.
    saldaFattura();
    const QStringList prima = tutto();
    const primanota::Rimozione r = rimozione(acquisti::Tipo::Fattura, QString::number(numreg));

    EXPECT_EQ(primanota::RimuoviRegistrazione(r, 565), EsitoRimozione::Saldata);
    acquisti::Revisione revisione;
    revisione.regprot = QStringLiteral("100042");
    revisione.rimozione = r;
    DocumentoAcquisto d = documento(acquisti::Tipo::Fattura, "42");
    EXPECT_EQ(acquisti::RegistraAcquisto(d, acquisti::kMCFA2, &revisione).esito, Esito::Rifiutato);

    EXPECT_TRUE(tutto() == prima);
    // One box for the refused deletion and one for the refused revision, with the same text.
    EXPECT_EQ(risponditore.testi(), QStringList(2, kSaldata));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 2);
    // The lock is granted, which shows that neither refusal left "mc" locked; a lock left behind
    // would stop every later registration.
    EXPECT_EQ(VmxLock(hPr, QStringLiteral("mc")), 0);
    VmxUnlock(hPr, QStringLiteral("mc"));

    // The check alone, for the windows that ask before anything else.
    bool letta = false;
    // Returns the number of the settling registration. letta reports separately whether the
    // archive could be read, so that "not settled" can be told from "not known".
    EXPECT_EQ(primanota::ScadenzaSaldata(r.scadenze[0], letta), QStringLiteral("130"));
    EXPECT_TRUE(letta);
    primanota::ScadenzeRimosse altra = r.scadenze[0];
    // No due date is stored for this invoice date, so both checks find nothing to refuse.
    altra.data = QStringLiteral("20010509");
    EXPECT_EQ(primanota::ScadenzaSaldata(altra, letta), std::nullopt);
    EXPECT_EQ(primanota::RifiutoPerSaldata(altra), std::nullopt);
}

// A registration no longer there is reported as the first read of the revision window.
TEST_F(Rimozione, RegistrazioneGiaTolta)
{
    registra(acquisti::Tipo::Fattura, "42");
    const QStringList prima = tutto();
    primanota::Rimozione r = rimozione(acquisti::Tipo::Fattura, QStringLiteral("123"));
    // Only the number is altered. The rest of the description still fits the stored invoice, and
    // yet nothing of that invoice may be removed.
    r.numreg = QStringLiteral("77");
    EXPECT_EQ(primanota::RimuoviRegistrazione(r, 565), EsitoRimozione::Mancante);
    EXPECT_TRUE(tutto() == prima);
    // Positions in the reports count on from the number passed in: with 565, the first read is
    // 566.
    EXPECT_EQ(errori(), QStringList { QStringLiteral("lettura dati/mov. contabili/566") });
}

// One failure to inject: the kind of call, the archive it strikes and the report it must produce.
struct Guasto {
    const char* nome;
    vmx::Chiamata chiamata;
    const char* archivio;
    // How many matching calls succeed before the failing one: 0 strikes the first, 1 the second.
    int dopo;
    const char* errore; // the report expected, "operation/archive/position"
};

// Gives GoogleTest the case name to print in place of the bytes of the struct; it must share the
// namespace of Guasto to be found.
void PrintTo(const Guasto& g, std::ostream* os)
{
    *os << g.nome;
}

class GuastoRimozione : public Rimozione, public ::testing::WithParamInterface<Guasto> { };

// A failure anywhere in the removal leaves the invoice whole, whether deleted or revised.
TEST_P(GuastoRimozione, FatturaIntera)
{
    const Guasto& g = GetParam();
    const qint32 numreg = registra(acquisti::Tipo::Fattura, "42");
    scadenza("90000001", "00050", "000123", "20010509");
    const QStringList prima = tutto();
    // Built before the failure is armed, so that its own reads do not use up the calls counted by
    // dopo. It serves all three attempts below, since the first two must remove nothing.
    const primanota::Rimozione r = rimozione(acquisti::Tipo::Fattura, QString::number(numreg));

    vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
    EXPECT_EQ(primanota::RimuoviRegistrazione(r, 565), EsitoRimozione::Fallita);
    // Disarmed before the comparison, because tutto() reads the same archives and could run into
    // the failure itself.
    vmx::prova::Azzera();
    EXPECT_TRUE(tutto() == prima);
    ASSERT_FALSE(errori().isEmpty());
    // Only the first report is compared: it names the operation that failed, and others may follow
    // it.
    EXPECT_EQ(errori().first().toStdString(), g.errore);

    acquisti::Revisione revisione;
    revisione.regprot = QStringLiteral("100042");
    revisione.rimozione = r;
    DocumentoAcquisto d = documento(acquisti::Tipo::Fattura, "42");
    // Armed afresh, as the reset above cleared it. The revision must now undo a removal that is
    // part of a larger unit.
    vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
    EXPECT_EQ(acquisti::RegistraAcquisto(d, acquisti::kMCFA2, &revisione).esito, Esito::Rifiutato);
    vmx::prova::Azzera();
    EXPECT_TRUE(tutto() == prima);

    // Once the archives answer again the same removal goes through.
    EXPECT_EQ(primanota::RimuoviRegistrazione(r, 565), EsitoRimozione::Rimossa);
}

// The cases follow the removal through journal, register, due dates and progressives. With dopo
// above 0 the failure comes when some records have already been changed, so leaving the invoice
// whole requires undoing them. For "progressivo" two accounts are updated and the third write
// fails.
INSTANTIATE_TEST_SUITE_P(Rimozione, GuastoRimozione,
    ::testing::Values(Guasto { "secondaRiga", vmx::Chiamata::Delete, "mc", 1,
                          "cancellazione dati/mov. contabili/571" },
        Guasto { "primaRigaDelRegistro", vmx::Chiamata::Delete, "ia", 0,
            "cancellazione dati/iva acquisti/572" },
        Guasto { "secondaRigaDelRegistro", vmx::Chiamata::Delete, "ia", 1,
            "cancellazione dati/iva acquisti/573" },
        Guasto {
            "scadenza", vmx::Chiamata::Delete, "sf", 0, "cancellazione dati/scad. fornitori/574" },
        Guasto { "letturaDelleScadenze", vmx::Chiamata::Get, "sf", 0,
            "lettura dati/scad. fornitori/574" },
        Guasto { "progressivo", vmx::Chiamata::Put, "pc", 2, "registrazione dati/piano conti/17" }),
    [](const auto& info) { return std::string(info.param.nome); });

// The other workstation holds "mc" and removes invoice 123 once this one is waiting to revise it.
TEST(RimozioneFiglio, RimuoveTenendoMc)
{
    // This test is the body of the child process; in an ordinary run the variable is not set and
    // it steps aside.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    apriComeFiglio();
    ASSERT_EQ(vmx::BloccaRecord(hPr, QStringLiteral("mc")), 0);
    // Printed only once the lock is held, since the parent waits for this line. std::endl also
    // flushes it; left in the buffer of a pipe, it would keep the parent waiting.
    std::cout << "BLOCCATO" << std::endl;
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    // Long enough for the other to be waiting on the lock; the outcome does not depend on it.
    QThread::msleep(100);
    EXPECT_EQ(primanota::RimuoviRegistrazione(
                  rimozione(acquisti::Tipo::Fattura, QStringLiteral("123")), 565),
        EsitoRimozione::Rimossa);
    // Released only after the removal is complete, so the waiting process finds the invoice wholly
    // gone and not half removed.
    VmxUnlock(hPr, QStringLiteral("mc"));
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Rimozione, DuePostazioniLaStessaFattura)
{
    const QList<RecPc> prima = piano();
    // The number is checked because the child removes registration "123" by name.
    ASSERT_EQ(registra(acquisti::Tipo::Fattura, "42"), 123);
    acquisti::Revisione revisione;
    revisione.regprot = QStringLiteral("100042");
    // Read while the invoice is still stored, so this station holds a description that the child
    // is about to make out of date.
    revisione.rimozione = rimozione(acquisti::Tipo::Fattura, QStringLiteral("123"));

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("RimozioneFiglio.RimuoveTenendoMc"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "BLOCCATO"));
    // An empty file is enough: the child only looks for its existence. It is created after the
    // child has reported its lock, which fixes the order of the two stations.
    QFile(via).open(QIODevice::WriteOnly);
    DocumentoAcquisto d = documento(acquisti::Tipo::Fattura, "42");
    // Waits for "mc" until the child lets go and then looks for the registration again. As it is
    // no longer there the revision is refused, where writing would bring back an invoice another
    // station had deleted.
    EXPECT_EQ(acquisti::RegistraAcquisto(d, acquisti::kMCFA2, &revisione).esito, Esito::Rifiutato);
    // Carries the child's own assertions into this test, which otherwise would not see them fail.
    ASSERT_TRUE(figlioRiuscito(*figlio));

    EXPECT_EQ(errori(), QStringList { QStringLiteral("lettura dati/mov. contabili/566") });
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(regprot().isEmpty());
    EXPECT_TRUE(chiaviSf().isEmpty());
    EXPECT_EQ(piano(), prima);
    // 122 and the five lines of the first save: the refused revision has used no number.
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 127);
}

} // namespace
