/*
 * Plays the user's part when the program shows a box, a modal window or a common dialog. Tests
 * fill queues beforehand; the overrides called by the program record what was shown, take the
 * front entry of the matching queue and return it. An empty queue adds a test failure and yields a
 * fallback, so the program goes on running. Both classes put themselves in a global slot on
 * construction and give it back on destruction, so nested instances must end in reverse order.
 */
#include "support/risponditore.h"

#include "piattaforma/vmx/vmx.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Empty result means nothing was queued. Where the entries are themselves optional, the result
// nests two levels: outer empty is an unexpected dialog, inner empty is a queued cancellation.
template <class T> std::optional<T> prossimo(std::deque<T>& coda)
{
    if (coda.empty()) return std::nullopt;
    T t = std::move(coda.front());
    coda.pop_front();
    return t;
}

// A box that waits for the user while a unit of work is open keeps the unit's write locks
// from every other workstation for as long as the user takes.
void senzaUnitaAperta(const QString& cosa)
{
    if (vmx::UnitaInScrittura())
        ADD_FAILURE() << "box mostrato con un'unità di lavoro aperta: " << cosa.toStdString();
}

} // namespace

RisponditoreProva::RisponditoreProva()
    : m_precedente(messaggi::RisponditoreCorrente())
{
    messaggi::ImpostaRisponditore(this);
}

RisponditoreProva::~RisponditoreProva()
{
    messaggi::ImpostaRisponditore(m_precedente);
    if (!m_risposte.empty())
        ADD_FAILURE() << m_risposte.size() << " risposte preparate e mai date a un box";
    if (!m_input.empty())
        ADD_FAILURE() << m_input.size() << " testi preparati e mai dati a un InputBox";
}

void RisponditoreProva::rispondi(int risposta)
{
    m_risposte.push_back(risposta);
}
void RisponditoreProva::rispondiInput(const QString& testo)
{
    m_input.push_back(testo);
}

const BoxRegistrato& RisponditoreProva::ultimo() const
{
    // Static, because the caller gets a reference that must outlive this call even when there is
    // no box to return.
    static const BoxRegistrato nessuno;
    if (m_boxes.isEmpty()) {
        ADD_FAILURE() << "nessun box mostrato";
        return nessuno;
    }
    return m_boxes.constLast();
}

QStringList RisponditoreProva::testi() const
{
    QStringList t;
    for (const BoxRegistrato& b : m_boxes) t.append(b.prompt);
    return t;
}

int RisponditoreProva::msgBox(const QString& prompt, int stile, const QString& titolo)
{
    senzaUnitaAperta(prompt);
    // Recorded before an answer is looked for, so an unexpected box still shows up in boxes() and
    // sequenza().
    m_boxes.append({ prompt, stile, titolo, false });
    m_sequenza.append(prompt);
    const QList<int> ammesse = messaggi::Risposte(stile);
    // A box with a single possible answer leaves the queue alone: with vbYes queued, an OK box
    // followed by a Yes/No box gives vbYes to the second.
    if (ammesse.size() == 1) return ammesse.first();
    const std::optional<int> r = prossimo(m_risposte);
    if (!r) {
        ADD_FAILURE() << "box inatteso (stile " << stile << "): " << prompt.toStdString();
    } else if (!ammesse.contains(*r)) {
        ADD_FAILURE() << "la risposta " << *r << " non è fra i pulsanti del box (stile " << stile
                      << "): " << prompt.toStdString();
    } else {
        return *r;
    }
    // Reached when no answer was queued or the queued one is not among the buttons. In the latter
    // case the wrong answer has already been taken off the queue, so the next box does not see it.
    return ammesse.last();
}

void RisponditoreProva::beep()
{
    ++m_beep;
    m_sequenza.append(kBeep);
}

// The proposed default is ignored: a test that wants it accepted must queue that same text.
QString RisponditoreProva::inputBox(const QString& prompt, const QString& titolo, const QString&)
{
    senzaUnitaAperta(prompt);
    m_boxes.append({ prompt, 0, titolo, true });
    m_sequenza.append(prompt);
    const std::optional<QString> t = prossimo(m_input);
    if (!t) ADD_FAILURE() << "InputBox inatteso: " << prompt.toStdString();
    return t.value_or(QString());
}

ModaleProva::ModaleProva()
    : m_precedente(modale::IntercettoreCorrente())
{
    modale::ImpostaIntercettore(this);
}

ModaleProva::~ModaleProva()
{
    modale::ImpostaIntercettore(m_precedente);
    const size_t rimaste = m_azioni.size() + m_file.size() + m_colori.size() + m_caratteri.size()
        + m_stampanti.size();
    if (rimaste > 0) ADD_FAILURE() << rimaste << " finestre o dialoghi preparati e mai mostrati";
}

