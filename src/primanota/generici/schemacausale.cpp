/*
 * Reads one stored causal schema and supplies the pieces its windows are laid out with. The boxes
 * and the grid are made first; ImpaginaSchema then puts header, grid and buttons into the window's
 * single layout.
 */
#include "primanota/generici/schemacausale.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace generici {

EsitoChiave LeggiSchema(const QString& causale, int posizione, RecAx& schema)
{
    ApriAx();
    // A failed open ends here, with nothing read and nothing to close.
    if (gEsitoArchivio != 0) return EsitoChiave::Fallita;
    QString valore, chiave;
    // The code is held in a local, so ax can be closed before the outcome is judged.
    const int codice = VmxGet(hAx, 0, 1, causale, valore, chiave, schema);
    ChiudiAx();
    return LetturaChiave(codice, catalogo::ax.numero, posizione);
}

void CampoSchema(QLineEdit* campo, int lunghezza)
{
    campo->setFont(QFont(QStringLiteral("Courier New")));
    campo->setMaxLength(lunghezza);
    // Must follow the font: the size hint is computed from it.
    campo->setFixedWidth(campo->sizeHint().width());
}

QGridLayout* GrigliaSchema(QLabel* conto, QLabel* agg)
{
    auto* griglia = new QGridLayout;
    griglia->setVerticalSpacing(1);
    griglia->addWidget(conto, 0, 0);
    griglia->addWidget(agg, 0, 1);
    return griglia;
}

void ImpaginaSchema(QWidget* finestra, QLayout* testata, QLayout* griglia, QWidget* prima,
    std::initializer_list<QPushButton*> pulsanti)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti) {
        b->setAutoDefault(false);
        riga->addWidget(b);
        // The first button follows the last field, each later one the button before it.
        QWidget::setTabOrder(prima, b);
        prima = b;
    }

    auto* tutto = new QVBoxLayout(finestra);
    tutto->addLayout(testata);
    tutto->addSpacing(6);
    tutto->addLayout(griglia);
    tutto->addSpacing(6);
    tutto->addLayout(riga);
}

} // namespace generici
