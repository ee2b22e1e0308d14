// The rebuild of the progressives beside the floor it cannot beat, both timed in one process turn
// by turn (CPU ms each, and their ratio as the counter `rapporto`): journals of 100,000 lines with
// the sample chart of some 200 accounts and with charts of 1,000 to 50,000 accounts, and one of
// 20,000 lines with 20,000 accounts, where the chart is most of the job. The floor is SQLite alone:
// the four values of each line of the year summed by account, then every chart entry's key, levels,
// nature and opening balance read and its three amounts rewritten in the table's order in one
// transaction, with the page cache and sync of the rebuild's unit of work (over the sample chart
// the lines alone). Each run starts from a chart whose amounts are all wrong (made so untimed), so
// that the rebuild rewrites every entry as its floor does: the counters `scritti` and
// `pavimento_scritti` say how many each rewrote. Goals: the rebuild at most 1.3 times its floor
// from 5,000 accounts up and 1.5 times the pass over the lines on the sample chart, its peak memory
// at 50,000 accounts within 50 MB of its peak at 1,000 (counter picco_MB). Also the update of a
// chart's opening balances from the previous year, at 50,000 accounts at most 12 times its time at
// 5,000. The charts past 5,000 accounts run when ZELVO_BENCH_CONTI says up to how many (50000).

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/ricostruzione.h"
#include "fineanno/saldiiniziali.h"
#include "piattaforma/vmx/vmx.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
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

