// The cancellation of closing and opening entries, on registrations written by the year-end
// steps themselves.

#include "amc_prova.h"

#include "fineanno/chiusura.h"
#include "fineanno/chiusure.h"
#include "fineanno/stazioni.h"
#include "primanota/archivi.h"
#include "primanota/giornale/annullamento.h"
#include "shell/MDIForm1.h"
#include "support/figlio.h"

#include <QFile>

#include <cstdio>

using primanota::EsitoRimozione;

namespace {

// One year-end step as the tests need it. parametri is kept as a function, so it is not called
// while these constants are built. data and transito are what the step is run with, tipo is the
// kind AnnullaChiusura is given, and domanda is the question put before the cancellation.
struct Passo {
    const char* nome;
    const fineanno::ParametriChiusura& (*parametri)();
    const char* data;
    const char* transito;
    const char* tipo;
    const char* domanda;
};

const Passo kCHE { "CHE", fineanno::ParametriCHE, "31/12/2001", "Profitti e perdite", "ce",
    "Si vogliono annullare le registrazioni della chiusura conti economici ?" };
const Passo kCHP { "CHP", fineanno::ParametriCHP, "31/12/2001", "Bilancio di chiusura", "cp",
    "Si vogliono annullare le registrazioni della chiusura conti patrimoniali ?" };
const Passo kBAP { "BAP", fineanno::ParametriBAP, "01/01/2001", "Bilancio di apertura", "ap",
    "Si vogliono annullare le registrazioni del bilancio d'apertura ?" };

class Annullamento : public ChiusureProva {
protected:
    void SetUp() override
    {
        ChiusureProva::SetUp();
        if (HasFatalFailure()) return;
        // The other marks hold values of their own, which a cancellation must keep.
        RecCt ct = stato();
        ct.chiusuraeco = QStringLiteral("x");
        ct.chiusurapat = QStringLiteral("y");
        ct.apertura = QStringLiteral("z");
        ct.dataapertura = QStringLiteral("20000101");
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 0), 0);
    }
    void TearDown() override
    {
        // gRegistrazione and an injected failure are global and would outlive the test; the
        // failure has to be gone before the base class works on the archives again.
        gRegistrazione.clear();
        vmx::prova::Azzera();
        ChiusureProva::TearDown();
    }

    // Runs the step as its window does; the registration's number.
    static QString esegui(const Passo& p)
    {
        const fineanno::ParametriChiusura& par = p.parametri();
        RecCt ct = stato();
        // SetUp left a value in this mark, so it is emptied before the step runs, while the other
        // marks stay. par.marca is a pointer to member and picks the field of ct that belongs to
        // the step, chiusuraeco for kCHE.
        ct.*par.marca = QString();
        EXPECT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 0), 0);
        QList<fineanno::ContoScelto> conti;
        EXPECT_TRUE(fineanno::ScegliConti(par, conti));
        const fineanno::DatiChiusura dati { QString::fromLatin1(p.data), QStringLiteral("1"),
            QString::fromLatin1(p.transito) };
        EXPECT_EQ(fineanno::EseguiChiusura(par, dati, conti), fineanno::EsitoChiusura::Eseguita);
        // The lines just written are the last in the journal, so the last record gives their
        // number. An empty journal gives an empty string, since EXPECT does not stop a step that
        // failed.
        const auto righe = records<RecMc>(catalogo::mc);
        return righe.isEmpty() ? QString() : righe.last().second.numreg;
    }

    // The registration's lines, in the order written.
    static QList<RecMc> righeDi(const QString& numreg)
    {
        QList<RecMc> out;
        for (const auto& [k, r] : records<RecMc>(catalogo::mc))
            if (r.numreg == numreg) out << r;
        return out;
    }

    // The ct expected after a cancellation: the step's mark emptied and, for a step that also sets
    // an opening date, that date too. ct comes by value, so the caller's record is not changed.
    static RecCt senzaMarca(const Passo& p, RecCt ct)
    {
        const fineanno::ParametriChiusura& par = p.parametri();
        ct.*par.marca = QString();
        if (par.dataApertura) ct.dataapertura = QString();
        return ct;
    }

    static bool uguali(const RecCt& a, const RecCt& b)
    {
        return vmx::inValori(a) == vmx::inValori(b);
    }
};

} // namespace

