// The update of opening balances and the rebuild of progressives with other workstations on the
// same data directory: registrations saved meanwhile, and runs killed.

#include "chiusure.h"
#include "stazioni.h"

#include "archivio/creazione.h"
#include "fineanno/CHE.h"
#include "fineanno/RICO.h"
#include "fineanno/agg.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/ricostruzione.h"
#include "primanota/archivi.h"
#include "primanota/registrazione.h"
#include "support/altraversione.h"
#include "support/figlio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kRegistrazioni = 20;

// Every entry of the chart as text, to compare states.
QStringList piano()
{
    QStringList out;
    for (const auto& [k, r] : records<RecPc>(catalogo::pc)) {
        QStringList campi;
        for (const QVariant& c : vmx::inValori(r)) campi << c.toString();
        out << k + QLatin1Char('|') + campi.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Child: a workstation that saves registrations of 1 on Banca against Cassa.
TEST(FineAnnoFiglio, Registra)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a year-end test";
    for (int i = 0; i < kRegistrazioni; ++i) EXPECT_TRUE(registraGiroconto("Banca", "Cassa", 1));
    segnala("FATTO");
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The child's run of a window: "VIA" when it is about to press OK, then its result.
template <class Finestra> void premiOk()
{
    Finestra finestra;
    mostraAttiva(&finestra);
    segnala("VIA");
    finestra.Command1_Click();
    std::printf("ESITO %d\n", finestra.result());
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

// Child: a workstation that rebuilds the progressives with the window.
TEST(FineAnnoFiglio, Ricostruisce)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a year-end test";
    premiOk<RICO>();
}

// Child: a workstation that updates the opening balances with the window.
TEST(FineAnnoFiglio, Aggiorna)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a year-end test";
    premiOk<agg>();
}

// Child: a workstation that holds the lock on Banca until it is killed.
TEST(FineAnnoFiglio, TieneUnConto)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a year-end test";
    ASSERT_EQ(VmxLock(hPc, QStringLiteral("00060")), 0);
    segnala("PRESO");
    for (;;) QThread::sleep(1);
}

