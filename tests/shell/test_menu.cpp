/*
 * Chooses the main window's menu items and checks the windows, message boxes, cursor and global
 * values that result. Tables pair an item with the caption and mode expected, and the tests walk
 * them, closing the windows between cases so that the next starts from an empty area. ModaleProva
 * acts on a modal window while it is up, so its handler must be set before the click;
 * RisponditoreProva records the boxes and gives the queued answers. Fabbrica swaps the function
 * that builds a window, to make loading fail or to look at the state during it. Tests whose
 * windows read archives create an Installazione first and then open the files they need.
 */
#include "archivio/PROGRES.h"
#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "conti/VARCLI.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/programma.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/moduli.h"
#include "shell/segnaposto.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Shown by mf4 as its window opens; two tests compare it in full, down to the final blank.
const QString kAvvisoCHP = QStringLiteral("Solo dopo essere sicuri di avere i saldi iniziali del "
                                          "nuovo anno contabile aggiornati, confermare "
                                          "l'operazione. ");

// NonModale windows live in the area or, for the agenda, beside the main window. Modale and
// Guardata both open modally; a Guardata item also refuses to open while another window is
// visible, which LaGuardiaContaLeFinestreVisibili checks.
enum Modo { NonModale, Modale, Guardata };

// The captions hold accented letters, as in "contabilità", so they are read as UTF-8 before they
// are compared.
struct Apertura {
    const char* voce;
    const char* titolo; // of the window it opens
    Modo modo;
};

// Every item that opens a window, with the caption of that window; ma1 (the company choice) has
// a test of its own.
// clang-format off
const Apertura kAperture[] = {
    { "ma3", "Apertura archivi nuova azienda", Guardata },
    { "mbb1", "Registrazione movimento generico", NonModale },
    { "mbb2", "Registrazione fattura vendita", NonModale },
    { "mbb3", "Registrazione fattura acquisto", NonModale },
    { "mbb4", "Registrazione corrispettivo", NonModale },
    { "mbb5", "Registrazione nota credito cliente", NonModale },
    { "mbb6", "Registrazione nota credito fornitore", NonModale },
    { "mbb7", "Registrazione incasso fattura", NonModale },
    { "mbb8", "Registrazione pagamento fattura", NonModale },
    { "mbb9", "Registrazione causale automatizzata", NonModale },
    { "rege1", "Registrazione fattura acquisto in Euro", NonModale },
    { "rege2", "Registrazione nota credito fornitore in Euro", NonModale },
    { "rege3", "Registrazione movimento generico in Euro", NonModale },
    { "mb2", "Prima Nota", NonModale },
    { "mb3", "Revisione prima nota", Guardata },
    { "mb4", "Stampa Prima Nota", NonModale },
    { "mb5", "Stampa controllo Prima Nota", NonModale },
    { "mb6", "Registrazione schema causale automatizzata", NonModale },
    { "mb7", "Verifica prima nota", NonModale },
    { "mb8", "Variazione riferimento partita", NonModale },
    { "mb9", "Annullamento singola registrazione", Guardata },
    { "mc1", "Scheda Contabile", NonModale },
    { "mc2", "Stampa scheda contabile", NonModale },
    { "mc3", "Estratto Conto", NonModale },
    { "mc5", "Stampa estratto conto", NonModale },
    { "mc6", "Stampa Bilancio", NonModale },
    { "mc7", "Stampa giornale di contabilità", NonModale },
    { "mc8", "Progressivi contabili", NonModale },
    { "mc12", "Variazione dati aziendali", NonModale },
    { "mc14", "Registrazione dati bilancio CEE", NonModale },
    { "mc15", "Foglio elettronico", NonModale },
    { "md1", "Registrazione Piano dei Conti", NonModale },
    { "md2", "Variazione Piano dei Conti", NonModale },
    { "md3", "Piano dei Conti", NonModale },
    { "md4", "Annullamento voce del piano dei conti", Guardata },
    { "md5", "Stampa Piano dei Conti", NonModale },
    { "mc9", "Ricostruzione progressivi", Guardata },
    { "sott5", "Elenco sottoconti più usati", NonModale },
    { "me1", "Registrazione tabella Iva", Guardata },
    { "me2", "Tabella Iva", NonModale },
    { "me3", "Stampa registro iva vendite", NonModale },
    { "me4", "Stampa registro iva acquisti", NonModale },
    { "me13", "Stampa registro iva corrispettivi", NonModale },
    { "me5", "Liquidazione Iva", NonModale },
    { "me6", "Liquidazione Iva annuale", Modale },
    { "me6bb", "Liquidazione iva singolo registro", NonModale },
    { "me7", "Situazione Iva", NonModale },
    { "m277", "Riepilogo iva corrispettivi", NonModale },
    { "me8", "Registrazione credito Iva anno precedente", NonModale },
    { "me9", "Stampa allegato clienti", NonModale },
    { "me10", "Stampa allegato fornitori", NonModale },
    { "me15", "Registrazione manuale nel registro iva", NonModale },
    { "me16", "Annullamento registrazione nel registro iva", NonModale },
    { "VARSIASFAGFSGA", "Variazione saldo liquidazione iva", Guardata },
    { "ss1", "Registrazione scadenzario", NonModale },
    { "ss2", "Variazione scadenzario", NonModale },
    { "ss3", "Scadenzario", NonModale },
    { "ss4", "Stampa scadenzario", NonModale },
    { "mq1", "Scheda cliente", NonModale },
    { "mq2", "Registrazione cliente", NonModale },
    { "mq4", "Variazione scheda cliente", NonModale },
    { "mq3", "Stampa parametrica clienti", NonModale },
    { "mr1", "Scheda fornitore", NonModale },
    { "mr2", "Registrazione fornitore", NonModale },
    { "mr3", "Variazione scheda fornitore", NonModale },
    { "mr4", "Stampa parametrica fornitori", NonModale },
    { "magend", "Agenda", NonModale },
    { "m7ff", "Foglio elettronico", NonModale },
    { "m7aa", "Parametri gestione", NonModale },
    { "mf1", "Apertura archivi nuovo anno", Guardata },
    { "mf2", "Aggiornamento saldi iniziali", Guardata },
    { "mf3", "Chiusura conti economici", Guardata },
    { "mf4", "Chiusura conti patrimoniali", Guardata },
    { "mf5", "Trasferimento partite aperte", Guardata },
    { "mf6", "Bilancio apertura conti patrimoniali", Guardata },
    { "g2", "Registrazione condizioni pagamento", NonModale },
    { "mf7", "Copia archivi", NonModale },
    { "m7c", "Cancellazione archivi", Guardata },
    { "back10", "Backup archivi", Guardata },
    { "back20", "Ripristino archivi", Guardata },
    { "val1", "Verifica archivi", Guardata },
    { "val2", "Ricostruzione indici archivi", Guardata },
    { "val3", "Riparazione archivi danneggiati", Guardata },
    { "m8b", "Informazioni su Zelvo III ", NonModale },
};
// clang-format on

