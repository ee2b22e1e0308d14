// Every window the menus open, walked as a user would: each field whose leave check refuses a
// value is given that value and left every way there is, then every button that prints or saves is
// pressed every way there is. Nothing may be written or printed, and the focus must be back in the
// field as a plain Tab's refusal leaves it.

#include "finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/azienda.h"
#include "support/stampa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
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

    int msgBox(const QString&, int stile, const QString&) override
    {
        ++m_segnali;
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

// What the user types into a field for its check to refuse: a date that does not exist, a code
// no archive holds, a number out of range, a name the chart already has, nothing.
const QString kProposte[] = { QStringLiteral("3102"), QStringLiteral("ZZZZZZZZ"),
    QStringLiteral("99999999"), QStringLiteral("Crediti"), QString() };

class OgniFinestra : public AziendaScelta, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        principale.resize(1280, 900);
        mostraAttiva(&principale);
    }
    void TearDown() override
    {
        principale.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AziendaScelta::TearDown();
    }

    // The main window back in front, as the desktop gives it back once a box has gone.
    void riattiva()
    {
        QApplication::processEvents();
        principale.activateWindow();
        (void)QTest::qWaitForWindowActive(&principale, 5000);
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
    // with the focus in it. Empty when none of the proposals is refused.
    std::optional<QString> rifiutato(QWidget* campo, QString* stato)
    {
        for (const QString& proposta : kProposte) {
            scrivi(campo, proposta);
            if (!nel(campo)) return std::nullopt;
            const int prima = utente.segnali();
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            riattiva();
            if (nel(campo) && utente.segnali() > prima) {
                *stato = testo(campo);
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

    MDIForm1 principale;
    Utente utente;
    CasaProvvisoria casa;
};

struct Passo {
    const char* nome;
    std::function<void()> fai;
};

TEST_P(OgniFinestra, UnValoreRifiutatoNonArrivaANessunSalvataggioNeStampa)
{
    const QString nome = QString::fromStdString(GetParam());
    try {
        menu::MostraFinestra(nome);
    } catch (...) {
        return;
    }
    riattiva();
    QMdiSubWindow* sotto = menu::Aperta(nome);
    if (!sotto || !sotto->isVisible()) return;
    const QPointer<QWidget> w(sotto->widget());
    principale.area()->setActiveSubWindow(sotto);
    riattiva();

    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    for (QWidget* campo : focus::CampiControllati(w)) {
        if (!w) break;
        if (!usabile(campo) || !digitabile(campo)) continue;
        SCOPED_TRACE(campo->objectName().toStdString());
        const QString originale = testo(campo);
        QString stato;
        const std::optional<QString> valore = rifiutato(campo, &stato);
        if (!w) break;
        if (!valore) {
            scrivi(campo, originale);
            QTest::keyClick(fuoco(), Qt::Key_Tab);
            riattiva();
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
            uscite.append({ "annullamento lasciato, Tab", [lasciaFuori] {
                               lasciaFuori();
                               QTest::keyClick(fuoco(), Qt::Key_Tab);
                           } });
            uscite.append({ "annullamento lasciato, Maiuscolo+Tab", [lasciaFuori] {
                               lasciaFuori();
                               QTest::keyClick(fuoco(), Qt::Key_Backtab);
                           } });
            for (QWidget* altro : focus::CampiControllati(w)) {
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
        if (auto* schede = w->findChild<QTabBar*>(); usabile(schede) && schede->count() > 1) {
            uscite.append({ "striscia delle schede", [schede] {
                               const int altra = schede->currentIndex() == 0 ? 1 : 0;
                               QTest::mouseClick(
                                   schede, Qt::LeftButton, {}, schede->tabRect(altra).center());
                           } });
        }

        QList<Passo> azioni = { { "Invio", [] { QTest::keyClick(fuoco(), Qt::Key_Return); } } };
        for (QAbstractButton* b : focus::Azioni(w)) {
            if (!usabile(b)) continue;
            azioni.append({ "clic", [b] { QTest::mouseClick(b, Qt::LeftButton); } });
            const QKeySequence tasto = QKeySequence::mnemonic(b->text());
            if (!tasto.isEmpty()) {
                azioni.append({ "tasto di accesso", [b, tasto] {
                                   QTest::sendKeyEvent(QTest::Click, b->window()->windowHandle(),
                                       Qt::Key(tasto[0].key()),
                                       QKeySequence(tasto[0].key()).toString().toLower(),
                                       Qt::AltModifier);
                               } });
            }
        }

        for (const Passo& uscita : std::as_const(uscite)) {
            SCOPED_TRACE(uscita.nome);
            for (const Passo& azione : std::as_const(azioni)) {
                SCOPED_TRACE(azione.nome);
                scrivi(campo, *valore);
                if (!w || !nel(campo)) break;
                vs.Azione(VsPrinter::InizioDoc);
                vs.RigaTesto(QStringLiteral("prima"));
                const QByteArray prima = archivi();
                const int modali = utente.modali();
                uscita.fai();
                riattiva();
                if (!w) break;
                EXPECT_TRUE(nel(campo))
                    << "after leaving: " << (fuoco() ? fuoco()->metaObject()->className() : "-");
                EXPECT_EQ(testo(campo), stato);
                if (!nel(campo)) break;
                azione.fai();
                riattiva();
                EXPECT_FALSE(w.isNull()) << "the window closed";
                if (!w) break;
                EXPECT_TRUE(nel(campo));
                EXPECT_EQ(archivi(), prima) << "something was written";
                EXPECT_EQ(vs.TestoPagina(1), QStringList({ QStringLiteral("prima") }))
                    << "something was printed";
                EXPECT_FALSE(ANTEP::Istanza().isVisible()) << "a preview opened";
                EXPECT_TRUE(casa.pdf().isEmpty()) << "a PDF was written";
                EXPECT_EQ(utente.modali(), modali) << "a modal window opened";
            }
        }
        if (!w) break;
        scrivi(campo, originale);
        QTest::keyClick(fuoco(), Qt::Key_Tab);
        riattiva();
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
