/*
 * Changes the description and opening balance of one chart entry. Leaving text7 looks the entry up
 * by its description, fills the fields and remembers its number in contoScelto and its description
 * in descrizioneLetta. Command1_Click checks the input against these two, rewrites the record
 * under that number and then empties the form for the next entry. A lookup must therefore succeed
 * before a save is accepted.
 */
#include "conti/VARPC.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

constexpr int kPosizioneVoce = 3424;
constexpr int kPosizioneDoppione = 3425;

// The position is the entry's number: the first is 1, the last 22. Inserting or moving a name
// would shift the descriptions of all those after it.
const char* const kPredefinite[] = { "Crediti", "Debiti", "Ricavi", "Costi", "Crediti clienti",
    "Debiti verso fornitori", "Agenti", "Imposta valore aggiunto", "Ricavi diversi",
    "Costi diversi", "Iva acquisti", "Iva vendite", "Iva corrispettivi", "Iva indetraibile",
    "Abbuoni su acquisti", "Rivalsa spese trasporto", "Rivalsa spese imballo",
    "Rivalsa spese varie", "Rivalsa spese bollo", "Abbuoni su vendite", "Portafoglio effetti",
    "Crediti clienti ric. bancarie" };

} // namespace

QString VARPC::DescrizionePredefinita(const QString& numero)
{
    const int n = pianoconti::Numero(numero);
    // Number 5 gives "Crediti clienti", while 0 or 23 falls outside the table and gives an empty
    // string.
    if (n < 1 || n > int(std::size(kPredefinite))) return QString();
    return QString::fromUtf8(kPredefinite[n - 1]);
}

VARPC::VARPC()
    : Label2(new QLabel(QStringLiteral("Mastro/Conto/Sottoconto"), this))
    , text7(new CampoTesto(this))
{
    setObjectName(QStringLiteral("VARPC"));
    setWindowTitle(QStringLiteral("Variazione Piano dei Conti"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Comes first because the inherited fields and buttons it prepares are used in the layout, the
    // tab order and the connections below.
    CreaCampiVoce(this);
    pianoconti::ImpostaDescrizione(text7);

    auto* scelta = new QGridLayout;
    scelta->addWidget(Label2, 0, 0);
    scelta->addWidget(text7, 0, 1, Qt::AlignLeft);
    ImpaginaCampiVoce(this, scelta, Label2->sizeHint().width());
    setFixedSize(sizeHint());

    setTabOrder(text7, text1);
    setTabOrder(text1, text6);
    setTabOrder(text6, Command1);
    setTabOrder(Command1, Command3);

    ricerca::Collega(text7, QStringLiteral("ricerca1"));
    // Two handlers serve the same exit: the first loads the entry, the second only says whether
    // the content is acceptable.
    focus::SuUscita(
        text7, [this] { text7_LostFocus(); }, [this] { return text7_Valido(); });
    focus::SuEntrata(text7, [this] { text7_GotFocus(); });
    for (QWidget* w : { static_cast<QWidget*>(text7), static_cast<QWidget*>(text1) })
        campi::OffriMenuModifica(w);
    connect(Command1, &QPushButton::clicked, this, &VARPC::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &VARPC::Command3_Click);
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command1);
}

void VARPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text7->setFocus();
    }
}

void VARPC::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

// Empties the fields of the previous entry, so its values do not stand beside a description that
// is still being typed.
void VARPC::text7_GotFocus()
{
    text1->clear();
    text6->clear();
}

void VARPC::text7_LostFocus()
{
    CancellaSuggerimentoF5();
    if (text7->text().isEmpty()) return;
    contoScelto.clear();
    descrizioneLetta.clear();
    QString numero;
    // The lookup reads straight into the shared rPc, from which the fields are filled below. On
    // failure the focus returns to text7 with contoScelto already empty, so a save is refused.
    if (!text7_Valido(numero, rPc)) {
        text7->setFocus();
        return;
    }
    contoScelto = numero;
    descrizioneLetta = rPc.descrizione;
    text1->setText(rPc.descrizione);
    text6->setValue(rPc.saldoiniz);
    // Only a warning: the entry stays loaded and can still be saved. Numbers below kPrimoLibero
    // belong to the entries set up by the program.
    if (pianoconti::Numero(contoScelto) < pianoconti::kPrimoLibero) {
        Beep();
        MsgBox(
            QStringLiteral("Si sta variando un mastro o conto o sottoconto predefinito impostato "
                           "dal programma. L'operazione è vivamente sconsigliata. In ogni caso "
                           "se si cambia la descrizione si deve tenere presente che la voce del "
                           "piano dei conti manterrà sempre la stessa funzione predefinita. "
                           "L'impostazione originaria è: ")
                + DescrizionePredefinita(contoScelto),
            vbExclamation, QStringLiteral("ATTENZIONE"));
    }
}

// An empty field counts as valid, so the user can leave it without choosing. The lookup uses
// locals and does not touch contoScelto or the displayed values.
bool VARPC::text7_Valido() const
{
    if (text7->text().isEmpty()) return true;
    QString numero;
    RecPc voce;
    return text7_Valido(numero, voce);
}

bool VARPC::text7_Valido(QString& numero, RecPc& voce) const
{
    const EsitoChiave esito
        = pianoconti::CercaDescrizione(text7->text(), numero, voce, kPosizioneVoce);
    // A failed read has told the user already.
    if (esito == EsitoChiave::Assente) Beep();
    return esito == EsitoChiave::Trovata;
}

void VARPC::Command1_Click()
{
    // Shows the message first and then deals with the field at fault, so each refusal below needs
    // only one call and a return.
    const auto rifiuta = [](const QString& testo, QWidget* campo) {
        pianoconti::Errore(testo);
        focus::Rifiuta(campo);
    };
    if (contoScelto.isEmpty()) {
        rifiuta(QStringLiteral("Non è stata scelta la voce da variare"), text7);
        return;
    }
    if (text1->text().trimmed().isEmpty()) {
        rifiuta(QStringLiteral("Non è stata inserita la descrizione"), text1);
        return;
    }
    // The search for a duplicate is skipped when only the case differs, because the entry would
    // find itself. Changing "Cassa" to "CASSA" goes straight on, while "Cassa" to "Banca" is
    // checked.
    if (text1->text().toUpper() != descrizioneLetta.toUpper()
        && !pianoconti::DescrizioneLibera(text1, kPosizioneDoppione))
        return;

    const bool scritto = pianoconti::Riscrivi(contoScelto, 199, 200, [this](RecPc& r) {
        r.descrizione = text1->text();
        // Both keys are built from the level and the description, so they must be recomputed after
        // the new description is set; otherwise they would still hold the old name.
        r.chiavetipo = chiavetipo(r.livello, r.descrizione);
        r.chiavegruppo = chiavegruppo(r.livello, r.descrizione);
        r.saldoiniz = text6->Value();
        // Uses the progressives of the record being rewritten. An opening balance of 100 with 50
        // dare and 30 avere gives 120.
        r.saldo = r.saldoiniz + r.progdare - r.progavere;
    });
    // When nothing was written, the choice and the fields stay as they are and the user can try
    // again.
    if (!scritto) return;

    // With the choice emptied, a second press of the button is refused until another entry has
    // been looked up.
    contoScelto.clear();
    descrizioneLetta.clear();
    text6->clear();
    text1->clear();
    text7->clear();
    text7->setFocus();
}

void VARPC::Command3_Click()
{
    ChiudiFinestra(this);
}
