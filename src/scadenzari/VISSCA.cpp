#include "scadenzari/VISSCA.h"

#include "archivio/date.h"
#include "piattaforma/campi.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "scadenzari/elenco.h"
#include "shell/globali_shell.h"

#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>

namespace {

constexpr int kLimite = 500;

QFont courier()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    return f;
}

} // namespace

VISSCA::VISSCA()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Clienti rimesse dirette"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Clienti ricevute bancarie"), Frame1))
    , Option3(new QRadioButton(QStringLiteral("Fornitori"), Frame1))
    , Label1(new QLabel(QStringLiteral("Dalla scadenza:"), this))
    , TEXT1(new CampoData(this))
    , Label2(new QLabel(this))
    , List1(new QListWidget(this))
{
    setObjectName(QStringLiteral("VISSCA"));
    setWindowTitle(QStringLiteral("Scadenzario"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(8985), TwipsInPixel(4530));
    CollocaTwips(Frame1, 240, 240, 2775, 1095);
    CollocaTwips(Option1, 120, 240, 2535, 255);
    CollocaTwips(Option2, 120, 480, 2535, 255);
    CollocaTwips(Option3, 120, 720, 2535, 255);
    CollocaTwips(Label1, 3360, 720, 1575, 255);
    CollocaTwips(TEXT1, 5040, 720, 1335, 255);
    CollocaTwips(Label2, 240, 1560, 8415, 255);
    CollocaTwips(List1, 240, 1800, 8535, 2310);
    TEXT1->setFont(courier());
    Label2->setFont(courier());
    List1->setFont(courier());
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, TEXT1);
    setTabOrder(TEXT1, List1);
    Option1->setChecked(true);
    Option1->setFocus();

    connect(Option1, &QRadioButton::clicked, this, &VISSCA::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &VISSCA::option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &VISSCA::Option3_Click);
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    campi::VirgolaDalTastierino(this);
}

void VISSCA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void VISSCA::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    TEXT1->setText(gMascheraData);
    Label2->setText(IntestazioneScadenze(TracciatoScadenze::Visione, false));
}

void VISSCA::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void VISSCA::Option1_Click()
{
    Label2->setText(IntestazioneScadenze(TracciatoScadenze::Visione, false));
    Azzera();
}

void VISSCA::option2_Click()
{
    Option1_Click();
}

void VISSCA::Option3_Click()
{
    Label2->setText(IntestazioneScadenze(TracciatoScadenze::Visione, true));
    Azzera();
}

void VISSCA::Azzera()
{
    List1->clear();
    TEXT1->setText(QString());
}

void VISSCA::TEXT1_GotFocus()
{
    TEXT1->setText(gMascheraData);
    TEXT1->setCursorPosition(0);
}

void VISSCA::TEXT1_LostFocus()
{
    const QString testo = TEXT1->Text();
    if (testo == gMascheraData || testo == QLatin1String("__/__/____")) TEXT1->setText(gOggi);
    QString data = TEXT1->Text();
    if (!ControllaData(data)) TEXT1->setFocus();
    List1->clear();
    if (Option1->isChecked())
        ElencaRimesseDirette();
    else if (Option2->isChecked())
        ElencaRicevuteBancarie();
    else if (Option3->isChecked())
        ElencaFornitori();
}

void VISSCA::ElencaRimesseDirette()
{
    List1->addItems(ElencaScadenze(
        Scadenzario::Sd, TracciatoScadenze::Visione, DataInArchivio(TEXT1->Text()), kLimite));
}

void VISSCA::ElencaRicevuteBancarie()
{
    List1->addItems(ElencaScadenze(
        Scadenzario::St, TracciatoScadenze::Visione, DataInArchivio(TEXT1->Text()), kLimite));
}

void VISSCA::ElencaFornitori()
{
    List1->addItems(ElencaScadenze(
        Scadenzario::Sf, TracciatoScadenze::Visione, DataInArchivio(TEXT1->Text()), kLimite));
}
