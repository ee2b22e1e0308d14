// The rebuild of the progressives from a journal of 100,000 lines with a chart of 5,000 accounts,
// and the update of that chart's opening balances from the previous year. No goal is set: the
// figures are measured.

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/ricostruzione.h"
#include "fineanno/saldiiniziali.h"
#include "piattaforma/vmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 5,000 more accounts, a third of them income-statement entries.
bool ampliaPiano(qint32 h)
{
    vmx::InizioTransazione();
    for (int n = 0; n < 5000; ++n) {
        RecPc r;
        r.descrizione = QStringLiteral("Voce %1").arg(n, 4, 10, QLatin1Char('0'));
        r.livello = QStringLiteral("s");
        r.natura = n % 3 ? QStringLiteral("p") : QStringLiteral("e");
        r.mastro = QStringLiteral("00001");
        r.conto = QStringLiteral("00005");
        r.saldo = 10.0 * n;
        VmxPut(h, chiavePc(10000 + n), r, 0);
    }
    return vmx::FineTransazione() == 0;
}

void BM_Ricostruzione100000Righe5000Conti(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    QTemporaryDir dir;
    if (!giornale_prova::PreparaAzienda(dir) || !ampliaPiano(hPc)
        || !giornale_prova::RiempiGiornale(giornale_prova::RigheAnno())) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    for (auto _ : st) {
        if (!RicostruisciProgressivi({})) {
            st.SkipWithError("the rebuild failed");
            break;
        }
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_Ricostruzione100000Righe5000Conti)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaldiIniziali5000Conti(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    QTemporaryDir dir;
    const bool pronta = giornale_prova::PreparaAzienda(dir) && ampliaPiano(hPc)
        && CreaAnnoAzienda(gCodAzienda, annoPrecedente(gAnnoLavoro), false, [] {
               qint32 h = 0;
               const bool aperto = VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h) == 0;
               const bool ok = aperto && ampliaPiano(h);
               VmxClose(h);
               return ok;
           });
    if (!pronta) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    for (auto _ : st) {
        QStringList mancanti;
        if (AggiornaSaldiIniziali(mancanti) != EsitoSaldiIniziali::Aggiornati) {
            st.SkipWithError("the update failed");
            break;
        }
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_SaldiIniziali5000Conti)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
