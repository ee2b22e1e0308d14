/*
 * Gives the journal windows' boxes their font, width and permitted characters.
 */
#include "primanota/caratteri.h"

#include "piattaforma/controlli/campi.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpressionValidator>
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

void SoloCaratteri(QLineEdit* campo, const QString& ammessi)
{
    campi::SoloCaratteri(campo, ammessi);
    // The star lets the box be emptied, escaping keeps signs such as "-" literal inside the
    // brackets, and the box owns the validator as its parent.
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QLatin1Char('[') + QRegularExpression::escape(ammessi) + QStringLiteral("]*")),
        campo));
}

} // namespace primanota
