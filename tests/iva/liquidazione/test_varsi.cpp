#include "iva/liquidazione/varsi.h"

#include "iva/liquidazione/LIQIVA.h"
#include "iva/liquidazione/LIQIVASR.h"
#include "iva/liquidazione/saldiiva.h"
#include "liquidazione_prova.h"
#include "piattaforma/controlli/campi.h"
#include "shell/menu.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Every slot a different value, so that a change of the wrong one shows.
RecSi saldiDiProva()
{
    RecSi si;
    for (int n = 0; n < 12; ++n) si.saldo[n] = 1000 * (n + 1);
    si.creditoprec = 77000;
    return si;
}

class VariazioneSaldo : public StampaLiquidazioneProva {
protected:
    void SetUp() override
    {
        StampaLiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        scriviSi(saldiDiProva());
    }

    // Opens the window from its menu item and hands it to `azione` while it is shown.
    void apri(std::function<void(varsi*)> azione)
    {
        modale.quandoAperta([azione](QWidget* w) {
            auto* v = qobject_cast<varsi*>(w);
            ASSERT_NE(v, nullptr);
            azione(v);
        });
        menu::Clic(u"VARSIASFAGFSGA"_s);
    }

    static void ok(varsi* v) { QTest::mouseClick(v->Command1, Qt::LeftButton); }

    static RecSi conCasella(int casella, double valore)
    {
        RecSi si = saldiDiProva();
        saldiiva::Imposta(si, casella, valore);
        return si;
    }
};

} // namespace

