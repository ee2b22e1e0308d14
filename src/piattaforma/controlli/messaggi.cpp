/*
 * Shows message boxes, beeps and text prompts. A box with OK alone or a beep is first tested
 * against the hold counter and queued while a hold is on; otherwise an installed responder
 * answers, and failing that Qt does. Queued entries go back through the same functions at the last
 * release, so a responder sees them only then. During static initialization the hold functions and
 * a warning box are also registered with the record manager.
 */
#include "piattaforma/controlli/messaggi.h"

#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace messaggi {
namespace {
// Not owned: nothing here deletes it, so it must outlive its installation.
Risponditore* gRisponditore = nullptr;

int gTrattieni = 0;
QList<Avviso> gTrattenuti;
// The record manager knows nothing of the boxes: its units say when they write.
[[maybe_unused]] const bool gAvvisiImpostati
    = (vmx::ImpostaAvvisiScrittura({ Trattieni, Rilascia, Scarta }), true);
// And its locks say when the other workstations no longer see this one.
void nonVisti(const QString& testo)
{
    // 16 & 7 is 0, so this box has OK alone and is queued during a hold.
    MsgBox(testo, vbCritical);
}
// The comma expression makes the registration run as the variable is initialized; its value is
// just true.
[[maybe_unused]] const bool gNonVistiImpostato = (vmx::ImpostaAvvisoFileBlocchi(nonVisti), true);
} // namespace

void Trattieni()
{
    ++gTrattieni;
}

void Rilascia()
{
    // Holds nest: after two, the first release takes the count from 2 to 1 and returns, the second
    // shows the queue. A release without a hold does nothing, so the count stays at zero or above.
    if (gTrattieni == 0 || --gTrattieni > 0) return;
    // Emptied before the first box opens, because a box runs an event loop: whatever is queued
    // meanwhile goes into a fresh list, not the one being walked.
    const QList<Avviso> elenco = std::exchange(gTrattenuti, {});
    for (const Avviso& t : elenco) {
        if (t.beep)
            Beep();
        else
            MsgBox(t.prompt, t.stile, t.titolo);
    }
}

void Scarta()
{
    // Drops every nested hold at once; releases still to come then return early.
    gTrattieni = 0;
    gTrattenuti.clear();
}

void ImpostaRisponditore(Risponditore* r)
{
    gRisponditore = r;
}
Risponditore* RisponditoreCorrente()
{
    return gRisponditore;
}

QList<int> Risposte(int stile)
{
    // The low three bits choose the buttons: 292 (4 + 32 + 256) gives 4, Yes and No.
    switch (stile & 7) {
    case vbOKCancel:
        return { vbOK, vbCancel };
    case vbYesNoCancel:
        return { vbYes, vbNo, vbCancel };
    case vbYesNo:
        return { vbYes, vbNo };
    case vbRetryCancel:
        return { vbRetry, vbCancel };
    default:
        return { vbOK };
    }
}

} // namespace messaggi

namespace {

std::pair<QString, QMessageBox::ButtonRole> pulsante(int risposta)
{
    switch (risposta) {
    case vbCancel:
        return { QStringLiteral("Annulla"), QMessageBox::RejectRole };
    case vbRetry:
        return { QStringLiteral("Riprova"), QMessageBox::AcceptRole };
    case vbYes:
        return { QStringLiteral("Sì"), QMessageBox::YesRole };
    case vbNo:
        return { QStringLiteral("No"), QMessageBox::NoRole };
    default:
        return { QStringLiteral("OK"), QMessageBox::AcceptRole };
    }
}

QMessageBox::Icon iconaDi(int stile)
{
    // The icon bits are compared as one value, since 48 is 16 and 32 together.
    switch (stile & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString titoloMostrato(const QString& titolo)
{
    return titolo.isEmpty() ? kTitoloApplicazione : titolo;
}

// Prompts break their lines with Chr(13), alone or followed by Chr(10).
QString conCapiRiga(const QString& testo)
{
    QString t = testo;
    // Pairs go first, or each would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

int MsgBox(const QString& prompt, int stile, const QString& titolo)
{
    // With OK alone the answer is known beforehand, so the caller gets it before the box is seen.
    if (messaggi::gTrattieni > 0 && (stile & 7) == vbOKOnly) {
        messaggi::gTrattenuti.append({ false, prompt, stile, titolo });
        return vbOK;
    }
    if (auto* r = messaggi::RisponditoreCorrente()) return r->msgBox(prompt, stile, titolo);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titoloMostrato(titolo));
    // Keeps characters such as "<" in a prompt from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(conCapiRiga(prompt));
    box.setIcon(iconaDi(stile));
    const QList<int> risposte = messaggi::Risposte(stile);
    QList<QAbstractButton*> bottoni;
    for (int r : risposte) {
        const auto [testo, ruolo] = pulsante(r);
        bottoni.append(box.addButton(testo, ruolo));
    }
    // Bits 8 and 9 give the default button's index: 256 gives 1, the second. A 2 on a two-button
    // box is cut to 1.
    box.setDefaultButton(
        static_cast<QPushButton*>(bottoni.at(qMin((stile >> 8) & 3, int(bottoni.size()) - 1))));
    // The box sizes itself to its text and buttons: the caption needs room of its own.
    if (auto* griglia = qobject_cast<QGridLayout*>(box.layout()))
        griglia->addItem(new QSpacerItem(aspetto::LarghezzaTitolo(&box), 0, QSizePolicy::Fixed,
                             QSizePolicy::Fixed),
            griglia->rowCount(), 0, 1, griglia->columnCount());
    // Through the modal seam, where a test may also press the real box's buttons.
    MostraModale(&box);
    // Buttons and answers share their positions; no clicked button gives -1.
    const int scelto = bottoni.indexOf(box.clickedButton());
    // Closed with no button pressed: the answer of the last button, the one that gives up.
    return risposte.at(scelto >= 0 ? scelto : risposte.size() - 1);
}

void Beep()
{
    if (messaggi::gTrattieni > 0) {
        messaggi::gTrattenuti.append({ true, {}, 0, {} });
        return;
    }
    if (auto* r = messaggi::RisponditoreCorrente()) {
        r->beep();
        return;
    }
    QApplication::beep();
}

// Not subject to the hold, as the caller needs the text at once. Cancel returns a null string, and
// isEmpty() is equally true for an empty text accepted with OK.
QString InputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    if (auto* r = messaggi::RisponditoreCorrente()) return r->inputBox(prompt, titolo, predefinito);

    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(titoloMostrato(titolo));
    d.setLabelText(conCapiRiga(prompt));
    d.setTextValue(predefinito);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Annulla"));
    if (MostraModale(&d) != QDialog::Accepted) return QString();
    return d.textValue();
}
