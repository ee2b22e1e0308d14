/*
 * Shows the instalments of the chosen schedule from a typed date on, without changing them.
 * Leaving the date box starts the listing, and choosing another schedule changes the heading and
 * empties both the list and the date.
 */
#include "scadenzari/VISSCA.h"

#include "archivio/date.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "scadenzari/elenco.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace {

constexpr int kLimite = 500;

QFont courier()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    return f;
}

} // namespace

VISSCA::VISSCA()
    : Label2(new QLabel(this))
    , List1(new QListWidget(this))
{
    setObjectName(QStringLiteral("VISSCA"));
    setWindowTitle(QStringLiteral("Scadenzario"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(8985), TwipsInPixel(4530));
    CollocaTwips(Label1, 3360, 720, 1575, 255);
    CollocaTwips(TEXT1, 5040, 720, 1335, 255);
    CollocaTwips(Label2, 240, 1560, 8415, 255);
    CollocaTwips(List1, 240, 1800, 8535, 2310);
    TEXT1->setFont(courier());
    Label2->setFont(courier());
    List1->setFont(courier());
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    setTabOrder(TEXT1, List1);

    suScelta([this](bool fornitori) {
        Label2->setText(IntestazioneScadenze(TracciatoScadenze::Visione, fornitori));
        Azzera();
    });
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return dataValida(MaschereIntatte()); });
    campi::VirgolaDalTastierino(this);
}

// The constructor leaves the heading empty; it gets the customer wording here, after the base
// class has loaded, and suScelta replaces it when a choice is made.
void VISSCA::Form_Load()
{
    FinestraScadenzario::Form_Load();
    TEXT1->setText(gMascheraData);
    Label2->setText(IntestazioneScadenze(TracciatoScadenze::Visione, false));
}

void VISSCA::keyPressEvent(QKeyEvent* e)
{
    // This window has no cancel button, so Escape does its work. The return keeps the key from
    // being handled further once the window is closing.
    if (e->key() == Qt::Key_Escape) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Unlike the change window, this also empties the date, so another schedule is listed only after a
// date is entered again.
void VISSCA::Azzera()
{
    List1->clear();
    TEXT1->setText(QString());
}

void VISSCA::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

void VISSCA::TEXT1_LostFocus()
{
    // Cleared before the date is judged, so a refused date does not leave the lines of the
    // previous one on show.
    List1->clear();
    lasciaDataEElenca(MaschereIntatte(), [this] { return Elenca(); });
}

bool VISSCA::Elenca()
{
    return elenca(List1, TracciatoScadenze::Visione, kLimite);
}
