#include "fineanno/ricostruzione.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx.h"

#include <QStringList>
#include <cmath>

namespace {

const QString kMc = QStringLiteral("mc");

// Reads every entry of the chart in description order and rewrites those `cambia` changes;
// false when a rewrite failed (reported at `posizione`) or the walk ended on a failure.
bool ogniVoce(const std::function<bool(RecPc&)>& cambia, int posizione)
{
    QString valore, chiave;
    VmxBOF(hPc, 1);
    VmxGet(hPc, 1, 1, QString(), valore, chiave, rPc);
    int esito = 0;
    while ((esito = VmxGet(hPc, 1, 2, valore, valore, chiave, rPc)) == 0) {
        if (!cambia(rPc)) continue;
        CalcolaSaldo();
        CopiaRecPc();
        gEsitoArchivio = VmxPut(hPc, chiave, wPc, 2);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione);
        if (gEsitoArchivio != 0) return false;
        VmxFlush(hPc);
    }
    return esito == vmx::NON_TROVATO;
}

// Adds a line to one level. A level that cannot be found is reported and left alone; any other
// failure stops the run.
enum class Livello { Scritto, Assente, Guasto };
Livello posta(const QString& numero, const RecMc& riga, bool soloProgressivi, int lettura,
    int scrittura, QString* mastro = nullptr, QString* conto = nullptr)
{
    if (numero.isEmpty()) return Livello::Assente;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 0, 1, numero, valore, chiave, rPc);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, lettura);
    if (gEsitoArchivio == vmx::NON_TROVATO) return Livello::Assente;
    if (gEsitoArchivio != 0) return Livello::Guasto;
    if (mastro) *mastro = rPc.mastro;
    if (conto) *conto = rPc.conto;
    rPc.progdare += riga.dare;
    rPc.progavere += riga.avere;
    if (soloProgressivi)
        rPc.saldo = rPc.progdare - rPc.progavere;
    else
        CalcolaSaldo();
    CopiaRecPc();
    gEsitoArchivio = VmxPut(hPc, chiave, wPc, 2);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, scrittura);
    if (gEsitoArchivio != 0) return Livello::Guasto;
    VmxFlush(hPc);
    return Livello::Scritto;
}

bool giornale(bool apertura, const AvanzamentoRicostruzione& avanzamento)
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    QString valore, chiave;
    RecMc riga;
    VmxGet(hMc, 12, 1, gAnnoLavoro, valore, chiave, riga);
    double letti = 0;
    int esito = 0;
    bool ok = true;
    while (ok && (esito = VmxGet(hMc, 12, 2, valore, valore, chiave, riga)) == 0) {
        if (riga.datareg.left(4) == gAnnoLavoro) {
            QString mastro, conto;
            const Livello primo = posta(riga.conto, riga, apertura, 1089, 1090, &mastro, &conto);
            if (primo == Livello::Guasto) ok = false;
            // A line whose account cannot be read leaves every level alone.
            if (primo == Livello::Scritto) {
                ok = posta(mastro, riga, false, 1091, 1092) != Livello::Guasto
                    && posta(conto, riga, false, 1093, 1094) != Livello::Guasto;
            }
        }
        ++letti;
        if (avanzamento.letti) avanzamento.letti(letti);
    }
    ChiudiMc();
    return ok && esito == vmx::NON_TROVATO;
}

} // namespace

bool RicostruisciProgressivi(const AvanzamentoRicostruzione& avanzamento)
{
    vmx::InizioTransazione();
    StatoFineAnno stato;
    bool ok = stato.blocca(1086);
    bool registrazioni = false;
    QStringList bloccate;
    if (ok) {
        gEsitoArchivio = BloccaRegistrazione();
        registrazioni = ok = gEsitoArchivio == 0;
    }
    if (ok) {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPr, 0, 1, kMc, valore, chiave, rPr);
        const double massimo = gEsitoArchivio == 0 ? double(float(rPr.numero * 1.5f)) : 0;
        if (avanzamento.massimo) avanzamento.massimo(massimo);
        // Every entry of the chart, in key order, before the first write.
        RecPc r;
        VmxBOF(hPc, 0);
        int esito = 0;
        while (ok && (esito = VmxGet(hPc, 0, 2, valore, valore, chiave, r)) == 0) {
            ok = vmx::BloccaRecord(hPc, chiave) == 0;
            if (ok) bloccate << chiave;
        }
        ok = ok && esito == vmx::NON_TROVATO;
    }
    const bool apertura = stato.stato().apertura == QLatin1String("n");
    ok = ok
        && ogniVoce(
            [](RecPc& v) {
                v.progdare = 0;
                v.progavere = 0;
                return true;
            },
            1087);
    ok = ok && giornale(apertura, avanzamento);
    if (ok && apertura) {
        ok = ogniVoce(
            [](RecPc& v) {
                if (v.natura != QLatin1String("p")) return false;
                if (v.saldoiniz > 0)
                    v.progdare -= v.saldoiniz;
                else if (v.saldoiniz < 0)
                    v.progavere -= std::abs(v.saldoiniz);
                return true;
            },
            1095);
    }
    for (const QString& k : std::as_const(bloccate)) VmxUnlock(hPc, k);
    if (registrazioni) SbloccaRegistrazione();
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        ok = gEsitoArchivio == 0;
        if (!ok) SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 1087);
    } else {
        vmx::AnnullaTransazione();
    }
    return ok;
}