// The window as it opens in November: "Mensile", "Novembre" and " 4°" in the disabled quarter
// box, no amount; the period boxes.
TEST_F(VariazioneSaldo, Apertura)
{
    orologio::Imposta(QDateTime(QDate(2001, 11, 30), QTime(9, 0)));
    bool vista = false;
    apri([&](varsi* v) {
        vista = true;
        EXPECT_EQ(v->windowTitle(), u"Variazione saldo liquidazione iva"_s);
        EXPECT_TRUE(v->Option1->isChecked());
        EXPECT_TRUE(v->mese[11]->isChecked());
        EXPECT_EQ(v->mese[11]->text(), u"Novembre"_s);
        EXPECT_TRUE(v->trim[4]->isChecked());
        EXPECT_EQ(v->trim[4]->text(), u" 4°"_s);
        EXPECT_FALSE(v->Frame3->isEnabled());
        EXPECT_TRUE(v->Frame2->isEnabled());
        EXPECT_TRUE(v->TEXT1->text().isEmpty());
        EXPECT_EQ(v->Command1->text(), u"OK"_s);
        EXPECT_EQ(v->Command2->text(), u"&Annulla"_s);
        v->Option2->click();
        EXPECT_TRUE(v->Frame3->isEnabled());
        EXPECT_FALSE(v->Frame2->isEnabled());
        EXPECT_TRUE(v->mese[11]->isChecked());
        // Enter presses nothing, Esc cancels.
        digita(v->TEXT1, "5");
        QTest::keyClick(v->TEXT1, Qt::Key_Return);
        EXPECT_TRUE(v->isVisible());
        QTest::keyClick(v->TEXT1, Qt::Key_Escape);
        EXPECT_FALSE(v->isVisible());
    });
    EXPECT_TRUE(vista);
    EXPECT_EQ(leggiSi(), saldiDiProva());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// The slot "OK" changes: the month's under "Mensile", the quarter's under "Trimestrale" whatever
// month is chosen; every other value written back as it was.
TEST_F(VariazioneSaldo, CambiaUnaSolaCasella)
{
    const struct {
        bool trimestrale;
        int mese;
        int trimestre;
        const char* importo;
        int casella;
        double valore;
    } casi[] = {
        { false, 3, 4, "250000", 3, 250000 },
        { true, 3, 4, "-1.500.000", 4, -1500000 },
        { true, 12, 1, "-7", 1, -7 },
        { false, 12, 1, "0", 12, 0 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella);
        scriviSi(saldiDiProva());
        bool chiusa = false;
        apri([&](varsi* v) {
            v->mese[c.mese]->click();
            v->trim[c.trimestre]->setChecked(true);
            if (c.trimestrale) v->Option2->click();
            digita(v->TEXT1, c.importo);
            risponditore.rispondi(vbYes);
            ok(v);
            chiusa = !v->isVisible();
        });
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(leggiSi(), conCasella(c.casella, c.valore));
        ASSERT_FALSE(risponditore.boxes().isEmpty());
        const BoxRegistrato& domanda = risponditore.ultimo();
        EXPECT_EQ(domanda.prompt, u"Variare il saldo iva con il valore inserito?"_s);
        EXPECT_EQ(domanda.stile, 292);
        EXPECT_EQ(domanda.titolo, u"Attenzione"_s);
    }
    EXPECT_EQ(risponditore.boxes().size(), 4) << "one question each, no message after";
}

// From the keyboard, in November: Tab and Shift+Tab enter an option group at the option chosen,
// and an arrow key moves round the group choosing as it goes; "OK" changes the slot chosen.
TEST_F(VariazioneSaldo, MesiETrimestriDallaTastiera)
{
    using namespace tastiera;
    orologio::Imposta(QDateTime(QDate(2001, 11, 30), QTime(9, 0)));
    const struct {
        const char* nome;
        std::function<void(varsi*)> scelta;
        int casella;
    } casi[] = {
        { "febbraio",
            [](varsi* v) {
                tab();
                EXPECT_EQ(fuoco(), v->mese[11]);
                for (int i = 0; i < 3; ++i) tasto(Qt::Key_Down);
                EXPECT_EQ(fuoco(), v->mese[2]);
            },
            2 },
        { "indietro",
            [](varsi* v) {
                tab(2);
                EXPECT_EQ(fuoco(), v->TEXT1);
                tasto(Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_EQ(fuoco(), v->mese[11]);
                tasto(Qt::Key_Left);
                EXPECT_EQ(fuoco(), v->mese[10]);
            },
            10 },
        { "trimestre",
            [](varsi* v) {
                tasto(Qt::Key_Down);
                EXPECT_EQ(fuoco(), v->Option2);
                EXPECT_TRUE(v->Frame3->isEnabled()) << "as a click on it";
                tab();
                EXPECT_EQ(fuoco(), v->trim[4]);
                tasto(Qt::Key_Up);
                EXPECT_EQ(fuoco(), v->trim[3]);
            },
            3 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scriviSi(saldiDiProva());
        apri([&](varsi* v) {
            ASSERT_EQ(fuoco(), v->Option1);
            c.scelta(v);
            tabFino(v->TEXT1);
            campo(QStringLiteral("250000"));
            EXPECT_EQ(fuoco(), v->Command1);
            risponditore.rispondi(vbYes);
            tasto(Qt::Key_Space);
        });
        EXPECT_EQ(leggiSi(), conCasella(c.casella, 250000));
    }
}

// An amount typed; Enter on "OK" and on "&Annulla", each reached with Tab, presses neither:
// nothing asked, nothing written, the window open. Space on "OK" asks, and Yes writes.
TEST_F(VariazioneSaldo, InvioNonPremeNessunPulsante)
{
    using namespace tastiera;
    orologio::Imposta(QDateTime(QDate(2001, 11, 30), QTime(9, 0)));
    bool vista = false;
    apri([&](varsi* v) {
        vista = true;
        ASSERT_EQ(fuoco(), v->Option1);
        tabFino(v->TEXT1);
        tastiera::scrivi(QStringLiteral("250000"));
        EXPECT_EQ(invioSuiPulsanti(v, { v->Command1, v->Command2 }), 0);
        EXPECT_TRUE(risponditore.sequenza().isEmpty()) << righe(risponditore.sequenza());
        EXPECT_EQ(leggiSi(), saldiDiProva());
        tasto(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(fuoco(), v->Command1);
        risponditore.rispondi(vbYes);
        tasto(Qt::Key_Space);
    });
    EXPECT_TRUE(vista);
    EXPECT_EQ(
        risponditore.testi(), QStringList { u"Variare il saldo iva con il valore inserito?"_s });
    EXPECT_EQ(leggiSi(), conCasella(11, 250000));
}

// No keeps the window with its choices; "&Annulla" closes it; neither writes.
TEST_F(VariazioneSaldo, NoEAnnullaNonScrivono)
{
    apri([&](varsi* v) {
        v->mese[3]->click();
        digita(v->TEXT1, "-5000");
        risponditore.rispondi(vbNo);
        ok(v);
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->mese[3]->isChecked());
        EXPECT_EQ(v->TEXT1->Value(), -5000);
        QTest::mouseClick(v->Command2, Qt::LeftButton);
        EXPECT_FALSE(v->isVisible());
    });
    EXPECT_EQ(leggiSi(), saldiDiProva());
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

// An empty amount: a beep and the focus in the field, no question, nothing written.
TEST_F(VariazioneSaldo, ImportoVuoto)
{
    apri([&](varsi* v) {
        ok(v);
        EXPECT_EQ(risponditore.beeps(), 1);
        EXPECT_TRUE(risponditore.boxes().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), v->TEXT1);
        EXPECT_TRUE(v->isVisible());
    });
    EXPECT_EQ(leggiSi(), saldiDiProva());
}

// The balances cannot be read or rewritten: the reporter's box, nothing written, the window
// open with what the user chose and typed.
TEST_F(VariazioneSaldo, LetturaEScritturaFallite)
{
    const struct {
        vmx::Chiamata chiamata;
        const char* posizione;
    } casi[] = {
        { vmx::Chiamata::Get, "Posizione:  994" },
        { vmx::Chiamata::Put, "Posizione:  1000" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.posizione);
        const qsizetype prima = risponditore.boxes().size();
        apri([&](varsi* v) {
            v->Option2->click();
            v->trim[2]->click();
            digita(v->TEXT1, "123");
            risponditore.rispondi(vbYes);
            vmx::prova::Fallisci(c.chiamata, u"si"_s, vmx::ASSENTE);
            ok(v);
            vmx::prova::Azzera();
            EXPECT_TRUE(v->isVisible());
            EXPECT_TRUE(v->Option2->isChecked());
            EXPECT_TRUE(v->trim[2]->isChecked());
            EXPECT_EQ(v->TEXT1->Value(), 123);
        });
        ASSERT_EQ(risponditore.boxes().size(), prima + 2) << righe(risponditore.testi());
        EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
        EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QString::fromLatin1(c.posizione)));
        EXPECT_EQ(leggiSi(), saldiDiProva());
    }
}

// While another window is shown the guard refuses and nothing opens.
TEST_F(VariazioneSaldo, GuardiaConAltraFinestra)
{
    ASSERT_TRUE(apriDalMenu<LIQIVASR>(u"me6bb"_s));
    menu::Clic(u"VARSIASFAGFSGA"_s);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        u"Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta"_s);
    EXPECT_EQ(risponditore.ultimo().titolo, u"Zelvo"_s);
    EXPECT_TRUE(modale.finestre().isEmpty());
}

