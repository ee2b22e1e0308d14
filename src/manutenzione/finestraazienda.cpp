/*
 * Builds the captions, lists and button row shared by the dialogs on a company's year, leaving the
 * derived window to lay them out and fill them.
 */
#include "manutenzione/finestraazienda.h"

#include "manutenzione/elencoaziende.h"
#include "piattaforma/controlli/finestre.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

FinestraAzienda::FinestraAzienda(QWidget* parent, const QString& etichettaAnno)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(QStringLiteral("Azienda"), this))
    , Combo1(new QComboBox(this))
    , Label2(new QLabel(etichettaAnno, this))
    , Combo2(new QComboBox(this))
{
    const QFont fisso(QStringLiteral("Courier New"));
    Combo1->setFont(fisso);
    Combo2->setFont(fisso);
    elencoaziende::DimensionaElenchi(Label1, Combo1, Label2, Combo2);
}

QHBoxLayout* FinestraAzienda::rigaPulsanti(QPushButton* ok, QPushButton* annulla)
{
    annulla->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    // The row has no parent yet: the caller adds it to its own layout, and sets the icon of ok.
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(ok);
    pulsanti->addWidget(annulla);
    return pulsanti;
}

// Called once the derived window has its layout, since adjustSize works from it.
void FinestraAzienda::colloca()
{
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
}
