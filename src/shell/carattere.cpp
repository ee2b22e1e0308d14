/*
 * Asks presente about the requested font, then Courier New, stopping at the first one found; with
 * neither, the missing font's name is still returned.
 */
#include "shell/carattere.h"

#include "piattaforma/controlli/messaggi.h"

QString CarattereDiStampa(
    const QString& parametro, const std::function<bool(const QString&)>& presente)
{
    if (presente(parametro)) return parametro;
    const QString courier = QStringLiteral("Courier New");
    if (presente(courier)) return courier;
    MsgBox(QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa"),
        vbInformation, QStringLiteral("ATTENZIONE"));
    return parametro;
}
