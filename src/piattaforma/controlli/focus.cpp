#include "piattaforma/controlli/focus.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/messaggi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>

namespace focus {
namespace {

// Windows whose leave handler is running.
QSet<const QWidget*> gOccupate;

// Per window, the control that last took the focus and has not left it for another control of
// the window since: the one the focus only comes back to when a box, a menu or another window in
// front of the window closes.
QHash<const QWidget*, QPointer<QWidget>> gEntrati;

// The control of the FocusIn being delivered, and whether it is reached rather than given back
// the focus.
QPointer<QWidget> gIngresso;
bool gRaggiunto = false;

// Windows of the MDI area whose sub-window is being minimised, maximised or restored. Meanwhile
// Qt hides the window's controls, passes the focus among them and gives it back to the one it
// had: none of that is the user moving between controls.
QSet<const QWidget*> gInTransizione;

bool inTransizione(const QWidget* finestra)
{
    return gInTransizione.contains(finestra);
}

// The control Qt passes the focus on to from one the window disables under it: the window moves
// the focus itself, and the control is not reached.
QPointer<QWidget> gPassatoDaSpento;

// While it lives, the focus changes in the window run no leave handler of the window.
class Occupata {
public:
    explicit Occupata(const QWidget* finestra)
        : m_finestra(finestra)
        , m_gia(gOccupate.contains(finestra))
    {
        gOccupate.insert(finestra);
    }
    ~Occupata()
    {
        if (!m_gia) gOccupate.remove(m_finestra);
    }
    Occupata(const Occupata&) = delete;
    Occupata& operator=(const Occupata&) = delete;

private:
    const QWidget* m_finestra;
    bool m_gia;
};

// The archive failures told since the program started (LetturaFallita).
int gFallite = 0;

// The field whose leave handler is running, what the user had given it, and the failures told
// before the handler began: the focus the handler sets back on the field is its refusal.
struct Uscendo {
    QPointer<QWidget> campo;
    QString dato;
    int fallite = 0;
};
Uscendo gUscendo;

class Pressione;
// The presses of a button under way, innermost last.
QList<Pressione*> gPressioni;

// While it lives a button is being pressed: its work may refuse a field (Rifiuta), and may disable
// the control that has the focus.
class Pressione {
public:
    explicit Pressione(QAbstractButton* pulsante)
        : m_pulsante(pulsante)
        , m_fallite(gFallite)
    {
        gPressioni.append(this);
    }
    Pressione(const Pressione&) = delete;
    Pressione& operator=(const Pressione&) = delete;

    // An archive failure has been told since the press began.
    bool fallita() const { return gFallite != m_fallite; }
    // The work disabled the control that had the focus, and Qt passed the focus on.
    void spento() { m_spento = true; }

