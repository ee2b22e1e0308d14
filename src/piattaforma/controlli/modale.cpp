/*
 * Shows windows modally, holding the caller until they close, and builds the file, colour, font
 * and printer choices on that one path. A QDialog runs its own exec(), while another window gets a
 * local event loop that ends when the window is hidden or destroyed. A global interceptor pointer,
 * when set, answers the choice functions before a dialog is built, and is also called from inside
 * the loop of a window shown through MostraModale. A refused choice comes back as an empty
 * optional or false, so callers must test the result before using it.
 */
#include "piattaforma/controlli/modale.h"

#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/icone.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace modale {
namespace {
// Not owned: whoever sets it must keep the object alive until it is replaced or cleared with
// nullptr.
Intercettore* gIntercettore = nullptr;

// Ends the modal loop of a plain window when the window is hidden.
class FineAlNascondere : public QObject {
public:
    // The window becomes the QObject parent, so the filter goes with it if the window is deleted
    // while shown.
    FineAlNascondere(QWidget* finestra, QEventLoop* ciclo)
        : QObject(finestra)
        , m_ciclo(ciclo)
    {
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) m_ciclo->quit();
        // False lets the window handle the event as usual: the filter only watches.
        return false;
    }

private:
    QEventLoop* m_ciclo;
};

void chiudi(QWidget* finestra)
{
    // close() deletes a window that has WA_DeleteOnClose, so the pointer is checked again before
    // the last test touches the window.
    QPointer<QWidget> f(finestra);
    if (auto* d = qobject_cast<QDialog*>(finestra))
        d->reject();
    else
        finestra->close();
    // A window that refuses to close would keep its loop running for ever.
    if (f && f->isVisible()) f->hide();
}
} // namespace

void ImpostaIntercettore(Intercettore* i)
{
    gIntercettore = i;
}
Intercettore* IntercettoreCorrente()
{
    return gIntercettore;
}

QString FiltroQt(const QString& filtro)
{
    // Takes the parts two at a time: "Testi|*.txt;*.doc|Tutti|*.*" gives "Testi (*.txt
    // *.doc);;Tutti (*.*)". A last description without patterns is dropped by the i + 1 bound, and
    // an empty filter gives an empty string.
    const QStringList parti = filtro.split(QLatin1Char('|'));
    QStringList voci;
    for (int i = 0; i + 1 < parti.size(); i += 2) {
        if (parti.at(i).trimmed().endsWith(QLatin1Char(')'))) {
            voci.append(parti.at(i));
            continue;
        }
        QString modelli = parti.at(i + 1);
        modelli.replace(QLatin1Char(';'), QLatin1Char(' '));
        voci.append(parti.at(i) + QStringLiteral(" (") + modelli + QLatin1Char(')'));
    }
    return voci.join(QStringLiteral(";;"));
}

} // namespace modale

