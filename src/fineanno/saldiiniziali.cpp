#include "fineanno/saldiiniziali.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx.h"

#include <QList>
#include <algorithm>

namespace {

struct SaldoPrecedente {
    QString numero;
    double saldo;
    QString descrizione;
};

// The balance-sheet entries of the previous year in description order; false when the chart
// does not open or its walk ends on a failure.
bool leggiPrecedenti(QList<SaldoPrecedente>& saldi)
{
    qint32 h = 0;
    gEsitoArchivio = VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h);
    SegnalaErroreArchivio(OpApertura, catalogo::pc.numero, 969);
    if (gEsitoArchivio != 0) {
        VmxClose(h);
        return false;
    }
    QString valore, chiave;
    RecPc r;
    VmxGet(h, 1, 1, QString(), valore, chiave, r);
    int esito = 0;
    while ((esito = VmxGet(h, 1, 2, valore, valore, chiave, r)) == 0) {
        if (r.natura == QLatin1String("p")) saldi.append({ chiave, r.saldo, r.descrizione });
    }
    const bool completa = ScansioneCompleta(esito, catalogo::pc.numero, 969);
    gEsitoArchivio = VmxClose(h);
    SegnalaErroreArchivio(OpChiusura, catalogo::pc.numero, 970);
    return completa;
}

} // namespace

EsitoSaldiIniziali AggiornaSaldiIniziali(QStringList& mancanti)
{
    mancanti.clear();
    vmx::InizioTransazione();
    StatoFineAnno stato;
    if (!stato.blocca(968)) {
        vmx::AnnullaTransazione();
        return EsitoSaldiIniziali::Falliti;
    }
    if (stato.stato().apertura == QLatin1String("n")) {
        vmx::AnnullaTransazione();
        return EsitoSaldiIniziali::AperturaFatta;
    }
    QList<SaldoPrecedente> saldi;
    if (!leggiPrecedenti(saldi)) {
        vmx::AnnullaTransazione();
        return EsitoSaldiIniziali::Falliti;
    }

    // Every entry is locked in key order before the first write.
    QStringList chiavi;
    for (const SaldoPrecedente& s : std::as_const(saldi)) chiavi << s.numero;
    chiavi.sort();
    chiavi.removeDuplicates();
    QStringList bloccate;
    const auto sblocca = [&bloccate] {
        for (const QString& k : std::as_const(bloccate)) VmxUnlock(hPc, k);
    };
    bool ok = true;
    for (const QString& k : std::as_const(chiavi)) {
        gEsitoArchivio = vmx::BloccaRecord(hPc, k);
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 972);
            ok = false;
            break;
        }
        bloccate << k;
    }
    for (qsizetype i = 0; ok && i < saldi.size(); ++i) {
        const SaldoPrecedente& s = saldi[i];
        QString valore, chiave;
        const EsitoChiave letta = LetturaChiave(
            VmxGet(hPc, 0, 1, s.numero, valore, chiave, rPc), catalogo::pc.numero, 972);
        if (letta == EsitoChiave::Assente) {
            mancanti << s.descrizione;
            continue;
        }
        if (letta == EsitoChiave::Fallita) {
            ok = false;
            break;
        }
        rPc.saldoiniz = s.saldo;
        CalcolaSaldo();
        CopiaRecPc();
        gEsitoArchivio = VmxPut(hPc, s.numero, wPc, 2);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 973);
        if (gEsitoArchivio != 0) {
            ok = false;
            break;
        }
        VmxFlush(hPc);
    }
    sblocca();
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 973);
        ok = gEsitoArchivio == 0;
    } else {
        vmx::AnnullaTransazione();
    }
    if (!ok) {
        mancanti.clear();
        return EsitoSaldiIniziali::Falliti;
    }
    return EsitoSaldiIniziali::Aggiornati;
}