// Makes a window with another function while the object lives.
class Fabbrica {
public:
    Fabbrica(const QString& nome, std::function<QWidget*()> f)
        : m_nome(nome)
    {
        // The object keeps the name, as the destructor needs it to clear the same entry.
        moduli::prova::ImpostaFabbrica(nome, std::move(f));
    }
    // Works on an early return too: a failed ASSERT leaves the test, and the replacement still
    // goes away before the next one. Copying is ruled out because a copy's end would remove a
    // replacement still in use.
    ~Fabbrica() { moduli::prova::ImpostaFabbrica(m_nome, {}); }
    Fabbrica(const Fabbrica&) = delete;
    Fabbrica& operator=(const Fabbrica&) = delete;

private:
    QString m_nome;
};

class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is shown first, then the company code and the found name are emptied, since
        // both are globals that would carry over from an earlier test.
        mostraAttiva(&f);
        gCodAzienda.clear();
        gNomeTrovato.clear();
    }
    void TearDown() override
    {
        // Windows go first, then the override cursors are taken off one by one: they form a stack,
        // and a leftover would spoil the later checks that no override cursor is set.
        chiudiTutte();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    QMdiArea* area() const { return f.area(); }

    // The windows shown in the area and the agenda beside the main window, by caption.
    QStringList finestre() const
    {
        QStringList t;
        for (QMdiSubWindow* s : area()->subWindowList()) {
            // A minimized window still counts as visible, a hidden one does not. The tests on the
            // guard and on the annual settlement rely on this difference.
            if (s->isVisible()) t.append(s->widget()->windowTitle());
        }
        // The agenda is not among the sub-windows, so it is looked up apart and added at the end
        // of the list.
        if (QWidget* a = menu::ApertaAParte(QStringLiteral("AGENDA")); a && a->isVisible())
            t.append(a->windowTitle());
        return t;
    }

    // The caption of the window the user works in: the agenda when it is open, else the
    // active window of the area.
    QString attiva() const
    {
        if (QWidget* a = menu::ApertaAParte(QStringLiteral("AGENDA"))) return a->windowTitle();
        QMdiSubWindow* s = area()->activeSubWindow();
        // With nothing open the caption is empty, which no expected title matches.
        return s ? s->widget()->windowTitle() : QString();
    }

    void chiudiTutte()
    {
        area()->closeAllSubWindows();
        if (QWidget* a = menu::ApertaAParte(QStringLiteral("AGENDA"))) a->close();
        // Closing just posts the deletion. Sending it at once lets the next case build a new
        // window instead of finding the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The windows built so far read the registry and the counters of the company in use.
    static void apriAziendaProva()
    {
        // Code and year are set before the archive names are built. The caller must hold an
        // Installazione for as long as the archives are in use.
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QString::number(orologio::Oggi().year());
        // A failed open ends this function but not the test that called it; the failure is still
        // recorded.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    }

    // Chooses the item, then looks the window up by its module name, which differs from the
    // caption. The result is null when no such window is in the area, as for one that opens
    // modally.
    QMdiSubWindow* apri(const char* voce, const char* finestra)
    {
        menu::Clic(QLatin1String(voce));
        return menu::Aperta(QLatin1String(finestra));
    }

    QAction* pulsante(const char* chiave) const
    {
        return f.Toolbar1->findChild<QAction*>(QLatin1String(chiave));
    }

    void clicPulsante(const char* chiave)
    {
        // Unlike menu::Clic, this sends a real mouse press, so a disabled button ignores it. The
        // test on the purchase windows needs that.
        QWidget* b = f.Toolbar1->widgetForAction(pulsante(chiave));
        ASSERT_NE(b, nullptr) << chiave;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Comes before r, so the answering object is destroyed first, while the window still exists.
    MDIForm1 f;
    RisponditoreProva r;
};

} // namespace

TEST_F(Menu, DieciMenuConLeVociNellOrdineEIlTestoDati)
{
    QStringList menu;
    for (QAction* a : f.menuBar()->actions()) menu.append(a->objectName() + ' ' + a->text());
    EXPECT_EQ(menu,
        QStringList({ "ma &Azienda", "mb &Prima nota", "mc &Contabilità", "md P&iano conti",
            "me I&va", "ss &Scadenzari", "mq C&lienti", "mr &Fornitori", "m7 Va&rie", "m8 ?" }));

    // Turns a menu into strings of name and text, as in "ma1 &Scelta azienda"; a separator keeps
    // its own name, as in "max1 -". Order, access keys and separators are thus checked in one
    // comparison.
    const auto voci = [this](const char* nome) {
        QStringList v;
        for (QAction* a : f.findChild<QMenu*>(QLatin1String(nome))->actions())
            v.append(a->objectName() + (a->isSeparator() ? QStringLiteral(" -") : ' ' + a->text()));
        return v;
    };
    EXPECT_EQ(voci("ma"),
        QStringList(
            { "ma1 &Scelta azienda", "max1 -", "ma3 &Nuova azienda", "max -", "ma2 &Esci" }));
    EXPECT_EQ(voci("mb1"),
        QStringList({ "mbb1 Movimento &generico", "mbb2 Fattura &vendita", "mbb3 Fattura &acquisto",
            "mbb4 &Corrispettivo", "mbb5 Nota c&redito cliente", "mbb6 Nota cr&edito fornitore",
            "mbb7 &Incasso fattura", "mbb8 &Pagamento fattura", "mbb9 Ca&usali automatizzate",
            "rege1 Fa&ttura acquisto in Euro", "rege2 N&ota credito fornitore in Euro",
            "rege3 Movi&mento generico in Euro" }));
    EXPECT_EQ(voci("mb").first(), QStringLiteral("mb1 &Registrazione"));
    EXPECT_EQ(voci("m7"),
        QStringList({ "magend &Agenda", "m7ff &Foglio elettronico", "m7aa &Parametri",
            "mf &Gestione fine/inizio anno", "g2 C&ondizioni pagamento", "mf7 Cop&ia archivi",
            "m7dd -", "m7c Ca&ncellazione archivi", "mdlll -", "back10 &Backup archivi",
            "back20 &Ripristino archivi", "lll99 -", "val1 &Verifica archivi",
            "val2 R&icostruzione indici", "val3 Ripara arc&hivi" }));
    EXPECT_EQ(
        voci("m8"), QStringList({ "fff1 Guida               F1", "m8b &Informazioni su ..." }));
    // The blank at the end belongs to the expected text here and in the next check.
    EXPECT_EQ(menu::Voce("me5")->text(), QStringLiteral("&Liquidazione "));
    EXPECT_EQ(menu::Voce("mq3")->text(), QStringLiteral("&Stampa parametrica "));

    // The search goes down through the submenus, so nested items are covered too. No item may
    // carry a shortcut: the F1 beside "Guida" is plain text in its caption.
    for (QAction* a : f.menuBar()->findChildren<QAction*>()) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->shortcut().isEmpty());
        EXPECT_FALSE(a->isChecked());
        EXPECT_TRUE(a->isEnabled());
    }
}

