// One account card, and one statement in either mode, of 10,000 journal lines printed into the
// page model, from a journal of 100,000 lines over ten accounts. The lines come in partitas of
// two. And the card on the screen: its most lines of an account from a date.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "bilanci/estratto.h"
#include "bilanci/schedacontabile.h"
#include "bilanci/valuta.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/stampa.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten accounts by 10,000 lines make the journal of 100,000; the page checks and the day arithmetic
// below rest on the second number.
constexpr int kConti = 10;
constexpr int kRighePerConto = 10000;

bool crea(const Archivio& a)
{
    return VmxCreate(nomeArchivio(a), a.lunghezzaChiave, 0, 0, 0, QLatin1String(a.spec)) == 0;
}

// The company year with its chart and journal, written once.
bool prepara(QTemporaryDir& dir)
{
    // nomeArchivio() is given just the catalogue entry, so path, company and year are set before
    // the first archive is named.
    gPercorsoDati = dir.path() + QLatin1Char('/');
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    if (!crea(catalogo::pc) || !crea(catalogo::mc) || !crea(catalogo::ct)) return false;
    qint32 h = 0;
    if (VmxOpen(nomeArchivio(catalogo::pc), 0, 3, h) != 0) return false;
    for (int c = 0; c < kConti; ++c) {
        RecPc r;
        r.descrizione = QStringLiteral("Conto %1").arg(c);
        r.livello = QStringLiteral("c");
        r.saldoiniz = 1000000;
        // The accounts are 50 to 59; the benchmarks read number 55.
        VmxPut(h, chiavePc(50 + c), r, 1);
    }
    if (VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h) != 0) return false;
    vmx::InizioTransazione();
    const QDate inizio(2001, 1, 1);
    int n = 0;
    // The account changes fastest, so the lines of one account lie ten apart in the journal:
    // account 55 has registrations 6, 16, 26 and so on. Reading it means skipping through the
    // whole archive.
    for (int i = 0; i < kRighePerConto; ++i) {
        for (int c = 0; c < kConti; ++c) {
            RecMc r;
            r.datareg
                = inizio.addDays(i * 365 / kRighePerConto).toString(QStringLiteral("yyyyMMdd"));
            r.numdoc = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            r.datadoc = r.datareg;
            r.protocollo = QStringLiteral("%1").arg(i % 1000, 5, 10, QLatin1Char('0'));
            r.conto = chiavePc(50 + c);
            (i % 2 ? r.dare : r.avere) = 1000.0 * (i + 1);
            r.descrizione = QStringLiteral("Fattura numero %1").arg(i);
            // Account followed by date: BM_SchedaVideo builds its starting key in the same form.
            r.contodata = r.conto + r.datareg;
            r.partita
                = r.conto + r.datadoc + QStringLiteral("%1").arg(i / 2, 6, 10, QLatin1Char('0'));
            r.numreg = chiaveMc(++n);
            VmxPut(h, r.numreg, r, 1);
        }
    }
    return vmx::FineTransazione() == 0;
}

// Argument: 0 prints in lire, 1 in euro. The fixture is written before the loop; opening and
// closing the journal is timed with the print.
void BM_SchedaContabile(benchmark::State& st)
{
    QTemporaryDir dir;
    if (!prepara(dir)) {
        st.SkipWithError("fixture");
        return;
    }
    VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc);
    RecPc conto;
    QString valore, chiave;
    VmxGet(hPc, 0, 1, chiavePc(55), valore, chiave, conto);
    gRighePagina = 65;
    VsPrinter vs;
    const ValutaStampa& valuta = st.range(0) ? ValutaStampa::Euro() : ValutaStampa::Lire();
    gCambioEuro = 1936.27;
    for (auto _ : st) {
        vs.Azione(VsPrinter::InizioDoc);
        ApriMc();
        SchedaContabile scheda(
            vs, valuta, RecCt(), QStringLiteral("01/01/2001"), QStringLiteral("31/12/2001"));
        scheda.Stampa(conto, chiavePc(55));
        ChiudiMc();
        // Guards the timing: a card cut short would look fast, so too few pages count as an error.
        if (vs.NumeroPagine() < 300) st.SkipWithError("pages");
    }
    st.counters["pagine"] = vs.NumeroPagine();
    // Closes the archives before `dir` goes out of scope and deletes their files.
    vmx::ChiudiTutto();
}
BENCHMARK(BM_SchedaContabile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument: 0 open items, 1 history.
void BM_EstrattoConto(benchmark::State& st)
{
    QTemporaryDir dir;
    if (!prepara(dir)) {
        st.SkipWithError("fixture");
        return;
    }
    VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc);
    RecPc parte;
    QString valore, chiave;
    VmxGet(hPc, 0, 1, chiavePc(55), valore, chiave, parte);
    VsPrinter vs;
    const bool storico = st.range(0) == 1;
    // The page length depends on the mode, so it is set before the first document starts.
    vs.RighePagina(RigheMassimeEstratto(storico) - 4);
    for (auto _ : st) {
        vs.Azione(VsPrinter::InizioDoc);
        ApriMc();
        StampaEstratto(vs, ValutaStampa::Lire(), parte, chiavePc(55), storico);
        ChiudiMc();
        if (vs.NumeroPagine() < 100) st.SkipWithError("pages");
    }
    st.counters["pagine"] = vs.NumeroPagine();
    vmx::ChiudiTutto();
}
BENCHMARK(BM_EstrattoConto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument: the lines of the account from the date on (the listing reads 500 at most).
void BM_SchedaVideo(benchmark::State& st)
{
    QTemporaryDir dir;
    if (!prepara(dir)) {
        st.SkipWithError("fixture");
        return;
    }
    // Turns the wanted lines into whole days, so the count is approximate: 40 gives 1 day, a start
    // on 30 December and 54 lines (9946 to 9999). 10000 gives 365 days, which takes in the whole
    // year and leaves the limit of 500 to stop the reading.
    const int giorni = int(st.range(0)) * 365 / kRighePerConto;
    const QString inizio
        = QDate(2001, 12, 31).addDays(-giorni).toString(QStringLiteral("yyyyMMdd"));
    // Opened once outside the loop, unlike in the two prints, so that just the reading of the
    // lines is timed.
    ApriMc();
    qsizetype righe = 0;
    for (auto _ : st)
        righe = RigheScheda(hMc, chiavePc(55), chiavePc(55) + inizio, inizio, 500).size();
    ChiudiMc();
    if (righe == 0) st.SkipWithError("lines");
    st.counters["righe"] = double(righe);
    vmx::ChiudiTutto();
}
BENCHMARK(BM_SchedaVideo)->Arg(40)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
