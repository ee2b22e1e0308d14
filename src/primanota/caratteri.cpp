#include "primanota/caratteri.h"

#include <QFontMetrics>
#include <QString>

namespace primanota {

QFont CarattereFisso()
{
    return QFont(QStringLiteral("Courier New"));
}

int LarghezzaFissa(int caratteri)
{
    return QFontMetrics(CarattereFisso()).horizontalAdvance(QString(caratteri, QLatin1Char('W')));
}

} // namespace primanota
