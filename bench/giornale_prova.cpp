/*
 * Builds a temporary company and writes its journal through primanota::Registra, so that
 * benchmarks read records made by the program's own code. PreparaAzienda has to run first: it sets
 * the company and year globals and opens the archives. RiempiGiornale then saves batches of
 * movements with RegistraMovimento, which names its accounts by the descriptions PreparaAzienda
 * stored. Environment variables can change the sizes used.
 */
#include "giornale_prova.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/globali.h"
#include "archivio/installazione.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/generici/movimento.h"
#include "primanota/registrazione.h"

#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace giornale_prova {

QString DescrizioneConto(int n)
{
    return QStringLiteral("Conto di prova %1").arg(n, 4, 10, QLatin1Char('0'));
}

bool PreparaAzienda(const QTemporaryDir& dir)
{
    // CreaInstallazione returns an empty text on success.
    if (!CreaInstallazione(dir.path()).isEmpty()) return false;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QString::number(orologio::Oggi().year());
    if (VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz) != 0) return false;
    if (VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc) != 0) return false;
    if (VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr) != 0) return false;
    if (VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt) != 0) return false;
    vmx::InizioTransazione();
    for (int n = 0; n < kConti; ++n) {
        RecPc r;
        r.descrizione = DescrizioneConto(n);
        r.livello = QStringLiteral("s");
        r.natura = QStringLiteral("p");
        r.mastro = QStringLiteral("00001");
        r.conto = QStringLiteral("00005");
        const QString chiave = chiavePc(1000 + n);
        // The composite keys are built from the fields set above, so they come after them.
        r.codice = codice(r.mastro, r.conto, chiave);
        r.chiavetipo = chiavetipo(r.livello, r.descrizione);
        r.chiavegruppo = chiavegruppo(r.livello, r.descrizione);
        VmxPut(hPc, chiave, r, 1);
    }
    return vmx::FineTransazione() == 0;
}

bool RegistraMovimento(int primo, int mese, const QString& descrizione)
{
    std::array<QString, generici::kVoci> conto, agg;
    std::array<double, generici::kVoci> dare {}, avere {};
    for (int e = 0; e < kRigheRegistrazione; ++e) {
        // Accounts wrap at the end of the range: from primo 195 the lines use 195 to 199, then 0
        // to 4.
        conto[e] = DescrizioneConto((primo + e) % kConti);
        agg[e] = QStringLiteral("riga %1").arg(e + 1);
        // Debits on the even rows, each followed by the credit that balances it.
        (e % 2 == 0 ? dare : avere)[e] = 1000.0 * (e / 2 + 1);
    }
    const QString data = QStringLiteral("15/%1/").arg(mese, 2, 10, QLatin1Char('0')) + gAnnoLavoro;
    // Keeps the number between 1 and 999,999: primo 0 gives 1, and 999,999 gives 1 again.
    const generici::Testata t { data, QString::number(primo % 999999 + 1), data, descrizione };
    primanota::Registrazione r
        = generici::RegistrazioneGenerica(t, conto, agg, dare, avere, generici::kPosizioniMCMG);
    return primanota::Registra(r).riuscita;
}

int RigheAnno()
{
    const int righe = qEnvironmentVariableIntValue("ZELVO_BENCH_RIGHE");
    return righe > 0 ? righe : 100000;
}

bool RiempiGiornale(int righe, const QString& descrizione)
{
    constexpr int kPerUnita = 500;
    // Lines beyond a whole registration are dropped: 100,005 lines make 10,000 registrations.
    const int registrazioni = righe / kRigheRegistrazione;
    for (int fatte = 0; fatte < registrazioni;) {
        // Registrations begun inside this unit join it: one commit for many.
        vmx::InizioTransazione();
        bool ok = true;
        // Spreads the registrations evenly over the months: of 10,000, number 833 is still in
        // month 1, 834 opens month 2 and 9,999 falls in month 12. After a failure the rest of the
        // batch is skipped.
        for (int i = 0; i < kPerUnita && fatte < registrazioni; ++i, ++fatte)
            ok = ok
                && RegistraMovimento(
                    fatte * kRigheRegistrazione, fatte * 12 / registrazioni + 1, descrizione);
        // FineTransazione is tested first so that the unit is closed even when a movement failed.
        if (vmx::FineTransazione() != 0 || !ok) return false;
    }
    return true;
}

std::vector<int> DimensioniPiano(std::initializer_list<int> tutte)
{
    // The variable can only raise the limit; unset or below 5,000, it leaves 5,000.
    const int limite = std::max(qEnvironmentVariableIntValue("ZELVO_BENCH_CONTI"), 5000);
    std::vector<int> scelte;
    for (const int n : tutte)
        if (n <= limite) scelte.push_back(n);
    return scelte;
}

void Registra(const char* nome, void (*corpo)(benchmark::State&), int conti, int giri)
{
    benchmark::RegisterBenchmark(nome, corpo)
        ->Arg(conti)
        ->ArgName("conti")
        ->Iterations(giri)
        ->Unit(benchmark::kMillisecond);
}

} // namespace giornale_prova
