/*
 * Drives the sales invoice entry window by keyboard and mouse, then compares what the archives
 * hold and what the boxes show. The fixture opens the window over the company prepared by its
 * base; its helpers type a header and rows, press the save button and check the cleared window.
 * One group of tests saves sound invoices and reads them back, another makes one fault at a time
 * and expects nothing written, and the last makes a write fail halfway and then saves the same
 * boxes again. Typing order matters, since amounts and dates are proposed as the focus leaves a
 * box.
 */
#include "finestrevendita.h"

#include "primanota/vendite/mcfv.h"
#include "shell/ricerca.h"

#include <QDialog>
#include <QPushButton>

namespace {

class FinestraMcfv : public FinestreVendita {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp, so without this
        // check the window would open on a company that was not prepared.
        if (HasFatalFailure()) return;
        apri<mcfv>();
    }

    // The header as a user fills it, box after box.
    void testata(const char* cliente, double totale, const char* dataDoc = "10/06/2001")
    {
        digita(w->TEXT1, QStringLiteral("15/06/2001"));
        digita(w->casellaRegistro, QStringLiteral("2"));
        digita(w->text2, QStringLiteral("123"));
        digita(w->text3, QString::fromLatin1(dataDoc));
        digita(w->text4, QStringLiteral("Fattura"));
        digita(w->text5, QString::fromLatin1(cliente));
        importo(w->text6, totale);
    }
    // The row typed box by box; the VAT amount is the one proposed when the code is left, unless
    // the test types its own.
    void rigaProposta(int i, const QString& conto, double imponibile, const QString& codiva)
    {
        // The row is filled in this order because the VAT is worked out from the taxable amount
        // once the code is left. The last setFocus is what leaves the code box: without it no VAT
        // would be proposed.
        RigheDocumento* g = w->righe;
        digita(g->controp[i], conto);
        importo(g->imponibile[i], imponibile);
        digita(g->codiva[i], codiva);
        g->importoiva[i]->setFocus(Qt::TabFocusReason);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }

    // Every box the save clears is empty, the rest as typed, the focus on the registration date.
    void pulita()
    {
        EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
        EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("2"));
        EXPECT_EQ(w->text4->text(), QStringLiteral("Fattura"));
        for (QLineEdit* c : { static_cast<QLineEdit*>(w->text2), static_cast<QLineEdit*>(w->text3),
                 static_cast<QLineEdit*>(w->text5), static_cast<QLineEdit*>(w->text6) })
            EXPECT_EQ(c->text(), QString());
        // The cleared date box must have lost its mask too, not just its digits.
        EXPECT_EQ(w->text3->maschera(), QString());
        // All nine rows are checked, not only those a test filled, so a value left in a skipped
        // row shows up.
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(w->righe->controp[i]->text(), QString());
            EXPECT_EQ(w->righe->imponibile[i]->text(), QString());
            EXPECT_EQ(w->righe->codiva[i]->text(), QString());
            EXPECT_EQ(w->righe->importoiva[i]->text(), QString());
        }
        EXPECT_EQ(fuoco(), w->TEXT1);
    }
};

// An invoice typed through the window, its VAT proposed by the codes, one account chosen from
// the most-used list: read back whole.
TEST_F(FinestraMcfv, FatturaDigitataRilettaDagliArchivi)
{
    ModaleProva modale;
    // A bare dialog stands in for the account search, so the test itself decides the result. It is
    // registered under a shared name and has to be taken away again at the end.
    ricerca::Imposta(QStringLiteral("RICERCAF"), [] { return new QDialog; });
    const PrimaDellaFattura prima = primaDellaFattura();

    // 199000 is the sum of the three rows with their VAT: 120000 + 55000 + 24000. Rows 1 and 3
    // stay empty on purpose, so the save also meets gaps between rows.
    testata("Rossi", 199000);
    rigaProposta(0, QStringLiteral("Rivalsa spese trasporto"), 100000, QStringLiteral("20"));
    rigaProposta(2, QStringLiteral("Rivalsa spese imballo"), 50000, QStringLiteral("10"));
    w->righe->controp[4]->setFocus(Qt::TabFocusReason);
    // Set before F9 is pressed, because the search opens modally and must be answered while it is
    // open.
    modale.quandoAperta([](QWidget* f) {
        // The search hands back one string: the description padded to 40 characters, then the
        // account code.
        gRisultatoRicerca
            = QStringLiteral("Rivalsa spese trasporto").leftJustified(40) + QStringLiteral("00016");
        qobject_cast<QDialog*>(f)->accept();
    });
    QTest::keyClick(w->righe->controp[4], Qt::Key_F9);
    // The dialog took the activation; the window needs it back before the next boxes can receive
    // the focus.
    mostraAttiva(w);
    importo(w->righe->imponibile[4], 20000);
    digita(w->righe->codiva[4], QStringLiteral("20"));
    w->righe->importoiva[4]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->righe->importoiva[0]->text(), QStringLiteral("20.000"));
    EXPECT_EQ(w->righe->importoiva[2]->text(), QStringLiteral("5.000"));
    EXPECT_EQ(w->righe->importoiva[4]->text(), QStringLiteral("4.000"));
    registra();
    ricerca::Imposta(QStringLiteral("RICERCAF"), {});
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    // The typed rows keep the boxes' texts as they show.
    controllaFatturaTipica(prima, { "100.000", "20.000", "50.000", "5.000", "20.000", "4.000" });

    const auto scadenze = records<RecSd>(catalogo::sd);
    ASSERT_EQ(scadenze.size(), 1);
    EXPECT_EQ(scadenze[0].second.cliente, QStringLiteral("00050"));
    // The register digit followed by the number padded to five digits: register 2 and number 123
    // give 200123.
    EXPECT_EQ(scadenze[0].second.nfatt, QStringLiteral("200123"));
    EXPECT_EQ(scadenze[0].second.importo, 199000);
    pulita();
}

