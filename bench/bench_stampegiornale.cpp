// The general journal, the journal listing and the control listing over a year of 100,000 journal
// lines, drawn into the preview's page model (goals: at most 2 s and 300 MB each, the general
// journal at most 850 ms), and what a user waits for with the preview: the general journal and its
// first page painted (at most 1.3 times the print alone), also over a year whose registration
// texts carry a dash and the euro on every line (at most 1.3 times the plain print alone, 60 MB).
// The peak resident size of the process is reported beside each; run one benchmark a process to
// read it for that print alone.

#include "giornale_prova.h"

#include "archivio/globali.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "primanota/giornale/STMC1.h"
#include "shell/stampa.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

// The registration text of the year whose journal lines carry characters beyond Latin-1.
const QString kConSimboli = QStringLiteral("Movimento – € di prova");

// The year is filled once for the prints of one registration text; a print of the other text
// fills a new year in its place.
bool preparato(const QString& descrizione)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString riempito;
    static bool pronto = false;
    if (dir && riempito == descrizione) return pronto;
    if (dir) vmx::ChiudiTutto();
    dir = std::make_unique<QTemporaryDir>();
    riempito = descrizione;
    pronto = giornale_prova::PreparaAzienda(*dir)
        && giornale_prova::RiempiGiornale(giornale_prova::RigheAnno(), descrizione);
    return pronto;
}

// `poi`, when given, follows the end of each document, timed with it.
void misura(benchmark::State& st, const std::function<void(VsPrinter&)>& stampa,
    const std::function<void(VsPrinter&)>& poi = {},
    const QString& descrizione = giornale_prova::kDescrizione)
{
    giornale_prova::NessunBox nessunBox;
    if (!preparato(descrizione)) {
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

// The surface at the size the preview window gives it, painted as on the screen.
void primaPagina(VsPrinter& vs)
{
    vs.resize(TwipsInPixel(9600), TwipsInPixel(8400));
    QImage schermo(vs.size(), QImage::Format_ARGB32_Premultiplied);
    vs.render(&schermo);
    benchmark::DoNotOptimize(schermo.constBits());
}

void BM_AnteprimaGiornale(benchmark::State& st)
{
    misura(st, giornaleContabilita, primaPagina);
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

// Last, so that the plain year serves the prints before it.
void BM_AnteprimaGiornaleSimboli(benchmark::State& st)
{
    misura(st, giornaleContabilita, primaPagina, kConSimboli);
}
BENCHMARK(BM_AnteprimaGiornaleSimboli)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
