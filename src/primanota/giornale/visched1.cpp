#include "primanota/giornale/visched1.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "piattaforma/campi.h"
#include "piattaforma/clessidra.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "shell/barra.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kColonne
    = QStringLiteral(" Data  N. e Data doc.    Prot. Descrizione movimento          "
                     "              Dare         Avere");
const QString kTotale = QStringLiteral("##,###,###,##0");
constexpr int kPosizioneConto = 1096;

} // namespace

visched1::visched1()
    : Label2(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , TEXT1(new CampoData(this))
    , Label3(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
    , Label4(new QLabel(QStringLiteral("Saldo iniz.:"), this))
    , Label5(new QLabel(QStringLiteral("Prog. dare:"), this))
    , Label6(new QLabel(QStringLiteral("Prog. avere:"), this))
    , Label7(new QLabel(QStringLiteral("Saldo finale:"), this))
    , Label8(new QLabel(this))
    , Label9(new QLabel(this))
    , Label10(new QLabel(this))
    , Label11(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Scheda Contabile"));
    setAttribute(Qt::WA_DeleteOnClose);

    ImpostaElencoFisso(Label3, List1, 94);
    QFont descrizione(QStringLiteral("Courier New"));
    descrizione.setStyleHint(QFont::TypeWriter);
    Label2->setFont(descrizione);
    TEXT1->setFont(descrizione);
    Label2->setMinimumWidth(QFontMetrics(descrizione).horizontalAdvance(QString(31, u'W')));
    TEXT1->setMinimumWidth(
        QFontMetrics(descrizione).horizontalAdvance(QStringLiteral("00/00/00000")) + 8);
    TEXT1->setMaximumWidth(TEXT1->minimumWidth() + 16);

    for (QLabel* valore : { Label8, Label9, Label10, Label11 }) ImpostaTotale(valore);

    auto* campi = new QGridLayout;
    campi->addWidget(Label2, 0, 0, 1, 3);
    campi->addWidget(Label1, 1, 0);
    campi->addWidget(TEXT1, 1, 1, Qt::AlignLeft);
    campi->setColumnStretch(2, 1);
    auto* valori = new QGridLayout;
    const std::pair<QLabel*, QLabel*> coppie[]
        = { { Label4, Label8 }, { Label5, Label9 }, { Label6, Label10 }, { Label7, Label11 } };
    for (int i = 0; i < 4; ++i) {
        valori->addWidget(coppie[i].first, i, 0);
        valori->addWidget(coppie[i].second, i, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(Label3);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);
    auto* basso = new QHBoxLayout;
    basso->addStretch(1);
    basso->addLayout(valori);
    layout->addLayout(basso);

    setTabOrder(TEXT1, List1);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(TEXT1, [this] { TEXT1_LostFocus(); });
    campi::VirgolaDalTastierino(this);
    adjustSize();
}

void visched1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void visched1::Form_Load()
{
    PosizionaFinestra(this, Posizione::Quarto);
    CaricaConto();
    TEXT1->setFocus();
}

void visched1::CaricaConto()
{
    List1->clear();
    m_conto = gChiaveConto;
    RecPc conto;
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 0, 1, m_conto, valore, chiave, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, kPosizioneConto);
    const bool letto = gEsitoArchivio == 0;
    Label2->setText(letto ? conto.descrizione : QString());
    Label8->setText(letto ? Format(conto.saldoiniz, kTotale) : QString());
    Label9->setText(letto ? Format(conto.progdare, kTotale) : QString());
    Label10->setText(letto ? Format(conto.progavere, kTotale) : QString());
    Label11->setText(letto ? Format(conto.saldo, kTotale) : QString());
}

void visched1::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void visched1::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void visched1::TEXT1_GotFocus()
{
    List1->clear();
}

void visched1::TEXT1_LostFocus()
{
    if (TEXT1->Text() == QLatin1String("__/__/____") || TEXT1->Text() == gMascheraData)
        TEXT1->setText(gInizioAnno);
    QString data = TEXT1->Text();
    if (!ControllaDataAnno(data)) {
        TEXT1->clear();
        TEXT1->setFocus();
        return;
    }

    Clessidra clessidra;
    ApriMc();
    // The account's five digits alone leave the reading before its first line.
    List1->addItems(
        RigheScheda(hMc, m_conto, m_conto, DataInArchivio(TEXT1->Text()), kRigheMassime));
    ChiudiMc();
}
