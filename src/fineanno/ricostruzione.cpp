#include "fineanno/ricostruzione.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx.h"

#include <QMap>
#include <QStringList>
#include <cmath>

namespace {

const QString kMc = QStringLiteral("mc");

// The chart held for the run: every entry by key, reset, posted to and written once at the end
// (a year's journal posts each entry thousands of times).
struct Voce {
    QString chiave; // as stored
    RecPc r;
    bool inDescrizione = false; // in the description index: the entries the reset reaches
    bool postata = false;
};
using Piano = QMap<QString, Voce>; // by key compared at its length

// A description of blanks only leaves its entry out of the description index.
bool inDescrizione(const QString& descrizione)
{
    for (const QChar c : QStringView(descrizione).left(30))
        if (c != QLatin1Char(' ')) return true;
    return false;
}

QString chiaveConfronto(const QString& numero)
{
    return numero.left(catalogo::pc.lunghezzaChiave)
        .leftJustified(catalogo::pc.lunghezzaChiave, QLatin1Char(' '));
}

// Adds a line to one level. A level that cannot be found is reported and left alone.
enum class Livello { Scritto, Assente };
Livello posta(Piano& piano, const QString& numero, const RecMc& riga, bool soloProgressivi,
    int lettura, QString* mastro = nullptr, QString* conto = nullptr)
{
    if (numero.isEmpty()) return Livello::Assente;
    const auto it = piano.find(chiaveConfronto(numero));
    if (it == piano.end()) {
        gEsitoArchivio = vmx::NON_TROVATO;
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, lettura);
        return Livello::Assente;
    }
    RecPc& v = it->r;
    if (mastro) *mastro = v.mastro;
    if (conto) *conto = v.conto;
    v.progdare += riga.dare;
    v.progavere += riga.avere;
    v.saldo = soloProgressivi ? v.progdare - v.progavere : v.saldoiniz + v.progdare - v.progavere;
    it->postata = true;
    return Livello::Scritto;
}

bool giornale(Piano& piano, bool apertura, const AvanzamentoRicostruzione& avanzamento)
{
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    // Date, account and amounts of the year's lines, by date.
    vmx::Lettura lettura(hMc, 12, { 1, 5, 6, 7 });
    lettura.da(gAnnoLavoro);
    QString chiave;
    RecMc riga;
    double letti = 0;
    int esito = 0;
    while ((esito = lettura.prossimo(chiave, riga)) == 0) {
        if (QStringView(riga.datareg).left(4) == gAnnoLavoro) {
            QString mastro, conto;
            // A line whose account cannot be read leaves every level alone.
            if (posta(piano, riga.conto, riga, apertura, 1089, &mastro, &conto)
                == Livello::Scritto) {
                posta(piano, mastro, riga, false, 1091);
                posta(piano, conto, riga, false, 1093);
            }
        }
        ++letti;
        if (avanzamento.letti) avanzamento.letti(letti);
    }
    ChiudiMc();
    return ScansioneCompleta(esito, catalogo::mc.numero, 1088);
}

// Every entry the run changed, in key order, each once.
bool scrivi(const Piano& piano)
{
    for (const Voce& v : piano) {
        if (!v.inDescrizione && !v.postata) continue;
        rPc = v.r;
        CopiaRecPc();
        gEsitoArchivio = VmxPut(hPc, v.chiave, wPc, 2);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 1087);
        if (gEsitoArchivio != 0) return false;
        VmxFlush(hPc);
    }
    return true;
}

} // namespace

bool RicostruisciProgressivi(const AvanzamentoRicostruzione& avanzamento)
{
    vmx::InizioTransazione();
    StatoFineAnno stato;
    bool ok = stato.blocca(1086);
    bool registrazioni = false;
    QStringList bloccate;
    Piano piano;
    if (ok) {
        gEsitoArchivio = BloccaRegistrazione();
        registrazioni = ok = gEsitoArchivio == 0;
    }
    if (ok) {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPr, 0, 1, kMc, valore, chiave, rPr);
        const double massimo = gEsitoArchivio == 0 ? double(float(rPr.numero * 1.5f)) : 0;
        if (avanzamento.massimo) avanzamento.massimo(massimo);
        // Every entry of the chart, in key order, locked and read before the first write.
        RecPc r;
        VmxBOF(hPc, 0);
        int esito = 0;
        while (ok && (esito = VmxGet(hPc, 0, 2, valore, valore, chiave, r)) == 0) {
            ok = vmx::BloccaRecord(hPc, chiave) == 0;
            if (!ok) break;
            bloccate << chiave;
            Voce v;
            v.chiave = chiave;
            v.r = r;
            v.inDescrizione = inDescrizione(r.descrizione);
            piano.insert(chiaveConfronto(chiave), v);
        }
        ok = ok && ScansioneCompleta(esito, catalogo::pc.numero, 1087);
    }
    const bool apertura = stato.stato().apertura == QLatin1String("n");
    if (ok) {
        for (Voce& v : piano) {
            if (!v.inDescrizione) continue;
            v.r.progdare = 0;
            v.r.progavere = 0;
            v.r.saldo = v.r.saldoiniz + v.r.progdare - v.r.progavere;
        }
    }
    ok = ok && giornale(piano, apertura, avanzamento);
    if (ok && apertura) {
        for (Voce& v : piano) {
            if (!v.inDescrizione || v.r.natura != QLatin1String("p")) continue;
            if (v.r.saldoiniz > 0)
                v.r.progdare -= v.r.saldoiniz;
            else if (v.r.saldoiniz < 0)
                v.r.progavere -= std::abs(v.r.saldoiniz);
            v.r.saldo = v.r.saldoiniz + v.r.progdare - v.r.progavere;
        }
    }
    ok = ok && scrivi(piano);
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
