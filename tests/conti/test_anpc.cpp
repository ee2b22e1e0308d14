/*
 * Exercises deletion of chart entries through the anpc window and its confirmation dialog, anpc1.
 * A description is entered, "&Elimina" checks it and either refuses with a box or opens the
 * dialog, and "SI" repeats the checks before the entry goes. The fixture supplies entries that are
 * refused for different reasons and a small mastro, conto and sottoconto tree that can be removed
 * only from the bottom up. Closing the window merely hides it, so a test can show the same object
 * again and carry on.
 */
#include "conti/anpc.h"
#include "conti/anpc1.h"
#include "conti/piano.h"
#include "conti/ricerche.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "support/azienda.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class AnnullaVoce : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // A number this low is refused as predefined although the entry was written by the test,
        // while those from 00051 up are not.
        scriviVoce("00049", vocePiano("Quarantanove", "s", "00004", "00010"));
        RecPc pareggio = vocePiano("Con movimenti a pareggio", "s", "00004", "00010");
        // Debits and credits cancel out (100 - 100 = 0), so the refusal must come from the totals
        // themselves and not from a net balance.
        pareggio.progdare = pareggio.progavere = 100;
        scriviVoce("00051", pareggio);
        // The next three entries form a chain: 00052 is the mastro, 00053 a conto under it and
        // 00054 a sottoconto under both. Each parent is refused while something below it exists.
        scriviVoce("00052", vocePiano("Mastro nuovo", "m", "00052"));
        scriviVoce("00053", vocePiano("Conto nuovo", "cc", "00052", "00053"));
        scriviVoce("00054", vocePiano("Sottoconto nuovo", "s", "00052", "00053"));
        scriviVoce("00055", vocePiano("Rossi Mario", "c", "00001", "00005"));
        scriviVoce("00056", vocePiano("Bianchi forniture", "f", "00002", "00006"));
        w = new anpc;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w;
        AziendaScelta::TearDown();
    }

    // Types the description, then presses "&Elimina"; conferma, when given, answers anpc1.
    void elimina(const QString& descrizione, std::function<void(anpc1*)> conferma = {})
    {
        w->text1->setFocus();
        w->text1->setText(descrizione);
        // Must exist before the click, since the dialog is modal and the click does not return
        // until it has been answered. Without conferma no handler is set, which suits the cases
        // where no dialog is expected.
        ModaleProva m;
        if (conferma)
            m.quandoAperta([&](QWidget* f) {
                auto* c = qobject_cast<anpc1*>(f);
                ASSERT_NE(c, nullptr);
                conferma(c);
            });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    static void si(anpc1* c) { QTest::mouseClick(c->Command1, Qt::LeftButton); }

    // A plain pointer is enough: closing hides the window without destroying it, so TearDown still
    // owns it.
    anpc* w = nullptr;
};

} // namespace

TEST_F(AnnullaVoce, RifiutiDellAnnullamento)
{
    const QString predefinito = QStringLiteral("Un conto predefinito non può essere annullato");
    const QString valori
        = QStringLiteral("Non può essere annullato - Valori contabili già registrati");
    const QString figli = QStringLiteral(
        "Non può essere annullato - Risultano registrati conti o sottoconti associati");
    struct Caso {
        const char* descrizione;
        QString messaggio;
        // The title differs in case: capitals for the predefined and posted-values refusals,
        // "Attenzione" for the one about children.
        const char* titolo;
    };
    const Caso casi[] = {
        { "Crediti clienti", predefinito, "ATTENZIONE" },
        { "Quarantanove", predefinito, "ATTENZIONE" },
        { "Con movimenti a pareggio", valori, "ATTENZIONE" },
        { "Mastro nuovo", figli, "Attenzione" },
        { "Conto nuovo", figli, "Attenzione" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        RisponditoreProva box;
        elimina(QString::fromUtf8(c.descrizione));
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.sequenza().first(), RisponditoreProva::kBeep);
        EXPECT_EQ(box.ultimo().prompt, c.messaggio);
        EXPECT_EQ(box.ultimo().titolo, QLatin1String(c.titolo));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
        // A refusal leaves the window open and the entry in the chart, where its number can still
        // be found by description.
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(numeroDi(QString::fromUtf8(c.descrizione)).isEmpty());
    }
}

