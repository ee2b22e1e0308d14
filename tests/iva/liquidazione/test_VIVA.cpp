#include "iva/liquidazione/VIVA.h"

#include "liquidazione_prova.h"
#include "piattaforma/runtime.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/stampa.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Scelta {
    bool trimestrale;
    int numero; // the month, or the quarter
};

class SituazioneIva : public LiquidazioneProva {
protected:
    void SetUp() override
    {
        LiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        principale.reset();
        LiquidazioneProva::TearDown();
    }

    VIVA* apri()
    {
        menu::Clic(u"me7"_s);
        QMdiSubWindow* sotto = menu::Aperta(u"VIVA"_s);
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<VIVA*>(sotto->widget());
    }

    static void scegli(VIVA* w, Scelta p)
    {
        if (p.trimestrale) {
            w->Option2->click();
            w->trim[p.numero]->click();
        } else {
            w->Option1->click();
            w->mese[p.numero]->click();
        }
    }

    // The five rows as shown: caption and figure side by side.
    static QStringList righeMostrate(VIVA* w)
    {
        QStringList r;
        const QLabel* const didascalie[]
            = { w->label1, w->Label2, w->Label3, w->Label4, w->Label5 };
        const QLabel* const figure[] = { w->Label6, w->Label7, w->Label8, w->Label9, w->Label10 };
        for (int i = 0; i < 5; ++i) r << didascalie[i]->text() + u" "_s + figure[i]->text();
        return r;
    }

    static QStringList attese(const char* precedente, const char* acquisti, const char* vendite,
        const char* corrispettivi, const char* risultato, const char* saldo)
    {
        return { u"Saldo prec.: "_s + QString::fromUtf8(precedente),
            u"Iva acquisti: "_s + QString::fromUtf8(acquisti),
            u"Iva vendite: "_s + QString::fromUtf8(vendite),
            u"Iva corrispettivi: "_s + QString::fromUtf8(corrispettivi),
            QString::fromUtf8(risultato) + u" "_s + QString::fromUtf8(saldo) };
    }

    std::optional<MDIForm1> principale;
};

} // namespace

