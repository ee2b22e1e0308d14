/*
 * Lists the instalments of the chosen schedule from a date on and lets the user rewrite the amount
 * and due date of one, or delete it. The text of the listed line is the only link to the record:
 * List1_Click cuts the two editable values out of it, and chiaveScelta takes the key from its end.
 * Both commands pass that key with scelto() to VariaRata or EliminaRata, so the list must belong
 * to the schedule currently chosen. The outcome decides whether the list is read again, loses one
 * line or stays as it is.
 */
#include "scadenzari/VARSCA.h"

#include "archivio/date.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "scadenzari/elenco.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kLimite = 1000;
const QString kMascheraVuota = QStringLiteral("__/__/____");

// True gives 9 points, used for the list and its heading, which need the same fixed-width font to
// keep their columns aligned; false gives 8.25, used for the boxes. The fractional size needs
// setPointSizeF, as setPointSize takes whole points.
QFont courier(bool piccolo)
{
    QFont f(QStringLiteral("Courier New"));
    if (piccolo)
        f.setPointSize(9);
    else
        f.setPointSizeF(8.25);
    return f;
}

void errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

} // namespace

VARSCA::VARSCA()
    : Label2(new QLabel(IntestazioneScadenze(TracciatoScadenze::Variazione, false), this))
    , List1(new QListWidget(this))
    , Label3(new QLabel(QStringLiteral("Importo:"), this))
    , text2(new CampoNumero(this))
    , Label4(new QLabel(QStringLiteral("Scadenza:"), this))
    , text3(new CampoData(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("&Varia"), this))
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("VARSCA"));
    setWindowTitle(QStringLiteral("Variazione scadenzario"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(9105), TwipsInPixel(5625));
    CollocaTwips(Label1, 3240, 720, 1575, 255);
    CollocaTwips(TEXT1, 4800, 720, 1335, 255);
    CollocaTwips(Label2, 240, 1560, 8655, 255);
    CollocaTwips(List1, 240, 1800, 8655, 2310);
    CollocaTwips(Label3, 240, 4320, 840, 255);
    CollocaTwips(text2, 1080, 4320, 1695, 255);
    CollocaTwips(Label4, 3120, 4320, 1035, 255);
    CollocaTwips(text3, 4200, 4320, 1335, 255);
    CollocaTwips(Line1, 120, 4800, 8880, 15);
    CollocaTwips(Line2, 120, 4815, 8880, 15);
    CollocaTwips(Command1, 5160, 5040, 1095, 375);
    CollocaTwips(Command2, 6480, 5040, 1095, 375);
    CollocaTwips(Command3, 7800, 5040, 1095, 375);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-edit")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    for (QPushButton* b : { Command1, Command2, Command3 }) b->setAutoDefault(false);

    TEXT1->setFont(courier(false));
    text2->setFont(courier(false));
    text3->setFont(courier(false));
    Label2->setFont(courier(true));
    List1->setFont(courier(true));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Eleven digits either way, as many as the amount column of the list has places for.
    text2->impostaIntervallo(-99999999999.0, 99999999999.0);
    campi::OffriMenuModifica(text2);

    setTabOrder(TEXT1, List1);
    setTabOrder(List1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    // Emptying the list here keeps a key listed from one schedule from being applied to another,
    // since the commands ask scelto() only when they are pressed.
    suScelta([this](bool fornitori) {
        Label2->setText(IntestazioneScadenze(TracciatoScadenze::Variazione, fornitori));
        Azzera();
    });
    lista::SuScelta(List1, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &VARSCA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARSCA::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &VARSCA::Command3_Click);
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return dataValida({ kMascheraVuota }); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    // Null stands where the print window passes its OK button; the two commands that write are
    // given to focus::Azione instead.
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command1);
    focus::Azione(Command2);
    campi::VirgolaDalTastierino(this);
}

// Leaves the start date alone, so Command1_Click and Command2_Click can list again right after it.
void VARSCA::Azzera()
{
    List1->clear();
    text2->setText(QString());
    text3->setText(QString());
}

bool VARSCA::Elenca()
{
    return elenca(List1, TracciatoScadenze::Variazione, kLimite);
}

