// The periodic, the annual and the single-register VAT settlement, from the first register read
// to the PDF written, on the bench company with the year of the journal fixture's registrations
// written as invoices: 10,000 registrations, half sales and half purchase invoices of two VAT
// lines each, over the seeded codes and registers 1 to 3, and a receipts line a day.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "giornale_prova.h"
#include "iva/liquidazione/LIQIVA.h"
#include "iva/liquidazione/LIQIVA1.h"
#include "iva/liquidazione/LIQIVASR.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the settlement windows on one company, built at the first call of azienda() and kept for
// all the benchmarks here. Its constructor sets the print globals and fills the purchase, sales
// and receipts registers through riga(), in one transaction. liquida() drives the periodic and
// single-register windows by checking their period buttons and pressing the command; the annual
// window has its own loop. Results are read from the printer held by ANTEP, which stays readable
// after the window is gone.
constexpr int kRegistrazioni = 10000;
const char* const kCodici[] = { "22", "10", "4", "N4", "I2" };

// Appends one register line and advances the caller's counter, so each archive needs its own n,
// starting at 0. The register is taken before the increment and the key after it: the first line
// gets register 1 and key 1, the second register 2 and key 2. The tax is a fifth of the amount
// whatever the rate in the code, except for codes starting with N, which carry none.
template <class Rec> void riga(qint32 h, int& n, int mese, const char* codice, double imponibile)
{
    Rec r;
    r.mese = QString::number(mese).rightJustified(2, QLatin1Char('0'));
    r.codiva = QString::fromLatin1(codice);
    r.imponibile = imponibile;
    r.importoiva = codice[0] == 'N' ? 0 : imponibile / 5;
    r.registro = QString::number(n % 3 + 1);
    VmxPut(h, chiaveStr(++n), r, 0);
}

class Azienda {
public:
    Azienda()
        : m_casaPrecedente(qgetenv("HOME"))
    {
        if (!giornale_prova::PreparaAzienda(m_dati)) return;
        qputenv("HOME", m_casa.path().toUtf8());
        stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
        // This handle stays open for the settlements, unlike the three register handles below, and
        // is closed by ChiudiTutto() in the destructor.
        if (VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva) != 0) return;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        gRighePagina = 65;
        const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
        // gMesi is filled from index 1, so that a month number indexes it directly.
        for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
        vmx::InizioTransazione();
        qint32 ia = 0, iv = 0, ic = 0;
        VmxOpen(nomeArchivio(catalogo::ia), 0, 3, ia);
        VmxOpen(nomeArchivio(catalogo::iv), 0, 3, iv);
        VmxOpen(nomeArchivio(catalogo::ic), 0, 3, ic);
        int nIa = 0, nIv = 0, nIc = 0;
        for (int i = 0; i < kRegistrazioni; ++i) {
            // Integer division spreads the registrations evenly in month order: i = 833 still
            // gives 1, i = 834 gives 2 and i = 9999 gives 12.
            const int mese = i * 12 / kRegistrazioni + 1;
            const double imponibile = 1000.0 * (i % 500 + 1);
            for (int k = 0; k < 2; ++k) {
                // The two lines of a registration take neighbouring codes, wrapping at the end: i
                // = 4 gives I2 and then 22.
                const char* codice = kCodici[(i + k) % 5];
                if (i % 2)
                    riga<RecIa>(ia, nIa, mese, codice, imponibile);
                else
                    riga<RecIv>(iv, nIv, mese, codice, imponibile);
            }
        }
        // Months here are equal twelfths of 365 days, not calendar months: day 60 still gives 2,
        // day 61 gives 3.
        for (int g = 0; g < 365; ++g) riga<RecIc>(ic, nIc, g * 12 / 365 + 1, "10", 250000);
        m_pronta = vmx::FineTransazione() == 0;
        VmxClose(ia);
        VmxClose(iv);
        VmxClose(ic);
    }
    ~Azienda()
    {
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

// A trial settlement printed at once: the window's whole run (the single-register one settles
// register 1).
template <class Finestra> void liquida(benchmark::State& st, bool trimestrale)
{
    if (!azienda().pronta()) {
        st.SkipWithError("fixture");
        return;
    }
    for (auto _ : st) {
        auto* w = new Finestra;
        w->mese[12]->setChecked(true);
        if (trimestrale) {
            w->Option2->setChecked(true);
            w->trim[4]->setChecked(true);
        }
        w->Command1_Click();
        // Runs the deletions the window has deferred, since no event loop is active between
        // iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(ANTEP::Istanza().vsPrinter->NumeroPagine());
    }
    st.counters["righe"] = static_cast<double>(ANTEP::Istanza().vsPrinter->TestoPagina(1).size());
}

void BM_LiquidazioneMensile(benchmark::State& st)
{
    liquida<LIQIVA>(st, false);
}
BENCHMARK(BM_LiquidazioneMensile)->Unit(benchmark::kMillisecond);

void BM_LiquidazioneQuartoTrimestre(benchmark::State& st)
{
    liquida<LIQIVA>(st, true);
}
BENCHMARK(BM_LiquidazioneQuartoTrimestre)->Unit(benchmark::kMillisecond);

void BM_LiquidazioneRegistroDicembre(benchmark::State& st)
{
    liquida<LIQIVASR>(st, false);
}
BENCHMARK(BM_LiquidazioneRegistroDicembre)->Unit(benchmark::kMillisecond);

void BM_LiquidazioneRegistroQuartoTrimestre(benchmark::State& st)
{
    liquida<LIQIVASR>(st, true);
}
BENCHMARK(BM_LiquidazioneRegistroQuartoTrimestre)->Unit(benchmark::kMillisecond);

// The annual settlement printed at once: every line of the year's three registers.
void BM_LiquidazioneAnnuale(benchmark::State& st)
{
    if (!azienda().pronta()) {
        st.SkipWithError("fixture");
        return;
    }
    for (auto _ : st) {
        auto* w = new LIQIVA1;
        w->Command1_Click();
        // Deleted directly, so this window must still exist when Command1_Click() returns.
        delete w;
        benchmark::DoNotOptimize(ANTEP::Istanza().vsPrinter->NumeroPagine());
    }
    st.counters["righe"] = static_cast<double>(ANTEP::Istanza().vsPrinter->TestoPagina(1).size());
}
BENCHMARK(BM_LiquidazioneAnnuale)->Unit(benchmark::kMillisecond);

} // namespace
