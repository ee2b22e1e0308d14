/*
 * Exercises the window that takes a generic movement in euro, converts it to lire and only then
 * saves it. The window moves between two states: in euro, Converti is enabled and Registra is not;
 * after conversion it is the reverse, until a successful save brings the euro state back. Tests
 * type rows through the controls, convert, register and then read the grids and the mc and tt
 * archives. The rate is the global gCambioEuro, and the last test checks the result against the
 * same movement typed in lire in MCMG.
 */
#include "archivi.h"
#include "finestra.h"

#include "archivio/globali.h"
#include "piattaforma/controlli/spin.h"
#include "primanota/generici/MCMG3.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

class FinestraMCMG3 : public AziendaScelta {
protected:
    void SetUp() override
    {
        // The date, the mask and the rate are set before the window is created, so that it opens
        // with them in place.
        AziendaScelta::SetUp();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        gCambioEuro = 1936.27;
        w = new MCMG3;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // A test may already have deleted the window; w is then null and the delete does nothing.
        // The global rate goes back to 1 so that later tests do not inherit this one.
        delete w.data();
        gCambioEuro = 1;
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Real clicks rather than direct calls to the handlers: a disabled button ignores them, which
    // is part of what the tests check.
    void converti() { QTest::mouseClick(w->Command2, Qt::LeftButton); }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    void pagina(bool su)
    {
        QTest::mouseClick(su ? w->Spin1->su() : w->Spin1->giu(), Qt::LeftButton);
    }
    // Types a row with its amounts as the user writes them, in euro or in lire.
    void riga(int r, const char* conto, const char* dare, const char* avere)
    {
        digita(w->conto[r], QString::fromUtf8(conto));
        digita(w->dare[r], QString::fromLatin1(dare));
        digita(w->avere[r], QString::fromLatin1(avere));
    }
    // True only in the euro state: two decimals on both amounts of the 20 visible rows, Converti
    // enabled and Registra disabled.
    bool inEuro() const
    {
        for (int r = 0; r < 20; ++r) {
            if (w->dare[r]->decimali() != 2 || w->avere[r]->decimali() != 2) return false;
        }
        return w->Command2->isEnabled() && !w->Command1->isEnabled();
    }

    QPointer<MCMG3> w;
};

TEST_F(FinestraMCMG3, SiApreInEuroConRegistraSpento)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione movimento generico in Euro"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Converti in Lire"));
    EXPECT_TRUE(inEuro());
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // Registra does nothing until the amounts are converted.
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    // The rows balance at 10 against 10 and the date is filled in, so only the disabled button can
    // be stopping the save. The click and the Alt+R shortcut are both tried.
    riga(0, "Iva acquisti", "10", "");
    riga(1, "Iva vendite", "", "10");
    const QStringList prima = istantanea();
    registra();
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(istantanea() == prima);
    converti();
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
}

// Each amount becomes Int(euro × rate + 0.5) lire, on every page.
TEST_F(FinestraMCMG3, LaConversioneArrotondaOgniImportoAlleLire)
{
    struct Caso {
        const char* euro;
        double lire;
    };
    // At 1936.27, 10,00 gives 19362.7, and adding 0.5 and truncating makes 19363. 50,00 gives
    // exactly 96813.5 and goes up to 96814, while 0,01 gives 19.36 and goes down to 19.
    const Caso casi[] = { { "10,00", 19363 }, { "0,01", 19 }, { "50,00", 96814 },
        { "1.000,50", 1937238 }, { "0,26", 503 } };
    for (int r = 0; r < 5; ++r) riga(r, "Iva acquisti", casi[r].euro, "");
    EXPECT_EQ(w->dare[0]->text(), QStringLiteral("10,00"));
    // Typed without moving to another field, so lascia is called before the grid is read.
    digita(w->avere[4], QStringLiteral("2,5"));
    lascia(w);
    EXPECT_EQ(w->GrigliaAvere[4], 2.5);
    // Two pages on, unseen when the button is pressed.
    pagina(true);
    pagina(true);
    riga(5, "Iva vendite", "", "10,00");
    pagina(false);
    pagina(false);
    converti();
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(casi[r].euro);
        EXPECT_EQ(w->dare[r]->Value(), casi[r].lire);
        EXPECT_EQ(w->GrigliaDare[r], casi[r].lire);
    }
    EXPECT_EQ(w->dare[0]->text(), QStringLiteral("19.363"));
    // 2.5 × 1936.27 is 4840.675, rounded to 4841.
    EXPECT_EQ(w->avere[4]->Value(), 4841);
    // An amount left empty stays blank after conversion instead of turning into a zero.
    EXPECT_EQ(w->avere[0]->text(), QString());
    // Row 5 of the third page is grid index 2 × 20 + 5 = 45, so the conversion works on the whole
    // grid and not just on the visible controls.
    EXPECT_EQ(w->GrigliaAvere[45], 19363);
    pagina(true);
    pagina(true);
    EXPECT_EQ(w->avere[5]->text(), QStringLiteral("19.363"));
    EXPECT_EQ(w->avere[5]->decimali(), 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(FinestraMCMG3, ConCambioZeroLaConversioneArrotondaSoltanto)
{
    // Changed after the window was built and still effective, so the rate is read at conversion.
    // Zero means no multiplication: 10,50 + 0.5 truncates to 11 and 0,49 + 0.5 to 0.
    gCambioEuro = 0;
    riga(0, "Iva acquisti", "10,50", "");
    riga(1, "Iva acquisti", "0,49", "");
    converti();
    EXPECT_EQ(w->GrigliaDare[0], 11);
    EXPECT_EQ(w->GrigliaDare[1], 0);
    EXPECT_EQ(w->dare[0]->text(), QStringLiteral("11"));
}

// Balanced in euro, not in lire: the user corrects an amount in lire and saves.
TEST_F(FinestraMCMG3, UnSaldoInEuroPuoNonQuadrareInLire)
{
    digita(w->TEXT1, QStringLiteral("15/06/2001"));
    // Each 0,01 becomes 19 lire, 57 in all, while 0,03 is 58.09 and becomes 58: rounding row by
    // row opens a difference of 1.
    for (int r = 0; r < 3; ++r) riga(r, "Iva acquisti", "0,01", "");
    riga(3, "Iva vendite", "", "0,03");
    converti();
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral(" 1"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("SBILANCIO"));
    // A save refused for imbalance stays in lire, so the amount can be corrected and saved without
    // converting again.
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Command2->isEnabled());
    digita(w->avere[3], QStringLiteral("57"));
    registra();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    EXPECT_EQ(righe[0].second.dare, 19);
    EXPECT_EQ(righe[3].second.avere, 57);
}

