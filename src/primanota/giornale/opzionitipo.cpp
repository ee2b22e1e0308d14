#include "primanota/giornale/opzionitipo.h"

#include "primanota/giornale/elencogiornale.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace giornale {

QGroupBox* CreaOpzioniTipo(QWidget* finestra, Opzioni& opzioni)
{
    auto* frame = new QGroupBox(finestra);
    auto* griglia = new QGridLayout(frame);
    for (std::size_t i = 0; i < opzioni.size(); ++i) {
        opzioni[i] = new QRadioButton(QString::fromUtf8(kTipi[i].didascalia), frame);
        opzioni[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        griglia->addWidget(opzioni[i], int(i % 3), int(i / 3));
    }
    opzioni[0]->setChecked(true);
    return frame;
}

QString FiltroTipo(const Opzioni& opzioni)
{
    for (std::size_t i = 0; i < opzioni.size(); ++i)
        if (opzioni[i]->isChecked()) return QString::fromLatin1(kTipi[i].valore);
    return QString();
}

} // namespace giornale
