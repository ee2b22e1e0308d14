/*
 * Shows the stored parameters in a window of four tabs and, on OK, writes them back and puts them
 * to work. The first show fills the lists, reads the parameter record into the shared rParam and
 * copies it to the controls; from then on the controls alone hold the user's choices. Confirming
 * checks the server path, gathers the controls into a ScelteParametri, saves it, has the main
 * window apply rParam, and last writes the rr file, which start-up reads to find the data
 * directory. Each step that fails leaves the window open and skips the steps after it.
 */
#include "shell/Parges.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "archivio/parametri.h"
#include "piattaforma/colori.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/programma.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/rete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Kept as text because the stored zoom is text too: Form_Load looks it up by exact match, and the
// entry chosen is saved as it is written here.
const char* const kZoom[]
    = { "40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "120", "150" };

// A whole number that the record keeps in 16 bits.
CampoNumero* campoIntero(QWidget* parent)
{
    // 32767 is the largest signed 16-bit value. Zero can be typed, so each user of the field has
    // to decide what an empty setting means.
    auto* c = new CampoNumero(parent);
    c->impostaIntervallo(0, 32767);
    c->impostaMigliaia(false);
    return c;
}

// The program on the server: a path that names the program's own file, in capitals or not.
bool percorsoDelProgramma(const QString& percorso)
{
    // Only the last part of the path is compared; whether the file exists is not checked. A path
    // ending in a slash has an empty file name and is refused, and so is an empty path.
    return QFileInfo(percorso).fileName().compare(programma::kNomeFile, Qt::CaseInsensitive) == 0;
}

QWidget* pagina(QLayout* layout)
{
    // Created without a parent: addTab gives the page to the tab widget. Setting the layout also
    // moves the controls in it from the window to the page.
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

} // namespace

// Builds the controls and their connections but reads no data, which waits for the first show.
// Each control starts as a child of the window and changes parent when its layout is put in a
// page, so the tab order can be set only after the last page is made.
Parges::Parges(QWidget* parent)
    : QWidget(parent)
    , SSTab1(new QTabWidget(this))
    , Label22(new QLabel(this))
    , Command8(new QPushButton(QStringLiteral("..."), this))
    , Check10(new QCheckBox(QStringLiteral("Mostra toolbar"), this))
    , Check11(new QCheckBox(QStringLiteral("Mostra barra di stato"), this))
    , Check12(new QCheckBox(QStringLiteral("Mostra agenda all'avvio del programma"), this))
    , text100(campoIntero(this))
    , Check9(new QCheckBox(QStringLiteral("Visualizza anche descrizioni precedenti"), this))
    , List3(new QListWidget(this))
    , text50(campoIntero(this))
    , text51(campoIntero(this))
    , Combo5(new QComboBox(this))
    , text1(new CampoNumero(this))
    , text200(new CampoNumero(this))
    , Option1(new QRadioButton(QStringLiteral("Monoutente"), this))
    , Option2(new QRadioButton(QStringLiteral("Rete "), this))
    , Frame1(new QGroupBox(this))
    , Label28(new QLabel(QStringLiteral("Percorso completo del programma (%1) sul server")
                             .arg(programma::kNomeFile),
          this))
    , Command9(new QPushButton(QStringLiteral("Sfoglia"), this))
    , Label29(new QLabel(this))
    , Label8(new QLabel(
          QStringLiteral(
              "Dopo aver confermato riavviare  il programma per rendere effettiva la scelta"),
          this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Parametri gestione"));
    // Closing destroys the object, so it must be created with new and no plain pointer to it may
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    Label22->setAutoFillBackground(true);
    Label22->setFrameShape(QFrame::Panel);
    Label22->setFrameShadow(QFrame::Sunken);
    Label22->setFixedSize(64, 22);
    Command8->setFixedWidth(32);
    auto* colore = new QHBoxLayout;
    colore->addWidget(new QLabel(QStringLiteral("Colore di sfondo:"), this));
    colore->addWidget(Label22);
    colore->addWidget(Command8);
    colore->addStretch();
    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(
        new QLabel(QStringLiteral("Numero massimo descrizioni nelle finestre di ricerca:"), this));
    ricerca->addWidget(text100);
    ricerca->addStretch();
    text100->setFixedWidth(60);
    auto* ambiente = new QVBoxLayout;
    ambiente->addLayout(colore);
    ambiente->addWidget(Check10);
    ambiente->addWidget(Check11);
    ambiente->addWidget(Check12);
    ambiente->addLayout(ricerca);
    ambiente->addWidget(Check9);
    ambiente->addStretch();
    SSTab1->addTab(pagina(ambiente), QStringLiteral("Ambiente"));

    auto* stampante = new QGridLayout;
    stampante->addWidget(new QLabel(QStringLiteral("Carattere di stampa"), this), 0, 0);
    stampante->addWidget(List3, 1, 0, 4, 1);
    lista::DaScegliere(List3);
    auto* nota = new QLabel(QStringLiteral("Il carattere non deve essere proporzionale"), this);
    stampante->addWidget(nota, 5, 0);
    auto* misure = new QFormLayout;
    misure->addRow(QStringLiteral("Dimensione:"), text50);
    misure->addRow(QStringLiteral("Numero righe per pagina:"), text51);
    misure->addRow(QStringLiteral("Zoom anteprima:"), Combo5);
    text50->setFixedWidth(60);
    text51->setFixedWidth(60);
    Combo5->setFixedWidth(80);
    stampante->addLayout(misure, 1, 1, Qt::AlignTop);
    stampante->setColumnStretch(0, 1);
    SSTab1->addTab(pagina(stampante), QStringLiteral("Stampante"));

    text1->impostaIntervallo(0, 99999999999.0);
    text200->impostaDecimali(2);
    text200->impostaIntervallo(0, 99999999999.0);
    text1->setFixedWidth(140);
    text200->setFixedWidth(140);
    auto* contabile = new QFormLayout;
    contabile->addRow(QStringLiteral("Importo minimo iva a debito:"), text1);
    contabile->addRow(QStringLiteral("Conversione Euro/Lire:"), text200);
    SSTab1->addTab(pagina(contabile), QStringLiteral("Contabile"));

    Label28->setWordWrap(true);
    Label29->setFrameShape(QFrame::Panel);
    Label29->setFrameShadow(QFrame::Sunken);
    Label29->setMinimumWidth(360);
    auto* server = new QGridLayout(Frame1);
    server->addWidget(Label28, 0, 0);
    server->addWidget(Command9, 0, 1);
    server->addWidget(Label29, 1, 0, 1, 2);
    auto* rete = new QVBoxLayout;
    rete->addWidget(Option1);
    rete->addWidget(Option2);
    rete->addWidget(Frame1);
    rete->addWidget(Label8);
    rete->addStretch();
    SSTab1->addTab(pagina(rete), QStringLiteral("Rete"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(pulsanti);
    // Moved into the pages, the controls went after the buttons in the tab order: they go back
    // between the tabs and the buttons, where Tab passes only those of the page on view.
    const QList<QWidget*> ordine
        = { SSTab1, Command8, Check10, Check11, Check12, text100, Check9, List3, text50, text51,
              Combo5, text1, text200, Option1, Option2, Command9, Command1, Command2 };
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs,
    // starting at 1 to have a predecessor. A control added to a page needs its place in the list
    // too.
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // One connection serves both buttons: they exclude each other within their page, so choosing
    // Option2 unchecks Option1 and that fires the signal as well.
    connect(Option1, &QRadioButton::toggled, this, [this] { Option1_Click(); });
    focus::SuUscita(text200, [this] { text200_LostFocus(); });
    // Command2 is the last in the tab order; leaving it leads back to the tabs, the first in it.
    focus::SuUscita(Command2, [this] { SSTab1->setFocus(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    adjustSize();
}

void Parges::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once. The exchange sets the flag and returns its old value,
    // so only the first show loads; a second load would add the list entries twice and overwrite
    // what the user has typed.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void Parges::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    // Both lists are filled before the record is read, because the stored font and zoom are
    // selected by searching them.
    List3->addItems(stampanti::Caratteri());
    for (const char* z : kZoom) Combo5->addItem(QLatin1String(z));
    // What is shown is written back whole: the window reads param only once it is of one
    // generation.
    if (!RimettiOriginaliPrimaDiMostrare(
            this, catalogo::param, QStringLiteral("I parametri non possono essere aperti")))
        return;

    ApriParam();
    if (gEsitoArchivio == 0) {
        QString valore, chiave;
        // The parameters are the record with key "1", read straight into the global rParam: the
        // rest of the program sees the fresh values even if the window is then cancelled.
        gEsitoArchivio = VmxGet(hParam, 0, 1, QStringLiteral("1"), valore, chiave, rParam);
        SegnalaErroreArchivio(OpLettura, catalogo::param.numero, 1316);
    }
    // Taken before ChiudiParam, so that the decision rests on the open and the read and not on the
    // close.
    const bool letti = gEsitoArchivio == 0;
    ChiudiParam();
    // Parameters that could not be read are neither shown nor written back: only "Annulla" is
    // left.
    if (!letti) {
        Command1->setEnabled(false);
        Command2->setFocus();
        return;
    }

    const QList<QListWidgetItem*> carattere = List3->findItems(rParam.carattere, Qt::MatchExactly);
    if (carattere.isEmpty())
        lista::NessunaScelta(List3);
    else
        List3->setCurrentItem(carattere.first());
    // findText gives -1 for a zoom not in the list, which leaves the box with no choice. With
    // "110" stored, nothing is selected and Command1_Click finds index -1 and saves "110" again.
    Combo5->setCurrentIndex(Combo5->findText(rParam.zoom, Qt::MatchExactly));

    text1->setValue(rParam.minimoiva);
    QPalette p = Label22->palette();
    p.setColor(QPalette::Window, ColoreDaLong(rParam.colore));
    Label22->setPalette(p);
    // Only the value 1 counts as on; any other number in the record shows the box unchecked.
    Check10->setChecked(rParam.toolbar == 1);
    Check11->setChecked(rParam.barrastato == 1);
    Check12->setChecked(rParam.agenda == 1);
    text50->setValue(rParam.dimensione);
    text51->setValue(rParam.righe);
    Check9->setChecked(rParam.descrprec == 1);
    // From now on the search windows list 50 rows, whether or not the window is confirmed.
    if (rParam.maxricerca == 0) rParam.maxricerca = 50;
    text100->setValue(rParam.maxricerca);
    text200->setValue(rParam.cambio);

    leggiRete();
}

void Parges::leggiRete()
{
    const std::optional<QString> riga = LeggiRr();
    // The same test as at start-up: no rr file, an empty line or "mono" all mean single user.
    const bool rete = riga && !riga->isEmpty() && *riga != QLatin1String("mono");
    if (rete) {
        Option2->setChecked(true);
        // rr holds just the directory. The program's name is added for display, and Command1_Click
        // cuts it off again before writing.
        Label29->setText(*riga + programma::kNomeFile);
    } else {
        Option1->setChecked(true);
        Label29->clear();
    }
    // Called directly because checking Option2 while neither button is checked does not change
    // Option1, and so sends no toggled signal.
    Option1_Click();
}

void Parges::Option1_Click()
{
    // Reads the button's state, not the signal's argument, so the method works the same from the
    // signal and from leggiRete.
    const bool rete = Option2->isChecked();
    for (QWidget* w : { static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Command9),
             static_cast<QWidget*>(Label29), static_cast<QWidget*>(Label28) })
        w->setEnabled(rete);
}

void Parges::Command8_Click()
{
    const std::optional<QColor> scelto = ScegliColore(this);
    if (!scelto) return;
    // The label's palette is where the chosen colour is kept until OK: Command1_Click reads the
    // Window role back from it. Cancelling the dialog leaves the earlier colour.
    QPalette p = Label22->palette();
    p.setColor(QPalette::Window, *scelto);
    Label22->setPalette(p);
}

void Parges::Command9_Click()
{
    const std::optional<QString> file = ScegliFileDaAprire(this, QStringLiteral("Sfoglia"),
        QStringLiteral("/"), QStringLiteral("(%1)|%1").arg(programma::kNomeFile));
    // The choice is only shown here; its file name is checked on OK, and only if the network
    // option is then selected.
    if (file) Label29->setText(*file);
}

void Parges::text200_LostFocus()
{
    text200->setValue(text200->Value());
}

void Parges::Command2_Click()
{
    // Nothing needs undoing in the archive or in rr, since both are written only by
    // Command1_Click.
    ChiudiFinestra(this);
}

void Parges::Command1_Click()
{
    const QString percorso = Label29->text();
    // Checked before anything is written, so a wrong path leaves both the parameters and rr
    // untouched. In single-user mode the path is ignored.
    if (Option2->isChecked() && !percorsoDelProgramma(percorso)) {
        MsgBox(QStringLiteral("Non è stato inserito il percorso di rete"), vbExclamation,
            QStringLiteral("Errore"));
        return;
    }

    if (!RimettiOriginali(gCodAzienda, QStringLiteral("I parametri non possono essere registrati")))
        return;
    ScelteParametri s;
    s.minimoiva = text1->Value();
    s.colore = LongDaColore(Label22->palette().color(QPalette::Window));
    s.toolbar = Check10->isChecked();
    s.barrastato = Check11->isChecked();
    s.agenda = Check12->isChecked();
    const QList<QListWidgetItem*> carattere = List3->selectedItems();
    // With no font selected, as when the stored one is not installed, the field keeps the value
    // ScelteParametri starts with.
    if (!carattere.isEmpty()) s.carattere = carattere.first()->text();
    s.dimensione = text50->Value();
    s.righe = text51->Value();
    // A zoom the list does not hold keeps the one stored, which the preview still reads.
    s.zoom = Combo5->currentIndex() >= 0 ? Combo5->currentText() : rParam.zoom;
    s.descrprec = Check9->isChecked();
    // Zero is replaced in the field before it is read, so the user sees what is saved: 0 rows
    // becomes 2 here, and a rate of 0 becomes 1 below.
    if (text100->Value() == 0) text100->setValue(2);
    s.maxricerca = text100->Value();
    if (text200->Value() == 0) text200->setValue(1);
    s.cambio = text200->Value();
    if (!SalvaParametri(s)) return;

    // ApplicaParametri works from rParam and not from s, so it must follow the save. There may be
    // no main window, hence the test.
    if (MDIForm1* principale = MDIForm1::Principale()) principale->ApplicaParametri();

    // The name is cut by length, so its capitals do not matter: "S:/DATI/" followed by the
    // program's name gives "S:/DATI/", with the final slash that archive names need. The earlier
    // check on percorso guarantees that the name is there to cut.
    const QString riga = Option1->isChecked()
        ? QStringLiteral("mono")
        : percorso.left(percorso.size() - programma::kNomeFile.size());
    // Written last: if it fails, the parameters are already saved and applied, and the window
    // stays open so that OK can be tried again. The running program keeps its data directory,
    // since rr is turned into gPercorsoDati only at start-up.
    if (!ScriviRr(riga)) {
        Beep();
        MsgBox(QStringLiteral("Non è stato possibile scrivere il file rr nella cartella del "
                              "programma: la scelta tra monoutente e rete non è stata salvata"),
            vbExclamation, QStringLiteral("Errore"));
        return;
    }
    ChiudiFinestra(this);
}
