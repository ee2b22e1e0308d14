// The balance sheet from the chart of accounts and from the journal, into the page model, on a
// chart of 5,000 accounts and a journal of 100,000 lines, in lire and in euro; and from the
// journal of a year written in date order by the registration writer (100,000 lines, or what
// ZELVO_BENCH_RIGHE says). Goals from the journal: at most 300 ms, and 400 ms on the written year.

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "bilanci/bilancio.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/stampa.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kConti = 5000;
constexpr int kRighe = 100000;

// A company year with conti of 40 sub-accounts each, half of them balance-sheet accounts and
// half income-statement ones, 400 customers under "00005", and journal lines spread over the
// sub-accounts and the customers through the year.
class Azienda {
public:
    Azienda()
    {
        gPercorsoDati = m_dati.path() + QLatin1Char('/');
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("2001");
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        for (const Archivio* a : { &catalogo::pc, &catalogo::mc })
            VmxCreate(nomeArchivio(*a), a->lunghezzaChiave, 0, 0, 0, QLatin1String(a->spec));
        VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc);
        VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMc);

        vmx::InizioTransazione();
        conto(5, QStringLiteral("000010000500000"), QStringLiteral("cc"), QStringLiteral("p"));
        conto(6, QStringLiteral("000020000600000"), QStringLiteral("cc"), QStringLiteral("p"));
        conto(7, QStringLiteral("000020000700000"), QStringLiteral("cc"), QStringLiteral("p"));
        int numero = 10;
        for (int c = 0; numero < kConti; ++c) {
            const int cc = numero++;
            const QString natura = c % 2 ? QStringLiteral("e") : QStringLiteral("p");
            const QString mastro = c % 2 ? QStringLiteral("00002") : QStringLiteral("00001");
            conto(
                cc, mastro + chiavePc(cc) + QStringLiteral("00000"), QStringLiteral("cc"), natura);
            for (int s = 0; s < 40 && numero < kConti - 400; ++s, ++numero) {
                m_sottoconti.push_back(numero);
                conto(
                    numero, mastro + chiavePc(cc) + chiavePc(numero), QStringLiteral("s"), natura);
            }
            if (numero >= kConti - 400) break;
        }
        for (; numero < kConti; ++numero) {
            m_sottoconti.push_back(numero);
            conto(numero, QStringLiteral("0000100005") + chiavePc(numero), QStringLiteral("c"),
                QStringLiteral("p"));
        }
        for (int n = 1; n <= kRighe; ++n) {
            RecMc r;
            r.conto = chiavePc(m_sottoconti[size_t(n) % m_sottoconti.size()]);
            r.datareg = QStringLiteral("2001%1%2")
                            .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            (n % 2 ? r.dare : r.avere) = 1000.0 * (n % 97 + 1);
            r.contodata = r.conto + r.datareg;
            r.numreg = chiaveMc(n);
            r.datanumero = r.datareg + r.numreg.right(6);
            r.tipo = QStringLiteral("mg");
            VmxPut(hMc, chiaveMc(n), r, 1);
        }
        vmx::FineTransazione();
    }
    ~Azienda() { vmx::ChiudiTutto(); }

private:
    static void conto(
        int numero, const QString& codice, const QString& livello, const QString& natura)
    {
        RecPc r;
        r.descrizione = QStringLiteral("Conto %1").arg(numero);
        r.codice = codice;
        r.mastro = codice.left(5);
        r.conto = codice.mid(5, 5);
        r.livello = livello;
        r.natura = natura;
        r.saldo = (numero % 2 ? 1 : -1) * 1000.0 * numero;
        VmxPut(hPc, chiavePc(numero), r, 1);
    }

    QTemporaryDir m_dati;
    std::vector<int> m_sottoconti;
};

Azienda& azienda()
{
    static std::unique_ptr<Azienda> a;
    if (!a) a = std::make_unique<Azienda>();
    return *a;
}

void bilancio(
    benchmark::State& st, FonteBilancio fonte, const ValutaStampa& valuta = ValutaStampa::Lire())
{
    azienda();
    gCambioEuro = 1936.27;
    VsPrinter vs;
    TabellaBilancio tabella;
    for (auto _ : st) {
        vs.Azione(VsPrinter::InizioDoc);
        StampaBilancio(vs, tabella, fonte, QStringLiteral("31/12/2001"), valuta);
        benchmark::DoNotOptimize(vs.NumeroPagine());
    }
}

void BM_BilancioDalPiano(benchmark::State& st)
{
    bilancio(st, FonteBilancio::PianoDeiConti);
}
BENCHMARK(BM_BilancioDalPiano)->Unit(benchmark::kMillisecond);

void BM_BilancioDaiMovimenti(benchmark::State& st)
{
    bilancio(st, FonteBilancio::Movimenti);
}
BENCHMARK(BM_BilancioDaiMovimenti)->Unit(benchmark::kMillisecond);

void BM_BilancioDalPianoInEuro(benchmark::State& st)
{
    bilancio(st, FonteBilancio::PianoDeiConti, ValutaStampa::Euro());
}
BENCHMARK(BM_BilancioDalPianoInEuro)->Unit(benchmark::kMillisecond);

void BM_BilancioDaiMovimentiInEuro(benchmark::State& st)
{
    bilancio(st, FonteBilancio::Movimenti, ValutaStampa::Euro());
}
BENCHMARK(BM_BilancioDaiMovimentiInEuro)->Unit(benchmark::kMillisecond);

// Written as the journal is, its lines are stored by number and date, not by account.
void BM_BilancioDaiMovimentiGiornale100000Righe(benchmark::State& st)
{
    giornale_prova::NessunBox nessunBox;
    QTemporaryDir dir;
    if (!giornale_prova::PreparaAzienda(dir)
        || !giornale_prova::RiempiGiornale(giornale_prova::RigheAnno())) {
        st.SkipWithError("the journal could not be filled");
        return;
    }
    ApriMc();
    const QString data = QStringLiteral("31/12/") + gAnnoLavoro;
    VsPrinter vs;
    TabellaBilancio tabella;
    int pagine = 0;
    for (auto _ : st) {
        vs.Azione(VsPrinter::InizioDoc);
        StampaBilancio(vs, tabella, FonteBilancio::Movimenti, data, ValutaStampa::Lire());
        pagine = vs.NumeroPagine();
    }
    ChiudiMc();
    vmx::ChiudiTutto();
    st.counters["pagine"] = pagine;
}
BENCHMARK(BM_BilancioDaiMovimentiGiornale100000Righe)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
