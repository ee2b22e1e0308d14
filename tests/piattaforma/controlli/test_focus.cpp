#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "support/boxvero.h"
#include "support/geometria.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with three fields, each with a leave handler, and two buttons; everything that
// runs writes its name in the log.
template <class Base> class Maschera : public Base {
public:
    Maschera()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w :
            std::initializer_list<QWidget*> { text1, text2, text3, Command1, Command2 })
            l->addWidget(w);
        const std::pair<QLineEdit*, QString> campi[]
            = { { text1, "text1" }, { text2, "text2" }, { text3, "text3" } };
        for (const auto& [t, nome] : campi) {
            focus::SuUscita(
                t,
                [this, t, nome] {
                    log.append(nome);
                    if (valido && !valido(t)) {
                        t->setFocus();
                        return;
                    }
                    if (t == text1 && text1_LostFocus) text1_LostFocus();
                    if (lasciato) lasciato(t);
                },
                [this, t, nome] {
                    log.append(nome);
                    return !valido || valido(t);
                });
        }
        QObject::connect(Command1, &QPushButton::clicked, this, [this] { log.append("Command1"); });
        QObject::connect(Command2, &QPushButton::clicked, this, [this] { log.append("Command2"); });
    }

    QLineEdit* text1 = new QLineEdit(this);
    QLineEdit* text2 = new QLineEdit(this);
    QLineEdit* text3 = new QLineEdit(this);
    QPushButton* Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    QPushButton* Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    std::function<void()> text1_LostFocus;
    // The fields' check: a refusal says why and keeps the focus in the field.
    std::function<bool(QLineEdit*)> valido;
    // What follows a pass on a real leave.
    std::function<void(QLineEdit*)> lasciato;
    QStringList log;
};

class Focus : public ::testing::Test {
protected:
    void SetUp() override
    {
        mostraAttiva(&w);
        w.text1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.text1);
    }

    Maschera<QWidget> w;
};

} // namespace

TEST_F(Focus, IlGestoreDiUscitaCorreQuandoIlFocusPassaAUnAltroCampo)
{
    QTest::keyClick(w.text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.text2);
    QTest::mouseClick(w.text3, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w.text3);
    EXPECT_EQ(w.log, QStringList({ "text1", "text2" }));
}

TEST_F(Focus, UnBoxApertoDalGestoreNonFaCorrereQuelloDelCampoNuovo)
{
    // The real box, shown and answered: it takes the focus from text2 while it is open.
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    w.text1_LostFocus = [] { MsgBox(QStringLiteral("Codice errato"), vbExclamation); };
    QTest::keyClick(w.text1, Qt::Key_Tab);
    EXPECT_EQ(m.finestre(), QStringList({ kTitoloApplicazione }));
    EXPECT_EQ(w.log, QStringList({ "text1" }));
    EXPECT_EQ(w.focusWidget(), w.text2);
}

TEST_F(Focus, IlGestoreCheRimetteIlFocusSulCampoNonFaCorrereAltriGestori)
{
    RisponditoreProva r;
    w.text1_LostFocus = [this] {
        MsgBox(QStringLiteral("Codice errato"), vbExclamation);
        w.text1->setFocus();
    };
    QTest::keyClick(w.text1, Qt::Key_Tab);
    EXPECT_EQ(w.log, QStringList({ "text1" }));
    EXPECT_EQ(r.testi(), QStringList({ "Codice errato" }));
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
}

// The check of text1 refuses with a real box, answered with Enter, and puts the focus back in
// text1 while the box is still in front of the window.
TEST_F(Focus, IlCampoRimessoAlFuocoDopoUnBoxFaCorrereIlGestoreDiEntrata)
{
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QStringList entrate;
    focus::SuEntrata(w.text1, [&entrate] { entrate.append("text1"); });
    focus::SuEntrata(w.text2, [&entrate] { entrate.append("text2"); });
    w.text1_LostFocus = [this] {
        MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
        w.text1->setFocus();
    };
    QTest::keyClick(w.text1, Qt::Key_Tab);
    mostraAttiva(&w); // as the desktop gives it back
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_EQ(entrate, QStringList({ "text1" }));
}

