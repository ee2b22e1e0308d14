// The transfer of open items from a previous year whose journal holds 100,000 lines, every line
// on a customer account, half of its items open. Goal: at most 10 s a run.

#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "fineanno/nuovoanno.h"
#include "fineanno/trasferimento.h"
#include "piattaforma/vmx/vmx.h"

#include <QList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// In two registrations of three, each credit line joins the item of the debit line before it,
// which it balances: those items are closed, the single-line items of the others open.
bool chiudiPartite()
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    QList<QPair<QString, RecMc>> righe;
    QString valore, chiave;
    RecMc r;
    while (VmxGet(hMc, 0, 2, QString(), valore, chiave, r) == 0) righe.append({ chiave, r });
    vmx::InizioTransazione();
    int registrazione = -1;
    QString numreg;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        auto& [k, m] = righe[i];
        if (m.numreg != numreg) {
            numreg = m.numreg;
            ++registrazione;
        }
        if (registrazione % 3 == 0 || m.avere == 0 || i == 0) continue;
        m.partita = righe[i - 1].second.partita;
        VmxPut(hMc, k, m, 2);
    }
    const bool ok = vmx::FineTransazione() == 0;
    ChiudiMc();
    return ok;
}

// The next year, chosen as the company choice leaves it, with every test account a customer.
bool annoNuovo()
{
    const QString nuovo = AnnoSuccessivo(gAnnoLavoro);
    if (ApriNuovoAnno(nuovo, false) != EsitoNuovoAnno::Aperto) return false;
    VmxClose(hPc);
    VmxClose(hPr);
    VmxClose(hCt);
    gAnnoLavoro = nuovo;
    if (VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc) != 0
        || VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr) != 0
        || VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt) != 0)
        return false;
    vmx::InizioTransazione();
    for (int n = 0; n < giornale_prova::kConti; ++n) {
        QString valore, chiave;
        RecPc p;
        if (VmxGet(hPc, 0, 1, chiavePc(1000 + n), valore, chiave, p) != 0) return false;
        p.livello = QStringLiteral("c");
        VmxPut(hPc, chiave, p, 2);
    }
    return vmx::FineTransazione() == 0;
}

void BM_TrasferimentoPartite100000Righe(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const bool pronta = giornale_prova::PreparaAzienda(dir)
            && giornale_prova::RiempiGiornale(100000) && chiudiPartite() && annoNuovo();
        st.ResumeTiming();
        if (!pronta || TrasferisciPartiteAperte() != EsitoTrasferimento::Eseguito) {
            st.SkipWithError("the transfer failed");
            break;
        }
        st.PauseTiming();
        ApriMc();
        const qint64 righe = [] {
            qint64 n = 0;
            QString valore, chiave;
            RecMc r;
            while (VmxGet(hMc, 0, 2, QString(), valore, chiave, r) == 0) ++n;
            return n;
        }();
        ChiudiMc();
        st.counters["righe"] = double(righe);
        vmx::ChiudiTutto();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_TrasferimentoPartite100000Righe)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
