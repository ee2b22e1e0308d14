/*
 * Fits list windows and total panels to their text by measuring the font in use, so that widths
 * follow the real glyph sizes.
 */
#include "shell/elencofisso.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

void ImpostaElencoFisso(QLabel* intestazione, QListWidget* elenco, int colonne)
{
    QFont fisso(QStringLiteral("Courier New"), 9);
    fisso.setStyleHint(QFont::TypeWriter);
    intestazione->setFont(fisso);
    elenco->setFont(fisso);
    elenco->setUniformItemSizes(true);
    elenco->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    elenco->setTextElideMode(Qt::ElideNone);
    const QFontMetrics metriche(fisso);
    // Text, both frame edges, the scroll bar and 8 spare pixels: 80 columns of 7-pixel digits,
    // with a 1-pixel frame and a 17-pixel bar, need 560 + 2 + 17 + 8 = 587.
    elenco->setMinimumWidth(metriche.horizontalAdvance(QString(colonne, QLatin1Char('0')))
        + 2 * elenco->frameWidth() + elenco->verticalScrollBar()->sizeHint().width() + 8);
    elenco->setMinimumHeight(metriche.lineSpacing() * 20);
    intestazione->setIndent(elenco->frameWidth() + 2);
}

void ImpostaTotale(QLabel* valore)
{
    valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valore->setFrameShape(QFrame::Panel);
    valore->setFrameShadow(QFrame::Sunken);
    valore->setMinimumWidth(
        QFontMetrics(valore->font()).horizontalAdvance(QStringLiteral("-99.999.999.999")) + 12);
}
