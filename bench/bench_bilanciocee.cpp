// The EEC balance sheet built in the spreadsheet, every scheme line linked, on a chart of 5,000
// accounts.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "bilanci/bilanciocee.h"
#include "bilanci/schemacee.h"
#include "finestre.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times BilancioCee() on a company built afresh at each call of the benchmark, in its own
// temporary directory. The chart and the scheme are written in one transaction, and the main
// window is created before the timed loop.
constexpr int kConti = 5000;

void BM_BilancioCee(benchmark::State& state)
{
    QTemporaryDir dati;
    gPercorsoDati = dati.path() + QLatin1Char('/');
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    for (const Archivio* a : { &catalogo::pc, &catalogo::ce })
        VmxCreate(nomeArchivio(*a), a->lunghezzaChiave, 0, 0, 0, QLatin1String(a->spec));
    VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc);
    qint32 hce = 0;
    VmxOpen(nomeArchivio(catalogo::ce), 0, 3, hce);
    vmx::InizioTransazione();
    for (int n = 1; n <= kConti; ++n) {
        RecPc r;
        r.descrizione = QStringLiteral("Conto numero %1").arg(n);
        r.livello = QStringLiteral("s");
        r.codice = QStringLiteral("00001") + chiavePc(n) + chiavePc(n);
        r.saldo = 1000.0 * n;
        VmxPut(hPc, chiavePc(n), r, 0);
    }
    for (int n = 1; n <= schemacee::kRighe; ++n) {
        RecCe r;
        r.voce = schemacee::Testo(n);
        r.conto = QStringLiteral("Conto numero %1").arg(n * 29);
        VmxPut(hce, schemacee::Chiave(n), r, 0);
    }
    vmx::FineTransazione();
    VmxClose(hce);

    finestre::Registra();
    MDIForm1 principale;
    for (auto _ : state) BilancioCee();
    vmx::ChiudiTutto();
}
BENCHMARK(BM_BilancioCee)->Unit(benchmark::kMillisecond);

} // namespace
