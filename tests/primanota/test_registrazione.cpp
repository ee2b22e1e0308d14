/*
 * Saves, replaces and deletes generic movements through primanota::Registra and
 * primanota::EliminaRegistrazione, with no entry window, and reads the archives back. Griglia
 * builds the movement from rows, and Scrittore gives the tests a company and a way to read the
 * error boxes. Failures are planted with vmx::prova::Fallisci, and the snapshot taken by
 * istantanea() before the call must still match afterwards. The last part starts a second process
 * on the same archives, to show that two writers do not mix their registrations.
 */
#include "archivi.h"

#include "archivio/quadratura.h"
#include "primanota/generici/movimento.h"
#include "primanota/registrazione.h"
#include "support/azienda.h"
#include "support/figlio.h"

#include <QFile>
#include <QThread>

namespace {

using generici::kVoci;

// A grid filled by rows, turned into a generic movement as the entry window saves it.
struct Griglia {
    // The same index in the four arrays is one row. Rows not filled keep empty texts and zero
    // amounts, and produce no journal line.
    std::array<QString, kVoci> conto;
    std::array<QString, kVoci> agg;
    std::array<double, kVoci> dare {};
    std::array<double, kVoci> avere {};

    // The index must stay below kVoci, since the arrays do not check it.
    void riga(int e, const char* c, double d, double a, const char* descr = "")
    {
        conto[e] = QString::fromUtf8(c);
        agg[e] = QString::fromUtf8(descr);
        dare[e] = d;
        avere[e] = a;
    }
    // The number is given as typed: "42" is stored as "000042", and the two dates come out as
    // 20010615 and 20010610.
    primanota::Registrazione registrazione(const char* numdoc = "42") const
    {
        const generici::Testata t { QStringLiteral("15/06/2001"), QString::fromLatin1(numdoc),
            QStringLiteral("10/06/2001"), QStringLiteral("Pagamento") };
        return generici::RegistrazioneGenerica(
            t, conto, agg, dare, avere, generici::kPosizioniMCMG);
    }
};

class Scrittore : public AziendaScelta {
protected:
    void TearDown() override
    {
        // Removes a planted failure even when an ASSERT ended the test early, so it cannot strike
        // the base class's teardown.
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Abbuoni su acquisti (00015, under 00003 / 00009) in debit, Iva acquisti (00011, under
    // 00002 / 00008) and Abbuoni su vendite (00020, under 00004 / 00010) in credit.
    static Griglia treRighe()
    {
        // Rows 0, 2 and 85 leave gaps on purpose of the check: the lines written must still be
        // consecutive. The movement balances, 1500 against 1000 + 500.
        Griglia g;
        g.riga(0, "Abbuoni su acquisti", 1500, 0, "rif.1");
        g.riga(2, "Iva acquisti", 0, 1000);
        g.riga(85, "Abbuoni su vendite", 0, 500, "ult");
        return g;
    }

    // Collects the archive error boxes, one list for each: error code, operation, archive and
    // position, such as 11, "registrazione dati", "mov. contabili", "227". The prompt's lines are
    // split at the carriage return, and what follows the first colon is kept.
    std::vector<std::vector<std::string>> terne() const
    {
        std::vector<std::vector<std::string>> tutte;
        for (const BoxRegistrato& box : risponditore.boxes()) {
            if (box.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
            std::vector<std::string> terna;
            for (const QString& riga : box.prompt.split(QChar(13)))
                terna.push_back(riga.section(QLatin1Char(':'), 1).trimmed().toStdString());
            tutte.push_back(terna);
        }
        return tutte;
    }
};

TEST_F(Scrittore, RigheConsecutiveConTuttiICampiRigheDigitateContatoriEProgressivi)
{
    // The totals are read before the save, because the checks below measure how much they grow.
    const RecPc primaConto = contoPc(QStringLiteral("00015"));
    const RecPc primaMastro = contoPc(QStringLiteral("00003"));
    const RecPc primaContoPadre = contoPc(QStringLiteral("00009"));
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    const qint32 dati = contatore(QStringLiteral("dati")).numero;

    primanota::Registrazione r = treRighe().registrazione();
    const primanota::Esito esito = primanota::Registra(r);
    ASSERT_TRUE(esito.riuscita);
    // A registration is numbered after its first journal line, so three lines starting at mc + 1
    // share that number and move the counter by three.
    EXPECT_EQ(esito.numreg, mc + 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    const QString numreg = QString::number(mc + 1);
    const char* conti[] = { "00015", "00011", "00020" };
    const double dare[] = { 1500, 0, 0 };
    const double avere[] = { 0, 1000, 500 };
    // The heading's text and the row's are joined by a blank, which remains when the row has no
    // text of its own.
    const char* descrizioni[] = { "Pagamento rif.1", "Pagamento ", "Pagamento ult" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& [chiave, m] = righe[i];
        EXPECT_EQ(chiave, chiaveMc(mc + 1 + i));
        EXPECT_EQ(m.datareg, QStringLiteral("20010615"));
        EXPECT_EQ(m.numdoc, QStringLiteral("000042"));
        EXPECT_EQ(m.datadoc, QStringLiteral("20010610"));
        EXPECT_EQ(m.protocollo, QString());
        EXPECT_EQ(m.conto, QLatin1String(conti[i]));
        EXPECT_EQ(m.dare, dare[i]);
        EXPECT_EQ(m.avere, avere[i]);
        EXPECT_EQ(m.numreg, numreg);
        EXPECT_EQ(m.descrizione, QLatin1String(descrizioni[i]));
        // Account, document date and padded number in a row: 00015 + 20010610 + 000042.
        EXPECT_EQ(m.partita, QLatin1String(conti[i]) + QStringLiteral("20010610000042"));
        EXPECT_EQ(m.contodata, QLatin1String(conti[i]) + QStringLiteral("20010615"));
        EXPECT_EQ(m.datanumero, QStringLiteral("20010615000042"));
        EXPECT_EQ(m.tipo, QStringLiteral("mg"));
        EXPECT_EQ(m.registro, QString());
        EXPECT_EQ(m.origine, 0);
    }

    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    // Typed rows keep the account's name, not its code, and the amounts as text with a blank in
    // the sign's place.
    const RecTt attese[] = {
        { numreg, "Abbuoni su acquisti", "rif.1", " 1500", " 0" },
        { numreg, "Iva acquisti", "", " 0", " 1000" },
        { numreg, "Abbuoni su vendite", "ult", " 0", " 500" },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(digitate[i].first, chiaveStr(dati + 1 + i));
        EXPECT_EQ(digitate[i].second, attese[i]) << i;
    }
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 3);
    EXPECT_EQ(contatore(QStringLiteral("dati")).numero, dati + 3);

    const RecPc dopoConto = contoPc(QStringLiteral("00015"));
    EXPECT_EQ(dopoConto.progdare, primaConto.progdare + 1500);
    EXPECT_EQ(dopoConto.saldo, primaConto.saldo + 1500);
    // One line raises three chart entries by the same amount: the account 00015, its mastro 00003
    // and its conto 00009.
    EXPECT_EQ(contoPc(QStringLiteral("00003")).progdare, primaMastro.progdare + 1500);
    EXPECT_EQ(contoPc(QStringLiteral("00009")).progdare, primaContoPadre.progdare + 1500);
    EXPECT_EQ(contoPc(QStringLiteral("00011")).progavere, 1000);
    EXPECT_EQ(contoPc(QStringLiteral("00008")).progavere, 1000);
    EXPECT_EQ(contoPc(QStringLiteral("00010")).progavere, 500);
}

// Lines on the same account, mastro and conto add up on each entry in the lines' order: the
// same amounts to the last digit as posting them one line at a time.
TEST_F(Scrittore, RigheSullaStessaVoceSiSommanoNellOrdineDelleRighe)
{
    const RecPc primaConto = contoPc(QStringLiteral("00015"));
    const RecPc primaMastro = contoPc(QStringLiteral("00003"));
    const RecPc primaAvere = contoPc(QStringLiteral("00011"));
    Griglia g;
    g.riga(0, "Abbuoni su acquisti", 0.1, 0);
    g.riga(1, "Iva acquisti", 0, 0.7);
    g.riga(2, "Abbuoni su acquisti", 0.2, 0);
    g.riga(3, "Abbuoni su acquisti", 0.4, 0);
    primanota::Registrazione r = g.registrazione();
    ASSERT_TRUE(primanota::Registra(r).riuscita);

    const RecPc conto = contoPc(QStringLiteral("00015"));
    // The brackets matter: sums of doubles depend on their order, and EXPECT_EQ compares them
    // exactly. Adding up 0.1, 0.2 and 0.4 first and posting the sum could differ in the last
    // digit.
    EXPECT_EQ(conto.progdare, ((primaConto.progdare + 0.1) + 0.2) + 0.4);
    // The balance must agree with the opening balance plus debits minus credits, with no drift of
    // its own.
    EXPECT_EQ(conto.saldo, conto.saldoiniz + conto.progdare - conto.progavere);
    EXPECT_EQ(
        contoPc(QStringLiteral("00003")).progdare, ((primaMastro.progdare + 0.1) + 0.2) + 0.4);
    EXPECT_EQ(contoPc(QStringLiteral("00011")).progavere, primaAvere.progavere + 0.7);
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 4);
}

// An empty grid counts as a success, but with number 0, since no registration was made.
TEST_F(Scrittore, RegistrazioneSenzaRigheNonMuoveIContatori)
{
    const QStringList prima = istantanea();
    primanota::Registrazione r = Griglia {}.registrazione();
    const primanota::Esito esito = primanota::Registra(r);
    EXPECT_TRUE(esito.riuscita);
    EXPECT_EQ(esito.numreg, 0);
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The lock on "mc" is given back.
    EXPECT_EQ(VmxLock(hPr, QStringLiteral("mc")), 0);
    VmxUnlock(hPr, QStringLiteral("mc"));
}

// One planted failure and the box it must produce. PrintTo and the suite's name function both use
// nome, so a failed case can be recognised in the output.
struct Guasto {
    const char* nome;
    vmx::Chiamata chiamata;
    const char* archivio;
    // Matching calls that still succeed before the failure: 2 on "mc" makes the third journal line
    // fail.
    int dopo;
    int codice;
    std::vector<std::string> terna; // operation, archive, position; empty: none
};

void PrintTo(const Guasto& g, std::ostream* os)
{
    *os << g.nome;
}

// Adds the parameter to Scrittore, so the cases run on the same company and with the same
// teardown.
class GuastoScrittore : public Scrittore, public ::testing::WithParamInterface<Guasto> { };

// Whatever call fails, the archives are as before the save, the failure is told once at its
// position and a later save works.
TEST_P(GuastoScrittore, NonLasciaNullaDellaRegistrazione)
{
    const Guasto& g = GetParam();
    const QStringList prima = istantanea();
    // A commit names no archive: only the null text matches it.
    const QString archivio = *g.archivio ? QString::fromLatin1(g.archivio) : QString();
    vmx::prova::Fallisci(g.chiamata, archivio, g.codice, g.dopo);
    primanota::Registrazione r = treRighe().registrazione();
    EXPECT_FALSE(primanota::Registra(r).riuscita);
    // The failure is lifted before the snapshot and the second save, which use the archives too.
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    const auto tutte = terne();
    ASSERT_EQ(tutte.size(), 1u) << risponditore.testi().join('\n').toStdString();
    // The code planted must be the one the user is told; the other three texts are compared with
    // g.terna.
    EXPECT_EQ(tutte[0][0], std::to_string(g.codice));
    EXPECT_EQ(std::vector<std::string>(tutte[0].begin() + 1, tutte[0].end()), g.terna);

    primanota::Registrazione ancora = treRighe().registrazione();
    EXPECT_TRUE(primanota::Registra(ancora).riuscita);
    // Three lines and not more: the failed attempt has left none beside those of the second save.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3);
}

// The cases follow the save from the first counter read to the commit, so that a failure late in
// the work has earlier writes to undo. On "pc" the count of 3 lets through as many writes as one
// row has chart entries.
INSTANTIATE_TEST_SUITE_P(Casi, GuastoScrittore,
    ::testing::Values(Guasto { "terzaRiga", vmx::Chiamata::Put, "mc", 2, 11,
                          { "registrazione dati", "mov. contabili", "227" } },
        Guasto { "primaLetturaDelContatore", vmx::Chiamata::Get, "pr", 0, 14,
            { "lettura dati", "progressivi", "223" } },
        Guasto { "letturaDelContatoreDelleRighe", vmx::Chiamata::Get, "pr", 1, 13,
            { "lettura dati", "progressivi", "224" } },
        Guasto { "scritturaDelContatore", vmx::Chiamata::Put, "pr", 0, 11,
            { "registrazione dati", "progressivi", "225" } },
        Guasto { "terzaRigaDigitata", vmx::Chiamata::Put, "tt", 2, 14,
            { "registrazione dati", "tt", "230" } },
        Guasto { "contatoreDati", vmx::Chiamata::Put, "pr", 2, 11,
            { "registrazione dati", "progressivi", "229" } },
        Guasto { "progressivoDelSecondoConto", vmx::Chiamata::Put, "pc", 3, 11,
            { "registrazione dati", "piano conti", "11" } },
        Guasto { "chiusuraDellUnita", vmx::Chiamata::Commit, "", 0, 14,
            { "registrazione dati", "mov. contabili", "231" } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Scrittore, UnContoNonPiuNelPianoFermaTuttoPrimaDiScrivere)
{
    Griglia g = treRighe();
    // The row has no amounts, yet its unknown account is enough to refuse the whole movement.
    g.riga(40, "Conto cancellato", 0, 0);
    g.avere[2] = 1000;
    const QStringList prima = istantanea();
    primanota::Registrazione r = g.registrazione();
    EXPECT_FALSE(primanota::Registra(r).riuscita);
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral(
            "Un conto (Conto cancellato) non risulta più registrato nel piano dei conti"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    // The refusal must also release the lock on the counter, or the next save would find it taken.
    EXPECT_EQ(VmxLock(hPr, QStringLiteral("mc")), 0);
    VmxUnlock(hPr, QStringLiteral("mc"));
}

TEST_F(Scrittore, UnaRevisioneTogliePrimaLaVecchiaEScriveLaNuovaConNuoviNumeri)
{
    primanota::Registrazione vecchia = treRighe().registrazione();
    const primanota::Esito primo = primanota::Registra(vecchia);
    ASSERT_TRUE(primo.riuscita);

    Griglia g;
    g.riga(0, "Abbuoni su acquisti", 700, 0);
    g.riga(1, "Abbuoni su vendite", 0, 700);
    primanota::Registrazione nuova = g.registrazione();
    // Naming the old registration turns the save into a replacement: its postings are reversed and
    // its journal lines deleted in the same call.
    nuova.sostituisce = QString::number(primo.numreg);
    // Positions for the error box should a step of the removal fail; a failed delete of a journal
    // line reports the last, 463.
    nuova.rimozione = { 460, 462, 461, 463 };
    const primanota::Esito secondo = primanota::Registra(nuova);
    ASSERT_TRUE(secondo.riuscita);
    // The first save used three numbers, and they are not given out again after the removal.
    EXPECT_EQ(secondo.numreg, primo.numreg + 3);

    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    for (const auto& [k, m] : righe) EXPECT_EQ(m.numreg, QString::number(secondo.numreg));
    // Three typed rows of the old registration plus two of the new: replacing takes away journal
    // lines but not typed rows.
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 5);
    // The old 1500 has been taken off before the new 700 is added; without the reversal the total
    // would be 2200.
    EXPECT_EQ(contoPc(QStringLiteral("00015")).progdare, 700);
    EXPECT_EQ(contoPc(QStringLiteral("00003")).progdare, 700);
    EXPECT_EQ(contoPc(QStringLiteral("00011")).progavere, 0);
    EXPECT_EQ(contoPc(QStringLiteral("00008")).progavere, 0);
    EXPECT_EQ(contoPc(QStringLiteral("00020")).progavere, 700);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // Deleting it reverses its postings and keeps its typed rows.
    EXPECT_TRUE(primanota::EliminaRegistrazione(
        QString::number(secondo.numreg), { 460, 462, 461, 463 }, 457));
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 5);
    EXPECT_EQ(contoPc(QStringLiteral("00015")).progdare, 0);
    EXPECT_EQ(contoPc(QStringLiteral("00010")).progavere, 0);
}

// No registration 77 exists, so replacing and deleting both stop with the same message and change
// nothing.
TEST_F(Scrittore, UnaRegistrazioneGiaToltaNonSiRivedeNeSiCancella)
{
    const QStringList prima = istantanea();
    primanota::Registrazione r = treRighe().registrazione();
    r.sostituisce = QStringLiteral("77");
    EXPECT_FALSE(primanota::Registra(r).riuscita);
    EXPECT_FALSE(primanota::EliminaRegistrazione(QStringLiteral("77"), {}, 457));
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.testi(),
        QStringList(2,
            QStringLiteral("La registrazione n. 77 non risulta più registrata nella prima nota")));
}

TEST_F(Scrittore, UnaRimozioneGuastaLasciaLaRegistrazioneIntera)
{
    primanota::Registrazione vecchia = treRighe().registrazione();
    const primanota::Esito primo = primanota::Registra(vecchia);
    ASSERT_TRUE(primo.riuscita);
    const QStringList prima = istantanea();
    // The first delete on "mc" succeeds and the second fails, so there is a line already removed
    // that has to come back.
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("mc"), 14, 1);
    EXPECT_FALSE(primanota::EliminaRegistrazione(
        QString::number(primo.numreg), { 460, 462, 461, 463 }, 457));
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_EQ(terne().size(), 1u);
    EXPECT_EQ(terne()[0].back(), "463");
}

TEST_F(Scrittore, ImportiDigitatiColSegnoOUnBlank)
{
    EXPECT_EQ(primanota::ImportoDigitato(1500), QStringLiteral(" 1500"));
    EXPECT_EQ(primanota::ImportoDigitato(0), QStringLiteral(" 0"));
    // Negative zero must not print a minus sign.
    EXPECT_EQ(primanota::ImportoDigitato(-0.0), QStringLiteral(" 0"));
    EXPECT_EQ(primanota::ImportoDigitato(-25), QStringLiteral("-25"));
}

// Registrations of two lines each, saved by this process and by another at the same time.
constexpr int kVolte = 30;

// Saves kVolte balanced movements of 100. The debit account differs between the two processes,
// while the credit account is shared, so both compete for the same chart entry as well as for the
// counters.
void registraMoltoVolte(const char* conto)
{
    for (int i = 0; i < kVolte; ++i) {
        Griglia g;
        g.riga(0, conto, 100, 0);
        g.riga(1, "Abbuoni su vendite", 0, 100);
        primanota::Registrazione r = g.registrazione();
        ASSERT_TRUE(primanota::Registra(r).riuscita);
    }
}

TEST(ScrittoreFiglio, Registra)
{
    // Started on its own, without the parent's environment, the test has no archives to work on
    // and is skipped.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    // With no fixture here, the company and the year are set by hand before the archives are
    // opened.
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    // The child opens its archives first and then waits for this file, so that its saves overlap
    // the parent's instead of trailing behind a slow start.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    registraMoltoVolte("Iva acquisti");
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Scrittore, DuePostazioniScrivonoRegistrazioniNonMescolate)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("ScrittoreFiglio.Registra"), env);
    // Creating the file, even empty, is the signal; its path was put in the environment before the
    // child started.
    QFile(via).open(QIODevice::WriteOnly);
    registraMoltoVolte("Abbuoni su acquisti");
    // The child must have finished before the lines are counted.
    ASSERT_TRUE(figlioRiuscito(*figlio));

    const auto righe = records<RecMc>(catalogo::mc);
    // Two processes, 30 registrations each, two lines each: 120 lines.
    ASSERT_EQ(righe.size(), 4 * kVolte);
    // Lines are taken in pairs. At i = 2 the key is 3 and both lines must bear number 3; a line of
    // the other process slipped in between would break the pair.
    for (int i = 0; i < righe.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i].first, chiaveMc(i + 1));
        EXPECT_EQ(righe[i].second.numreg, QString::number(i + 1));
        EXPECT_EQ(righe[i + 1].second.numreg, QString::number(i + 1));
        EXPECT_EQ(righe[i + 1].second.conto, QStringLiteral("00020"));
    }
    // Both processes credit 00020, 100 at a time for 60 registrations: 6000. A lost update would
    // leave less.
    EXPECT_EQ(contoPc(QStringLiteral("00020")).progavere, 200 * kVolte);
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 4 * kVolte);
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 4 * kVolte);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

} // namespace
