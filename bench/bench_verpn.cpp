// The day-by-day check of the journal over a year of 100,000 journal lines, with its progress bar
// and date painted as it reads (goal: at most 1 s).

#include "giornale_prova.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/giornale/VERPN.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Counts the boxes of each run: the fixture's journal is balanced, so each run ends with the
// single box that says it is done.
class Boxes : public messaggi::Risponditore {
public:
    Boxes() { messaggi::ImpostaRisponditore(this); }
    ~Boxes() override { messaggi::ImpostaRisponditore(nullptr); }
    int msgBox(const QString& prompt, int, const QString&) override
    {
        if (prompt != QLatin1String("Operazione effettuata"))
            std::fprintf(stderr, "%s\n", qPrintable(prompt));
        ++quanti;
        return vbOK;
    }
    void beep() override { }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int quanti = 0;
};

void BM_VerificaPrimaNota(benchmark::State& st)
{
    Boxes boxes;
    QTemporaryDir dir;
    if (!giornale_prova::PreparaAzienda(dir)
        || !giornale_prova::RiempiGiornale(giornale_prova::RigheAnno())) {
        st.SkipWithError("the journal could not be filled");
        return;
    }
    for (auto _ : st) {
        st.PauseTiming();
        auto* w = new VERPN;
        w->show();
        boxes.quanti = 0;
        st.ResumeTiming();
        w->Command1_Click();
        st.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (boxes.quanti != 1) st.SkipWithError("the check did not end with a single box");
        st.ResumeTiming();
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_VerificaPrimaNota)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