void ModaleProva::quandoAperta(std::function<void(QWidget*)> azione)
{
    m_azioni.push_back(std::move(azione));
}
void ModaleProva::sceglieFile(std::optional<QString> file)
{
    if (!file) {
        m_file.push_back(std::nullopt);
        return;
    }
    m_file.push_back(modale::FileScelto { *file, 0 });
}
void ModaleProva::sceglieFile(const QString& file, int tipo)
{
    m_file.push_back(modale::FileScelto { file, tipo });
}
void ModaleProva::sceglieColore(std::optional<QColor> colore)
{
    m_colori.push_back(colore);
}
void ModaleProva::sceglieCarattere(std::optional<FontColore> carattere)
{
    // Wrapped in a function so that fixed choices and the real dialog share one queue and keep
    // their order.
    m_caratteri.push_back([carattere](const FontColore&) { return carattere; });
}
void ModaleProva::sceglieCarattereDalDialogo()
{
    // Runs when the dialog is requested, not when queued, so the active window and the initial
    // font are those of that moment.
    m_caratteri.push_back([](const FontColore& iniziale) {
        return modale::DialogoCarattere(QApplication::activeWindow(), iniziale);
    });
}
void ModaleProva::sceglieStampante(bool conferma, std::function<void(QPrinter*)> impostazione)
{
    m_stampanti.emplace_back(conferma, std::move(impostazione));
}

void ModaleProva::finestra(QWidget* finestra)
{
    // Returns before anything is recorded or taken, so a null window uses up no action.
    if (!finestra) return;
    senzaUnitaAperta(finestra->windowTitle());
    m_finestre.append(finestra->windowTitle());
    if (!QTest::qWaitForWindowActive(finestra))
        ADD_FAILURE() << "la finestra modale non è diventata attiva: "
                      << finestra->windowTitle().toStdString();
    // Off the queue before it runs, so a second modal window opened from inside the action gets
    // the next action and not this one again.
    auto azione = prossimo(m_azioni);
    if (!azione) {
        ADD_FAILURE() << "finestra modale inattesa: " << finestra->windowTitle().toStdString();
        return;
    }
    (*azione)(finestra);
}

std::optional<modale::FileScelto> ModaleProva::sceltaFile(const modale::RichiestaFile& richiesta)
{
    m_richiesteFile.append(richiesta);
    auto f = prossimo(m_file);
    if (!f) ADD_FAILURE() << "dialogo dei file inatteso: " << richiesta.titolo.toStdString();
    // Flattens the two levels: both nothing queued and a queued cancellation reach the caller as
    // std::nullopt, but the first has already failed the test.
    return f.value_or(std::nullopt);
}

std::optional<QColor> ModaleProva::sceltaColore(const QColor&)
{
    auto c = prossimo(m_colori);
    if (!c) ADD_FAILURE() << "dialogo dei colori inatteso";
    return c.value_or(std::nullopt);
}

std::optional<FontColore> ModaleProva::sceltaCarattere(const FontColore& iniziale)
{
    m_caratteriProposti.append(iniziale);
    auto c = prossimo(m_caratteri);
    if (!c) {
        ADD_FAILURE() << "dialogo dei caratteri inatteso";
        return std::nullopt;
    }
    return (*c)(iniziale);
}

bool ModaleProva::sceltaStampante(QPrinter* stampante)
{
    auto s = prossimo(m_stampanti);
    if (!s) {
        ADD_FAILURE() << "scelta della stampante inattesa";
        return false;
    }
    // The settings are touched on confirmation and left alone on cancelling. The second test is
    // needed because calling an empty std::function throws.
    if (s->first && s->second) s->second(stampante);
    return s->first;
}

void clicDestro(QWidget* w)
{
    clicDestro(w, w->rect().center());
}

void clicDestro(QWidget* w, QPoint punto, QTest::MouseAction azione)
{
    // The event goes to the native window, which exists once the widget has been shown; hence the
    // point is converted from the control to the screen and then to that window.
    QWindow* finestra = w->window()->windowHandle();
    ASSERT_NE(finestra, nullptr) << "la finestra non è mostrata";
    QTest::mouseEvent(azione, finestra, Qt::RightButton, Qt::NoModifier,
        finestra->mapFromGlobal(w->mapToGlobal(punto)));
}

void mostraAttiva(QWidget* finestra)
{
    finestra->show();
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra))
        ADD_FAILURE() << "la finestra non è diventata attiva: "
                      << finestra->windowTitle().toStdString();
}

QStringList SegnalazioniArchivio(const RisponditoreProva& r)
{
    QStringList out;
    for (const BoxRegistrato& box : r.boxes()) {
        if (box.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
        QStringList terna;
        // Skips the first line of the prompt, then keeps what follows the first colon of each
        // other line: "X\rA: 1\rB: c\rD: 2" becomes "1/c/2". Later colons in a line stay in the
        // value.
        for (const QString& riga : box.prompt.split(QChar(13)).mid(1))
            terna << riga.section(QLatin1Char(':'), 1).trimmed();
        out << terna.join(QLatin1Char('/'));
    }
    return out;
}
