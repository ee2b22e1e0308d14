// The sales and the purchase VAT register of one month and the receipts register of December,
// from the register read to the PDF written, on the bench company of 100,000 journal lines whose
// registrations are entered in the registers as invoices: half sales, half purchases, two VAT
// codes each; every fourth one also as a day's takings (goal: at most 1 s each).

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "giornale_prova.h"
#include "iva/registri/STRIA.h"
#include "iva/registri/STRIC.h"
#include "iva/registri/STRIV.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Integer division: a remainder would be dropped. The 100000 is the line count Azienda hands to
// RiempiGiornale, so change both together or the registers no longer match the journal.
constexpr int kRegistrazioni = 100000 / giornale_prova::kRigheRegistrazione;

// The fixture's registrations as invoices: even ones as sales, odd ones as purchases, each with
// the taxable amount split over the codes 22 and 10, in the month of the registration.
bool ScriviRegistri()
{
    // Handles local to the fill, closed again once the transaction has ended.
    qint32 ia = 0, iv = 0, ic = 0;
    if (VmxOpen(nomeArchivio(catalogo::ia), 0, 3, ia) != 0
        || VmxOpen(nomeArchivio(catalogo::iv), 0, 3, iv) != 0
        || VmxOpen(nomeArchivio(catalogo::ic), 0, 3, ic) != 0)
        return false;
    // All three registers are filled in one transaction, so the many small writes share a single
    // commit, and its outcome is what the function returns.
    vmx::InizioTransazione();
    int chiave = 0;
    for (int i = 0; i < kRegistrazioni; ++i) {
        // Spreads the registrations evenly over the year in rising order: i = 0 gives month 1 and
        // the last i gives 12, since i * 12 / kRegistrazioni stays below 12.
        const int mese = i * 12 / kRegistrazioni + 1;
        const QString testoMese = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
        const QString data = QStringLiteral("15/") + testoMese + QLatin1Char('/') + gAnnoLavoro;
        // Halving i numbers each register on its own without gaps: i = 0 (a sale) and i = 1 (a
        // purchase) both get 00001, i = 2 and i = 3 both get 00002.
        const QString numero = QStringLiteral("%1").arg(i / 2 + 1, 5, 10, QLatin1Char('0'));
        const QString parte = chiavePc(1000 + i % giornale_prova::kConti);
        for (const auto& [codice, aliquota] : { std::pair { "22", 22.0 }, { "10", 10.0 } }) {
            // Runs from 1000 to 500000 and then starts again. Both codes carry the same amount: i
            // = 0 writes 1000 with 220 of VAT at 22, then 1000 with 100 at 10.
            const double imponibile = 1000.0 * (i % 500 + 1);
            // One counter serves the three archives, stepping once per VAT code, so no key repeats
            // within an archive: i = 0 uses 00000001 and 00000002, i = 1 uses 00000003 and
            // 00000004.
            const QString primaria = QStringLiteral("%1").arg(++chiave, 8, 10, QLatin1Char('0'));
            if (i % 2) {
                RecIa r;
                r.mese = testoMese;
                r.protocollo = numero;
                r.numdoc = QString::number(i);
                r.datadoc = data;
                r.fornitore = parte;
                r.imponibile = imponibile;
                r.codiva = QString::fromLatin1(codice);
                r.aliquota = Str(aliquota);
                r.importoiva = imponibile * aliquota / 100;
                r.registro = QStringLiteral("1");
                r.regprot = r.registro + numero;
                r.datareg = data;
                VmxPut(ia, primaria, r, 1);
            } else {
                RecIv r;
                r.mese = testoMese;
                r.numdoc = numero;
                r.datadoc = data;
                r.cliente = parte;
                r.imponibile = imponibile;
                r.codiva = QString::fromLatin1(codice);
                r.aliquota = Str(aliquota);
                r.importoiva = imponibile * aliquota / 100;
                r.registro = QStringLiteral("1");
                r.regnum = r.registro + numero;
                r.datareg = data;
                VmxPut(iv, primaria, r, 1);
            }
            // Multiples of 4 are even, so a receipts record goes with a sale and reuses its
            // number, amount and primary key.
            if (i % 4) continue;
            RecIc c;
            c.mese = testoMese;
            c.numdoc = numero;
            // Year, month, day order here, unlike the day-first dates of the invoices. The day
            // never passes 28, so it is valid in February too; with i a multiple of 4 it takes the
            // values 1, 5, 9 and so on up to 25.
            c.datadoc = gAnnoLavoro + testoMese
                + QStringLiteral("%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            c.imponibile = imponibile;
            c.codiva = QString::fromLatin1(codice);
            c.aliquota = Str(aliquota);
            c.importoiva = imponibile * aliquota / 100;
            c.registro = QStringLiteral("1");
            c.regnum = c.registro + numero;
            VmxPut(ic, primaria, c, 1);
        }
    }
    const bool scritti = vmx::FineTransazione() == 0;
    VmxClose(ia);
    VmxClose(iv);
    VmxClose(ic);
    return scritti;
}

class Azienda {
public:
    // Saves HOME before anything changes it, and sets m_pronta as the last step, so that a failure
    // on the way leaves the company marked as not ready.
    Azienda()
        : m_casaPrecedente(qgetenv("HOME"))
    {
        if (!giornale_prova::PreparaAzienda(m_dati) || !giornale_prova::RiempiGiornale(100000)
            || VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva) != 0 || !ScriviRegistri())
            return;
        // Whatever looks up the home directory from here on finds a temporary one, removed with
        // this object.
        qputenv("HOME", m_casa.path().toUtf8());
        stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
        // gMesi is filled from index 1, so January is gMesi[1] and comes from nomi[0].
        for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
        m_pronta = true;
    }
    ~Azienda()
    {
        delete ANTEP::Caricata();
        stampanti::prova::Ripristina();
        qputenv("HOME", m_casaPrecedente);
        // The archives are closed in the destructor's body because the temporary directories
        // holding them are removed right after it, when the members are destroyed.
        vmx::ChiudiTutto();
    }
    bool pronta() const { return m_pronta; }

private:
    QTemporaryDir m_dati;
    QTemporaryDir m_casa;
    QByteArray m_casaPrecedente;
    bool m_pronta = false;
};

