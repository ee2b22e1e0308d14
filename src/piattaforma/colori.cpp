#include "piattaforma/colori.h"

QColor ColoreDaLong(qint32 colore)
{
    const quint32 c = static_cast<quint32>(colore);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
