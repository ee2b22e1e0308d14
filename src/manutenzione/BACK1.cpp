/*
 * Lets the user choose a company, a year and a file name, then writes a backup of the archives and
 * reports how it went. The choices of company and year feed the proposed name, which the user may
 * change. Command1_Click checks the input, gathers the choices in a SceltaBackup and runs the
 * backup through ConArchiviChiusi, with two callbacks for progress and message texts. The archives
 * the backup reports as refused come back in a list, which decides between the plain success box
 * and one that explains the remedy.
 */
#include "manutenzione/BACK1.h"

#include "archivio/globali.h"
#include "archivio/originali.h"
#include "manutenzione/archiviaperti.h"
#include "manutenzione/elencoaziende.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr PosizioniArchiviAperti kPosizioni { { 85, 86, 87, 88, 89 },
    { 112, 113, 1304, 1305, 1302 } };

// Characters a file name may not hold; the message lists them in this order.
const QString kVietati = QStringLiteral(".\"*?<>/|");

// QDir::filePath returns an absolute name unchanged and puts a relative one under the home folder.
QString nellaHome(const QString& nome)
{
    return QDir::home().filePath(nome);
}

QString annoCorrente()
{
    return Format(orologio::Oggi(), QStringLiteral("yyyy"));
}

// A backup that holds archives the restore would refuse is no plain success: the user learns it
// now, not when the restore refuses it, and learns what to do about each.
QString backupDaRifare(const ArchiviRifiutati& rifiutati)
{
    // The two lists are independent: either or both may hold names, and both the opening words and
    // the closing advice depend on which do. The caller comes here only when the lists are not
    // both empty.
    const bool danneggiati = !rifiutati.danneggiati.isEmpty();
    const bool diAltroTipo = !rifiutati.diAltroTipo.isEmpty();
    const QLatin1Char riga('\r');
    QString testo = QStringLiteral("Il backup è stato effettuato, ma ");
    if (danneggiati) {
        testo += QStringLiteral("questi archivi sono danneggiati:\r")
            + rifiutati.danneggiati.join(riga) + QStringLiteral("\r\r");
    }
    if (diAltroTipo) {
        // After a damaged list the sentence is already open, so this part continues it with "e
        // questi" instead of starting it.
        testo += (danneggiati ? QStringLiteral("e questi") : QStringLiteral("questi archivi"))
            + QStringLiteral(" non sono del tipo che il loro nome indica:\r")
            + rifiutati.diAltroTipo.join(riga) + QStringLiteral("\r\r");
    }
    testo += QStringLiteral("Sono stati copiati così come si trovano sul disco e il ripristino non "
                            "li accetta: ");
    // Three endings: only damaged archives call for a repair, only archives of another type for a
    // replacement, and both together for a sentence that tells the two groups apart.
    if (!diAltroTipo)
        testo += QStringLiteral("riparare gli archivi con \"Ripara archivi\"");
    else if (!danneggiati)
        testo += QStringLiteral("sostituirli con gli archivi giusti");
    else
        testo += QStringLiteral("riparare gli archivi danneggiati con \"Ripara archivi\", "
                                "sostituire quelli di altro tipo con gli archivi giusti");
    return testo + QStringLiteral(" e ripetere il backup.");
}

} // namespace

BACK1::BACK1(QWidget* parent)
    : FinestraAzienda(parent, QStringLiteral("Anno"))
    , Label3(new QLabel(QStringLiteral("Unità e nome file di backup"), this))
    , text1(new CampoTesto(this))
    , Check1(new QCheckBox(QStringLiteral("Multivolume"), this))
    , Check2(new QCheckBox(QStringLiteral("Backup degli archivi comuni"), this))
    , Check3(new QCheckBox(
          QStringLiteral("Backup di tutti gli archivi della directory di Zelvo"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , ProgressBar1(new QProgressBar(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Backup archivi"));
    const QFont fisso(QStringLiteral("Courier New"));
    text1->setFont(fisso);
    // In a fixed-width font every character is as wide as an M, so the field has room for about 60
    // characters.
    text1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(60, QLatin1Char('M'))));
    Label3->setBuddy(text1);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Combo1, 0, 1, Qt::AlignLeft);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(Combo2, 1, 1, Qt::AlignLeft);
    griglia->addWidget(Label3, 2, 0);
    griglia->addWidget(text1, 2, 1);
    auto* scelte = new QVBoxLayout;
    scelte->addWidget(Check1);
    scelte->addWidget(Check2);
    scelte->addWidget(Check3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(scelte);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addWidget(ProgressBar1);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    layout->addLayout(rigaPulsanti(Command1, Command2));

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, text1);
    setTabOrder(text1, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Check3);
    setTabOrder(Check3, Command1);
    setTabOrder(Command1, Command2);

    combo::SuClic(Combo1, [this] { Combo1_Click(); });
    combo::SuClic(Combo2, [this] { Combo2_Click(); });
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);

    // Comes last, because it fills and reads controls that must already exist and be connected.
    Form_Load();
}

void BACK1::Form_Load()
{
    colloca();
    // The working company is found by its code: another company may bear the same name.
    elencoaziende::RiempiAziende(Combo1, 6102);
    elencoaziende::SelezionaCodice(Combo1, gCodAzienda);
    // Must follow the choice of company: Combo1_Click refills the years and selects today's, which
    // would replace the working year.
    elencoaziende::SelezionaTesto(Combo2, gAnnoLavoro);
    proponiNome();
    Check1->setChecked(true);
}

void BACK1::Combo1_Click()
{
    if (Combo1->currentText().isEmpty()) return;
    // The list of years depends on the company, so it is rebuilt before a year is selected, and
    // the name is proposed last because it reads both boxes.
    elencoaziende::RiempiAnni(Combo2, elencoaziende::CodiceScelto(Combo1), 6102);
    elencoaziende::SelezionaTesto(Combo2, annoCorrente());
    proponiNome();
}