// The window manager draws its resize handle, a strip along the bottom edge, on every window
// that can be resized: these windows have one size.
TEST_F(Menu, AgendaRevisioneEAnnullamentoHannoUnaSolaMisura)
{
    Installazione inst;
    apriAziendaProva();
    const struct {
        const char* voce;
        bool modale;
    } casi[] = { { "magend", false }, { "mb3", true }, { "mb9", true } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce);
        ModaleProva m;
        // Kept outside the handler, because a modal window is measured while it is up and may be
        // gone when the click returns.
        QSize minima, massima;
        const auto misura = [&](QWidget* w) {
            minima = w->minimumSize();
            massima = w->maximumSize();
        };
        // Must be set before the click, which comes back after the modal window has closed.
        if (c.modale) m.quandoAperta(misura);
        menu::Clic(QLatin1String(c.voce));
        if (!c.modale) {
            QWidget* agenda = menu::ApertaAParte(QStringLiteral("AGENDA"));
            ASSERT_NE(agenda, nullptr);
            misura(agenda);
        }
        // Both sizes begin as an invalid QSize and would be equal even if no window had been
        // measured; this check rules that out.
        EXPECT_FALSE(minima.isEmpty());
        EXPECT_EQ(minima, massima);
        chiudiTutte();
    }
}

