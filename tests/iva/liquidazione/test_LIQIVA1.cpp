/*
 * Drives the annual VAT settlement window as a user would and checks what comes out of it: the
 * printed lines, the message boxes, the PDF files and the stored balances. Most tests write
 * register lines and balances first, then call esegui, which opens the window from the menu, fills
 * it in and presses OK, and afterwards compare documento() with lines built by the small
 * formatting helpers. Tests of failures arm a fault with Fallisci before the run and clear it with
 * Azzera right after, so that it cannot touch later steps. Message boxes add up within one test,
 * which is why tests that loop keep a running count.
 */
#include "iva/liquidazione/LIQIVA1.h"

#include "pagina_prova.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace paginaprova;

namespace {

// Builds one expected rate row: the code padded to 4 characters, 13 blanks, then the two amounts
// in right-aligned columns of 14. The 4 + 13 characters before the amounts are the sp(17) that
// opens the totals lines, so a change of width here must be made there too.
QString aliquota(const char* a, const char* imponibile, const char* imposta)
{
    return QString::fromLatin1(a).leftJustified(4) + sp(13) + c(imponibile) + c(imposta);
}

// The choices for one run. The defaults give a straight print with the company heading and no
// ventilation. Tests name the fields they change with designated initializers, so those must
// follow the order of declaration. The amount and the excluded code are typed only when
// ventilazione is true.
struct Scelta {
    bool anteprima = false;
    bool intestazione = true;
    bool ventilazione = false;
    const char* importo = "";
    const char* escluso = "";
};

class LiquidazioneAnnuale : public PaginaLiquidazioneProva {
protected:
    // Opens the window from its menu item, makes the choices and presses OK. `dopo` runs once
    // OK is handled, while the window may still be open; `anteprima` handles the preview.
    // True when the window unloaded itself.
    bool esegui(const Scelta& s, const std::function<void(LIQIVA1*)>& dopo = {},
        std::function<void(QWidget*)> anteprima = {})
    {
        bool chiusa = false;
        // The handler has to be registered before the menu click that opens the window. An ASSERT
        // inside it leaves only the lambda, so chiusa stays false and esegui still returns to the
        // test.
        modale.quandoAperta([&](QWidget* f) {
            // A guarded pointer, because pressing OK may destroy the window; it then turns null
            // and can still be tested after the click.
            QPointer<LIQIVA1> w = qobject_cast<LIQIVA1*>(f);
            ASSERT_TRUE(w);
            w->Check1->setChecked(s.anteprima);
            w->Check3->setChecked(s.intestazione);
            if (s.ventilazione) {
                // click() toggles the box and emits clicked, which setChecked would not do. It
                // counts on the box being unchecked when the window opens, and it comes before the
                // typing because the amount box is hidden until then.
                w->Check2->click();
                w->Text3->setFocus();
                // Typed key by key rather than set as text, so that the box's own filter on keys
                // takes part.
                QTest::keyClicks(w->Text3, QString::fromUtf8(s.importo));
                w->Text4->setFocus();
                QTest::keyClicks(w->Text4, QString::fromUtf8(s.escluso));
            }
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            chiusa = !w || !w->isVisible();
            if (dopo && w) dopo(w);
        });
        // Registered second, for the second window to open: the first handler expects the
        // settlement window, this one the preview that follows OK.
        if (anteprima) modale.quandoAperta(std::move(anteprima));
        menu::Clic(u"me6"_s);
        return chiusa;
    }

    // Cuts the closing block out of the page, from the four lines above its first rule to the end.
    // In a page of n lines the last two are a rule and a blank line, so the search starts at n - 4
    // to pass over that final rule; the block then starts at n - 8 and has 8 lines. A page too
    // short to hold the block gives an empty list, which fails the comparison.
    static QStringList chiusure(const QStringList& d)
    {
        const qsizetype i = d.lastIndexOf(kRegola, d.size() - 4);
        return i < 5 ? QStringList() : d.mid(i - 4);
    }
};

} // namespace

