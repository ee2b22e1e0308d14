#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/sessione.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

const QString kDomanda = QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Zelvo");

} // namespace

// A running session: the start-up done and the sample company chosen.
class FineSessione : public ProvaShell {
protected:
    void SetUp() override
    {
        ProvaShell::SetUp();
        // Set before MDIForm_Load, which opens the company choice during start-up and needs an
        // answer there.
        modali.quandoAperta([](QWidget* w) { qobject_cast<SCELTA*>(w)->Command1->click(); });
        f.MDIForm_Load();
        ASSERT_EQ(gCodAzienda, QStringLiteral("AB"));
        // A known content, so that a case can tell whether the shut-down rewrote the file: "prima"
        // remains after a No.
        scriviFile(www(), "prima\r\n");
    }

    QString www() const { return inst.cartella() + QStringLiteral("www"); }

    // Ends the program through the shut-down confirmation; false when it did not end.
    bool esce(const std::function<void()>& uscita)
    {
        try {
            uscita();
        } catch (const FineProgramma& fine) {
            // Only FineProgramma is caught; any other exception fails the test.
            EXPECT_EQ(fine.codice, 0);
            return true;
        }
        return false;
    }

    void archiviChiusi()
    {
        for (qint32 h : { hDataz, hCiva, hCt, hPc, hPr }) EXPECT_FALSE(aperto(h)) << h;
    }
    void archiviAperti()
    {
        for (qint32 h : { hDataz, hCiva, hCt, hPc, hPr }) EXPECT_TRUE(aperto(h)) << h;
    }

    QMdiSubWindow* apriFiglia()
    {
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("Figlia"));
        QMdiSubWindow* s = f.area()->addSubWindow(w);
        s->show();
        return s;
    }

    MDIForm1 f;
};

TEST_F(FineSessione, ConLaSolaFinestraPrincipaleEsceSenzaDomande)
{
    EXPECT_TRUE(esce([this] { f.Esci(); }));
    EXPECT_TRUE(risposte.boxes().isEmpty());
    EXPECT_EQ(risposte.beeps(), 0);
    archiviChiusi();
    EXPECT_EQ(leggiFile(www()), QByteArray("Azienda di prova\r\n"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FineSessione, ConUnAltraFinestraChiede)
{
    apriFiglia();
    risposte.rispondi(vbNo);
    EXPECT_FALSE(esce([this] { f.Esci(); }));
    // The sequence also fixes the order: the beep comes before the question.
    EXPECT_EQ(risposte.sequenza(), (QStringList { RisponditoreProva::kBeep, kDomanda }));
    EXPECT_EQ(risposte.ultimo().stile, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Zelvo"));
    archiviAperti();
    EXPECT_EQ(leggiFile(www()), QByteArray("prima\r\n"));

    risposte.rispondi(vbYes);
    EXPECT_TRUE(esce([this] { f.Esci(); }));
    archiviChiusi();
    EXPECT_EQ(leggiFile(www()), QByteArray("Azienda di prova\r\n"));
}

TEST_F(FineSessione, ChiudereLaFinestraPrincipale)
{
    // A top-level window outside the MDI area counts as another open window too.
    QWidget altra;
    altra.setWindowTitle(QStringLiteral("Altra"));
    altra.show();
    risposte.rispondi(vbNo);
    EXPECT_FALSE(esce([this] { f.close(); }));
    EXPECT_TRUE(f.isVisible()) << "No keeps the main window open";
    archiviAperti();

    // Hiding it is enough to bring the count back to one. The list of texts below then still holds
    // just the question answered with No.
    altra.hide();
    EXPECT_TRUE(esce([this] { f.close(); }));
    EXPECT_EQ(risposte.testi(), QStringList { kDomanda }) << "one window left: no question";
    archiviChiusi();
    EXPECT_EQ(leggiFile(www()), QByteArray("Azienda di prova\r\n"));
}

TEST_F(FineSessione, WwwPrendeLaRagioneSocialeInRDataz)
{
    // A window that read another registry record into rDataz leaves its name for the next start.
    rDataz.ragsoc = QStringLiteral("Azienda AAAAAAAAA");
    EXPECT_TRUE(esce([this] { f.Esci(); }));
    EXPECT_EQ(leggiFile(www()), QByteArray("Azienda AAAAAAAAA\r\n"));
}

TEST_F(FineSessione, UnaChiusuraFallitaESegnalataELeAltreSeguono)
{
    // Makes the close of civa alone fail, with status 14. The failure is reported, yet the other
    // four archives are closed, www is written and the program ends.
    vmx::prova::Fallisci(vmx::Chiamata::Close, QStringLiteral("civa"), 14);
    EXPECT_TRUE(esce([this] { f.Esci(); }));
    EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("chiusura file/codici iva/86") });
    for (qint32 h : { hDataz, hCt, hPc, hPr }) EXPECT_FALSE(aperto(h)) << h;
    EXPECT_EQ(leggiFile(www()), QByteArray("Azienda di prova\r\n"));
}

TEST_F(FineSessione, WwwNonScrivibileNonFermaLaFine)
{
    // A directory under the same name makes the write fail without touching permissions. The
    // failure is silent: no box appears and the end goes on.
    QFile::remove(www());
    ASSERT_TRUE(QDir().mkdir(www()));
    EXPECT_TRUE(esce([this] { f.Esci(); }));
    EXPECT_TRUE(risposte.boxes().isEmpty());
    archiviChiusi();
}

TEST_F(FineSessione, FinestreVisibili)
{
    // Traces the count step by step: 1 for the main window, 2 with the child, still 2 when it is
    // minimised, 1 once it is hidden.
    EXPECT_EQ(FinestreVisibili(), 1);
    QMdiSubWindow* figlia = apriFiglia();
    EXPECT_EQ(FinestreVisibili(), 2);
    figlia->showMinimized();
    EXPECT_EQ(FinestreVisibili(), 2) << "a minimised window is open";
    figlia->hide();
    EXPECT_EQ(FinestreVisibili(), 1) << "loaded but hidden";

    QWidget altra;
    altra.show();
    EXPECT_EQ(FinestreVisibili(), 2);
    QMenu menu;
    menu.addAction(QStringLiteral("voce"));
    menu.popup(QPoint(10, 10));
    // The menu is a visible top-level widget as well, so the count has to leave pop-ups out: the
    // main window and altra make 2.
    EXPECT_EQ(FinestreVisibili(), 2) << "a pop-up menu is no window";
    menu.hide();
    altra.hide();
    f.hide();
    EXPECT_EQ(FinestreVisibili(), 0);
}
