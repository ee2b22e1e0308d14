/*
 * Builds and fills the common part of an account card window, which a subclass completes in
 * Form_Load. The labels and List1 exist only after costruisciScheda, so valori, mostraTotali and
 * elenca must come after it. A start date goes through lasciaData, which shares its test with
 * dataValida; elenca opens the journal, reads the account's lines and closes it again.
 */
#include "bilanci/finestrascheda.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "archivio/rigascheda.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/campodata.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <utility>

namespace {

const QString kColonne
    = QStringLiteral(" Data  N. e Data doc.    Prot. Descrizione movimento          "
                     "              Dare         Avere");
const QString kImporto = QStringLiteral("##,###,###,##0");

} // namespace

FinestraScheda::FinestraScheda()
{
    setWindowTitle(QStringLiteral("Scheda Contabile"));
    setAttribute(Qt::WA_DeleteOnClose);
    campi::VirgolaDalTastierino(this);
}

void FinestraScheda::costruisciScheda()
{
    Label3 = new QLabel(kColonne, this);
    List1 = new QListWidget(this);
    Label4 = new QLabel(QStringLiteral("Saldo iniz.:"), this);
    Label5 = new QLabel(QStringLiteral("Prog. dare:"), this);
    Label6 = new QLabel(QStringLiteral("Prog. avere:"), this);
    Label7 = new QLabel(QStringLiteral("Saldo finale:"), this);
    Label8 = new QLabel(this);
    Label9 = new QLabel(this);
    Label10 = new QLabel(this);
    Label11 = new QLabel(this);
    ImpostaElencoFisso(Label3, List1, 94);
    for (QLabel* valore : { Label8, Label9, Label10, Label11 }) ImpostaTotale(valore);
}

QGridLayout* FinestraScheda::valori(int colonne)
{
    auto* griglia = new QGridLayout;
    const std::pair<QLabel*, QLabel*> coppie[]
        = { { Label4, Label8 }, { Label5, Label9 }, { Label6, Label10 }, { Label7, Label11 } };
    // With two pairs a row, the pair at index 3 goes to row 3 / 2 = 1, in grid columns 2 and 3.
    for (int i = 0; i < 4; ++i) {
        griglia->addWidget(coppie[i].first, i / colonne, (i % colonne) * 2);
        griglia->addWidget(coppie[i].second, i / colonne, (i % colonne) * 2 + 1);
    }
    return griglia;
}

void FinestraScheda::mostraTotali(const RecPc* conto)
{
    Label8->setText(conto ? Format(conto->saldoiniz, kImporto) : QString());
    Label9->setText(conto ? Format(conto->progdare, kImporto) : QString());
    Label10->setText(conto ? Format(conto->progavere, kImporto) : QString());
    Label11->setText(conto ? Format(conto->saldo, kImporto) : QString());
}

bool FinestraScheda::lasciaData(CampoTesto* data)
{
    // The first day of the year is written before the test, so it too has to pass dataValida.
    if (intatta(data)) data->setText(gInizioAnno);
    if (dataValida(data)) return true;
    data->clear();
    data->setFocus();
    return false;
}

bool FinestraScheda::dataValida(const CampoTesto* data)
{
    // ControllaDataAnno is given a local copy, so the box is left as typed.
    QString copia = intatta(data) ? gInizioAnno : data->Text();
    return ControllaDataAnno(copia);
}

bool FinestraScheda::intatta(const CampoTesto* data)
{
    return MaschereIntatte().contains(data->Text());
}

bool FinestraScheda::elenca(const QString& chiave, const QString& inizio)
{
    Clessidra clessidra;
    ApriMc();
    if (gEsitoArchivio != 0) return false;
    const QStringList righe = RigheScheda(hMc, m_conto, chiave, inizio, kRigheMassime);
    // Saved before ChiudiMc, so that the result rests on the reading; NON_TROVATO is the normal
    // end of the lines.
    const bool letta = gEsitoArchivio == vmx::OK || gEsitoArchivio == vmx::NON_TROVATO;
    ChiudiMc();
    // The lines are added to those already in List1, so a card that lists again has to empty it
    // first.
    List1->addItems(righe);
    return letta;
}

void FinestraScheda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The load waits for this point because the base constructor cannot reach a subclass's
    // Form_Load. std::exchange sets the flag before the call, so a show event during the load does
    // not start it again.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void FinestraScheda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void FinestraScheda::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}
