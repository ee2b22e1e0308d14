// The backup of a data directory of about 100 MB into one zip file, and its verified restore.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/installazione.h"
#include "manutenzione/ripristino.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times EseguiBackup and EseguiRipristino on one large directory that both benchmarks share. It is
// built on the first call of cartellaGrande(), outside the timed loops, by adding journal records
// until the archive files reach this many bytes. The restore benchmark first makes its own zip,
// then writes it back over the directory it came from.
constexpr qint64 kDimensione = 100 * 1024 * 1024;

qint64 dimensione(const QString& cartella)
{
    qint64 totale = 0;
    // Without a subdirectory flag the iterator stays in the folder itself, so nested files are not
    // counted.
    QDirIterator it(cartella, { QStringLiteral("*.isd") }, QDir::Files);
    while (it.hasNext()) totale += QFileInfo(it.next()).size();
    return totale;
}

// An installation whose year journal is filled with registrations until the directory holds
// about 100 MB.
struct CartellaGrande {
    QTemporaryDir dir;
    QString anno;
    CartellaGrande()
    {
        CreaInstallazione(dir.path());
        anno = QString::number(orologio::Oggi().year());
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = anno;
        qint32 h = 0;
        VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h);
        int n = 0;
        // The size is read only between transactions, so the directory passes the target by part
        // of the last batch of 20,000. n runs on across batches, which keeps the keys distinct.
        while (dimensione(gPercorsoDati) < kDimensione) {
            vmx::InizioTransazione();
            for (int i = 0; i < 20000; ++i, ++n) {
                RecMc r;
                r.datareg = anno + QStringLiteral("0315");
                r.numdoc = QString::number(n % 100000);
                r.conto = chiavePc(n % 400);
                r.dare = 1000.0 * n;
                r.numreg = QString::number(n);
                r.descrizione = QStringLiteral("Fattura di vendita numero %1 del cliente").arg(n);
                r.contodata = r.conto + r.datareg;
                r.datanumero = r.datareg + chiaveMc(n);
                VmxPut(h, chiaveMc(n), r, 1);
            }
            vmx::FineTransazione();
        }
        VmxClose(h);
        vmx::ChiudiTutto();
    }
};

CartellaGrande& cartellaGrande()
{
    static CartellaGrande cartella;
    return cartella;
}

void BM_BackupCartella100MB(benchmark::State& st)
{
    CartellaGrande& cartella = cartellaGrande();
    // The path is a global that other benchmarks also set, so it is pointed back at the shared
    // directory before each use.
    gPercorsoDati = cartella.dir.path() + QLatin1Char('/');
    QTemporaryDir uscita;
    const QString zip = uscita.filePath(QStringLiteral("backup.zip"));
    SceltaBackup scelta;
    scelta.anno = cartella.anno;
    scelta.codice = QStringLiteral("AB");
    scelta.tutta = true;
    for (auto _ : st) {
        if (EseguiBackup(zip, scelta, {}, {}) != 0) st.SkipWithError("backup non riuscito");
    }
    st.counters["MB"] = double(dimensione(gPercorsoDati)) / (1024 * 1024);
    st.counters["zipMB"] = double(QFileInfo(zip).size()) / (1024 * 1024);
}
// Wall-clock time is reported, so that waiting for the disk counts as well as processor time.
BENCHMARK(BM_BackupCartella100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Staging, checks and replacement of every archive of the directory.
void BM_RipristinoCartella100MB(benchmark::State& st)
{
    CartellaGrande& cartella = cartellaGrande();
    gPercorsoDati = cartella.dir.path() + QLatin1Char('/');
    QTemporaryDir uscita;
    const QString zip = uscita.filePath(QStringLiteral("backup.zip"));
    SceltaBackup scelta;
    scelta.tutta = true;
    // No return is needed after a failure: an error set before the loop makes the loop run zero
    // times.
    if (EseguiBackup(zip, scelta, {}, {}) != 0) st.SkipWithError("backup non riuscito");
    for (auto _ : st) {
        // Source and target are the same directory, so each pass restores the same content and the
        // next one starts from equal data.
        if (EseguiRipristino(zip, gPercorsoDati, {}, {}) != sostituzione::Esito::Riuscita)
            st.SkipWithError("ripristino non riuscito");
    }
    st.counters["MB"] = double(dimensione(gPercorsoDati)) / (1024 * 1024);
}
BENCHMARK(BM_RipristinoCartella100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
