/*
 * Shows one account with its totals and lists it from a date the user types. CaricaConto copies
 * the global account key into m_conto, and the list uses that copy, so a later change of the
 * global has no effect here until CaricaConto runs again. Entering the date field empties the
 * list, and leaving it with an accepted date fills it.
 */
#include "primanota/giornale/visched1.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/vmx/vmx.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPosizioneConto = 1096;

} // namespace

visched1::visched1()
    : Label2(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , TEXT1(new CampoData(this))
{
    costruisciScheda();
    QFont descrizione(QStringLiteral("Courier New"));
    descrizione.setStyleHint(QFont::TypeWriter);
    Label2->setFont(descrizione);
    TEXT1->setFont(descrizione);
    // In a fixed-width font 31 letters W reserve room for 31 characters of any kind.
    Label2->setMinimumWidth(QFontMetrics(descrizione).horizontalAdvance(QString(31, u'W')));
    TEXT1->setMinimumWidth(
        QFontMetrics(descrizione).horizontalAdvance(QStringLiteral("00/00/00000")) + 8);
    TEXT1->setMaximumWidth(TEXT1->minimumWidth() + 16);

    auto* campi = new QGridLayout;
    campi->addWidget(Label2, 0, 0, 1, 3);
    campi->addWidget(Label1, 1, 0);
    campi->addWidget(TEXT1, 1, 1, Qt::AlignLeft);
    campi->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(Label3);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);
    auto* basso = new QHBoxLayout;
    basso->addStretch(1);
    basso->addLayout(valori(1));
    layout->addLayout(basso);

    setTabOrder(TEXT1, List1);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    // The second function is the date's check on leaving, kept apart from the handler that does
    // the listing.
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return dataValida(TEXT1); });
    adjustSize();
}

void visched1::Form_Load()
{
    PosizionaFinestra(this, Posizione::Quarto);
    CaricaConto();
    TEXT1->setFocus();
}

void visched1::CaricaConto()
{
    // The old lines belong to the account shown before, and must go even if the new look-up fails.
    List1->clear();
    m_conto = gChiaveConto;
    RecPc conto;
    QString valore, chiave;
    // The code goes into the global first because the report below is not given it as an argument.
    gEsitoArchivio = VmxGet(hPc, 0, 1, m_conto, valore, chiave, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, kPosizioneConto);
    const bool letto = gEsitoArchivio == 0;
    Label2->setText(letto ? conto.descrizione : QString());
    // After a failed look-up a null pointer is passed, not the unfilled record. The record is
    // local, so the pointer is good only during this call.
    mostraTotali(letto ? &conto : nullptr);
}

void visched1::TEXT1_GotFocus()
{
    // Lines listed from the earlier date do not stay on screen while a new one is typed.
    List1->clear();
}

void visched1::TEXT1_LostFocus()
{
    // A refused date ends here and the list stays empty. If elenca returns false, the focus goes
    // back to the date, whose entry handler clears the list again.
    if (!lasciaData(TEXT1)) return;
    // The account's five digits alone leave the reading before its first line.
    if (!elenca(m_conto, DataInArchivio(TEXT1->Text()))) TEXT1->setFocus();
}