int MostraModale(QWidget* finestra)
{
    // Minimising a modal window would leave the program hidden behind nothing to click.
    aspetto::SoloChiusura(finestra);
    if (auto* i = modale::gIntercettore) {
        QPointer<QWidget> f(finestra);
        // The zero timer fires once an event loop runs, which is the modal loop started below, so
        // the interceptor meets a window already shown. The window is the timer's context object:
        // if it is deleted first, the call is dropped.
        QTimer::singleShot(0, finestra, [i, f] {
            i->finestra(f);
            // The interceptor may have closed or deleted the window itself. If it is still open it
            // is closed here, or the loop would go on and the caller would never get control back.
            if (f && f->isVisible()) modale::chiudi(f);
        });
    }
    if (auto* d = qobject_cast<QDialog*>(finestra)) return d->exec();

    QPointer<QWidget> f(finestra);
    QEventLoop ciclo;
    auto* fine = new modale::FineAlNascondere(finestra, &ciclo);
    QObject::connect(finestra, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    finestra->setWindowModality(Qt::ApplicationModal);
    finestra->show();
    // A window that hid or deleted itself during show() has already sent its quit. Sent before
    // exec(), a quit has no effect, and the loop would then wait for ever.
    if (f && f->isVisible()) ciclo.exec(QEventLoop::DialogExec);
    if (f) {
        // The filter points to ciclo, which ends with this function, so it must not stay on a
        // window that survives. A deleted window has taken the filter with it, hence the test on
        // f.
        delete fine;
        f->setWindowModality(Qt::NonModal);
    }
    return 0;
}

namespace {

std::optional<modale::FileScelto> sceltaFile(
    QWidget* parent, const modale::RichiestaFile& richiesta)
{
    if (auto* i = modale::gIntercettore) return i->sceltaFile(richiesta);
    QFileDialog d(parent, richiesta.titolo, richiesta.cartella, modale::FiltroQt(richiesta.filtro));
    if (richiesta.tipo == modale::TipoFile::Apri) {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    } else {
        d.setAcceptMode(QFileDialog::AcceptSave);
    }
    // An accepted dialog without a file counts as cancelled, which also keeps constFirst() away
    // from an empty list.
    if (MostraModale(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    // The type is the position of the selected filter among the dialog's filters. indexOf gives -1
    // when it is not found, and max turns that into 0, the first type.
    return modale::FileScelto { d.selectedFiles().constFirst(),
        int(std::max<qsizetype>(0, d.nameFilters().indexOf(d.selectedNameFilter()))) };
}

std::optional<QString> soloPercorso(const std::optional<modale::FileScelto>& f)
{
    if (!f) return std::nullopt;
    return f->percorso;
}

} // namespace

std::optional<QString> ScegliFileDaAprire(
    QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro)
{
    return soloPercorso(sceltaFile(parent, { modale::TipoFile::Apri, titolo, cartella, filtro }));
}

std::optional<QString> ScegliFileDaSalvare(
    QWidget* parent, const QString& titolo, const QString& proposta, const QString& filtro)
{
    return soloPercorso(ScegliFileETipoDaSalvare(parent, titolo, proposta, filtro));
}

std::optional<modale::FileScelto> ScegliFileETipoDaSalvare(
    QWidget* parent, const QString& titolo, const QString& proposta, const QString& filtro)
{
    return sceltaFile(parent, { modale::TipoFile::Salva, titolo, proposta, filtro });
}

std::optional<QColor> ScegliColore(QWidget* parent, const QColor& iniziale)
{
    if (auto* i = modale::gIntercettore) return i->sceltaColore(iniziale);
    QColorDialog d(iniziale.isValid() ? iniziale : QColor(Qt::black), parent);
    if (MostraModale(&d) != QDialog::Accepted) return std::nullopt;
    return d.selectedColor();
}

std::optional<FontColore> ScegliCarattere(QWidget* parent, const FontColore& iniziale)
{
    if (auto* i = modale::gIntercettore) return i->sceltaCarattere(iniziale);
    return modale::DialogoCarattere(parent, iniziale);
}

std::optional<FontColore> modale::DialogoCarattere(QWidget* parent, const FontColore& iniziale)
{
    // Qt's font dialog has no colour: it is embedded with a colour button beside it.
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Carattere"));
    auto* font = new QFontDialog(iniziale.font, &d);
    // A QFontDialog is a window of its own by default; as a plain widget the layout can place it
    // inside d.
    font->setWindowFlags(Qt::Widget);
    // A native dialog could not be embedded, and its own buttons would double those of the box
    // below.
    font->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    auto* pulsanti = new QDialogButtonBox(&d);
    auto* colore = pulsanti->addButton(QStringLiteral("Colore..."), QDialogButtonBox::ActionRole);
    colore->setIcon(IconaTema(QStringLiteral("format-text-color")));
    pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setIcon(IconaTema(QStringLiteral("dialog-ok")));
    pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)
        ->setIcon(IconaTema(QStringLiteral("dialog-cancel")));
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(font);
    layout->addWidget(pulsanti);
    // The click handler changes this variable by reference, which works because it outlives the
    // modal loop below. A cancelled colour choice leaves the previous one in place.
    QColor scelto = iniziale.colore;
    QObject::connect(colore, &QPushButton::clicked, &d, [&d, &scelto] {
        if (auto c = ScegliColore(&d, scelto)) scelto = *c;
    });
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Esc inside the font part rejects that part alone, which would leave an empty frame open.
    QObject::connect(font, &QDialog::rejected, &d, &QDialog::reject);
    if (MostraModale(&d) != QDialog::Accepted) return std::nullopt;
    // The font is read while d still exists, since d deletes its children on return.
    return FontColore { font->currentFont(), scelto };
}

bool ScegliStampante(QWidget* parent, QPrinter* stampante)
{
    if (auto* i = modale::gIntercettore) return i->sceltaStampante(stampante);
    QPrintDialog d(stampante, parent);
    return MostraModale(&d) == QDialog::Accepted;
}