// This thread's CPU time in ms: the rebuild and its floor run on it alone.
double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The chart's file on a connection of this benchmark's own, set up as the record manager sets up
// its own, or, for a rewrite of the whole chart, as it sets up a unit of work's: the rebuild's.
bool apriPiano(sqlite3*& db, bool comeUnita)
{
    const QByteArray file = (nomeArchivio(catalogo::pc) + QStringLiteral(".isd")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    vmx::ImpostaConnessione(db);
    if (comeUnita) vmx::ImpostaConnessioneUnita(db);
    return true;
}

// A year both the rebuild and its floor go through, one for each length of journal, filled once
// for all their runs (the fill takes longer than either) and its chart grown as the sizes go up:
// the rebuild of an unchanged year gives the same values each time.
class Anno {
public:
    // The year of `righe` journal lines as the current company with a chart of `conti` accounts
    // beside the journal's, its archives open again when another benchmark moved on to a company
    // of its own; null when it could not be prepared.
    static const Anno* Corrente(int righe, int conti)
    {
        static std::map<int, std::unique_ptr<Anno>> anni;
        std::unique_ptr<Anno>& anno = anni[righe];
        if (!anno) {
            anno = std::make_unique<Anno>();
            anno->m_pronto = giornale_prova::PreparaAzienda(anno->m_dir)
                && giornale_prova::RiempiGiornale(righe);
            anno->m_percorso = gPercorsoDati;
            anno->m_anno = gAnnoLavoro;
        } else if (anno->m_pronto && gPercorsoDati != anno->m_percorso) {
            vmx::ChiudiTutto();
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

// The floor of the rebuild: each line of the year read once through SQLite alone, on the journal's
// date index from the year on as the rebuild reads it, and its amounts added to its account; then,
// unless only the lines are asked, every chart entry's key, levels, nature and opening balance read
// and its three amounts rewritten in the table's order, in one transaction on a connection set up
// as the record manager sets up the rebuild's unit of work.
class Pavimento {
public:
    explicit Pavimento(bool conPiano)
        : m_conPiano(conPiano)
    {
        const QByteArray fileMc = (nomeArchivio(catalogo::mc) + QStringLiteral(".isd")).toUtf8();
        m_anno = gAnnoLavoro.toUtf8();
        m_pronto = sqlite3_open_v2(fileMc.constData(), &m_giornale, SQLITE_OPEN_READONLY, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(m_giornale,
                   "SELECT c1,c5,c6,c7 FROM dati WHERE k12>=?1 ORDER BY k12", -1, &m_righe, nullptr)
                == SQLITE_OK
            && apriPiano(m_piano, true)
            && sqlite3_prepare_v2(m_piano, "SELECT chiave,c6,c7,c8,c9,c17 FROM dati ORDER BY seq",
                   -1, &m_voci, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(m_piano, "UPDATE dati SET c10=?1,c11=?2,c12=?3 WHERE chiave=?4",
                   -1, &m_importi, nullptr)
                == SQLITE_OK;
    }
    ~Pavimento()
    {
        for (sqlite3_stmt* s : { m_righe, m_voci, m_importi }) sqlite3_finalize(s);
        sqlite3_close(m_giornale);
        sqlite3_close(m_piano);
    }
    Pavimento(const Pavimento&) = delete;
    Pavimento& operator=(const Pavimento&) = delete;

    bool pronto() const { return m_pronto; }

    bool giro()
    {
        std::unordered_map<std::string, Somme> conti;
        std::string conto;
        sqlite3_bind_text(m_righe, 1, m_anno.constData(), int(m_anno.size()), SQLITE_STATIC);
        while (sqlite3_step(m_righe) == SQLITE_ROW) {
            const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_righe, 0));
            if (sqlite3_column_bytes(m_righe, 0) < 4
                || std::string_view(data, 4) != m_anno.constData())
                continue;
            conto = testo(m_righe, 1);
            Somme& somme = conti[conto];
            somme.dare += sqlite3_column_double(m_righe, 2);
            somme.avere += sqlite3_column_double(m_righe, 3);
        }
        sqlite3_reset(m_righe);
        benchmark::DoNotOptimize(conti);
        if (!m_conPiano) return true;

        sqlite3_exec(m_piano, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<Voce> lette;
        while (sqlite3_step(m_voci) == SQLITE_ROW)
            lette.push_back({ testo(m_voci, 0), testo(m_voci, 1), testo(m_voci, 2),
                testo(m_voci, 3), testo(m_voci, 5), sqlite3_column_double(m_voci, 4) });
        sqlite3_reset(m_voci);
        for (const Voce& v : lette) {
            const Somme somme = conti.count(v.chiave) ? conti[v.chiave] : Somme {};
            sqlite3_bind_double(m_importi, 1, somme.dare);
            sqlite3_bind_double(m_importi, 2, somme.avere);
            sqlite3_bind_double(m_importi, 3, v.saldoiniz + somme.dare - somme.avere);
            sqlite3_bind_text(m_importi, 4, v.chiave.data(), int(v.chiave.size()), SQLITE_STATIC);
            sqlite3_step(m_importi);
            sqlite3_reset(m_importi);
        }
        return sqlite3_exec(m_piano, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    struct Somme {
        double dare = 0;
        double avere = 0;
    };
    struct Voce {
        std::string chiave, mastro, livello, natura, conto;
        double saldoiniz = 0;
    };
    static std::string testo(sqlite3_stmt* s, int c)
    {
        return std::string(
            reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    }

    bool m_conPiano;
    bool m_pronto = false;
    QByteArray m_anno;
    sqlite3* m_giornale = nullptr;
    sqlite3* m_piano = nullptr;
    sqlite3_stmt* m_righe = nullptr;
    sqlite3_stmt* m_voci = nullptr;
    sqlite3_stmt* m_importi = nullptr;
};

// The chart's three amounts made wrong before each timed run, so that the run rewrites every entry
// it reaches instead of finding it right and writing nothing (SQLite leaves a page unwritten when a
// rewrite gives it the same bytes); afterwards, how many entries the run rewrote. Half a lira is an
// amount no run leaves: amounts are whole lire.
class ImportiSbagliati {
public:
    ImportiSbagliati()
    {
        m_pronto = apriPiano(m_piano, false)
            && sqlite3_prepare_v2(
                   m_piano, "UPDATE dati SET c10=-0.5,c11=-0.5,c12=-0.5", -1, &m_sbaglia, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(m_piano,
                   "SELECT count(*) FROM dati WHERE c10<>-0.5 OR c11<>-0.5 OR c12<>-0.5", -1,
                   &m_contaRiscritte, nullptr)
                == SQLITE_OK
            && sqlite3_exec(
                   m_piano, "SELECT count(*) FROM dati",
                   [](void* voci, int, char** valori, char**) {
                       *static_cast<int*>(voci) = std::atoi(valori[0]);
                       return 0;
                   },
                   &m_voci, nullptr)
                == SQLITE_OK;
    }
    ~ImportiSbagliati()
    {
        for (sqlite3_stmt* s : { m_sbaglia, m_contaRiscritte }) sqlite3_finalize(s);
        sqlite3_close(m_piano);
    }
    ImportiSbagliati(const ImportiSbagliati&) = delete;
    ImportiSbagliati& operator=(const ImportiSbagliati&) = delete;

    bool pronto() const { return m_pronto; }
    int voci() const { return m_voci; }

    bool sbaglia()
    {
        const bool ok = sqlite3_step(m_sbaglia) == SQLITE_DONE;
        sqlite3_reset(m_sbaglia);
        return ok;
    }
    // Adds the entries rewritten since sbaglia() to `somma`; false when the chart could not be
    // read.
    bool contaRiscritte(double& somma)
    {
        const bool letto = sqlite3_step(m_contaRiscritte) == SQLITE_ROW;
        if (letto) somma += sqlite3_column_int(m_contaRiscritte, 0);
        sqlite3_reset(m_contaRiscritte);
        return letto;
    }

private:
    bool m_pronto = false;
    int m_voci = 0;
    sqlite3* m_piano = nullptr;
    sqlite3_stmt* m_sbaglia = nullptr;
    sqlite3_stmt* m_contaRiscritte = nullptr;
};

// The rebuild over `righe` lines and `conti` accounts beside the sample chart's, and its floor
// (over the sample chart alone, the pass over the lines), turn by turn, each first in every other
// turn, each from a chart whose amounts are all wrong: the time reported is the rebuild's, and the
// counters `scritti` and `pavimento_scritti` tell how many entries each rewrote per turn, out of
// the chart's `voci`.
void BM_Ricostruzione(benchmark::State& st, int righe, int conti)
{
    giornale_prova::NessunBox silenzio;
    if (!Anno::Corrente(righe, conti)) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    Pavimento pavimento(conti > 0);
    ImportiSbagliati importi;
    if (!pavimento.pronto() || !importi.pronto()) {
        st.SkipWithError("the archives could not be read");
        return;
    }
    double picco = 0;
    double ricostruzione = 0;
    double pavimentoMs = 0;
    double scritti = 0;
    double pavimentoScritti = 0;
    int giri = 0;
    const auto pavimentoMisurato = [&] {
        if (!importi.sbaglia()) return false;
        const double t = cpuMs();
        const bool ok = pavimento.giro();
        pavimentoMs += cpuMs() - t;
        return ok && importi.contaRiscritte(pavimentoScritti);
    };
    for (auto _ : st) {
        st.PauseTiming();
        const bool primaIlPavimento = giri % 2 == 1;
        if ((primaIlPavimento && !pavimentoMisurato()) || !importi.sbaglia()) {
            st.SkipWithError("the chart could not be read or written");
            break;
        }
        piccoMemoria();
        st.ResumeTiming();
        const double t = cpuMs();
        const bool ok = RicostruisciProgressivi({});
        ricostruzione += cpuMs() - t;
        st.PauseTiming();
        picco = std::max(picco, piccoMemoria());
        const bool contati = importi.contaRiscritte(scritti);
        const bool pavimentoOk = primaIlPavimento || pavimentoMisurato();
        st.ResumeTiming();
        ++giri;
        if (!ok || !contati || !pavimentoOk) {
            st.SkipWithError(ok ? "the chart could not be read or written" : "the rebuild failed");
            break;
        }
    }
    st.counters["picco_MB"] = picco;
    st.counters["voci"] = importi.voci();
    if (giri > 0) {
        st.counters["ricostruzione_ms"] = ricostruzione / giri;
        st.counters["pavimento_ms"] = pavimentoMs / giri;
        st.counters["rapporto"] = ricostruzione / pavimentoMs;
        st.counters["scritti"] = scritti / giri;
        st.counters["pavimento_scritti"] = pavimentoScritti / giri;
    }
}

void registra(const std::string& nome, int righe, int conti, int giri)
{
    benchmark::RegisterBenchmark(nome.c_str(), BM_Ricostruzione, righe, conti)
        ->Iterations(giri)
        ->Unit(benchmark::kMillisecond);
}

// The sizes from the smallest up, the longer journal first.
const bool kRicostruzioni = [] {
    const int righe = giornale_prova::RigheAnno();
    const std::string nome = "BM_Ricostruzione" + std::to_string(righe) + "Righe";
    registra(nome + "/piano_di_prova", righe, 0, 5);
    for (const int conti : giornale_prova::DimensioniPiano({ 1000, 5000, 20000, 50000 }))
        registra(nome + "/conti:" + std::to_string(conti), righe, conti, conti < 20000 ? 5 : 3);
    for (const int conti : giornale_prova::DimensioniPiano({ 20000 }))
        registra("BM_Ricostruzione20000Righe/conti:" + std::to_string(conti), 20000, conti, 5);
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
