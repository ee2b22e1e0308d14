// Every window the menus open, walked as a user would: each field whose leave check refuses a
// value is given that value and left every way there is, then every button that prints or saves is
// pressed every way there is. Nothing may be written or printed, and the focus must be back in the
// field as a plain Tab's refusal leaves it.

#include "conti/piano.h"
#include "finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "support/azienda.h"
#include "support/stampa.h"
#include "support/tenuta.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The user in front of the program: every box comes up as a window of its own in front of the
// program's, which loses its activation as under a real box, and is answered the careful way (No,
// Cancel); a modal window or a dialog is closed unchosen.
class Utente : public messaggi::Risponditore, public modale::Intercettore {
public:
    Utente()
        : m_box(messaggi::RisponditoreCorrente())
        , m_modale(modale::IntercettoreCorrente())
    {
        messaggi::ImpostaRisponditore(this);
        modale::ImpostaIntercettore(this);
    }
    ~Utente() override
    {
        messaggi::ImpostaRisponditore(m_box);
        modale::ImpostaIntercettore(m_modale);
    }
    Utente(const Utente&) = delete;
    Utente& operator=(const Utente&) = delete;

    int segnali() const { return m_segnali; }
    int modali() const { return m_modali; }
    // The archive failures told so far.
    int rapporti() const { return int(m_rapporti.size()); }
    // Those told since the n-th, one line each.
    std::string rapportiDa(int n) const
    {
        return m_rapporti.mid(n)
            .join(QStringLiteral(" / "))
            .replace(QChar(13), QChar(' '))
            .toStdString();
    }
    // A search window or a list that comes up is answered with the line it offers, by Enter.
    bool sceglie = false;

    int msgBox(const QString& prompt, int stile, const QString& titolo) override
    {
        ++m_segnali;
        if (titolo == QLatin1String("Errore durante operazione sugli archivi"))
            m_rapporti << prompt;
        davanti();
        const QList<int> ammesse = messaggi::Risposte(stile);
        for (int prudente : { vbNo, vbCancel })
            if (ammesse.contains(prudente)) return prudente;
        return ammesse.last();
    }
    void beep() override { ++m_segnali; }
    QString inputBox(const QString&, const QString&, const QString&) override
    {
        ++m_segnali;
        davanti();
        return QString();
    }
    void finestra(QWidget* f) override
    {
        ++m_modali;
        if (sceglie) scegli(f);
        f->close();
    }
    std::optional<modale::FileScelto> sceltaFile(const modale::RichiestaFile&) override
    {
        ++m_modali;
        return std::nullopt;
    }
    std::optional<QColor> sceltaColore(const QColor&) override
    {
        ++m_modali;
        return std::nullopt;
    }
    std::optional<FontColore> sceltaCarattere(const FontColore&) override
    {
        ++m_modali;
        return std::nullopt;
    }
    bool sceltaStampante(QPrinter*) override
    {
        ++m_modali;
        return false;
    }

private:
    static void scegli(QWidget* f)
    {
        f->show();
        (void)QTest::qWaitForWindowExposed(f, 5000);
        QApplication::processEvents();
        for (QListWidget* lista : f->findChildren<QListWidget*>()) {
            if (!lista->isVisible() || lista->count() == 0) continue;
            if (!lista->currentItem()) lista->setCurrentRow(0);
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Return);
            return;
        }
    }

    static void davanti()
    {
        QWidget box;
        box.setWindowTitle(QStringLiteral("box"));
        box.resize(200, 80);
        box.show();
        box.activateWindow();
        (void)QTest::qWaitForWindowActive(&box, 5000);
    }

    messaggi::Risponditore* m_box;
    modale::Intercettore* m_modale;
    int m_segnali = 0;
    int m_modali = 0;
    QStringList m_rapporti;
};

