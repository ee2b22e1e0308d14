/*
 * Maintains the user's short list of frequently used accounts, kept in the ff file under the
 * account number. The list on screen holds descriptions only, so inserting and deleting both look
 * the number up again in the chart through pianoconti::CercaDescrizione. Each of the two actions
 * opens ff, changes it and closes it again. The screen follows the file: a line is added or
 * removed only after the file operation has succeeded.
 */
#include "conti/REGFACIL.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/facili.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ricerca.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// Each lookup passes a number of its own, which tells the four calls apart.
constexpr int kPosizioneUscita = 3433;
constexpr int kPosizioneInserimento = 3434;
constexpr int kPosizioneFacile = 3435;
constexpr int kPosizioneEliminazione = 3436;

} // namespace

REGFACIL::REGFACIL()
    : Label1(new QLabel(QStringLiteral("Sottoconto"), this))
    , text1(new CampoTesto(this))
    , List1(new ListaOrdinata(this))
    , Command1(new QPushButton(QStringLiteral("&Inserisci"), this))
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("REGFACIL"));
    setWindowTitle(QStringLiteral("Elenco sottoconti più usati"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Comes first because the list below takes its font and its width from text1.
    pianoconti::ImpostaDescrizione(text1);
    List1->setFont(text1->font());
    List1->setFixedSize(text1->maximumWidth(), TwipsInPixel(3000));
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Command2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command3->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : { Command1, Command2, Command3 }) b->setAutoDefault(false);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    pulsanti->addStretch();
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Label1);
    tutto->addWidget(text1);
    tutto->addWidget(List1);
    tutto->addLayout(pulsanti);
    setFixedSize(sizeHint());

    setTabOrder(text1, List1);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    ricerca::Collega(text1, QStringLiteral("ricerca6"));
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    connect(Command1, &QPushButton::clicked, this, &REGFACIL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGFACIL::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REGFACIL::Command3_Click);
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command1);
    focus::Azione(Command2);
    campi::VirgolaDalTastierino(this);

    // The list is filled during construction, so it is ready before the window is first shown;
    // showEvent only places the window and sets the focus.
    Form_Load();
}

void REGFACIL::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Quarto);
        text1->setFocus();
    }
}

void REGFACIL::Form_Load()
{
    const bool letti = LeggiFacili(
        [this](const QString&, double, const RecPc& conto) { List1->AddItem(conto.descrizione); });
    // Entries arrive one at a time, so a failed read may leave some already listed; they are
    // removed, lest a part pass for the whole.
    if (!letti) List1->clear();
}

// Keeps three outcomes apart: found, absent and failed read. A mastro ("m") or a conto ("cc") is
// reported as absent although it exists, and voce has been filled by then, so callers must go by
// the result and not by voce.
EsitoChiave REGFACIL::contoAmmesso(QString& numero, RecPc& voce, int posizione) const
{
    const EsitoChiave esito = pianoconti::CercaDescrizione(text1->text(), numero, voce, posizione);
    if (esito != EsitoChiave::Trovata) return esito;
    return voce.livello != QLatin1String("m") && voce.livello != QLatin1String("cc")
        ? EsitoChiave::Trovata
        : EsitoChiave::Assente;
}

bool REGFACIL::text1_Valido() const
{
    if (text1->text().isEmpty()) return true;
    // Locals receive the number and the entry, so this check doesn't overwrite the shared rPc,
    // unlike TEXT1_LostFocus, which passes it on purpose.
    QString numero;
    RecPc voce;
    return text1_Valido(numero, voce);
}

bool REGFACIL::text1_Valido(QString& numero, RecPc& voce) const
{
    const EsitoChiave ammesso = contoAmmesso(numero, voce, kPosizioneUscita);
    // A failed read has told the user already.
    if (ammesso == EsitoChiave::Assente) Beep();
    return ammesso == EsitoChiave::Trovata;
}

void REGFACIL::TEXT1_LostFocus()
{
    if (text1->text().isEmpty()) return;
    QString numero;
    const bool valido = text1_Valido(numero, rPc);
    // The shared key follows the outcome of the read, not the verdict on the level; after a failed
    // read it keeps its previous value.
    if (gEsitoArchivio == 0) gChiaveLetta = numero;
    if (!valido) text1->setFocus();
}

void REGFACIL::Command1_Click()
{
    if (text1->text().isEmpty()) return;
    QString numero;
    // A mastro or a conto is refused here too: leaving the field has already beeped.
    if (contoAmmesso(numero, rPc, kPosizioneInserimento) != EsitoChiave::Trovata) return;
    // The list shows the description as the chart holds it, not as it was typed. It is copied now
    // because rPc is shared.
    const QString descrizione = rPc.descrizione;
    // A file that did not open (reported) is not an empty one: nothing is added to it.
    ApriFf();
    if (gEsitoArchivio != 0) return;
    RecFf esistente;
    QString valore, chiave;
    // Looks for the number in ff before writing. Only a certain absence leads to a write; a failed
    // read leaves both the file and the list as they are.
    const EsitoChiave presente = LetturaChiave(VmxGet(hFf, 0, 1, numero, valore, chiave, esistente),
        catalogo::ff.numero, kPosizioneFacile);
    // An account already in the file counts as written: its line is added if the list lacks it,
    // and the field is cleared as after a real insertion.
    bool scritto = presente == EsitoChiave::Trovata;
    if (presente == EsitoChiave::Assente) {
        // A new entry starts uncounted; one already in the file keeps its count.
        gEsitoArchivio = VmxPut(hFf, numero, RecFf(), 1);
        SegnalaErroreArchivio(OpScrittura, catalogo::ff.numero, 6001);
        scritto = gEsitoArchivio == 0;
    }
    // The exact match keeps a description already on view from being listed twice.
    if (scritto && List1->findItems(descrizione, Qt::MatchExactly).isEmpty())
        List1->AddItem(descrizione);
    ChiudiFf();
    // A failed read or write keeps what the user typed.
    if (scritto) text1->clear();
    text1->setFocus();
}

void REGFACIL::Command2_Click()
{
    const QString riga = List1->Text();
    // With no line chosen there is nothing to look up, so the user hears the beep and the file
    // isn't opened.
    if (riga.isEmpty()) {
        Beep();
        return;
    }
    QString numero;
    // The line gives only a description, while ff is keyed by number. If the chart no longer
    // yields one, nothing is deleted and the line stays.
    if (pianoconti::CercaDescrizione(riga, numero, kPosizioneEliminazione) != EsitoChiave::Trovata)
        return;
    ApriFf();
    gEsitoArchivio = VmxDelete(hFf, numero);
    SegnalaErroreArchivio(OpCancellazione, catalogo::ff.numero, 6002);
    // Taken before ChiudiFf, so that the decision rests on the outcome of the deletion and not on
    // anything the closing may leave in gEsitoArchivio.
    const bool cancellato = gEsitoArchivio == 0;
    ChiudiFf();
    // A line whose entry is still in the file stays on view.
    if (cancellato) lista::TogliScelta(List1);
}

void REGFACIL::Command3_Click()
{
    ChiudiFinestra(this);
}
