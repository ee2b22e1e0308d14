/*
 * Adds debit and credit amounts to a chart entry and to the two entries named by its mastro and
 * conto fields, by one of two routes. AggiornaProgressivi posts the amounts held in the shared
 * movement variables at once, passing each level through rPc and wPc. Postazioni gathers many
 * lines in memory first: conosci must precede the aggiungi that reaches its key, and scrivi comes
 * last. Both leave status codes in gEsitoArchivio, where a later call overwrites an earlier one.
 */
#include "archivio/progressivi.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

#include <algorithm>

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

// Locks an entry and reads it into `r` (whole, or only what a posting needs): a failure is
// reported at `posizione` and keeps no lock.
bool bloccaELeggi(const QString& chiave, int posizione, RecPc& r, bool soloPosta = false)
{
    if (!blocca(chiave, posizione)) return false;
    QString valoreIndice, chiavePrimaria;
    gEsitoArchivio = soloPosta ? LeggiPerPosta(hPc, 0, chiave, chiavePrimaria, r)
                               : VmxGet(hPc, 0, 1, chiave, valoreIndice, chiavePrimaria, r);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
    if (gEsitoArchivio != 0) {
        // The unlock replaces the failed read's code in gEsitoArchivio, so callers go by the false
        // result and not by that variable.
        gEsitoArchivio = VmxUnlock(hPc, chiave);
        return false;
    }
    return true;
}

// Writes rPc, with its balance, over the entry: a failure is reported at `posizione`.
bool riscrivi(const QString& chiave, int posizione)
{
    // The balance must be in rPc before CopiaRecPc, because wPc is what gets written.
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
    // Taken out now because the next level's read fills the same rPc; both stay untouched when the
    // read fails.
    if (mastro) *mastro = rPc.mastro;
    if (conto) *conto = rPc.conto;
    rPc.progdare += gDareMovimento;
    rPc.progavere += gAvereMovimento;
    // Kept apart because the flush and the unlock below overwrite gEsitoArchivio.
    const Esito esito
        = riscrivi(livello.chiave, livello.posScrittura) ? Esito::Scritto : Esito::NonScritto;
    gEsitoArchivio = VmxFlush(hPc);
    gEsitoArchivio = VmxUnlock(hPc, livello.chiave);
    return esito;
}

} // namespace

int LeggiPerPosta(
    qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria, RecPc& r)
{
    return VmxGetCampi(handle, indice, chiave, chiavePrimaria, r,
        { &r.livello, &r.mastro, &r.conto, &r.saldoiniz, &r.progdare, &r.progavere });
}

void CalcolaSaldo()
{
    CalcolaSaldo(rPc);
}

bool AggiornaProgressivi()
{
    return AggiornaProgressivi(PosizioniProgressivi {});
}

bool AggiornaProgressivi(const PosizioniProgressivi& p)
{
    QString mastro, conto;
    const Esito primo = posta({ gContoMovimento, p.letturaVoce, p.scritturaVoce }, &mastro, &conto);
    // Without this read the keys of the upper levels are unknown. A failed write does not stop
    // here: the other two levels are still posted and the result is false.
    if (primo == Esito::NonLetto) return false;
    const Esito secondo = posta({ mastro, p.letturaMastro, p.scritturaMastro });
    const Esito terzo = posta({ conto, p.letturaConto, p.scritturaConto });
    return primo == Esito::Scritto && secondo == Esito::Scritto && terzo == Esito::Scritto;
}

Postazioni::Postazioni(const PosizioniProgressivi& posizioni)
    : m_pos(posizioni)
{
}

qsizetype Postazioni::voce(const QString& chiave, int posLettura, int posScrittura)
{
    // A repeated key takes neither a second lock nor a second read, and keeps the write position
    // of the level that first reached it.
    const auto it = m_indice.constFind(chiave);
    if (it != m_indice.cend()) return *it;
    const RecPc* r = &m_letta;
    const auto nota = std::find_if(m_conosciute.cbegin(), m_conosciute.cend(),
        [&chiave](const auto& c) { return c.first == chiave; });
    if (nota != m_conosciute.cend()) {
        if (!blocca(chiave, posLettura)) return -1;
        r = nota->second;
    } else if (!bloccaELeggi(chiave, posLettura, m_letta, true)) {
        return -1;
    }
    m_voci.push_back(
        { chiave, r->mastro, r->conto, r->saldoiniz, r->progdare, r->progavere, posScrittura });
    // An index stays valid as m_voci grows, where a pointer could dangle.
    m_indice.insert(chiave, qsizetype(m_voci.size()) - 1);
    return qsizetype(m_voci.size()) - 1;
}

void Postazioni::conosci(const QString& chiave, const RecPc& r)
{
    m_conosciute.emplace_back(chiave, &r);
}

bool Postazioni::aggiungi(const QString& conto, double dare, double avere)
{
    const qsizetype primo = voce(conto, m_pos.letturaVoce, m_pos.scritturaVoce);
    if (primo < 0) return false;
    // Copies, since the voce calls below can grow m_voci and move its elements.
    const QString mastro = m_voci[size_t(primo)].mastro;
    const QString superiore = m_voci[size_t(primo)].conto;
    const qsizetype secondo = voce(mastro, m_pos.letturaMastro, m_pos.scritturaMastro);
    if (secondo < 0) return false;
    const qsizetype terzo = voce(superiore, m_pos.letturaConto, m_pos.scritturaConto);
    if (terzo < 0) return false;
    // Amounts are added only once all three entries are held, so a line that fails adds nothing. A
    // key that serves two levels is added to twice, as when posting level by level.
    for (const qsizetype i : { primo, secondo, terzo }) {
        Voce& v = m_voci[size_t(i)];
        v.progdare += dare;
        v.progavere += avere;
    }
    return true;
}

std::optional<double> Postazioni::saldo(const QString& chiave) const
{
    const auto it = m_indice.constFind(chiave);
    if (it == m_indice.cend()) return std::nullopt;
    const Voce& v = m_voci[size_t(*it)];
    // With 1000 initial, 250 debit and 100 credit this gives 1150, the figure scrivi computes
    // again.
    return v.saldoiniz + v.progdare - v.progavere;
}

bool Postazioni::scrivi()
{
    // Each entry was read under its lock (or is known unchanged since): only its amounts move.
    RecPc& r = m_letta;
    // progdare, progavere, saldo, in the record's order: their places are found once.
    vmx::Campi importi = vmx::CampiDi(r, { &r.progdare, &r.progavere, &r.saldo });
    for (const Voce& v : m_voci) {
        r.saldoiniz = v.saldoiniz;
        r.progdare = v.progdare;
        r.progavere = v.progavere;
        CalcolaSaldo(r);
        // Set by position, so this order must match the list given to CampiDi.
        importi[0].second = r.progdare;
        importi[1].second = r.progavere;
        importi[2].second = r.saldo;
        gEsitoArchivio = VmxPutCampi(hPc, v.chiave, importi);
        SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, v.posScrittura);
        // Entries before the failed one are already written, those after it are not.
        if (gEsitoArchivio != 0) return false;
        VmxFlush(hPc);
        VmxUnlock(hPc, v.chiave);
    }
    return true;
}