// Every record of every archive of the data directory, as one hash: read through SQLite
// connections of their own, so the program's locks stay as they are.
QByteArray archivi()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const QDir cartella(gPercorsoDati);
    for (const QString& nome :
        cartella.entryList({ QStringLiteral("*.isd") }, QDir::Files, QDir::Name)) {
        sqlite3* db = nullptr;
        const QByteArray percorso = cartella.filePath(nome).toUtf8();
        if (sqlite3_open_v2(percorso.constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            ADD_FAILURE() << "cannot read " << percorso.constData();
            sqlite3_close(db);
            continue;
        }
        sqlite3_busy_timeout(db, 10000);
        h.addData(percorso);
        QStringList tabelle;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
            -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tabelle << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QString& t : std::as_const(tabelle)) {
            const QByteArray sql = "SELECT * FROM \"" + t.toUtf8() + "\" ORDER BY rowid";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const void* dati = sqlite3_column_blob(st, c);
                    const int n = sqlite3_column_bytes(st, c);
                    h.addData(QByteArrayView(static_cast<const char*>(dati), n));
                    h.addData("|");
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    return h.result();
}

// What the user types into a field for its check to refuse: a date that does not exist, one
// outside the year of the company (2001), a code
// no archive holds, a number out of range, a name the chart already has, nothing.
const QString kProposte[] = { QStringLiteral("31022001"), QStringLiteral("15032000"),
    QStringLiteral("3102"), QStringLiteral("ZZZZZZZZ"), QStringLiteral("99999999"),
    QStringLiteral("Crediti"), QString() };

struct Passo {
    const char* nome;
    std::function<void()> fai;
    // The focus may come straight back into the field, which is then not left nor checked.
    bool puoTornare = false;
};

class OgniFinestra : public AziendaScelta, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        // The VAT table, open from the start as the program keeps it.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        // A customer and a supplier, for the windows that load a card picked by name.
        scriviVoce("00051", vocePiano("Rossi Mario", "c", "00001", "00005", "Milano"));
        scriviVoce("00052", vocePiano("Bianchi Forniture", "f", "00002", "00006", "Torino"));
        rParam.maxricerca = 5; // the search windows list that many entries around the key
        // What the company choice sets for the year: a date field opens on "__/__/2001".
        gMascheraData = QStringLiteral("__/__/") + kAnno;
        gInizioAnno = QStringLiteral("01/01/") + kAnno;
        gOggi = QStringLiteral("15/06/") + kAnno;
        principale.resize(1280, 900);
        mostraAttiva(&principale);
        auto* altra = new QWidget;
        altraRiga = new QLineEdit(altra);
        altraSotto = principale.area()->addSubWindow(altra);
        altraSotto->setGeometry(900, 650, 300, 200);
        altraSotto->show();
    }
    void TearDown() override
    {
        principale.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rParam = RecParam();
        gMascheraData.clear();
        gInizioAnno.clear();
        gOggi.clear();
        AziendaScelta::TearDown();
    }

    // The main window back in front, as the desktop gives it back once a box has gone: also after
    // a box its own activation brought up (a field's entry that reads).
    void riattiva()
    {
        QApplication::processEvents();
        for (int volta = 0; volta < 50 && QApplication::activeWindow() != &principale; ++volta) {
            principale.activateWindow();
            (void)QTest::qWaitForWindowActive(&principale, 100);
            QApplication::processEvents();
        }
        QApplication::processEvents();
    }

    static QWidget* fuoco() { return QApplication::focusWidget(); }
    static bool nel(const QWidget* campo)
    {
        const QWidget* f = fuoco();
        return f && (f == campo || campo->isAncestorOf(f));
    }
    static bool usabile(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

    // The field reached with a click (a list that opens is closed again), emptied and typed into.
    void scrivi(QWidget* campo, const QString& testo)
    {
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(4, campo->height() / 2));
        riattiva();
        if (QApplication::activePopupWidget()) QTest::keyClick(fuoco(), Qt::Key_Escape);
        if (!nel(campo)) return;
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(fuoco(), Qt::Key_Backspace);
        if (!testo.isEmpty()) QTest::keyClicks(fuoco(), testo);
    }

    // A value the field's check refuses as the field is left with Tab; the field then holds it
    // with the focus in it, and `segnali` tells how many boxes and beeps the refusal gave. Empty
    // when none of the proposals is refused.
    std::optional<QString> rifiutato(QWidget* campo, QString* stato, int* segnali)
    {
        for (const QString& proposta : kProposte) {
            scrivi(campo, proposta);
            if (!nel(campo)) return std::nullopt;
            const int prima = utente.segnali();
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            riattiva();
            if (nel(campo) && utente.segnali() > prima) {
                *stato = testo(campo);
                *segnali = utente.segnali() - prima;
                return proposta;
            }
        }
        return std::nullopt;
    }

    static QString testo(QWidget* campo)
    {
        if (auto* l = qobject_cast<QLineEdit*>(campo)) return l->text();
        if (auto* l = campo->findChild<QLineEdit*>()) return l->text();
        return QString();
    }

    static QWidget* digitabile(QWidget* campo)
    {
        if (qobject_cast<QLineEdit*>(campo)) return campo;
        return campo->findChild<QLineEdit*>();
    }

    // The window closed, its preview hidden, the main window in front again.
    void chiudiFinestra(const QPointer<QWidget>& w)
    {
        if (w) w->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ANTEP::Istanza().hide();
        riattiva();
    }

    static qsizetype controllati(QWidget* f) { return focus::CampiControllati(f).size(); }
    // How many fields of the window `quanti` counts, the window closed again: nothing when the
    // menus open no window, or when `conAzioni` and it has no button that saves or prints.
    std::optional<qsizetype> contaCampi(
        const QString& nome, bool conAzioni, qsizetype (*quanti)(QWidget*) = controllati)
    {
        const QPointer<QWidget> w(apri(nome));
        if (!w || (conAzioni && focus::Azioni(w).isEmpty())) return std::nullopt;
        const qsizetype n = quanti(w);
        w->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return n;
    }

    // The window opened from the menus, in front: nullptr when it opens none.
    QWidget* apri(const QString& nome)
    {
        try {
            menu::MostraFinestra(nome);
        } catch (...) {
            return nullptr;
        }
        riattiva();
        QMdiSubWindow* sotto = menu::Aperta(nome);
        if (!sotto || !sotto->isVisible()) return nullptr;
        principale.area()->setActiveSubWindow(sotto);
        riattiva();
        return sotto->widget();
    }

    // What a refused press must leave as it was, each thing that changed named: the archives, the
    // print surface that holds the line "prima", the preview, the PDF files, the modal windows.
    // What a step may not change, taken before it: the surface marked with one line, the archives,
    // the modal windows opened so far.
    struct Prima {
        QByteArray archivi;
        int modali;
    };
    Prima segna()
    {
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        vs.Azione(VsPrinter::InizioDoc);
        vs.RigaTesto(QStringLiteral("prima"));
        return { archivi(), utente.modali() };
    }
    QStringList fatto(const Prima& prima)
    {
        QStringList f;
        if (archivi() != prima.archivi) f << QStringLiteral("something was written");
        if (ANTEP::Istanza().vsPrinter->TestoPagina(1) != QStringList({ QStringLiteral("prima") }))
            f << QStringLiteral("something was printed");
        if (ANTEP::Istanza().isVisible()) f << QStringLiteral("a preview opened");
        if (!casa.pdf().isEmpty()) f << QStringLiteral("a PDF was written");
        if (utente.modali() != prima.modali) f << QStringLiteral("a modal window opened");
        return f;
    }

    // The press made twice on a refused field: each time the refusal is said again as it was said
    // (Enter, which may press no button from the window's fields, at most that), the window stays,
    // and the focus and the text of the field are as the refusal left them.
    void ancoraRifiutato(const QPointer<QWidget>& w, QWidget* campo, const Passo& azione,
        int segnali, const QString& stato)
    {
        for (int volta = 1; volta <= 2 && w && nel(campo); ++volta) {
            SCOPED_TRACE(volta);
            const int segnaliPrima = utente.segnali();
            azione.fai();
            riattiva();
            if (std::string(azione.nome) == "Invio")
                EXPECT_LE(utente.segnali() - segnaliPrima, segnali) << "boxes for one press";
            else
                EXPECT_EQ(utente.segnali() - segnaliPrima, segnali) << "boxes for one press";
            EXPECT_FALSE(w.isNull()) << "the window closed";
            if (!w) break;
            EXPECT_TRUE(nel(campo))
                << "after the press: " << (fuoco() ? fuoco()->metaObject()->className() : "-")
                << " " << (fuoco() ? fuoco()->objectName().toStdString() : "");
            EXPECT_EQ(testo(campo), stato) << "the field changed under the press";
        }
    }

    MDIForm1 principale;
    // A window of the area besides the one walked, with a field to work in.
    QMdiSubWindow* altraSotto = nullptr;
    QLineEdit* altraRiga = nullptr;
    Utente utente;
    CasaProvvisoria casa;
};