// After a save the window is ready for the next movement: back in euro, description and amounts
// cleared, but the typed date kept and focused.
TEST_F(FinestraMCMG3, DopoIlSalvataggioTornaInEuroConLaData)
{
    digita(w->TEXT1, QStringLiteral("12/06/2001"));
    digita(w->text4, QStringLiteral("Cambio"));
    riga(0, "Iva acquisti", "10,00", "");
    riga(1, "Iva vendite", "", "10,00");
    converti();
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 2);
    EXPECT_TRUE(inEuro());
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("12/06/2001"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->text4->text(), QString());
    EXPECT_EQ(w->dare[0]->text(), QString());
    EXPECT_EQ(w->GrigliaDare[0], 0);
    // The next registration is typed in euro again.
    riga(0, "Iva acquisti", "1,50", "");
    EXPECT_EQ(w->GrigliaDare[0], 1.5);
}

// A registration made here is the one MCMG makes with the same amounts in lire.
TEST_F(FinestraMCMG3, LaRegistrazioneEQuellaDiMCMG)
{
    // Takes an MCMG pointer so that the same keystrokes drive both windows; only the amounts
    // differ, 10,00 euro against the 19363 lire they convert to.
    const auto scrivi = [](MCMG* f, const char* dare, const char* avere) {
        digita(f->TEXT1, QStringLiteral("15/06/2001"));
        digita(f->text2, QStringLiteral("8"));
        digita(f->text4, QStringLiteral("Prova"));
        digita(f->conto[0], QStringLiteral("Iva acquisti"));
        digita(f->agg[0], QStringLiteral("agg"));
        digita(f->dare[0], QString::fromLatin1(dare));
        digita(f->conto[1], QStringLiteral("Abbuoni su vendite"));
        digita(f->avere[1], QString::fromLatin1(avere));
    };
    scrivi(w, "10,00", "10,00");
    converti();
    registra();
    // The euro window is removed before the lire one is shown, so the second movement is typed
    // with only that window open.
    delete w.data();
    QPointer<MCMG> lire = new MCMG;
    mostraAttiva(lire);
    scrivi(lire, "19363", "19363");
    QTest::mouseClick(lire->Command1, Qt::LeftButton);
    delete lire.data();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    for (int i = 0; i < 2; ++i) {
        RecMc euro = righe[i].second;
        RecMc mcmg = righe[i + 2].second;
        // The two registrations must have distinct numbers; the number is then copied across so
        // that the comparison covers the remaining fields.
        EXPECT_NE(euro.numreg, mcmg.numreg);
        euro.numreg = mcmg.numreg;
        EXPECT_EQ(euro, mcmg) << i;
    }
    // Indexes 0 and 1 are the rows saved from euro, 2 and 3 those from MCMG. The typed rows must
    // match too, so they keep the converted lire and not the euro first entered.
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    for (int i = 0; i < 2; ++i) {
        RecTt euro = digitate[i].second;
        euro.numreg = digitate[i + 2].second.numreg;
        EXPECT_EQ(euro, digitate[i + 2].second) << i;
    }
    EXPECT_EQ(digitate[0].second.colonna3, QStringLiteral(" 19363"));
}

} // namespace
