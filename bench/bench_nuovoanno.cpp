// Opening the next year of a company with a chart of 5,000 accounts and 500 most-used
// sub-accounts, in lire and in euro. Goal: at most 10 s a run.

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "archivio/installazione.h"
#include "fineanno/nuovoanno.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The sample company's first year, grown to the size of the benchmark, chosen as the company
// choice leaves it.
bool preparaAzienda(const QTemporaryDir& dir)
{
    // CreaInstallazione returns an empty value on success, so anything else stops the preparation.
    if (!CreaInstallazione(dir.path()).isEmpty()) return false;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QString::number(orologio::Oggi().year());
    gCambioEuro = 1936.27;
    // These three global handles stay open for the opening of the year; only the local ff is
    // closed at the end.
    if (VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz) != 0) return false;
    if (VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc) != 0) return false;
    if (VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr) != 0) return false;
    qint32 ff = 0;
    if (VmxOpen(nomeArchivio(catalogo::ff), 0, 3, ff) != 0) return false;
    vmx::InizioTransazione();
    // Numbers 100 to 5099 make the 5,000 accounts. Multiples of 3 get nature "e", the others "p":
    // 102 is "e", 103 is "p".
    for (int n = 100; n < 5100; ++n) {
        RecPc r;
        r.descrizione = QStringLiteral("Conto numero %1").arg(n);
        r.livello = QStringLiteral("s");
        r.natura = n % 3 ? QStringLiteral("p") : QStringLiteral("e");
        r.mastro = QStringLiteral("00001");
        r.conto = QStringLiteral("00005");
        r.codice = QStringLiteral("0000100005") + chiavePc(n);
        r.progdare = 1000.0 * n;
        r.saldo = 1000.0 * n;
        r.campo38 = 777.0 * n;
        r.chiavetipo = QStringLiteral("s") + r.descrizione;
        r.chiavegruppo = QStringLiteral("ss") + r.descrizione;
        VmxPut(hPc, chiavePc(n), r, 0);
        // Accounts 100 to 599 also get a usage record, which makes the 500 most-used ones, each
        // with its own count.
        if (n < 600) {
            RecFf f;
            f.utilizzi = n;
            VmxPut(ff, chiavePc(n), f, 0);
        }
    }
    const bool ok = vmx::FineTransazione() == 0;
    VmxClose(ff);
    return ok;
}

void apertura(benchmark::State& st, bool euro)
{
    QTemporaryDir dir;
    if (!preparaAzienda(dir)) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    // Read after the preparation, which is what sets gAnnoLavoro.
    const QString nuovo = AnnoSuccessivo(gAnnoLavoro);
    for (auto _ : st) {
        if (ApriNuovoAnno(nuovo, euro) != EsitoNuovoAnno::Aperto) {
            st.SkipWithError("the year was not opened");
            break;
        }
        st.PauseTiming();
        // The new year's archives are removed so that the next iteration opens the same year from
        // the same start. The clock is stopped meanwhile, so only the opening is measured.
        RimuoviArchiviAnno(gCodAzienda, nuovo, false);
        st.ResumeTiming();
    }
    // Reached after a failed opening too, because the loop is left with break; the archives are
    // closed before dir removes their files.
    vmx::ChiudiTutto();
}

void BM_NuovoAnnoLire(benchmark::State& st)
{
    apertura(st, false);
}
void BM_NuovoAnnoEuro(benchmark::State& st)
{
    apertura(st, true);
}

} // namespace

// The count is fixed at three, so the library does not repeat the costly preparation while
// searching for a suitable number of iterations.
BENCHMARK(BM_NuovoAnnoLire)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NuovoAnnoEuro)->Unit(benchmark::kMillisecond)->Iterations(3);
