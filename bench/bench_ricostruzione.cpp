// The rebuild of the progressives from a journal of 100,000 lines with a chart of 5,000 accounts,
// beside the bare pass over the same lines that it cannot beat (SQLite alone, the four values of
// each line summed by account), and the update of that chart's opening balances from the previous
// year. No goal is set: the figures are measured.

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
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The year both the rebuild and the bare pass go through, filled once for all their runs (the
// fill takes longer than either): the rebuild of an unchanged year gives the same values each time.
class Anno {
public:
    // The year as the current company, its archives open again when another benchmark moved on
    // to a company of its own; null when it could not be prepared.
    static const Anno* Corrente()
    {
        static std::unique_ptr<Anno> anno;
        if (!anno) {
            anno = std::make_unique<Anno>();
            anno->m_pronto = giornale_prova::PreparaAzienda(anno->m_dir) && ampliaPiano(hPc)
                && giornale_prova::RiempiGiornale(giornale_prova::RigheAnno());
            anno->m_percorso = gPercorsoDati;
            anno->m_anno = gAnnoLavoro;
        } else if (anno->m_pronto && gPercorsoDati != anno->m_percorso) {
            gPercorsoDati = anno->m_percorso;
            gCodAzienda = QStringLiteral("AB");
            gAnnoLavoro = anno->m_anno;
            anno->m_pronto = VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz) == 0
                && VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc) == 0
                && VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr) == 0
                && VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt) == 0;
        }
        return anno->m_pronto ? anno.get() : nullptr;
    }

private:
    QTemporaryDir m_dir;
    QString m_percorso;
    QString m_anno;
    bool m_pronto = false;
};

void BM_Ricostruzione100000Righe5000Conti(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    if (!Anno::Corrente()) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    for (auto _ : st) {
        if (!RicostruisciProgressivi({})) {
            st.SkipWithError("the rebuild failed");
            break;
        }
    }
}
BENCHMARK(BM_Ricostruzione100000Righe5000Conti)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of the rebuild: each line of the year read once through SQLite alone, on the journal's
// date index from the year on as the rebuild reads it, and its amounts added to its account.
void BM_RicostruzioneNuda100000Righe5000Conti(benchmark::State& st)
{
    if (!Anno::Corrente()) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    const QByteArray file = (nomeArchivio(catalogo::mc) + QStringLiteral(".isd")).toUtf8();
    const QByteArray anno = gAnnoLavoro.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(
               db, "SELECT c1,c5,c6,c7 FROM dati WHERE k12>=?1 ORDER BY k12", -1, &s, nullptr)
            != SQLITE_OK) {
        st.SkipWithError("the journal could not be read");
        sqlite3_close(db);
        return;
    }
    struct Somme {
        double dare = 0;
        double avere = 0;
    };
    for (auto _ : st) {
        std::unordered_map<std::string, Somme> conti;
        std::string conto;
        sqlite3_bind_text(s, 1, anno.constData(), int(anno.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (sqlite3_column_bytes(s, 0) < 4 || std::string_view(data, 4) != anno.constData())
                continue;
            conto.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                sqlite3_column_bytes(s, 1));
            Somme& somme = conti[conto];
            somme.dare += sqlite3_column_double(s, 2);
            somme.avere += sqlite3_column_double(s, 3);
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(conti);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_RicostruzioneNuda100000Righe5000Conti)->Iterations(1)->Unit(benchmark::kMillisecond);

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
