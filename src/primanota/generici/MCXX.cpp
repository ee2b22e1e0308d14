/*
 * Turns a stored causal schema into a grid to fill in and saves the result as a generic movement.
 * The constructor builds the boxes, hides the grid rows and lists the causals; leaving the combo
 * reads the chosen schema, shows its rows and locks the combo. The save copies the rows into the
 * global grid for the balance check and into local arrays for the writer, and goes on only when
 * accounts, balance and dates pass. A successful save empties and hides the rows and unlocks the
 * combo.
 */
#include "primanota/generici/MCXX.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/quadratura.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/generici/movimento.h"
#include "primanota/generici/schemacausale.h"
#include "primanota/registrazione.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");

// Where the error reporter names each call of the save.
constexpr generici::PosizioniSalvataggio kPosizioniMCXX { 276, 277, 278, 279, 280, 280, 281, 282,
    283 };
// The save's check of the schema's accounts, and the reads of the causals.
constexpr int kPosizioneConti = 284;
constexpr int kPosizioneCausali = 285;

// A hidden row keeps its place, so a gap in a schema stays a gap in the grid.
void tieniPosto(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

MCXX::MCXX()
    : Label5(new QLabel(QStringLiteral("Causale"), this))
    , Combo1(new QComboBox(this))
    , Label1(new QLabel(QStringLiteral("Data reg.:"), this))
    , TEXT1(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Descrizione:"), this))
    , text4(new CampoTesto(this))
    , LabelConto(new QLabel(QStringLiteral("Conto"), this))
    , LabelAgg(new QLabel(QStringLiteral("Descr.aggiunt."), this))
    , LabelDare(new QLabel(QStringLiteral("Dare"), this))
    , LabelAvere(new QLabel(QStringLiteral("Avere"), this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("MCXX"));
    setWindowTitle(QStringLiteral("Registrazione causale automatizzata"));
    // Qt deletes the window after it closes, so it has to be created with new, and a pointer kept
    // elsewhere must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid arrays hold no boxes until costruisci creates them, so it has to run before
    // Form_Load, which hides them.
    costruisci();
    Form_Load();
}

void MCXX::costruisci()
{
    const QFont fisso(QStringLiteral("Courier New"));
    // One character more than a date, so that the whole mask shows with the cursor after it.
    generici::CampoSchema(TEXT1, 11);
    generici::CampoSchema(text3, 11);
    generici::CampoSchema(text2, 6);
    campi::SoloCaratteri(text2, QStringLiteral("0123456789"));
    generici::CampoSchema(text4, 25);
    // A stored description may be longer than what the box lets the user type.
    campi::LimitaDigitazione(text4, 25);
    Combo1->setFont(fisso);
    Combo1->setMinimumContentsLength(30);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->installEventFilter(this);

    auto* testata = new QGridLayout;
    testata->addWidget(Label5, 0, 0);
    testata->addWidget(Combo1, 0, 1, 1, 3, Qt::AlignLeft);
    testata->addWidget(Label1, 1, 0);
    testata->addWidget(TEXT1, 1, 1, Qt::AlignLeft);
    testata->addWidget(Label2, 1, 2, Qt::AlignRight);
    testata->addWidget(text2, 1, 3, Qt::AlignLeft);
    testata->addWidget(Label3, 1, 4, Qt::AlignRight);
    testata->addWidget(text3, 1, 5, Qt::AlignLeft);
    testata->addWidget(Label4, 2, 0);
    testata->addWidget(text4, 2, 1, 1, 5, Qt::AlignLeft);
    testata->setColumnStretch(6, 1);

    QGridLayout* griglia = generici::GrigliaSchema(LabelConto, LabelAgg);
    griglia->addWidget(LabelDare, 0, 2, Qt::AlignRight);
    griglia->addWidget(LabelAvere, 0, 3, Qt::AlignRight);
    // The last widget placed in the tab chain, which runs through account, additional description,
    // debit and credit of row 0, then on to row 1. After the loop it is the credit box of row 13.
    QWidget* prima = text4;
    setTabOrder(Combo1, TEXT1);
    setTabOrder(TEXT1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    for (int i = 0; i < kRighe; ++i) {
        conto[i] = new CampoTesto(this);
        agg[i] = new CampoTesto(this);
        dare[i] = new CampoNumero(this);
        avere[i] = new CampoNumero(this);
        generici::CampoSchema(conto[i], 30);
        generici::CampoSchema(agg[i], 10);
        for (CampoNumero* n : { dare[i], avere[i] }) {
            n->setFont(fisso);
            n->setFixedWidth(
                QFontMetrics(fisso).horizontalAdvance(QStringLiteral(" 99.999.999.999 ")));
        }
        // The boxes without a handler of their own for the right button.
        conto[i]->setContextMenuPolicy(Qt::NoContextMenu);
        // Never enabled, the account must still read as clearly as the boxes beside it.
        QPalette leggibile = conto[i]->palette();
        leggibile.setColor(
            QPalette::Disabled, QPalette::Text, leggibile.color(QPalette::Active, QPalette::Text));
        conto[i]->setPalette(leggibile);
        griglia->addWidget(conto[i], i + 1, 0);
        griglia->addWidget(agg[i], i + 1, 1);
        griglia->addWidget(dare[i], i + 1, 2);
        griglia->addWidget(avere[i], i + 1, 3);
        for (QWidget* w : std::initializer_list<QWidget*> { conto[i], agg[i], dare[i], avere[i] }) {
            tieniPosto(w);
            setTabOrder(prima, w);
            prima = w;
        }
    }
    griglia->setColumnStretch(4, 1);

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    generici::ImpaginaSchema(this, testata, griglia, prima, { Command1, Command3 });

    campi::VirgolaDalTastierino(this);
    // Each SuUscita pairs the handler that does the work of leaving with a check that only
    // answers. Both have to judge the box alike, so a change to one rule belongs in both.
    focus::SuUscita(
        Combo1, [this] { Combo1_LostFocus(); }, [this] { return Combo1_Valido(); });
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    focus::SenzaControlli(Command3);
    focus::Azione(Command1);
    connect(Command1, &QPushButton::clicked, this, &MCXX::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &MCXX::Command3_Click);
}

void MCXX::Form_Load()
{
    for (int i = 0; i < kRighe; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*> { conto[i], agg[i], dare[i], avere[i] })
            w->hide();
        conto[i]->setEnabled(false);
        agg[i]->setEnabled(false);
    }
    ApriAx();
    if (gEsitoArchivio == 0) {
        VmxBOF(hAx, 0);
        QString valore, chiave;
        RecAx causale;
        QStringList causali;
        int esito = 0;
        // Each pass reads a record and keeps its key until a read returns something other than 0.
        // Both the end of the archive and a failure do that, so ScansioneCompleta gets the last
        // result to tell them apart.
        while ((esito = VmxGet(hAx, 0, 2, QString(), valore, chiave, causale)) == 0)
            causali << chiave;
        // The causals that could be read are not all the causals there are: none is offered.
        if (ScansioneCompleta(esito, catalogo::ax.numero, kPosizioneCausali))
            Combo1->addItems(causali);
        ChiudiAx();
    }
    // Adding items to an empty combo makes Qt select the first one; without this line, leaving the
    // combo untouched would lay out a schema nobody chose.
    Combo1->setCurrentIndex(-1);
}

void MCXX::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Alta);
    Combo1->setFocus();
}