void VARSCA::TEXT1_GotFocus()
{
    // The old lines go as soon as the date is about to change, together with the values taken from
    // them.
    Azzera();
    PreparaCampoData(TEXT1);
}

void VARSCA::TEXT1_LostFocus()
{
    lasciaDataEElenca({ kMascheraVuota }, [this] { return Elenca(); });
}

void VARSCA::List1_Click()
{
    const QList<QListWidgetItem*> scelte = List1->selectedItems();
    // With no line selected, the boxes keep what they hold.
    if (scelte.isEmpty()) return;
    const QListWidgetItem* voce = scelte.first();
    // The amount and due-date columns of the change layout, the same for every schedule.
    text2->setText(voce->text().mid(50, 14));
    // The number takes 8 characters, the invoice date 10 and the name 30; with two single blanks
    // that makes 50, where the amount starts. Its 14 characters and one more blank lead to 65.
    // These offsets must follow any change to riga in elenco.cpp.
    text3->setText(voce->text().mid(65, 10));
}

void VARSCA::text3_LostFocus()
{
    if (!text3_Valido()) text3->setFocus();
}

bool VARSCA::text3_Valido() const
{
    // A local copy, so nothing the check does to its argument reaches the box.
    QString data = text3->Text();
    return ControllaData(data);
}

// The key is the last 8 characters of a line in the change layout, whatever stands before it. An
// empty result means that no line is selected, and both commands then beep and stop.
QString VARSCA::chiaveScelta() const
{
    const QList<QListWidgetItem*> scelte = List1->selectedItems();
    return scelte.isEmpty() ? QString() : scelte.first()->text().right(8);
}

void VARSCA::Command1_Click()
{
    const QString chiave = chiaveScelta();
    if (chiave.isEmpty()) {
        Beep();
        return;
    }
    const double importo = text2->Value();
    // Zero counts as an amount not entered; negative amounts go through.
    if (importo == 0) {
        errore(QStringLiteral("Non è stato inserito l'importo"));
        focus::Rifiuta(text2);
        return;
    }
    const QString scadenza = text3->Text();
    if (scadenza.isEmpty() || scadenza == kMascheraVuota || scadenza == gMascheraData) {
        errore(QStringLiteral("Non è stata inserita la data"));
        focus::Rifiuta(text3);
        return;
    }
    // The date is checked again: the button is reached without leaving the box.
    if (!text3_Valido()) {
        focus::Rifiuta(text3);
        return;
    }
    switch (VariaRata(scelto(), chiave, importo, DataInArchivio(scadenza))) {
    case EsitoRata::Fatta:
        break;
    case EsitoRata::Saldata:
        errore(QStringLiteral("L'operazione non è stata effettuata"));
        break;
    case EsitoRata::NonLetta:
    case EsitoRata::NonScritta:
        // Reported already; the window keeps the line and what was typed.
        return;
    }
    // Reached after a change and after a refusal for a settled instalment. A new due date can move
    // the line to another place, and a settled instalment of sd or sf drops out, so the list is
    // read again rather than patched.
    Azzera();
    Elenca();
}

void VARSCA::Command2_Click()
{
    const QString chiave = chiaveScelta();
    if (chiave.isEmpty()) {
        Beep();
        return;
    }
    switch (EliminaRata(scelto(), chiave)) {
    case EsitoRata::Fatta:
        // A deletion leaves the order of the other lines as it was, so removing this one is
        // enough. The boxes are emptied because they still show the deleted instalment.
        lista::TogliScelta(List1);
        text2->setText(QString());
        text3->setText(QString());
        return;
    case EsitoRata::Saldata:
        errore(QStringLiteral("L'operazione non è stata effettuata"));
        // The list was out of date, as it showed the instalment as open; reading it again brings
        // it in line with the archive.
        Azzera();
        Elenca();
        return;
    case EsitoRata::NonLetta:
    case EsitoRata::NonScritta:
        errore(QStringLiteral("L'operazione non è stata effettuata"));
        return;
    }
}

void VARSCA::Command3_Click()
{
    ChiudiFinestra(this);
}