// The whole year on one page: January and December of one code in one row, the months'
// carried balances ignored, the blocks parted by "  " lines, the title of the year, no blank
// lines before the heading and no notes after the closing lines.
TEST_F(LiquidazioneAnnuale, Pagina)
{
    // The two lines of code 20 differ in month and in register, yet must add up to 1.500.000 and
    // 300.000. The ND line gets a section of its own and stays out of the deductible VAT, and the
    // line with an empty code must appear nowhere.
    acquisti({ { "01", "20", 1000000, 200000 }, { "12", "20", 500000, 100000, "2" },
        { "06", "A1", 100000, 10000 }, { "07", "ND", 300000, 60000 }, { "08", "E1", 80000, 0 },
        { "09", "", 999, 99 } });
    vendite({ { "02", "20", 2000000, 400000 }, { "11", "E1", 150000, 0 } });
    // The code in lower case must still land in the row of rate 10.
    corrispettivi({ { "03", "a1", 181818, 18182 }, { "10", "E1", 10000, 0 } });
    RecSi si;
    si.creditoprec = 100000;
    // Large balances of opposite sign in January and December: if either entered the sum, the
    // closing lines would be far from the expected ones.
    si.saldo[0] = -999999;
    si.saldo[11] = 777777;
    scriviSi(si);
    ASSERT_TRUE(esegui({}));
    // The closing figures work out as 400.000 + 18.000 - 310.000 - 100.000 = 8.000 to pay. The
    // receipts VAT is 18.182 in its table but enters the balance in whole thousands, as 18.000.
    const QStringList attese { kRegolaLunga, sp(35) + u"LIQUIDAZIONE IVA Anno: 2001"_s,
        u"ROSSI MARIO S.P.A."_s, u"Via Roma 1"_s, u"Milano"_s, u"P.IVA 11111111111"_s, kRegolaLunga,
        u" "_s, u"                   IVA ACQUISTI"_s, kRegola, u"IVA NORMALE"_s, kTestaAliquota,
        aliquota("20", "1.500.000", "300.000"), aliquota("10", "100.000", "10.000"), kRegola,
        sp(17) + c("1.600.000") + c("310.000"), kRegola, u"  "_s, u"IVA INDETRAIBILE"_s,
        kTestaAliquota, aliquota("20", "300.000", "60.000"), kRegola,
        sp(17) + c("300.000") + c("60.000"), kRegola, u"  "_s, u"ESENTE - NON SOGGETTO"_s,
        kTestaArticolo, u"Art. 10        "_s + c("80.000"), kRegola, sp(15) + c("80.000"), kRegola,
        u" "_s, u" "_s, u"                   IVA VENDITE "_s, kRegola, u"IVA NORMALE"_s,
        kTestaAliquota, aliquota("20", "2.000.000", "400.000"), kRegola,
        sp(17) + c("2.000.000") + c("400.000"), kRegola, u"  "_s, u"ESENTE - NON SOGGETTO"_s,
        kTestaArticolo, u"Art. 10        "_s + c("150.000"), kRegola, sp(15) + c("150.000"),
        kRegola, u" "_s, u" "_s, u"                  CORRISPETTIVI"_s, kRegola, kTestaAliquota,
        aliquota("10", "181.818", "18.182"), u"Art. 10          "_s + c("10.000") + sp(14), kRegola,
        sp(17) + c("191.818") + c("18.182"), kRegola, u"  "_s,
        chiusura("Credito precedente:", "100.000"), chiusura("Iva acquisti:      ", "310.000"),
        chiusura("Iva vendite:       ", "400.000"), chiusura("Iva corrispettivi: ", "18.000"),
        kRegola, chiusura("Iva a debito:      ", "8.000"), kRegola, u" "_s };
    EXPECT_EQ(righe(documento()), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
    EXPECT_EQ(casa->pdf().size(), 1);
}

// The balance starts from the previous-year credit alone, whatever its sign.
TEST_F(LiquidazioneAnnuale, SaldoDalCreditoPrecedente)
{
    acquisti({ { "02", "20", 6000000, 1200000 }, { "11", "A1", 350000, 35000 } });
    vendite({ { "05", "20", 10000000, 2000000 } });
    // VAT on purchases is 1.200.000 + 35.000 = 1.235.000 in both cases. A credit of 500.000 leaves
    // 2.000.000 - 1.235.000 - 500.000 = 265.000 to pay. A negative credit is a debit: it is
    // printed without its sign under another label and raises the result to 795.000.
    const struct {
        double credito;
        QStringList attese;
    } casi[] = {
        { 500000,
            { chiusura("Credito precedente:", "500.000"),
                chiusura("Iva acquisti:      ", "1.235.000"),
                chiusura("Iva vendite:       ", "2.000.000"), chiusura("Iva corrispettivi: ", "0"),
                kRegola, chiusura("Iva a debito:      ", "265.000"), kRegola, u" "_s } },
        { -30000,
            { chiusura("Debito precedente :", "30.000"),
                chiusura("Iva acquisti:      ", "1.235.000"),
                chiusura("Iva vendite:       ", "2.000.000"), chiusura("Iva corrispettivi: ", "0"),
                kRegola, chiusura("Iva a debito:      ", "795.000"), kRegola, u" "_s } },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.credito);
        RecSi si;
        si.creditoprec = caso.credito;
        // November's balance, the one a settlement of December alone would carry forward; here it
        // must have no effect.
        si.saldo[10] = 123456;
        scriviSi(si);
        ASSERT_TRUE(esegui({ .intestazione = false }));
        EXPECT_EQ(righe(chiusure(documento())), righe(caso.attese));
    }
}

