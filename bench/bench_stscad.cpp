// The due-date print of each schedule over the whole year into the page model, on the bench
// company with a year of instalments as its invoices write them: 12,000 per schedule, a tenth of
// them settled, their parties among the fixture's accounts.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "giornale_prova.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "scadenzari/STSCAD.h"
#include "shell/stampa.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Also the divisor that spreads the invoice dates: 12,000 rows over 300 days put 40 rows on each
// day.
constexpr int kRate = 12000;

// `parte` points at the member that holds the party (`cliente` or `fornitore`), so one body fills
// all three record types.
template <class Rec> void riempi(const Archivio& a, QString Rec::*parte)
{
    qint32 h = 0;
    VmxOpen(nomeArchivio(a), 0, 3, h);
    const QDate inizio(gAnnoLavoro.toInt(), 1, 1);
    for (int i = 0; i < kRate; ++i) {
        Rec r;
        // Multiplying before dividing keeps the day steps: row 39 falls on day 0, row 40 on day 1
        // and row 11,999 on day 299.
        const QDate fattura = inizio.addDays(i * 300 / kRate);
        r.nfatt = QStringLiteral("2%1").arg(i / 3 % 100000, 5, 10, QLatin1Char('0'));
        r.dfatt = fattura.toString(QStringLiteral("yyyyMMdd"));
        // The keys run from 1000 to 1199, the same ones PreparaAzienda gives its accounts.
        r.*parte = chiavePc(1000 + i % giornale_prova::kConti);
        r.importo = 1000.0 * (i % 500 + 1);
        r.dscad = fattura.addDays(30 * (i % 3 + 1)).toString(QStringLiteral("yyyyMMdd"));
        if (i % 10 == 0) r.datasaldo = r.dscad;
        // Party key followed by due date as yyyyMMdd, so that text order is party first, then
        // date.
        r.contoscad = r.*parte + r.dscad;
        // The branch is compiled for RecSf alone; the other two record types are left without a
        // `tipo`.
        if constexpr (std::is_same_v<Rec, RecSf>)
            r.tipo = i % 2 ? QStringLiteral("rd") : QStringLiteral("rb");
        VmxPut(h, chiaveMc(i + 1), r, 0);
    }
    VmxClose(h);
}

class Azienda {
public:
    // PreparaAzienda comes first because it sets the year that riempi dates its rows by. An early
    // return leaves m_pronta false.
    Azienda()
    {
        if (!giornale_prova::PreparaAzienda(m_dati)) return;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        gRighePagina = 65;
        vmx::InizioTransazione();
        riempi(catalogo::sd, &RecSd::cliente);
        riempi(catalogo::st, &RecSt::cliente);
        riempi(catalogo::sf, &RecSf::fornitore);
        m_pronta = vmx::FineTransazione() == 0;
    }
    // Runs before m_dati is destroyed, so the archives are closed by the time their directory is
    // removed.
    ~Azienda() { vmx::ChiudiTutto(); }
    bool pronta() const { return m_pronta; }

private:
    QTemporaryDir m_dati;
    bool m_pronta = false;
};

Azienda& azienda()
{
    // Built at the first call and shared by the three benchmarks. A failed fixture is not tried
    // again: each of them then skips.
    static std::unique_ptr<Azienda> a;
    if (!a) a = std::make_unique<Azienda>();
    return *a;
}

void stampa(benchmark::State& st, Scadenzario s)
{
    // This call also builds the fixture, which keeps that cost out of the timed loop.
    if (!azienda().pronta()) {
        st.SkipWithError("fixture");
        return;
    }
    VsPrinter vs;
    const QString dal = gAnnoLavoro + QStringLiteral("0101");
    // Instalments fall due up to three months into the next year.
    const QString al = QString::number(gAnnoLavoro.toInt() + 1) + QStringLiteral("1231");
    for (auto _ : st) {
        vs.Azione(VsPrinter::InizioDoc);
        STSCAD::Stampa(vs, s, dal, al);
        benchmark::DoNotOptimize(vs.NumeroPagine());
    }
    st.counters["pagine"] = vs.NumeroPagine();
}

void BM_StampaScadenzeClienti(benchmark::State& st)
{
    stampa(st, Scadenzario::Sd);
}
BENCHMARK(BM_StampaScadenzeClienti)->Unit(benchmark::kMillisecond);

void BM_StampaScadenzeRicevute(benchmark::State& st)
{
    stampa(st, Scadenzario::St);
}
BENCHMARK(BM_StampaScadenzeRicevute)->Unit(benchmark::kMillisecond);

void BM_StampaScadenzeFornitori(benchmark::State& st)
{
    stampa(st, Scadenzario::Sf);
}
BENCHMARK(BM_StampaScadenzeFornitori)->Unit(benchmark::kMillisecond);

} // namespace