// Runs `fatto` each time the control it is set on takes the focus.
class AlFuoco : public QObject {
public:
    AlFuoco(QWidget* w, std::function<void()> fatto)
        : QObject(w)
        , m_fatto(std::move(fatto))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) m_fatto();
        return false;
    }

private:
    std::function<void()> m_fatto;
};

// The ways a user presses a button.
enum class Pressione { Invio, Clic, TastoDiAccesso, Spazio };
const std::pair<Pressione, const char*> kPressioni[]
    = { { Pressione::Invio, "Invio" }, { Pressione::Clic, "clic" },
          { Pressione::TastoDiAccesso, "tasto di accesso" }, { Pressione::Spazio, "Spazio" } };

// The button's access key, as the window system delivers it to its window.
void tastoDiAccesso(QAbstractButton* b)
{
    const QKeySequence tasto = QKeySequence::mnemonic(b->text());
    QTest::sendKeyEvent(QTest::Click, b->window()->windowHandle(), Qt::Key(tasto[0].key()),
        QKeySequence(tasto[0].key()).toString().toLower(), Qt::AltModifier);
}

// Presses the button one way; Enter goes to the control that has the focus.
void premiCon(Pressione pressione, QAbstractButton* b)
{
    switch (pressione) {
    case Pressione::Invio:
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, Qt::Key_Return);
        break;
    case Pressione::Clic:
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    case Pressione::TastoDiAccesso:
        tastoDiAccesso(b);
        break;
    case Pressione::Spazio:
        QTest::keyClick(b, Qt::Key_Space);
        break;
    }
}

// Every way to press the window's buttons that print or save: Enter in the field, then for each
// button a click, its access key and Space.
QList<Passo> pressioni(QWidget* w)
{
    QList<Passo> azioni
        = { { "Invio", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); } } };
    for (QAbstractButton* b : focus::Azioni(w)) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        azioni.append({ "clic", [b] { QTest::mouseClick(b, Qt::LeftButton); } });
        if (!QKeySequence::mnemonic(b->text()).isEmpty())
            azioni.append({ "tasto di accesso", [b] { tastoDiAccesso(b); } });
        azioni.append({ "Spazio", [b] { QTest::keyClick(b, Qt::Key_Space); } });
    }
    return azioni;
}