TEST_F(Focus, IlGestoreDiEntrataNonCorreQuandoIlFocusTornaSoltanto)
{
    QStringList entrate;
    focus::SuEntrata(w.text1, [&entrate] { entrate.append("text1"); });
    focus::SuEntrata(w.text2, [&entrate] { entrate.append("text2"); });
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    MsgBox(QStringLiteral("Attenzione"), vbExclamation);
    mostraAttiva(&w); // as the desktop gives it back

    Maschera<QWidget> altra;
    mostraAttiva(&altra);
    mostraAttiva(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_TRUE(entrate.isEmpty()) << entrate.join(' ').toStdString();

    // A box opened by a leave handler: the field the Tab reached runs its handler once.
    w.text1_LostFocus = [] { MsgBox(QStringLiteral("Attenzione"), vbExclamation); };
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::keyClick(w.text1, Qt::Key_Tab);
    mostraAttiva(&w); // as the desktop gives it back
    EXPECT_EQ(QApplication::focusWidget(), w.text2);
    EXPECT_EQ(entrate, QStringList({ "text2" }));
}

TEST_F(Focus, NonCorreQuandoSiApronoUnBoxUnaFinestraModaleOUnMenu)
{
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    MsgBox(QStringLiteral("Attenzione"), vbExclamation);

    QDialog d;
    d.setLayout(new QVBoxLayout);
    d.layout()->addWidget(new QLineEdit(&d));
    m.quandoAperta([](QWidget*) {});
    MostraModale(&d);

    QMenu menu;
    menu.addAction(QStringLiteral("Copia"));
    menu.popup(w.text1->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();

    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(' ').toStdString();
    EXPECT_EQ(w.focusWidget(), w.text1);
}

TEST_F(Focus, UnClicDestroNonSpostaIlFocusMaArrivaAlControllo)
{
    w.text2->setContextMenuPolicy(Qt::CustomContextMenu);
    int menuChiesti = 0;
    QObject::connect(
        w.text2, &QWidget::customContextMenuRequested, [&menuChiesti] { ++menuChiesti; });
    clicDestro(w.text2);
    clicDestro(w.Command1);
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_EQ(menuChiesti, 1);
    EXPECT_EQ(w.text2->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w.Command1->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(' ').toStdString();
}

namespace {

// A field, the control a test is about, and a button.
class ConControllo : public QWidget {
public:
    ConControllo(const std::function<QWidget*(QWidget*)>& crea, const QString& pulsante)
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(primo);
        controllo = crea(this);
        l->addWidget(controllo);
        l->addWidget(new QPushButton(pulsante, this));
    }

    QLineEdit* primo = new QLineEdit(this);
    QWidget* controllo = nullptr;
};

} // namespace

// Controls whose focus goes through a focus proxy (the viewport of a scroll area hands it to the
// area, a spin box to its line edit) take the focus by click and by Tab after a right click as
// before it.
TEST(FocusClicDestro, IControlliRiprendonoIlFocusDopoUnClicDestro)
{
    const struct {
        const char* nome;
        std::function<QWidget*(QWidget*)> crea;
    } casi[] = {
        { "lista",
            [](QWidget* f) {
                auto* l = new QListWidget(f);
                l->addItems({ QStringLiteral("uno"), QStringLiteral("due") });
                return l;
            } },
        { "tabella", [](QWidget* f) { return new QTableWidget(3, 3, f); } },
        { "testo", [](QWidget* f) { return new QPlainTextEdit(f); } },
        { "testo ricco", [](QWidget* f) { return new QTextEdit(f); } },
        { "numero", [](QWidget* f) { return new QSpinBox(f); } },
        { "campo", [](QWidget* f) { return new QLineEdit(f); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ConControllo f(c.crea, QStringLiteral("OK"));
        QLineEdit* primo = f.primo;
        QWidget* controllo = f.controllo;
        // A context menu would wait for a choice.
        for (QWidget* w : f.findChildren<QWidget*>())
            w->setContextMenuPolicy(Qt::PreventContextMenu);
        mostraAttiva(&f);
        primo->setFocus();
        QList<Qt::FocusPolicy> prima;
        for (QWidget* w : f.findChildren<QWidget*>()) prima << w->focusPolicy();

        clicDestro(controllo);
        EXPECT_TRUE(primo->hasFocus());
        QList<Qt::FocusPolicy> dopo;
        for (QWidget* w : f.findChildren<QWidget*>()) dopo << w->focusPolicy();
        EXPECT_EQ(dopo, prima);

        QWindow* finestra = f.windowHandle();
        const auto clic = [finestra](QWidget* w) {
            QTest::mouseClick(finestra, Qt::LeftButton, Qt::NoModifier,
                finestra->mapFromGlobal(w->mapToGlobal(w->rect().center())));
        };
        clic(controllo);
        EXPECT_TRUE(controllo->hasFocus()) << "a click";
        clic(primo);
        ASSERT_TRUE(primo->hasFocus());
        QTest::keyClick(primo, Qt::Key_Tab);
        EXPECT_TRUE(controllo->hasFocus()) << "Tab";
    }
}

TEST_F(Focus, UnTastoDiAccessoPortaIlFocusAlPulsantePrimaDelClic)
{
    QTest::keyClick(w.text1, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(w.log, QStringList({ "text1", "Command1" }));
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
}

// A field that keeps the focus keeps a button that saves or prints from being pressed by its access
// key; any other button its access key presses as a click does, the field's refusal said once.
TEST_F(Focus, UnTastoDiAccessoPremeSoloCiòCheUnClicPremerebbe)
{
    w.text1_LostFocus = [this] {
        MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
        w.text1->setFocus();
    };
    const struct {
        const char* nome;
        bool azione;
        std::function<void()> premi;
        QStringList log;
    } casi[] = {
        { "tasto di accesso di un pulsante qualsiasi", false,
            [this] { QTest::keyClick(w.text1, Qt::Key_R, Qt::AltModifier); },
            { "text1", "Command1" } },
        { "clic su un pulsante qualsiasi", false,
            [this] { QTest::mouseClick(w.Command1, Qt::LeftButton); }, { "text1", "Command1" } },
        // The button becomes one that saves, for good.
        { "tasto di accesso di un'azione", true,
            [this] { QTest::keyClick(w.text1, Qt::Key_R, Qt::AltModifier); }, { "text1" } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        w.log.clear();
        if (c.azione) focus::Azione(w.Command1);
        w.text1->setFocus();
        QTest::keyClicks(w.text1, QStringLiteral("3"));
        RisponditoreProva r;
        c.premi();
        EXPECT_EQ(w.log, c.log);
        EXPECT_EQ(r.testi(), QStringList({ "La data inserita non è valida" }));
        EXPECT_EQ(QApplication::focusWidget(), w.text1);
    }
}

// A warning that lets the field go: the real box, answered with Enter, and then the click.
TEST_F(Focus, UnTastoDiAccessoPremeIlPulsanteDopoUnAvvisoDelCampo)
{
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    w.text1_LostFocus = [] { MsgBox(QStringLiteral("Attenzione"), vbInformation); };
    QTest::keyClick(w.text1, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(w.log, QStringList({ "text1", "Command1" }));
}

// The cancel button closes whatever the field holds: a click on it or its access key runs no
// check of the field left, so no box and no focus kept in the field stop it; Tab to it still
// checks.
TEST_F(Focus, IlPulsanteDAnnullamentoNonFaControllareIlCampo)
{
    struct Caso {
        const char* nome;
        std::function<void(Maschera<QWidget>&)> premi;
        QStringList log;
        int boxes;
    };
    const Caso casi[] = {
        { "clic", [](Maschera<QWidget>& m) { QTest::mouseClick(m.Command2, Qt::LeftButton); },
            { "Command2" }, 0 },
        { "tasto di accesso",
            [](Maschera<QWidget>& m) { QTest::keyClick(m.text1, Qt::Key_A, Qt::AltModifier); },
            { "Command2" }, 0 },
        { "Esc", [](Maschera<QWidget>& m) { QTest::keyClick(m.text1, Qt::Key_Escape); },
            { "Command2" }, 0 },
        { "un altro pulsante",
            [](Maschera<QWidget>& m) { QTest::mouseClick(m.Command1, Qt::LeftButton); },
            { "text1", "Command1" }, 1 },
    };
    for (const Caso& c : casi) {
        RisponditoreProva r;
        Maschera<QWidget> m;
        focus::ImpostaPulsanti(&m, nullptr, m.Command2);
        m.text1_LostFocus = [&m] {
            MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
            m.text1->setFocus();
        };
        mostraAttiva(&m);
        m.text1->setFocus();
        c.premi(m);
        EXPECT_EQ(m.log, c.log) << c.nome;
        EXPECT_EQ(r.boxes().size(), c.boxes) << c.nome;
    }
}

// A press on the cancel button let go off it presses nothing: the check of the field left runs
// when the focus moves on from the button.
TEST_F(Focus, IlControlloRinviatoCorreSeIlPulsanteNonVienePremuto)
{
    RisponditoreProva r;
    focus::ImpostaPulsanti(&w, nullptr, w.Command2);
    w.text1_LostFocus = [this] {
        MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
        w.text1->setFocus();
    };
    QTest::mousePress(w.Command2, Qt::LeftButton);
    QTest::mouseRelease(w.Command2, Qt::LeftButton, {}, QPoint(-20, -20));
    ASSERT_EQ(QApplication::focusWidget(), w.Command2);
    EXPECT_TRUE(w.log.isEmpty());
    QTest::keyClick(w.Command2, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(w.log, QStringList({ "text1" }));
    EXPECT_EQ(r.testi(), QStringList({ "La data inserita non è valida" }));
    EXPECT_EQ(QApplication::focusWidget(), w.text1);

    // Back in the field itself, its refused value is judged again by its check alone: nothing of
    // the leave handler runs until the field is left again.
    w.log.clear();
    QTest::mousePress(w.Command2, Qt::LeftButton);
    QTest::mouseRelease(w.Command2, Qt::LeftButton, {}, QPoint(-20, -20));
    QTest::mouseClick(w.text1, Qt::LeftButton);
    EXPECT_EQ(w.log, QStringList({ "text1" }));
    EXPECT_EQ(r.testi().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
}

TEST_F(Focus, PassareAUnAltraFinestraNonFaCorrereIlGestore)
{
    Maschera<QWidget> altra;
    mostraAttiva(&altra);
    mostraAttiva(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(' ').toStdString();
    EXPECT_TRUE(altra.log.isEmpty()) << altra.log.join(' ').toStdString();
}

TEST(FocusMdi, IlCampoDiUnAltraFinestraDellAreaNonConta)
{
    QMainWindow principale;
    auto* area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    auto* prima = new Maschera<QWidget>;
    auto* seconda = new Maschera<QWidget>;
    area->addSubWindow(prima);
    area->addSubWindow(seconda);
    mostraAttiva(&principale);
    EXPECT_EQ(focus::FinestraDi(prima->text1), prima);
    prima->text1->setFocus();
    QTest::mouseClick(seconda->text1, Qt::LeftButton);
    QTest::keyClick(seconda->text1, Qt::Key_Tab);
    EXPECT_TRUE(prima->log.isEmpty()) << prima->log.join(' ').toStdString();
    EXPECT_EQ(seconda->log, QStringList({ "text1" }));
}

// Minimising, maximising and restoring a child window of the area, and activating it again, pass
// the focus round without running a handler: the field that had the focus has it again, and
// leaving it afterwards runs its handlers as ever.
TEST(FocusMdi, RidurreIngrandireERiattivareNonFannoCorrereIGestori)
{
    QMainWindow principale;
    auto* area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(900, 700);
    auto* prima = new Maschera<QWidget>;
    auto* seconda = new Maschera<QWidget>;
    QMdiSubWindow* s1 = area->addSubWindow(prima);
    QMdiSubWindow* s2 = area->addSubWindow(seconda);
    s1->setWindowTitle(QStringLiteral("prima"));
    s2->setWindowTitle(QStringLiteral("seconda"));
    QStringList entrate;
    for (auto* m : { prima, seconda }) {
        const QString nome = m == prima ? QStringLiteral("prima.") : QStringLiteral("seconda.");
        const std::pair<QLineEdit*, const char*> campi[]
            = { { m->text1, "text1" }, { m->text2, "text2" }, { m->text3, "text3" } };
        for (const auto& [t, n] : campi)
            focus::SuEntrata(t, [&entrate, voce = nome + QLatin1String(n)] { entrate << voce; });
    }
    mostraAttiva(&principale);
    s2->move(400, 250);
    QTest::mouseClick(prima->text2, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), prima->text2);
    entrate.clear();
    prima->log.clear();
    seconda->log.clear();

    const struct {
        const char* passo;
        std::function<void()> azione;
    } passi[] = {
        { "ridotta a icona", [&] { geometria::clicSulTitolo(s1, QStyle::SC_TitleBarMinButton); } },
        { "ripristinata", [&] { geometria::clicSulTitolo(s1, QStyle::SC_TitleBarNormalButton); } },
        { "ingrandita", [&] { geometria::clicSulTitolo(s1, QStyle::SC_TitleBarMaxButton); } },
        { "ripristinata dall'ingrandimento",
            [&] { geometria::clicSulTitolo(s1, QStyle::SC_TitleBarNormalButton); } },
        { "l'altra attivata dal titolo",
            [&] { geometria::clicSulTitolo(s2, QStyle::SC_TitleBarLabel); } },
        { "riattivata con Ctrl+Tab",
            [] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            } },
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        p.azione();
        EXPECT_TRUE(entrate.isEmpty()) << entrate.join(' ').toStdString();
        EXPECT_TRUE(prima->log.isEmpty()) << prima->log.join(' ').toStdString();
        EXPECT_TRUE(seconda->log.isEmpty()) << seconda->log.join(' ').toStdString();
    }
    EXPECT_EQ(area->activeSubWindow(), s1);
    EXPECT_FALSE(s1->isMinimized() || s1->isMaximized());
    EXPECT_EQ(QApplication::focusWidget(), prima->text2);

    QTest::keyClick(prima->text2, Qt::Key_Tab);
    EXPECT_EQ(prima->log, QStringList({ "text2" }));
    EXPECT_EQ(entrate, QStringList({ "prima.text3" }));
}

namespace {

template <class Base> void provaInvioEdEsc()
{
    struct Caso {
        const char* nome;
        bool predefinito, annulla;
        Qt::Key tasto;
        bool sulPulsante; // Command2 has the focus, else text1
        bool senzaInvio; // Enter presses no button of the window
        QString premuto;
    };
    const QList<Caso> casi = {
        { "Invio al predefinito", true, true, Qt::Key_Return, false, false, "Command1" },
        { "Invio del tastierino", true, true, Qt::Key_Enter, false, false, "Command1" },
        { "Esc ad Annulla", true, true, Qt::Key_Escape, false, false, "Command2" },
        { "Invio al pulsante col focus", true, true, Qt::Key_Return, true, false, "Command2" },
        { "Invio senza predefinito", false, true, Qt::Key_Return, false, false, "" },
        { "Esc senza Annulla", true, false, Qt::Key_Escape, false, false, "" },
        { "Esc senza pulsanti", false, false, Qt::Key_Escape, false, false, "" },
        { "Invio senza pulsanti", false, false, Qt::Key_Return, false, false, "" },
        { "Invio spento nel campo", false, true, Qt::Key_Return, false, true, "" },
        { "Invio spento sul pulsante col focus", false, true, Qt::Key_Return, true, true, "" },
        { "Invio spento col predefinito", true, true, Qt::Key_Enter, true, true, "" },
        { "Spazio col focus a Invio spento", false, true, Qt::Key_Space, true, true, "Command2" },
        { "Esc a Invio spento", false, true, Qt::Key_Escape, false, true, "Command2" },
    };
    for (const Caso& c : casi) {
        Maschera<Base> d;
        focus::ImpostaPulsanti(
            &d, c.predefinito ? d.Command1 : nullptr, c.annulla ? d.Command2 : nullptr);
        if (c.senzaInvio) focus::InvioSenzaPulsanti(&d);
        mostraAttiva(&d);
        QWidget* campo = c.sulPulsante ? static_cast<QWidget*>(d.Command2) : d.text1;
        campo->setFocus();
        d.log.clear();
        QTest::keyClick(
            campo, c.tasto, c.tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(d.log.join(' '), c.premuto) << c.nome;
        EXPECT_TRUE(d.isVisible()) << c.nome;
        EXPECT_EQ(QApplication::focusWidget(), campo) << c.nome;
    }
}

} // namespace

TEST(FocusTasti, InvioEdEscPremonoSoloIPulsantiCheLaFinestraHa)
{
    provaInvioEdEsc<QWidget>();
    provaInvioEdEsc<QDialog>();
}

namespace {

// A key as the window system delivers it: to the window, through the shortcuts and the menus, then
// to the control that holds the focus.
void tastoAllaFinestra(
    QWidget* w, Qt::Key tasto, const QString& testo, Qt::KeyboardModifiers modificatori)
{
    QTest::sendKeyEvent(QTest::Click, w->window()->windowHandle(), tasto, testo, modificatori);
}

} // namespace

// Alt with a letter that no button or label of the window uses: the field keeps its text, the
// user hears that the key went nowhere, and no handler or button runs.
TEST_F(Focus, UnAltCheNessunoUsaSuonaENonScrive)
{
    RisponditoreProva r;
    QTest::keyClicks(w.text1, QStringLiteral("Cassa"));
    const struct {
        const char* nome;
        Qt::Key tasto;
        const char* testo;
        Qt::KeyboardModifiers modificatori;
    } casi[] = {
        { "Alt+n", Qt::Key_N, "n", Qt::AltModifier },
        { "Alt+Maiuscolo+N", Qt::Key_N, "N", Qt::AltModifier | Qt::ShiftModifier },
        { "Alt+è", Qt::Key_Egrave, "è", Qt::AltModifier },
        { "Alt+5", Qt::Key_5, "5", Qt::AltModifier },
    };
    int beep = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        tastoAllaFinestra(&w, c.tasto, QString::fromUtf8(c.testo), c.modificatori);
        EXPECT_EQ(w.text1->text(), QStringLiteral("Cassa"));
        EXPECT_EQ(r.beeps(), ++beep);
        EXPECT_EQ(QApplication::focusWidget(), w.text1);
    }
    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(' ').toStdString();
    EXPECT_TRUE(r.boxes().isEmpty());
}

// The characters an Italian keyboard types with AltGr, in the forms Qt gives them: they are
// typed, and nothing beeps.
TEST_F(Focus, ICaratteriDiAltGrSiScrivonoAncora)
{
    RisponditoreProva r;
    const struct {
        const char* carattere;
        Qt::Key tasto;
    } caratteri[] = {
        { "@", Qt::Key_At }, { "#", Qt::Key_NumberSign }, { "[", Qt::Key_BracketLeft },
        { "]", Qt::Key_BracketRight },
        { "€", Qt::Key(0x20ac) }, // a key with no name of its own is its character
    };
    const struct {
        const char* sistema;
        Qt::KeyboardModifiers modificatori;
    } forme[] = {
        { "X11", Qt::GroupSwitchModifier },
        { "Wayland", Qt::NoModifier },
        { "Windows", Qt::ControlModifier | Qt::AltModifier },
        { "Alt che compone", Qt::AltModifier },
    };
    QString atteso;
    for (const auto& f : forme) {
        for (const auto& c : caratteri) {
            SCOPED_TRACE(std::string(f.sistema) + ' ' + c.carattere);
            const QString testo = QString::fromUtf8(c.carattere);
            tastoAllaFinestra(&w, c.tasto, testo, f.modificatori);
            atteso += testo;
            EXPECT_EQ(w.text1->text(), atteso);
        }
    }
    // Where Alt itself composes a character, the key is the letter but the text is not.
    tastoAllaFinestra(&w, Qt::Key_E, QStringLiteral("€"), Qt::AltModifier);
    EXPECT_EQ(w.text1->text(), atteso + QStringLiteral("€"));
    EXPECT_EQ(r.beeps(), 0);
    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(' ').toStdString();
}

// Every kind of control that takes typing keeps what it holds.
TEST(FocusAlt, NessunControlloPrendeLaLetteraDiUnAltNonUsato)
{
    const auto casella = [](bool modificabile) {
        return [modificabile](QWidget* f) -> QWidget* {
            auto* c = new QComboBox(f);
            c->addItems({ QStringLiteral("Mario"), QStringLiteral("Nadia") });
            c->setEditable(modificabile);
            return c;
        };
    };
    const auto testoCasella = [](QWidget* c) { return static_cast<QComboBox*>(c)->currentText(); };
    const struct {
        const char* nome;
        std::function<QWidget*(QWidget*)> crea;
        std::function<QString(QWidget*)> contenuto;
        Qt::Key tasto = Qt::Key_N;
        const char* testo = "n";
    } casi[] = {
        { "numero", [](QWidget* f) { return new QSpinBox(f); },
            [](QWidget* c) { return static_cast<QSpinBox*>(c)->text(); }, Qt::Key_5, "5" },
        { "casella modificabile", casella(true), testoCasella },
        { "casella di scelta", casella(false), testoCasella },
        { "lista",
            [](QWidget* f) {
                auto* l = new QListWidget(f);
                l->addItems({ QStringLiteral("Mario"), QStringLiteral("Nadia") });
                l->setCurrentRow(0);
                return l;
            },
            [](QWidget* c) { return static_cast<QListWidget*>(c)->currentItem()->text(); } },
        { "testo", [](QWidget* f) { return new QPlainTextEdit(f); },
            [](QWidget* c) { return static_cast<QPlainTextEdit*>(c)->toPlainText(); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva r;
        ConControllo f(c.crea, QStringLiteral("&Registra"));
        QWidget* controllo = f.controllo;
        mostraAttiva(&f);
        f.primo->setFocus();
        QTest::keyClick(f.primo, Qt::Key_Tab);
        ASSERT_TRUE(controllo->hasFocus() || controllo->isAncestorOf(QApplication::focusWidget()));
        const QString prima = c.contenuto(controllo);
        tastoAllaFinestra(&f, c.tasto, QString::fromLatin1(c.testo), Qt::AltModifier);
        EXPECT_EQ(c.contenuto(controllo), prima);
        EXPECT_EQ(r.beeps(), 1);
    }
}

// What the Alt keys did before still happens: the access key of a button presses it, a label's
// gives the focus to its field, Alt+Down opens a list box, and a key of the main window's menu
// bar opens its menu. In a child window of the area and in a modal window alike, a key nothing
// uses beeps.
TEST(FocusAlt, ITastiAltUsatiFannoCiòCheFacevano)
{
    RisponditoreProva r;
    QMainWindow principale;
    auto* area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(800, 600);
    QMenu* varie = principale.menuBar()->addMenu(QStringLiteral("&Varie"));
    varie->addAction(QStringLiteral("&Agenda"));
    principale.menuBar()->addMenu(QStringLiteral("&Registri"))->addAction(QStringLiteral("Iva"));
    auto* m = new Maschera<QWidget>;
    auto* descrizione = new QLabel(QStringLiteral("&Descrizione"), m);
    descrizione->setBuddy(m->text3);
    auto* tipo = new QLabel(QStringLiteral("&Tipo"), m);
    auto* scelta = new QComboBox(m);
    scelta->addItems({ QStringLiteral("uno"), QStringLiteral("due") });
    tipo->setBuddy(scelta);
    for (QWidget* c : std::initializer_list<QWidget*> { descrizione, tipo, scelta })
        m->layout()->addWidget(c);
    area->addSubWindow(m);
    mostraAttiva(&principale);
    ASSERT_EQ(QApplication::focusWidget(), m->text1);

    tastoAllaFinestra(m, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu Registri stays closed";
    EXPECT_EQ(m->log, QStringList({ "text1", "Command1" }));

    tastoAllaFinestra(m, Qt::Key_D, QStringLiteral("d"), Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m->text3);
    tastoAllaFinestra(m, Qt::Key_N, QStringLiteral("n"), Qt::AltModifier);
    EXPECT_EQ(m->text3->text(), QString());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(r.beeps(), 1);

    tastoAllaFinestra(m, Qt::Key_T, QStringLiteral("t"), Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), scelta);
    tastoAllaFinestra(m, Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_TRUE(scelta->view()->isVisible()) << "Alt+Down opens the list";
    scelta->hidePopup();
    EXPECT_EQ(r.beeps(), 1);

    tastoAllaFinestra(m, Qt::Key_V, QStringLiteral("v"), Qt::AltModifier);
    QWidget* aperto = QApplication::activePopupWidget();
    EXPECT_EQ(aperto, varie) << "a key of the menu bar opens its menu";
    if (aperto) aperto->close();
    EXPECT_EQ(r.beeps(), 1);

    // A modal window: its access keys press its buttons, a key it does not use beeps.
    Maschera<QDialog> d;
    ModaleProva modale;
    modale.quandoAperta([&d](QWidget*) {
        EXPECT_EQ(QApplication::focusWidget(), d.text1);
        tastoAllaFinestra(&d, Qt::Key_N, QStringLiteral("n"), Qt::AltModifier);
        tastoAllaFinestra(&d, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
        d.reject();
    });
    MostraModale(&d);
    EXPECT_EQ(d.text1->text(), QString());
    EXPECT_EQ(d.log, QStringList({ "text1", "Command2" }));
    EXPECT_EQ(r.beeps(), 2);
    EXPECT_TRUE(r.boxes().isEmpty());
}

namespace {

// The window of the test in a child window of the main window's area, as the program shows its
// windows; its date field refuses what it holds until told otherwise.
class InArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        principale.setCentralWidget(area);
        principale.resize(800, 600);
        area->addSubWindow(w);
        focus::ImpostaPulsanti(w, w->Command1, w->Command2);
        w->valido = [this](QLineEdit* t) {
            if (t != w->text1 || accetta) return true;
            MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
            return false;
        };
        mostraAttiva(&principale);
        w->text1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->text1);
    }

    // Presses the cancel button and lets go of the mouse off it: nothing is pressed.
    void premiELasciaFuori()
    {
        QTest::mousePress(w->Command2, Qt::LeftButton);
        QTest::mouseRelease(w->Command2, Qt::LeftButton, {}, QPoint(-20, -20));
        ASSERT_EQ(QApplication::focusWidget(), w->Command2);
        ASSERT_TRUE(w->log.isEmpty()) << w->log.join(' ').toStdString();
    }

    RisponditoreProva r;
    QMainWindow principale;
    QMdiArea* area = new QMdiArea(&principale);
    Maschera<QWidget>* w = new Maschera<QWidget>;
    bool accetta = false;
};

} // namespace

// Tab and Shift+Tab at the window's ends wrap round through the frame of its child window: the
// field left is checked all the same, and one that refuses keeps the focus.
TEST_F(InArea, IlControlloCorreQuandoIlFocusGiraAgliEstremi)
{
    QTest::keyClick(w->text1, Qt::Key_Backtab);
    EXPECT_EQ(w->log, QStringList({ "text1" }));
    EXPECT_EQ(r.testi(), QStringList({ "La data inserita non è valida" }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    accetta = true;
    QTest::keyClick(w->text1, Qt::Key_Backtab);
    EXPECT_EQ(w->log, QStringList({ "text1", "text1" }));
    EXPECT_EQ(QApplication::focusWidget(), w->Command2);

    // The last control a field: Tab from it wraps to the first.
    QTest::mouseClick(w->text3, Qt::LeftButton);
    w->Command1->setEnabled(false);
    w->Command2->setEnabled(false);
    w->log.clear();
    QTest::keyClick(w->text3, Qt::Key_Tab);
    EXPECT_EQ(w->log, QStringList({ "text3" }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
}

// The check held back for the cancel button, pressed and let go of off it, runs at the next move
// of the focus whichever way it goes: Tab round the end of the window, Shift+Tab, a click.
TEST_F(InArea, IlControlloRinviatoCorreAlPassoSuccessivo)
{
    const struct {
        const char* nome;
        std::function<void(Maschera<QWidget>*)> passo;
        QWidget* dove;
    } casi[] = {
        { "Tab", [](Maschera<QWidget>* m) { QTest::keyClick(m->Command2, Qt::Key_Tab); },
            w->text1 },
        { "Maiuscolo+Tab",
            [](Maschera<QWidget>* m) { QTest::keyClick(m->Command2, Qt::Key_Backtab); },
            w->Command1 },
        { "clic", [](Maschera<QWidget>* m) { QTest::mouseClick(m->text3, Qt::LeftButton); },
            w->text3 },
    };
    accetta = true;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QTest::mouseClick(w->text2, Qt::LeftButton);
        w->log.clear();
        premiELasciaFuori();
        c.passo(w);
        EXPECT_EQ(w->log, QStringList({ "text2" }));
        EXPECT_EQ(QApplication::focusWidget(), c.dove);
    }
}

namespace {

// A window of the area whose tab strip comes first, its page "Anagrafica" holding a name field
// that refuses what it holds while told to, then "&Annulla".
struct ConSchede {
    ConSchede()
    {
        principale.setCentralWidget(area);
        principale.resize(800, 600);
        schede->addTab(pagina, QStringLiteral("Anagrafica"));
        schede->addTab(new QWidget, QStringLiteral("Note"));
        (new QVBoxLayout(pagina))->addWidget(nome);
        // After the pages, so that Tab from it wraps round onto the strip.
        annulla = new QPushButton(QStringLiteral("&Annulla"), w);
        auto* l = new QVBoxLayout(w);
        l->addWidget(schede);
        l->addWidget(annulla);
        focus::ImpostaPulsanti(w, nullptr, annulla);
        focus::SuUscita(nome, [this] {
            ++controlli;
            if (!rifiuta) return;
            MsgBox(QStringLiteral("Già registrato"), vbExclamation);
            nome->setFocus();
        });
        area->addSubWindow(w);
        mostraAttiva(&principale);
        nome->setFocus();
    }

    RisponditoreProva r;
    QMainWindow principale;
    QMdiArea* area = new QMdiArea(&principale);
    QWidget* w = new QWidget;
    QTabWidget* schede = new QTabWidget(w);
    QWidget* pagina = new QWidget;
    QLineEdit* nome = new QLineEdit(pagina);
    QPushButton* annulla = nullptr;
    int controlli = 0;
    bool rifiuta = true;
};

} // namespace

// A tab strip at the start of the window: Tab from the last control wraps round onto it, and the
// check held back for the cancel button runs.
TEST(FocusMdi, IlControlloRinviatoCorreSullaStrisciaDelleSchede)
{
    ConSchede f;
    QTest::mousePress(f.annulla, Qt::LeftButton);
    QTest::mouseRelease(f.annulla, Qt::LeftButton, {}, QPoint(-20, -20));
    ASSERT_EQ(QApplication::focusWidget(), f.annulla);
    EXPECT_EQ(f.controlli, 0);
    QTest::keyClick(f.annulla, Qt::Key_Tab);
    EXPECT_EQ(f.controlli, 1);
    EXPECT_EQ(f.r.testi(), QStringList({ "Già registrato" }));
    EXPECT_EQ(QApplication::focusWidget(), f.nome);
}

// While another window is in front the held check waits; it runs when the focus moves on in its
// own window, and is dropped only when the focus comes back into the field.
TEST_F(InArea, IlControlloRinviatoAspettaLAltraFinestra)
{
    auto* altra = new Maschera<QWidget>;
    QMdiSubWindow* s = area->addSubWindow(altra);
    s->show();
    s->move(350, 250);
    w->text1->setFocus();
    area->setActiveSubWindow(area->subWindowList().first());
    w->text1->setFocus();
    premiELasciaFuori();
    QTest::mouseClick(altra->text2, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), altra->text2);
    EXPECT_TRUE(w->log.isEmpty()) << w->log.join(' ').toStdString();
    QTest::keyClick(altra->text2, Qt::Key_Tab);
    EXPECT_TRUE(w->log.isEmpty()) << w->log.join(' ').toStdString();
    // The other window's own first field, left for this one as it opened, is checked as its
    // window is worked in again.
    EXPECT_EQ(altra->log, QStringList({ "text1", "text2" }));

    // A click on a control of the window brings it back in front and moves the focus on.
    QTest::mouseClick(w->text3, Qt::LeftButton);
    EXPECT_EQ(w->log, QStringList({ "text1" }));
    EXPECT_EQ(r.testi(), QStringList({ "La data inserita non è valida" }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    // Back into the field: the refused value is judged again, and its check refuses it still;
    // then left, it is checked as ever.
    w->log.clear();
    premiELasciaFuori();
    QTest::mouseClick(w->text1, Qt::LeftButton);
    EXPECT_EQ(r.testi().size(), 2);
    accetta = true;
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(w->log, QStringList({ "text1", "text1" }));
    EXPECT_EQ(r.testi().size(), 2);
}

// The cancel button pressed after all: the held check never runs, then or later.
TEST_F(InArea, LAnnullamentoPremutoSaltaIlControlloRinviato)
{
    premiELasciaFuori();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::keyClick(w->Command2, Qt::Key_Backtab);
    EXPECT_EQ(w->log, QStringList({ "Command2" }));
    EXPECT_TRUE(r.boxes().isEmpty());
}

// The default button prints or saves: it never acts past a check of its window, however it is
// reached (a click after the check held back for the cancel button, a click from the field, Enter
// in the refused field, the window's own call before an action of the menus).
TEST_F(InArea, LAzioneNonPassaUnControlloFallitoORinviato)
{
    // controlli: how many times the check runs; a refused field not typed into since is judged
    // again on the value refused.
    const struct {
        const char* nome;
        std::function<void()> passo;
        int controlli;
        int boxes;
    } casi[] = {
        { "clic dopo l'annullamento lasciato",
            [this] {
                premiELasciaFuori();
                QTest::mouseClick(w->Command1, Qt::LeftButton);
            },
            1, 1 },
        { "clic dal campo", [this] { QTest::mouseClick(w->Command1, Qt::LeftButton); }, 1, 1 },
        { "Invio nel campo rifiutato",
            [this] {
                QTest::keyClick(w->text1, Qt::Key_Tab);
                QTest::keyClick(w->text1, Qt::Key_Return);
            },
            2, 2 },
        { "Invio nel campo scritto", [this] { QTest::keyClick(w->text1, Qt::Key_Return); }, 1, 1 },
        { "tasto di accesso",
            [this] { tastoAllaFinestra(w, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier); }, 1,
            1 },
        { "chiesto dalla finestra",
            [this] {
                premiELasciaFuori();
                EXPECT_FALSE(focus::ControlliEseguiti(w));
            },
            1, 1 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        w->text1->setFocus();
        QTest::keyClicks(w->text1, QStringLiteral("3"));
        RisponditoreProva box;
        w->log.clear();
        c.passo();
        EXPECT_EQ(w->log, QStringList(c.controlli, QStringLiteral("text1")));
        EXPECT_EQ(box.boxes().size(), c.boxes);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
    }

    // A refusal lasts as long as its cause: once the check lets the refused value go, the press
    // leaves the field with it (its leave handler runs) and acts, with no box.
    const struct {
        const char* nome;
        std::function<void()> premi;
    } pressioni[] = {
        { "Invio", [this] { QTest::keyClick(w->text1, Qt::Key_Return); } },
        { "clic", [this] { QTest::mouseClick(w->Command1, Qt::LeftButton); } },
        { "tasto di accesso",
            [this] { tastoAllaFinestra(w, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier); } },
        { "Spazio", [this] { QTest::keyClick(w->Command1, Qt::Key_Space); } },
    };
    for (const auto& p : pressioni) {
        SCOPED_TRACE(p.nome);
        accetta = false;
        w->text1->setFocus();
        QTest::keyClicks(w->text1, QStringLiteral("3"));
        QTest::keyClick(w->text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->text1);
        accetta = true;
        w->log.clear();
        RisponditoreProva box;
        p.premi();
        EXPECT_EQ(w->log, QStringList({ "text1", "text1", "Command1" }));
        EXPECT_TRUE(box.boxes().isEmpty());
        EXPECT_TRUE(focus::ControlliEseguiti(w));
    }
}

// A refusal as Tab or Shift+Tab wraps round the window's frame keeps the focus in the field once
// the real box is gone and the window active again, whichever control the wrap was going to, and
// leaves the field as a plain Tab's refusal does: its enter handler has run again.
TEST_F(InArea, IlRifiutoAlGiroDellaCorniceTieneIlCampo)
{
    QStringList entrate;
    for (QLineEdit* t : { w->text1, w->text2, w->text3 })
        focus::SuEntrata(t, [&entrate, t] { entrate.append(t->objectName()); });
    w->text1->setObjectName("text1");
    w->text2->setObjectName("text2");
    w->text3->setObjectName("text3");
    accetta = true;
    w->valido = [](QLineEdit* t) {
        if (t->text() != QStringLiteral("31/02/2026")) return true;
        MsgBox(QStringLiteral("La data inserita non è valida"), vbExclamation);
        return false;
    };
    const struct {
        const char* nome;
        QLineEdit* campo;
        std::function<void(Maschera<QWidget>*)> passi;
    } casi[] = {
        { "Maiuscolo+Tab dal primo", w->text1,
            [](Maschera<QWidget>* m) { QTest::keyClick(m->text1, Qt::Key_Backtab); } },
        { "Tab dopo l'annullamento lasciato", w->text2,
            [](Maschera<QWidget>* m) { QTest::keyClick(m->Command2, Qt::Key_Tab); } },
        { "Maiuscolo+Tab dopo l'annullamento lasciato", w->text2,
            [](Maschera<QWidget>* m) { QTest::keyClick(m->Command2, Qt::Key_Backtab); } },
        { "Tab dall'ultimo", w->text3,
            [](Maschera<QWidget>* m) {
                m->Command1->setEnabled(false);
                m->Command2->setEnabled(false);
                QTest::keyClick(m->text3, Qt::Key_Tab);
            } },
        { "Tab semplice", w->text2,
            [](Maschera<QWidget>* m) { QTest::keyClick(m->text2, Qt::Key_Tab); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        w->Command1->setEnabled(true);
        w->Command2->setEnabled(true);
        QTest::mouseClick(c.campo, Qt::LeftButton);
        QTest::keyClicks(c.campo, QStringLiteral("31/02/2026"));
        w->log.clear();
        entrate.clear();
        if (QString(c.nome).contains("annullamento")) premiELasciaFuori();
        const QStringList testi = conBoxVero(&principale, [&] { c.passi(w); });
        QApplication::processEvents();
        EXPECT_EQ(w->log, QStringList({ c.campo->objectName() }));
        EXPECT_EQ(testi.size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), c.campo);
        EXPECT_EQ(entrate.value(entrate.size() - 1), c.campo->objectName())
            << entrate.join(' ').toStdString();
        QTest::keyClick(c.campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.campo, Qt::Key_Delete);
    }
}

// A refusal belongs to the value: a refused field left for another window is checked as its window
// is worked in again on another control, and it and a field typed into and not left are checked
// again before the default button acts, however it is pressed, one box a press; what the window
// itself sets into a field is not checked.
TEST_F(InArea, LAzioneRicontrollaIlValoreRifiutatoOCambiato)
{
    auto* altra = new Maschera<QWidget>;
    QMdiSubWindow* s = area->addSubWindow(altra);
    s->show();
    s->move(350, 250);
    area->setActiveSubWindow(area->subWindowList().first());
    const auto lasciaPerLAltra = [&] {
        QTest::keyClick(w->text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->text1);
        QTest::mouseClick(altra->text2, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), altra->text2);
        RisponditoreProva box;
        QTest::mouseClick(w->text3, Qt::LeftButton);
        EXPECT_EQ(box.boxes().size(), 1) << "checked as the window is worked in again";
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        QTest::mouseClick(w->text3, Qt::LeftButton);
    };
    const struct {
        const char* nome;
        std::function<void()> prima;
        std::function<void()> azione;
    } casi[] = {
        { "clic", lasciaPerLAltra, [this] { QTest::mouseClick(w->Command1, Qt::LeftButton); } },
        { "Invio in un altro campo", lasciaPerLAltra,
            [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); } },
        { "tasto di accesso", lasciaPerLAltra,
            [this] { tastoAllaFinestra(w, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier); } },
        { "Spazio sul pulsante",
            [&] {
                lasciaPerLAltra();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            },
            [this] { QTest::keyClick(w->Command1, Qt::Key_Space); } },
        { "Invio nel campo scritto e non lasciato",
            [this] {
                w->text1->setFocus();
                QTest::keyClicks(w->text1, QStringLiteral("3"));
            },
            [this] { QTest::keyClick(w->text1, Qt::Key_Return); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        w->text1->setFocus();
        w->log.clear();
        RisponditoreProva box;
        c.prima();
        const qsizetype prima = box.boxes().size();
        w->log.clear();
        c.azione();
        EXPECT_LE(w->log.count("text1"), 1) << w->log.join(' ').toStdString();
        EXPECT_FALSE(w->log.contains("Command1"));
        EXPECT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
    }

    // Accepted, the field lets the button act; a value the window sets is its own.
    accetta = true;
    w->log.clear();
    QTest::keyClick(w->text1, Qt::Key_Tab);
    w->text1->setText(QStringLiteral("dalla finestra"));
    w->text3->setText(QStringLiteral("dalla finestra"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->log, QStringList({ "text1", "Command1" }));
    accetta = false;
    w->log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->log, QStringList({ "Command1" }));
}

// A click on another tab of the strip leaves the field for the strip: a refusal keeps the page and
// the focus in the field; a value let go of turns the page.
TEST(FocusMdi, IlClicSuUnAltraSchedaControllaIlCampo)
{
    ConSchede f;
    QTabBar* barra = f.schede->tabBar();
    const QPoint note = barra->tabRect(1).center();
    QTest::mouseClick(barra, Qt::LeftButton, {}, note);
    EXPECT_EQ(f.r.testi(), QStringList({ QStringLiteral("Già registrato") }));
    EXPECT_EQ(f.schede->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.nome);

    f.rifiuta = false;
    QTest::mouseClick(barra, Qt::LeftButton, {}, note);
    EXPECT_EQ(f.schede->currentIndex(), 1);
    EXPECT_EQ(f.controlli, 2);
    EXPECT_EQ(f.r.boxes().size(), 1);
}

// What was typed and refused stays on screen as the tab strip is clicked, however often: the
// field's entry, clearing it as it is reached, puts nothing over it, and the page stays.
TEST(FocusMdi, UnRifiutoSullaStrisciaLasciaCiòCheFuScritto)
{
    ConSchede f;
    focus::SuEntrata(f.nome, [&f] { f.nome->clear(); });
    QTest::keyClicks(f.nome, QStringLiteral("Rossi"));
    QTabBar* barra = f.schede->tabBar();
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        EXPECT_EQ(f.r.boxes().size(), volta);
        EXPECT_EQ(f.schede->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), f.nome);
        EXPECT_EQ(f.nome->text(), QStringLiteral("Rossi"));
    }
}

// A button that takes no focus (as a toolbar's) leaves the field where it is: a field typed into is
// checked in place before it acts, and keeps the focus whether refused or let go of.
TEST_F(InArea, UnPulsanteSenzaFocoControllaIlCampoSulPosto)
{
    w->Command1->setFocusPolicy(Qt::NoFocus);
    int entrate = 0;
    focus::SuEntrata(w->text1, [&entrate] { ++entrate; });
    QTest::keyClicks(w->text1, QStringLiteral("3"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->log, QStringList({ "text1" }));
    EXPECT_EQ(r.boxes().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(entrate, 1) << "back in the field as after a plain Tab's refusal";

    accetta = true;
    QTest::keyClicks(w->text1, QStringLiteral("3"));
    w->log.clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->log, QStringList({ "text1", "Command1" }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(entrate, 1);
    w->log.clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->log, QStringList({ "Command1" }));
}

// Before an action only a field's check runs, and only on a value other than the one that last
// passed: a value the window set itself, loaded or took from a search has passed; the window
// preparing a refused field again as the focus comes back puts no empty mask over what the user
// typed, which the press judges again.
TEST_F(InArea, LaVerificaPrimaDellAzioneGuardaIlValoreChePassò)
{
    int lasciate = 0;
    w->lasciato = [&lasciate](QLineEdit*) { ++lasciate; };
    focus::SuEntrata(w->text1, [this] {
        if (!accetta) w->text1->setText(QStringLiteral("__/__/____"));
    });
    accetta = true;
    const auto invio = [this] {
        w->log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return w->log;
    };
    const QStringList solo = { "Command1" };
    const QStringList controllato = { "text1", "Command1" };

    QTest::keyClicks(w->text1, QStringLiteral("12"));
    EXPECT_EQ(invio(), controllato) << "typed and not left";
    EXPECT_EQ(lasciate, 0) << "what follows a pass on a real leave does not run before an action";
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(invio(), solo) << "passed, nothing to check again";
    QTest::keyClicks(w->text1, QStringLiteral("3"));
    QTest::keyClick(w->text1, Qt::Key_Backspace);
    EXPECT_EQ(invio(), solo) << "typed back to the value that passed";
    w->text1->setText(QStringLiteral("dalla finestra"));
    EXPECT_EQ(invio(), solo) << "set by the window";

    // Refused: the field prepared again as the focus comes back keeps what was typed, still
    // refused. Each press judges the value refused, refused again while the check refuses it; once
    // the check lets it go, the field is left with it, its leave handler and all, and the press
    // acts.
    QStringList giudicati;
    const auto valido = w->valido;
    w->valido = [&giudicati, valido](QLineEdit* t) {
        giudicati.append(t->text());
        return valido(t);
    };
    accetta = false;
    QTest::keyClicks(w->text1, QStringLiteral("4"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    ASSERT_EQ(r.boxes().size(), 1);
    ASSERT_EQ(w->text1->text(), QStringLiteral("dalla finestra4"));
    EXPECT_EQ(invio(), QStringList({ "text1" }));
    EXPECT_EQ(w->text1->text(), QStringLiteral("dalla finestra4"));
    accetta = true;
    EXPECT_EQ(invio(), QStringList({ "text1", "text1", "Command1" }));
    EXPECT_EQ(w->text1->text(), QStringLiteral("dalla finestra4"));
    EXPECT_EQ(lasciate, 1);
    EXPECT_EQ(giudicati, QStringList(4, QStringLiteral("dalla finestra4")));
    EXPECT_EQ(r.testi(), QStringList(2, QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    w->valido = valido;

    // A value the window loads, or takes from a search, ends the refusal.
    w->text1->setText(QStringLiteral("caricato"));
    EXPECT_EQ(invio(), solo);
    accetta = false;
    QTest::keyClicks(w->text1, QStringLiteral("5"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    ASSERT_EQ(r.boxes().size(), 3);
    accetta = true;
    w->text1->setText(QStringLiteral("scelto"));
    focus::Preso(w->text1);
    EXPECT_EQ(invio(), solo);
    EXPECT_EQ(r.boxes().size(), 3);
}

// An action that starts in a leave handler (a view that lists as a field is left) asks for the
// window's checks first: a field refused elsewhere keeps it from listing.
TEST_F(InArea, UnAzioneDaUnGestoreDiUscitaChiedeIControlli)
{
    QStringList elenchi;
    w->lasciato = [this, &elenchi](QLineEdit* t) {
        if (t == w->text3 && focus::ControlliEseguiti(w)) elenchi.append(t->text());
    };
    QTest::keyClicks(w->text1, QStringLiteral("31/02"));
    QTest::mouseClick(w->text3, Qt::LeftButton);
    ASSERT_EQ(r.boxes().size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), w->text1);
    // Refused, then left for another window and back into another field: checked again.
    auto* altra = new Maschera<QWidget>;
    QMdiSubWindow* s = area->addSubWindow(altra);
    s->show();
    s->move(350, 250);
    QTest::mouseClick(altra->text2, Qt::LeftButton);
    QTest::mouseClick(w->text3, Qt::LeftButton);
    EXPECT_EQ(r.boxes().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_TRUE(elenchi.isEmpty());

    accetta = true;
    QTest::keyClicks(w->text1, QStringLiteral("/2026"));
    QTest::mouseClick(w->text3, Qt::LeftButton);
    QTest::keyClicks(w->text3, QStringLiteral("x"));
    QTest::keyClick(w->text3, Qt::Key_Tab);
    EXPECT_EQ(elenchi, QStringList({ "x" }));
    EXPECT_EQ(r.boxes().size(), 2);
}

namespace {

// The ways a user presses the default button of the window from its field.
struct Pressione {
    const char* nome;
    std::function<void(Maschera<QWidget>*, QLineEdit*)> premi;
};
const Pressione kPressioni[] = {
    { "Invio", [](Maschera<QWidget>*, QLineEdit* t) { QTest::keyClick(t, Qt::Key_Return); } },
    { "clic",
        [](Maschera<QWidget>* m, QLineEdit*) { QTest::mouseClick(m->Command1, Qt::LeftButton); } },
    { "tasto di accesso",
        [](Maschera<QWidget>* m, QLineEdit*) {
            tastoAllaFinestra(m, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        } },
    { "Spazio",
        [](Maschera<QWidget>* m, QLineEdit*) { QTest::keyClick(m->Command1, Qt::Key_Space); } },
};

} // namespace

// A check whose read of an archive fails has told the failure and refuses nothing: the focus is
// back in the field, no refusal stands, and the next press or leave reads again and goes on.
TEST_F(InArea, UnaLetturaFallitaNonRifiutaNulla)
{
    bool fallisce = true;
    w->valido = [this, &fallisce](QLineEdit* t) {
        if (t != w->text1 || !fallisce) return true;
        MsgBox(QStringLiteral("ERRORE DOS"), vbCritical);
        focus::LetturaFallita();
        return false;
    };
    // The field's entry empties it: a failed read, at a press or at a leave, gives the focus back
    // without preparing it.
    int entrate = 0;
    focus::SuEntrata(w->text1, [this, &entrate] {
        ++entrate;
        w->text1->clear();
    });
    QList<Pressione> modi(std::begin(kPressioni), std::end(kPressioni));
    modi.append(
        { "Tab", [](Maschera<QWidget>*, QLineEdit* t) { QTest::keyClick(t, Qt::Key_Tab); } });
    for (const Pressione& p : std::as_const(modi)) {
        SCOPED_TRACE(p.nome);
        const bool tab = QString(p.nome) == QLatin1String("Tab");
        fallisce = true;
        w->text1->setFocus();
        QTest::keyClicks(w->text1, QStringLiteral("3"));
        const QString scritto = w->text1->text();
        w->log.clear();
        RisponditoreProva box;
        const int entratePrima = entrate;
        p.premi(w, w->text1);
        EXPECT_EQ(box.testi(), QStringList({ "ERRORE DOS" }));
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(entrate, entratePrima);
        EXPECT_EQ(w->text1->text(), scritto);
        EXPECT_FALSE(w->log.contains("Command1"));
        EXPECT_FALSE(focus::RifiutoInPiedi(w->text1));

        fallisce = false;
        w->log.clear();
        p.premi(w, w->text1);
        EXPECT_EQ(box.boxes().size(), 1) << "read again, and no refusal said again";
        EXPECT_EQ(w->log, tab ? QStringList({ "text1" }) : QStringList({ "text1", "Command1" }));
        if (tab) EXPECT_EQ(QApplication::focusWidget(), w->text2);
    }
}

// A refusal the button's work makes lasts as long as its cause: each press judges it again with
// the check the work gave, and nothing of the leave handler runs while the cause holds; given no
// check, the work itself judges it again. Once the cause is gone (the number freed), the press
// acts, the field left with its value where the work's check could tell the cause gone first.
TEST_F(InArea, UnRifiutoDelPulsanteDuraQuantoLaSuaCausa)
{
    accetta = true;
    bool occupato = true;
    bool conGiudizio = true;
    int lasciate = 0;
    w->lasciato = [&lasciate](QLineEdit*) { ++lasciate; };
    const auto libero = [&occupato] {
        if (!occupato) return true;
        MsgBox(QStringLiteral("Fattura già registrata"), vbExclamation);
        return false;
    };
    QObject::connect(w->Command1, &QPushButton::clicked, w, [&] {
        if (occupato) MsgBox(QStringLiteral("Fattura già registrata"), vbExclamation);
        if (occupato) focus::Rifiuta(w->text2, conGiudizio ? focus::Controllo(libero) : nullptr);
    });
    for (const bool con : { true, false }) {
        conGiudizio = con;
        for (const Pressione& p : kPressioni) {
            SCOPED_TRACE(std::string(p.nome) + (con ? " con il controllo" : " senza"));
            occupato = true;
            QTest::mouseClick(w->text2, Qt::LeftButton);
            QTest::keyClicks(w->text2, QStringLiteral("7"));
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), w->text2);
            ASSERT_TRUE(focus::RifiutoInPiedi(w->text2));

            RisponditoreProva box;
            lasciate = 0;
            for (int volta = 0; volta < 2; ++volta) {
                w->log.clear();
                p.premi(w, w->text2);
                EXPECT_EQ(w->log, con ? QStringList({ "text2" }) : QStringList({ "Command1" }));
                EXPECT_EQ(box.boxes().size(), volta + 1);
                EXPECT_EQ(QApplication::focusWidget(), w->text2);
            }
            EXPECT_EQ(lasciate, 0);

            occupato = false;
            w->log.clear();
            p.premi(w, w->text2);
            EXPECT_EQ(w->log,
                con ? QStringList({ "text2", "text2", "Command1" }) : QStringList({ "Command1" }));
            EXPECT_EQ(box.boxes().size(), 2);
            EXPECT_EQ(lasciate, con ? 1 : 0);
            EXPECT_FALSE(con && focus::RifiutoInPiedi(w->text2));
        }
    }
}

// What the user typed and was refused stays on screen, theirs: the field's entry, preparing it
// again as the focus goes back, puts no empty mask over it, only a whole value of the window's own
// (a proposal), which ends the refusal. Left for another control while refused (by Tab, by
// Shift+Tab round the window's start, by a click, by the button that prints taken and let go of off
// it, by a field of another window and then one of its own), the field is judged again as a press
// would judge it: refused still, nothing of its leave handler runs, so no default
// can take its place; a refusal that only the button's work can judge goes through the leave
// handler as shown, and the next press refuses it again.
TEST_F(InArea, UnRifiutoLasciaCiòCheLUtenteHaScritto)
{
    QString proposta;
    for (QLineEdit* t : { w->text1, w->text2 }) {
        focus::SuEntrata(t, [t, &proposta] {
            t->setText(proposta.isEmpty() ? QStringLiteral("__/__/____") : proposta);
        });
    }
    int lasciate = 0;
    w->lasciato = [this, &lasciate](QLineEdit* t) {
        if (t != w->text3) ++lasciate;
    };
    enum class Modo { Proprio, ConGiudizio, SenzaGiudizio };
    Modo modo = Modo::Proprio;
    auto* altra = new QLineEdit;
    area->addSubWindow(altra)->show();
    const auto occupato = [] {
        MsgBox(QStringLiteral("Numero già usato"), vbExclamation);
        return false;
    };
    QObject::connect(w->Command1, &QPushButton::clicked, w, [&] {
        if (modo == Modo::Proprio || w->text2->text() != QLatin1String("77")) return;
        occupato();
        focus::Rifiuta(w->text2, modo == Modo::ConGiudizio ? focus::Controllo(occupato) : nullptr);
    });
    const struct {
        const char* nome;
        std::function<void()> lascia;
        bool trattenuta = false; // the leave waits for the press, which never came
    } uscite[] = {
        { "Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); } },
        { "Maiuscolo+Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); } },
        { "clic altrove", [this] { QTest::mouseClick(w->text3, Qt::LeftButton); } },
        // The button that prints taken with the mouse and let go of off it: pressed nothing.
        { "OK premuto e lasciato fuori",
            [this] {
                QTest::mousePress(w->Command1, Qt::LeftButton);
                QTest::mouseRelease(w->Command1, Qt::LeftButton, {}, QPoint(-20, -20));
            },
            true },
        { "altra finestra e ritorno",
            [this, altra] {
                QTest::mouseClick(altra, Qt::LeftButton);
                QTest::mouseClick(w->text3, Qt::LeftButton);
            } },
    };
    for (const Modo m : { Modo::Proprio, Modo::ConGiudizio, Modo::SenzaGiudizio }) {
        for (const bool conProposta : { false, true }) {
            modo = m;
            SCOPED_TRACE(int(m) * 2 + int(conProposta));
            QLineEdit* campo = m == Modo::Proprio ? w->text1 : w->text2;
            proposta.clear();
            accetta = true;
            QTest::mouseClick(campo, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), campo);
            accetta = m != Modo::Proprio;
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(
                campo, m == Modo::Proprio ? QStringLiteral("31") : QStringLiteral("77"));
            const QString scritto = campo->text();
            if (conProposta) proposta = QStringLiteral("00042");
            RisponditoreProva box;
            if (m == Modo::Proprio)
                QTest::keyClick(campo, Qt::Key_Tab);
            else
                QTest::mouseClick(w->Command1, Qt::LeftButton);
            ASSERT_EQ(box.boxes().size(), 1);
            ASSERT_EQ(QApplication::focusWidget(), campo);
            if (conProposta) {
                EXPECT_EQ(campo->text(), proposta) << "a proposal takes the place of the refused";
                EXPECT_FALSE(focus::RifiutoInPiedi(campo));
                continue;
            }
            EXPECT_EQ(campo->text(), scritto);
            lasciate = 0;
            for (const auto& u : uscite) {
                SCOPED_TRACE(u.nome);
                if (QApplication::focusWidget() != campo) campo->setFocus();
                const qsizetype prima = box.boxes().size();
                u.lascia();
                EXPECT_EQ(campo->text(), scritto);
                if (m == Modo::SenzaGiudizio) {
                    EXPECT_NE(QApplication::focusWidget(), campo);
                    EXPECT_EQ(box.boxes().size(), prima);
                    EXPECT_EQ(lasciate, u.trattenuta ? 0 : 1)
                        << "left through its handler, as it shows";
                    // The press refuses it again, and the field still shows what was typed.
                    QTest::mouseClick(w->Command1, Qt::LeftButton);
                    EXPECT_EQ(box.boxes().size(), prima + 1);
                    EXPECT_EQ(QApplication::focusWidget(), campo);
                    EXPECT_EQ(campo->text(), scritto);
                    lasciate = 0;
                    continue;
                }
                EXPECT_EQ(box.boxes().size(), prima + 1) << "refused again on the way out";
                EXPECT_EQ(QApplication::focusWidget(), campo);
                EXPECT_EQ(lasciate, 0);
                EXPECT_TRUE(focus::RifiutoInPiedi(campo) || m == Modo::Proprio);
            }
        }
    }
}