TEST_F(Annullamento, OgniPassoTornaComePrima)
{
    // Two balance-sheet accounts with an opening balance: a four-line opening entry.
    scriviVoce({ "00063", "Fornitore Bianchi", "f", "p", "00002", "00006", 0, 80, 0 });
    // The steps share one set of archives: each starts from what the cancellation before it left,
    // with the journal empty again.
    for (const Passo* p : { &kCHE, &kCHP, &kBAP }) {
        SCOPED_TRACE(p->nome);
        const auto pcPrima = records<RecPc>(catalogo::pc);
        const QString numreg = esegui(*p);
        const RecCt ctDopo = stato();
        const QList<RecMc> righe = righeDi(numreg);
        ASSERT_FALSE(righe.isEmpty());
        // Two accounts at two lines each; righe keeps the order of writing, so the first two can
        // be checked by position.
        if (p == &kBAP) {
            ASSERT_EQ(righe.size(), 4);
            EXPECT_EQ(righe[0].conto, QStringLiteral("00060"));
            EXPECT_EQ(righe[1].conto, QStringLiteral("00072"));
        }
        // Proves that the step did change the chart; otherwise finding it as before would say
        // nothing.
        EXPECT_NE(records<RecPc>(catalogo::pc), pcPrima);

        EXPECT_EQ(
            giornale::AnnullaChiusura(numreg, QLatin1String(p->tipo)), EsitoRimozione::Rimossa);
        // Every account, with its mastro and conto, as before the step; the lines gone; only
        // the step's mark (and the opening date) emptied.
        EXPECT_EQ(records<RecPc>(catalogo::pc), pcPrima);
        EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
        EXPECT_TRUE(uguali(stato(), senzaMarca(*p, ctDopo)));
        EXPECT_EQ(stato().*p->parametri().marca, QString());
        EXPECT_TRUE(risponditore.boxes().isEmpty());
    }
    EXPECT_EQ(stato().chiusuraeco, QString());
    EXPECT_EQ(stato().trasferimento, QStringLiteral("n"));
    EXPECT_EQ(stato().riserva, QStringLiteral("r"));
}

