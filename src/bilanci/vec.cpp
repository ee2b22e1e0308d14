/*
 * Lists the journal lines of one party when its field is left. Entering text1 empties the list;
 * leaving it runs TEXT1_LostFocus, which reads the account into the shared rPc and gChiaveLetta,
 * shows its balance and walks the journal with PercorsoPartite. The rows gather in a local list
 * and reach List1 only after a complete scan. Option2 is read at that moment, so changing the
 * option alone doesn't refresh a list already shown.
 */
#include "bilanci/vec.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "bilanci/conto.h"
#include "bilanci/estratto.h"
#include "bilanci/valuta.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "shell/barra.h"
#include "shell/elencofisso.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kColonne = QStringLiteral(" N.doc. Data doc.   Descrizione movimento               "
                                        "         Dare         Avere");
// The check on the field and the read that follows it both use this list, so they accept the same
// levels.
const QStringList kLivelliParti
    = { QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("ag") };

} // namespace

vec::vec()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Partite aperte"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Storico"), Frame1))
    , Label2(new QLabel(QStringLiteral("Cliente/Fornitore"), this))
    , text1(new CampoTesto(this))
    , Label1(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
    , Label4(new QLabel(QStringLiteral("Saldo:"), this))
    , Label5(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Estratto Conto"));
    setAttribute(Qt::WA_DeleteOnClose);

    // 83 is the length of kColonne in characters, so the list is laid out to the width of its
    // heading.
    ImpostaElencoFisso(Label1, List1, 83);
    Label5->setFont(List1->font());

    text1->setMaxLength(30);
    text1->setMinimumWidth(QFontMetrics(text1->font()).averageCharWidth() * 34);
    ImpostaTotale(Label5);
    Label5->setFixedHeight(text1->sizeHint().height());

    auto* opzioni = new QHBoxLayout(Frame1);
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    alto->addSpacing(12);
    alto->addWidget(Label2);
    alto->addWidget(text1, 1);
    alto->addSpacing(12);
    alto->addWidget(Label4);
    alto->addWidget(Label5, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(Label1);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, text1);
    setTabOrder(text1, List1);

    ricerca::Collega(text1, QStringLiteral("ricerca7"), QStringLiteral("RICERCAF"),
        [this] { m_ricerca = true; });
    focus::SuEntrata(text1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    campi::VirgolaDalTastierino(this);
    adjustSize();
}

void vec::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event at each showing; exchange returns the old flag, so Form_Load runs only
    // at the first one.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void vec::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    Option1->setChecked(true);
    Option1->setFocus();
    m_ricerca = false;
}

void vec::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void vec::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void vec::TEXT1_GotFocus()
{
    // Once a search has been opened the text and the balance stay, so that coming back from its
    // window doesn't wipe the field. The list is emptied in either case.
    if (!m_ricerca) {
        text1->clear();
        Label5->clear();
    }
    List1->clear();
}

// An empty field counts as valid, so the user can leave it without choosing a party;
// TEXT1_LostFocus then lists nothing.
bool vec::text1_Valido() const
{
    return text1->text().isEmpty() || ContoAmmesso(text1->text(), kLivelliParti);
}

void vec::TEXT1_LostFocus()
{
    if (text1->text().isEmpty()) return;
    if (!LeggiContoDaDescrizione(text1->text(), kLivelliParti)) {
        RifiutaConto(text1);
        return;
    }
    Label5->setText(Format(rPc.saldo, QStringLiteral("##,###,###,##0")));
    // Copied before the journal is opened, because gChiaveLetta is shared and a later read may
    // change it.
    const QString conto = gChiaveLetta;

    Clessidra clessidra;
    ApriMc();
    // Without the journal the list stays empty; the reporter has told what failed.
    if (gEsitoArchivio != 0) return;
    QStringList righe;
    PercorsoPartite percorso;
    percorso.storico = Option2->isChecked();
    percorso.lettureMassime = kLettureMassime;
    percorso.nuovaPartita = [&righe] { righe << QStringLiteral(" "); };
    percorso.riga = [&righe](const RecMc& r) { righe << RigaEstratto(r, ValutaStampa::Lire()); };
    // The outcome is kept in a local, so closing the journal can't alter what ScansioneCompleta
    // judges.
    const int esito = percorso.percorri(conto);
    ChiudiMc();
    // Part of the party's lines is not shown as all of them.
    if (ScansioneCompleta(esito, catalogo::mc.numero, kPosizioneLettura)) List1->addItems(righe);
}
