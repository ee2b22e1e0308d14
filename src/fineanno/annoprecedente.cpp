/*
 * Works out the label of the year before the working one, builds archive names from it, and tests
 * that year by trying to open its ct.
 */
#include "fineanno/annoprecedente.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

QString annoPrecedente(const QString& anno)
{
    // "2024" gives "2023".
    return Right(QString::number(qint64(Val(anno)) - 1), 4);
}

QString nomeArchivioPrecedente(const Archivio& a)
{
    return nomeArchivio(a, gCodAzienda, annoPrecedente(gAnnoLavoro));
}

bool ProvaAnnoPrecedente(int posizione)
{
    qint32 h = 0;
    const int esito = VmxOpen(nomeArchivioPrecedente(catalogo::ct), 0, 3, h);
    // Closed before the outcome is looked at, so none of the returns below leaves the ct open.
    VmxClose(h);
    if (esito == 0) return true;
    if (esito != vmx::ASSENTE) {
        gEsitoArchivio = esito;
        SegnalaErroreArchivio(OpApertura, catalogo::ct.numero, posizione);
        return false;
    }
    Beep();
    MsgBox(QStringLiteral("Archivi anno precedente non presenti"), vbExclamation,
        QStringLiteral("Errore"));
    return false;
}
