// Record locks and the lock of an archive whole, as the windows ask for them: by handle and key,
// the key compared at the primary key's length. The locks themselves are the lock file's
// (blocchi.h); here they meet the unit of work: one released inside a unit goes at its end, and
// after a failed unit the caller's unlocks leave alone what the failure already gave back.

#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <QThread>

namespace vmx::interno {

namespace {

// The lock asked for or given back: a record's, its key as the primary key compares it, or with
// no key the archive's whole.
Rilascio bloccoDi(const Archivio* a, const QString* chiave)
{
    return { a->cartella, a->nome, chiave ? normalizza(*chiave, a->lunghezzaChiave) : QString(),
        !chiave };
}

// A record lock, or with no key the lock of the archive whole; `altrove` is set when another
// process holds it, the one refusal that asking again can end.
int blocca(qint32 handle, const QString* chiave, bool* altrove)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Lock, a->nome)) return g;
    const Rilascio r = bloccoDi(a, chiave);
    // A unit that has failed has already given its locks back: it asks for none.
    if (gUnita.livello > 0 && gUnita.fallita) {
        ++gUnita.crediti[idBlocco(r)];
        return OK;
    }
    const int esito = r.intero ? blocchi::BloccaArchivio(r.cartella, r.archivio, altrove)
                               : blocchi::Blocca(r.cartella, r.archivio, r.chiave, altrove);
    if (esito == OK && gUnita.livello > 0) gUnita.presi.append(r);
    return esito;
}

int sblocca(qint32 handle, const QString* chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Unlock, a->nome)) return g;
    const Rilascio r = bloccoDi(a, chiave);
    // A failed unit has given back what it took; what was taken before it goes now.
    if (gUnita.livello > 0 && gUnita.fallita) {
        auto it = gUnita.crediti.find(idBlocco(r));
        if (it != gUnita.crediti.end()) {
            if (--*it == 0) gUnita.crediti.erase(it);
        } else {
            rilascia(r);
        }
        return OK;
    }
    // Released for real when the unit ends, so nobody reads what the unit may still undo.
    if (gUnita.livello > 0)
        gUnita.rilasci.append(r);
    else
        rilascia(r);
    return OK;
}

// Asks for a lock until it is granted, pausing a few milliseconds between tries.
int bloccaFinoAlPermesso(qint32 handle, const QString* chiave)
{
    for (;;) {
        bool altrove = false;
        const int esito = blocca(handle, chiave, &altrove);
        if (!altrove) return esito;
        QThread::msleep(5);
    }
}

} // namespace

} // namespace vmx::interno

namespace vmx {

using namespace interno;

int BloccaRecord(qint32 handle, const QString& chiave)
{
    return bloccaFinoAlPermesso(handle, &chiave);
}

int BloccaArchivio(qint32 handle)
{
    const int esito = bloccaFinoAlPermesso(handle, nullptr);
    if (esito != OK || gUnita.livello == 0) return esito;
    // Taken whole to be written: the unit takes its write lock now, and the job's reads go
    // through the unit instead of taking a read lock of their own one by one.
    Accesso acc {};
    return accessoScrittura(daHandle(handle), acc);
}

int SbloccaArchivio(qint32 handle)
{
    return sblocca(handle, nullptr);
}

bool AltraVersione(const QString& cartella)
{
    return blocchi::AltroProtocollo(cartella);
}

QString FileBlocchiIlleggibile(const QString& cartella)
{
    return blocchi::FileIlleggibile(cartella);
}

void ImpostaAvvisoFileBlocchi(void (*avviso)(const QString& testo))
{
    blocchi::ImpostaAvviso(avviso);
}

} // namespace vmx

using namespace vmx;

int VmxLock(qint32 handle, const QString& chiave)
{
    return blocca(handle, &chiave, nullptr);
}

int VmxUnlock(qint32 handle, const QString& chiave)
{
    return sblocca(handle, &chiave);
}