TEST_F(Menu, OgniVoceApreLaSuaFinestraNelModoDato)
{
    Installazione inst;
    apriAziendaProva();
    for (const Apertura& a : kAperture) {
        SCOPED_TRACE(a.voce);
        const QString titolo = QString::fromUtf8(a.titolo);
        ModaleProva m;
        // The handler is set for modal windows alone, and its checks run inside menu::Clic, while
        // the window is up.
        if (a.modo != NonModale) {
            m.quandoAperta([&](QWidget* w) {
                EXPECT_TRUE(w->isModal() || QApplication::activeModalWidget() == w);
                EXPECT_TRUE(finestre().isEmpty()) << "a modal window is no window of the area";
                // The window must be at least as wide as its whole title needs, or the caption
                // would be cut short.
                EXPECT_GE(w->width(), aspetto::LarghezzaTitolo(w)) << "the whole caption";
                EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
            });
        }
        menu::Clic(QLatin1String(a.voce));
        if (a.modo == NonModale) {
            // A window of the area must not have passed through the modal path as well.
            EXPECT_TRUE(m.finestre().isEmpty());
            EXPECT_EQ(finestre(), QStringList({ titolo }));
            EXPECT_EQ(attiva(), titolo);
            QWidget* aperta = menu::ApertaAParte(QStringLiteral("AGENDA"));
            // The agenda has no sub-window, so the frame to measure is the agenda itself when open
            // and the active sub-window otherwise.
            if (!aperta) aperta = area()->activeSubWindow();
            ASSERT_NE(aperta, nullptr);
            EXPECT_GE(aperta->width(), aspetto::LarghezzaTitolo(aperta)) << "the whole caption";
        } else {
            EXPECT_EQ(m.finestre(), QStringList({ titolo }));
            EXPECT_TRUE(finestre().isEmpty());
        }
        // Leaves the area empty for the next row; without it the following guarded item would
        // refuse to open.
        chiudiTutte();
    }
    // The cancellation of register lines and the balance-sheet closing warn whenever they open;
    // no other window shows a box.
    EXPECT_EQ(r.testi(),
        (QStringList { QStringLiteral("Vengono annullate le registrazioni solo nel registro iva"),
            kAvvisoCHP }));
}

// Access keys of the active window clash with the menu titles ("&Variazione" and "I&va",
// "&Annulla" and "&Azienda"): the window's control wins; a key it does not use opens the menu.
TEST_F(Menu, IlTastoDiAccessoDellaFinestraAttivaVinceSulMenu)
{
    Installazione inst;
    apriAziendaProva();
    // Sends the key to whatever has the focus, as typing would. Its ASSERT leaves the lambda and
    // not the test.
    const auto alt = [](Qt::Key tasto) {
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        QTest::keyClick(fuoco, tasto, Qt::AltModifier);
    };

    auto* progres = qobject_cast<PROGRES*>(apri("mc8", "PROGRES")->widget());
    ASSERT_NE(progres, nullptr);
    // The focus must lie inside the window, else the key would not put its access keys to the
    // test.
    ASSERT_TRUE(progres->isAncestorOf(QApplication::focusWidget()));
    alt(Qt::Key_V);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu Iva stays closed";
    // The press is seen by its effect: the button goes disabled and the focus moves on to
    // Command2.
    EXPECT_FALSE(progres->Command1->isEnabled()) << "Variazione was pressed";
    EXPECT_EQ(QApplication::focusWidget(), progres->Command2);

    // Alt+C matches no control of this window, so it falls through to "&Contabilità", whose object
    // name is mc.
    alt(Qt::Key_C);
    QWidget* menuAperto = QApplication::activePopupWidget();
    ASSERT_NE(menuAperto, nullptr) << "a key the window does not use opens its menu";
    EXPECT_EQ(menuAperto->objectName(), QStringLiteral("mc"));
    // An open popup would still be the active one in the next check, which expects none.
    menuAperto->close();
    chiudiTutte();

    QMdiSubWindow* dati = apri("mc12", "REGDATI");
    ASSERT_NE(dati, nullptr);
    // Turns null when the widget is deleted, so the check below can be made whether the closed
    // window still exists or not.
    QPointer<QWidget> regdati(dati->widget());
    // Starts from a text field, where the letter could also be taken as typed input.
    regdati->findChild<QLineEdit*>()->setFocus();
    alt(Qt::Key_A);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu Azienda stays closed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!regdati || !regdati->isVisible()) << "Annulla closed the window";
    EXPECT_TRUE(r.boxes().isEmpty());
}

