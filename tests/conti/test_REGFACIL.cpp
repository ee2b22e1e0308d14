/*
 * Tests the window that edits the list of most-used sub-accounts. Test entries go straight into
 * the file with scriviUtilizzi before the window opens, the window shows those still in the chart
 * by description, and utilizziDi reads the counts back from the file after a button or key has
 * acted. So a test can compare the visible list with what is stored, on success as well as when a
 * write or delete fails. The fixture's company supplies the customers Zeta Srl and Mario Bianchi
 * and the supplier Alfa Spa.
 */
#include "conti/REGFACIL.h"
#include "conti/RICERCAF.h"
#include "conti/piano.h"
#include "conti/piuusati.h"
#include "conti/ricerca6.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

class ElencoPiuUsati : public PiuUsati {
protected:
    void TearDown() override
    {
        // Takes out the search window that the F5 test registers and the limit it sets, so neither
        // carries over to another test.
        ricerca::Imposta(QStringLiteral("ricerca6"), {});
        rParam = RecParam();
        PiuUsati::TearDown();
    }
    // Types the text into the field and leaves it for the list.
    static void scrivi(REGFACIL& w, const QString& testo)
    {
        // Focus goes in first, so the Tab or click that follows counts as leaving text1 and runs
        // its check.
        w.text1->setFocus();
        w.text1->setText(testo);
    }
};

} // namespace

