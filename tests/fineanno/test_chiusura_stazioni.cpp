// The closing of income-statement accounts with other workstations on the same data directory:
// two runs at once, a registration saved during the choice of the accounts, a run killed.

#include "chiusure.h"
#include "stazioni.h"

#include "fineanno/CHE.h"
#include "primanota/archivi.h"
#include "primanota/registrazione.h"
#include "support/figlio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

// A child prints its dialog result before the box text, so the workstation that finds the closing
// made reports "0 " and this text, the one that makes it "1 " and the next.
const QString kGia = QStringLiteral("Operazione già effettuata");
const QString kDopoCHE = QStringLiteral("L'operazione successiva è la registrazione "
                                        "dell'articolo: Profitti e perdite a utile/perdita "
                                        "d'esercizio");

} // namespace

// Child: a workstation that closes the income-statement accounts with the window.
TEST(ChiusureFiglio, Stazione)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a closing test";
    CHE finestra;
    mostraAttiva(&finestra);
    // Sent with the window already open, so a parent that times or kills the child from here
    // measures the closing and not the start-up.
    segnala("VIA");
    finestra.Command1_Click();
    std::printf(
        "ESITO %d %s\n", finestra.result(), risponditore.testi().join('|').toUtf8().constData());
    // Standard output to a pipe is buffered, so the line is pushed out here, before the archives
    // are closed.
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

// Child: a workstation that saves a registration bringing Spese varie to 0.
TEST(ChiusureFiglio, Registra)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a closing test";
    // The first account is debited and the second credited: Fitti attivi goes from a credit of 250
    // to 150, Spese varie from a debit of 100 to 0.
    EXPECT_TRUE(registraGiroconto("Fitti attivi", "Spese varie", 100));
    segnala("FATTO");
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

class ChiusureStazioni : public ChiusureProva {
protected:
    void TearDown() override
    {
        // The hook outlives the test that sets it, and its lambda refers to the fixture and to a
        // local child process; left in place, a later closing would call into destroyed objects.
        fineanno::prova::DopoLaScelta({});
        ChiusureProva::TearDown();
    }

    QProcessEnvironment ambiente(bool via = false) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        // The parameter hides the method of the same name, hence this->. The variable goes to
        // children that must hold until the test creates the file it names.
        if (via) env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), this->via());
        return env;
    }
    QString via() const { return gPercorsoDati + QStringLiteral("via"); }

    // Every income-statement entry that takes postings is at 0, the transit account apart.
    static void economiciAZero()
    {
        for (const auto& [k, r] : records<RecPc>(catalogo::pc)) {
            if (r.natura != QLatin1String("e") || r.livello == QLatin1String("m")
                || r.livello == QLatin1String("cc") || k == QLatin1String("00070"))
                continue;
            EXPECT_EQ(r.saldo, 0) << k.toStdString();
        }
    }
};

TEST_F(ChiusureStazioni, DueStazioniInsiemeUnaSolaRegistrazione)
{
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i)
        figli.push_back(avviaFiglio(QStringLiteral("ChiusureFiglio.Stazione"), ambiente(true)));
    // Opening for writing creates the file, and its existence is the starting signal: both
    // children are launched by now, so their closings compete.
    QFile(via()).open(QIODevice::WriteOnly);
    QStringList esiti;
    for (auto& f : figli) esiti << esitoFiglio(*f);
    // Either child may win, so the results are sorted to make the comparison independent of which
    // one did.
    esiti.sort();
    EXPECT_EQ(
        esiti, (QStringList { QStringLiteral("0 ") + kGia, QStringLiteral("1 ") + kDopoCHE }));
    const auto righe = records<RecMc>(catalogo::mc);
    // One closing writes two lines for each of three accounts. All carry the number of the first,
    // 121, while the counter moves from 120 to 126.
    ASSERT_EQ(righe.size(), 6);
    for (const auto& [k, r] : righe) EXPECT_EQ(r.numreg, QStringLiteral("121"));
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 126);
    EXPECT_EQ(stato().chiusuraeco, QStringLiteral("n"));
    economiciAZero();
}