    // The focus the work took away from a control it disabled goes to the button pressed, as it
    // goes there when the control was left before: the control Qt passed it on to is left alone.
    ~Pressione()
    {
        gPressioni.removeOne(this);
        QAbstractButton* b = m_pulsante;
        if (!m_spento || !b || !b->isEnabled() || !b->isVisible() || b->hasFocus()
            || !(b->focusPolicy() & Qt::ClickFocus))
            return;
        QWidget* fuoco = QApplication::focusWidget();
        QWidget* finestra = FinestraDi(b);
        if (fuoco && FinestraDi(fuoco) != finestra) return;
        const Occupata occupata(finestra);
        b->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QAbstractButton> m_pulsante;
    int m_fallite;
    bool m_spento = false;
};

void clicca(QAbstractButton* b)
{
    const Pressione pressione(b);
    b->click();
}

void seguiFocus(QObject* o, QEvent* e)
{
    if (!o->isWidgetType()) return;
    auto* w = static_cast<QWidget*>(o);
    const int motivo = static_cast<QFocusEvent*>(e)->reason();
    const bool passeggero = Passeggero(motivo);
    QWidget* finestra = FinestraDi(w);
    gEntrati.removeIf([](const auto& voce) { return voce.value().isNull(); });
    const QWidget* ricordato = gEntrati.value(finestra);
    if (e->type() == QEvent::FocusIn) {
        gIngresso = w;
        // The window keeps the control it remembers; a window that remembers none yet is
        // being opened, and its first control is reached.
        if (inTransizione(finestra) && ricordato) {
            gRaggiunto = false;
            return;
        }
        if (std::exchange(gPassatoDaSpento, nullptr) == w) {
            gRaggiunto = false;
            gEntrati.insert(finestra, w);
            return;
        }
        // Qt gives the focus back with no reason of its own (OtherFocusReason) when it activates
        // a child window of the MDI area again: a click on its title bar, Ctrl+Tab, the list of
        // windows.
        const bool restituito = (passeggero || motivo == Qt::OtherFocusReason) && ricordato == w;
        gRaggiunto = !restituito;
        gEntrati.insert(finestra, w);
        return;
    }
    if (inTransizione(finestra)) return;
    // Qt has already moved the focus when the control that loses it hears of it.
    QWidget* nuovo = QApplication::focusWidget();
    if (!w->isEnabled() && !passeggero && !gPressioni.isEmpty()) {
        gPassatoDaSpento = nuovo;
        gPressioni.last()->spento();
    }
    if (!passeggero && nuovo && FinestraDi(nuovo) == finestra && ricordato == w)
        gEntrati.remove(finestra);
}

// Set on a button that prints or saves.
constexpr char kAzione[] = "azione";

// A button's access key moves the focus to the button, then clicks it. A field whose check
// keeps the focus (having said why) keeps the button from being pressed.
void premi(QAbstractButton* b, Qt::FocusReason motivo = Qt::ShortcutFocusReason)
{
    QPointer<QAbstractButton> p(b);
    const bool azione = b->property(kAzione).toBool();
    if (b->focusPolicy() != Qt::NoFocus) {
        b->setFocus(motivo);
        if (!p) return;
        // A click presses a button that neither prints nor saves whatever the field left says,
        // and so does its access key. The window's own focus: after a box it may not be active
        // again yet.
        const bool comeUnClic = motivo == Qt::ShortcutFocusReason && !azione;
        if (!comeUnClic && p->window()->focusWidget() != p) return;
    }
    if (p->property(kAzione).toBool() && !ControlliEseguiti(FinestraDi(p))) return;
    if (p && p->isEnabled() && p->isVisible()) clicca(p);
}

// An option button: one of a group of which only one is chosen.
QAbstractButton* opzione(QObject* o)
{
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || !b->isCheckable()) return nullptr;
    const bool esclusivo = b->group() ? b->group()->exclusive() : b->autoExclusive();
    return esclusivo ? b : nullptr;
}

bool stessoGruppo(const QAbstractButton* a, const QAbstractButton* b)
{
    return a->group() ? a->group() == b->group()
                      : !b->group() && b->autoExclusive() && a->parentWidget() == b->parentWidget();
}

// The option buttons of each group stop Tab once, at the option chosen (Qt would stop at the first
// option of a group not yet entered): the group holding the focus keeps it at its option, so that
// Tab leaves it. A group whose chosen option cannot take the focus, or with none chosen, is
// entered at its first option.
void fermateDeiGruppi(QWidget* finestra)
{
    QList<QAbstractButton*> opzioni;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (opzione(b) && b->focusPolicy() != Qt::NoFocus) opzioni.append(b);
    while (!opzioni.isEmpty()) {
        QList<QAbstractButton*> gruppo;
        for (QAbstractButton* b : std::as_const(opzioni))
            if (stessoGruppo(opzioni.first(), b)) gruppo.append(b);
        QAbstractButton* fermata = nullptr;
        for (QAbstractButton* b : std::as_const(gruppo))
            if (b->isChecked() && b->isEnabled() && b->isVisibleTo(finestra)) fermata = b;
        for (QAbstractButton* b : std::as_const(gruppo))
            if (b->hasFocus()) fermata = b;
        for (QAbstractButton* b : std::as_const(gruppo)) {
            opzioni.removeOne(b);
            const Qt::FocusPolicy p = b->focusPolicy();
            b->setFocusPolicy(!fermata || b == fermata ? Qt::FocusPolicy(p | Qt::TabFocus)
                                                       : Qt::FocusPolicy(p & ~Qt::TabFocus));
        }
    }
}

// An arrow key on an option button moves to the next option of its group (Down, Right) or the
// previous one (Up, Left), in tab order and round, and chooses it as a click does.
bool frecciaSuOpzione(QObject* o, const QKeyEvent* k)
{
    QAbstractButton* b = opzione(o);
    if (!b || !b->hasFocus() || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    bool avanti = false;
    switch (k->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        avanti = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        break;
    default:
        return false;
    }
    for (QWidget* w = avanti ? b->nextInFocusChain() : b->previousInFocusChain(); w != b;
         w = avanti ? w->nextInFocusChain() : w->previousInFocusChain()) {
        QAbstractButton* altra = opzione(w);
        if (altra && stessoGruppo(b, altra) && altra->isEnabled() && altra->isVisible()) {
            premi(altra, avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

// The control of the active window (the one holding the focus) whose access key the key is: a
// button, or a label that gives the focus to its field; an enabled one before a disabled one.
// nullptr when the window has none.
QWidget* controlloDelTasto(const QKeyEvent* k)
{
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    if (QApplication::activePopupWidget()) return nullptr;
    QWidget* fuoco = QApplication::focusWidget();
    QWidget* finestra = fuoco ? FinestraDi(fuoco) : nullptr;
    if (!finestra) return nullptr;
    const QKeySequence tasto(k->keyCombination());
    const auto nella
        = [finestra](QWidget* w) { return w->isVisible() && FinestraDi(w) == finestra; };
    QWidget* spento = nullptr;
    const auto trovato = [&spento](QWidget* c, QWidget* attivo) {
        if (attivo->isEnabled()) return true;
        if (!spento) spento = c;
        return false;
    };
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (nella(b) && QKeySequence::mnemonic(b->text()) == tasto && trovato(b, b)) return b;
    }
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (l->buddy() && nella(l) && nella(l->buddy())
            && QKeySequence::mnemonic(l->text()) == tasto && trovato(l, l->buddy()))
            return l;
    }
    return spento;
}

// An Alt+letter (or digit) that reaches the control holding the focus as a key press: neither an
// access key of its window nor a menu took it, and the control would type the letter. A character
// typed with AltGr is no such key: Qt gives it GroupSwitchModifier (X11), no modifier (Wayland) or
// Ctrl+Alt (Windows), and where Alt itself composes a character its text is not the key's letter.
bool accessoSenzaControllo(const QObject* o, const QKeyEvent* k)
{
    const Qt::KeyboardModifiers tasti = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (tasti != Qt::AltModifier || QApplication::activePopupWidget()) return false;
    // The menu bar, once entered from the keyboard, takes Alt+letter for its own menus.
    if (o != QApplication::focusWidget() || qobject_cast<const QMenuBar*>(o)) return false;
    const QString testo = k->text();
    if (testo.size() != 1 || !testo.at(0).isLetterOrNumber()) return false;
    return int(testo.at(0).toUpper().unicode()) == k->key();
}

// Set on a view whose cells the right button picks.
constexpr char kCellaColDestro[] = "cellaColTastoDestro";

// A press, a release or a double click of a button other than the left on the lines of a list,
// which Qt would take for a choice. It goes no further: the context menu the window system asks
// for comes as an event of its own.
bool altroTastoSuLista(const QObject* o, const QEvent* e)
{
    if (!o->isWidgetType()) return false;
    const auto* vista = qobject_cast<const QAbstractItemView*>(o->parent());
    return vista && vista->viewport() == o && !vista->property(kCellaColDestro).toBool()
        && static_cast<const QMouseEvent*>(e)->button() != Qt::LeftButton;
}

void sciogliRinviati(int motivo);
bool tornaNelCampo(QWidget* w, QEvent* e);
bool consegnaRientro(QObject* o, QEvent* e);
bool lasciatoSenzaSaperlo(QWidget* w, QEvent* e);

// The tab strip a click gave the focus to, on its way out of a field whose check then refused:
// the press goes no further, so the page does not turn away from the field.
QPointer<QWidget> gPressioneScartata;

// A click on a tab of a tab strip that turns its page away from the control with the focus: the
// control is left for the strip first, as Tab onto it would leave it, so that its check runs while
// it can still take the focus back.
void lasciaPerLaStriscia(QObject* o, const QEvent* e)
{
    auto* barra = qobject_cast<QTabBar*>(o);
    auto* schede = barra ? qobject_cast<QTabWidget*>(barra->parentWidget()) : nullptr;
    const auto* m = static_cast<const QMouseEvent*>(e);
    if (!schede || m->button() != Qt::LeftButton) return;
    const int scheda = barra->tabAt(m->position().toPoint());
    QWidget* fuoco = QApplication::focusWidget();
    QWidget* pagina = schede->currentWidget();
    if (scheda < 0 || scheda == barra->currentIndex() || !barra->isTabEnabled(scheda) || !fuoco
        || !pagina || !pagina->isAncestorOf(fuoco))
        return;
    barra->setFocus(Qt::MouseFocusReason);
}

bool scartaPressione(QObject* o)
{
    if (!gPressioneScartata || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != gPressioneScartata && !gPressioneScartata->isAncestorOf(w)) return false;
    gPressioneScartata = nullptr;
    return true;
}

// Set while the frame of a child window hears of a focus change that did not happen.
bool gFinto = false;

// The control a FocusIn is being handed on to, once the rules have seen it.
QObject* gConsegnando = nullptr;

// The frame of a child window of the MDI area remembers why it last took the focus, and each time
// the window is activated again (as a box in front of it closes) it moves the focus one control on
// from where it is when that was Tab or Shift+Tab. Once the focus has passed through it on its way
// round the window's ends, it is told it was reached otherwise, so that it gives back the control
// the window has.
void dimenticaIlGiro(QMdiSubWindow* cornice, int motivo)
{
    if (motivo != Qt::TabFocusReason && motivo != Qt::BacktabFocusReason) return;
    QFocusEvent entrata(QEvent::FocusIn, Qt::OtherFocusReason);
    gFinto = true;
    QCoreApplication::sendEvent(cornice, &entrata);
    gFinto = false;
}

// The events handed on by premendo, on their way to their button.
QList<const QEvent*> gInoltrati;

// A release of the left button or of Space, or an Enter, on a button: the event that may press it,
// handed on to it as one press (Pressione). True when it has been delivered here.
bool premendo(QObject* o, QEvent* e)
{
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || gInoltrati.contains(e)) return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
    } else {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->isAutoRepeat()) return false;
        const bool rilascio = e->type() == QEvent::KeyRelease
            && (k->key() == Qt::Key_Space || k->key() == Qt::Key_Select);
        const bool invio = e->type() == QEvent::KeyPress
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && qobject_cast<QPushButton*>(b);
        if (!rilascio && !invio) return false;
    }
    gInoltrati.append(e);
    {
        const Pressione pressione(b);
        QCoreApplication::sendEvent(b, e);
    }
    gInoltrati.removeOne(e);
    // Delivered whole: it goes no further on the way it came.
    e->accept();
    return true;
}

// A widget's focus policy as it was before a right click took its click focus away.
struct Politica {
    QPointer<QWidget> w;
    Qt::FocusPolicy originale;
    bool tolta;
    int deleghe; // the length of its chain of focus proxies
};

class Regole : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (gFinto || o == gConsegnando) return false;
            seguiFocus(o, e);
            if (o->isWidgetType()) {
                auto* w = static_cast<QWidget*>(o);
                if (lasciatoSenzaSaperlo(w, e) || tornaNelCampo(w, e)) return true;
            }
            return consegnaRientro(o, e);
        case QEvent::FocusOut:
            seguiFocus(o, e);
            if (auto* cornice = qobject_cast<QMdiSubWindow*>(o))
                dimenticaIlGiro(cornice, static_cast<QFocusEvent*>(e)->reason());
            if (o->isWidgetType()) sciogliRinviati(static_cast<QFocusEvent*>(e)->reason());
            return false;
        case QEvent::WindowStateChange:
            return cambioDiStato(o, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            lasciaPerLaStriscia(o, e);
            if (scartaPressione(o)) return true;
            if (e->spontaneous() && o->isWindowType()
                && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton
                && !QApplication::activePopupWidget())
                return consegnaSenzaFocus(o, e);
            return altroTastoSuLista(o, e);
        case QEvent::MouseButtonRelease:
            return premendo(o, e) || altroTastoSuLista(o, e);
        case QEvent::KeyRelease:
            return premendo(o, e);
        case QEvent::Shortcut:
            if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
                premi(b);
                return true;
            }
            return false;
        // The menu bar's access keys belong to the main window, whose children the child windows
        // are: a key that a control of the active window uses is that control's, also while the
        // control is disabled. Taking the key before the shortcuts see it lets it reach the
        // window as a key press.
        case QEvent::ShortcutOverride:
            if (controlloDelTasto(static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (QWidget* c = controlloDelTasto(k)) {
                if (auto* b = qobject_cast<QAbstractButton*>(c))
                    premi(b);
                else if (QWidget* campo = static_cast<QLabel*>(c)->buddy(); campo->isEnabled())
                    campo->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
            // A wrong access key must not edit the field it lands in.
            if (accessoSenzaControllo(o, k)) {
                Beep();
                return true;
            }
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && o->isWidgetType()
                && static_cast<QWidget*>(o)->hasFocus())
                fermateDeiGruppi(FinestraDi(static_cast<QWidget*>(o)));
            return frecciaSuOpzione(o, k) || premendo(o, e);
        }
        default:
            return false;
        }
    }

private:
    // A child window of the MDI area changes its state (minimised, maximised, restored) while it
    // handles this event: the event is handed on here, with the window marked for as long as
    // that lasts. The state changes Qt only records (activation) are left alone.
    static bool cambioDiStato(QObject* o, QEvent* e)
    {
        auto* sotto = qobject_cast<QMdiSubWindow*>(o);
        if (!sotto || !sotto->widget() || static_cast<QWindowStateChangeEvent*>(e)->isOverride())
            return false;
        const QWidget* finestra = sotto->widget();
        if (inTransizione(finestra)) return false;
        gInTransizione.insert(finestra);
        struct Fine {
            const QWidget* f;
            ~Fine() { gInTransizione.remove(f); }
        } fine { finestra };
        QCoreApplication::sendEvent(sotto, e);
        // Hiding the window has passed the focus to the next control, and Qt does not always
        // give it back (from maximised to normal): the control the window had takes it again.
        QWidget* fuoco = QApplication::focusWidget();
        QWidget* ricordato = gEntrati.value(finestra);
        if (ricordato && fuoco && fuoco != ricordato && FinestraDi(fuoco) == finestra
            && ricordato->isVisible() && ricordato->isEnabled())
            ricordato->setFocus(Qt::OtherFocusReason);
        return true;
    }