TEST_F(ElencoPiuUsati, ElencaLeDescrizioniDeiContiAncoraNelPiano)
{
    scriviUtilizzi("00053", 2);
    // A count of zero still earns a line; being in the chart decides, not use.
    scriviUtilizzi("00051", 0);
    scriviUtilizzi("00099", 4); // no longer in the chart
    REGFACIL w;
    mostraAttiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Elenco sottoconti più usati"));
    EXPECT_EQ(w.List1->righe(), QStringList({ "Alfa Spa", "Zeta Srl" }));
    EXPECT_EQ(w.List1->Text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    // Leaving an account off the list does not delete its entry.
    EXPECT_EQ(utilizziDi("00099"), 4);
}

TEST_F(ElencoPiuUsati, InserisceUnContoConZeroUtilizziAlSuoPosto)
{
    scriviUtilizzi("00051", 3);
    // A pick first: what it wrote must not carry into the new entry.
    {
        RICERCAF f;
        f.List1->setCurrentRow(0);
        // Return on the line adds one use, so 3 becomes 4; the entry inserted later must start
        // from 0, not from that 4.
        QTest::keyClick(f.List1, Qt::Key_Return);
    }
    ASSERT_EQ(utilizziDi("00051"), 4);
    REGFACIL w;
    mostraAttiva(&w);

    // An empty field: nothing.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.List1->count(), 1);

    // A description that names no account: nothing, the field keeps it.
    scrivi(w, QStringLiteral("Nessuno"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.text1->text(), QStringLiteral("Nessuno"));
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(risponditore.beeps(), 1); // leaving the field

    scrivi(w, QStringLiteral("Mario Bianchi"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.List1->righe(), QStringList({ "Mario Bianchi", "Zeta Srl" }));
    EXPECT_EQ(w.text1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_EQ(utilizziDi("00052"), 0);
    EXPECT_EQ(gChiaveLetta, QStringLiteral("00052"));

    // The sub-account "Iva acquisti" passes too; an account already listed is not added again
    // and keeps its count.
    scrivi(w, QStringLiteral("Iva acquisti"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    scrivi(w, QStringLiteral("Zeta Srl"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.List1->righe(), QStringList({ "Iva acquisti", "Mario Bianchi", "Zeta Srl" }));
    EXPECT_EQ(utilizziDi("00011"), 0);
    EXPECT_EQ(utilizziDi("00051"), 4);
    EXPECT_EQ(w.text1->text(), QString());
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(ElencoPiuUsati, MastriEContiRifiutatiALUscitaEDaInserisci)
{
    REGFACIL w;
    mostraAttiva(&w);
    for (const char* nome : { "Debiti", "Debiti verso fornitori" }) {
        SCOPED_TRACE(nome);
        // The responder serves both rounds, so beeps are counted from where this one starts.
        const int prima = risponditore.beeps();
        scrivi(w, QLatin1String(nome));
        QTest::keyClick(w.text1, Qt::Key_Tab);
        EXPECT_EQ(risponditore.beeps(), prima + 1);
        EXPECT_EQ(QApplication::focusWidget(), w.text1);
        // The button alone refuses it as well.
        w.Command1_Click();
        EXPECT_EQ(w.List1->count(), 0);
        EXPECT_EQ(w.text1->text(), QLatin1String(nome));
    }
    // 00002 and 00006 are Debiti and Debiti verso fornitori, a mastro and a conto: neither got an
    // entry.
    EXPECT_EQ(utilizziDi("00002"), std::nullopt);
    EXPECT_EQ(utilizziDi("00006"), std::nullopt);
}

TEST_F(ElencoPiuUsati, EliminaSoloLaRigaScelta)
{
    scriviUtilizzi("00051", 1);
    scriviUtilizzi("00053", 1);
    REGFACIL w;
    mostraAttiva(&w);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w.List1->count(), 2);

    // Lines are in alphabetical order, not in order of number: row 0 is Alfa Spa, 00053, though
    // 00051 was written first.
    w.List1->setCurrentRow(0);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.List1->righe(), QStringList({ "Zeta Srl" }));
    EXPECT_EQ(utilizziDi("00053"), std::nullopt);
    EXPECT_EQ(utilizziDi("00051"), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(ElencoPiuUsati, UnaScritturaOCancellazioneFallitaLasciaElencoECampo)
{
    scriviUtilizzi("00051", 1);
    REGFACIL w;
    mostraAttiva(&w);

    // The error must be told with position 6001, and the screen must stay in step with the file:
    // no new line, and the text kept for another try.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ff"), 9);
    scrivi(w, QStringLiteral("Alfa Spa"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("6001")));
    EXPECT_EQ(w.List1->righe(), QStringList({ "Zeta Srl" }));
    EXPECT_EQ(w.text1->text(), QStringLiteral("Alfa Spa"));
    EXPECT_EQ(utilizziDi("00053"), std::nullopt);

    // The same holds for a delete, told with 6002: line and count stay.
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("ff"), 9);
    w.List1->setCurrentRow(0);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("6002")));
    EXPECT_EQ(w.List1->righe(), QStringList({ "Zeta Srl" }));
    EXPECT_EQ(utilizziDi("00051"), 1);
}

TEST_F(ElencoPiuUsati, EscChiude)
{
    // The window is made on the heap because closing with Esc deletes it; the QPointer turns null
    // once the deferred delete has run.
    auto* w = new REGFACIL;
    QPointer<REGFACIL> guardia(w);
    mostraAttiva(w);
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
}

TEST_F(ElencoPiuUsati, F5NelCampoApreIConti)
{
    rParam.maxricerca = 30;
    ricerca::Imposta(QStringLiteral("ricerca6"), [] { return new ricerca6; });
    REGFACIL w;
    mostraAttiva(&w);
    w.text1->setFocus();
    QTest::keyClicks(w.text1, QStringLiteral("Iva"));
    ModaleProva m;
    // The action is set before F5 is pressed, as the key press does not return until the search
    // window closes. That window gets the typed text as its key, and Return on the line it
    // proposes puts the description into text1.
    m.quandoAperta([](QWidget* f) {
        auto* r = qobject_cast<FinestraRicerca*>(f);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(gChiaveRicerca, QStringLiteral("Iva"));
        EXPECT_EQ(r->List1->Text(), QStringLiteral("Iva acquisti"));
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    QTest::keyClick(w.text1, Qt::Key_F5);
    EXPECT_EQ(w.text1->text(), QStringLiteral("Iva acquisti"));
}

// A line removed leaves none chosen: a second "Elimina" only beeps and deletes nothing.
TEST_F(ElencoPiuUsati, DopoLEliminazioneNessunaRigaEScelta)
{
    scriviUtilizzi("00051", 1);
    scriviUtilizzi("00053", 1);
    scriviUtilizzi("00052", 1);
    REGFACIL w;
    mostraAttiva(&w);
    tastiera::tabFino(w.List1);
    tastiera::tasto(Qt::Key_Down);
    tastiera::tasto(Qt::Key_Up);
    ASSERT_EQ(w.List1->Text(), QStringLiteral("Alfa Spa"));
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(w.List1->righe(), QStringList({ "Mario Bianchi", "Zeta Srl" }));
    EXPECT_EQ(w.List1->Text(), QString());
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w.List1->count(), 2);
    // The second press must not have touched the lines that moved up.
    EXPECT_EQ(utilizziDi("00052"), 1);
    EXPECT_EQ(utilizziDi("00051"), 1);
    EXPECT_EQ(utilizziDi("00053"), std::nullopt);
}

// The list entered by Tab outlines nothing: the first Down chooses the first line, and
// "&Elimina" takes out that one.
TEST_F(ElencoPiuUsati, IlPrimoGiuScegliELaPrimaRigaEdEliminaQuella)
{
    scriviUtilizzi("00011", 1);
    scriviUtilizzi("00012", 1);
    REGFACIL w;
    mostraAttiva(&w);
    tastiera::tabFino(w.List1);
    // A current line here, even one not chosen, would let Down move on to the second instead of
    // choosing the first.
    EXPECT_EQ(w.List1->currentItem(), nullptr);
    tastiera::tasto(Qt::Key_Down);
    ASSERT_EQ(w.List1->Text(), QStringLiteral("Iva acquisti"));
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(w.List1->righe(), QStringList({ "Iva vendite" }));
    EXPECT_EQ(utilizziDi("00011"), std::nullopt);
    EXPECT_EQ(utilizziDi("00012"), 1);
    EXPECT_EQ(risponditore.beeps(), 0);
}
