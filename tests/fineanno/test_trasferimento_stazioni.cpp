// The transfer of open items with other workstations on the same data directory: two runs at
// once, and runs killed at random moments.

#include "partite.h"
#include "stazioni.h"

#include "fineanno/TRAPA.h"
#include "support/figlio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

const QString kGia = QStringLiteral("Operazione già effettuata");
constexpr int kPartite = 1500;

} // namespace

// Child: a workstation that transfers the open items with the window.
TEST(TrasferimentoFiglio, Stazione)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a transfer test";
    TRAPA finestra;
    mostraAttiva(&finestra);
    segnala("VIA");
    finestra.Command1_Click();
    std::printf(
        "ESITO %d %s\n", finestra.result(), risponditore.testi().join('|').toUtf8().constData());
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

class TrasferimentoStazioni : public PartiteProva {
protected:
    QProcessEnvironment ambiente(bool via = false) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        if (via) env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), this->via());
        return env;
    }
    QString via() const { return gPercorsoDati + QStringLiteral("via"); }

    // Customer items of 2000, each an invoice collected in part, and unsettled due dates.
    static void annoPrecedenteGrande()
    {
        creaAnnoPrecedente();
        QList<QByteArray> numeri;
        QList<RigaPrec> righe;
        for (int i = 0; i < kPartite; ++i) numeri << QByteArray::number(i).rightJustified(6, '0');
        QList<QByteArray> riferimenti;
        for (const QByteArray& n : std::as_const(numeri)) riferimenti << "20000310" + n;
        for (int i = 0; i < kPartite; ++i) {
            righe.append({ "00062", "fv", "20000310", numeri[i].constData(), 100, 0 });
            righe.append(
                { "00062", "if", "20000420", "000009", 0, 40, riferimenti[i].constData() });
        }
        scriviGiornalePrec(righe);
        QList<RecSd> sd;
        for (int i = 0; i < 200; ++i) {
            RecSd r = valoriDistinti<RecSd>(i);
            r.datasaldo.clear();
            sd << r;
        }
        scriviPrec(catalogo::sd, sd);
    }

    // Back to the working year as the fixture left it: no journal lines, no due dates, the
    // counters and the status record as they were.
    static void ripristina(const QList<QPair<QString, RecPr>>& pr, const RecCt& ct)
    {
        ApriMc();
        ApriSd();
        vmx::InizioTransazione();
        for (const QString& k : chiavi<RecMc>(catalogo::mc, QStringLiteral("AB"), kAnno))
            ASSERT_EQ(VmxDelete(hMc, k), 0);
        for (const QString& k : chiavi<RecSd>(catalogo::sd, QStringLiteral("AB"), kAnno))
            ASSERT_EQ(VmxDelete(hSd, k), 0);
        for (const auto& [k, r] : pr) ASSERT_EQ(VmxPut(hPr, k, r, 0), 0);
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 0), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
        ChiudiMc();
        ChiudiSd();
    }

    static void trasferisci()
    {
        TRAPA f;
        mostraAttiva(&f);
        f.Command1_Click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
};

TEST_F(TrasferimentoStazioni, DueStazioniInsiemeUnSoloTrasferimento)
{
    creaAnnoPrecedente();
    const QList<RecMc> scritte
        = scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 },
            { "00062", "if", "20000420", "000009", 0, 300, "20000310000001" } });
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i)
        figli.push_back(
            avviaFiglio(QStringLiteral("TrasferimentoFiglio.Stazione"), ambiente(true)));
    QFile(via()).open(QIODevice::WriteOnly);
    QStringList esiti;
    for (auto& f : figli) esiti << esitoFiglio(*f);
    esiti.sort();
    EXPECT_EQ(esiti, (QStringList { QStringLiteral("0 ") + kGia, QStringLiteral("1") }));
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].second.conto, QStringLiteral("00062"));
    EXPECT_EQ(righe[0].second.dare, 1000);
    EXPECT_EQ(righe[1].second.avere, 300);
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 122);
    EXPECT_EQ(stato().trasferimento, QStringLiteral("n"));
}

// A first run of the child, not stopped, gives the archives as a run leaves them and how long a
// run lasts; then runs killed at random moments leave them either as they were or as that run
// left them, and a run made after a kill that left nothing carries everything.
TEST_F(TrasferimentoStazioni, UnTrasferimentoUccisoLasciaTuttoONiente)
{
    annoPrecedenteGrande();
    const QStringList prima = archivi();
    const auto pr = records<RecPr>(catalogo::pr);
    const RecCt ct = stato();

    QElapsedTimer tempo;
    auto primo = avviaFiglio(QStringLiteral("TrasferimentoFiglio.Stazione"), ambiente());
    ASSERT_TRUE(attendiRiga(primo.get(), "VIA"));
    tempo.start();
    EXPECT_EQ(esitoFiglio(*primo), QStringLiteral("1"));
    const int durata = int(std::max<qint64>(tempo.elapsed(), 20));
    const QStringList eseguito = archivi();
    ASSERT_EQ(records<RecMc>(catalogo::mc).size(), 2 * kPartite);
    ASSERT_EQ(stato().trasferimento, QStringLiteral("n"));
    ripristina(pr, ct);
    ASSERT_EQ(archivi(), prima);

    auto* caso = QRandomGenerator::global();
    int intere = 0;
    for (int giro = 0; giro < 5; ++giro) {
        SCOPED_TRACE(giro);
        auto figlio = avviaFiglio(QStringLiteral("TrasferimentoFiglio.Stazione"), ambiente());
        ASSERT_TRUE(attendiRiga(figlio.get(), "VIA"));
        QThread::msleep(caso->bounded(durata));
        ::kill(pid_t(figlio->processId()), SIGKILL);
        figlio->waitForFinished();
        const QStringList dopo = archivi();
        if (dopo == eseguito) {
            ++intere;
        } else {
            ASSERT_EQ(dopo, prima);
            trasferisci();
            EXPECT_EQ(archivi(), eseguito);
        }
        ripristina(pr, ct);
    }
    RecordProperty("durata", durata);
    RecordProperty("intere", intere);
}
