#include "primanota/giornale/annullamento.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/record.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/registrazione.h"

namespace giornale {

namespace {

using primanota::EsitoRimozione;
using primanota::RigaRimossa;
using primanota::TrattamentoRiga;

struct Annullamento {
    const char* tipo;
    const char* domanda;
    QString RecCt::*marca;
    bool dataApertura; // the opening entry's date goes with its mark
    RigaRimossa prima;
    RigaRimossa seguenti;
    // The opening entry posted only the counter-line of each pair: the lines in odd places
    // (third, fifth ...) are deleted as the first one is, without touching any account.
    bool alterna;
    int letturaStato;
    int scritturaStato;
};

// A line reversed and deleted: the read and rewrite of its account, of its mastro and of its
// conto, then the deletion.
RigaRimossa storna(int l1, int s1, int l2, int s2, int l3, int s3, int cancellazione)
{
    return { TrattamentoRiga::StornaECancella, { l1, s1, l2, s2, l3, s3 }, cancellazione };
}

// The same with the seven positions in a row.
RigaRimossa storna(int base)
{
    return storna(base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6);
}

const Annullamento* annullamento(const QString& tipo)
{
    static const Annullamento tabella[] = {
        { "ce", "Si vogliono annullare le registrazioni della chiusura conti economici ?",
            &RecCt::chiusuraeco, false, storna(366), storna(373), false, 380, 381 },
        { "cp", "Si vogliono annullare le registrazioni della chiusura conti patrimoniali ?",
            &RecCt::chiusurapat, false, storna(382), storna(389, 390, 391, 400, 401, 402, 403),
            false, 404, 405 },
        { "ap", "Si vogliono annullare le registrazioni del bilancio d'apertura ?",
            &RecCt::apertura, true, primanota::SoloCancellazione(407, 406), storna(408), true, 415,
            416 },
    };
    for (const Annullamento& a : tabella)
        if (tipo == QLatin1String(a.tipo)) return &a;
    return nullptr;
}

} // namespace

QString DomandaAnnullamento(const QString& tipo)
{
    const Annullamento* a = annullamento(tipo);
    return a ? QString::fromUtf8(a->domanda) : QString();
}

EsitoRimozione AnnullaChiusura(const QString& numreg, const QString& tipo)
{
    const Annullamento* a = annullamento(tipo);
    if (!a) return EsitoRimozione::Fallita;
    Clessidra clessidra;
    vmx::InizioTransazione();
    StatoFineAnno stato;
    if (!stato.blocca(a->letturaStato)) {
        vmx::AnnullaTransazione();
        return EsitoRimozione::Fallita;
    }
    primanota::Rimozione r;
    r.numreg = numreg;
    r.posizioni.conto = a->prima.livelli.letturaVoce;
    r.righe = [a](qsizetype riga) {
        if (riga == 0 || (a->alterna && riga % 2 == 0)) return a->prima;
        return a->seguenti;
    };
    const EsitoRimozione esito = primanota::RimuoviRegistrazione(r, a->prima.livelli.letturaVoce);
    if (esito != EsitoRimozione::Rimossa) {
        vmx::AnnullaTransazione();
        return esito;
    }
    const bool scritto = stato.scrivi(
        [a](RecCt& ct) {
            ct.*a->marca = QString();
            if (a->dataApertura) ct.dataapertura = QString();
        },
        a->scritturaStato);
    if (!scritto) {
        vmx::AnnullaTransazione();
        return EsitoRimozione::Fallita;
    }
    gEsitoArchivio = vmx::FineTransazione();
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpScrittura, catalogo::ct.numero, a->scritturaStato);
        return EsitoRimozione::Fallita;
    }
    return EsitoRimozione::Rimossa;
}

} // namespace giornale
