#include "primanota/giornale/VERPN.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

void segnalaSbilancio(double saldo, const QString& giorno)
{
    Beep();
    MsgBox(QStringLiteral("Sbilancio di") + Str(saldo) + QStringLiteral(" il giorno ") + giorno,
        vbExclamation, QStringLiteral("ATTENZIONE"));
}

} // namespace

VERPN::VERPN()
    : Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , ProgressBar1(new QProgressBar(this))
    , Label2(new QLabel(QStringLiteral("Lettura dati"), this))
    , Label3(new QLabel(QStringLiteral("Data"), this))
    , Label1(new QLabel(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
{
    setWindowTitle(QStringLiteral("Verifica prima nota"));
    setAttribute(Qt::WA_DeleteOnClose);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 45);
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setMinimumWidth(
        QFontMetrics(Label1->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);

    auto* lettura = new QGridLayout;
    lettura->addWidget(Label2, 0, 0);
    lettura->addWidget(ProgressBar1, 0, 1, 1, 2);
    lettura->addWidget(Label3, 1, 0);
    lettura->addWidget(Label1, 1, 1);
    lettura->setColumnStretch(2, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lettura);
    layout->addLayout(Separatore(Line1, Line2));
    layout->addLayout(pulsanti);

    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    adjustSize();
}

void VERPN::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void VERPN::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    ProgressBar1->setValue(0);
    Command1->setFocus();
}

void VERPN::Command1_Click()
{
    Clessidra clessidra;
    RecPr contatore;
    QString valore, chiave;
    const EsitoChiave letto
        = LetturaChiave(VmxGet(hPr, 0, 1, QStringLiteral("mc"), valore, chiave, contatore),
            catalogo::pr.numero, kPosizioneContatore);
    if (letto == EsitoChiave::Fallita) {
        // Reported: a check that starts on an archive that fails is not begun.
        clessidra.fine();
        ChiudiFinestra(this);
        return;
    }
    if (letto == EsitoChiave::Trovata && contatore.numero > 0)
        ProgressBar1->setMaximum(contatore.numero);
    ApriMc();
    if (gEsitoArchivio != 0) {
        // Reported by the open: a journal that was never read was not verified.
        clessidra.fine();
        ChiudiFinestra(this);
        return;
    }

    // From the first line dated in the working year or later, by date: date, debit and credit.
    vmx::Lettura lettura(hMc, 1, { 1, 6, 7 });
    lettura.da(gAnnoLavoro);
    RecMc riga;
    QString giorno;
    double saldo = 0;
    while ((gEsitoArchivio = lettura.prossimo(chiave, riga)) == 0) {
        if (riga.datareg != giorno) {
            if (saldo != 0) segnalaSbilancio(saldo, Label1->text());
            giorno = riga.datareg;
            saldo = 0;
            const QString data = DataConBarre(DataDaArchivio(riga.datareg));
            if (data != Label1->text()) {
                Label1->setText(data);
                // Painted now, without giving other handlers their turn while the journal is
                // read.
                Label1->repaint();
            }
        }
        saldo += riga.dare;
        saldo -= riga.avere;
        // A line numbered above the counter keeps the bar full. The bar paints itself at once
        // whenever what it shows changes.
        ProgressBar1->setValue(std::min(int(Val(chiave)), ProgressBar1->maximum()));
    }
    const int esito = gEsitoArchivio;
    ChiudiMc();
    clessidra.fine();

    if (esito != 1) {
        // The journal was not read to its end: the last day is not known whole, and the check
        // did not finish.
        gEsitoArchivio = esito;
        SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, kPosizioneLettura);
    } else {
        // Read to its end: the bar ends full, whatever gaps in the numbering or the order of the
        // dates against the numbers left it at.
        ProgressBar1->setValue(ProgressBar1->maximum());
        if (saldo != 0) segnalaSbilancio(saldo, Label1->text());
        MsgBox(QStringLiteral("Operazione effettuata"), vbInformation, QStringLiteral("Zelvo"));
    }
    ChiudiFinestra(this);
}

void VERPN::Command2_Click()
{
    ChiudiFinestra(this);
}