TEST_F(Annullamento, UnGuastoLasciaTuttoComEra)
{
    const QString chiusura = esegui(kCHE);
    ASSERT_EQ(righeDi(chiusura).size(), 6);
    const QString apertura = esegui(kBAP);
    ASSERT_EQ(righeDi(apertura).size(), 6);
    // One snapshot serves for all the cases, since each must leave the archives exactly as it
    // found them.
    const QStringList prima = istantanea();
    const RecCt ctPrima = stato();
    const struct {
        const Passo* passo;
        vmx::Chiamata chiamata;
        const char* archivio; // nullptr: a commit, which has no archive
        // How many calls of that kind pass before one fails. Each closing line writes the chart
        // three times: account, mastro, conto. So 2 lets the first line's account and mastro
        // through and stops at its conto, while 4 also lets through that conto and the second
        // line's account, and stops at the second mastro.
        int dopo;
        // The position that ends the error box; it shows that the failure struck where the case
        // meant it to. The write of ct and the commit share 381.
        const char* posizione;
    } casi[] = {
        // The third line's deletion, the second line's mastro, the first line's conto.
        { &kCHE, vmx::Chiamata::Delete, "mc", 2, "379" },
        { &kCHE, vmx::Chiamata::Put, "pc", 4, "376" },
        { &kCHE, vmx::Chiamata::Put, "pc", 2, "371" },
        { &kCHE, vmx::Chiamata::Put, "ct", 0, "381" },
        { &kCHE, vmx::Chiamata::Commit, nullptr, 0, "381" },
        // The opening entry's third line, only deleted like the first: its deletion, then its
        // account's read.
        { &kBAP, vmx::Chiamata::Delete, "mc", 2, "407" },
        { &kBAP, vmx::Chiamata::Get, "pc", 2, "406" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.passo->nome) + " " + c.posizione);
        RisponditoreProva box;
        vmx::prova::Fallisci(
            c.chiamata, c.archivio ? QString::fromLatin1(c.archivio) : QString(), 14, c.dopo);
        const QString numreg = c.passo == &kCHE ? chiusura : apertura;
        EXPECT_EQ(giornale::AnnullaChiusura(numreg, QLatin1String(c.passo->tipo)),
            EsitoRimozione::Fallita);
        // The injected failure is lifted first, as the snapshot reads the same archives.
        vmx::prova::Azzera();
        EXPECT_EQ(istantanea(), prima);
        EXPECT_TRUE(uguali(stato(), ctPrima));
        ASSERT_FALSE(box.boxes().isEmpty());
        EXPECT_TRUE(box.boxes().last().prompt.endsWith(
            QStringLiteral("Posizione:  ") + QLatin1String(c.posizione)))
            << box.boxes().last().prompt.toStdString();
    }
    // Once nothing fails, the registration goes.
    EXPECT_EQ(giornale::AnnullaChiusura(chiusura, QStringLiteral("ce")), EsitoRimozione::Rimossa);
    EXPECT_TRUE(righeDi(chiusura).isEmpty());
}

TEST_F(Annullamento, DallElencoDiRevisione)
{
    MDIForm1 principale;
    mostraAttiva(&principale);
    const QString numreg = esegui(kCHE);
    const QStringList prima = istantanea();
    const RecCt ctPrima = stato();

    // No: nothing changes, and the list is gone.
    ModaleProva modale;
    risponditore.rispondi(vbNo);
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QStringLiteral("3112"), QString());
        varia(w, rigaDi(w, numreg));
    }));
    EXPECT_EQ(risponditore.testi(), QStringList({ QString::fromUtf8(kCHE.domanda) }));
    EXPECT_EQ(risponditore.ultimo().stile, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(uguali(stato(), ctPrima));
    EXPECT_TRUE(gRegistrazione.isEmpty());

    // Yes: cancelled, and the list is gone.
    risponditore.rispondi(vbYes);
    ASSERT_TRUE(conAMC(modale, [&](AMC* w) {
        periodo(w, QStringLiteral("3112"), QString());
        // A line further down in the same registration: the cancellation takes the whole of it,
        // whichever of the two rows was chosen.
        varia(w, rigaDi(w, numreg) + 2);
    }));
    EXPECT_TRUE(righeDi(numreg).isEmpty());
    EXPECT_EQ(stato().chiusuraeco, QString());
    EXPECT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(gRegistrazione.isEmpty());
    // The list closed the journal it had opened.
    EXPECT_FALSE(vmx::ApertoQui(nomeArchivio(catalogo::mc)));
}

