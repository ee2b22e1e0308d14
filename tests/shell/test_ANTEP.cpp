/*
 * Follows the print preview window through its life: loaded on demand by Istanza(), found or not
 * by Caricata(), shown by Mostra(), which answers whether the document was printed. A document is
 * first written on the window's surface, and the user's part is handed over before Mostra() is
 * called, because that call returns only when the window has closed. What was printed is judged by
 * the PDF files left in the temporary home folder. The window and the parameters are shared by the
 * whole program, so the fixture clears both after each test.
 */
#include "archivio/catalogo.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/spin.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Fixture without a company or archives: the preview needs just the clock, the parameters and
// somewhere to print.
class Anteprima : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed time ends up in the name of the printed file, which becomes
        // "Prova_20260114-093000.pdf".
        orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30)));
        // Has to be set before the window is loaded, since the zoom is read at that moment and not
        // again.
        rParam.zoom = QStringLiteral("80");
        gRighePagina = 65;
    }
    void TearDown() override
    {
        // A direct print leaves the window loaded, and the next test would then inherit its zoom.
        // Deleting a null pointer is harmless when it has already gone.
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rParam = RecParam();
        orologio::Ripristina();
    }

    // What a report does: a document of `pagine` pages, previewed or printed at once.
    static void documento(int pagine, bool anteprima)
    {
        // Loads the window if there is none, otherwise writes on the one already loaded.
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        // The preview is switched on before the document starts. A direct print leaves it off and
        // confirms that after the end.
        if (anteprima) vs.Anteprima(true);
        vs.Azione(VsPrinter::InizioDoc);
        vs.NomeDocumento(QStringLiteral("Prova"));
        for (int n = 1; n <= pagine; ++n) {
            // The first page exists from the start of the document, so three pages need two page
            // breaks.
            if (n > 1) vs.Azione(VsPrinter::NuovaPagina);
            vs.RigaTesto(QStringLiteral("pagina %1").arg(n));
        }
        vs.Azione(VsPrinter::FineDoc);
        if (!anteprima) vs.Anteprima(false);
    }
    static ANTEP* antep(QWidget* w) { return qobject_cast<ANTEP*>(w); }
    static void clic(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    CasaProvvisoria casa;
    ModaleProva modale;
};

} // namespace

TEST_F(Anteprima, UnaStampaDirettaLasciaLaFinestraCaricataUnaAnteprimaLaScarica)
{
    ASSERT_EQ(ANTEP::Caricata(), nullptr);
    documento(1, false);
    ANTEP* prima = ANTEP::Caricata();
    ASSERT_NE(prima, nullptr);
    EXPECT_FALSE(prima->isVisible());
    EXPECT_EQ(prima->Label3->text(), QStringLiteral("80"));
    EXPECT_EQ(casa.pdf().size(), 1);

    // The parameters change the zoom: the window left loaded keeps the one it was loaded with.
    rParam.zoom = QStringLiteral("120");
    // Filled while the window is open, because closing it destroys the labels they are read from.
    QString titolo, zoomMostrato;
    modale.quandoAperta([&](QWidget* w) {
        titolo = w->windowTitle();
        zoomMostrato = antep(w)->Label3->text();
        clic(antep(w)->Command3);
    });
    documento(2, true);
    // The preview reused the window left by the direct print. The address is compared before
    // Mostra(), after which that window no longer exists.
    EXPECT_EQ(&ANTEP::Istanza(), prima);
    EXPECT_FALSE(ANTEP::Mostra());
    EXPECT_EQ(titolo, QStringLiteral("Anteprima di stampa"));
    EXPECT_EQ(zoomMostrato, QStringLiteral("80"));
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_EQ(casa.pdf().size(), 1) << "Annulla prints nothing";

    // A newly loaded window, so it picks up the zoom of 120 and starts again from page 1 with the
    // preview off.
    ANTEP& terza = ANTEP::Istanza();
    EXPECT_EQ(terza.Label3->text(), QStringLiteral("120"));
    EXPECT_EQ(terza.vsPrinter->Zoom(), 120);
    EXPECT_EQ(terza.Label1->text(), QStringLiteral("1"));
    EXPECT_FALSE(terza.vsPrinter->Anteprima());
}

TEST_F(Anteprima, LoZoomCambiaDiCinqueERestaFraDieciEQuattrocento)
{
    // Each click moves by 5 and stops at the limits: 15 goes to 10 and stays there, 395 goes to
    // 400 and stays there, and 100 passes through 95 and 100 to end at 105.
    const struct {
        const char* parametro;
        int giu, su;
        const char* mostrato;
    } casi[] = {
        { "80", 3, 0, "65" },
        { "15", 2, 0, "10" },
        { "395", 0, 2, "400" },
        { "100", 1, 2, "105" },
        { "", 0, 0, "100" }, // a parameter record never saved keeps the surface's zoom
        { "tanto", 0, 0, "100" },
    };
    for (const auto& c : casi) {
        rParam.zoom = QString::fromLatin1(c.parametro);
        ANTEP& a = ANTEP::Istanza();
        mostraAttiva(&a);
        for (int i = 0; i < c.giu; ++i) clic(a.Spin2->giu());
        for (int i = 0; i < c.su; ++i) clic(a.Spin2->su());
        EXPECT_EQ(a.Label3->text(), QString::fromLatin1(c.mostrato)) << c.parametro;
        EXPECT_EQ(a.vsPrinter->Zoom(), a.Label3->text().toInt()) << c.parametro;
        // Closes the window so that the next case loads a new one with its own parameter.
        clic(a.Command3);
        ASSERT_EQ(ANTEP::Caricata(), nullptr);
    }
}

