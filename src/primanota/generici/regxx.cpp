/*
 * Edits the stored schemas of the automated causals, one code at a time. Leaving the code box
 * reads its schema and fills the rows; saving checks code, sides and accounts, builds the shared
 * record wAx from the boxes and writes it under the code. The delete button is enabled only by a
 * successful load and disabled again as soon as the code box is entered, so it acts on the code
 * that was loaded. A failed write or delete leaves the boxes filled, while a successful one
 * empties them for the next code.
 */
#include "primanota/generici/regxx.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/generici/movimento.h"
#include "primanota/generici/schemacausale.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

// Positions given to the error reporter for the calls on ax: write, delete and, below, read.
constexpr int kPosizioneScrittura = 275;
constexpr int kPosizioneCancellazione = 274;
// A schema row's account, looked up as its box is left.
constexpr int kPosizioneConto = 3305;
constexpr int kPosizioneLettura = 286;

void errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

} // namespace

regxx::regxx()
    : Label1(new QLabel(QStringLiteral("Causale:"), this))
    , TEXT1(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("Descrizione  movimento:"), this))
    , text2(new CampoTesto(this))
    , LabelConto(new QLabel(QStringLiteral("Sottoconto"), this))
    , LabelAgg(new QLabel(QStringLiteral("Descr.aggiuntiva"), this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command3(new QPushButton(QStringLiteral("&Nuovo sottoconto"), this))
    , Command4(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("regxx"));
    setWindowTitle(QStringLiteral("Registrazione schema causale automatizzata"));
    setAttribute(Qt::WA_DeleteOnClose);
    costruisci();
    Command2->setEnabled(false);
}

// Builds the boxes and chains the tab order as it goes: code, description, then account,
// additional description and the two sides of each row. The widget last chained is handed to
// ImpaginaSchema, which continues the chain with the buttons.
void regxx::costruisci()
{
    generici::CampoSchema(TEXT1, 30);
    generici::CampoSchema(text2, 30);

    auto* testata = new QGridLayout;
    testata->addWidget(Label1, 0, 0);
    testata->addWidget(TEXT1, 0, 1, Qt::AlignLeft);
    testata->addWidget(Label2, 1, 0);
    testata->addWidget(text2, 1, 1, Qt::AlignLeft);
    testata->setColumnStretch(2, 1);

    QGridLayout* griglia = generici::GrigliaSchema(LabelConto, LabelAgg);
    QWidget* prima = text2;
    setTabOrder(TEXT1, text2);
    for (int i = 0; i < kRighe; ++i) {
        conto[i] = new CampoTesto(this);
        agg[i] = new CampoTesto(this);
        generici::CampoSchema(conto[i], 30);
        generici::CampoSchema(agg[i], 10);
        // The frame makes the two sides of a row exclusive of each other only.
        Frame1[i] = new QFrame(this);
        Option1[i] = new QRadioButton(QStringLiteral("Dare"), Frame1[i]);
        Option2[i] = new QRadioButton(QStringLiteral("Avere"), Frame1[i]);
        auto* lati = new QHBoxLayout(Frame1[i]);
        lati->setContentsMargins(4, 0, 4, 0);
        lati->addWidget(Option1[i]);
        lati->addWidget(Option2[i]);
        // Grid row 0 holds the headings, so schema row i sits at i + 1: the last, 13, is at 14.
        griglia->addWidget(conto[i], i + 1, 0);
        griglia->addWidget(agg[i], i + 1, 1);
        griglia->addWidget(Frame1[i], i + 1, 2);
        for (QWidget* w :
            std::initializer_list<QWidget*> { conto[i], agg[i], Option1[i], Option2[i] }) {
            setTabOrder(prima, w);
            prima = w;
        }
        ricerca::Collega(conto[i], QStringLiteral("ricerca6"));
        // Both the handler and the check go through esitoConto and refuse only Assente; an
        // unreadable chart does not hold the user in the box.
        focus::SuUscita(
            conto[i], [this, i] { conto_LostFocus(i); },
            [this, i] { return esitoConto(i) != EsitoChiave::Assente; });
    }
    griglia->setColumnStretch(3, 1);

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    Command4->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    generici::ImpaginaSchema(
        this, testata, griglia, prima, { Command1, Command2, Command3, Command4 });

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::ImpostaPulsanti(this, nullptr, Command4);
    focus::Azione(Command1);
    focus::Azione(Command2);
    connect(Command1, &QPushButton::clicked, this, &regxx::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &regxx::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &regxx::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &regxx::Command4_Click);
}

void regxx::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Position and first focus are set at the first show only; showing the window again leaves
    // both as they are.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Alta);
    TEXT1->setFocus();
}

void regxx::TEXT1_GotFocus()
{
    // Once the code can be edited it may no longer be the one loaded, so deletion waits for the
    // next successful load.
    Command2->setEnabled(false);
}

bool regxx::TEXT1_Valido() const
{
    // A stored schema that could not be read is not offered as a new one.
    RecAx schema;
    // Found and not found both pass, the latter being how a new code is entered; only a failed
    // read refuses.
    return generici::LeggiSchema(TEXT1->text(), kPosizioneLettura, schema) != EsitoChiave::Fallita;
}

void regxx::TEXT1_LostFocus()
{
    RecAx schema;
    const EsitoChiave letto = generici::LeggiSchema(TEXT1->text(), kPosizioneLettura, schema);
    if (letto == EsitoChiave::Fallita) TEXT1->setFocus();
    // A code with no stored schema leaves description and rows as they are, so what is on screen
    // can be saved under the new code.
    if (letto != EsitoChiave::Trovata) return;
    // The window shows exactly the stored schema: nothing of what it showed before stays.
    text2->setText(schema.descrizione);
    for (int i = 0; i < kRighe; ++i) {
        const RigaAx& r = schema.riga[i];
        conto[i]->setText(r.conto);
        agg[i]->setText(r.agg);
        if (r.segno == QLatin1String("d"))
            Option1[i]->setChecked(true);
        else
            Option2[i]->setChecked(true);
    }
    // Reached only after a stored schema has filled the window, which is the condition for
    // deleting it.
    Command2->setEnabled(true);
}

