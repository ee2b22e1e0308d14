/*
 * Holds the lock on the status record from blocca() to sblocca() or destruction, and keeps in
 * m_stato the copy that scrivi() starts from.
 */
#include "fineanno/statofineanno.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

#include <utility>

namespace {

const QString kUno = QStringLiteral("1");

} // namespace

StatoFineAnno::~StatoFineAnno()
{
    sblocca();
}

bool StatoFineAnno::blocca(int posizione)
{
    gEsitoArchivio = vmx::BloccaRecord(hCt, kUno);
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::ct.numero, posizione);
        return false;
    }
    // Set before the read, so that a failed read still leaves the destructor a lock to give back.
    m_bloccato = true;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hCt, 0, 1, kUno, valore, chiave, rCt);
    SegnalaErroreArchivio(OpLettura, catalogo::ct.numero, posizione);
    if (gEsitoArchivio != 0) return false;
    m_stato = rCt;
    return true;
}

bool StatoFineAnno::scrivi(const std::function<void(RecCt&)>& cambia, int posizione)
{
    wCt = m_stato;
    cambia(wCt);
    gEsitoArchivio = VmxPut(hCt, kUno, wCt, 2);
    SegnalaErroreArchivio(OpScrittura, catalogo::ct.numero, posizione);
    if (gEsitoArchivio != 0) return false;
    VmxFlush(hCt);
    // A second scrivi() under the same lock thus builds on the first.
    m_stato = wCt;
    return true;
}

void StatoFineAnno::sblocca()
{
    // A second call, such as the destructor's after an explicit release, does nothing.
    if (!std::exchange(m_bloccato, false)) return;
    VmxUnlock(hCt, kUno);
}
