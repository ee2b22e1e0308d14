// The general journal, the journal listing and the control listing over a year of 100,000 journal
// lines, drawn into the preview's page model (goals: at most 2 s and 300 MB each, the general
// journal at most 850 ms), and what a user waits for with the preview: the general journal and its
// first page painted (at most 1.3 times the print alone). The peak resident size of the process is
// reported beside each; run one benchmark a process to read it for that print alone.

#include "giornale_prova.h"

#include "archivio/globali.h"
#include "piattaforma/finestre.h"
#include "piattaforma/vmx.h"
#include "piattaforma/vsprinter.h"
#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "primanota/giornale/STMC1.h"
#include "shell/stampa.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>

namespace {

// The journal is filled once for the three prints.
bool preparato()
{
    static QTemporaryDir dir;
    static const bool pronto = giornale_prova::PreparaAzienda(dir)
        && giornale_prova::RiempiGiornale(giornale_prova::RigheAnno());
    return pronto;
}

// `poi`, when given, follows the end of each document, timed with it.
void misura(benchmark::State& st, const std::function<void(VsPrinter&)>& stampa,
    const std::function<void(VsPrinter&)>& poi = {})
{
    giornale_prova::NessunBox nessunBox;
    if (!preparato()) {
        st.SkipWithError("the journal could not be filled");
        return;
    }
    gRighePagina = 65;
    int pagine = 0;
    for (auto _ : st) {
        VsPrinter vs;
        vs.RighePagina(gRighePagina);
        vs.Anteprima(true);
        vs.Azione(VsPrinter::InizioDoc);
        stampa(vs);
        vs.Azione(VsPrinter::FineDoc);
        if (poi) poi(vs);
        pagine = vs.NumeroPagine();
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    st.counters["pagine"] = pagine;
    st.counters["picco_MB"] = double(uso.ru_maxrss) / 1024.0;
}

QString inizioAnno()
{
    return gAnnoLavoro + QStringLiteral("0101");
}

QString fineAnno()
{
    return gAnnoLavoro + QStringLiteral("1231");
}

void giornaleContabilita(VsPrinter& vs)
{
    bool completa = false;
    STGC::Stampa(vs, inizioAnno(), fineAnno(), 0, true, completa);
}

void BM_GiornaleContabilita(benchmark::State& st)
{
    misura(st, giornaleContabilita);
}
BENCHMARK(BM_GiornaleContabilita)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AnteprimaGiornale(benchmark::State& st)
{
    misura(st, giornaleContabilita, [](VsPrinter& vs) {
        // The surface at the size the preview window gives it, painted as on the screen.
        vs.resize(TwipsInPixel(9600), TwipsInPixel(8400));
        QImage schermo(vs.size(), QImage::Format_ARGB32_Premultiplied);
        vs.render(&schermo);
        benchmark::DoNotOptimize(schermo.constBits());
    });
}
BENCHMARK(BM_AnteprimaGiornale)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StampaPrimaNota(benchmark::State& st)
{
    misura(st, [](VsPrinter& vs) { STMC::Stampa(vs, inizioAnno(), fineAnno()); });
}
BENCHMARK(BM_StampaPrimaNota)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StampaControlloPrimaNota(benchmark::State& st)
{
    misura(st, [](VsPrinter& vs) { STMC1::Stampa(vs, QString()); });
}
BENCHMARK(BM_StampaControlloPrimaNota)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