// Child: another workstation that cancels registration ZELVO_FIGLIO_NUMREG of kind "ce".
TEST(AnnullamentoFiglio, Annulla)
{
    RisponditoreProva risponditore;
    // The parent passes the data path and the number in the environment; without them, as in an
    // ordinary run of the suite, the test is skipped. It is a plain TEST because it works on the
    // parent's archives and must not prepare a set of its own.
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a cancellation test";
    const QString numreg = qEnvironmentVariable("ZELVO_FIGLIO_NUMREG");
    EXPECT_EQ(giornale::AnnullaChiusura(numreg, QStringLiteral("ce")), EsitoRimozione::Rimossa);
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Child: another workstation that posts twenty movements on two closed accounts.
TEST(AnnullamentoFiglio, Registra)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a cancellation test";
    // Twenty times 10 makes 200 on either side and forty journal rows, the figures the parent
    // expects.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(registraGiroconto("Fitti attivi", "Spese varie", 10));
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Annullamento, UnaRegistrazioneDiUnAltraStazioneNonSiPerde)
{
    // Taken before the closing, not after it: once that is cancelled, the chart must be this plus
    // the other workstation's postings.
    const auto pcPrima = records<RecPc>(catalogo::pc);
    const QString numreg = esegui(kCHE);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("AnnullamentoFiglio.Registra"), env);
    // Opening for writing creates the file, whose path the child got as ZELVO_FIGLIO_VIA. It
    // appears after the child is started and just before the cancellation, so that postings and
    // cancellation can meet on the same records.
    QFile(via).open(QIODevice::WriteOnly);
    EXPECT_EQ(giornale::AnnullaChiusura(numreg, QStringLiteral("ce")), EsitoRimozione::Rimossa);
    EXPECT_TRUE(figlioRiuscito(*figlio));

    // Nothing of the closing is left, and every posting of the other workstation is there.
    const auto righe = records<RecMc>(catalogo::mc);
    EXPECT_EQ(righe.size(), 40);
    for (const auto& [k, r] : righe) EXPECT_EQ(r.tipo, QStringLiteral("mg"));
    // Debit and credit added by the child: each posted account comes with its mastro and conto,
    // and all three get the same 200. Records not listed here get the default pair, 0 and 0, so
    // they must be as before the closing.
    QMap<QString, QPair<double, double>> atteso { { "00064", { 200, 0 } }, { "00003", { 200, 0 } },
        { "00009", { 200, 0 } }, { "00065", { 0, 200 } }, { "00004", { 0, 200 } },
        { "00010", { 0, 200 } } };
    for (const auto& [k, r] : pcPrima) {
        SCOPED_TRACE(k.toStdString());
        const RecPc ora = contoPc(k);
        const auto delta = atteso.value(k);
        EXPECT_EQ(ora.progdare, r.progdare + delta.first);
        EXPECT_EQ(ora.progavere, r.progavere + delta.second);
        EXPECT_EQ(ora.saldo, ora.saldoiniz + ora.progdare - ora.progavere);
    }
    EXPECT_EQ(stato().chiusuraeco, QString());
}

TEST_F(Annullamento, AnnullataDaUnAltraStazioneNonSiScriveNulla)
{
    const QString vecchia = esegui(kCHE);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_FIGLIO_NUMREG"), vecchia);
    auto figlio = avviaFiglio(QStringLiteral("AnnullamentoFiglio.Annulla"), env);
    // The child has to be done before the step is run again below, which needs the old
    // registration gone.
    ASSERT_TRUE(figlioRiuscito(*figlio));
    EXPECT_TRUE(righeDi(vecchia).isEmpty());

    // The other workstation has also run the step again: this one's cancellation of the old
    // registration must not empty the new run's mark.
    const QString nuova = esegui(kCHE);
    // With the same number the old registration could not be told from the new one, and the test
    // would prove nothing.
    ASSERT_NE(nuova, vecchia);
    const QStringList prima = istantanea();
    const RecCt ctPrima = stato();
    EXPECT_EQ(giornale::AnnullaChiusura(vecchia, QStringLiteral("ce")), EsitoRimozione::Mancante);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(uguali(stato(), ctPrima));
    // esegui() emptied this mark before the step, so the n comes from the new run.
    EXPECT_EQ(stato().chiusuraeco, QStringLiteral("n"));
    EXPECT_EQ(risponditore.testi(),
        QStringList({ QStringLiteral("La registrazione n. ") + vecchia
            + QStringLiteral(" non risulta più registrata nella prima nota") }));
}
