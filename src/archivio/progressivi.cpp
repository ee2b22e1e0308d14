#include "archivio/progressivi.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

QString gContoMovimento;
double gDareMovimento = 0;
double gAvereMovimento = 0;

namespace {

struct Livello {
    QString chiave;
    int posLettura;
    int posScrittura;
};

enum class Esito { Scritto, NonLetto, NonScritto };

// Locks an entry: a failure is reported at `posizione`.
bool blocca(const QString& chiave, int posizione)
{
    gEsitoArchivio = vmx::BloccaRecord(hPc, chiave);
    if (gEsitoArchivio == 0) return true;
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    return false;
}

// Locks an entry and reads it into `r`: a failure is reported at `posizione` and keeps no lock.
bool bloccaELeggi(const QString& chiave, int posizione, RecPc& r)
{
    if (!blocca(chiave, posizione)) return false;
    QString valoreIndice, chiavePrimaria;
    gEsitoArchivio = VmxGet(hPc, 0, 1, chiave, valoreIndice, chiavePrimaria, r);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    if (gEsitoArchivio != 0) {
        gEsitoArchivio = VmxUnlock(hPc, chiave);
        return false;
    }
    return true;
}

// Writes rPc, with its balance, over the entry: a failure is reported at `posizione`.
bool riscrivi(const QString& chiave, int posizione)
{
    CalcolaSaldo();
    CopiaRecPc();
    gEsitoArchivio = VmxPut(hPc, chiave, wPc, 2);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione);
    return gEsitoArchivio == 0;
}

// Lock, read, add, write, flush, unlock: the lock is released whatever happens in between.
Esito posta(const Livello& livello, QString* mastro = nullptr, QString* conto = nullptr)
{
    if (!bloccaELeggi(livello.chiave, livello.posLettura, rPc)) return Esito::NonLetto;
    if (mastro) *mastro = rPc.mastro;
    if (conto) *conto = rPc.conto;
    rPc.progdare += gDareMovimento;
    rPc.progavere += gAvereMovimento;
    const Esito esito
        = riscrivi(livello.chiave, livello.posScrittura) ? Esito::Scritto : Esito::NonScritto;
    gEsitoArchivio = VmxFlush(hPc);
    gEsitoArchivio = VmxUnlock(hPc, livello.chiave);
    return esito;
}

} // namespace

void CalcolaSaldo()
{
    rPc.saldo = rPc.saldoiniz + rPc.progdare - rPc.progavere;
}

bool AggiornaProgressivi()
{
    return AggiornaProgressivi(PosizioniProgressivi {});
}

bool AggiornaProgressivi(const PosizioniProgressivi& p)
{
    QString mastro, conto;
    const Esito primo = posta({ gContoMovimento, p.letturaVoce, p.scritturaVoce }, &mastro, &conto);
    if (primo == Esito::NonLetto) return false;
    const Esito secondo = posta({ mastro, p.letturaMastro, p.scritturaMastro });
    const Esito terzo = posta({ conto, p.letturaConto, p.scritturaConto });
    return primo == Esito::Scritto && secondo == Esito::Scritto && terzo == Esito::Scritto;
}

Postazioni::Postazioni(const PosizioniProgressivi& posizioni)
    : m_pos(posizioni)
{
}

Postazioni::Voce* Postazioni::voce(const QString& chiave, int posLettura, int posScrittura)
{
    auto it = m_voci.find(chiave);
    if (it != m_voci.end()) return &*it;
    Voce v;
    const auto nota = m_conosciute.constFind(chiave);
    if (nota != m_conosciute.cend()) {
        if (!blocca(chiave, posLettura)) return nullptr;
        v.r = *nota;
    } else if (!bloccaELeggi(chiave, posLettura, v.r)) {
        return nullptr;
    }
    v.posScrittura = posScrittura;
    m_ordine << chiave;
    return &*m_voci.insert(chiave, v);
}

void Postazioni::conosci(const QString& chiave, const RecPc& r)
{
    m_conosciute.insert(chiave, r);
}

bool Postazioni::aggiungi(const QString& conto, double dare, double avere)
{
    const Voce* v = voce(conto, m_pos.letturaVoce, m_pos.scritturaVoce);
    if (!v) return false;
    const QString mastro = v->r.mastro;
    const QString superiore = v->r.conto;
    if (!voce(mastro, m_pos.letturaMastro, m_pos.scritturaMastro)
        || !voce(superiore, m_pos.letturaConto, m_pos.scritturaConto))
        return false;
    for (const QString* chiave : { &conto, &mastro, &superiore }) {
        RecPc& r = m_voci[*chiave].r;
        r.progdare += dare;
        r.progavere += avere;
    }
    return true;
}

bool Postazioni::scrivi()
{
    for (const QString& chiave : std::as_const(m_ordine)) {
        const Voce& v = m_voci[chiave];
        rPc = v.r;
        if (!riscrivi(chiave, v.posScrittura)) return false;
        VmxFlush(hPc);
        VmxUnlock(hPc, chiave);
    }
    return true;
}
