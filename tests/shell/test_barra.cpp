/*
 * Clicks the toolbar of a real main window and checks which buttons show, which windows they open
 * and which message boxes follow. The fixture builds and shows an MDIForm1 for one test and holds
 * a RisponditoreProva, from which the tests read boxes, texts and beeps. Some tests replace the
 * function that makes a window of a given name, then clear the replacement, because it is not tied
 * to the fixture's life. The company code and PATH are global too, so the tests that change them
 * put the old value back.
 */
#include "archivio/globali.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/runtime.h"
#include "shell/MDIForm1.h"
#include "shell/barra.h"
#include "shell/menu.h"
#include "shell/moduli.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <utility>

namespace {

class Barra : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Wide enough that no button goes into the toolbar's overflow.
        f.resize(1600, 600);
        mostraAttiva(&f);
    }
    void TearDown() override
    {
        // No event loop runs once the test body is over, so the deletions that closing has posted
        // are sent by hand; otherwise the closed windows would wait until the main window itself
        // goes.
        f.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds the action by object name, so the keys are case-sensitive: "P20" is a button, "p20"
    // gives null.
    QAction* pulsante(const QString& chiave) const
    {
        return f.Toolbar1->findChild<QAction*>(chiave);
    }

    // A failed ASSERT leaves this function and not the calling test, which runs on with its own
    // checks after the failure is recorded.
    void clic(const QString& chiave)
    {
        // The toolbar lays out the buttons that appeared when it next handles its events.
        QCoreApplication::processEvents();
        // The mouse goes to the widget the toolbar made for the action. Triggering the action
        // instead would also work on a hidden button and prove less.
        QWidget* b = f.Toolbar1->widgetForAction(pulsante(chiave));
        ASSERT_NE(b, nullptr) << chiave.toStdString();
        ASSERT_TRUE(b->isVisible()) << chiave.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The window the user works in: the agenda, beside the main window, when it is open, else
    // the active window of the area.
    QWidget* attiva() const
    {
        // Asked first because the area knows nothing of the agenda and would still name its own
        // active window.
        if (QWidget* a = menu::ApertaAParte(QStringLiteral("AGENDA"))) return a;
        QMdiSubWindow* s = f.area()->activeSubWindow();
        return s ? s->widget() : nullptr;
    }

    // Declared before r, so the window is built first and outlives the answering object.
    MDIForm1 f;
    RisponditoreProva r;
};

// Kept in toolbar order: visibili() collects in this order, so its result can be compared with the
// whole list.
const QStringList kPrimaNota = { "pn1", "pn2", "pn3", "pn4", "pn5", "pn6", "pn7", "pn8", "pn9" };

} // namespace