    // Qt gives the focus on a press to the first widget under the mouse that takes the focus
    // on a click, before any filter of that widget sees the press. So the press is held here,
    // on its way to the window, and sent on while the widgets under the mouse take no focus on
    // a click.
    static bool consegnaSenzaFocus(QObject* finestra, QEvent* e)
    {
        QWidget* radice = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == finestra) radice = w;
        }
        if (!radice) return false;
        const QPoint punto = static_cast<QMouseEvent*>(e)->position().toPoint();
        QWidget* sotto = radice->childAt(punto);
        QList<Politica> politiche;
        const auto registra = [&politiche](QWidget* w, bool togli) {
            for (Politica& p : politiche) {
                if (p.w == w) {
                    p.tolta = p.tolta || togli;
                    return;
                }
            }
            int deleghe = 0;
            for (QWidget* d = w->focusProxy(); d; d = d->focusProxy()) ++deleghe;
            politiche.append({ w, w->focusPolicy(), togli, deleghe });
        };
        for (QWidget* w = sotto ? sotto : radice; w;
             w = w->isWindow() ? nullptr : w->parentWidget()) {
            registra(w, true);
            // Setting a widget's policy sets its focus proxy's too: the proxies are put back.
            for (QWidget* p = w->focusProxy(); p; p = p->focusProxy()) registra(p, false);
        }
        // A widget is set before its proxies, so that the proxies keep the value set last.
        std::stable_sort(politiche.begin(), politiche.end(),
            [](const Politica& a, const Politica& b) { return a.deleghe > b.deleghe; });
        for (const Politica& p : std::as_const(politiche)) {
            p.w->setFocusPolicy(
                p.tolta ? Qt::FocusPolicy(p.originale & ~Qt::ClickFocus) : p.originale);
        }
        std::unique_ptr<QEvent> copia(e->clone());
        QCoreApplication::sendEvent(finestra, copia.get());
        for (const Politica& p : std::as_const(politiche)) {
            if (p.w) p.w->setFocusPolicy(p.originale);
        }
        e->setAccepted(copia->isAccepted());
        return true;
    }
};

// A focus change between controls, not one of a window activated again, minimised or restored,
// nor of a menu.
bool traControlli(QWidget* campo, QEvent* e)
{
    return !Passeggero(static_cast<QFocusEvent*>(e)->reason()) && !inTransizione(FinestraDi(campo));
}

// Set on a button that closes its window whatever its fields hold.
constexpr char kSenzaControlli[] = "senzaControlli";

// Where the focus went from a field of a window.
enum class Meta {
    Campo, // the field itself, or a part of it
    Finestra, // another control of the window, or of the main window that holds it
    Cornice, // the frame of the window's child window of the MDI area: Qt passes the focus
             // through it as it wraps round the window's ends, on its way to the control
             // at the other end
    Altra, // another window
};

Meta meta(const QWidget* campo, QWidget* finestra, QWidget* nuovo)
{
    if (nuovo == campo || campo->isAncestorOf(nuovo)) return Meta::Campo;
    if (nuovo == finestra->parentWidget() && qobject_cast<QMdiSubWindow*>(nuovo))
        return Meta::Cornice;
    if (qobject_cast<QMdiSubWindow*>(nuovo)) return Meta::Altra;
    QWidget* sua = FinestraDi(nuovo);
    return sua == finestra || sua->isAncestorOf(finestra) ? Meta::Finestra : Meta::Altra;
}

// A leave handler held back: for the field left for a button that closes its window, until the
// button is pressed (then it never runs), for a field left for the frame of its window, until the
// focus gets where it is going, and for a field left for another window, until its own window is
// worked in again. Whatever else the focus does next in the field's window, except coming back into
// the field, runs it: a press that the mouse let go of off the button, a Tab that wraps round the
// window, a click on another control after another window leaves no field unchecked. While the
// focus is in another window the handler waits.
struct Rinviato {
    QPointer<QWidget> campo;
    QPointer<QWidget> finestra;
    QPointer<QAbstractButton> pulsante;
    std::function<void()> gestore;
    Controllo controllo;
};
QList<Rinviato> gRinviati;

// Runs a leave handler of a window; the focus changes it causes in the window run no other.
void esegui(const QWidget* finestra, const std::function<void()>& gestore)
{
    const Occupata occupata(finestra);
    // The handler may delete the field, and the filter that calls it with it.
    const std::function<void()> copia = gestore;
    copia();
}

// What a field holds, as far as its check is concerned.
QString valoreDi(const QWidget* campo)
{
    if (const auto* l = qobject_cast<const QLineEdit*>(campo)) return l->text();
    if (const auto* c = qobject_cast<const QComboBox*>(campo))
        return QString::number(c->currentIndex()) + QChar(0x1f) + c->currentText();
    if (const auto* b = qobject_cast<const QAbstractButton*>(campo))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* t = qobject_cast<const QTextEdit*>(campo)) return t->toPlainText();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(campo)) return t->toPlainText();
    QString v;
    for (const QLineEdit* l : campo->findChildren<QLineEdit*>()) v += l->text() + QChar(0x1f);
    return v;
}

