// The rebuild of the progressives from a journal of 100,000 lines with charts of 1,000 to 50,000
// accounts, each beside the floor it cannot beat in the same run (SQLite alone: the four values of
// each line summed by account, then every chart entry's key, levels, nature and opening balance
// read and its three amounts rewritten in one transaction), and the update of a chart's opening
// balances from the previous year. Goals: the rebuild at most 1.5 times its floor at every size,
// its peak memory at 50,000 accounts within 50 MB of its peak at 1,000 (counter picco_MB); the
// update at 50,000 accounts at most 12 times its time at 5,000. The charts past 5,000 accounts
// run when ZELVO_BENCH_CONTI says up to how many (50000).

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/ricostruzione.h"
#include "fineanno/saldiiniziali.h"
#include "piattaforma/vmx.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The accounts from `da` to `a` - 1, a third of them income-statement entries.
bool ampliaPiano(qint32 h, int da, int a)
{
    vmx::InizioTransazione();
    for (int n = da; n < a; ++n) {
        RecPc r;
        r.descrizione = QStringLiteral("Voce %1").arg(n, 5, 10, QLatin1Char('0'));
        r.livello = QStringLiteral("s");
        r.natura = n % 3 ? QStringLiteral("p") : QStringLiteral("e");
        r.mastro = QStringLiteral("00001");
        r.conto = QStringLiteral("00005");
        r.saldo = 10.0 * n;
        VmxPut(h, chiavePc(10000 + n), r, 0);
    }
    return vmx::FineTransazione() == 0;
}

// The peak resident memory since the last call, in MB: the kernel's high-water mark, reset.
double piccoMemoria()
{
    double picco = 0;
    QFile stato(QStringLiteral("/proc/self/status"));
    if (stato.open(QIODevice::ReadOnly)) {
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:")) picco = riga.mid(6).trimmed().split(' ')[0].toDouble();
    }
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    if (azzera.open(QIODevice::WriteOnly)) azzera.write("5");
    return picco / 1024;
}