// Child: a rebuild that stops at the first journal line, with the chart held, until the file
// ZELVO_FIGLIO_FINE appears; then its result.
TEST(FineAnnoFiglio, RicostruisceFermandosi)
{
    RisponditoreProva risponditore;
    if (!apriStazioneFiglia()) GTEST_SKIP() << "runs only as the child of a year-end test";
    const QString fine = qEnvironmentVariable("ZELVO_FIGLIO_FINE");
    AvanzamentoRicostruzione avanzamento;
    avanzamento.letti = [&fine](double letti) {
        if (letti > 1) return;
        segnala("TIENE");
        while (!QFile::exists(fine)) QThread::msleep(2);
    };
    const bool ok = RicostruisciProgressivi(avanzamento);
    std::printf("ESITO %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

class FineAnnoStazioni : public ChiusureProva {
protected:
    // The boxes that pressing OK in a window shows.
    template <class Finestra> static QList<BoxRegistrato> boxDiOk()
    {
        RisponditoreProva risponditore;
        Finestra finestra;
        mostraAttiva(&finestra);
        finestra.Command1_Click();
        return risponditore.boxes();
    }

    QProcessEnvironment ambiente(bool via) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        if (via) env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), this->via());
        return env;
    }
    QString via() const { return gPercorsoDati + QStringLiteral("via"); }

    // `n` journal lines of 2001, alternately on Banca and Fitti attivi, and the counter after
    // them.
    static void giornale(int n)
    {
        ApriMc();
        ASSERT_EQ(gEsitoArchivio, 0);
        vmx::InizioTransazione();
        for (int i = 1; i <= n; ++i) {
            RecMc m;
            m.datareg = QStringLiteral("20010301");
            m.numdoc = QStringLiteral("000001");
            m.datadoc = m.datareg;
            m.conto = i % 2 ? QStringLiteral("00060") : QStringLiteral("00064");
            m.dare = i;
            m.datanumero = m.datareg + m.numdoc;
            ASSERT_EQ(VmxPut(hMc, chiaveMc(i), m, 1), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        ChiudiMc();
        scriviContatore(n);
    }
    static void riscriviPiano(const QList<QPair<QString, RecPc>>& voci)
    {
        vmx::InizioTransazione();
        for (const auto& [k, r] : voci) ASSERT_EQ(VmxPut(hPc, k, r, 0), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
    }
    // The chart starts as `voci`. A first run of the child, not stopped, gives the chart as the
    // run leaves it and how long a run lasts; then runs killed at random moments leave the chart
    // either as it was or as that run left it.
    void uccisoTuttoONiente(const QString& test, const QList<QPair<QString, RecPc>>& voci)
    {
        riscriviPiano(voci);
        const QStringList prima = piano();
        QElapsedTimer tempo;
        auto primo = avviaFiglio(test, ambiente(false));
        ASSERT_TRUE(attendiRiga(primo.get(), "VIA"));
        tempo.start();
        EXPECT_EQ(esitoFiglio(*primo), QStringLiteral("1"));
        const int durata = int(std::max<qint64>(tempo.elapsed(), 20));
        const QStringList eseguito = piano();
        ASSERT_NE(eseguito, prima);
        riscriviPiano(voci);

        auto* caso = QRandomGenerator::global();
        int intere = 0;
        for (int giro = 0; giro < 5; ++giro) {
            SCOPED_TRACE(giro);
            auto figlio = avviaFiglio(test, ambiente(false));
            ASSERT_TRUE(attendiRiga(figlio.get(), "VIA"));
            QThread::msleep(caso->bounded(durata));
            ::kill(pid_t(figlio->processId()), SIGKILL);
            figlio->waitForFinished();
            const QStringList dopo = piano();
            if (dopo == eseguito)
                ++intere;
            else
                EXPECT_EQ(dopo, prima);
            riscriviPiano(voci);
        }
        RecordProperty("durata", durata);
        RecordProperty("intere", intere);
    }
    // The year 2000, its chart as the working year's with every balance at 1000.
    static void annoPrecedenteA1000()
    {
        ASSERT_TRUE(CreaAnnoAzienda(
            QStringLiteral("AB"), QStringLiteral("2000"), false, [] { return true; }));
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h), 0);
        for (const auto& [k, r] : records<RecPc>(catalogo::pc)) {
            RecPc v = r;
            v.saldo = 1000;
            ASSERT_EQ(VmxPut(h, k, v, 0), 0);
        }
        VmxClose(h);
    }
    // The previous year, ten journal lines and progressives that a rebuild changes: work for each
    // job over the chart.
    static void lavoroSulPiano()
    {
        annoPrecedenteA1000();
        if (::testing::Test::HasFatalFailure()) return;
        giornale(10);
        auto voci = records<RecPc>(catalogo::pc);
        for (auto& [k, r] : voci) r.progdare = 7;
        riscriviPiano(voci);
    }
    static void ricostruisci()
    {
        RICO f;
        mostraAttiva(&f);
        f.Command1_Click();
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
};

TEST_F(FineAnnoStazioni, LeRegistrazioniDiUnAltraPostazioneAspettanoEContanoUnaVolta)
{
    giornale(300);
    auto figlio = avviaFiglio(QStringLiteral("FineAnnoFiglio.Registra"), ambiente(true));
    QFile(via()).open(QIODevice::WriteOnly);
    for (int i = 0; i < 3; ++i) ricostruisci();
    ASSERT_TRUE(figlioRiuscito(*figlio));
    const QStringList dopo = piano();
    ricostruisci();
    EXPECT_EQ(piano(), dopo);
    // Banca: the odd lines 1 + 3 + ... + 299 and the 20 registrations of 1.
    EXPECT_EQ(contoPc(QStringLiteral("00060")).progdare, 150 * 150 + kRegistrazioni);
    EXPECT_EQ(contoPc(QStringLiteral("00061")).progavere, kRegistrazioni);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FineAnnoStazioni, UnaRegistrazioneDuranteLAggiornamentoNonSiPerde)
{
    annoPrecedenteA1000();
    if (HasFatalFailure()) return;
    const double dare = contoPc(QStringLiteral("00060")).progdare;
    const double avere = contoPc(QStringLiteral("00061")).progavere;
    auto figlio = avviaFiglio(QStringLiteral("FineAnnoFiglio.Registra"), ambiente(true));
    QFile(via()).open(QIODevice::WriteOnly);
    for (int i = 0; i < 5; ++i) {
        agg f;
        mostraAttiva(&f);
        f.Command1_Click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(figlioRiuscito(*figlio));
    const RecPc banca = contoPc(QStringLiteral("00060"));
    EXPECT_EQ(banca.saldoiniz, 1000);
    EXPECT_EQ(banca.progdare, dare + kRegistrazioni);
    EXPECT_EQ(banca.saldo, banca.saldoiniz + banca.progdare - banca.progavere);
    EXPECT_EQ(contoPc(QStringLiteral("00061")).progavere, avere + kRegistrazioni);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FineAnnoStazioni, UnaRicostruzioneUccisaLasciaIlPianoComEraOTuttoRicostruito)
{
    giornale(3000);
    // Progressives that the rebuild will change everywhere.
    auto voci = records<RecPc>(catalogo::pc);
    for (auto& [k, r] : voci) r.progdare = 7;
    riscriviPiano(voci);
    uccisoTuttoONiente(QStringLiteral("FineAnnoFiglio.Ricostruisce"), voci);
}

TEST_F(FineAnnoStazioni, UnAggiornamentoUccisoLasciaISaldiComEranoOTuttiAggiornati)
{
    for (int n = 100; n < 1100; ++n) {
        const QByteArray chiave = chiavePc(n).toLatin1();
        const QByteArray descrizione = QStringLiteral("Voce %1").arg(n).toLatin1();
        scriviVoce({ chiave.constData(), descrizione.constData(), "s", "p", "00001", "00005",
            double(n), 0, 0 });
    }
    ASSERT_TRUE(
        CreaAnnoAzienda(QStringLiteral("AB"), QStringLiteral("2000"), false, [] { return true; }));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h), 0);
    vmx::InizioTransazione();
    for (const auto& [k, r] : records<RecPc>(catalogo::pc)) {
        RecPc v = r;
        v.saldo = r.saldoiniz + 1;
        ASSERT_EQ(VmxPut(h, k, v, 0), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VmxClose(h);
    uccisoTuttoONiente(QStringLiteral("FineAnnoFiglio.Aggiorna"), records<RecPc>(catalogo::pc));
}

// While a rebuild holds the chart, no entry of it can be locked elsewhere, an entry missing from
// it neither, while another archive's records can; when the rebuild ends or is killed, the chart
// is let go, rebuilt as a rebuild here rebuilds it or as it was.
TEST_F(FineAnnoStazioni, UnaRicostruzioneTieneTuttoIlPianoENullAltro)
{
    giornale(10);
    auto voci = records<RecPc>(catalogo::pc);
    for (auto& [k, r] : voci) r.progdare = 7;
    riscriviPiano(voci);
    const QStringList prima = piano();
    const QString fine = gPercorsoDati + QStringLiteral("fine");
    for (const bool uccisa : { true, false }) {
        SCOPED_TRACE(uccisa ? "killed" : "to its end");
        QFile::remove(fine);
        QProcessEnvironment env = ambiente(false);
        env.insert(QStringLiteral("ZELVO_FIGLIO_FINE"), fine);
        auto figlio = avviaFiglio(QStringLiteral("FineAnnoFiglio.RicostruisceFermandosi"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "TIENE"));
        for (const QString& k : { QStringLiteral("00060"), QStringLiteral("00001"), chiavePc(999) })
            EXPECT_EQ(VmxLock(hPc, k), vmx::ERRORE_DOS) << k.toStdString();
        EXPECT_EQ(VmxLock(hPr, QStringLiteral("xx")), 0) << "another archive";
        EXPECT_EQ(VmxUnlock(hPr, QStringLiteral("xx")), 0);
        if (uccisa) {
            ::kill(pid_t(figlio->processId()), SIGKILL);
            figlio->waitForFinished();
            EXPECT_EQ(piano(), prima);
        } else {
            QFile(fine).open(QIODevice::WriteOnly);
            EXPECT_EQ(esitoFiglio(*figlio), QStringLiteral("1"));
        }
        EXPECT_EQ(VmxLock(hPc, QStringLiteral("00060")), 0) << "the chart is let go";
        EXPECT_EQ(VmxUnlock(hPc, QStringLiteral("00060")), 0);
    }
    const QStringList altrove = piano();
    EXPECT_NE(altrove, prima);
    riscriviPiano(voci);
    ricostruisci();
    EXPECT_EQ(piano(), altrove);
}

// An entry another workstation holds keeps a rebuild and an update of the opening balances from
// writing; the holder's death lets them on.
TEST_F(FineAnnoStazioni, UnContoTenutoAltroveFermaIlLavoroSulPianoFinoAllaFine)
{
    lavoroSulPiano();
    if (HasFatalFailure()) return;
    for (const char* lavoro : { "FineAnnoFiglio.Ricostruisce", "FineAnnoFiglio.Aggiorna" }) {
        SCOPED_TRACE(lavoro);
        const QStringList prima = piano();
        auto tiene = avviaFiglio(QStringLiteral("FineAnnoFiglio.TieneUnConto"), ambiente(false));
        ASSERT_TRUE(attendiRiga(tiene.get(), "PRESO"));
        auto figlio = avviaFiglio(QString::fromLatin1(lavoro), ambiente(false));
        ASSERT_TRUE(attendiRiga(figlio.get(), "VIA"));
        QThread::msleep(300);
        EXPECT_EQ(figlio->state(), QProcess::Running) << "it waits";
        EXPECT_EQ(piano(), prima);
        ::kill(pid_t(tiene->processId()), SIGKILL);
        tiene->waitForFinished();
        EXPECT_EQ(esitoFiglio(*figlio), QStringLiteral("1"));
        EXPECT_NE(piano(), prima);
    }
}

// A workstation of another version that works in the directory meanwhile (one of an earlier build
// holding Banca, whose lock a job over the whole chart does not meet, or one of a later protocol)
// keeps the rebuild, the update of the opening balances and the closing from starting: the box
// says why, and nothing is written. Once it has gone, the rebuild runs.
TEST_F(FineAnnoStazioni, UnAltraVersioneAlLavoroFermaILavoriSulPiano)
{
    lavoroSulPiano();
    if (HasFatalFailure()) return;
    const auto archivi = [] {
        QStringList out = piano();
        for (const auto& [k, r] : records<RecMc>(catalogo::mc)) out << k;
        const RecCt ct = stato();
        out << ct.apertura << ct.chiusuraeco
            << QString::number(contatore(QStringLiteral("mc")).numero);
        return out;
    };
    const QString pc = QFileInfo(nomeArchivio(catalogo::pc)).fileName();
    const struct {
        const char* nome;
        QList<Marchio> marchi;
    } altre[] = {
        { "an earlier build", { apertoPrima(pc), recordPrima(pc, QStringLiteral("00060")) } },
        { "a later protocol", { versione(kVersioneQui + 1) } },
    };
    const QStringList prima = archivi();
    for (const auto& a : altre) {
        SCOPED_TRACE(a.nome);
        auto altra = altraVersione(gPercorsoDati, a.marchi);
        ASSERT_TRUE(altra);
        for (const auto& [lavoro, boxes] : { std::pair { "rebuild", boxDiOk<RICO>() },
                 std::pair { "opening balances", boxDiOk<agg>() },
                 std::pair { "closing", boxDiOk<CHE>() } }) {
            SCOPED_TRACE(lavoro);
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_EQ(boxes.first().prompt, kAltraVersione);
            EXPECT_EQ(boxes.first().stile, vbCritical);
            EXPECT_EQ(boxes.first().titolo, kTitoloAltraVersione);
        }
        EXPECT_EQ(archivi(), prima);
        fineAltraVersione(*altra);
    }
    ricostruisci();
    EXPECT_NE(archivi(), prima);
}

// A workstation of an earlier build that starts while a rebuild runs, and may read an entry the
// rebuild rewrites to write it back later, is noticed as the rebuild ends: nothing of the rebuild
// is written, and the box says why.
TEST_F(FineAnnoStazioni, UnAltraVersioneGiuntaDuranteLaRicostruzioneLaAnnulla)
{
    lavoroSulPiano();
    if (HasFatalFailure()) return;
    const QStringList prima = piano();
    const QString pc = QFileInfo(nomeArchivio(catalogo::pc)).fileName();
    std::unique_ptr<QProcess> altra;
    AvanzamentoRicostruzione avanzamento;
    avanzamento.letti = [&](double) {
        if (!altra)
            altra = altraVersione(gPercorsoDati,
                { apertoPrima(QStringLiteral("dataz")), apertoPrima(pc),
                    recordPrima(pc, QStringLiteral("00060")) });
    };
    EXPECT_FALSE(RicostruisciProgressivi(avanzamento));
    ASSERT_TRUE(altra);
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_EQ(risponditore.boxes().first().prompt, kAltraVersione);
    EXPECT_EQ(risponditore.boxes().first().titolo, kTitoloAltraVersione);
    EXPECT_EQ(piano(), prima);
    fineAltraVersione(*altra);
}