TEST_P(OgniFinestra, UnValoreRifiutatoNonArrivaANessunSalvataggioNeStampa)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi = contaCampi(nome, false);
    if (!campi) return;
    QPointer<QWidget> w;

    // Each field in a window of its own, as the user finds it: a field left refused or emptied
    // can keep every field after it out of reach.
    for (qsizetype k = 0; k < *campi; ++k) {
        w = apri(nome);
        if (!w) return;
        const auto chiudi = [this, &w] {
            if (w) w->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            riattiva();
        };
        const QList<QWidget*> controllati = focus::CampiControllati(w);
        QWidget* campo = k < controllati.size() ? controllati[k] : nullptr;
        if (!campo || !usabile(campo) || !digitabile(campo)) {
            chiudi();
            continue;
        }
        SCOPED_TRACE(k);
        SCOPED_TRACE(campo->objectName().toStdString());
        QString stato;
        int segnali = 0;
        const std::optional<QString> valore = rifiutato(campo, &stato, &segnali);
        if (!w) return;
        if (!valore) {
            chiudi();
            continue;
        }
        SCOPED_TRACE(valore->toStdString());

        QList<Passo> uscite = {
            { "Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Tab); } },
            { "Maiuscolo+Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Backtab); } },
        };
        for (QAbstractButton* annulla : focus::Annullamenti(w)) {
            if (!usabile(annulla)) continue;
            const auto lasciaFuori = [annulla] {
                QTest::mousePress(annulla, Qt::LeftButton);
                QTest::mouseRelease(annulla, Qt::LeftButton, {}, QPoint(-20, -20));
            };
            uscite.append({ "annullamento lasciato, Tab",
                [lasciaFuori] {
                    lasciaFuori();
                    QTest::keyClick(fuoco(), Qt::Key_Tab);
                },
                true });
            uscite.append({ "annullamento lasciato, Maiuscolo+Tab",
                [lasciaFuori] {
                    lasciaFuori();
                    QTest::keyClick(fuoco(), Qt::Key_Backtab);
                },
                true });
            for (QWidget* altro : controllati) {
                if (altro == campo || !usabile(altro) || !digitabile(altro)) continue;
                uscite.append({ "annullamento lasciato, clic altrove", [lasciaFuori, altro] {
                                   lasciaFuori();
                                   QTest::mouseClick(
                                       altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                               } });
                break;
            }
            break;
        }
        for (QWidget* altro : controllati) {
            if (altro == campo || !usabile(altro) || !digitabile(altro)) continue;
            // Another window of the area worked in, then another control of this one clicked.
            uscite.append({ "un'altra finestra, poi clic altrove", [this, altro] {
                               QTest::mouseClick(altraRiga, Qt::LeftButton);
                               QApplication::processEvents();
                               QTest::mouseClick(
                                   altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                           } });
            // A menu of the main window opened and closed with one Esc, which leaves the menu bar
            // in its keyboard mode, then another control of this window clicked.
            uscite.append(
                { "un menu chiuso con Esc, poi clic altrove", [this, altro] {
                     QMenuBar* barra = principale.menuBar();
                     const QList<QAction*> voci = barra->actions();
                     if (voci.isEmpty()) return;
                     QTest::mouseClick(
                         barra, Qt::LeftButton, {}, barra->actionGeometry(voci.first()).center());
                     QApplication::processEvents();
                     if (QWidget* aperto = QApplication::activePopupWidget())
                         QTest::keyClick(aperto, Qt::Key_Escape);
                     QApplication::processEvents();
                     QTest::mouseClick(altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                 } });
            break;
        }
        if (auto* schede = w->findChild<QTabBar*>(); usabile(schede) && schede->count() > 1) {
            uscite.append({ "striscia delle schede", [schede] {
                               const int altra = schede->currentIndex() == 0 ? 1 : 0;
                               QTest::mouseClick(
                                   schede, Qt::LeftButton, {}, schede->tabRect(altra).center());
                           } });
        }

        const QList<Passo> azioni = pressioni(w);

        for (const Passo& uscita : std::as_const(uscite)) {
            SCOPED_TRACE(uscita.nome);
            for (const Passo& azione : std::as_const(azioni)) {
                SCOPED_TRACE(azione.nome);
                scrivi(campo, *valore);
                if (!w || !nel(campo)) break;
                const Prima prima = segna();
                const int segnaliPrima = utente.segnali();
                // A field whose window swallows the key, or that Tab brings round to itself as
                // the window's one stop, is not left, nor checked.
                bool lasciato = false;
                const QMetaObject::Connection altrove = QObject::connect(qApp,
                    &QApplication::focusChanged, qApp, [&lasciato, campo](QWidget*, QWidget* ora) {
                        if (ora && ora != campo && !campo->isAncestorOf(ora)
                            && !qobject_cast<QMdiSubWindow*>(ora) && !qobject_cast<QMenuBar*>(ora))
                            lasciato = true;
                    });
                uscita.fai();
                QObject::disconnect(altrove);
                riattiva();
                if (!w) break;
                EXPECT_TRUE(nel(campo))
                    << "after leaving: " << (fuoco() ? fuoco()->metaObject()->className() : "-");
                EXPECT_EQ(testo(campo), stato);
                if (uscita.puoTornare || !lasciato)
                    EXPECT_LE(utente.segnali() - segnaliPrima, segnali) << "boxes on leaving";
                else
                    EXPECT_EQ(utente.segnali() - segnaliPrima, segnali) << "boxes on leaving";
                if (!nel(campo)) break;
                // The refusal stands at every press, however many.
                ancoraRifiutato(w, campo, azione, segnali, stato);
                if (!w) break;
                EXPECT_EQ(fatto(prima), QStringList());
            }
        }
        chiudi();
    }
}

// What the user typed and was refused stays theirs until they change it: each field is given a
// value its check refuses and refused by Tab and by every press, then left by Tab, by Shift+Tab and
// by a click on another field, and pressed every way. Each time the value is refused again, the
// field shows what was typed, and no default takes its place: nothing is written, printed or
// opened.
TEST_P(OgniFinestra, UnValoreRifiutatoRestaComeFuScritto)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi = contaCampi(nome, false);
    if (!campi) return;
    QPointer<QWidget> w;
    const auto chiudi = [this, &w] { chiudiFinestra(w); };
    // The field k of a window opened anew, with what the walk does in it.
    struct Aperta {
        QWidget* campo = nullptr;
        QList<Passo> primi; // the ways to refuse the value first
        QList<Passo> poi; // the ways to meet the refusal again
    };
    const auto apriCampo = [&](qsizetype k) -> std::optional<Aperta> {
        w = apri(nome);
        if (!w) return std::nullopt;
        const QList<QWidget*> controllati = focus::CampiControllati(w);
        QWidget* campo = controllati.value(k);
        if (!campo || !usabile(campo) || !digitabile(campo)) return std::nullopt;
        Aperta a { campo, {}, {} };
        const Passo tab { "Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Tab); } };
        a.primi = QList<Passo> { tab } + pressioni(w);
        a.poi = { tab, { "Maiuscolo+Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Backtab); } } };
        for (QWidget* altro : controllati) {
            if (altro == campo || !usabile(altro) || !digitabile(altro)) continue;
            a.poi.append({ "clic altrove", [altro] {
                              QTest::mouseClick(
                                  altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                          } });
            break;
        }
        a.poi += pressioni(w);
        return a;
    };
    for (qsizetype k = 0; k < *campi; ++k) {
        SCOPED_TRACE(k);
        // The value, found by Tab in a window of its own.
        std::optional<Aperta> a = apriCampo(k);
        std::optional<QString> valore;
        if (a) {
            QString stato;
            int segnali = 0;
            valore = rifiutato(a->campo, &stato, &segnali);
        }
        const qsizetype primi = a ? a->primi.size() : 0;
        chiudi();
        if (!valore) continue;
        SCOPED_TRACE(valore->toStdString());
        for (qsizetype p = 0; p < primi; ++p) {
            a = apriCampo(k);
            if (!a || p >= a->primi.size()) {
                chiudi();
                continue;
            }
            QWidget* campo = a->campo;
            SCOPED_TRACE(campo->objectName().toStdString());
            SCOPED_TRACE(std::string("refused by ") + a->primi[p].nome);
            scrivi(campo, *valore);
            if (!w || !nel(campo)) {
                chiudi();
                continue;
            }
            const QString scritto = testo(campo);
            const Prima prima = segna();
            int segnali = utente.segnali();
            a->primi[p].fai();
            riattiva();
            // A press that reaches no button from this field, or a field it does not judge.
            if (!w || !nel(campo) || utente.segnali() == segnali) {
                chiudi();
                continue;
            }
            EXPECT_EQ(testo(campo), scritto) << "the refusal put something else in its place";
            for (const Passo& dopo : std::as_const(a->poi)) {
                SCOPED_TRACE(dopo.nome);
                segnali = utente.segnali();
                // Enter may press no button from the window's fields, and Tab that brings the focus
                // round to the window's one stop leaves nothing.
                const std::string come = dopo.nome;
                bool lasciato = false;
                const QMetaObject::Connection altrove = QObject::connect(qApp,
                    &QApplication::focusChanged, qApp, [&lasciato, campo](QWidget*, QWidget* ora) {
                        if (ora && ora != campo && !campo->isAncestorOf(ora)
                            && !qobject_cast<QMdiSubWindow*>(ora))
                            lasciato = true;
                    });
                dopo.fai();
                QObject::disconnect(altrove);
                riattiva();
                if (!w) break;
                const bool tab = come == "Tab" || come == "Maiuscolo+Tab";
                if (come != "Invio" && (lasciato || !tab))
                    EXPECT_GT(utente.segnali(), segnali) << "not refused again";
                EXPECT_TRUE(nel(campo))
                    << "left for " << (fuoco() ? fuoco()->metaObject()->className() : "-") << " "
                    << (fuoco() ? fuoco()->objectName().toStdString() : "");
                EXPECT_EQ(testo(campo), scritto);
                if (!nel(campo)) break;
            }
            EXPECT_FALSE(w.isNull()) << "the window closed";
            if (w) EXPECT_EQ(fatto(prima), QStringList());
            chiudi();
        }
    }
}

// The fields a user types into, in the order Tab visits them: plain line edits, not those of a spin
// box or a list.
QList<QWidget*> digitabili(QWidget* w)
{
    QList<QWidget*> campi;
    int n = 0;
    for (QWidget* x = w->nextInFocusChain(); x && x != w && n < 10000;
         x = x->nextInFocusChain(), ++n) {
        auto* l = qobject_cast<QLineEdit*>(x);
        if (!l || !w->isAncestorOf(l) || l->isReadOnly() || campi.contains(l)
            || qobject_cast<QAbstractSpinBox*>(l->parentWidget())
            || qobject_cast<QComboBox*>(l->parentWidget()))
            continue;
        campi.append(l);
    }
    return campi;
}

// A refusal that the work of a button makes, as it tests a field at the press and puts the focus
// back into it, stands as a field's own: each field is given a value, not left, and the first
// button that saves or prints is clicked; where its work refuses the value, every press, every way,
// twice, says the refusal again and does nothing, with the focus back in the field. Typing the
// value again ends the refusal: the press reaches the button's work once more.
TEST_P(OgniFinestra, UnRifiutoDelPulsanteRestaAOgniPressione)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi
        = contaCampi(nome, true, [](QWidget* f) { return digitabili(f).size(); });
    if (!campi) return;
    QPointer<QWidget> w;

    const auto chiudi = [this, &w] { chiudiFinestra(w); };
    // A print that went through leaves its file: the next value starts from none.
    const auto senzaPdf = [this] {
        const QDir cartella(casa.percorso());
        for (const QString& f : casa.pdf()) QFile::remove(cartella.filePath(f));
    };
    const auto primoUsabile = [](QWidget* f) -> QAbstractButton* {
        for (QAbstractButton* b : focus::Azioni(f))
            if (usabile(b)) return b;
        return nullptr;
    };
    for (qsizetype k = 0; k < *campi; ++k) {
        for (const QString& proposta : kProposte) {
            w = apri(nome);
            if (!w) return;
            QWidget* campo = digitabili(w).value(k);
            QAbstractButton* bottone = primoUsabile(w);
            if (!campo || !usabile(campo) || !bottone) {
                chiudi();
                break;
            }
            SCOPED_TRACE(campo->objectName().toStdString() + " " + proposta.toStdString());
            scrivi(campo, proposta);
            if (!w || !nel(campo)) {
                chiudi();
                continue;
            }
            const QString digitato = testo(campo);
            const Prima prima = segna();
            bool premuto = false;
            QMetaObject::Connection c = QObject::connect(
                bottone, &QAbstractButton::clicked, bottone, [&premuto] { premuto = true; });
            const int segnaliPrima = utente.segnali();
            QTest::mouseClick(bottone, Qt::LeftButton);
            riattiva();
            QObject::disconnect(c);
            const int segnali = utente.segnali() - segnaliPrima;
            const bool nulla = w && fatto(prima).isEmpty();
            if (!w || !premuto || !nel(campo) || segnali == 0 || !nulla
                || !focus::RifiutoInPiedi(campo)) {
                chiudi();
                senzaPdf();
                continue;
            }
            const QString stato = testo(campo);
            EXPECT_EQ(stato, digitato) << "the refusal put something else in its place";

            const QList<Passo> azioni = pressioni(w);
            for (const Passo& azione : std::as_const(azioni)) {
                SCOPED_TRACE(azione.nome);
                ancoraRifiutato(w, campo, azione, segnali, stato);
            }
            // Left by Tab, Shift+Tab or a click on another field: what was typed stays, whether the
            // leave refuses it again or lets it through the field's handler, and the next press
            // does nothing. No default takes its place.
            QList<Passo> uscite = { { "Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Tab); } },
                { "Maiuscolo+Tab", [] { QTest::keyClick(fuoco(), Qt::Key_Backtab); } } };
            for (QWidget* altro : digitabili(w)) {
                if (altro == campo || !usabile(altro)) continue;
                uscite.append({ "clic altrove", [altro] {
                                   QTest::mouseClick(
                                       altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                               } });
                break;
            }
            for (const Passo& uscita : std::as_const(uscite)) {
                SCOPED_TRACE(uscita.nome);
                if (!w || !nel(campo)) break;
                uscita.fai();
                riattiva();
                if (!w) break;
                EXPECT_EQ(testo(campo), stato) << "leaving changed the value refused";
                if (nel(campo)) continue;
                const int segnaliPrima = utente.segnali();
                QTest::mouseClick(bottone, Qt::LeftButton);
                riattiva();
                if (!w) break;
                // Refused, here or in the field the leave went to, which may refuse what it shows.
                EXPECT_GT(utente.segnali(), segnaliPrima) << "the press let the value through";
                EXPECT_EQ(testo(campo), stato);
            }
            if (w) EXPECT_EQ(fatto(prima), QStringList());

            // Typed again, the value is the user's anew: the press reaches the button's work. A
            // field that takes none of its characters (digits only) has nothing typed into it.
            bool scritto = false;
            if (w && nel(campo)) {
                const QMetaObject::Connection modifica
                    = QObject::connect(static_cast<QLineEdit*>(campo), &QLineEdit::textEdited,
                        campo, [&scritto] { scritto = true; });
                scrivi(campo, proposta);
                QObject::disconnect(modifica);
            }
            if (w && nel(campo) && scritto) {
                premuto = false;
                c = QObject::connect(
                    bottone, &QAbstractButton::clicked, bottone, [&premuto] { premuto = true; });
                QTest::mouseClick(bottone, Qt::LeftButton);
                riattiva();
                QObject::disconnect(c);
                EXPECT_TRUE(premuto) << "a value typed again was refused as the one before";
            }
            chiudi();
            senzaPdf();
            break;
        }
    }
}

// Every archive of the data directory held by another workstation, beyond the program's wait.
class TuttiTenuti {
public:
    TuttiTenuti()
    {
        vmx::prova::AttesaOccupato(50);
        const QDir cartella(gPercorsoDati);
        for (const QString& nome :
            cartella.entryList({ QStringLiteral("*.isd") }, QDir::Files, QDir::Name))
            m_tenute.push_back(
                std::make_unique<Tenuta>(cartella.filePath(nome).chopped(4), "BEGIN EXCLUSIVE"));
    }
    ~TuttiTenuti()
    {
        m_tenute.clear();
        vmx::prova::Azzera();
    }
    TuttiTenuti(const TuttiTenuti&) = delete;
    TuttiTenuti& operator=(const TuttiTenuti&) = delete;

private:
    std::vector<std::unique_ptr<Tenuta>> m_tenute;
};

// A failed read refuses nothing: each field given again the value its window shows, not left, and
// the window's first button that saves or prints pressed while another workstation holds every
// archive: the press tells at most one failure, writes and prints nothing. The hold released, the
// same press reaches the button's own work, with no box before it.
TEST_P(OgniFinestra, UnaLetturaFallitaNonRifiutaNulla)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi = contaCampi(nome, true);
    if (!campi) return;
    QPointer<QWidget> w;

    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    const auto chiudi = [this, &w] { chiudiFinestra(w); };
    for (qsizetype k = 0; k < *campi; ++k) {
        for (const auto& [pressione, nomePressione] : kPressioni) {
            SCOPED_TRACE(nomePressione);
            w = apri(nome);
            if (!w) return;
            const QList<QWidget*> controllati = focus::CampiControllati(w);
            QWidget* campo = k < controllati.size() ? controllati[k] : nullptr;
            QAbstractButton* bottone = nullptr;
            for (QAbstractButton* b : focus::Azioni(w))
                if (!bottone && usabile(b)) bottone = b;
            if (!campo || !usabile(campo) || !digitabile(campo) || !bottone) {
                chiudi();
                break;
            }
            SCOPED_TRACE(campo->objectName().toStdString());
            const QKeySequence accesso = QKeySequence::mnemonic(bottone->text());
            const auto* predefinito = qobject_cast<QPushButton*>(bottone);
            if ((pressione == Pressione::TastoDiAccesso && accesso.isEmpty())
                || (pressione == Pressione::Invio && !(predefinito && predefinito->isDefault()))) {
                chiudi();
                continue;
            }
            // A value the field takes as Tab leaves it: what the window shows, or today for a date.
            const auto* riga = qobject_cast<QLineEdit*>(digitabile(campo));
            const QString valore
                = riga->inputMask().isEmpty() ? testo(campo) : QStringLiteral("15062001");
            const auto digitaValore = [&] {
                scrivi(campo, valore);
                QTest::keyClick(fuoco(), Qt::Key_Tab);
                riattiva();
                if (w && !nel(campo)) scrivi(campo, valore);
                riattiva();
            };
            const int segnaliPrima = utente.segnali();
            digitaValore();
            if (!w || !nel(campo) || utente.segnali() != segnaliPrima) {
                chiudi();
                continue;
            }
            QPointer<QAbstractButton> b(bottone);
            const auto premi = [&] {
                premiCon(pressione, b);
                riattiva();
            };
            vs.Azione(VsPrinter::InizioDoc);
            vs.RigaTesto(QStringLiteral("prima"));
            const QByteArray prima = archivi();
            const int rapportiPrima = utente.rapporti();
            {
                const TuttiTenuti tenuti;
                premi();
            }
            EXPECT_LE(utente.rapporti() - rapportiPrima, 1)
                << "reports for one press: " << utente.rapportiDa(rapportiPrima);
            if (utente.rapporti() > rapportiPrima)
                EXPECT_FALSE(w.isNull()) << "the window closed on a failed read";
            EXPECT_EQ(archivi(), prima) << "something was written";
            // A print dropped as its read failed may have emptied the surface, no more.
            EXPECT_TRUE(vs.TestoPagina(1).isEmpty()
                || vs.TestoPagina(1) == QStringList({ QStringLiteral("prima") }))
                << vs.TestoPagina(1).join('|').toStdString();
            EXPECT_FALSE(ANTEP::Istanza().isVisible()) << "a preview opened";
            EXPECT_TRUE(casa.pdf().isEmpty());
            // A window its work closed, or that moved on, has nothing left to press.
            if (!w || !b || !usabile(b)) {
                chiudi();
                continue;
            }

            // The press again: the failure is not told again, and the button is reached as a
            // press with no hold before it reaches it.
            const auto premuto = [&](int* segnali) {
                int volte = 0;
                const int da = utente.segnali();
                const QMetaObject::Connection c
                    = QObject::connect(b, &QAbstractButton::pressed, b, [&] {
                          if (volte++ == 0) *segnali = utente.segnali() - da;
                      });
                premi();
                if (b) QObject::disconnect(c);
                return volte;
            };
            const int rapportiDopo = utente.rapporti();
            int segnaliAlPulsante = -1;
            const int volte = premuto(&segnaliAlPulsante);
            EXPECT_EQ(utente.rapporti(), rapportiDopo)
                << "the failure told again: " << utente.rapportiDa(rapportiDopo);
            EXPECT_LE(volte, 1);
            if (volte == 1) EXPECT_EQ(segnaliAlPulsante, 0) << "a box before the button's own work";
            chiudi();
            if (volte == 0) {
                // Refused: so is the same value in a window no hold has touched.
                w = apri(nome);
                if (!w) return;
                campo = focus::CampiControllati(w).value(k);
                b = nullptr;
                for (QAbstractButton* a : focus::Azioni(w))
                    if (!b && usabile(a)) b = a;
                if (campo && b && usabile(campo)) {
                    digitaValore();
                    int segnali = -1;
                    if (w && b) EXPECT_EQ(premuto(&segnali), 0) << "refused only after the hold";
                }
                chiudi();
            }
            const QDir home(casa.percorso());
            for (const QString& f : casa.pdf()) QFile::remove(home.filePath(f));
        }
    }
}

// A failed read at a leave keeps what the user typed: each field given the value its window shows
// (a date for a date mask) and left by Tab while another workstation holds every archive. Where the
// leave reads and tells the failure, once, the window stays, the focus is back in the field and the
// field shows what was typed; the hold released, Tab reads again and tells nothing more.
TEST_P(OgniFinestra, UnaLetturaFallitaAllUscitaTieneCiòCheFuScritto)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi = contaCampi(nome, false);
    if (!campi) return;
    QPointer<QWidget> w;
    const auto chiudi = [this, &w] { chiudiFinestra(w); };
    for (qsizetype k = 0; k < *campi; ++k) {
        SCOPED_TRACE(k);
        w = apri(nome);
        if (!w) return;
        QWidget* campo = focus::CampiControllati(w).value(k);
        if (!campo || !usabile(campo) || !digitabile(campo)) {
            chiudi();
            continue;
        }
        SCOPED_TRACE(campo->objectName().toStdString());
        // A date field takes its mask as it is reached.
        scrivi(campo, testo(campo));
        const auto* riga = qobject_cast<QLineEdit*>(digitabile(campo));
        if (w && nel(campo) && !riga->inputMask().isEmpty())
            scrivi(campo, QStringLiteral("15062001"));
        if (!w || !nel(campo)) {
            chiudi();
            continue;
        }
        const QString scritto = testo(campo);
        const QByteArray prima = archivi();
        const int rapportiPrima = utente.rapporti();
        // The reports told once the field was left: those of the entry of the control reached.
        std::optional<int> rapportiAllEntrata;
        for (QWidget* altro : w->findChildren<QWidget*>()) {
            if (altro != campo && !campo->isAncestorOf(altro))
                new AlFuoco(altro, [&] {
                    if (!rapportiAllEntrata) rapportiAllEntrata = utente.rapporti();
                });
        }
        {
            const TuttiTenuti tenuti;
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            riattiva();
        }
        const int rapporti = utente.rapporti() - rapportiPrima;
        EXPECT_LE(rapporti, 1) << "reports for one leave: " << utente.rapportiDa(rapportiPrima);
        EXPECT_EQ(archivi(), prima) << "something was written";
        // Nothing failed, or the field was left and the control reached failed to read.
        if (rapporti == 0 || (rapportiAllEntrata && *rapportiAllEntrata == rapportiPrima)) {
            chiudi();
            continue;
        }
        ASSERT_FALSE(w.isNull()) << "the window closed on a failed read";
        EXPECT_TRUE(nel(campo)) << "left for "
                                << (fuoco() ? fuoco()->metaObject()->className() : "-") << " "
                                << (fuoco() ? fuoco()->objectName().toStdString() : "") << " after "
                                << utente.rapportiDa(rapportiPrima);
        EXPECT_EQ(testo(campo), scritto) << "what was typed is gone";
        if (nel(campo)) {
            const int dopo = utente.rapporti();
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            riattiva();
            EXPECT_EQ(utente.rapporti(), dopo)
                << "read again and failed: " << utente.rapportiDa(dopo);
        }
        chiudi();
    }
}

// The buttons of a window with an access key that neither print nor save nor close the window
// whatever its fields hold, by their text.
QStringList altriPulsanti(QWidget* w)
{
    QStringList testi;
    const QList<QAbstractButton*> azioni = focus::Azioni(w);
    const QList<QAbstractButton*> annullamenti = focus::Annullamenti(w);
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || focus::FinestraDi(b) != w || azioni.contains(b)
            || annullamenti.contains(b) || QKeySequence::mnemonic(b->text()).isEmpty()
            || testi.contains(b->text()))
            continue;
        testi << b->text();
    }
    return testi;
}

// A button that neither prints nor saves is pressed by its access key as by a click, whatever
// field of its window is refused: each is reached both ways from a field left refused, and what
// the click presses the access key presses too.
TEST_P(OgniFinestra, UnTastoDiAccessoFaCiòCheFaUnClic)
{
    const QString nome = QString::fromStdString(GetParam());
    QPointer<QWidget> w(apri(nome));
    if (!w) return;
    const QStringList testi = altriPulsanti(w);
    const auto chiudi = [this, &w] {
        for (QMdiSubWindow* s : principale.area()->subWindowList())
            if (s != altraSotto) s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ANTEP::Istanza().hide();
        riattiva();
    };
    chiudi();
    enum class Modo { Clic, TastoDiAccesso };
    for (const QString& testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        bool premuto[2] = { false, false };
        bool rifiuto = true;
        for (const Modo modo : { Modo::Clic, Modo::TastoDiAccesso }) {
            w = apri(nome);
            if (!w) return;
            QPushButton* pulsante = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == testo && usabile(b)) pulsante = b;
            // A field left refused, the focus in it.
            QWidget* rifiutatoIn = nullptr;
            for (QWidget* campo : focus::CampiControllati(w)) {
                if (!w || rifiutatoIn || !usabile(campo) || !digitabile(campo)) continue;
                QString stato;
                int segnali = 0;
                if (rifiutato(campo, &stato, &segnali)) rifiutatoIn = campo;
            }
            if (!w || !pulsante || !rifiutatoIn || !usabile(pulsante)) {
                rifiuto = false;
                chiudi();
                break;
            }
            const QPointer<QPushButton> b(pulsante);
            bool* fatto = &premuto[modo == Modo::Clic ? 0 : 1];
            const QMetaObject::Connection c = QObject::connect(
                pulsante, &QAbstractButton::clicked, pulsante, [fatto] { *fatto = true; });
            premiCon(modo == Modo::Clic ? Pressione::Clic : Pressione::TastoDiAccesso, pulsante);
            riattiva();
            if (b) QObject::disconnect(c);
            chiudi();
        }
        if (!rifiuto) continue;
        EXPECT_EQ(premuto[1], premuto[0])
            << "clicked " << premuto[0] << ", by its key " << premuto[1];
    }
}

// What the fields of a window show, one entry a field: what a save or a print reads.
QStringList schermo(QWidget* w)
{
    QStringList s;
    for (QLineEdit* l : w->findChildren<QLineEdit*>()) s << l->objectName() + '=' + l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable()) s << b->text() + '=' + (b->isChecked() ? '1' : '0');
    return s;
}

// The converse of the walk above: a value each field's check lets pass, brought into the field
// every way the window offers, then another field edited, reaches every save or print as the screen
// shows it. Nothing that runs before the button's own work loads, fills or resets a field, and no
// box comes up.
TEST_P(OgniFinestra, UnValoreValidoArrivaAlPulsanteComeSiVede)
{
    const QString nome = QString::fromStdString(GetParam());
    const std::optional<qsizetype> campi = contaCampi(nome, true);
    if (!campi) return;
    QPointer<QWidget> w;

    const auto tasto = [](Qt::Key k) {
        if (QWidget* f = fuoco()) QTest::keyClick(f, k);
    };
    const auto lascia = [tasto] { tasto(Qt::Key_Tab); };
    const auto f5 = [tasto] { tasto(Qt::Key_F5); };
    struct Modo {
        const char* nome;
        // What is typed, from the field's own value; nothing, to type nothing.
        std::function<std::optional<QString>(const QString&)> testo;
        std::function<void()> poi;
        bool cerca; // a search window picks the value
        bool lasciato; // the field is left before the press
        bool dopoRifiuto = false; // the field first refuses a value, with its box
    };
    const auto tale = [](const QString& v) { return std::optional<QString>(v); };
    const Modo modi[] = {
        { "scritto, Tab", tale, lascia, false, true },
        { "scritto, non lasciato", tale, {}, false, false },
        { "iniziali, F5 e scelta", [](const QString& v) { return v.trimmed().left(2); }, f5, true,
            true },
        { "F5 da vuoto e scelta", [](const QString&) { return QString(); }, f5, true, true },
        // After a refusal: a value typed and not left; or Tab out of what the refusal left.
        { "rifiutato, poi scritto, non lasciato", tale, {}, false, false, true },
        { "rifiutato, poi Tab", [](const QString&) { return std::optional<QString>(); }, lascia,
            false, true, true },
    };

    for (qsizetype k = 0; k < *campi; ++k) {
        // Whether the field's own value passes as Tab leaves it: typed and not left, a value it
        // refuses would rightly stop a click.
        bool proprioValido = true;
        for (const Modo& modo : modi) {
            SCOPED_TRACE(modo.nome);
            const bool lasciato = modo.lasciato;
            if (!lasciato && !proprioValido) continue;
            for (const auto& [pressione, nomePressione] : kPressioni) {
                SCOPED_TRACE(nomePressione);
                w = apri(nome);
                if (!w) return;
                const QList<QWidget*> controllati = focus::CampiControllati(w);
                QWidget* campo = k < controllati.size() ? controllati[k] : nullptr;
                const QList<QAbstractButton*> azioni = focus::Azioni(w);
                const auto chiudi = [this, &w] {
                    utente.sceglie = false;
                    if (w) w->parentWidget()->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    ANTEP::Istanza().hide();
                    riattiva();
                };
                if (!campo || !usabile(campo) || !digitabile(campo) || azioni.isEmpty()) {
                    chiudi();
                    break;
                }
                SCOPED_TRACE(campo->objectName().toStdString());
                const QString proprio = testo(campo);

                if (modo.dopoRifiuto) {
                    QString stato;
                    int segnali = 0;
                    if (!rifiutato(campo, &stato, &segnali) || !w) {
                        chiudi();
                        break;
                    }
                }
                // The value brought in; a way that ends in a box brought no valid value.
                const int modaliPrima = utente.modali();
                const int segnaliPrima = utente.segnali();
                utente.sceglie = modo.cerca;
                if (const std::optional<QString> t = modo.testo(proprio)) scrivi(campo, *t);
                if (w && nel(campo) && modo.poi) modo.poi();
                riattiva();
                utente.sceglie = false;
                const bool cercato = utente.modali() > modaliPrima;
                if (!w || utente.segnali() != segnaliPrima || (modo.cerca && !cercato)) {
                    if (&modo == &modi[0]) proprioValido = false;
                    chiudi();
                    continue;
                }
                // Another field edited after it, as the user goes on.
                QLineEdit* altro = nullptr;
                for (QLineEdit* l : w->findChildren<QLineEdit*>()) {
                    // A plain field: one of a spin box or a list shows what it makes of the text.
                    if (usabile(l) && !l->isReadOnly() && !nel(l) && !controllati.contains(l)
                        && !controllati.contains(l->parentWidget()) && l->inputMask().isEmpty()
                        && !qobject_cast<QAbstractSpinBox*>(l->parentWidget())
                        && !qobject_cast<QComboBox*>(l->parentWidget())) {
                        altro = l;
                        break;
                    }
                }
                if (altro && lasciato) {
                    QTest::mouseClick(altro, Qt::LeftButton, {}, QPoint(4, altro->height() / 2));
                    riattiva();
                    if (!w || utente.segnali() != segnaliPrima) {
                        chiudi();
                        continue;
                    }
                    QTest::keyClick(altro, Qt::Key_End);
                    QTest::keyClicks(altro, QStringLiteral("1"));
                }

                QAbstractButton* bottone = azioni.first();
                for (QAbstractButton* b : azioni)
                    if (usabile(b)) {
                        bottone = b;
                        break;
                    }
                if (pressione == Pressione::Spazio) {
                    // Tab up to the button, as the user goes there.
                    for (int i = 0; i < 200 && w && fuoco() != bottone; ++i) lascia();
                    riattiva();
                    if (!w || fuoco() != bottone || utente.segnali() != segnaliPrima) {
                        chiudi();
                        continue;
                    }
                }
                const QKeySequence accesso = QKeySequence::mnemonic(bottone->text());
                if (pressione == Pressione::TastoDiAccesso && accesso.isEmpty()) {
                    chiudi();
                    continue;
                }
                if (pressione == Pressione::Invio
                    && !(qobject_cast<QPushButton*>(bottone)
                        && static_cast<QPushButton*>(bottone)->isDefault())) {
                    // Enter presses no button of this window from a field.
                    chiudi();
                    continue;
                }

                // What the screen shows as the button is reached: a click or an access key first
                // leaves for real the field that has the focus, and what follows its pass has run
                // by then; a value that field refuses keeps the focus, and the button unreached.
                QStringList visto = schermo(w);
                int segnaliAlFuoco = utente.segnali();
                bool raggiunto = pressione == Pressione::Invio || pressione == Pressione::Spazio
                    || bottone->focusPolicy() == Qt::NoFocus
                    || (pressione == Pressione::Clic && !(bottone->focusPolicy() & Qt::ClickFocus));
                bool premuto = false;
                // The focus the button gets back from its own work (a window cleared for the next
                // registration) is not the button reached.
                const QPointer<AlFuoco> alFuoco
                    = new AlFuoco(bottone, [&, ww = QPointer<QWidget>(w)] {
                          if (premuto) return;
                          raggiunto = true;
                          visto = schermo(ww);
                          segnaliAlFuoco = utente.segnali();
                      });
                QStringList letto;
                int segnaliAlPulsante = 0;
                const QMetaObject::Connection c = QObject::connect(
                    bottone, &QAbstractButton::pressed, bottone, [&, ww = QPointer<QWidget>(w)] {
                        premuto = true;
                        if (ww) letto = schermo(ww);
                        segnaliAlPulsante = utente.segnali() - segnaliAlFuoco;
                    });
                premiCon(pressione, bottone);
                riattiva();
                QObject::disconnect(c);
                delete alFuoco.data();
                if (!raggiunto) {
                    chiudi();
                    continue;
                }
                EXPECT_TRUE(premuto)
                    << "the button was not pressed; boxes " << utente.segnali() - segnaliPrima
                    << ", typed \"" << modo.testo(proprio).value_or(QString()).toStdString()
                    << "\"";
                EXPECT_EQ(segnaliAlPulsante, 0) << "a box before the button's own work";
                if (premuto) {
                    EXPECT_EQ(letto.join(QStringLiteral(" | ")).toStdString(),
                        visto.join(QStringLiteral(" | ")).toStdString())
                        << "a field changed before the button's own work";
                }
                chiudi();
            }
        }
    }
}

std::vector<std::string> nomi()
{
    std::vector<std::string> n;
    for (const QString& nome : finestre::Nomi()) n.push_back(nome.toStdString());
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, OgniFinestra, ::testing::ValuesIn(nomi()), [](const auto& info) { return info.param; });

} // namespace
