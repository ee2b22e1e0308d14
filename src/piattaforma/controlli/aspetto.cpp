#include "piattaforma/controlli/aspetto.h"

#include "piattaforma/controlli/focus.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLibraryInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QTranslator>

#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void registraIcone()
{
    Q_INIT_RESOURCE(icone);
}

namespace aspetto {
namespace {

const QString kTema = QStringLiteral("breeze");

// Room for the title bar's icon and buttons (the window system's or the MDI area's) and its
// margins, in heights of the caption's font.
constexpr int kRiservaInRighe = 9;
// The window manager's caption font may be larger than the program's.
constexpr double kTitoloPiuGrande = 1.25;

void caricaTraduzioni()
{
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* nome : { "qtbase_it", "qt_it" }) {
        auto* t = new QTranslator(qApp);
        if (t->load(QLatin1String(nome), cartella)) {
            QCoreApplication::installTranslator(t);
            return;
        }
        delete t;
    }
}

// Not every platform looks for themes where the system keeps them: the system's folders are
// added to its own.
void impostaTema()
{
    QStringList cartelle = QIcon::themeSearchPaths();
    for (const QString& c : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
             QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!cartelle.contains(c)) cartelle << c;
    QIcon::setThemeSearchPaths(cartelle);
    QIcon::setThemeName(kTema);
}

// The window whose caption a shown widget brings up: a top-level window, a child window of the
// MDI area, or the widget it holds.
QWidget* finestraConTitolo(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(w)) return sotto;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sotto;
    if (!w->isWindow()) return nullptr;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog ? w : nullptr;
}

// Widens a window whose caption would be cut, before it shows.
class Titoli : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        if (QWidget* f = finestraConTitolo(o)) {
            const int serve = LarghezzaTitolo(f);
            if (f->width() >= serve) return false;
            // A window of fixed size stays fixed, only wider.
            if (f->minimumWidth() == f->maximumWidth())
                f->setFixedWidth(serve);
            else if (f->maximumWidth() < serve)
                f->setMaximumWidth(serve);
            f->resize(serve, f->height());
        }
        return false;
    }
};

// Some window managers (openbox) keep the minimise and maximise buttons whatever the window
// asks: a modal window that is minimised or maximised all the same comes straight back, so the
// program is never left hidden behind it.
class SempreNormale : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return false;
        QTimer::singleShot(0, w, [w] {
            if (!w->isVisible()) return;
            w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            w->raise();
            w->activateWindow();
        });
        return false;
    }
};

// The border of a window without the window system's frame: a raised panel round the whole
// window, under every control, that the mouse passes through.
class Bordo : public QFrame {
    Q_OBJECT
public:
    explicit Bordo(QWidget* finestra)
        : QFrame(finestra)
    {
        setFrameStyle(QFrame::WinPanel | QFrame::Raised);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(finestra->rect());
        lower();
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
};

} // namespace

void Prepara()
{
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    caricaTraduzioni();
    QApplication::setWindowIcon(IconaProgramma());
    impostaTema();
    auto* titoli = new Titoli;
    titoli->setParent(qApp);
    qApp->installEventFilter(titoli);
    focus::InstallaRegole();
}

QIcon IconaProgramma()
{
    registraIcone();
    QSvgRenderer svg(QStringLiteral(":/icone/zelvo.svg"));
    QIcon icona;
    for (const int lato : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        QPixmap p(lato, lato);
        p.fill(Qt::transparent);
        QPainter pittore(&p);
        svg.render(&pittore);
        pittore.end();
        icona.addPixmap(p);
    }
    return icona;
}

QIcon IconaTema(const QString& nome)
{
    if (QIcon::themeName() != kTema) impostaTema();
    return QIcon::fromTheme(nome);
}

int LarghezzaTitolo(const QWidget* finestra)
{
    QString titolo = finestra->windowTitle();
    if (const auto* sotto = qobject_cast<const QMdiSubWindow*>(finestra); sotto && sotto->widget())
        titolo = sotto->widget()->windowTitle();
    QFont f = QApplication::font();
    f.setBold(true);
    const QFontMetrics fm(f);
    return int(fm.horizontalAdvance(titolo) * kTitoloPiuGrande) + kRiservaInRighe * fm.height();
}

void SoloChiusura(QWidget* finestra)
{
    // A window without a title bar has no buttons to hide.
    if (finestra->windowFlags() & Qt::FramelessWindowHint) return;
    const Qt::WindowFlags voluti = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (finestra->windowFlags() != voluti) finestra->setWindowFlags(voluti);
    const char* const kSempreNormale = "zelvo_sempre_normale";
    if (!finestra->property(kSempreNormale).toBool()) {
        finestra->setProperty(kSempreNormale, true);
        finestra->installEventFilter(new SempreNormale(finestra));
    }
}

void SenzaTitolo(QWidget* finestra)
{
    finestra->setWindowTitle(QString());
    finestra->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (!finestra->findChild<Bordo*>(QString(), Qt::FindDirectChildrenOnly)) new Bordo(finestra);
}

} // namespace aspetto

#include "aspetto.moc"
