#include "bilanci/conto.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QWidget>

namespace {

// Where a failed read of the chart by description is reported.
constexpr int kPosizioneDescrizione = 3260;

// LeggiContoDaDescrizione reading into chiave and voce.
bool leggi(const QString& descrizione, const QStringList& livelli, QString& chiave, RecPc& voce)
{
    QString valoreIndice;
    const EsitoChiave esito
        = LetturaChiave(VmxGet(hPc, 1, 1, descrizione, valoreIndice, chiave, voce),
            catalogo::pc.numero, kPosizioneDescrizione);
    return esito == EsitoChiave::Trovata && livelli.contains(voce.livello);
}

// The beep of a refusal: a failed read has had its box and beep already.
void segnalaRifiuto()
{
    if (gEsitoArchivio == vmx::OK || gEsitoArchivio == vmx::NON_TROVATO) Beep();
}

} // namespace

bool LeggiContoDaDescrizione(const QString& descrizione, const QStringList& livelli)
{
    return leggi(descrizione, livelli, gChiaveLetta, rPc);
}

void RifiutaConto(QWidget* campo)
{
    segnalaRifiuto();
    focus::Rifiuta(campo);
}

bool ContoAmmesso(const QString& descrizione, const QStringList& livelli)
{
    QString chiave;
    RecPc conto;
    const bool ammesso = leggi(descrizione, livelli, chiave, conto);
    if (!ammesso) segnalaRifiuto();
    return ammesso;
}
