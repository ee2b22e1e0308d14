#include "bilanci/conto.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

bool LeggiContoDaDescrizione(const QString& descrizione, const QStringList& livelli)
{
    QString valoreIndice;
    gEsitoArchivio = VmxGet(hPc, 1, 1, descrizione, valoreIndice, gChiaveLetta, rPc);
    return gEsitoArchivio == 0 && livelli.contains(rPc.livello);
}
