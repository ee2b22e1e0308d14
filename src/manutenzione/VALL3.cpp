/*
 * Verifies one archive chosen by the user and repairs it a group at a time. Command1_Click runs
 * VTVal on the file and RigheRapporto turns its report into the rows of List1. Command2_Click
 * takes the group number from the selected row through GruppoDellaRiga and passes it to VTRepair
 * with the name in text1, so a verification has to come first to supply the rows. Both operations
 * run inside ConArchiviChiusi and need the consent of RimettiOriginali.
 */
#include "manutenzione/VALL3.h"

#include "archivio/globali.h"
#include "archivio/originali.h"
#include "manutenzione/controlloarchivi.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/utilitaarchivi.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

VALL3::VALL3(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Archivio da riparare"), this))
    , text1(new CampoTesto(this))
    , Command1(new QPushButton(QStringLiteral("&Sfoglia"), this))
    , List1(new QListWidget(this))
    , Command2(new QPushButton(QStringLiteral("&Ripara"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Riparazione archivi danneggiati"));
    const QFont fisso(QStringLiteral("Courier New"));
    text1->setFont(fisso);
    List1->setFont(fisso);
    lista::DaScegliere(List1);
    const QFontMetrics m(fisso);
    text1->setMinimumWidth(m.horizontalAdvance(QString(64, QLatin1Char('M'))));
    // Room for 72 characters by 12 lines of the fixed font.
    List1->setMinimumSize(m.horizontalAdvance(QString(72, QLatin1Char('M'))), m.height() * 12);
    Label1->setBuddy(text1);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("tools-wizard")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in text1 would
    // press one of them.
    for (QPushButton* b : { Command1, Command2, Command3 }) b->setAutoDefault(false);

    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(text1, 1);
    riga->addWidget(Command1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(riga);
    layout->addWidget(List1);
    layout->addLayout(pulsanti);
    setTabOrder(Command1, text1);
    setTabOrder(text1, List1);
    setTabOrder(List1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    focus::ImpostaPulsanti(this, nullptr, Command3);
    Command1->setFocus();

    Form_Load();
}

void VALL3::Form_Load()
{
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
}

QStringList VALL3::RigheRapporto(const QString& report)
{
    // A comma ends a row, and text after the last one is not a row: "A,B," gives A and B, while
    // "A,B" gives A alone. An empty report gives no rows.
    QStringList righe;
    qsizetype da = 0;
    for (qsizetype virgola; (virgola = report.indexOf(QLatin1Char(','), da)) >= 0; da = virgola + 1)
        righe << report.mid(da, virgola - da);
    return righe;
}

std::optional<qint32> VALL3::GruppoDellaRiga(const QString& riga)
{
    // The mark is found anywhere in the row, in any case, and at most five characters after it are
    // read: "Grp=   12" gives "   12", trimmed to 12. A row without the mark has no group.
    const QString segno = QStringLiteral("Grp=");
    const qsizetype p = riga.indexOf(segno, 0, Qt::CaseInsensitive);
    if (p < 0) return std::nullopt;
    try {
        return CInt(Val(riga.mid(p + segno.size(), 5).trimmed()));
    } catch (const ErroreRuntime&) {
        // A number no group can bear ("1e300"): nothing to repair.
        return std::nullopt;
    }
}

void VALL3::Command1_Click()
{
    // A cancelled dialog changes nothing: no list cleared, no archive closed or verified.
    const std::optional<QString> scelto = ScegliFileDaAprire(
        this, QString(), gPercorsoDati, QStringLiteral("Archivio(*.isd)|*.isd"));
    if (!scelto) return;
    // The old rows go before the new verification, so a refusal below leaves an empty list and not
    // the rows of another archive.
    List1->clear();
    text1->setText(*scelto);
    const QString nome = text1->text();
    ConArchiviChiusi(kPosizioniControllo, [&] {
        // The file may be any archive of the data directory.
        if (!RimettiOriginali(QString(), kOperazioneRifiutata)) return;
        Clessidra clessidra;
        QString report;
        qint32 extra = 0;
        gEsitoArchivio = VTVal(nome, report, 0, extra);
        clessidra.fine();
        // The rows come from the report alone; the result kept in gEsitoArchivio does not decide
        // whether they are shown.
        List1->addItems(RigheRapporto(report));
    });
}

void VALL3::Command2_Click()
{
    ConArchiviChiusi(kPosizioniControllo, [&] {
        QListWidgetItem* selezionata = List1->currentItem();
        // In a QListWidget the current item can be unselected, so both conditions are tested
        // before a repair.
        if (!selezionata || !selezionata->isSelected()) return;
        const std::optional<qint32> gruppo = GruppoDellaRiga(selezionata->text());
        // A row that names no group ends here, before any original is put back.
        if (!gruppo || !RimettiOriginali(QString(), kOperazioneRifiutata)) return;
        QString report;
        gEsitoArchivio = VTRepair(text1->text(), report, 0, *gruppo);
        // Deleting the item also takes it out of List1, so the rows that remain are those not yet
        // repaired. After a failure the row stays.
        if (gEsitoArchivio == 0) delete selezionata;
        // Only an archive in use goes on, to look in its folder for a lock file that cannot be
        // read.
        if (gEsitoArchivio != utilita::IN_USO) return;
        // An archive nobody can tell is free is refused as one in use: the user is told why.
        const QString ignoto = vmx::FileBlocchiIlleggibile(
            QFileInfo(text1->text()).absolutePath() + QLatin1Char('/'));
        // An empty text means there is no such file to tell the user about.
        if (!ignoto.isEmpty()) {
            Beep();
            MsgBox(ignoto, vbExclamation, QStringLiteral("Errore"));
        }
    });
}

void VALL3::Command3_Click()
{
    ChiudiFinestra(this);
}