// Each period on one set of lines: the previous balance from the slot the buttons name,
// non-deductible and unknown purchase codes out, sales and receipts of any code in (empty and
// non-deductible included), credit notes lowering, every register together, no rounding.
TEST_F(SituazioneIva, Periodi)
{
    acquisti({ { "02", "20", 100000, 20000 }, { "02", "nd", 50000, 10000 }, { "02", "ZZ", 1, 7 },
        { "02", "", 1, 9 }, { "03", "A1", 10000, 1001, "2" }, { "02", "20", -5000, -1000, "3" },
        { "05", "20", 100, 20 }, { "06", "A1", 200, 20 } });
    vendite({ { "02", "nd", 100000, 20000 }, { "03", "", 1000, 268, "9" }, { "05", "20", 750, 150 },
        { "06", "20", 450, 90 } });
    corrispettivi({ { "02", "E1", 5000, 0 }, { "03", "a1", 1000, 100 } });
    RecSi si;
    si.creditoprec = 100000;
    si.saldo[0] = -12000;
    si.saldo[1] = 5000;
    si.saldo[3] = 100;
    si.saldo[4] = 100;
    si.saldo[5] = 0;
    scriviSi(si);
    const struct {
        Scelta periodo;
        QStringList righe;
    } casi[] = {
        { { false, 1 }, attese("100.000", "0", "0", "0", "Iva a credito:", "100.000") },
        { { false, 2 }, attese("-12.000", "19.000", "20.000", "0", "Iva a debito:", "13.000") },
        { { false, 3 }, attese("5.000", "1.001", "268", "100", "Iva a credito:", "5.633") },
        { { true, 1 }, attese("100.000", "20.001", "20.268", "100", "Iva a credito:", "99.633") },
        { { true, 2 }, attese("-12.000", "40", "240", "0", "Iva a debito:", "12.200") },
        { { true, 3 }, attese("5.000", "0", "0", "0", "Iva a credito:", "5.000") },
        { { false, 5 }, attese("100", "20", "150", "0", "Iva a debito:", "30") },
        { { false, 6 }, attese("100", "20", "90", "0", "Iva a credito:", "30") },
        { { false, 7 }, attese("0", "0", "0", "0", "Iva a credito:", "0") },
    };
    QPointer<VIVA> w = apri();
    ASSERT_TRUE(w);
    for (const auto& c : casi) {
        SCOPED_TRACE(
            (c.periodo.trimestrale ? "trimestre " : "mese ") + std::to_string(c.periodo.numero));
        scegli(w, c.periodo);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(righe(righeMostrate(w)), righe(c.righe));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// On the settlement's example March the position counts what the settlement leaves out: the
// lines of empty code, the sale of a non-deductible code, every amount unrounded.
TEST_F(SituazioneIva, MarzoDellEsempio)
{
    esempio();
    QPointer<VIVA> w = apri();
    ASSERT_TRUE(w);
    scegli(w, { false, 3 });
    QTest::keyClick(w->Command1, Qt::Key_Return);
    EXPECT_EQ(righe(righeMostrate(w)),
        righe(attese("-12.000", "230.400", "420.268", "18.187", "Iva a debito:", "220.055")));
}

// The window as it opens; the frames follow the frequency; another period leaves the figures
// until OK; Esc closes.
TEST_F(SituazioneIva, Apertura)
{
    orologio::Imposta(QDateTime(QDate(2003, 8, 4), QTime(9, 0)));
    vendite({ { "08", "20", 1000, 200 } });
    QPointer<VIVA> w = apri();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Situazione Iva"_s);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->mese[8]->isChecked());
    EXPECT_TRUE(w->trim[3]->isChecked());
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_FALSE(w->Frame3->isEnabled());
    EXPECT_EQ(righe(righeMostrate(w)), righe(attese("", "", "", "", "Iva a credito:", "")));
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);

    QTest::keyClick(w->Command1, Qt::Key_Return);
    const QStringList agosto = attese("0", "0", "200", "0", "Iva a debito:", "200");
    EXPECT_EQ(righe(righeMostrate(w)), righe(agosto));
    w->Option2->click();
    EXPECT_TRUE(w->Frame3->isEnabled());
    EXPECT_FALSE(w->Frame2->isEnabled());
    EXPECT_TRUE(w->mese[8]->isChecked());
    w->trim[1]->click();
    EXPECT_EQ(righe(righeMostrate(w)), righe(agosto));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(righe(righeMostrate(w)), righe(attese("0", "0", "0", "0", "Iva a credito:", "0")));

    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// The balances cannot be read: the reporter's box and no figure. A register read short shows
// neither its figure nor the balance.
TEST_F(SituazioneIva, LettureFallite)
{
    RecSi si;
    si.creditoprec = 5000;
    scriviSi(si);
    acquisti({ { "01", "20", 1000, 200 }, { "01", "20", 1000, 200 } });
    vendite({ { "01", "20", 1000, 200 } });
    QPointer<VIVA> w = apri();
    ASSERT_TRUE(w);
    scegli(w, { false, 1 });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_FALSE(w->Label10->text().isEmpty());

    vmx::prova::Fallisci(vmx::Chiamata::Get, u"si"_s, vmx::ASSENTE);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  447"_s));
    for (QLabel* l : { w->Label6, w->Label7, w->Label8, w->Label9, w->Label10 })
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();

    vmx::prova::Fallisci(vmx::Chiamata::Get, u"iv"_s, vmx::ASSENTE, 0);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  1448"_s));
    EXPECT_EQ(w->Label6->text(), u"5.000"_s);
    EXPECT_EQ(w->Label7->text(), u"400"_s);
    for (QLabel* l : { w->Label8, w->Label9, w->Label10 })
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();
}

// The VAT table held by another workstation longer than the program waits: a purchase whose code
// cannot be read is not taken for a code missing from the table. The failed read is told once for
// all the lines, and neither the purchases' figure nor the balance is shown.
TEST_F(SituazioneIva, UnaTabellaTenutaNonDaLaSituazione)
{
    RecSi si;
    si.creditoprec = 5000;
    scriviSi(si);
    acquisti({ { "01", "20", 1000, 200 }, { "01", "20", 1000, 200 }, { "01", "A1", 1000, 100 } });
    QPointer<VIVA> w = apri();
    ASSERT_TRUE(w);
    scegli(w, { false, 1 });
    vmx::prova::AttesaOccupato(100);
    Tenuta altra(nomeArchivio(catalogo::civa), "BEGIN EXCLUSIVE");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    altra.lascia();
    vmx::prova::Azzera();
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList { u"lettura dati/codici iva/1450"_s });
    EXPECT_EQ(w->Label6->text(), u"5.000"_s);
    for (QLabel* l : { w->Label7, w->Label8, w->Label9, w->Label10 })
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->Label7->text(), u"500"_s) << "once the other workstation lets go";
}
