/*
 * Carries the previous year's closing balances into the working year's chart as opening balances.
 * The previous chart is first read whole into a list, then each listed number is looked up in the
 * working chart and its two balances are rewritten. Everything happens between one start and one
 * end of a unit of work, so a failure part way cancels the entries already rewritten.
 */
#include "fineanno/saldiiniziali.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "archivio/riscritturapc.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx.h"

#include <QList>

namespace {

// `numero` is the key as the previous chart gives it and serves unchanged as the key in the
// working chart; `descrizione` is kept only to name an entry that the working chart lacks.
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
    bool completa = false;
    {
        // Only the fields used: a chart of tens of thousands of customers is read whole.
        vmx::Lettura lettura(h, 1, { 1, 8, 12 });
        QString chiave;
        RecPcTesta r;
        int esito = 0;
        while ((esito = lettura.prossimo(chiave, r)) == 0) {
            if (r.natura == QLatin1String("p")) saldi.append({ chiave, r.saldo, r.descrizione });
        }
        // Judged before the close below, which overwrites gEsitoArchivio. A failed close is
        // reported but does not discard balances that were read to the end.
        completa = ScansioneCompleta(esito, catalogo::pc.numero, 969);
    }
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
    // Collected before the working chart is locked, so that lock lasts only for the rewriting.
    QList<SaldoPrecedente> saldi;
    if (!leggiPrecedenti(saldi)) {
        vmx::AnnullaTransazione();
        return EsitoSaldiIniziali::Falliti;
    }

    // The whole chart is locked before the first write.
    gEsitoArchivio = vmx::BloccaArchivio(hPc);
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 972);
        vmx::AnnullaTransazione();
        return EsitoSaldiIniziali::Falliti;
    }
    bool ok = true;
    for (qsizetype i = 0; ok && i < saldi.size(); ++i) {
        const SaldoPrecedente& s = saldi[i];
        QString chiave;
        RecPcTesta r;
        const EsitoChiave letta
            = LetturaChiave(VmxGetCampi(hPc, 0, s.numero, chiave, r, { &r.progdare, &r.progavere }),
                catalogo::pc.numero, 972);
        // A missing entry is no failure: it is listed for the caller and the run goes on with the
        // next one.
        if (letta == EsitoChiave::Assente) {
            mancanti << s.descrizione;
            continue;
        }
        if (letta == EsitoChiave::Fallita) {
            ok = false;
            break;
        }
        // The progressives just read under the lock are what CalcolaSaldo needs beside the new
        // opening balance; only the two balances are then written back.
        r.saldoiniz = s.saldo;
        CalcolaSaldo(r);
        gEsitoArchivio = RiscriviCampiPc(s.numero, vmx::CampiDi(r, { &r.saldoiniz, &r.saldo }));
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 973);
        if (gEsitoArchivio != 0) {
            ok = false;
            break;
        }
        VmxFlush(hPc);
    }
    vmx::SbloccaArchivio(hPc);
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 973);
        ok = gEsitoArchivio == 0;
    } else {
        vmx::AnnullaTransazione();
    }
    if (!ok) {
        // The names gathered so far belong to a cancelled run.
        mancanti.clear();
        return EsitoSaldiIniziali::Falliti;
    }
    return EsitoSaldiIniziali::Aggiornati;
}