TEST_F(Anteprima, LoZoomColMouseAggiornaLEtichetta)
{
    ANTEP& a = ANTEP::Istanza();
    mostraAttiva(&a);
    QWidget* vista = a.vsPrinter->viewport();
    const QPointF punto(vista->width() / 2.0, vista->height() / 2.0);
    // An angle of 120 is one notch of the wheel. With Ctrl held it takes the zoom from 80 to 90,
    // twice the step of the buttons.
    QWheelEvent rotella(punto, vista->mapToGlobal(punto), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &rotella);
    EXPECT_EQ(a.vsPrinter->Zoom(), 90);
    EXPECT_EQ(a.Label3->text(), QStringLiteral("90"));
}

TEST_F(Anteprima, IlContatoreSfogliaLePagineDelDocumento)
{
    documento(3, true);
    QStringList etichette;
    QList<int> pagine;
    modale.quandoAperta([&](QWidget* w) {
        ANTEP* a = antep(w);
        // Three steps forward in a document of three pages: the last one stays on page 3, and the
        // step back then gives 2.
        for (QToolButton* b : { a->Spin->su(), a->Spin->su(), a->Spin->su(), a->Spin->giu() }) {
            clic(b);
            etichette.append(a->Label1->text());
            pagine.append(a->vsPrinter->Pagina());
        }
        clic(a->Command3);
    });
    EXPECT_FALSE(ANTEP::Mostra());
    EXPECT_EQ(etichette, QStringList({ "2", "3", "3", "2" }));
    EXPECT_EQ(pagine, QList<int>({ 2, 3, 3, 2 }));
}

TEST_F(Anteprima, StampaStampaIlDocumentoEChiude)
{
    documento(3, true);
    modale.quandoAperta([](QWidget* w) { clic(antep(w)->Command1); });
    EXPECT_TRUE(ANTEP::Mostra());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    ASSERT_EQ(casa.pdf(), QStringList({ "Prova_20260114-093000.pdf" }));
    EXPECT_EQ(paginePdf(casa.percorso() + QStringLiteral("/Prova_20260114-093000.pdf")).size(), 3);
}

TEST_F(Anteprima, StampanteStampaSullaStampanteScelta)
{
    const QString file = casa.percorso() + QStringLiteral("/scelto.pdf");
    documento(2, true);
    modale.quandoAperta([](QWidget* w) { clic(antep(w)->Command2); });
    // Accepts the printer dialog and redirects the chosen printer to a file, whose name shows that
    // this printer was used and not the default one.
    modale.sceglieStampante(true, [&](QPrinter* p) { p->setOutputFileName(file); });
    EXPECT_TRUE(ANTEP::Mostra());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_EQ(casa.pdf(), QStringList({ "scelto.pdf" }));
    EXPECT_EQ(paginePdf(file).size(), 2);
}

// The preview reports a document that never reached a printer, whichever way it closed.
TEST_F(Anteprima, SenzaStampaLAnteprimaRiferisceNonStampato)
{
    const std::function<void(QWidget*)> chiusure[] = {
        [](QWidget* w) { clic(antep(w)->Command3); }, [](QWidget* w) { w->close(); },
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](QWidget* w) { clic(antep(w)->Command2); }, // the printer dialog is cancelled
    };
    // Matters to the last of the four ways, where the cancelled printer dialog must close the
    // preview too.
    modale.sceglieStampante(false);
    int n = 0;
    for (const auto& chiusura : chiusure) {
        documento(1, true);
        // Both start with the value that fails, so a window that never opened cannot pass.
        bool eraVisibile = false;
        bool restaVisibile = true;
        modale.quandoAperta([&](QWidget* w) {
            eraVisibile = w->isVisible();
            chiusura(w);
            restaVisibile = w->isVisible();
        });
        EXPECT_FALSE(ANTEP::Mostra()) << n;
        EXPECT_TRUE(eraVisibile) << n;
        EXPECT_FALSE(restaVisibile) << n;
        EXPECT_EQ(ANTEP::Caricata(), nullptr) << n;
        ++n;
    }
    EXPECT_TRUE(casa.pdf().isEmpty());
}

TEST_F(Anteprima, LaSuperficieRiempieLaFinestraConMarginiUguali)
{
    ANTEP& a = ANTEP::Istanza();
    mostraAttiva(&a);
    a.resize(800, 600);
    // At 15 twips to the pixel, 1770 is 118 pixels and 120 is 8. In a window of 800 by 600 the
    // surface starts at (118, 8) and measures 674 by 584, leaving 8 pixels on the right and below.
    EXPECT_EQ(a.vsPrinter->geometry(),
        QRect(TwipsInPixel(1770), TwipsInPixel(120), TwipsInPixel(800 * 15 - 1770 - 120),
            TwipsInPixel(600 * 15 - 240)));
    const QRect prima = a.vsPrinter->geometry();
    // The same sums would give a negative size here: 1800 - 1890 across and 210 - 240 down.
    a.resize(120, 14); // too small for the surface: it keeps its size
    EXPECT_EQ(a.vsPrinter->geometry(), prima);
}

TEST_F(Anteprima, UnaStampaFallitaDallAnteprimaRiferisceNonStampato)
{
    RisponditoreProva risponditore;
    documento(1, true);
    // The PDF is written under the home folder, so a folder that does not exist makes the print
    // fail. It is changed after the document is ready, leaving the print itself as the step that
    // fails.
    qputenv("HOME", (casa.percorso() + QStringLiteral("/manca")).toUtf8());
    modale.quandoAperta([](QWidget* w) { clic(antep(w)->Command1); });
    EXPECT_FALSE(ANTEP::Mostra());
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.startsWith(QStringLiteral("Impossibile scrivere")));
}