void BACK1::Combo2_Click()
{
    proponiNome();
}

void BACK1::Check3_Click()
{
    // Either state of the box replaces whatever name is in the field, including one the user
    // typed.
    if (Check3->isChecked())
        text1->setText(nellaHome(QStringLiteral("backup archivi directory Zelvo")));
    else
        text1->setText(nellaHome(QStringLiteral("backup ") + Combo1->currentText()
            + QLatin1Char(' ') + Combo2->currentText()));
}

void BACK1::proponiNome()
{
    // Company "Alfa" and year 2024 give "backup archivi Alfa 2024" in the home folder, with no
    // extension, which FileZip adds later.
    text1->setText(nellaHome(QStringLiteral("backup archivi ") + Combo1->currentText()
        + QLatin1Char(' ') + Combo2->currentText()));
}

bool BACK1::nomeValido() const
{
    // Folders may hold any character: only the file's own name is checked.
    const QString nome = text1->text();
    // For "/dati.old/backup 2024" only "backup 2024" is checked, so the dot in the folder does no
    // harm. Without a slash lastIndexOf gives -1, the start becomes 0 and the whole text is
    // checked.
    const QString file = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    bool vietato = false;
    for (const QChar c : kVietati) vietato = vietato || file.contains(c);
    if (!vietato) return true;
    Beep();
    MsgBox(QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti "
                          "caratteri:  . * ? < > / | \""),
        vbExclamation, QStringLiteral("Errore"));
    return false;
}

QString BACK1::FileZip(const QString& nome)
{
    // A relative name such as "prova" becomes "prova.zip" in the home folder, while an absolute
    // path keeps its folder. The extension is added without a test, since nomeValido has already
    // refused a file name that holds a dot.
    return QDir::home().absoluteFilePath(nome) + QStringLiteral(".zip");
}

void BACK1::Command1_Click()
{
    // The checks run from the boxes to the name and stop at the first that fails, before any
    // archive is touched.
    if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty()) {
        Beep();
        return;
    }
    const QString nome = text1->text();
    if (nome.isEmpty()) {
        Beep();
        focus::Rifiuta(text1);
        return;
    }
    if (!nomeValido()) {
        // The check itself is handed over with the field, not just its result, so it can be run
        // again on a corrected name.
        focus::Rifiuta(text1, [this] { return nomeValido(); });
        return;
    }

    SceltaBackup scelta;
    scelta.anno = Combo2->currentText();
    scelta.codice = elencoaziende::CodiceScelto(Combo1);
    scelta.comuni = Check2->isChecked();
    scelta.tutta = Check3->isChecked();
    // The block captures the local name and choices by reference, so it has to run before this
    // method returns. A return inside it leaves only the block.
    ConArchiviChiusi(kPosizioni, [&] {
        // The whole directory holds every company's archives.
        if (!RimettiOriginali(scelta.tutta ? QString() : scelta.codice,
                QStringLiteral("Il backup non può essere effettuato")))
            return;
        Clessidra clessidra;
        // A backup to drive A: was always spread over disks; here it stays one file.
        if (nome.startsWith(QLatin1Char('a'), Qt::CaseInsensitive)) Check1->setChecked(true);
        ArchiviRifiutati rifiutati;
        // The choices travel in scelta and the refused archives come back in rifiutati, separately
        // from the result code: a backup can succeed with 0 and still have archives to report.
        const int esito = EseguiBackup(
            FileZip(nome), scelta, [this](int p) { Zip_ZIPMajorStatus(p); },
            &BACK1::Zip_ZIPMessageCallBack, &rifiutati);
        // Ended by hand here, so that the wait is over before a box asks for the user's answer.
        clessidra.fine();
        Beep();
        // Failure is tested first, because the text for refused archives states that the backup
        // was made.
        if (esito != 0)
            MsgBox(QStringLiteral("Il backup non è stato effettuato"), vbExclamation);
        else if (rifiutati.vuoto())
            MsgBox(QStringLiteral("Operazione effettuata"), vbInformation);
        else
            MsgBox(backupDaRifare(rifiutati), vbExclamation);
    });
    // Outside the block, so the bar returns to 0 after an early return as well as after a backup.
    ProgressBar1->setValue(0);
}

void BACK1::Command2_Click()
{
    ChiudiFinestra(this);
}

void BACK1::Zip_ZIPMajorStatus(int Percent)
{
    ProgressBar1->setValue(Percent);
    // Draws the new value at once: the click handler is still running and the event loop cannot
    // paint in the meantime.
    ProgressBar1->repaint();
}

// Uses no window state, which lets it be passed to EseguiBackup as a plain function. The second
// argument is ignored, and an unlisted MsgID returns the title with no text set.
filezip::Testo BACK1::Zip_ZIPMessageCallBack(int MsgID, int)
{
    filezip::Testo t;
    t.titolo = QStringLiteral("Zelvo");
    switch (MsgID) {
    case filezip::MsgApertura:
        t.testo = QStringLiteral("Non è possibile aprire il file");
        break;
    case filezip::MsgLettura:
        t.testo = QStringLiteral("Non è possibile leggere il file");
        break;
    case filezip::MsgScrittura:
        t.testo = QStringLiteral("Non è possibile scrivere il file");
        break;
    case filezip::MsgCreazione:
        t.testo = QStringLiteral("Non è possibile creare il file di backup (unità non pronta, "
                                 "disco protetto, disco non valido)");
        break;
    case filezip::MsgNonIdentificato:
        t.testo = QStringLiteral("Errore non identificato");
        break;
    default:
        break;
    }
    return t;
}