// Built on first use and shared by the three benchmarks, so the long fill runs once and outside
// the timed loops. A failed build is kept too: each benchmark then reports the error instead of
// trying again.
Azienda* azienda()
{
    static std::unique_ptr<Azienda> a;
    if (!a) a = std::make_unique<Azienda>();
    return a.get();
}

// Times the click alone: creating the window, choosing the month and counting the printed lines
// happen while the clock is paused. Finestra must offer show(), the mese buttons and
// Command1_Click().
template <class Finestra, int numeroMese = 6> void stampaMese(benchmark::State& st)
{
    giornale_prova::NessunBox nessunBox;
    if (!azienda()->pronta()) {
        st.SkipWithError("the bench company could not be prepared");
        return;
    }
    int righe = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto* w = new Finestra;
        w->show();
        w->mese[numeroMese]->setChecked(true);
        st.ResumeTiming();
        w->Command1_Click();
        st.PauseTiming();
        // No event loop runs between the turns, so objects handed to deleteLater() would pile up;
        // they are freed here, off the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restarted at each turn, so the counter gives the lines of one print and not the sum of
        // three.
        righe = 0;
        const VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) righe += int(vs.TestoPagina(n).size());
        st.ResumeTiming();
    }
    st.counters["righe"] = righe;
}

void BM_RegistroIvaVendite(benchmark::State& st)
{
    stampaMese<STRIV>(st);
}
void BM_RegistroIvaAcquisti(benchmark::State& st)
{
    stampaMese<STRIA>(st);
}
void BM_RegistroIvaCorrispettivi(benchmark::State& st)
{
    // Month 12 in place of the default 6, so the receipts register is printed for December.
    stampaMese<STRIC, 12>(st);
}
// The fixed count keeps the library from choosing its own number of turns, each of which prints a
// whole register.
BENCHMARK(BM_RegistroIvaVendite)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroIvaAcquisti)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroIvaCorrispettivi)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
