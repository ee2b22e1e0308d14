// The annual customer and supplier lists, from the register read to the PDF written, on the bench
// company with a year of register lines: 24,000 in each register over the fixture's 200 accounts,
// each with a VAT number.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "giornale_prova.h"
#include "iva/liquidazione/ELF.h"
#include "iva/liquidazione/elc.h"
#include "piattaforma/stampa/oggettostampante.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/stampa.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the whole run of the two list windows against one shared company. The first call of
// azienda() builds the fixture: a prepared data directory, VAT numbers on the accounts, and the
// supplier and customer registers filled in one transaction. Each iteration of stampa() then
// creates a window, enters a code and presses its command button, and the page count is read from
// the global Printer(). The building falls before the timed loop, and a fixture that failed skips
// the benchmark.
constexpr int kRighe = 24000;

class Azienda {
public:
    Azienda()
        : m_casaPrecedente(qgetenv("HOME"))
    {
        // A failure here leaves m_pronta false and HOME untouched; stampa() then reports an error
        // instead of timing an empty company.
        if (!giornale_prova::PreparaAzienda(m_dati)) return;
        qputenv("HOME", m_casa.path().toUtf8());
        stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rDataz.partitaiva = QStringLiteral("11111111111");
        vmx::InizioTransazione();
        for (int n = 0; n < giornale_prova::kConti; ++n) {
            RecPc r;
            QString valore, chiave;
            // The record is read first so that the put changes only the VAT number and keeps the
            // account's other fields; n = 7 gives 00000000007.
            VmxGet(hPc, 0, 1, chiavePc(1000 + n), valore, chiave, r);
            r.partitaiva = QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0'));
            VmxPut(hPc, chiavePc(1000 + n), r, 2);
        }
        qint32 ia = 0, iv = 0;
        VmxOpen(nomeArchivio(catalogo::ia), 0, 3, ia);
        VmxOpen(nomeArchivio(catalogo::iv), 0, 3, iv);
        for (int i = 0; i < kRighe; ++i) {
            const QString parte = chiavePc(1000 + i % giornale_prova::kConti);
            // Days stop at 28, so the date is valid in every month. One line in ten falls in the
            // previous year: i = 31 gives 04/08 of the working year, i = 30 gives 03/07 of the
            // year before.
            const QString data = QStringLiteral("%1/%2/%3")
                                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i % 10 ? gAnnoLavoro.toInt() : gAnnoLavoro.toInt() - 1);
            const QString codice = i % 7 ? QStringLiteral("20") : QStringLiteral("08");
            RecIa a;
            a.mese = data.mid(3, 2);
            a.numdoc = QString::number(i / 3);
            a.datadoc = data;
            a.fornitore = parte;
            a.imponibile = 1000.0 * (i % 500 + 1);
            a.codiva = codice;
            a.aliquota = QStringLiteral(" 20");
            a.importoiva = a.imponibile / 5;
            a.registro = QStringLiteral("1");
            VmxPut(ia, chiaveStr(i + 1), a, 0);
            RecIv v;
            v.mese = a.mese;
            v.numdoc = a.numdoc;
            v.datadoc = data;
            v.cliente = parte;
            v.imponibile = a.imponibile;
            v.codiva = codice;
            v.aliquota = a.aliquota;
            v.importoiva = a.importoiva;
            v.registro = a.registro;
            VmxPut(iv, chiaveStr(i + 1), v, 0);
        }
        m_pronta = vmx::FineTransazione() == 0;
        VmxClose(ia);
        VmxClose(iv);
    }
    ~Azienda()
    {
        // Closes the archives while their directory still exists: m_dati and m_casa are removed
        // only after this body ends.
        vmx::ChiudiTutto();
        stampanti::prova::Ripristina();
        qputenv("HOME", m_casaPrecedente);
    }
    bool pronta() const { return m_pronta; }

private:
    QTemporaryDir m_dati;
    QTemporaryDir m_casa;
    QByteArray m_casaPrecedente;
    bool m_pronta = false;
};

Azienda& azienda()
{
    static std::unique_ptr<Azienda> a;
    if (!a) a = std::make_unique<Azienda>();
    return *a;
}

template <class Finestra> void stampa(benchmark::State& st)
{
    if (!azienda().pronta()) {
        st.SkipWithError("fixture");
        return;
    }
    for (auto _ : st) {
        auto* w = new Finestra;
        w->Text1->setText(QStringLiteral("08"));
        w->Command1_Click();
        // No event loop runs here, so deferred deletions are delivered by hand; otherwise windows
        // that ask to be deleted later would pile up across iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(Printer().NumeroPagine());
    }
    st.counters["pagine"] = Printer().NumeroPagine();
}

void BM_AllegatoFornitori(benchmark::State& st)
{
    stampa<ELF>(st);
}
BENCHMARK(BM_AllegatoFornitori)->Unit(benchmark::kMillisecond);

void BM_AllegatoClienti(benchmark::State& st)
{
    stampa<elc>(st);
}
BENCHMARK(BM_AllegatoClienti)->Unit(benchmark::kMillisecond);

} // namespace