void regxx::conto_LostFocus(int i)
{
    // An account the chart could not be asked about has been told and is kept as typed.
    if (esitoConto(i) == EsitoChiave::Assente) conto[i]->setFocus();
}

EsitoChiave regxx::esitoConto(int i) const
{
    const QString testo = conto[i]->text();
    // Trovata here means that there is nothing to refuse: unused rows pass without a look-up, both
    // on leaving the box and in the save's loop over all the rows.
    if (testo.isEmpty()) return EsitoChiave::Trovata;
    const EsitoChiave esito = generici::ContoRegistrabile(testo, kPosizioneConto);
    if (esito == EsitoChiave::Assente) Beep();
    return esito;
}

// The checks run from the cheapest to those that read the archive, and nothing is written until
// all have passed. Each refusal returns with the boxes untouched, so the user can correct and save
// again.
void regxx::Command1_Click()
{
    // A code of blanks names no schema: the archive compares keys without their trailing blanks.
    if (TEXT1->text().trimmed().isEmpty()) {
        errore(QStringLiteral("NON E' STATA INSERITA LA CAUSALE"));
        focus::Rifiuta(TEXT1);
        return;
    }
    // A row with an account but no side would be stored without "d" or "a", and TEXT1_LostFocus
    // would show it as Avere when loaded again.
    for (int i = 0; i < kRighe; ++i) {
        if (!conto[i]->text().isEmpty() && !Option1[i]->isChecked() && !Option2[i]->isChecked()) {
            errore(QStringLiteral("NON E' STATA INSERITA LA SCELTA DARE/AVERE"));
            focus::Rifiuta(conto[i]);
            return;
        }
    }
    const auto scelto = [](const std::array<QRadioButton*, kRighe>& lato) {
        return std::any_of(
            lato.begin(), lato.end(), [](QRadioButton* b) { return b->isChecked(); });
    };
    if (!scelto(Option1)) {
        errore(QStringLiteral("NON E' STATA INSERITA NESSUNA VOCE IN DARE"));
        return;
    }
    if (!scelto(Option2)) {
        errore(QStringLiteral("NON E' STATA INSERITA NESSUNA VOCE IN AVERE"));
        return;
    }

    // An account its box kept unchecked, the chart being unreadable, is checked now as the box
    // would have: a schema never names an account that the entry could not post to.
    for (int i = 0; i < kRighe; ++i) {
        const EsitoChiave esito = esitoConto(i);
        // Assente also sends the user back to the box. Fallita has been reported by the look-up
        // and only stops the save.
        if (esito == EsitoChiave::Assente) focus::Rifiuta(conto[i]);
        if (esito != EsitoChiave::Trovata) return;
    }
    // The write replaces what the code stores: never a schema that could not be read.
    RecAx memorizzato;
    // Assente goes on: the code is new and the write creates it. The record read here is used for
    // nothing but this test.
    if (generici::LeggiSchema(TEXT1->text(), kPosizioneLettura, memorizzato)
        == EsitoChiave::Fallita)
        return;
    // wAx is shared, so it is emptied first; otherwise a row with no side chosen would keep the
    // segno left by an earlier use.
    wAx = RecAx {};
    wAx.descrizione = text2->text();
    for (int i = 0; i < kRighe; ++i) {
        RigaAx& r = wAx.riga[i];
        r.conto = conto[i]->text();
        r.agg = agg[i]->text();
        if (Option1[i]->isChecked())
            r.segno = QStringLiteral("d");
        else if (Option2[i]->isChecked())
            r.segno = QStringLiteral("a");
    }
    ApriAx();
    gEsitoArchivio = VmxPut(hAx, TEXT1->text(), wAx, 0);
    // Copied at once, so that the decision to empty the window rests on the write and not on what
    // the report, the flush or the close may leave in gEsitoArchivio.
    const int esito = gEsitoArchivio;
    SegnalaErroreArchivio(OpScrittura, catalogo::ax.numero, kPosizioneScrittura);
    VmxFlush(hAx);
    ChiudiAx();
    // A schema that was not stored stays on screen, to be saved again.
    if (esito != 0) return;
    azzera();
}

// Takes the key from the code box as it stands. This relies on the button being enabled only
// between a load and the next entry into that box.
void regxx::Command2_Click()
{
    ApriAx();
    gEsitoArchivio = VmxDelete(hAx, TEXT1->text());
    // Kept before the report and the close for the same reason as in the save: only a successful
    // deletion empties the window.
    const int esito = gEsitoArchivio;
    SegnalaErroreArchivio(OpCancellazione, catalogo::ax.numero, kPosizioneCancellazione);
    ChiudiAx();
    if (esito != 0) return;
    azzera();
}

void regxx::azzera()
{
    for (int i = 0; i < kRighe; ++i) {
        conto[i]->clear();
        agg[i]->clear();
    }
    TEXT1->clear();
    text2->clear();
    TEXT1->setFocus();
    // Nothing is loaded any more. It is done here as well, so it does not depend on the code box
    // receiving the focus.
    Command2->setEnabled(false);
}

void regxx::Command3_Click()
{
    menu::MostraFinestra(QStringLiteral("RPC"));
}

void regxx::Command4_Click()
{
    ChiudiFinestra(this);
}
