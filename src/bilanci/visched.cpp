#include "bilanci/visched.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "bilanci/conto.h"
#include "piattaforma/campi.h"
#include "piattaforma/clessidra.h"
#include "piattaforma/finestre.h"
#include "piattaforma/focus.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx.h"
#include "shell/barra.h"
#include "shell/campodata.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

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
const QString kImporto = QStringLiteral("##,###,###,##0");

} // namespace

visched::visched()
    : Label1(new QLabel(QStringLiteral("Sottoconto:"), this))
    , text2(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("Dalla data:"), this))
    , text1(new CampoTesto(this))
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

    text2->setMaxLength(30);
    text2->setMinimumWidth(QFontMetrics(text2->font()).averageCharWidth() * 34);
    text1->setMinimumWidth(
        QFontMetrics(text1->font()).horizontalAdvance(QStringLiteral("00/00/00000")));
    text1->setMaximumWidth(text1->minimumWidth() + 16);

    for (QLabel* valore : { Label8, Label9, Label10, Label11 }) ImpostaTotale(valore);

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(text2, 0, 1);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(text1, 1, 1, Qt::AlignLeft);
    campi->setColumnStretch(2, 1);
    auto* valori = new QGridLayout;
    const std::pair<QLabel*, QLabel*> coppie[]
        = { { Label4, Label8 }, { Label5, Label9 }, { Label6, Label10 }, { Label7, Label11 } };
    for (int i = 0; i < 4; ++i) {
        valori->addWidget(coppie[i].first, i / 2, (i % 2) * 2);
        valori->addWidget(coppie[i].second, i / 2, (i % 2) * 2 + 1);
    }
    auto* alto = new QHBoxLayout;
    alto->addLayout(campi, 1);
    alto->addLayout(valori);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(Label3);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);

    setTabOrder(text2, text1);
    setTabOrder(text1, List1);

    ricerca::Collega(text2, QStringLiteral("ricerca6"), QStringLiteral("RICERCAF"),
        [this] { m_ricerca = true; });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(text2, [this] { text2_LostFocus(); });
    focus::SuEntrata(text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    campi::VirgolaDalTastierino(this);
    adjustSize();
}

void visched::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void visched::Form_Load()
{
    PosizionaFinestra(this, Posizione::Quarto);
    m_ricerca = false;
    List1->clear();
    text2->setFocus();
}

void visched::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void visched::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void visched::text2_GotFocus()
{
    if (!m_ricerca) {
        text2->clear();
        text1->clear();
        for (QLabel* valore : { Label8, Label9, Label10, Label11 }) valore->clear();
    }
    List1->clear();
}

void visched::text2_LostFocus()
{
    if (text2->text().isEmpty()) return;
    if (!LeggiContoDaDescrizione(text2->text(), kLivelliMovimentabili)) {
        Beep();
        text2->setFocus();
        return;
    }
    m_conto = gChiaveLetta;
    Label8->setText(Format(rPc.saldoiniz, kImporto));
    Label9->setText(Format(rPc.progdare, kImporto));
    Label10->setText(Format(rPc.progavere, kImporto));
    Label11->setText(Format(rPc.saldo, kImporto));
}

void visched::TEXT1_GotFocus()
{
    PreparaCampoData(text1);
    List1->clear();
}

void visched::TEXT1_LostFocus()
{
    if (text1->Text() == QLatin1String("__/__/____") || text1->Text() == gMascheraData)
        text1->setText(gInizioAnno);
    QString data = text1->Text();
    if (!ControllaDataAnno(data)) {
        text1->clear();
        text1->setFocus();
        return;
    }
    if (m_conto.isEmpty()) return;

    Clessidra clessidra;
    ApriMc();
    const QString inizio = DataInArchivio(text1->Text());
    List1->addItems(RigheScheda(hMc, m_conto, m_conto + inizio, inizio, kRigheMassime));
    ChiudiMc();
}
