/*
 * The two conversions undo each other for opaque colours; alpha is dropped, so 0x0000FF gives pure
 * red and back.
 */
#include "piattaforma/colori.h"

QColor ColoreDaLong(qint32 colore)
{
    const quint32 c = static_cast<quint32>(colore);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

qint32 LongDaColore(const QColor& colore)
{
    const QColor c = colore.toRgb();
    return static_cast<qint32>(
        static_cast<quint32>(c.red()) | (c.green() << 8) | (static_cast<quint32>(c.blue()) << 16));
}
