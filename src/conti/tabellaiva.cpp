#include "conti/tabellaiva.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

namespace tabellaiva {

QString Chiave(int riga)
{
    return riga == 0 ? QStringLiteral("0")
                     : QString::number(riga).rightJustified(2, QLatin1Char('0'));
}

RecCiva Leggi(int riga, int posizione)
{
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hCiva, 0, 1, Chiave(riga), valore, chiave, rCiva);
    SegnalaErroreArchivio(OpLettura, catalogo::civa.numero, posizione);
    return gEsitoArchivio == 0 ? rCiva : RecCiva {};
}

} // namespace tabellaiva