// The euro entry windows keep "&Registra" disabled until the amounts are converted: Alt+R is
// still theirs and opens no menu ("Va&rie").
TEST_F(Menu, IlTastoDiUnPulsanteSpentoNonApreIlMenu)
{
    Installazione inst;
    apriAziendaProva();
    // The first entry spells out std::pair, and the type of the list is deduced from it; the other
    // two are then converted to that type.
    for (const auto& [voce, nome] :
        { std::pair { "rege1", "MCFA3" }, { "rege2", "mcca3" }, { "rege3", "MCMG3" } }) {
        SCOPED_TRACE(nome);
        QMdiSubWindow* s = apri(voce, nome);
        ASSERT_NE(s, nullptr);
        QPushButton* registra = nullptr;
        for (QPushButton* b : s->widget()->findChildren<QPushButton*>()) {
            // The text is compared with its ampersand, as the access key is the very thing under
            // test.
            if (b->text() == QStringLiteral("&Registra")) registra = b;
        }
        ASSERT_NE(registra, nullptr);
        // With an enabled button the test would show nothing about disabled ones, so this stops it
        // early.
        ASSERT_FALSE(registra->isEnabled());
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_TRUE(fuoco && s->isAncestorOf(fuoco));
        QTest::keyClick(fuoco, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu Varie stays closed";
        // The key is swallowed: the focus stays where it was, and no menu takes it.
        EXPECT_EQ(QApplication::focusWidget(), fuoco);
        chiudiTutte();
    }
    EXPECT_TRUE(r.boxes().isEmpty());
}

// In a window of the area, Alt with a letter that neither the window nor the menu bar uses ("e"
// in the customer's name) beeps and types nothing; a letter of a menu still opens it.
TEST_F(Menu, UnAltCheNessunoUsaSuonaEILMenuSiApreAncora)
{
    Installazione inst;
    apriAziendaProva();
    QMdiSubWindow* s = apri("mq4", "VARCLI");
    ASSERT_NE(s, nullptr);
    auto* varcli = qobject_cast<VARCLI*>(s->widget());
    ASSERT_NE(varcli, nullptr);
    // The window must open with the focus in this field, because the later keys go to the main
    // window and reach whichever widget holds it.
    ASSERT_EQ(QApplication::focusWidget(), varcli->text17);
    QTest::keyClicks(varcli->text17, QStringLiteral("Ross"));
    // Goes to the native window, so that Qt finds the focused widget by itself, as with a real key
    // press. A letter let through would turn "Ross" into "Rosse".
    QTest::keyClick(f.windowHandle(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(varcli->text17->text(), QStringLiteral("Ross"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(r.beeps(), 1);

    // L is the access key of "C&lienti", whose menu is named mq. The beep count must stay at one
    // afterwards, since a key that finds its menu makes no sound.
    QTest::keyClick(f.windowHandle(), Qt::Key_L, Qt::AltModifier);
    QWidget* menuAperto = QApplication::activePopupWidget();
    ASSERT_NE(menuAperto, nullptr);
    EXPECT_EQ(menuAperto->objectName(), QStringLiteral("mq"));
    menuAperto->close();
    EXPECT_EQ(varcli->text17->text(), QStringLiteral("Ross"));
    EXPECT_EQ(r.beeps(), 1);
    EXPECT_TRUE(r.boxes().isEmpty());
}

TEST_F(Menu, UnaFinestraNonModaleEsisteUnaVoltaSola)
{
    QMdiSubWindow* prima = apri("mbb1", "MCMG");
    // The second window takes the activation away, so finding the first one active again shows
    // that its item brought it forward.
    apri("mbb2", "mcfv");
    QMdiSubWindow* ancora = apri("mbb1", "MCMG");
    EXPECT_EQ(ancora, prima);
    EXPECT_EQ(area()->activeSubWindow(), prima);
    // Three choices but two windows: the repeated item added none.
    EXPECT_EQ(finestre().size(), 2);

    // Loaded but hidden by itself: shown again, not loaded anew.
    prima->widget()->hide();
    // The same pointer proves that the hidden window was reused and not built again.
    EXPECT_EQ(apri("mbb1", "MCMG"), prima);
    EXPECT_TRUE(prima->widget()->isVisible());
}

TEST_F(Menu, LeVociRipristinateRiportanoLaFinestraRidottaAIconaLeAltreNo)
{
    struct Caso {
        const char* voce;
        const char* finestra;
        // True for the items that bring a minimized window back to its normal size; the others
        // leave it as an icon.
        bool ripristina;
    };
    const Caso casi[] = {
        { "mb2", "VMC", true },
        { "mc1", "visched", true },
        { "mc3", "vec", true },
        { "md3", "VISPC", true },
        { "me2", "vistiva", true },
        { "mb4", "STMC", false },
        { "mbb1", "MCMG", false },
        { "me5", "LIQIVA", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // The window is minimized between two choices of the same item, so its state afterwards
        // depends on the second choice.
        apri(c.voce, c.finestra)->showMinimized();
        QMdiSubWindow* s = apri(c.voce, c.finestra);
        EXPECT_EQ(s->isMinimized(), !c.ripristina);
        EXPECT_TRUE(s->isVisible());
        chiudiTutte();
    }

    // The toolbar's statement button leaves the state alone; the menu item restores.
    apri("mc3", "vec")->showMinimized();
    // This button opens the same "vec" window as mc3, which lets the two paths be compared on one
    // window.
    clicPulsante("p7");
    EXPECT_TRUE(menu::Aperta("vec")->isMinimized());
    menu::Clic("mc3");
    EXPECT_FALSE(menu::Aperta("vec")->isMinimized());
}

namespace {

struct Guardia {
    const char* voce;
    const char* titolo;
    // Selects the short warning, kGuardiaBreve, instead of kGuardia. In this table ma3 alone uses
    // it.
    bool breve;
};

// clang-format off
const Guardia kGuardate[] = {
    { "ma3", "Apertura archivi nuova azienda", true },
    { "mb3", "Revisione prima nota", false },
    { "mb9", "Annullamento singola registrazione", false },
    { "md4", "Annullamento voce del piano dei conti", false },
    { "mc9", "Ricostruzione progressivi", false },
    { "me1", "Registrazione tabella Iva", false },
    { "VARSIASFAGFSGA", "Variazione saldo liquidazione iva", false },
    { "mf1", "Apertura archivi nuovo anno", false },
    { "mf2", "Aggiornamento saldi iniziali", false },
    { "mf3", "Chiusura conti economici", false },
    { "mf4", "Chiusura conti patrimoniali", false },
    { "mf5", "Trasferimento partite aperte", false },
    { "mf6", "Bilancio apertura conti patrimoniali", false },
    { "m7c", "Cancellazione archivi", false },
    { "back10", "Backup archivi", false },
    { "back20", "Ripristino archivi", false },
    { "val1", "Verifica archivi", false },
    { "val2", "Ricostruzione indici archivi", false },
    { "val3", "Riparazione archivi danneggiati", false },
};
// clang-format on

enum class Situazione { Sola, UnaAperta, UnaRidotta, UnaNascosta, FinestraNascosta };

} // namespace

// Runs the 19 items through five situations, 95 choices in all. In three situations the modal
// window must open, and in the other two a beep and a warning must come instead.
TEST_F(Menu, LaGuardiaContaLeFinestreVisibili)
{
    // The VAT table's window reads the table when it opens.
    Installazione inst;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    struct Caso {
        Situazione situazione;
        bool passa;
    };
    // A normal or minimized window blocks the guarded items. A hidden one does not, whether its
    // content was hidden (UnaNascosta) or the sub-window around it (FinestraNascosta).
    const Caso casi[] = {
        { Situazione::Sola, true },
        { Situazione::UnaAperta, false },
        { Situazione::UnaRidotta, false },
        { Situazione::UnaNascosta, true },
        { Situazione::FinestraNascosta, true },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.situazione));
        for (const Guardia& g : kGuardate) {
            SCOPED_TRACE(g.voce);
            if (c.situazione != Situazione::Sola) {
                QMdiSubWindow* s = apri("mbb1", "MCMG");
                if (c.situazione == Situazione::UnaRidotta) s->showMinimized();
                if (c.situazione == Situazione::UnaNascosta) s->widget()->hide();
                if (c.situazione == Situazione::FinestraNascosta) s->hide();
            }
            ModaleProva m;
            // Where a refusal is expected no handler is set, since no modal window should come up.
            if (c.passa) m.quandoAperta([](QWidget*) {});
            // The revision list opens the journal of the chosen company's year when it loads.
            const bool revisione = g.voce == QLatin1String("mb3");
            // The code is set for this item alone and cleared right after the click, so the rows
            // that follow run without a company.
            if (revisione) {
                gCodAzienda = QStringLiteral("AB");
                gAnnoLavoro = QString::number(orologio::Oggi().year());
            }
            // One per choice, so a warning cannot be mistaken for that of an earlier row.
            RisponditoreProva box;
            menu::Clic(QLatin1String(g.voce));
            if (revisione) gCodAzienda.clear();
            if (c.passa) {
                EXPECT_EQ(m.finestre(), QStringList({ QString::fromUtf8(g.titolo) }));
                // Even when the guard lets it through, this item shows its own notice, and without
                // a beep.
                if (g.voce == QLatin1String("mf4"))
                    EXPECT_EQ(box.sequenza(), QStringList { kAvvisoCHP });
                else
                    EXPECT_TRUE(box.sequenza().isEmpty());
            } else {
                EXPECT_TRUE(m.finestre().isEmpty());
                // The beep comes before the box, and the comparison fixes that order.
                EXPECT_EQ(box.sequenza(),
                    QStringList({ RisponditoreProva::kBeep,
                        g.breve ? menu::kGuardiaBreve : menu::kGuardia }));
                // The refusal has the exclamation style and the program's name as title, unlike
                // the loading errors, whose title is empty.
                EXPECT_EQ(box.ultimo().stile, vbExclamation);
                EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Zelvo"));
            }
            chiudiTutte();
        }
    }
}

TEST_F(Menu, LaGuardiaDellaSceltaAziendaNonChiudeNulla)
{
    Installazione inst;
    gPercorsoDati = inst.cartella();
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QString::number(orologio::Oggi().year());
    // Opened by the test itself, so there is an archive that the company choice could close.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    apri("mbb1", "MCMG");
    menu::Clic("ma1");
    // The refusal comes before anything is closed; the read that follows shows it, giving 0 here,
    // whereas the same call gives 1 on a closed archive in
    // SceltaAziendaChiudeLAnnoEMostraLaScelta.
    EXPECT_EQ(r.sequenza(), QStringList({ RisponditoreProva::kBeep, menu::kGuardiaBreve }));
    QString valore, chiave;
    RecPc rec;
    EXPECT_EQ(VmxGet(hPc, 0, 2, QString(), valore, chiave, rec), 0) << "pc is still open";
    VmxClose(hPc);
}

TEST_F(Menu, LaLiquidazioneAnnualeEModaleAncheConAltreFinestreAperte)
{
    apri("mbb1", "MCMG");
    // A minimized window counts for the guard too, so a guarded item would be refused here on two
    // counts.
    apri("mc3", "vec")->showMinimized();
    ModaleProva m;
    m.quandoAperta([this](QWidget* w) {
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        // Both windows stay in place behind the modal one; they are counted during its life and
        // again after it.
        EXPECT_EQ(finestre().size(), 2);
    });
    menu::Clic("me6");
    EXPECT_EQ(m.finestre(), QStringList({ QStringLiteral("Liquidazione Iva annuale") }));
    EXPECT_TRUE(r.boxes().isEmpty());
    EXPECT_EQ(finestre().size(), 2);
}

TEST_F(Menu, UnaFinestraCheNonSiCaricaMostraIlMessaggioDellaVoce)
{
    struct Caso {
        const char* voce;
        const char* finestra;
        // The 7 at the end of some texts is the number of the error thrown below. The backup and
        // check items show a fixed text without it.
        const char* testo;
    };
    const Caso casi[] = {
        { "mbb1", "MCMG", "Impossibile caricare il modulo.  7" },
        { "md1", "RPC", "Impossibile caricare il modulo.  7" },
        { "mb3", "AMC", "Impossibile caricare il modulo.  7" },
        { "me6", "LIQIVA1", "Impossibile caricare il modulo.  7" },
        { "m7ff", "Foglio", "Impossibile caricare il modulo.  7" },
        { "m8b", "primo", "Impossibile caricare il modulo.  7" },
        { "back10", "BACK1",
            "Impossibile caricare il modulo. Leggere la guida alla voce backup per istruzioni." },
        { "back20", "BACK2",
            "Impossibile caricare il modulo. Leggere la guida alla voce backup per istruzioni." },
        { "val1", "VALL1", "Errore nel caricamento del modulo" },
        { "val2", "VALL2", "Errore nel caricamento del modulo" },
        { "val3", "VALL3", "Errore nel caricamento del modulo" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // Lives for one turn of the loop, so the next row finds the usual function again.
        Fabbrica guasta(QLatin1String(c.finestra), []() -> QWidget* { throw ErroreRuntime(7); });
        RisponditoreProva box;
        menu::Clic(QLatin1String(c.voce));
        // Stops the test if the count is wrong, because the checks below read the last box.
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.testo));
        EXPECT_EQ(box.ultimo().stile, vbCritical);
        EXPECT_EQ(box.ultimo().titolo, QString()) << "the program's title";
        // Some of these items, md1 among them, show the hourglass while loading; it must go away
        // when loading fails too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(finestre().isEmpty());
    }

    // A failure that carries no number of its own.
    Fabbrica guasta(QStringLiteral("MCMG"), []() -> QWidget* { throw std::runtime_error("x"); });
    // An exception that is not an ErroreRuntime is reported with the number 5. The box lands in
    // the fixture's r, as the objects made in the loop are gone.
    menu::Clic("mbb1");
    EXPECT_EQ(r.ultimo().prompt, QStringLiteral("Impossibile caricare il modulo.  5"));
}

TEST_F(Menu, LaClessidraDuraQuantoIlCaricamento)
{
    struct Caso {
        const char* voce;
        const char* finestra;
        // Tells whether the item shows the wait cursor during loading. Foglio has it when opened
        // from this menu, while the toolbar's p6 opens the same window without it.
        bool clessidra;
    };
    const Caso casi[] = {
        { "md1", "RPC", true },
        { "mq1", "VISCLI", true },
        { "m8b", "primo", true },
        { "m7ff", "Foglio", true },
        { "md3", "VISPC", false },
        { "mbb1", "MCMG", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        bool clessidra = false;
        // Runs at the very moment the window is built, the one point where the cursor can be
        // observed; by the time the click returns it is back to normal.
        Fabbrica spia(QLatin1String(c.finestra), [&] {
            const QCursor* p = QApplication::overrideCursor();
            clessidra = p && p->shape() == Qt::WaitCursor;
            // A plain placeholder replaces the real window, so the test needs no archives.
            return new Segnaposto(QLatin1String(c.finestra), QStringLiteral("spia"));
        });
        menu::Clic(QLatin1String(c.voce));
        EXPECT_EQ(clessidra, c.clessidra);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        chiudiTutte();
    }
}

TEST_F(Menu, IlPuntatoreTornaNormaleDopoLeFinestreCheLoChiedono)
{
    for (const char* voce : { "me1", "VARSIASFAGFSGA" }) {
        SCOPED_TRACE(voce);
        ModaleProva m;
        // Leaves an override cursor behind, as a window of this kind may do. Closing the window
        // does not remove it, so the item itself has to.
        m.quandoAperta([](QWidget*) { QApplication::setOverrideCursor(Qt::WaitCursor); });
        menu::Clic(QLatin1String(voce));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Menu, LeSchedeDiClientiEFornitoriSiApronoSenzaNomeTrovato)
{
    struct Caso {
        const char* voce;
        const char* finestra;
        // True for the items that empty the found name before their window is built. The rule is
        // not the same for clients and suppliers: mq1 clears it, mr1 keeps it.
        bool svuota;
    };
    const Caso casi[] = {
        { "mq1", "VISCLI", true },
        { "mq4", "VARCLI", true },
        { "mr3", "varforn", true },
        { "mq2", "RCLIENTE", false },
        { "mr1", "visforn", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // Set anew for each row, since a clearing item leaves it empty for the next one.
        gNomeTrovato = QStringLiteral("Rossi");
        QString letto;
        Fabbrica spia(QLatin1String(c.finestra), [&] {
            // Copied inside the factory, because what counts is the value the window would find
            // while loading, not the one left after the click.
            letto = gNomeTrovato;
            return new Segnaposto(QLatin1String(c.finestra), QStringLiteral("spia"));
        });
        menu::Clic(QLatin1String(c.voce));
        EXPECT_EQ(letto, c.svuota ? QString() : QStringLiteral("Rossi"));
        chiudiTutte();
    }
}

TEST_F(Menu, LeFinestreDegliAcquistiDisabilitanoLeVociDelleAltre)
{
    struct Caso {
        const char* voce;
        const char* finestra;
        QStringList disabilitate;
    };
    // Also fixes the order in which the lambda below reports the names, so the lists in the table
    // must follow it.
    const QStringList tutte = { "mbb3", "mbb6", "rege1", "rege2", "pn3", "pn5" };
    // An open window disables the entries of the other purchase windows and leaves its own alone.
    // With mbb3 open, pn3 stays enabled and pn5 does not; rege1 and rege2 have no button of their
    // own, so both pn3 and pn5 go.
    const Caso casi[] = {
        { "mbb3", "MCFA", { "mbb6", "rege1", "rege2", "pn5" } },
        { "mbb6", "mcca", { "mbb3", "rege1", "rege2", "pn3" } },
        { "rege1", "MCFA3", { "mbb3", "mbb6", "rege2", "pn3", "pn5" } },
        { "rege2", "mcca3", { "mbb3", "mbb6", "rege1", "pn3", "pn5" } },
    };
    const auto disabilitate = [&] {
        QStringList d;
        for (const QString& v : tutte) {
            // menu::Voce finds toolbar buttons by name as well as menu items, so one list covers
            // both.
            if (!menu::Voce(v)->isEnabled()) d.append(v);
        }
        return d;
    };
    // A hidden button counts as disabled: the journal-entry buttons are shown.
    clicPulsante("pn");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        QMdiSubWindow* s = apri(c.voce, c.finestra);
        EXPECT_EQ(disabilitate(), c.disabilitate);
        // Chosen again, the window's own item shows the same window.
        EXPECT_EQ(apri(c.voce, c.finestra), s);
        s->close();
        // The entries must come back as soon as the window closes, before chiudiTutte sends the
        // posted deletions.
        EXPECT_TRUE(disabilitate().isEmpty());
        chiudiTutte();
    }

    // The menu item of a disabled window cannot be chosen; its toolbar button cannot be pressed.
    apri("mbb3", "MCFA");
    clicPulsante("pn5");
    // A null result means that the click on the disabled button built nothing.
    EXPECT_EQ(menu::Aperta("mcca"), nullptr);
    EXPECT_FALSE(menu::Voce("mbb6")->isEnabled());
}

TEST_F(Menu, LeVociSenzaFinestra)
{
    // Esci: the shut-down confirmation, here declined.
    apri("mbb1", "MCMG");
    // Queued before the item is chosen, because the confirmation is answered during that call.
    r.rispondi(vbNo);
    menu::Clic("ma2");
    EXPECT_EQ(r.ultimo().prompt,
        QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Zelvo"));
    EXPECT_TRUE(f.isVisible());

    // Guida: the help file at its contents.
    QList<QUrl> aperture;
    // Collects the addresses instead of opening a viewer. The empty function and the empty file
    // name below undo both settings for later tests.
    aiuto::ImpostaApertura([&](const QUrl& u) { aperture.append(u); });
    aiuto::ImpostaFile(QStringLiteral("/programma/zelvo95.hlp"));
    menu::Clic("fff1");
    aiuto::ImpostaApertura({});
    aiuto::ImpostaFile(QString());
    ASSERT_EQ(aperture.size(), 1);
    EXPECT_EQ(aperture.first().toLocalFile(), QStringLiteral("/programma/zelvo95.hlp"));
    // An empty fragment means that no particular topic is asked for.
    EXPECT_TRUE(aperture.first().fragment().isEmpty());
}

TEST_F(Menu, SceltaAziendaChiudeLAnnoEMostraLaScelta)
{
    Installazione inst;
    gPercorsoDati = inst.cartella();
    // Opens the one archive needed before a company is chosen; the choice opens those of the year
    // by itself.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);

    // Before a company is chosen the code is empty, on any panel.
    QTest::mouseDClick(f.StatusBar1->pannello(3), Qt::LeftButton);
    EXPECT_EQ(r.ultimo().prompt, QStringLiteral("Codice azienda: "));
    EXPECT_EQ(r.ultimo().stile, vbInformation);
    EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Zelvo"));

    ModaleProva m;
    m.quandoAperta([](QWidget* w) {
        // The cast also checks that the modal window is the expected one; if not, the handler
        // returns without pressing the button.
        auto* scelta = qobject_cast<SCELTA*>(w);
        ASSERT_NE(scelta, nullptr);
        scelta->Command1->click();
    });
    menu::Clic("ma1");
    EXPECT_EQ(m.finestre(), QStringList({ QStringLiteral("Scelte iniziali") }));
    // The code was empty after SetUp, so this value comes from the button pressed in the handler.
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));

    QTest::mouseDClick(f.StatusBar1->pannello(8), Qt::LeftButton);
    EXPECT_EQ(r.ultimo().prompt, QStringLiteral("Codice azienda: AB"));

    // Chosen again, the year archives are closed before the choice and opened by it.
    m.quandoAperta([](QWidget* w) {
        QString valore, chiave;
        RecPc rec;
        // Read while the choice window is up, between closing and reopening: 1 means the archive
        // is shut at this point, although the first choice had opened it.
        EXPECT_EQ(VmxGet(hPc, 0, 2, QString(), valore, chiave, rec), 1) << "pc is closed";
        qobject_cast<SCELTA*>(w)->Command1->click();
    });
    menu::Clic("ma1");
    // The list grows over both choices, so two entries mean that the window came up once for each.
    EXPECT_EQ(m.finestre().size(), 2);
}
