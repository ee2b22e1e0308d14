/*
 * Runs one operation, given by the derived window, over a fixed list of archives and shows a
 * result line for each. OK closes the five archives kept open, puts back any originals set aside,
 * then calls the operation on each name in turn and counts the nonzero codes. The count chooses
 * between the success text and an error summary. The five archives are opened again only after
 * that box is dismissed, because it is shown inside the job.
 */
#include "manutenzione/controlloarchivi.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/utilitaarchivi.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Archives of another kind under an archive's name are named, in the backup's words: no repair
// mends them, the user must put the right ones back.
QString riepilogoErrori(const QStringList& diAltroTipo)
{
    const QString errori = QStringLiteral("Ci sono errori negli archivi");
    if (diAltroTipo.isEmpty()) return errori;
    return errori
        + QStringLiteral("\r\rQuesti archivi non sono del tipo che il loro nome indica:\r")
        + diAltroTipo.join(QLatin1Char('\r'))
        + QStringLiteral("\r\rIl programma non li apre: sostituirli con gli archivi giusti.");
}

} // namespace

QStringList ArchiviDaControllare()
{
    // Names are built afresh at each call, so a change of company or year between two runs is
    // followed.
    QStringList nomi;
    for (const Archivio* a : { &catalogo::ct, &catalogo::pc, &catalogo::iv, &catalogo::ia,
             &catalogo::ic, &catalogo::tt, &catalogo::mc, &catalogo::ax, &catalogo::si,
             &catalogo::sd, &catalogo::st, &catalogo::sf, &catalogo::ce, &catalogo::param,
             &catalogo::gg, &catalogo::cpag, &catalogo::civa, &catalogo::dataz })
        nomi << nomeArchivio(*a);
    return nomi;
}

QString RigaEsito(int codice, const QString& nome)
{
    if (codice == 0) return QStringLiteral("OK") + QStringLiteral(" archivio ") + nome;
    // Code 9 gives "ERRORE  9  su archivio name": the first of the two spaces before the number is
    // in the literal, the second comes from Str.
    return QStringLiteral("ERRORE ") + Str(codice) + QStringLiteral("  su archivio ") + nome;
}

FinestraControlloArchivi::FinestraControlloArchivi(const QString& titolo,
    LavoroSuArchivio operazione, const QString& riuscita, QLabel* avviso, QWidget* parent)
    : QDialog(parent)
    , List1(new QListWidget(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_operazione(std::move(operazione))
    , m_riuscita(riuscita)
{
    setWindowTitle(titolo);
    const QFont fisso(QStringLiteral("Courier New"));
    List1->setFont(fisso);
    const QFontMetrics m(fisso);
    List1->setMinimumSize(m.horizontalAdvance(QString(72, QLatin1Char('M'))), m.height() * 19);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    // The layout makes this window the parent of the label, which is then destroyed with it.
    if (avviso) layout->addWidget(avviso);
    layout->addWidget(List1);
    layout->addLayout(pulsanti);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, List1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    Command1->setFocus();

    Form_Load();
}

void FinestraControlloArchivi::Form_Load()
{
    adjustSize();
    PosizionaFinestra(this, Posizione::Centrata);
}

void FinestraControlloArchivi::Command1_Click()
{
    List1->clear();
    // Declared outside the job, so it lasts until the archives are open again.
    Clessidra clessidra;
    ConArchiviChiusi(kPosizioniControllo, [this] {
        // Leaves only the job: the archives are still reopened, and the list stays empty.
        if (!RimettiOriginali(gCodAzienda, kOperazioneRifiutata)) return;
        int errori = 0;
        QStringList diAltroTipo;
        for (const QString& nome : ArchiviDaControllare()) {
            // A nonzero code does not stop the loop, so each archive gets its line. The global is
            // overwritten by the next archive and later by the reopening, hence the separate
            // count.
            gEsitoArchivio = m_operazione(nome);
            if (gEsitoArchivio != 0) ++errori;
            if (gEsitoArchivio == utilita::ALTRO_TIPO)
                diAltroTipo << QFileInfo(nome).fileName() + QStringLiteral(".isd");
            List1->addItem(RigaEsito(gEsitoArchivio, nome));
        }
        if (errori == 0) {
            MsgBox(m_riuscita, vbInformation, QStringLiteral("Zelvo"));
        } else {
            Beep();
            MsgBox(riepilogoErrori(diAltroTipo), vbInformation, QStringLiteral("Errore"));
        }
    });
}

void FinestraControlloArchivi::Command2_Click()
{
    ChiudiFinestra(this);
}