// The order of the first three names matters: the conto is free only once its sottoconto is gone,
// and the mastro only once the conto is gone too.
TEST_F(AnnullaVoce, DalSottocontoAlMastroUnoAllaVolta)
{
    for (const char* d :
        { "Sottoconto nuovo", "Conto nuovo", "Mastro nuovo", "Rossi Mario", "Bianchi forniture" }) {
        SCOPED_TRACE(d);
        // A completed deletion hides the window, so it is shown again for the next name.
        w->show();
        elimina(QString::fromUtf8(d), [d](anpc1* c) {
            EXPECT_EQ(c->Label2->text(), QString::fromUtf8(d));
            // The focus starts on the button that declines, so an unthinking Enter deletes
            // nothing.
            EXPECT_EQ(QApplication::focusWidget(), c->Command2);
            si(c);
        });
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(numeroDi(QString::fromUtf8(d)), QString());
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // The counter reads 50 after five entries numbered above it have been deleted.
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
}

TEST_F(AnnullaVoce, NoEInvioNonAnnullanoNulla)
{
    elimina(QStringLiteral("Sottoconto nuovo"),
        [](anpc1* c) { QTest::mouseClick(c->Command2, Qt::LeftButton); });
    EXPECT_FALSE(w->isVisible());
    // Declining closes the main window as well as the dialog, so it has to be shown again for the
    // second attempt.
    w->show();
    elimina(QStringLiteral("Sottoconto nuovo"),
        [](anpc1* c) { QTest::keyClick(c->Command2, Qt::Key_Return); });
    EXPECT_EQ(numeroDi(QStringLiteral("Sottoconto nuovo")), QStringLiteral("00054"));
}

// Both halves change the chart while the dialog is open, after the first checks have passed. The
// refusal can therefore come only from the checks made again on "SI".
TEST_F(AnnullaVoce, IControlliSiRifannoAlMomentoDelSi)
{
    elimina(QStringLiteral("Sottoconto nuovo"), [](anpc1* c) {
        // A posting arrives while the confirmation is on screen.
        RecPc r = *voce(QStringLiteral("00054"));
        r.progdare = 10;
        r.saldo = 10;
        ASSERT_EQ(VmxPut(hPc, QStringLiteral("00054"), r, 2), 0);
        si(c);
    });
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Non può essere annullato - Valori contabili già registrati"));
    EXPECT_EQ(numeroDi(QStringLiteral("Sottoconto nuovo")), QStringLiteral("00054"));

    w->show();
    // The sottoconto is removed directly from the archive so that the conto has no children when
    // "&Elimina" looks. Entry 00057, filed under 00053, then arrives behind the dialog.
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00054")), 0);
    elimina(QStringLiteral("Conto nuovo"), [](anpc1* c) {
        scriviVoce("00057", vocePiano("Arrivato ora", "s", "00052", "00053"));
        si(c);
    });
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral(
            "Non può essere annullato - Risultano registrati conti o sottoconti associati"));
    EXPECT_EQ(numeroDi(QStringLiteral("Conto nuovo")), QStringLiteral("00053"));
}

