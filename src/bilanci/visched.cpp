/*
 * Shows the figures of one posting account and its journal lines from a chosen date. Leaving text2
 * resolves the description to an account key in m_conto and shows the totals; leaving text1 checks
 * the date and lists the lines through elenca. The base class FinestraScheda supplies the list,
 * the totals and the reading, while this class decides when they run. An empty m_conto means that
 * no account is chosen, and nothing is listed then.
 */
#include "bilanci/visched.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "bilanci/conto.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "shell/campodata.h"
#include "shell/ricerca.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

visched::visched()
    : Label1(new QLabel(QStringLiteral("Sottoconto:"), this))
    , text2(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("Dalla data:"), this))
    , text1(new CampoTesto(this))
{
    // Comes before the layout and the tab order, which use the card's Label3 and List1.
    costruisciScheda();
    text2->setMaxLength(30);
    text2->setMinimumWidth(QFontMetrics(text2->font()).averageCharWidth() * 34);
    // The sample has eleven characters, one more than a date such as 31/12/2001, which leaves a
    // little room beside the last digit.
    text1->setMinimumWidth(
        QFontMetrics(text1->font()).horizontalAdvance(QStringLiteral("00/00/00000")));
    text1->setMaximumWidth(text1->minimumWidth() + 16);

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(text2, 0, 1);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(text1, 1, 1, Qt::AlignLeft);
    campi->setColumnStretch(2, 1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(campi, 1);
    alto->addLayout(valori(2));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(Label3);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);

    setTabOrder(text2, text1);
    setTabOrder(text1, List1);

    ricerca::Collega(text2, QStringLiteral("ricerca6"), QStringLiteral("RICERCAF"),
        [this] { m_ricerca = true; });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return text2_Valido(); });
    focus::SuEntrata(text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return dataValida(text1); });
    adjustSize();
}

void visched::Form_Load()
{
    PosizionaFinestra(this, Posizione::Quarto);
    m_ricerca = false;
    List1->clear();
    text2->setFocus();
}

void visched::text2_GotFocus()
{
    // Without a search, entering the field starts a new card: account, date and totals go
    // together, so no figures of the previous account stay beside an empty name.
    if (!m_ricerca) {
        text2->clear();
        text1->clear();
        m_conto.clear();
        mostraTotali(nullptr);
    }
    List1->clear();
}

void visched::text2_LostFocus()
{
    // The lines listed are always those of the account the field names: none, once it names none.
    m_conto.clear();
    if (text2->text().isEmpty()) return;
    if (!LeggiContoDaDescrizione(text2->text(), kLivelliMovimentabili)) {
        RifiutaConto(text2);
        return;
    }
    m_conto = gChiaveLetta;
    mostraTotali(&rPc);
}

bool visched::text2_Valido() const
{
    return text2->text().isEmpty() || ContoAmmesso(text2->text(), kLivelliMovimentabili);
}

void visched::TEXT1_GotFocus()
{
    PreparaCampoData(text1);
    // The date may change from here on, so lines listed from the earlier date are removed at once.
    List1->clear();
}

void visched::TEXT1_LostFocus()
{
    // A refused date or a missing account ends here, before the journal is read.
    if (!lasciaData(text1) || m_conto.isEmpty()) return;
    // Listing is an action: the account is listed only as its field stands checked.
    if (!focus::ControlliEseguiti(this)) return;
    // Account and date in archive form are joined into one key, which is where the listing starts.
    const QString inizio = DataInArchivio(text1->Text());
    // A list whose read failed is read again at the next leave, of the date as typed.
    if (!elenca(m_conto + inizio, inizio)) text1->setFocus();
}