// A value of its own that the window puts in a field: something in it besides blanks and the "_"
// of the positions a mask shows untyped.
bool valoreIntero(const QWidget* campo)
{
    const auto* l = qobject_cast<const QLineEdit*>(campo);
    if (!l) l = campo->findChild<QLineEdit*>();
    if (!l) return true;
    const QString maschera = l->inputMask();
    const QChar vuoto = maschera.isEmpty() ? QLatin1Char('_') : maschera.back();
    const QString mostrato = l->displayText();
    return !mostrato.trimmed().isEmpty() && !mostrato.contains(vuoto);
}

// The text the user gave a line edit, as its box shows it: a masked box of ours keeps the places
// not typed ("__/__/2026"), so that the same text put back shows the same.
QString datoDi(const QWidget* campo)
{
    if (const auto* t = qobject_cast<const CampoTesto*>(campo)) return t->Text();
    if (const auto* l = qobject_cast<const QLineEdit*>(campo)) return l->text();
    return QString();
}

void impostaDato(QWidget* campo, const QString& dato)
{
    if (auto* t = qobject_cast<CampoTesto*>(campo))
        t->setText(dato);
    else if (auto* l = qobject_cast<QLineEdit*>(campo))
        l->setText(dato);
}

// What the rules know of a field with a leave handler: the value that last passed, and whether the
// last check refused what the field holds, and which value. A refusal belongs to the value,
// wherever the focus went afterwards.
class StatoCampo : public QObject {
public:
    explicit StatoCampo(QWidget* campo)
        : QObject(campo)
        , m_campo(campo)
        , m_passato(valoreDi(campo))
        , m_visto(m_passato)
    {
    }

    bool rifiutato() const { return m_rifiutato; }
    // The focus went back into the field: its value was refused, or could not be judged.
    bool trattenuto() const { return m_rifiutato || m_sospeso; }
    // Refused and not typed into since: a press judges the refused value again.
    bool ancoraRifiutato() const { return m_rifiutato && !m_toccato; }
    bool daControllare() const
    {
        return m_rifiutato || m_sospeso || valoreDi(m_campo) != m_passato;
    }
    // Refused by the work of a button, and the check that button made of it (empty when the
    // button's work alone can judge it again).
    bool dalPulsante() const { return m_dalPulsante; }
    const Controllo& giudizio() const { return m_giudizio; }

    void passa()
    {
        finisciRifiuto();
        m_sospeso = false;
        m_passato = valoreDi(m_campo);
        m_visto = m_passato;
    }
    // `dato`: what the user gave the field, which a press judges again.
    void rifiuta(const QString& dato, bool dalPulsante, Controllo giudizio)
    {
        m_giudicato = false;
        m_rifiutato = true;
        m_sospeso = false;
        m_toccato = false;
        m_dato = dato;
        m_dalPulsante = dalPulsante;
        m_giudizio = std::move(giudizio);
        m_visto = valoreDi(m_campo);
    }
    // Its check could not read an archive, and the failure has been told: the value is neither
    // passed nor refused, and the next press or leave judges it again.
    void sospendi()
    {
        finisciRifiuto();
        m_sospeso = true;
        m_visto = valoreDi(m_campo);
    }

    QWidget* campo() const { return m_campo; }
    bool sospeso() const { return m_sospeso; }
    // The value refused, as the user gave it.
    const QString& dato() const { return m_dato; }
    bool rimettendo() const { return m_rimettendo; }

    // The field prepared again as the focus is put back after a refusal: what the user gave stays
    // on screen, theirs, unless the window put a whole value of its own in its place.
    void tieniDato(const QString& dato)
    {
        // A field the user left untouched or emptied is prepared as ever.
        const bool scritto
            = std::any_of(dato.cbegin(), dato.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!scritto || valoreIntero(m_campo) || datoDi(m_campo) == dato) return;
        const Rimettendo rimettendo(this);
        impostaDato(m_campo, dato);
    }

    // A line edit tells of the user's edit before the change.
    void scriveUtente() { m_dallUtente = true; }
    // A list or an option tells of the user's choice after the change.
    void sceltaUtente()
    {
        m_toccato = true;
        if (valoreDi(m_campo) == m_ultimoCambio) m_passato = m_primaDelCambio;
    }
    // Any change. One the window makes itself (a record it loads, a value it takes) has passed,
    // except as the focus is put back into the field after its refusal: the window preparing the
    // field again as it is reached brings no new value, unless it puts a whole value of its own in
    // place of the refused text (a proposed number): then the refusal is over, and a press judges
    // what is shown.
    void cambiato()
    {
        const QString valore = valoreDi(m_campo);
        // A line edit with a mask tells of changes that change nothing as it loses the focus.
        const bool nuovo = std::exchange(m_visto, valore) != valore;
        if (std::exchange(m_dallUtente, false)) {
            m_toccato = true;
            m_proposto = false;
            return;
        }
        if (!nuovo) return;
        m_proposto = m_preparando && valoreIntero(m_campo);
        if (m_rimettendo || m_attesaRientro) {
            if (m_proposto) finisciRifiuto();
            return;
        }
        m_primaDelCambio = m_passato;
        m_ultimoCambio = valore;
        m_passato = valore;
        m_rifiutato = false;
        m_sospeso = false;
    }

    // The refusal is over: the window has put a whole value of its own in place of the refused
    // text, which is judged as shown.
    void finisciRifiuto()
    {
        m_giudicato = false;
        m_rifiutato = false;
        m_toccato = false;
        m_dalPulsante = false;
        m_giudizio = Controllo();
    }

    // While the field's entry handler prepares it.
    void preparando(bool si) { m_preparando = si; }
    // From a refusal on: whether the field's entry has put a whole value in it since.
    void attendiProposta() { m_proposto = false; }
    bool proposto() const { return m_proposto; }

    // Refused while its window was not active (a box was in front): the focus comes back into the
    // field when the window is active again, and the field is prepared again then.
    void attendiRientro()
    {
        QWidget* fuoco = QApplication::focusWidget();
        m_attesaRientro = fuoco != m_campo && !m_campo->isAncestorOf(fuoco);
    }
    bool inAttesaRientro() const { return m_attesaRientro; }
    void rientrato() { m_attesaRientro = false; }

    // A press has already judged the field on its way to the button, whose work judges it again:
    // until the events of that press are done, the button's checks leave it be.
    void giudicatoAlPremere()
    {
        m_giudicato = true;
        QTimer::singleShot(0, this, [this] { m_giudicato = false; });
    }
    // Whether the press under way has judged it already; asked once.
    bool giudicato() { return std::exchange(m_giudicato, false); }

    // While the focus is put back into the field after a refusal.
    class Rimettendo {
    public:
        explicit Rimettendo(StatoCampo* s)
            : m_s(s)
        {
            if (m_s) m_s->m_rimettendo = true;
        }
        ~Rimettendo()
        {
            if (m_s) m_s->m_rimettendo = false;
        }
        Rimettendo(const Rimettendo&) = delete;
        Rimettendo& operator=(const Rimettendo&) = delete;

    private:
        QPointer<StatoCampo> m_s;
    };

private:
    QWidget* m_campo;
    QString m_passato;
    bool m_rifiutato = false;
    bool m_sospeso = false; // its check's read failed
    bool m_toccato = false; // typed into since its refusal
    QString m_dato; // the value refused, as the user gave it
    bool m_dalPulsante = false;
    Controllo m_giudizio;
    bool m_giudicato = false;
    bool m_dallUtente = false;
    bool m_rimettendo = false;
    bool m_attesaRientro = false;
    bool m_preparando = false;
    bool m_proposto = false; // its entry put a whole value in it, and nothing changed it since
    QString m_visto; // the value at the last change heard of
    QString m_primaDelCambio;
    QString m_ultimoCambio;
};

StatoCampo* statoDi(const QWidget* campo)
{
    if (!campo) return nullptr;
    for (QObject* figlio : campo->children())
        if (auto* s = dynamic_cast<StatoCampo*>(figlio)) return s;
    return nullptr;
}