bool MCXX::eventFilter(QObject* o, QEvent* e)
{
    if (o == Combo1 && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        ChiudiFinestra(this);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

bool MCXX::Combo1_Valido() const
{
    // Only a failed read holds the user in the combo. With a causal that is not found the focus
    // may go, and the leave handler lays out nothing.
    RecAx schema;
    return generici::LeggiSchema(Combo1->currentText(), kPosizioneCausali, schema)
        != EsitoChiave::Fallita;
}

void MCXX::Combo1_LostFocus()
{
    RecAx schema;
    const EsitoChiave letto
        = generici::LeggiSchema(Combo1->currentText(), kPosizioneCausali, schema);
    if (letto == EsitoChiave::Fallita) Combo1->setFocus();
    if (letto != EsitoChiave::Trovata) return;
    if (!schema.descrizione.isEmpty()) text4->setText(schema.descrizione);
    for (int i = 0; i < kRighe; ++i) {
        const RigaAx& r = schema.riga[i];
        // A row without an account stays hidden: with accounts in rows 0 and 2 only, the grid
        // shows the first, a blank line, then the third.
        if (r.conto.isEmpty()) continue;
        conto[i]->show();
        agg[i]->show();
        conto[i]->setEnabled(false);
        agg[i]->setEnabled(true);
        conto[i]->setText(r.conto);
        if (!r.agg.isEmpty()) agg[i]->setText(r.agg);
        // The side opens one amount box, debit for "d" and credit for "a"; with any other value
        // the row shows its account but no box for an amount.
        if (r.segno == QLatin1String("d")) {
            dare[i]->show();
            dare[i]->setEnabled(true);
        }
        if (r.segno == QLatin1String("a")) {
            avere[i]->show();
            avere[i]->setEnabled(true);
        }
    }
    // This method neither hides nor empties the rows of an earlier schema, so a second choice
    // would mix the two. The combo therefore stays locked until a save has cleared the grid.
    Combo1->setEnabled(false);
}

void MCXX::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

bool MCXX::TEXT1_Valido() const
{
    return DataRegistrazioneValida(TEXT1, gMascheraData);
}

void MCXX::TEXT1_LostFocus()
{
    LasciaDataRegistrazione(TEXT1);
}

void MCXX::text3_GotFocus()
{
    PreparaCampoData(text3);
}

bool MCXX::text3_Valido() const
{
    // An untouched mask is judged as the registration date, which the leave handler puts there.
    // The check runs on a copy, so the box keeps what was typed.
    QString copia = text3->Text() == gMascheraData ? TEXT1->Text() : text3->Text();
    return ControllaData(copia);
}

void MCXX::text3_LostFocus()
{
    if (text3->Text() == gMascheraData) text3->setText(TEXT1->Text());
    if (!text3_Valido()) text3->setFocus();
}

void MCXX::Command1_Click()
{
    const QString documento = text3->Text();
    // The leave handler fills in the document date only when the box is left; this also covers a
    // box never entered, which is still empty.
    if (documento.isEmpty() || documento == kMascheraVuota) text3->setText(TEXT1->Text());

    // The global grid is cleared whole because the loop below overwrites only rows 0 to 13:
    // anything left further on by an earlier use would still be there for the balance check.
    gGrigliaConto.fill(QString());
    gGrigliaDare.fill(0);
    gGrigliaAvere.fill(0);
    std::array<QString, generici::kVoci> righeConto;
    std::array<QString, generici::kVoci> righeAgg;
    std::array<double, generici::kVoci> righeDare {};
    std::array<double, generici::kVoci> righeAvere {};
    bool inUso = false;
    for (int i = 0; i < kRighe; ++i) {
        gGrigliaConto[i] = righeConto[i] = conto[i]->text();
        righeAgg[i] = agg[i]->text();
        gGrigliaDare[i] = righeDare[i] = dare[i]->Value();
        gGrigliaAvere[i] = righeAvere[i] = avere[i]->Value();
        inUso = inUso || !righeConto[i].isEmpty();
    }

    for (int i = 0; i < kRighe; ++i) {
        if (righeConto[i].isEmpty()) continue;
        QString valore, chiave;
        RecPc trovato;
        // Each row with an account is looked up, even when its amount is 0. The handle hPc is not
        // opened here, so it has to be open already.
        const EsitoChiave esito
            = LetturaChiave(VmxGet(hPc, 1, 1, righeConto[i], valore, chiave, trovato),
                catalogo::pc.numero, kPosizioneConti);
        // Told already: what was typed stays, to be saved again.
        if (esito == EsitoChiave::Fallita) return;
        // The account box is disabled, so the user cannot put another account in its place: the
        // window closes and the amounts typed go with it.
        if (esito == EsitoChiave::Assente) {
            Beep();
            MsgBox(QStringLiteral("Un conto (") + righeConto[i]
                    + QStringLiteral(") non risulta più registrato nel piano dei conti"),
                vbExclamation, QStringLiteral("Errore"));
            ChiudiFinestra(this);
            return;
        }
        // A schema stored while its account could not be checked: it is the schema to mend, and
        // the amounts typed stay.
        if (generici::LivelliNonRegistrabili().contains(trovato.livello)) {
            Beep();
            MsgBox(QStringLiteral("La voce (") + righeConto[i]
                    + QStringLiteral(") è un mastro o un conto e non può essere movimentata"),
                vbExclamation, QStringLiteral("Errore"));
            return;
        }
    }

    // The check takes no arguments: it works on the global grid filled above and answers through
    // gErroreGriglia, where -1 stops the save with the boxes as they were.
    ControllaQuadratura();
    if (gErroreGriglia == -1) return;

    // The dates are checked again when something is to be written: a box left by a way that
    // ran no check cannot reach the books.
    if (inUso) {
        QString copia = TEXT1->Text();
        if (!ControllaDataAnno(copia)) {
            focus::Rifiuta(TEXT1, [this] { return TEXT1_Valido(); });
            return;
        }
        copia = text3->Text();
        if (!ControllaData(copia)) {
            focus::Rifiuta(text3, [this] { return text3_Valido(); });
            return;
        }
    }

    const generici::Testata testata { TEXT1->Text(), text2->text(), text3->Text(), text4->text() };
    primanota::Registrazione r = generici::RegistrazioneGenerica(
        testata, righeConto, righeAgg, righeDare, righeAvere, kPosizioniMCXX);
    // A failed save keeps what was typed, to be saved again.
    if (!primanota::Registra(r).riuscita) return;

    // TEXT1 is left alone, so the next entry starts with the same registration date.
    text2->clear();
    text3->impostaMaschera(QString());
    text3->clear();
    text4->clear();
    // A save reads all 14 rows, hidden ones included, so an account or amount left in a hidden row
    // would enter the next movement. The additional description has to go too, since a schema
    // without one does not overwrite it.
    for (int i = 0; i < kRighe; ++i) {
        conto[i]->clear();
        agg[i]->clear();
        dare[i]->clear();
        avere[i]->clear();
        for (QWidget* w : std::initializer_list<QWidget*> { conto[i], agg[i], dare[i], avere[i] })
            w->hide();
    }
    // Enabling comes first because Qt gives no focus to a disabled widget. The last causal is
    // still selected, so leaving the combo again lays out the same schema.
    Combo1->setEnabled(true);
    Combo1->setFocus();
}

// Only the save writes to the archives, so there is nothing to undo here; movements already saved
// from this window stay.
void MCXX::Command3_Click()
{
    ChiudiFinestra(this);
}