// The year both the rebuild and its floor go through, filled once for all their runs (the fill
// takes longer than either) and its chart grown as the sizes go up: the rebuild of an unchanged
// year gives the same values each time.
class Anno {
public:
    // The year as the current company with a chart of `conti` accounts beside the journal's, its
    // archives open again when another benchmark moved on to a company of its own; null when it
    // could not be prepared.
    static const Anno* Corrente(int conti)
    {
        static std::unique_ptr<Anno> anno;
        if (!anno) {
            anno = std::make_unique<Anno>();
            anno->m_pronto = giornale_prova::PreparaAzienda(anno->m_dir)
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
        // A chart only grows: the sizes run from the smallest up.
        if (anno->m_pronto && conti > anno->m_conti) {
            anno->m_pronto = ampliaPiano(hPc, anno->m_conti, conti);
            anno->m_conti = conti;
        }
        return anno->m_pronto && conti == anno->m_conti ? anno.get() : nullptr;
    }

private:
    QTemporaryDir m_dir;
    QString m_percorso;
    QString m_anno;
    int m_conti = 0;
    bool m_pronto = false;
};

void BM_Ricostruzione100000Righe(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    if (!Anno::Corrente(int(st.range(0)))) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    double picco = 0;
    for (auto _ : st) {
        st.PauseTiming();
        piccoMemoria();
        st.ResumeTiming();
        const bool ok = RicostruisciProgressivi({});
        st.PauseTiming();
        picco = std::max(picco, piccoMemoria());
        st.ResumeTiming();
        if (!ok) {
            st.SkipWithError("the rebuild failed");
            break;
        }
    }
    st.counters["picco_MB"] = picco;
}

// The floor of the rebuild: each line of the year read once through SQLite alone, on the journal's
// date index from the year on as the rebuild reads it, and its amounts added to its account; then
// every chart entry's key, levels, nature and opening balance read and its three amounts
// rewritten, in one transaction on a connection set up as the record manager sets up its own.
void BM_RicostruzioneNuda100000Righe(benchmark::State& st)
{
    if (!Anno::Corrente(int(st.range(0)))) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    sqlite3* giornale = nullptr;
    sqlite3* piano = nullptr;
    sqlite3_stmt* righe = nullptr;
    sqlite3_stmt* voci = nullptr;
    sqlite3_stmt* importi = nullptr;
    const QByteArray fileMc = (nomeArchivio(catalogo::mc) + QStringLiteral(".isd")).toUtf8();
    const QByteArray filePc = (nomeArchivio(catalogo::pc) + QStringLiteral(".isd")).toUtf8();
    const QByteArray anno = gAnnoLavoro.toUtf8();
    const bool aperti
        = sqlite3_open_v2(fileMc.constData(), &giornale, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(giornale, "SELECT c1,c5,c6,c7 FROM dati WHERE k12>=?1 ORDER BY k12",
               -1, &righe, nullptr)
            == SQLITE_OK
        && sqlite3_open_v2(filePc.constData(), &piano, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (aperti) vmx::ImpostaConnessione(piano);
    if (!aperti
        || sqlite3_prepare_v2(
               piano, "SELECT chiave,c6,c7,c8,c9,c17 FROM dati ORDER BY chiave", -1, &voci, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(
               piano, "UPDATE dati SET c10=?1,c11=?2,c12=?3 WHERE chiave=?4", -1, &importi, nullptr)
            != SQLITE_OK) {
        st.SkipWithError("the archives could not be read");
        for (sqlite3_stmt* s : { righe, voci, importi }) sqlite3_finalize(s);
        sqlite3_close(giornale);
        sqlite3_close(piano);
        return;
    }
    struct Somme {
        double dare = 0;
        double avere = 0;
    };
    struct Voce {
        std::string chiave, mastro, livello, natura, conto;
        double saldoiniz = 0;
    };
    const auto testo = [](sqlite3_stmt* s, int c) {
        return std::string(
            reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    for (auto _ : st) {
        std::unordered_map<std::string, Somme> conti;
        std::string conto;
        sqlite3_bind_text(righe, 1, anno.constData(), int(anno.size()), SQLITE_STATIC);
        while (sqlite3_step(righe) == SQLITE_ROW) {
            const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(righe, 0));
            if (sqlite3_column_bytes(righe, 0) < 4 || std::string_view(data, 4) != anno.constData())
                continue;
            conto = testo(righe, 1);
            Somme& somme = conti[conto];
            somme.dare += sqlite3_column_double(righe, 2);
            somme.avere += sqlite3_column_double(righe, 3);
        }
        sqlite3_reset(righe);

        sqlite3_exec(piano, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<Voce> lette;
        while (sqlite3_step(voci) == SQLITE_ROW)
            lette.push_back({ testo(voci, 0), testo(voci, 1), testo(voci, 2), testo(voci, 3),
                testo(voci, 5), sqlite3_column_double(voci, 4) });
        sqlite3_reset(voci);
        for (const Voce& v : lette) {
            const Somme somme = conti.count(v.chiave) ? conti[v.chiave] : Somme {};
            sqlite3_bind_double(importi, 1, somme.dare);
            sqlite3_bind_double(importi, 2, somme.avere);
            sqlite3_bind_double(importi, 3, v.saldoiniz + somme.dare - somme.avere);
            sqlite3_bind_text(importi, 4, v.chiave.data(), int(v.chiave.size()), SQLITE_STATIC);
            sqlite3_step(importi);
            sqlite3_reset(importi);
        }
        if (sqlite3_exec(piano, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            st.SkipWithError("the chart could not be written");
            break;
        }
        benchmark::DoNotOptimize(conti);
    }
    for (sqlite3_stmt* s : { righe, voci, importi }) sqlite3_finalize(s);
    sqlite3_close(giornale);
    sqlite3_close(piano);
}

// Each size's rebuild beside its floor, the sizes from the smallest up.
const bool kRicostruzioni = [] {
    for (const int conti : giornale_prova::DimensioniPiano({ 1000, 5000, 20000, 50000 })) {
        giornale_prova::Registra(
            "BM_Ricostruzione100000Righe", BM_Ricostruzione100000Righe, conti, 1);
        giornale_prova::Registra(
            "BM_RicostruzioneNuda100000Righe", BM_RicostruzioneNuda100000Righe, conti, 1);
    }
    return true;
}();

void BM_SaldiIniziali(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    const int conti = int(st.range(0));
    QTemporaryDir dir;
    const bool pronta = giornale_prova::PreparaAzienda(dir) && ampliaPiano(hPc, 0, conti)
        && CreaAnnoAzienda(gCodAzienda, annoPrecedente(gAnnoLavoro), false, [conti] {
               qint32 h = 0;
               const bool aperto = VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h) == 0;
               const bool ok = aperto && ampliaPiano(h, 0, conti);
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

const bool kSaldiIniziali = [] {
    for (const int conti : giornale_prova::DimensioniPiano({ 5000, 50000 }))
        giornale_prova::Registra("BM_SaldiIniziali", BM_SaldiIniziali, conti, 3);
    return true;
}();

} // namespace