TEST_F(Barra, IPulsantiConIloroSuggerimenti)
{
    QStringList pulsanti;
    for (QAction* a : f.Toolbar1->actions()) {
        // One string for each action: a separator gives "|", a hidden button its name, its tooltip
        // and a mark, as in "pn1 Movimento generico (nascosto)".
        pulsanti.append(a->isSeparator()
                ? QStringLiteral("|")
                : a->objectName() + ' ' + a->toolTip() + (a->isVisible() ? "" : " (nascosto)"));
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(pulsanti,
        QStringList({ "p4 Esci", "p5 Parametri", "p6 Foglio elettronico", "p7 Estratto conto",
            "p8 Cerca cliente/fornitore", "p9 Agenda", "p10 Calcolatrice",
            "P20 Struttura piano dei conti", "p11 Disponi finestre", "|", "pn Prima nota",
            "pn1 Movimento generico (nascosto)", "pn2 Fattura vendita (nascosto)",
            "pn3 Fattura acquisto (nascosto)", "pn4 Nota credito cliente (nascosto)",
            "pn5 Nota credito fornitore (nascosto)", "pn6 Incasso fattura (nascosto)",
            "pn7 Pagamento fattura (nascosto)", "pn8 Corrispettivo (nascosto)",
            "pn9 Causale automatizzata (nascosto)" }));
}

// The main buttons show icons of the installed theme that say what they do; the prima nota's
// document buttons show their short names.
TEST_F(Barra, IPulsantiHannoLeIconeDelTema)
{
    QStringList icone;
    for (QAction* a : f.Toolbar1->actions()) {
        if (a->isSeparator()) continue;
        // An icon must be absent or come from the theme by name: one loaded from a picture would
        // have pixels but no name, and fail here.
        EXPECT_EQ(a->icon().isNull(), a->icon().name().isEmpty()) << a->objectName().toStdString();
        icone << a->objectName() + ' ' + (a->icon().isNull() ? a->text() : a->icon().name());
    }
    EXPECT_EQ(icone,
        QStringList({ "p4 application-exit", "p5 configure", "p6 x-office-spreadsheet",
            "p7 view-financial-account", "p8 edit-find", "p9 view-calendar-agenda",
            "p10 accessories-calculator", "P20 view-list-tree", "p11 window-duplicate",
            "pn document-edit", "pn1 MG", "pn2 FV", "pn3 FA", "pn4 NCC", "pn5 NCF", "pn6 IF",
            "pn7 PF", "pn8 C", "pn9 CA" }));
}

TEST_F(Barra, PrimaNotaMostraENascondeIPulsantiDellaPrimaNota)
{
    // Reads the button widgets and not the actions, after the pending events, since the layout
    // follows the action's change later.
    const auto visibili = [this] {
        QCoreApplication::processEvents();
        QStringList v;
        for (const QString& k : kPrimaNota) {
            if (f.Toolbar1->widgetForAction(pulsante(k))->isVisible()) v.append(k);
        }
        return v;
    };
    clic("pn");
    EXPECT_EQ(visibili(), kPrimaNota);
    EXPECT_TRUE(pulsante("pn")->isChecked());
    clic("pn");
    EXPECT_TRUE(visibili().isEmpty());
    EXPECT_FALSE(pulsante("pn")->isChecked());
    clic("pn");
    EXPECT_EQ(visibili(), kPrimaNota);
    EXPECT_TRUE(pulsante("pn")->isChecked());
}

TEST_F(Barra, OgniPulsanteApreLaSuaFinestraSenzaClessidra)
{
    struct Caso {
        const char* chiave;
        const char* finestra;
    };
    const Caso casi[] = {
        { "p5", "Parges" },
        { "p6", "Foglio" },
        { "p7", "vec" },
        { "p8", "TROVA" },
        { "p9", "AGENDA" },
        { "P20", "LISTAPC" },
        { "pn1", "MCMG" },
        { "pn2", "mcfv" },
        { "pn3", "MCFA" },
        { "pn4", "mccv" },
        { "pn5", "mcca" },
        { "pn6", "MCIF" },
        { "pn7", "MCPF" },
        { "pn8", "mcco" },
        { "pn9", "MCXX" },
    };
    // The parameters window and the agenda read the installation's archives, the causal entry
    // the causals of the company chosen.
    Installazione inst;
    // Sets the new code and hands back the old one in a single step, for the restore at the end.
    const QString codice = std::exchange(gCodAzienda, QStringLiteral("AB"));
    clic("pn");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        // Starts as true, so a button that never reaches the factory fails the check below instead
        // of passing unnoticed.
        bool clessidra = true;
        const QString nome = QLatin1String(c.finestra);
        // Notes the cursor at the moment of loading, then removes itself before calling Crea.
        // Without that removal Crea would come back to this function and the real window would not
        // be built.
        moduli::prova::ImpostaFabbrica(nome, [&] {
            clessidra = QApplication::overrideCursor() != nullptr;
            moduli::prova::ImpostaFabbrica(nome, {});
            return moduli::Crea(nome);
        });
        clic(QLatin1String(c.chiave));
        ASSERT_NE(attiva(), nullptr);
        EXPECT_EQ(attiva()->objectName(), nome);
        EXPECT_EQ(attiva()->windowTitle(), moduli::Titolo(nome));
        EXPECT_FALSE(clessidra);
        f.area()->closeAllSubWindows();
        if (QWidget* a = menu::ApertaAParte(QStringLiteral("AGENDA"))) a->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    gCodAzienda = codice;
    EXPECT_TRUE(r.boxes().isEmpty());
}

TEST_F(Barra, UnErroreDietroUnPulsanteNonSiVede)
{
    // The return type is spelled out because a body that just throws would be deduced as void,
    // which does not fit a function returning QWidget*.
    moduli::prova::ImpostaFabbrica(
        QStringLiteral("Parges"), []() -> QWidget* { throw ErroreRuntime(7); });
    clic("p5");
    moduli::prova::ImpostaFabbrica(QStringLiteral("Parges"), {});
    EXPECT_TRUE(r.boxes().isEmpty());
    EXPECT_TRUE(f.area()->subWindowList().isEmpty());

    // A journal-entry button runs the menu item's handler, trap included.
    moduli::prova::ImpostaFabbrica(
        QStringLiteral("MCMG"), []() -> QWidget* { throw ErroreRuntime(7); });
    clic("pn");
    clic("pn1");
    moduli::prova::ImpostaFabbrica(QStringLiteral("MCMG"), {});
    // The single text is that of pn1: the error behind p5 has left no box in the same object.
    EXPECT_EQ(r.testi(), QStringList({ QStringLiteral("Impossibile caricare il modulo.  7") }));
}

TEST_F(Barra, EsciChiedeConUnaFinestraAperta)
{
    menu::Clic("mbb1");
    // The answer is queued before the click, because the box is asked and answered while the click
    // is handled.
    r.rispondi(vbNo);
    clic("p4");
    EXPECT_EQ(r.sequenza(),
        QStringList({ RisponditoreProva::kBeep,
            QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Zelvo") }));
    EXPECT_EQ(r.ultimo().stile, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Barra, DisponiFinestreLeMetteACascata)
{
    for (const char* voce : { "mbb1", "mbb2", "mbb4" }) menu::Clic(QLatin1String(voce));
    // Puts the three windows on one spot, so the different corners found afterwards can come from
    // the button alone.
    for (QMdiSubWindow* s : f.area()->subWindowList()) s->move(0, 0);
    clic("p11");
    QList<QPoint> angoli;
    for (QMdiSubWindow* s : f.area()->subWindowList(QMdiArea::StackingOrder))
        angoli.append(s->pos());
    ASSERT_EQ(angoli.size(), 3);
    EXPECT_LT(angoli[0].x(), angoli[1].x());
    EXPECT_LT(angoli[0].y(), angoli[1].y());
    EXPECT_LT(angoli[1].y(), angoli[2].y());
}

TEST_F(Barra, LaCalcolatriceEIlPrimoProgrammaTrovatoSulPercorso)
{
    QTemporaryDir cartella;
    // Writes an executable script that leaves an empty marker beside itself when run: "kcalc"
    // creates "kcalc.avviata".
    const auto programma = [&](const QString& nome) {
        QFile f(cartella.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\n")
                    .arg(cartella.filePath(nome + QStringLiteral(".avviata")))
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    const QByteArray percorso = qgetenv("PATH");
    // The folder replaces the whole path, so calculators installed on the machine cannot be found.
    // The scripts still run, as they name their shell in full and use a built-in command.
    qputenv("PATH", cartella.path().toUtf8());

    // None on the path: nothing happens.
    clic("p10");
    EXPECT_TRUE(r.boxes().isEmpty());

    // xcalc is created first but kcalc must win, so the choice follows the button's own order of
    // preference.
    programma(QStringLiteral("xcalc"));
    programma(QStringLiteral("kcalc"));
    clic("p10");
    qputenv("PATH", percorso);
    // Started without waiting: the calculator runs on its own.
    for (int i = 0; i < 1000 && !QFileInfo::exists(cartella.filePath("kcalc.avviata")); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(QFileInfo::exists(cartella.filePath("kcalc.avviata")));
    EXPECT_FALSE(QFileInfo::exists(cartella.filePath("xcalc.avviata")));
    EXPECT_TRUE(r.boxes().isEmpty());
}

TEST_F(Barra, IlSuggerimentoF5StaNelSecondoPannello)
{
    MostraSuggerimentoF5();
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
    CancellaSuggerimentoF5();
    EXPECT_EQ(f.Pannello(2), QString());
}

TEST_F(Barra, IlDoppioClicSuQualunquePannelloMostraIlCodiceAzienda)
{
    const QString codice = gCodAzienda;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Odd panels are tried with "AB" and even ones with an empty code, where the prompt ends
        // after the colon and blank.
        gCodAzienda = n % 2 ? QStringLiteral("AB") : QString();
        // A fresh object for each panel keeps the count at one box per double click.
        RisponditoreProva box;
        QTest::mouseDClick(f.StatusBar1->pannello(n), Qt::LeftButton);
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.ultimo().prompt, QStringLiteral("Codice azienda: ") + gCodAzienda);
        EXPECT_EQ(box.ultimo().stile, vbInformation);
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Zelvo"));
    }
    gCodAzienda = codice;
}
