/*
 * Drives the VISPC window from the keyboard and reads the outcome from its labels. The fixture
 * adds four entries to the chart and opens the window. A test then types a description, and Enter
 * looks it up and fills the parent names and the amounts. Beeps and message boxes are captured by
 * the test responder, so a failed lookup can be told from a successful one.
 */
#include "conti/VISPC.h"
#include "conti/piano.h"
#include "conti/ricerche.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "support/azienda.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class VisualizzaPiano : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        RecPc cliente = vocePiano("Rossi Mario", "c", "00001", "00005");
        cliente.saldoiniz = -1234567;
        cliente.progdare = 2000000;
        cliente.progavere = 500;
        // Opening balance plus debits minus credits: -1234567 + 2000000 - 500 = 764933, the figure
        // the amounts test expects in Label18.
        cliente.saldo = cliente.saldoiniz + cliente.progdare - cliente.progavere;
        scriviVoce("00051", cliente);
        scriviVoce("00052", vocePiano("Bianchi forniture", "f", "00002", "00006"));
        scriviVoce("00053", vocePiano("Verdi agente", "ag", "00002", "00007"));
        RecPc strano = vocePiano("Mastro senza natura", "m", "00054");
        // The nature is overwritten with a value that is neither of the two the window has words
        // for, which the unknown-nature test relies on.
        strano.natura = QStringLiteral("x");
        scriviVoce("00054", strano);
        w = new VISPC;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w;
        AziendaScelta::TearDown();
    }

    // Types the description and presses Enter, as the user does.
    void mostra(const QString& descrizione)
    {
        w->text1->setFocus();
        w->text1->clear();
        QTest::keyClicks(w->text1, descrizione);
        QTest::keyClick(w->text1, Qt::Key_Return);
    }

    // A QPointer because Esc destroys the window: the pointer then reads null and the delete in
    // TearDown does nothing.
    QPointer<VISPC> w;
};

} // namespace

TEST_F(VisualizzaPiano, OgniLivelloMostraIlSuoMastroEIlSuoConto)
{
    struct Caso {
        const char* descrizione;
        // Either the description of the parent mastro or, for an entry that has none above it, the
        // word for its nature.
        const char* mastro;
        const char* conto; // nullptr: the "Conto:" line is hidden
    };
    // Rows with and without a conto are mixed on purpose of coverage: the line must reappear after
    // being hidden (Iva acquisti) and hide again after being shown (Ricavi).
    const Caso casi[] = {
        { "Crediti", "patrimoniale", nullptr },
        { "Costi", "economico", nullptr },
        { "Crediti clienti", "Crediti", nullptr },
        { "Iva acquisti", "Debiti", "Imposta Valore Aggiunto" },
        { "Rossi Mario", "Crediti", "Crediti clienti" },
        { "Bianchi forniture", "Debiti", "Debiti verso fornitori" },
        { "Verdi agente", "Debiti", "Agenti" },
        { "Ricavi", "economico", nullptr },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        mostra(QString::fromUtf8(c.descrizione));
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(w->Label4->text(), QString::fromUtf8(c.mastro));
        EXPECT_EQ(w->Label2->isVisible(), c.conto != nullptr);
        EXPECT_EQ(w->Label3->isVisible(), c.conto != nullptr);
        if (c.conto) EXPECT_EQ(w->Label3->text(), QString::fromUtf8(c.conto));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_F(VisualizzaPiano, ImportiRaggruppatiConIlSegnoMeno)
{
    mostra(QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->Label15->text(), QStringLiteral("-1.234.567"));
    EXPECT_EQ(w->Label16->text(), QStringLiteral("2.000.000"));
    EXPECT_EQ(w->Label17->text(), QStringLiteral("500"));
    EXPECT_EQ(w->Label18->text(), QStringLiteral("764.933"));
}

// An unknown nature empties the texts but does not touch visibility, so Label2 stays shown after a
// customer and stays hidden after a mastro.
TEST_F(VisualizzaPiano, UnMastroDiNaturaIgnotaLasciaLeRigheComeErano)
{
    mostra(QStringLiteral("Rossi Mario"));
    mostra(QStringLiteral("Mastro senza natura"));
    EXPECT_EQ(w->Label4->text(), QString());
    EXPECT_EQ(w->Label3->text(), QString());
    EXPECT_TRUE(w->Label2->isVisible());
    mostra(QStringLiteral("Crediti"));
    mostra(QStringLiteral("Mastro senza natura"));
    EXPECT_FALSE(w->Label2->isVisible());
}

TEST_F(VisualizzaPiano, UnaDescrizioneAssenteSuonaELasciaIValoriVuoti)
{
    // A valid entry is shown first, so the empty labels prove that the failed lookup clears old
    // values.
    mostra(QStringLiteral("Rossi Mario"));
    mostra(QStringLiteral("Nessuno"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    for (QLabel* l : { w->Label15, w->Label16, w->Label17, w->Label18, w->Label3, w->Label4 })
        EXPECT_EQ(l->text(), QString());
}

TEST_F(VisualizzaPiano, F5MostraSubitoLaVoceScelta)
{
    rParam.maxricerca = 5;
    ModaleProva m;
    // The handler is installed before F5 is pressed, because the search window is modal and the
    // key press returns only once it has closed.
    m.quandoAperta([](QWidget* finestra) {
        auto* r = qobject_cast<FinestraRicerca*>(finestra);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->List1->Text(), QStringLiteral("Rossi Mario"));
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Ros"));
    QTest::keyClick(w->text1, Qt::Key_F5);
    // No Enter follows the choice: picking the entry in the list both completes the description
    // and fills the labels.
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Crediti clienti"));
    rParam = RecParam();
}

TEST_F(VisualizzaPiano, EscChiudeLaFinestra)
{
    w->text1->setFocus();
    QTest::keyClick(w->text1, Qt::Key_Escape);
    // The window's destruction is a posted event and no event loop runs here, so it is delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
