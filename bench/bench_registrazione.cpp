// The registration writer: one generic movement of 10 lines saved as one unit of work with the
// archives' durable settings, timed over 1,000 saves into one company year (goal: at most 30 ms
// each); and the fill of a year with 100,000 journal lines that the journal benchmarks start from.

#include "giornale_prova.h"

#include "piattaforma/messaggi.h"
#include "piattaforma/vmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void BM_RegistrazioneGenerica(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    QTemporaryDir dir;
    if (!giornale_prova::PreparaAzienda(dir)) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    int n = 0;
    for (auto _ : st) {
        if (!giornale_prova::RegistraMovimento(n, n % 12 + 1)) {
            st.SkipWithError("the registration was not saved");
            break;
        }
        n += giornale_prova::kRigheRegistrazione;
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_RegistrazioneGenerica)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_Giornale100000Righe(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const bool pronta = giornale_prova::PreparaAzienda(dir);
        st.ResumeTiming();
        if (!pronta || !giornale_prova::RiempiGiornale(100000)) {
            st.SkipWithError("the journal could not be filled");
            break;
        }
        st.PauseTiming();
        vmx::ChiudiTutto();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Giornale100000Righe)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