TEST_F(FinestraMcfv, UnClienteSenzaPagamentoNonHaScadenzeELaFinestraSiPulisce)
{
    testata("Neri", 1200);
    rigaProposta(0, QStringLiteral("Rivalsa spese varie"), 1000, QStringLiteral("20"));
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // Three journal lines: the customer for 1200, the row's account for 1000 and the VAT for 200.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3);
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    pulita();
    // The next invoice of the same day starts from there.
    digita(w->text2, QStringLiteral("124"));
    // Leaving the number box is what copies the registration date into the empty document date.
    lascia();
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
}

struct CasoRifiuto {
    const char* nome;
    const char* messaggio; // "" for a beep alone
    const char* titolo;
    // A function rather than a widget, because the cases are built before any window exists.
    std::function<QWidget*(FinestraVendita*)> fuoco;
};

void PrintTo(const CasoRifiuto& c, std::ostream* os)
{
    *os << c.nome;
}

class RifiutiMcfv : public FinestraMcfv, public ::testing::WithParamInterface<CasoRifiuto> { };

// A refused invoice writes nothing, keeps every box as typed and puts the focus on the faulty
// one; an empty document date has taken the registration date.
TEST_P(RifiutiMcfv, NienteScrittoLaFinestraResta)
{
    const CasoRifiuto& c = GetParam();
    // The case name also selects the fault made below, so a case renamed only in the list would
    // type a sound invoice. As a std::string it is compared by content, not by address.
    const std::string nome = c.nome;
    // The row comes to 1000 + 200, so 1201 leaves a difference of 1, the " 1" expected in the box,
    // with the leading space of a positive number.
    testata(nome == "cliente" ? "" : "Rossi", nome == "sbilancio" ? 1201 : 1200);
    w->text3->setText(QString());
    if (nome == "numero") w->text2->clear();
    if (nome == "importo") w->text6->clear();
    if (nome == "cliente") w->text5->clear();
    // The VAT is typed by hand because no code is there to propose it. The total still balances at
    // 1200, which leaves the missing code as the only fault.
    if (nome == "senzaCodice") {
        digita(w->righe->controp[3], QStringLiteral("Rivalsa spese varie"));
        importo(w->righe->imponibile[3], 1000);
        importo(w->righe->importoiva[3], 200);
    } else {
        rigaProposta(3, QStringLiteral("Rivalsa spese varie"), 1000, QStringLiteral("20"));
    }
    // Taken after the typing, so that the comparison covers the save alone.
    const QStringList prima = istantanea();
    registra();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(records<RecIv>(catalogo::iv).isEmpty());
    if (*c.messaggio) {
        ASSERT_EQ(risponditore.boxes().size(), 1);
        EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(risponditore.ultimo().titolo, QString::fromUtf8(c.titolo));
    } else {
        EXPECT_TRUE(risponditore.boxes().isEmpty());
    }
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(fuoco(), c.fuoco(w));
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(w->righe->controp[3]->text(), QStringLiteral("Rivalsa spese varie"));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("2"));
}

// The imbalance belongs to no single box, so its focus is expected on the save button.
INSTANTIATE_TEST_SUITE_P(Casi, RifiutiMcfv,
    ::testing::Values(CasoRifiuto { "cliente", "NON E' STATO INSERITO IL CLIENTE", "Errore",
                          [](FinestraVendita* w) -> QWidget* { return w->text5; } },
        CasoRifiuto { "numero", "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", "Errore",
            [](FinestraVendita* w) -> QWidget* { return w->text2; } },
        CasoRifiuto { "importo", "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore",
            [](FinestraVendita* w) -> QWidget* { return w->text6; } },
        CasoRifiuto { "sbilancio", " 1", "SBILANCIO",
            [](FinestraVendita* w) -> QWidget* { return w->Command1; } },
        CasoRifiuto { "senzaCodice", "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA",
            "Errore", [](FinestraVendita* w) -> QWidget* { return w->righe->codiva[3]; } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FinestraMcfv, UnaScritturaFallitaLasciaLaFinestraComeEra)
{
    testata("Rossi", 1200);
    rigaProposta(0, QStringLiteral("Rivalsa spese varie"), 1000, QStringLiteral("20"));
    const QStringList prima = istantanea();
    // The last argument lets one Put on "mc" succeed before the failure. The equal snapshot below
    // therefore shows that the line already written was undone.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("mc"), 11, 1);
    registra();
    // The simulated failure is lifted before the archives are read and the save is tried again.
    vmx::prova::Azzera();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_EQ(w->text2->text(), QStringLiteral("123"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(w->righe->importoiva[0]->text(), QStringLiteral("200"));
    // Saved once the disk is back.
    registra();
    // Nothing was retyped: the second save works from the boxes the failed one left.
    EXPECT_EQ(records<RecMc>(catalogo::mc).size(), 3);
    pulita();
}

} // namespace
