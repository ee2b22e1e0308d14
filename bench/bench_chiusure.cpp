// The year-end registrations on a chart of 5,000 and of 50,000 accounts: the closing of the
// income-statement and of the balance-sheet accounts, then the opening entry in the next year.
// Goals: at most 10 s for the three runs together at 5,000 accounts; at 50,000 (run when
// ZELVO_BENCH_CONTI says 50000) at most 12 times the time at 5,000.

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "fineanno/chiusura.h"
#include "fineanno/nuovoanno.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void voce(int n, const QString& descrizione, const char* natura, double progdare)
{
    RecPc r;
    r.descrizione = descrizione;
    r.livello = QStringLiteral("s");
    r.natura = QLatin1String(natura);
    r.mastro = QStringLiteral("00001");
    r.conto = QStringLiteral("00005");
    r.progdare = progdare;
    r.saldo = progdare;
    VmxPut(hPc, chiavePc(n), r, 0);
}

// The accounts of the benchmark, a third income-statement, and the three transit accounts.
bool preparaPiano(int conti)
{
    vmx::InizioTransazione();
    for (int n = 0; n < conti; ++n)
        voce(10000 + n, QStringLiteral("Voce %1").arg(n, 5, 10, QLatin1Char('0')),
            n % 3 ? "p" : "e", n % 2 ? 1000.0 * n : -500.0 * n);
    voce(90001, QStringLiteral("Profitti e perdite"), "e", 0);
    voce(90002, QStringLiteral("Bilancio di chiusura"), "p", 0);
    voce(90003, QStringLiteral("Bilancio di apertura"), "p", 0);
    return vmx::FineTransazione() == 0;
}

bool esegui(const fineanno::ParametriChiusura& p, const QString& transito)
{
    QList<fineanno::ContoScelto> conti;
    if (!fineanno::ScegliConti(p, conti) || conti.isEmpty()) return false;
    return fineanno::EseguiChiusura(
               p, { QStringLiteral("31/12/") + gAnnoLavoro, QString(), transito }, conti)
        == fineanno::EsitoChiusura::Eseguita;
}

bool apriAnno(const QString& anno)
{
    VmxClose(hPc);
    VmxClose(hPr);
    VmxClose(hCt);
    gAnnoLavoro = anno;
    return VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc) == 0
        && VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr) == 0
        && VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt) == 0;
}

void BM_ChiusureEApertura(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const bool pronta = giornale_prova::PreparaAzienda(dir) && preparaPiano(int(st.range(0)));
        const QString anno = gAnnoLavoro;
        st.ResumeTiming();
        if (!pronta || !esegui(fineanno::ParametriCHE(), QStringLiteral("Profitti e perdite"))) {
            st.SkipWithError("the closing of income-statement accounts failed");
            break;
        }
        st.PauseTiming();
        // The next year opens with the balances as they stand before the balance-sheet closing.
        const bool aperto = ApriNuovoAnno(AnnoSuccessivo(anno), false) == EsitoNuovoAnno::Aperto;
        st.ResumeTiming();
        if (!aperto || !esegui(fineanno::ParametriCHP(), QStringLiteral("Bilancio di chiusura"))) {
            st.SkipWithError("the closing of balance-sheet accounts failed");
            break;
        }
        st.PauseTiming();
        const bool nuovo = apriAnno(AnnoSuccessivo(anno));
        st.ResumeTiming();
        if (!nuovo || !esegui(fineanno::ParametriBAP(), QStringLiteral("Bilancio di apertura"))) {
            st.SkipWithError("the opening entry failed");
            break;
        }
        st.PauseTiming();
        vmx::ChiudiTutto();
        st.ResumeTiming();
    }
}
const bool kChiusure = [] {
    for (const int conti : giornale_prova::DimensioniPiano({ 5000, 50000 }))
        giornale_prova::Registra("BM_ChiusureEApertura", BM_ChiusureEApertura, conti, 1);
    return true;
}();

} // namespace
