/*
 * Asks for a backup's zip file and a destination, then restores the one into the other. The two
 * radio buttons decide whether the directory in text2 takes part. Command2_Click is the centre: it
 * checks the names, runs EseguiRipristino inside ConArchiviChiusi with the two unzip_ methods as
 * progress and message callbacks, and turns the outcome into a message box. What has to wait until
 * ConArchiviChiusi returns, such as rereading the settings or going back to the company choice, is
 * noted in local flags and done afterwards.
 */
#include "manutenzione/BACK2.h"

#include "archivio/globali.h"
#include "archivio/originali.h"
#include "archivio/parametri.h"
#include "manutenzione/archiviaperti.h"
#include "manutenzione/ripristino.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "shell/menu.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr PosizioniArchiviAperti kPosizioni { { 85, 86, 87, 88, 89 },
    { 112, 113, 1304, 1305, 1302 } };

// A name typed without a folder is taken from the home directory, where backups are proposed.
QString nellaHome(const QString& nome)
{
    // absoluteFilePath keeps an absolute name and joins a relative one to the home directory: with
    // home /home/u, "a.zip" becomes /home/u/a.zip, while /mnt/a.zip stays as it is.
    return QDir::home().absoluteFilePath(nome);
}

} // namespace

BACK2::BACK2(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
    , Label1(new QLabel(QStringLiteral("Unità e nome file di backup"), this))
    , text1(new CampoTesto(this))
    , Command1(new QPushButton(QStringLiteral("&Sfoglia"), this))
    , Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Posizione originale"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Directory alternativa"), Frame1))
    , text2(new CampoTesto(Frame1))
    , Command2(new QPushButton(QStringLiteral("OK"), this))
    , Label2(new QLabel(
          QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , ProgressBar1(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Ripristino archivi"));
    const QFont fisso(QStringLiteral("Courier New"));
    text1->setFont(fisso);
    text2->setFont(fisso);
    // The width of 60 characters is measured in the fields' own font, so it follows the font's
    // real size.
    const int larghezza = QFontMetrics(fisso).horizontalAdvance(QString(60, QLatin1Char('M')));
    text1->setMinimumWidth(larghezza);
    text2->setMinimumWidth(larghezza);
    // Only the alternative directory offers the edit menu.
    text1->setContextMenuPolicy(Qt::NoContextMenu);
    Label1->setBuddy(text1);
    // The range matches the percentages that unzip_UnZIPMajorStatus passes on unscaled.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    // Both radio buttons are children of Frame1, and that shared parent is what makes checking one
    // uncheck the other.
    auto* scelta = new QGridLayout(Frame1);
    scelta->addWidget(Option1, 0, 0);
    scelta->addWidget(Option2, 1, 0);
    scelta->addWidget(text2, 1, 1);
    auto* file = new QHBoxLayout;
    file->addWidget(text1, 1);
    file->addWidget(Command1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(file);
    layout->addWidget(Frame1);
    layout->addWidget(Label2);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addWidget(ProgressBar1);
    layout->addLayout(pulsanti);

    setTabOrder(Command3, text1);
    setTabOrder(text1, Command1);
    setTabOrder(Command1, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, text2);
    setTabOrder(text2, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Changing the choice toggles both buttons, so both handlers run. They read opposite buttons
    // and agree on whether text2 is enabled.
    connect(Option1, &QRadioButton::toggled, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { option2_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // "OK" is no default button: Enter presses only the button that has the focus.
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command2);

    // The connections are already in place, so this also runs Option1_Click. The choice at opening
    // is the data directory.
    Option1->setChecked(true);
    text2->setEnabled(false);
    Form_Load();
}

void BACK2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // With the focus here, an Enter pressed as the dialog appears cancels instead of starting a
    // restore.
    Command3->setFocus();
}

void BACK2::Form_Load()
{
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
}

void BACK2::Command1_Click()
{
    const std::optional<QString> scelto
        = ScegliFileDaAprire(this, QString(), QString(), QStringLiteral("Backup(*.zip)|*.zip"));
    // A dialog closed without a choice leaves the name as it was.
    if (scelto) text1->setText(*scelto);
}

void BACK2::Option1_Click()
{
    text2->setEnabled(!Option1->isChecked());
}

void BACK2::option2_Click()
{
    text2->setEnabled(Option2->isChecked());
}

void BACK2::Command2_Click()
{
    // The names are checked before any archive is closed: a refused one leaves the dialog open for
    // correction and nothing else has happened.
    if (text1->text().isEmpty()) {
        Beep();
        focus::Rifiuta(text1);
        return;
    }
    const bool alternativa = Option2->isChecked();
    QString destinazione = gPercorsoDati;
    if (alternativa) {
        // The empty name needs its own test: it would resolve to the home directory itself, which
        // exists and would pass isDir.
        if (text2->text().isEmpty() || !QFileInfo(nellaHome(text2->text())).isDir()) {
            Beep();
            focus::Rifiuta(text2);
            return;
        }
        destinazione = nellaHome(text2->text());
    }

    const QString fileZip = nellaHome(text1->text());
    // These flags carry the outcome out of the lambda below, where a return leaves the lambda and
    // not this method.
    bool chiudiAzienda = false;
    bool parametriRipristinati = false;
    ConArchiviChiusi(kPosizioni, [&] {
        // Another directory holds no company the program works on.
        if (!alternativa
            && !RimettiOriginali(
                QString(), QStringLiteral("Il ripristino non può essere effettuato")))
            return;
        Clessidra clessidra;
        QString motivo;
        const sostituzione::Esito esito = EseguiRipristino(
            fileZip, destinazione, [this](int p) { unzip_UnZIPMajorStatus(p); },
            &BACK2::unzip_UnZIPMessageCallBack, &motivo);
        // The hourglass ends here rather than with the scope, so that it is gone while a message
        // box waits for the user.
        clessidra.fine();
        Beep();
        switch (esito) {
        case sostituzione::Esito::Riuscita:
            // The settings in use are those of the generation now in the data directory.
            if (!alternativa) parametriRipristinati = true;
            MsgBox(QStringLiteral("Ripristino effettuato"), vbInformation);
            break;
        case sostituzione::Esito::NonFatta:
            // The reason comes from EseguiRipristino through the pointer and may be empty; the
            // sentence then stands alone.
            MsgBox(motivo.isEmpty()
                    ? QStringLiteral("Il ripristino non è stato effettuato")
                    : QStringLiteral("Il ripristino non è stato effettuato. ") + motivo,
                vbExclamation);
            break;
        case sostituzione::Esito::DaCompletare:
            // The company is closed if the originals still to be put back concern it. Otherwise
            // the box gives the reason and leaves out the sentence about closing.
            chiudiAzienda = OriginaliDaRimettere(gCodAzienda);
            MsgBox(QStringLiteral("Il ripristino non è stato effettuato. Alcuni archivi originali "
                                  "non sono stati rimessi al loro posto. ")
                    + motivo
                    + (chiudiAzienda ? QStringLiteral(" L'azienda viene chiusa: potrà essere "
                                                      "riaperta quando gli archivi originali "
                                                      "saranno stati rimessi al loro posto.")
                                     : QString()),
                vbExclamation);
            break;
        }
    });
    if (parametriRipristinati) RileggiParametri();
    // Once the names are accepted the dialog closes whatever the outcome, even when
    // RimettiOriginali refused and no restore was tried.
    ChiudiFinestra(this);
    // The company's archives are of two generations: nobody works on them meanwhile.
    if (chiudiAzienda) menu::SceltaAzienda();
}

void BACK2::Command3_Click()
{
    ChiudiFinestra(this);
}

void BACK2::unzip_UnZIPMajorStatus(int Percent)
{
    ProgressBar1->setValue(Percent);
    // The restore runs inside the click handler, so the event loop is not there to paint the bar;
    // repaint draws it at once.
    ProgressBar1->repaint();
}

filezip::Testo BACK2::unzip_UnZIPMessageCallBack(int MsgID, int)
{
    filezip::Testo t;
    t.titolo = QStringLiteral("Zelvo");
    // Any other message goes back with the title and no text set here.
    if (MsgID == filezip::MsgMultidisco)
        t.testo = QStringLiteral(
            "Il file di backup è diviso su più dischi e non può essere ripristinato");
    return t;
}