// The focus went back into the field, which holds the press.
bool trattenuto(const QWidget* campo)
{
    const StatoCampo* s = statoDi(campo);
    return s && s->trattenuto();
}

void seguiModifiche(QWidget* campo)
{
    if (statoDi(campo)) return;
    auto* s = new StatoCampo(campo);
    QList<QLineEdit*> righe = campo->findChildren<QLineEdit*>();
    if (auto* riga = qobject_cast<QLineEdit*>(campo)) righe.prepend(riga);
    for (QLineEdit* riga : std::as_const(righe)) {
        QObject::connect(riga, &QLineEdit::textEdited, s, [s] { s->scriveUtente(); });
        QObject::connect(riga, &QLineEdit::textChanged, s, [s] { s->cambiato(); });
    }
    if (auto* c = qobject_cast<QComboBox*>(campo)) {
        QObject::connect(c, &QComboBox::currentIndexChanged, s, [s] { s->cambiato(); });
        QObject::connect(c, &QComboBox::activated, s, [s] { s->sceltaUtente(); });
    }
    if (auto* b = qobject_cast<QAbstractButton*>(campo); b && b->isCheckable()) {
        QObject::connect(b, &QAbstractButton::toggled, s, [s] { s->cambiato(); });
        QObject::connect(b, &QAbstractButton::clicked, s, [s] { s->sceltaUtente(); });
    }
    // A text box tells of no edit of its own: typed into is what changes while it has the focus.
    const auto testo = [s, campo] {
        if (campo->hasFocus()) s->scriveUtente();
        s->cambiato();
    };
    if (auto* t = qobject_cast<QTextEdit*>(campo))
        QObject::connect(t, &QTextEdit::textChanged, s, testo);
    if (auto* t = qobject_cast<QPlainTextEdit*>(campo))
        QObject::connect(t, &QPlainTextEdit::textChanged, s, testo);
}

// The focus is in the field, or in a part of it.
bool nelCampo(const QWidget* campo)
{
    const QWidget* fuoco = campo->window()->focusWidget();
    return fuoco && (fuoco == campo || campo->isAncestorOf(fuoco));
}

void rendiIlCampo(QWidget* finestra, QWidget* campo);

// Runs the leave handler of a field and notes whether it kept the focus in the field: a refusal of
// the value the user gave, unless a read it made failed and was told.
void controlla(QWidget* finestra, QWidget* campo, const std::function<void()>& gestore)
{
    const QPointer<QWidget> c(campo);
    // The field is left, whichever way the focus went: coming back to it is reaching it.
    if (gEntrati.value(finestra) == campo) gEntrati.remove(finestra);
    const QString dato = datoDi(campo);
    const int fallite = gFallite;
    if (StatoCampo* s = statoDi(c)) s->attendiProposta();
    {
        const QScopedValueRollback<Uscendo> uscendo(gUscendo, Uscendo { c, dato, fallite });
        esegui(finestra, gestore);
    }
    StatoCampo* s = statoDi(c);
    if (!s) return;
    if (c->window()->focusWidget() == c) {
        if (gFallite != fallite) {
            s->sospendi();
            // Given back as the window moves it, also once a box has gone: nothing prepares it.
            rendiIlCampo(finestra, c);
            return;
        }
        s->rifiuta(dato, false, Controllo());
        // Put back while the handler ran: the field shows a value of the window's own.
        if (s->proposto()) s->finisciRifiuto();
        s->attendiRientro();
    } else {
        s->passa();
    }
}

// The focus back in a refused field, in the state a plain Tab's refusal leaves it: reached again,
// with no other field of the window left on the way.
void rimettiNelCampo(QWidget* finestra, QWidget* campo)
{
    const Occupata occupata(finestra);
    const StatoCampo::Rimettendo rimettendo(statoDi(campo));
    if (campo->window()->focusWidget() == campo) finestra->setFocus(Qt::OtherFocusReason);
    campo->setFocus(Qt::OtherFocusReason);
}

enum class Esito {
    Passa,
    Rifiuta,
    Sospeso, // a read failed, and was told
    AlPulsante, // only the work of the button pressed can judge the refusal again
};

// The field's checks alone (its own, then the one of the button that refused it), noted as the
// field's: the value refused, or left unjudged by a failed read. A value that passes is noted by
// the caller.
Esito esamina(QWidget* finestra, QWidget* campo, const Controllo& proprio,
    const Controllo& delPulsante = Controllo())
{
    const QPointer<QWidget> c(campo);
    const QString dato = datoDi(campo);
    const int fallite = gFallite;
    bool passa = true;
    {
        const Occupata occupata(finestra);
        const Controllo primo = proprio;
        const Controllo secondo = delPulsante;
        if (primo) passa = primo();
        if (passa && secondo && c) passa = secondo();
    }
    StatoCampo* s = statoDi(c);
    if (!s) return Esito::Rifiuta;
    // A check that could not read judged nothing, whatever it answered: the press goes no further.
    if (gFallite != fallite) {
        s->sospendi();
        return Esito::Sospeso;
    }
    if (passa) return Esito::Passa;
    s->rifiuta(dato, delPulsante || s->dalPulsante(), delPulsante);
    return Esito::Rifiuta;
}

// The field's own check alone, noted: true when it passes.
bool giudica(QWidget* finestra, QWidget* campo, const Controllo& controllo)
{
    const QPointer<QWidget> c(campo);
    const Esito esito = esamina(finestra, campo, controllo);
    StatoCampo* s = statoDi(c);
    if (esito != Esito::Passa || !s) return false;
    s->passa();
    return true;
}

// A standing refusal judged again, at a press, on the value the user gave: by the checks that made
// it. A refusal a button's work made without saying how to judge it again is judged by that work
// alone, which may look at the field otherwise than its own check does.
Esito rigiudica(QWidget* finestra, QWidget* campo, const Controllo& proprio)
{
    const StatoCampo* s = statoDi(campo);
    if (s->dalPulsante() && !s->giudizio()) return Esito::AlPulsante;
    return esamina(finestra, campo, proprio, s->giudizio());
}

// A refused field judged again keeps the focus, as a plain Tab's refusal leaves it.
void restaNelCampo(QWidget* finestra, QWidget* campo)
{
    const QPointer<QWidget> c(campo);
    rimettiNelCampo(finestra, campo);
    if (StatoCampo* s = statoDi(c)) s->attendiRientro();
}

// The focus back in a field whose value could not be judged: given back as the window moves it,
// not reached, so that the field's entry prepares nothing and the next press reads what the user
// gave.
void rendiIlCampo(QWidget* finestra, QWidget* campo)
{
    const Occupata occupata(finestra);
    QWidget* destinatario = campo;
    while (destinatario->focusProxy()) destinatario = destinatario->focusProxy();
    // Also when the window is active again only after a box: the control it had comes back.
    gEntrati.insert(FinestraDi(destinatario), destinatario);
    gPassatoDaSpento = destinatario;
    campo->setFocus(Qt::OtherFocusReason);
    if (gPassatoDaSpento == destinatario) gPassatoDaSpento = nullptr;
}

// After a field's check at a press: back into it as a refusal leaves it, or given back when the
// check could not read.
void riportaNelCampo(QWidget* finestra, QWidget* campo)
{
    const StatoCampo* s = statoDi(campo);
    if (s && !s->rifiutato() && s->trattenuto())
        rendiIlCampo(finestra, campo);
    else
        restaNelCampo(finestra, campo);
}

// An archive failure told since `fallite` as a field was left on the way to a button that saves or
// prints stops the press: the field was judged by nothing, and the next press or leave reads again.
bool fallitoAlPremere(QWidget* finestra, QWidget* campo, int fallite)
{
    StatoCampo* s = statoDi(campo);
    if (gFallite == fallite || !s) return false;
    if (!s->trattenuto()) {
        s->sospendi();
        rendiIlCampo(finestra, campo);
    }
    return true;
}