// With ventilation the receipts register is not opened: the amount is split by the purchases
// of every month, an excluded code and a non-deductible one left out.
TEST_F(LiquidazioneAnnuale, VentilazioneDellAnno)
{
    acquisti({ { "01", "20", 1000000, 200000 }, { "12", "A1", 500000, 50000 },
        { "06", "nd", 700000, 140000 }, { "07", "E1", 900000, 0 } });
    // Opening this archive is made to fail, so the run can end with no message box only if it is
    // left alone.
    vmx::prova::Fallisci(vmx::Chiamata::Open, u"ic"_s, vmx::ASSENTE, 0, 0);
    ASSERT_TRUE(esegui({ .ventilazione = true, .importo = "3500000", .escluso = "E1" }));
    vmx::prova::Azzera();
    const QStringList d = documento();
    const qsizetype inizio = d.indexOf(u"           VENTILAZIONE IVA CORRISPETTIVI"_s);
    ASSERT_GE(inizio, 0) << righe(d);
    // The split follows purchases with their VAT: 1.200.000 at 20 and 550.000 at 10, together
    // 1.750.000. The amount typed is twice that, so each row doubles: 2.400.000 gross is 2.000.000
    // + 400.000, and 1.100.000 gross is 1.000.000 + 100.000. The non-deductible 140.000 is missing
    // from the purchase VAT too, hence 500.000 - 250.000 to pay.
    const QStringList attese { u"           VENTILAZIONE IVA CORRISPETTIVI"_s, kRegola,
        kTestaAliquota, aliquota("20", "2.000.000", "400.000"),
        aliquota("10", "1.000.000", "100.000"), kRegola, sp(17) + c("3.000.000") + c("500.000"),
        u" "_s, u" "_s, chiusura("Credito precedente:", "0"),
        chiusura("Iva acquisti:      ", "250.000"), chiusura("Iva vendite:       ", "0"),
        chiusura("Iva corrispettivi: ", "500.000"), kRegola,
        chiusura("Iva a debito:      ", "250.000"), kRegola, u" "_s };
    EXPECT_EQ(righe(d.mid(inizio)), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// Printed twice, once straight and once through the preview: the same pages, and the carried
// balances as they were.
TEST_F(LiquidazioneAnnuale, DueStampeUguali)
{
    esempio();
    // Read before the first run, so the comparison at the end covers both printings.
    const RecSi prima = leggiSi();
    ASSERT_TRUE(esegui({}));
    const QStringList primaStampa = documento();
    QStringList seconda;
    ASSERT_TRUE(esegui({ .anteprima = true }, {}, [&](QWidget* a) {
        // The pages are copied while the preview is still up, before the click on Command3.
        seconda = documento();
        QTest::mouseClick(qobject_cast<ANTEP*>(a)->Command3, Qt::LeftButton);
    }));
    EXPECT_EQ(righe(seconda), righe(primaStampa));
    EXPECT_EQ(leggiSi(), prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// Ventilation without an amount: the message, no archive opened, the window still open.
TEST_F(LiquidazioneAnnuale, VentilazioneSenzaImporto)
{
    int n = 0;
    for (const char* importo : { "", "0" }) {
        SCOPED_TRACE(importo);
        // esegui also returns false if the window was never reached, so this flag, set from inside
        // the handler, proves that it was there and still open after OK.
        bool aperta = false;
        vmx::prova::Fallisci(vmx::Chiamata::Open, QString(), 14, 0, 0);
        EXPECT_FALSE(esegui({ .ventilazione = true, .importo = importo },
            [&](LIQIVA1* w) { aperta = w->isVisible() && w->Text3->isVisible(); }));
        vmx::prova::Azzera();
        EXPECT_TRUE(aperta);
        // Exactly one new box in each round, for an empty amount and for a zero alike; an attempt
        // to open an archive must not add another.
        ASSERT_EQ(risponditore.boxes().size(), ++n) << righe(risponditore.testi());
        EXPECT_EQ(risponditore.ultimo().prompt, u"Non è stato inserito l'importo"_s);
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        EXPECT_EQ(risponditore.ultimo().titolo, u"Errore"_s);
        EXPECT_EQ(risponditore.beeps(), 0);
        EXPECT_EQ(ANTEP::Caricata(), nullptr);
    }
}

// The previous-year credit cannot be read: the reporter's box, nothing printed, the window open.
TEST_F(LiquidazioneAnnuale, SaldiIlleggibili)
{
    esempio();
    bool aperta = false;
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"si"_s, vmx::ASSENTE);
    EXPECT_FALSE(esegui({}, [&](LIQIVA1* w) { aperta = w->isVisible(); }));
    vmx::prova::Azzera();
    EXPECT_TRUE(aperta);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
    // The position number identifies the read that failed, so it has to change together with the
    // number the window passes for that read.
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  1027"_s));
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// A failed read of a table row or of a register is reported at its own position, and the
// settlement, which would miss its lines, is neither printed nor shown.
TEST_F(LiquidazioneAnnuale, LettureFallite)
{
    esempio();
    // dopo is how many reads of the archive succeed before the failing one, so the failure falls
    // on the first read of a register as well as after some lines have already been added up.
    const struct {
        const char* archivio;
        int dopo;
        const char* posizione;
    } casi[] = {
        { "civa", 3, "Posizione:  1004" },
        { "ia", 2, "Posizione:  2001" },
        { "iv", 0, "Posizione:  2002" },
        { "ic", 1, "Posizione:  2003" },
    };
    int n = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.archivio);
        vmx::prova::Fallisci(
            vmx::Chiamata::Get, QString::fromLatin1(caso.archivio), vmx::ASSENTE, caso.dopo);
        // Here the window does unload after the error, unlike when the previous-year credit cannot
        // be read.
        ASSERT_TRUE(esegui({}));
        vmx::prova::Azzera();
        ASSERT_EQ(risponditore.boxes().size(), ++n) << righe(risponditore.testi());
        EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QString::fromLatin1(caso.posizione)));
        EXPECT_TRUE(documento().isEmpty()) << righe(documento());
    }
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// The window as it opens, centred, with the year in its title; Esc closes it unprinted.
TEST_F(LiquidazioneAnnuale, Apertura)
{
    // Without this flag the test would pass if the window never opened, since the checks inside
    // the handler would simply not run.
    bool provato = false;
    modale.quandoAperta([&](QWidget* f) {
        auto* w = qobject_cast<LIQIVA1*>(f);
        ASSERT_TRUE(w);
        provato = true;
        EXPECT_EQ(w->windowTitle(), u"Liquidazione Iva annuale"_s);
        EXPECT_EQ(w->Label1->text(), u"Dati riepilogativi iva 2001"_s);
        EXPECT_TRUE(w->Check3->isChecked());
        EXPECT_FALSE(w->Check1->isChecked() || w->Check2->isChecked());
        EXPECT_FALSE(w->Text3->isVisible() || w->Label4->isVisible() || w->Text8->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->Check3);
        const QRect area = w->screen()->availableGeometry();
        const QRect cornice = w->frameGeometry();
        // The frame, title bar included, is what gets centred; two pixels of tolerance absorb the
        // rounding of odd sizes.
        EXPECT_LE(std::abs(cornice.center().y() - area.center().y()), 2);
        EXPECT_LE(std::abs(cornice.center().x() - area.center().x()), 2);
        w->Check2->click();
        EXPECT_TRUE(w->Text3->isVisible() && w->Label3->isVisible() && w->Text8->isVisible());
        w->Text3->setFocus();
        // The letter is refused with one beep and the digits around it are kept, so 12a5 leaves
        // 125.
        QTest::keyClicks(w->Text3, u"12a5"_s);
        EXPECT_EQ(w->Text3->text(), u"125"_s);
        EXPECT_EQ(risponditore.beeps(), 1);
        w->Check2->click();
        EXPECT_FALSE(w->Text3->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    menu::Clic(u"me6"_s);
    EXPECT_TRUE(provato);
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
}