TEST_F(ChiusureStazioni, UnaRegistrazioneDuranteLaSceltaNonSiPerde)
{
    auto figlio = avviaFiglio(QStringLiteral("ChiusureFiglio.Registra"), ambiente(true));
    // The closing is held inside this callback until the child reports its save, so the order of
    // the two is fixed and does not hang on timing.
    fineanno::prova::DopoLaScelta([this, &figlio] {
        QFile(via()).open(QIODevice::WriteOnly);
        EXPECT_TRUE(attendiRiga(figlio.get(), "FATTO"));
    });
    CHE finestra;
    mostraAttiva(&finestra);
    finestra.Command1_Click();
    EXPECT_TRUE(figlioRiuscito(*figlio));
    EXPECT_EQ(finestra.result(), QDialog::Accepted);

    // The registration of the other workstation, then the closing without Spese varie.
    const auto righe = records<RecMc>(catalogo::mc);
    // Two lines are the child's, 121 and 122; the other four close two accounts and so start at
    // 123. Spese varie, now at 0, gets none.
    ASSERT_EQ(righe.size(), 6);
    EXPECT_EQ(righe[0].second.numreg, QStringLiteral("121"));
    EXPECT_EQ(righe[1].second.numreg, QStringLiteral("121"));
    const QStringList conti { righe[2].second.conto, righe[4].second.conto };
    EXPECT_EQ(conti, (QStringList { "00066", "00064" }));
    EXPECT_EQ(righe[4].second.dare, 150);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(righe[i].second.numreg, QStringLiteral("123"));
    // The cost on 00066 brings 40 and Fitti attivi takes away 150: 40 - 150 = -110.
    EXPECT_EQ(contoPc(QStringLiteral("00070")).saldo, -110);
    economiciAZero();
}

TEST_F(ChiusureStazioni, UnProcessoUccisoLasciaTuttaLaChiusuraONiente)
{
    // Three hundred more cost accounts, each with its own number as amount so that none is at 0;
    // with the three already there a closing handles 303.
    for (int n = 100; n < 400; ++n) {
        const QByteArray chiave = chiavePc(n).toLatin1();
        const QByteArray descrizione = QStringLiteral("Costo %1").arg(n).toLatin1();
        scriviVoce({ chiave.constData(), descrizione.constData(), "s", "e", "00004", "00010", 0,
            double(n), 0 });
    }
    const QStringList prima = istantanea();
    const auto primaPc = records<RecPc>(catalogo::pc);
    const RecCt primaCt = stato();
    // Puts back the journal, the state record, the counter and the chart in one transaction, then
    // checks the snapshot, so that each round starts from the same data. Deleting all journal
    // lines is right because the journal is empty before a closing.
    const auto ripristina = [&] {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
        vmx::InizioTransazione();
        for (const auto& [k, r] : records<RecMc>(catalogo::mc)) ASSERT_EQ(VmxDelete(h, k), 0);
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), primaCt, 0), 0);
        scriviContatore(120);
        for (const auto& [k, r] : primaPc) ASSERT_EQ(VmxPut(hPc, k, r, 0), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
        ASSERT_EQ(istantanea(), prima);
    };

    // A first run, not stopped, tells how long a run lasts; it is then undone.
    QElapsedTimer tempo;
    auto primo = avviaFiglio(QStringLiteral("ChiusureFiglio.Stazione"), ambiente());
    ASSERT_TRUE(attendiRiga(primo.get(), "VIA"));
    tempo.start();
    EXPECT_EQ(esitoFiglio(*primo), QStringLiteral("1 ") + kDopoCHE);
    // The floor of 20 ms keeps the range of the random delay from being empty or tiny when the run
    // is very quick.
    const int durata = int(std::max<qint64>(tempo.elapsed(), 20));
    RecordProperty("durata", durata);
    ripristina();

    auto* caso = QRandomGenerator::global();
    int complete = 0, nulle = 0;
    for (int giro = 0; giro < 6; ++giro) {
        SCOPED_TRACE(giro);
        auto figlio = avviaFiglio(QStringLiteral("ChiusureFiglio.Stazione"), ambiente());
        ASSERT_TRUE(attendiRiga(figlio.get(), "VIA"));
        QThread::msleep(caso->bounded(durata));
        ::kill(pid_t(figlio->processId()), SIGKILL);
        // The archives are read after the process has really ended, not while the kill is still
        // under way.
        figlio->waitForFinished();

        // The closing mark tells which outcome to expect. If set, the rest must be complete: 606
        // lines and the counter at 120 + 606 = 726.
        if (stato().chiusuraeco == QLatin1String("n")) {
            ++complete;
            EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2 * 303);
            EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 120 + 2 * 303);
            economiciAZero();
        } else {
            ++nulle;
            // Without the mark nothing may have changed, and a new closing must then succeed,
            // which shows that the killed run left nothing behind that blocks it.
            EXPECT_EQ(istantanea(), prima);
            CHE finestra;
            mostraAttiva(&finestra);
            finestra.Command1_Click();
            EXPECT_EQ(finestra.result(), QDialog::Accepted);
            EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2 * 303);
            economiciAZero();
        }
        // Both branches end with the accounts closed, so the undo is needed whichever was taken.
        ripristina();
    }
    // The split between the two outcomes depends on the random delays, so it is recorded and not
    // asserted.
    RecordProperty("complete", complete);
    RecordProperty("nulle", nulle);
}
