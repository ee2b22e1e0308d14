/*
 * Builds the journal's print windows in steps: a window makes its own controls, calls
 * costruisciPulsanti, then impagina, which lays out and connects the separator and buttons made
 * before. The first showing places the window and runs Form_Load. FinestraPeriodo adds two date
 * fields through periodo, which must run before the window is shown because Form_Load and the
 * focus handlers use the stored pointers.
 */
#include "primanota/giornale/finestrastampa.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "primanota/giornale/stampagiornale.h"
#include "shell/campodata.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

FinestraStampa::FinestraStampa(const QString& nome, const QString& titolo)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    // Closing the window also deletes it with its child controls, so no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

void FinestraStampa::costruisciPulsanti()
{
    Line1 = new QFrame(this);
    Line2 = new QFrame(this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
}

void FinestraStampa::impagina(QLayout* alto, QWidget* ultimo)
{
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addLayout(pulsanti);

    setTabOrder(ultimo, Command1);
    setTabOrder(Command1, Command2);

    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &FinestraStampa::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraStampa::Command2_Click);
    adjustSize();
}

void FinestraStampa::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // exchange sets the flag and returns its old value: the first showing gets false and goes on,
    // while a window hidden and shown again gets true and keeps its place and contents.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Alta);
    Form_Load();
}

void FinestraStampa::Command2_Click()
{
    ChiudiFinestra(this);
}

int FinestraPeriodo::periodo(CampoData* dal, CampoData* al)
{
    m_dal = dal;
    m_al = al;
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(8.25);
    // The sample has eleven characters, one more than a date with a four-digit year.
    const int larghezza = QFontMetrics(fisso).horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
    for (CampoData* data : { dal, al }) {
        data->setFont(fisso);
        data->setFixedWidth(larghezza);
        data->impostaMaschera(QString());
    }
    campi::SoloCaratteri(al, QStringLiteral("0123456789"));
    giornale::EscChiudeVMC(dal);
    focus::SuEntrata(dal, [this] { TEXT1_GotFocus(); });
    // The second function judges the start date without changing the field. "Alla data:" has none,
    // because leaving it refuses nothing and its date is judged at OK.
    focus::SuUscita(
        dal, [this] { TEXT1_LostFocus(); }, [dal] { return giornale::DataInizioValida(dal); });
    focus::SuEntrata(al, [this] { text2_GotFocus(); });
    focus::SuUscita(al, [this] { text2_LostFocus(); });
    return larghezza;
}

void FinestraPeriodo::Form_Load()
{
    m_dal->setFocus();
    // Qt sends no focus event until the window is active, so the entry handler is called directly;
    // it may run again when the focus really arrives.
    TEXT1_GotFocus();
}

void FinestraPeriodo::TEXT1_GotFocus()
{
    PreparaCampoData(m_dal);
}

void FinestraPeriodo::TEXT1_LostFocus()
{
    giornale::LasciaDataInizio(m_dal);
}

void FinestraPeriodo::text2_GotFocus()
{
    PreparaCampoData(m_al);
}

void FinestraPeriodo::text2_LostFocus()
{
    giornale::LasciaDataFine(m_al, m_dal);
}