TEST_F(AnnullaVoce, LasciareIlCampoControllaLaVoce)
{
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Crediti"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Un conto predefinito non può essere annullato"));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    // Children are counted only by "&Elimina".
    w->text1->setText(QStringLiteral("Mastro nuovo"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    // Still the one box from "Crediti": the mastro has children, yet leaving the field accepts it.
    EXPECT_EQ(risponditore.boxes().size(), 1);

    w->text1->setFocus();
    w->text1->setText(QStringLiteral("Nessuno"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.boxes().size(), 1);
    // A name not in the chart gives a beep without a box, and the focus returns to the field.
    EXPECT_EQ(risponditore.sequenza().last(), RisponditoreProva::kBeep);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
}

TEST_F(AnnullaVoce, F5EdEscLascianoIlCampoVuotoESuonano)
{
    rParam.maxricerca = 5;
    w->text1->setFocus();
    ModaleProva m;
    m.quandoAperta([](QWidget* f) {
        // Esc goes to the search list, so it closes the search and not the anpc window, which is
        // checked to be visible below.
        QTest::keyClick(qobject_cast<FinestraRicerca*>(f)->List1, Qt::Key_Escape);
    });
    QTest::keyClick(w->text1, Qt::Key_F5);
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(risponditore.beeps(), 1);
    // Asks the window for its own focus child, which does not depend on the window being active
    // again after the modal one closes.
    EXPECT_EQ(w->focusWidget(), w->text1);
    EXPECT_TRUE(w->isVisible());
    rParam = RecParam();
}

TEST_F(AnnullaVoce, LaFinestraSiChiudeSenzaAnnullareNulla)
{
    const std::function<void()> modi[] = {
        [this] { QTest::keyClick(w->text1, Qt::Key_Escape); },
        [this] { QTest::mouseClick(w->Command2, Qt::LeftButton); },
        [this] {
            // With an empty description "&Elimina" simply closes the window, with no dialog to
            // answer.
            w->text1->clear();
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        },
    };
    for (const auto& chiudi : modi) {
        w->show();
        w->text1->setFocus();
        w->text1->setText(QStringLiteral("Sottoconto nuovo"));
        chiudi();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(numeroDi(QStringLiteral("Sottoconto nuovo")), QStringLiteral("00054"));
}

// The chart held by another workstation when "SI" is pressed: the entry, which cannot be read
// again under its lock, is told and stays.
TEST_F(AnnullaVoce, UnaVoceCheNonSiRileggeNonSiCancella)
{
    vmx::prova::AttesaOccupato(100);
    tastiera::scrivi(QStringLiteral("Sottoconto nuovo"));
    ModaleProva m;
    m.quandoAperta([](QWidget* f) {
        auto* c = qobject_cast<anpc1*>(f);
        ASSERT_NE(c, nullptr);
        // The lock is taken only once the dialog is open, so the first checks can still read the
        // chart. It lasts until the handler returns, covering the click on "SI" and leaving the
        // archive readable for the final check.
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
    });
    tastiera::alt(Qt::Key_E);
    // Puts the archive's test settings back before the outcome is read, so the shortened wait does
    // not reach later tests.
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/3432") });
    EXPECT_EQ(numeroDi(QStringLiteral("Sottoconto nuovo")), QStringLiteral("00054"));
}

// A name its check refuses does not keep the window open: a click on "&Annulla" or Alt+A closes
// it at once, with the name neither checked again nor the refusal repeated.
TEST_F(AnnullaVoce, AnnullaChiudeSenzaRicontrollareIlNome)
{
    const std::function<void(anpc*)> modi[] = {
        [](anpc* f) { QTest::mouseClick(f->Command2, Qt::LeftButton); },
        [](anpc*) { tastiera::alt(Qt::Key_A); },
    };
    for (const auto& annulla : modi) {
        anpc f;
        mostraAttiva(&f);
        ASSERT_EQ(tastiera::fuoco(), f.text1);
        tastiera::campo(QStringLiteral("Crediti clienti"));
        ASSERT_EQ(tastiera::fuoco(), f.text1);
        const qsizetype boxes = risponditore.boxes().size();
        // Makes sure the name really was refused on leaving the field; otherwise an unchanged
        // count after closing would prove nothing.
        ASSERT_GT(boxes, 0);
        annulla(&f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(risponditore.boxes().size(), boxes);
    }
    EXPECT_FALSE(numeroDi(QStringLiteral("Crediti clienti")).isEmpty());
}