// A refusal whose cause is gone at a press: the field is left with the value the user gave, as the
// user would leave it, so that what its leave handler loads is on screen and in what the button
// does. True when the press may go on.
bool lasciaAlPremere(QWidget* finestra, QWidget* campo, const std::function<void()>& gestore)
{
    const QPointer<QWidget> c(campo);
    const int fallite = gFallite;
    if (!nelCampo(campo)) {
        controlla(finestra, campo, gestore);
    } else {
        // The focus stays where the press found it: the handler's own check has just passed.
        esegui(finestra, gestore);
        if (StatoCampo* s = statoDi(c); s && gFallite == fallite) s->passa();
    }
    return c && !trattenuto(c) && !fallitoAlPremere(finestra, c, fallite);
}

// Before an action: the field's check alone, wherever the focus is. A refused field not typed into
// since is judged again on the value refused: while the cause holds it is refused again, and once
// it is gone the field is left with that value.
bool verifica(QWidget* finestra, QWidget* campo, const std::function<void()>& gestore,
    const Controllo& controllo)
{
    const QPointer<QWidget> c(campo);
    StatoCampo* s = statoDi(campo);
    if (!s) return true;
    if (s->ancoraRifiutato()) {
        if (s->giudicato()) return true;
        switch (rigiudica(finestra, campo, controllo)) {
        case Esito::AlPulsante:
            return true;
        case Esito::Passa:
            return c && lasciaAlPremere(finestra, c, gestore);
        case Esito::Rifiuta:
        case Esito::Sospeso:
            break;
        }
        if (c) riportaNelCampo(finestra, c);
        return false;
    }
    if (!controllo) return true;
    if (giudica(finestra, campo, controllo)) return true;
    if (c) riportaNelCampo(finestra, c);
    return false;
}

// A button marked with `segno` reached with a click or its access key: one being pressed.
bool raggiuntoPremendo(QWidget* nuovo, int motivo, const char* segno)
{
    auto* pulsante = qobject_cast<QAbstractButton*>(nuovo);
    return pulsante && pulsante->property(segno).toBool()
        && (motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason);
}

// A button that closes its window whatever its fields hold, being pressed.
bool chiude(QWidget* nuovo, int motivo)
{
    return raggiuntoPremendo(nuovo, motivo, kSenzaControlli);
}

// A button that prints or saves, being pressed.
bool premuto(QWidget* nuovo, int motivo)
{
    return raggiuntoPremendo(nuovo, motivo, kAzione);
}

// Runs the leave handler of a field left for `nuovo`, as `motivo` says it was. A value refused and
// not typed into since is judged again first where the handler would not judge it as it was
// judged: on the way to a button that prints or saves, and when the work of a button refused it.
// While the cause holds it is refused again and nothing of the handler runs, so that no default
// takes its place. A refusal that only the work of a button can judge is judged by that work as
// the button is pressed; left for anything else, the field goes through its handler with what it
// shows.
void controllaUscita(QWidget* finestra, QWidget* campo, const std::function<void()>& gestore,
    const Controllo& controllo, QWidget* nuovo, int motivo)
{
    const QPointer<QWidget> c(campo);
    const QPointer<QWidget> verso(nuovo);
    const bool alPulsante = premuto(nuovo, motivo);
    bool ancoraRifiutato = false;
    if (StatoCampo* s = statoDi(campo);
        s && s->ancoraRifiutato() && (alPulsante || s->dalPulsante())) {
        switch (rigiudica(finestra, campo, controllo)) {
        case Esito::Passa:
            break;
        case Esito::AlPulsante:
            if (!alPulsante) break;
            if (StatoCampo* dopo = statoDi(c)) dopo->giudicatoAlPremere();
            return;
        case Esito::Rifiuta:
        case Esito::Sospeso:
            ancoraRifiutato = true;
            break;
        }
    }
    if (!c) return;
    if (ancoraRifiutato) {
        riportaNelCampo(finestra, c);
    } else {
        const int fallite = gFallite;
        controlla(finestra, campo, gestore);
        if (c && alPulsante) fallitoAlPremere(finestra, c, fallite);
    }
    if (motivo != Qt::MouseFocusReason || !trattenuto(c) || !qobject_cast<QTabBar*>(verso)) return;
    gPressioneScartata = verso;
    // Only the press under way: what brought the focus here otherwise does not stay pending.
    QMetaObject::invokeMethod(
        qApp, [] { gPressioneScartata = nullptr; }, Qt::QueuedConnection);
}

// The focus moves from one control to another: the handlers held back whose field it leaves
// behind run, before the control reached hears of it.
void sciogliRinviati(int motivo)
{
    if (Passeggero(motivo)) return;
    QWidget* nuovo = QApplication::focusWidget();
    if (!nuovo) return;
    for (qsizetype i = 0; i < gRinviati.size();) {
        Rinviato& r = gRinviati[i];
        if (!r.campo || !r.finestra) {
            gRinviati.removeAt(i);
            continue;
        }
        if (inTransizione(r.finestra) || gOccupate.contains(r.finestra)) {
            ++i;
            continue;
        }
        const Meta dove = meta(r.campo, r.finestra, nuovo);
        // The window activated again gets back the control it had; the field itself settles what
        // waits for it as the focus arrives.
        const bool restituito
            = motivo == Qt::OtherFocusReason && gEntrati.value(r.finestra) == nuovo;
        if (dove == Meta::Cornice || dove == Meta::Altra || dove == Meta::Campo || restituito) {
            ++i;
            continue;
        }
        if (dove == Meta::Finestra && FinestraDi(nuovo) == r.finestra && chiude(nuovo, motivo)) {
            r.pulsante = static_cast<QAbstractButton*>(nuovo);
            ++i;
            continue;
        }
        const Rinviato tolto = gRinviati.takeAt(i);
        if (dove == Meta::Finestra) {
            // The focus changes the handler causes settle the rest.
            controllaUscita(
                tolto.finestra, tolto.campo, tolto.gestore, tolto.controllo, nuovo, motivo);
            return;
        }
    }
}

// The focus is back in a field, however it came: nothing is left to check until it is left again.
// A field the user reaches again whose check was held back is judged first, so that a value it
// refuses is said refused before the field's entry prepares it again: the box, then the field as a
// plain Tab's refusal leaves it. True when the FocusIn has been delivered here.
bool tornaNelCampo(QWidget* w, QEvent* e)
{
    std::optional<Rinviato> tenuto;
    for (qsizetype i = 0; i < gRinviati.size();) {
        const Rinviato& r = gRinviati[i];
        if (r.campo != w && !(r.campo && r.campo->isAncestorOf(w))) {
            ++i;
            continue;
        }
        if (r.controllo && r.finestra && !tenuto) tenuto = r;
        gRinviati.removeAt(i);
    }
    if (!tenuto || gIngresso != w || !gRaggiunto || gOccupate.contains(tenuto->finestra)
        || inTransizione(tenuto->finestra))
        return false;
    StatoCampo* s = statoDi(tenuto->campo);
    if (!s || !s->daControllare()) return false;
    const QPointer<QWidget> ingresso = gIngresso;
    const bool raggiunto = gRaggiunto;
    const QPointer<QWidget> campo = tenuto->campo;
    const QPointer<QWidget> qui(w);
    bool passa = false;
    if (s->ancoraRifiutato()) {
        // Let go of, the refusal still stands until a press or a leave sees the value go.
        const Esito esito = rigiudica(tenuto->finestra, campo, tenuto->controllo);
        passa = esito == Esito::Passa || esito == Esito::AlPulsante;
    } else {
        passa = giudica(tenuto->finestra, campo, tenuto->controllo);
    }
    if (!qui) return true;
    gIngresso = ingresso;
    gRaggiunto = raggiunto;
    if (passa || !campo) return false;
    const QPointer<StatoCampo> stato(statoDi(campo));
    {
        const StatoCampo::Rimettendo rimettendo(stato);
        const QScopedValueRollback<QObject*> guardia(gConsegnando, w);
        QCoreApplication::sendEvent(w, e);
    }
    if (stato) stato->attendiRientro();
    return true;
}

// The field refused while its window was not active that the focus comes back to, if w is it.
StatoCampo* rientroDi(QWidget* w)
{
    for (QWidget* x = w; x && !x->isWindow(); x = x->parentWidget())
        if (StatoCampo* s = statoDi(x); s && s->inAttesaRientro()) return s;
    return nullptr;
}

