/*
 * Shows the window that prints the balance sheet, from the chart of accounts or from the journal
 * up to a date, in lire or euro, on paper or as a preview. OK opens the journal if it is the
 * chosen source, hands the reading to the print service as a function and closes the window when
 * that succeeds. The date is checked when its field is left, and an empty one is replaced by
 * today's.
 */
#include "bilanci/BIL.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

BIL* BIL::Apri()
{
    menu::MostraFinestra(QStringLiteral("BIL"));
    QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("BIL"));
    // Null when the window is not open or its widget is not a BIL, so the caller must test it.
    return sotto ? qobject_cast<BIL*>(sotto->widget()) : nullptr;
}

BIL::BIL()
    : Frame1(new QGroupBox(QStringLiteral("Lettura dati"), this))
    , Option1(new QRadioButton(QStringLiteral("Dal piano dei conti"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Dai movimenti contabili fino"), Frame1))
    , Label2(new QLabel(QStringLiteral("alla data:"), Frame1))
    , TEXT1(new CampoData(Frame1))
    , Check1(new QCheckBox(QStringLiteral("Importi in Euro"), this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , Line1(new QFrame(this))
    , Line3(new QFrame(this))
{
    setObjectName(QStringLiteral("BIL"));
    setWindowTitle(QStringLiteral("Stampa Bilancio"));
    // Closing destroys the object: nothing may use its members once it has been closed and
    // deleted.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(5415), TwipsInPixel(3480));
    CollocaTwips(Frame1, 240, 120, 4935, 1620);
    CollocaTwips(Option1, 240, 360, 3615, 255);
    CollocaTwips(Option2, 240, 720, 3615, 255);
    CollocaTwips(Label2, 600, 1140, 1095, 255);
    CollocaTwips(TEXT1, 1740, 1095, 1455, 345);
    CollocaTwips(Check1, 480, 1920, 2535, 255);
    CollocaTwips(Check2, 480, 2280, 2535, 255);
    CollocaTwips(Line1, 120, 2700, 5175, 15);
    // Placed 15 twips below Line1, which is 15 high, so the two lines touch and form one engraved
    // separator.
    CollocaTwips(Line3, 120, 2715, 5175, 15);
    CollocaTwips(Command1, 2760, 2880, 1095, 375);
    CollocaTwips(Command2, 3960, 2880, 1095, 375);
    SeparatoreInciso(Line1, Line3);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(9.75);
    TEXT1->setFont(fisso);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, TEXT1);
    setTabOrder(TEXT1, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Command1);
    setTabOrder(Command1, Command2);
    Option1->setChecked(true);
    Option1->setFocus();

    // The first function acts when the field is left; the second just answers whether the date is
    // valid and changes nothing.
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &BIL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BIL::Command2_Click);
}

void BIL::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event can come more than once; the flag keeps Form_Load to the first, so a date typed
    // since is not replaced by today's.
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void BIL::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    TEXT1->setText(gOggi);
}

void BIL::TEXT1_LostFocus()
{
    if (TEXT1->Text() == QLatin1String("__/__/____")) TEXT1->setText(gOggi);
    // An invalid date brings the focus back to the field, with the text left to be corrected.
    if (!TEXT1_Valido()) TEXT1->setFocus();
}

bool BIL::TEXT1_Valido() const
{
    // An emptied date stands for today, as leaving the field makes it.
    QString data = TEXT1->Text() == QLatin1String("__/__/____") ? gOggi : TEXT1->Text();
    return ControllaDataAnno(data);
}

void BIL::Command1_Click()
{
    const bool letto = Check1->isChecked() ? StampaInEuro() : stampa(ValutaStampa::Lire());
    // After a failure the window stays open with its choices, so the print can be tried again.
    if (letto) ChiudiFinestra(this);
}

bool BIL::StampaInEuro()
{
    return stampa(ValutaStampa::Euro());
}

bool BIL::stampa(const ValutaStampa& valuta)
{
    const bool movimenti = Option2->isChecked();
    if (movimenti) {
        // Without the journal there is no balance sheet to print: a page of zeros would pass
        // for the company's own. The reporter has told what failed.
        ApriMc();
        if (gEsitoArchivio != 0) return false;
    }
    // The function captures local variables by reference, so it must run before this method
    // returns.
    return ANTEP::StampaLetta(QStringLiteral("Bilancio"), Check2->isChecked(), [&](VsPrinter& vs) {
        const bool letto = StampaBilancio(vs, tabella,
            movimenti ? FonteBilancio::Movimenti : FonteBilancio::PianoDeiConti, TEXT1->Text(),
            valuta);
        // The journal is closed as soon as the reading ends, also when it failed, and only if it
        // was opened above.
        if (movimenti) ChiudiMc();
        return letto;
    });
}

void BIL::Command2_Click()
{
    ChiudiFinestra(this);
}
