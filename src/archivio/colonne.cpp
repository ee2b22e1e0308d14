#include "archivio/colonne.h"

#include <algorithm>

QString Colonna(const QString& testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza, QLatin1Char(' '));
}

void AccodaADestra(QString& riga, const QString& importo, int larghezza)
{
    qsizetype troppo = importo.size() - larghezza;
    if (troppo <= 0) {
        riga += QString(-troppo, QLatin1Char(' ')) + importo;
        return;
    }
    while (troppo > 0 && riga.endsWith(QLatin1Char(' '))) {
        riga.chop(1);
        --troppo;
    }
    riga += importo;
}

QString ADestra(const QString& importo, int larghezza)
{
    return QString(std::max<qsizetype>(0, larghezza - importo.size()), QLatin1Char(' ')) + importo;
}
