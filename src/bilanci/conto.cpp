#include "bilanci/conto.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QWidget>

namespace {

// Where a failed read of the chart by description is reported.
constexpr int kPosizioneDescrizione = 3260;

} // namespace

bool LeggiContoDaDescrizione(const QString& descrizione, const QStringList& livelli)
{
    QString valoreIndice;
    const EsitoChiave esito
        = LetturaChiave(VmxGet(hPc, 1, 1, descrizione, valoreIndice, gChiaveLetta, rPc),
            catalogo::pc.numero, kPosizioneDescrizione);
    return esito == EsitoChiave::Trovata && livelli.contains(rPc.livello);
}

void RifiutaConto(QWidget* campo)
{
    if (gEsitoArchivio == vmx::OK || gEsitoArchivio == vmx::NON_TROVATO) Beep();
    campo->setFocus();
}