// The focus comes back into a field refused while a box was in front of its window: the field's
// entry prepares it again as part of the refusal, not as a value of the window's own.
bool consegnaRientro(QObject* o, QEvent* e)
{
    StatoCampo* s = o->isWidgetType() ? rientroDi(static_cast<QWidget*>(o)) : nullptr;
    if (!s) return false;
    const QPointer<StatoCampo> stato(s);
    {
        const StatoCampo::Rimettendo rimettendo(s);
        const QScopedValueRollback<QObject*> guardia(gConsegnando, o);
        QCoreApplication::sendEvent(o, e);
    }
    if (stato) stato->rientrato();
    return true;
}

class Uscita;
// The fields that lost the focus to a menu, a box or another window and have not had it back.
QList<QPointer<Uscita>> gSospese;

class Uscita : public QObject {
public:
    Uscita(QWidget* campo, std::function<void()> gestore, Controllo controllo)
        : QObject(campo)
        , m_campo(campo)
        , m_gestore(std::move(gestore))
        , m_controllo(std::move(controllo))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusOut) return false;
        QWidget* finestra = FinestraDi(m_campo);
        // The window took the field away under the focus: nobody left it, and its value no longer
        // counts.
        if (!m_campo->isEnabled()) {
            gSospese.removeAll(this);
            return false;
        }
        if (!traControlli(m_campo, e)) {
            // Gone to a menu, a box or another window: the focus may still reach another control of
            // the window without coming back here first (a menu bar left in its keyboard mode).
            if (Passeggero(static_cast<QFocusEvent*>(e)->reason()) && !inTransizione(finestra)
                && !gOccupate.contains(finestra) && !gSospese.contains(this))
                gSospese.append(this);
            return false;
        }
        gSospese.removeAll(this);
        // Qt has already moved the focus when the control that loses it hears of it.
        lascia(QApplication::focusWidget(), static_cast<QFocusEvent*>(e)->reason());
        return false;
    }

public:
    // The field is left for `nuovo` (nullptr: nowhere yet, as a window opening takes the focus).
    void lascia(QWidget* nuovo, int motivo)
    {
        QWidget* finestra = FinestraDi(m_campo);
        if (gOccupate.contains(finestra)) return;
        switch (nuovo ? meta(m_campo, finestra, nuovo) : Meta::Altra) {
        case Meta::Campo:
            return;
        case Meta::Altra:
        case Meta::Cornice:
            gRinviati.append({ m_campo, finestra, nullptr, m_gestore, m_controllo });
            return;
        case Meta::Finestra:
            break;
        }
        if (FinestraDi(nuovo) == finestra && chiude(nuovo, motivo)) {
            gRinviati.append({ m_campo, finestra, static_cast<QAbstractButton*>(nuovo), m_gestore,
                m_controllo });
            return;
        }
        controllaUscita(finestra, m_campo, m_gestore, m_controllo, nuovo, motivo);
    }

    QWidget* campo() const { return m_campo; }
    const std::function<void()>& gestore() const { return m_gestore; }
    const Controllo& controllo() const { return m_controllo; }

private:
    QWidget* m_campo;
    std::function<void()> m_gestore;
    Controllo m_controllo; // empty: the leave checks nothing
};

// The focus reaches `w` while a field of its window still has a leave it never heard of (it went
// to a menu, and from there the user went on in the window): the field is left for `w` as if the
// focus had gone straight there. The window moving the focus itself (a box closing onto another
// control, a refusal putting it back) leaves nothing. True when the field's refusal kept the focus
// from `w`.
bool lasciatoSenzaSaperlo(QWidget* w, QEvent* e)
{
    const int motivo = static_cast<QFocusEvent*>(e)->reason();
    // A menu taking the focus is still the way out that the field heard of.
    if (motivo == Qt::PopupFocusReason || motivo == Qt::MenuBarFocusReason) return false;
    QList<QPointer<Uscita>> lasciati;
    for (qsizetype i = 0; i < gSospese.size();) {
        const QPointer<Uscita> u = gSospese[i];
        QWidget* campo = u ? u->campo() : nullptr;
        const Meta dove = campo ? meta(campo, FinestraDi(campo), w) : Meta::Campo;
        if (dove == Meta::Altra || dove == Meta::Cornice) {
            ++i;
            continue;
        }
        gSospese.removeAt(i);
        if (dove == Meta::Finestra) lasciati.append(u);
    }
    if (lasciati.isEmpty() || gIngresso != w || !gRaggiunto || Passeggero(motivo)) return false;
    const QPointer<QWidget> qui(w);
    const QPointer<QWidget> ingresso = gIngresso;
    const bool raggiunto = gRaggiunto;
    for (const QPointer<Uscita>& u : std::as_const(lasciati)) {
        if (!qui || qui->window()->focusWidget() != qui) break;
        if (u) u->lascia(qui, motivo);
    }
    if (!qui || qui->window()->focusWidget() != qui) return true;
    gIngresso = ingresso;
    gRaggiunto = raggiunto;
    return false;
}

// The fields of a window with a leave handler, in the order Tab visits them.
QList<QPointer<Uscita>> usciteDi(QWidget* finestra)
{
    QHash<const QWidget*, int> posto;
    int n = 0;
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra && n < 100000;
         w = w->nextInFocusChain())
        posto.insert(w, ++n);
    QList<Uscita*> uscite;
    for (QObject* o : finestra->findChildren<QObject*>()) {
        if (auto* u = dynamic_cast<Uscita*>(o); u && FinestraDi(u->campo()) == finestra)
            uscite.append(u);
    }
    const auto postoDi = [&posto](const Uscita* u) {
        QWidget* w = u->campo();
        while (w->focusProxy()) w = w->focusProxy();
        return posto.value(w, posto.value(u->campo(), INT_MAX));
    };
    std::stable_sort(uscite.begin(), uscite.end(),
        [&postoDi](const Uscita* a, const Uscita* b) { return postoDi(a) < postoDi(b); });
    QList<QPointer<Uscita>> out;
    for (Uscita* u : std::as_const(uscite)) out.append(u);
    return out;
}

// On a button that prints or saves: a press that a field's leave handler kept the focus from
// reaching it presses nothing, nor does one while a held handler of its window keeps the focus
// in its field.
class Guardia : public QObject {
public:
    explicit Guardia(QAbstractButton* pulsante)
        : QObject(pulsante)
        , m_pulsante(pulsante)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        QWidget* finestra = FinestraDi(m_pulsante);
        if (e->type() == QEvent::KeyPress) {
            // The keys that press the button that has the focus.
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Space:
            case Qt::Key_Select:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return !static_cast<QKeyEvent*>(e)->isAutoRepeat() && !ControlliEseguiti(finestra);
            default:
                return false;
            }
        }
        if ((e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        if (!(m_pulsante->focusPolicy() & Qt::ClickFocus)) return !ControlliEseguiti(finestra);
        // Qt has given the focus on the press before the button hears of it. The window's own
        // focus: while a box the leave showed is going, no window may be active yet.
        QWidget* fuoco = m_pulsante->window()->focusWidget();
        if (fuoco != m_pulsante && trattenuto(fuoco)) return true;
        return !ControlliEseguiti(finestra);
    }

private:
    QAbstractButton* m_pulsante;
};

class Entrata : public QObject {
public:
    Entrata(QWidget* campo, std::function<void()> gestore)
        : QObject(campo)
        , m_campo(campo)
        , m_gestore(std::move(gestore))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn
            || !Raggiunto(m_campo, static_cast<QFocusEvent*>(e)->reason()))
            return false;
        QPointer<StatoCampo> stato;
        for (QWidget* x = m_campo; x && !x->isWindow() && !stato; x = x->parentWidget())
            stato = statoDi(x);
        // The focus put back into the field by its own leave handler, or after a refusal.
        const bool uscendo = stato && gUscendo.campo == stato->campo();
        const bool rimesso = uscendo || (stato && stato->rimettendo());
        // What the user typed waits for the next read.
        if (rimesso && (stato->sospeso() || (uscendo && gFallite != gUscendo.fallite)))
            return false;
        const QString dato = uscendo ? gUscendo.dato : stato ? stato->dato() : QString();
        if (stato) stato->preparando(true);
        const std::function<void()> gestore = m_gestore;
        gestore();
        if (!stato) return false;
        stato->preparando(false);
        if (rimesso) stato->tieniDato(dato);
        return false;
    }