// A balance set here is where the next settlement of the following month starts, the
// single-register one and the periodic one alike.
TEST_F(VariazioneSaldo, IlSaldoVariatoApreLaLiquidazioneSeguente)
{
    apri([&](varsi* v) {
        v->mese[4]->click();
        digita(v->TEXT1, "-345.000");
        risponditore.rispondi(vbYes);
        ok(v);
    });
    ASSERT_EQ(leggiSi(), conCasella(4, -345000));
    const QString attesa = u"Debito precedente :"_s + u"345.000"_s.rightJustified(15);

    auto* sr = apriDalMenu<LIQIVASR>(u"me6bb"_s);
    ASSERT_TRUE(sr);
    sr->mese[5]->click();
    QTest::mouseClick(sr->Command1, Qt::LeftButton);
    EXPECT_TRUE(documento().contains(attesa)) << righe(documento());

    auto* lq = apriDalMenu<LIQIVA>(u"me5"_s);
    ASSERT_TRUE(lq);
    lq->mese[5]->click();
    QTest::mouseClick(lq->Command1, Qt::LeftButton);
    EXPECT_TRUE(documento().contains(attesa)) << righe(documento());
    EXPECT_EQ(risponditore.boxes().size(), 1) << righe(risponditore.testi());
}

// The other workstation stores the previous-year credit and another slot, as a final periodic
// settlement does, while this one asks to change May: the change waits for its lock, and every
// value survives.
TEST_F(VariazioneSaldo, DueStazioni)
{
    const QString via = gPercorsoDati + u"via"_s;
    QProcessEnvironment env;
    env.insert(u"ZELVO_FIGLIO_DATI"_s, gPercorsoDati);
    env.insert(u"ZELVO_FIGLIO_ANNO"_s, gAnnoLavoro);
    env.insert(u"ZELVO_FIGLIO_VIA"_s, via);
    auto figlio = avviaFiglio(u"LiquidazioneFiglio.*"_s, env);
    bool bloccato = false;
    apri([&](varsi* v) {
        v->mese[5]->click();
        digita(v->TEXT1, "98765");
        QFile(via).open(QIODevice::WriteOnly);
        bloccato = attendiRiga(figlio.get(), "BLOCCATO");
        risponditore.rispondi(vbYes);
        ok(v);
    });
    EXPECT_TRUE(bloccato);
    EXPECT_TRUE(figlioRiuscito(*figlio));
    RecSi attesi = conCasella(5, 98765);
    attesi.creditoprec = 424242;
    attesi.saldo[2] = 777;
    EXPECT_EQ(leggiSi(), attesi);
}
