/*
 * Builds the top of a journal list window and reads back the kind chosen there. CreaOpzioniTipo
 * fills the caller's array and must run before FiltroTipo and ImpaginaElenco, which use its
 * pointers. An option's index is also its index in kTipi, which ties the caption on screen to the
 * filter value returned.
 */
#include "primanota/giornale/opzionitipo.h"

#include "primanota/giornale/elencogiornale.h"

#include "piattaforma/controlli/campi.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace giornale {

QGroupBox* CreaOpzioniTipo(QWidget* finestra, Opzioni& opzioni)
{
    auto* frame = new QGroupBox(finestra);
    auto* griglia = new QGridLayout(frame);
    for (std::size_t i = 0; i < opzioni.size(); ++i) {
        opzioni[i] = new QRadioButton(QString::fromUtf8(kTipi[i].didascalia), frame);
        opzioni[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Fills column by column, three options to a column: i = 4 goes to row 1, column 1, and i
        // = 8 to row 2, column 2.
        griglia->addWidget(opzioni[i], int(i % 3), int(i / 3));
    }
    opzioni[0]->setChecked(true);
    return frame;
}

QString FiltroTipo(const Opzioni& opzioni)
{
    // Radio buttons with the same parent exclude one another, so at most one is found checked.
    for (std::size_t i = 0; i < opzioni.size(); ++i)
        if (opzioni[i]->isChecked()) return QString::fromLatin1(kTipi[i].valore);
    return QString();
}

void ImpaginaElenco(QWidget* finestra, QGroupBox* frame, const Opzioni& opzioni, QLabel* dal,
    CampoData* inizio, QLabel* al, CampoData* fine, QLabel* intestazione, QListWidget* elenco,
    QLayout* pulsanti)
{
    for (CampoData* data : { inizio, fine }) {
        // Measured with the field's present font: a font set after this call would leave the width
        // wrong.
        data->setMinimumWidth(
            QFontMetrics(data->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 8);
        data->setMaximumWidth(data->minimumWidth() + 16);
    }
    auto* date = new QGridLayout;
    date->addWidget(dal, 0, 0);
    date->addWidget(inizio, 0, 1);
    date->addWidget(al, 1, 0);
    date->addWidget(fine, 1, 1);
    // The empty third row takes the spare height and keeps the two dates together at the top.
    date->setRowStretch(2, 1);
    auto* alto = new QHBoxLayout;
    alto->addWidget(frame);
    alto->addSpacing(12);
    alto->addLayout(date);
    alto->addStretch(1);
    if (pulsanti) alto->addLayout(pulsanti);
    auto* layout = new QVBoxLayout(finestra);
    layout->addLayout(alto);
    layout->addWidget(intestazione);
    layout->setSpacing(6);
    layout->addWidget(elenco, 1);

    for (QWidget* opzione : opzioni) opzione->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(opzioni[0], inizio);
    QWidget::setTabOrder(inizio, fine);
    QWidget::setTabOrder(fine, elenco);
}

} // namespace giornale