private:
    QWidget* m_campo;
    std::function<void()> m_gestore;
};

class Pulsanti : public QObject {
public:
    explicit Pulsanti(QWidget* finestra)
        : QObject(finestra)
        , m_finestra(finestra)
    {
    }

    QPointer<QAbstractButton> predefinito;
    QPointer<QAbstractButton> annulla;
    bool invioSenzaPulsanti = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QAbstractButton* b = nullptr;
        switch (k->key()) {
        case Qt::Key_Escape:
            b = annulla;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (invioSenzaPulsanti) return true;
            auto* fuoco = qobject_cast<QPushButton*>(QApplication::focusWidget());
            b = fuoco && FinestraDi(fuoco) == m_finestra ? fuoco : predefinito.data();
            // The field keeps the focus: the button's own checks see it as the user left it.
            if (b && b->property(kAzione).toBool() && !ControlliEseguiti(m_finestra)) return true;
            break;
        }
        default:
            return false;
        }
        if (b && b->isVisible() && b->isEnabled()) clicca(b);
        return true;
    }

private:
    QWidget* m_finestra;
};

} // namespace

void InstallaRegole()
{
    static Regole* regole = nullptr;
    if (regole) return;
    regole = new Regole;
    regole->setParent(qApp);
    qApp->installEventFilter(regole);
}

bool Passeggero(int motivo)
{
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason
        || motivo == Qt::MenuBarFocusReason;
}

bool Raggiunto(QWidget* controllo, int motivo)
{
    if (gIngresso == controllo) return gRaggiunto;
    return !Passeggero(motivo);
}

void SuUscita(QWidget* campo, std::function<void()> gestore)
{
    SuUscita(campo, std::move(gestore), Controllo());
}

void SuUscita(QWidget* campo, std::function<void()> gestore, Controllo controllo)
{
    InstallaRegole();
    QWidget* destinatario = campo;
    while (destinatario->focusProxy()) destinatario = destinatario->focusProxy();
    destinatario->installEventFilter(new Uscita(campo, std::move(gestore), std::move(controllo)));
    seguiModifiche(campo);
}

void Preso(QWidget* campo)
{
    if (StatoCampo* s = statoDi(campo)) s->passa();
}

void Rifiuta(QWidget* campo, Controllo giudizio)
{
    if (gPressioni.isEmpty()) {
        campo->setFocus();
        return;
    }
    // A field with no leave handler of its own gets one that does nothing, so that its refusal is
    // followed as any other.
    const bool seguito = std::any_of(campo->children().cbegin(), campo->children().cend(),
        [](const QObject* o) { return dynamic_cast<const Uscita*>(o) != nullptr; });
    if (!seguito) SuUscita(campo, [] {});
    const QPointer<QWidget> c(campo);
    StatoCampo* s = statoDi(campo);
    if (gPressioni.last()->fallita()) {
        s->sospendi();
        rendiIlCampo(FinestraDi(campo), campo);
        return;
    }
    s->rifiuta(datoDi(campo), true, std::move(giudizio));
    rimettiNelCampo(FinestraDi(campo), campo);
    if (StatoCampo* dopo = statoDi(c)) dopo->attendiRientro();
}

void LetturaFallita()
{
    ++gFallite;
}

bool RifiutoInPiedi(const QWidget* campo)
{
    const StatoCampo* s = statoDi(campo);
    return s && s->ancoraRifiutato();
}

void SuEntrata(QWidget* campo, std::function<void()> gestore)
{
    InstallaRegole();
    QWidget* destinatario = campo;
    while (destinatario->focusProxy()) destinatario = destinatario->focusProxy();
    destinatario->installEventFilter(new Entrata(destinatario, std::move(gestore)));
}

namespace {

Pulsanti* pulsantiDi(QWidget* finestra)
{
    InstallaRegole();
    for (QObject* figlio : finestra->children()) {
        if (auto* trovato = dynamic_cast<Pulsanti*>(figlio)) return trovato;
    }
    auto* p = new Pulsanti(finestra);
    finestra->installEventFilter(p);
    return p;
}

} // namespace

void ImpostaPulsanti(QWidget* finestra, QAbstractButton* predefinito, QAbstractButton* annulla)
{
    Pulsanti* p = pulsantiDi(finestra);
    if (auto* b = qobject_cast<QPushButton*>(p->predefinito.data())) b->setDefault(false);
    p->predefinito = predefinito;
    p->annulla = annulla;
    if (annulla) SenzaControlli(annulla);
    if (predefinito) Azione(predefinito);
    if (auto* b = qobject_cast<QPushButton*>(predefinito)) b->setDefault(true);
}

void InvioSenzaPulsanti(QWidget* finestra)
{
    Pulsanti* p = pulsantiDi(finestra);
    p->invioSenzaPulsanti = true;
    // A push button that presses itself on Enter would do so before the window hears of the key.
    for (QPushButton* b : finestra->findChildren<QPushButton*>()) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
}

void SenzaControlli(QAbstractButton* pulsante)
{
    InstallaRegole();
    if (pulsante->property(kSenzaControlli).toBool()) return;
    pulsante->setProperty(kSenzaControlli, true);
    QObject::connect(pulsante, &QAbstractButton::clicked, pulsante, [pulsante] {
        gRinviati.removeIf([pulsante](const Rinviato& r) { return r.pulsante == pulsante; });
    });
}

void Azione(QAbstractButton* pulsante)
{
    InstallaRegole();
    if (pulsante->property(kAzione).toBool()) return;
    pulsante->setProperty(kAzione, true);
    pulsante->installEventFilter(new Guardia(pulsante));
}

bool ControlliEseguiti(QWidget* finestra)
{
    const QPointer<QWidget> f(finestra);
    // The fields left whose handler waits are judged now, as every other field is.
    for (qsizetype i = 0; i < gRinviati.size();) {
        if (gRinviati[i].finestra != finestra || !gRinviati[i].campo) {
            ++i;
            continue;
        }
        const Rinviato r = gRinviati.takeAt(i);
        const StatoCampo* s = statoDi(r.campo);
        if (s && s->daControllare() && !verifica(finestra, r.campo, r.gestore, r.controllo))
            return false;
        if (!f) return false;
        i = 0;
    }
    for (const QPointer<Uscita>& u : usciteDi(finestra)) {
        if (!f) return false;
        if (!u || !u->campo()->isEnabled()) continue;
        const StatoCampo* s = statoDi(u->campo());
        if (!s || !s->daControllare()) continue;
        if (!verifica(finestra, u->campo(), u->gestore(), u->controllo())) return false;
    }
    return !f.isNull();
}

QList<QWidget*> CampiControllati(QWidget* finestra)
{
    QList<QWidget*> campi;
    for (const QPointer<Uscita>& u : usciteDi(finestra))
        if (!campi.contains(u->campo())) campi.append(u->campo());
    return campi;
}

namespace {

QList<QAbstractButton*> pulsantiCon(QWidget* finestra, const char* proprieta)
{
    QList<QAbstractButton*> pulsanti;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->property(proprieta).toBool() && FinestraDi(b) == finestra) pulsanti.append(b);
    return pulsanti;
}

} // namespace

QList<QAbstractButton*> Azioni(QWidget* finestra)
{
    return pulsantiCon(finestra, kAzione);
}

QList<QAbstractButton*> Annullamenti(QWidget* finestra)
{
    return pulsantiCon(finestra, kSenzaControlli);
}

void CellaColTastoDestro(QAbstractItemView* vista)
{
    vista->setProperty(kCellaColDestro, true);
}

QWidget* FinestraDi(QWidget* w)
{
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

} // namespace focus
