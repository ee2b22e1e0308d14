#include "registri.h"

#include <QLabel>

namespace {

class RegistroCorrispettivi : public RegistriIva { };

const QString kRegola = QString(95, QChar(0xAF));
const QString kRegolaBreve = QString(65, QChar(0xAF));
const QString kColonne
    = QStringLiteral("Data        Imponibile  Aliq.      Imposta     Totale Note");
const QString kColonneTotali
    = QStringLiteral("Aliquota             Imponibile       Imposta        Totale");

QStringList titoloCorrispettivi(const char* mese, const char* registro = "1")
{
    return { sp(17) + QStringLiteral("REGISTRO IVA CORRISPETTIVI  ") + QString::fromLatin1(registro)
            + QStringLiteral(" Mese: ") + QString::fromLatin1(mese)
            + QStringLiteral("  Anno: 2001"),
        QStringLiteral("ROSSI MARIO S.P.A."), QStringLiteral("Via Roma 1"),
        QStringLiteral("Milano"), QStringLiteral("P.IVA 11111111111") };
}

QStringList testa(const char* mese, int salto = 0)
{
    QStringList t;
    for (int n = 0; n < salto; ++n) t << QString();
    t << kRegola << titoloCorrispettivi(mese) << kRegola << kColonne;
    return t;
}

const QString kRigaMarzo
    = QStringLiteral("10/03/2001        1000   20            200       1200 IVA 20%");

// The totals block of n lines of 1,000 + 200 under code "20".
QStringList totaliMarzo(int n)
{
    const auto g = [](int v) {
        return (v < 1000 ? QString::number(v)
                         : QString::number(v / 1000)
                    + QStringLiteral(".%1").arg(v % 1000, 3, 10, QLatin1Char('0')))
            .rightJustified(14);
    };
    return { QStringLiteral("T O T A L I"), kColonneTotali,
        QStringLiteral("20") + sp(15) + g(n * 1000) + g(n * 200) + g(n * 1200), kRegolaBreve,
        sp(17) + g(n * 1000) + g(n * 200) + g(n * 1200), kRegolaBreve };
}

} // namespace

// February of register 1: the line registered in February with a January document first, the
// other register and the other month left out; the stored rate on the line and the table's in
// the totals; a lower-case code totalled with its row, though its description is not found; a
// rate-0 code under its description, kept whole though wider than its column; a code whose month
// sums to no taxable left out.
TEST_F(RegistroCorrispettivi, FebbraioDelRegistroUno)
{
    corrispettivi({
        { "1", "02", "20010210", 100000, "20", " 20", 20000 },
        { "1", "02", "20010131", 50000, "10", " 9", 4500 },
        { "2", "02", "20010205", 7000, "20", " 20", 1400 },
        { "1", "01", "20010120", 9000, "20", " 20", 1800 },
        { "1", "02", "20010212", 30000, "E1", " 0", 0 },
        { "1", "02", "20010213", 10000, "e1", " 0", 0 },
        { "1", "02", "20010214", 0, "Z0", " 0", 500 },
        { "1", "02", "20010215", -20000, "20", " 20", -4000 },
    });
    ASSERT_TRUE(stampaCorrispettivi({ .mese = 2 }));
    QStringList attese = testa("Febbraio");
    attese << QStringLiteral("31/01/2001       50000   9            4500      54500 IVA 10%")
           << QStringLiteral("10/02/2001      100000   20          20000     120000 IVA 20%")
           << QStringLiteral(
                  "12/02/2001       30000   0                      30000 Esente art.10 comma 1")
           << QStringLiteral("13/02/2001       10000   0                      10000 ")
           << QStringLiteral("14/02/2001               0             500        500 Zero con iva")
           << QStringLiteral("15/02/2001      -20000   20          -4000     -24000 IVA 20%")
           << kRegola << QStringLiteral("T O T A L I") << kColonneTotali
           << QStringLiteral("20                       80.000        16.000        96.000")
           << QStringLiteral("10                       50.000         4.500        54.500")
           << QStringLiteral("Esente art.10 comma 1        40.000                      40.000")
           << kRegolaBreve
           << QStringLiteral("                        170.000        20.500       190.500")
           << kRegolaBreve;
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
    // The description is looked up by the code as stored, so the lower-case one is not found.
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.boxes().at(1).prompt.startsWith(QStringLiteral("Il codice iva e1 ")));
    EXPECT_EQ(casa->pdf().size(), 1) << "straight to the printer";
}

// Register 2 has no line of register 1.
TEST_F(RegistroCorrispettivi, AltroRegistro)
{
    corrispettivi({ { "1", "03", "20010310", 1000, "20", " 20", 200 } });
    ASSERT_TRUE(stampaCorrispettivi({ .registro = QStringLiteral("2") }));
    const QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 8 + 1 + 5);
    EXPECT_EQ(p.at(1), titoloCorrispettivi("Marzo", "2").at(0));
    EXPECT_EQ(p.at(8), kRegola);
}

// An empty month: heading, rule, the totals heading, no rows and a grand total of blanks.
TEST_F(RegistroCorrispettivi, MeseVuoto)
{
    ASSERT_TRUE(stampaCorrispettivi({}));
    QStringList attese = testa("Marzo");
    attese << kRegola << QStringLiteral("T O T A L I") << kColonneTotali << kRegolaBreve
           << sp(17 + 3 * 14) << kRegolaBreve;
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
}

// Page breaks at 65 lines a page, and where the totals go: on the page while the count is 50 at
// most, after the blank lines and a 7-line heading on a new page beyond it.
TEST_F(RegistroCorrispettivi, PagineETotali)
{
    struct Caso {
        int salto;
        int righe;
        int primaPagina; // register lines on the first page
        bool totaliAParte;
    };
    for (const Caso c :
        { Caso { 0, 42, 42, false }, Caso { 0, 43, 43, true }, Caso { 0, 59, 58, false },
            Caso { 3, 56, 55, false }, Caso { 3, 39, 39, false }, Caso { 3, 40, 40, true } }) {
        SCOPED_TRACE(testing::Message() << "salto " << c.salto << ", righe " << c.righe);
        QList<Corrispettivo> lista;
        for (int n = 0; n < c.righe; ++n)
            lista.append({ "1", "03", "20010310", 1000, "20", " 20", 200 });
        corrispettivi(lista);
        ASSERT_TRUE(stampaCorrispettivi({ .salto = c.salto }));
        const QList<QStringList> p = pagine();
        QStringList prima = testa("Marzo", c.salto);
        for (int n = 0; n < c.primaPagina; ++n) prima << kRigaMarzo;
        prima << kRegola;
        const int resto = c.righe - c.primaPagina;
        QStringList ultima;
        if (resto > 0) {
            ultima = testa("Marzo", c.salto);
            for (int n = 0; n < resto; ++n) ultima << kRigaMarzo;
            ultima << kRegola;
        }
        if (c.totaliAParte) {
            ASSERT_EQ(p.size(), 2);
            QStringList totali;
            for (int n = 0; n < c.salto; ++n) totali << QString();
            totali << kRegola << titoloCorrispettivi("Marzo") << kRegola << totaliMarzo(c.righe);
            EXPECT_EQ(righe(p.at(0)), righe(prima));
            EXPECT_EQ(righe(p.at(1)), righe(totali));
        } else if (resto > 0) {
            ASSERT_EQ(p.size(), 2);
            EXPECT_EQ(righe(p.at(0)), righe(prima));
            EXPECT_EQ(righe(p.at(1)), righe(ultima << totaliMarzo(c.righe)));
        } else {
            ASSERT_EQ(p.size(), 1);
            EXPECT_EQ(righe(p.at(0)), righe(prima << totaliMarzo(c.righe)));
        }
        // The next case starts from an empty register.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ic), 0, 3, h), 0);
        QString valore, chiave;
        RecIc r;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) VmxDelete(h, chiave);
        VmxClose(h);
    }
}

// A code no longer in the table: the archive box, then the warning; the line is printed with no
// description and enters no total.
TEST_F(RegistroCorrispettivi, CodiceSconosciuto)
{
    corrispettivi({ { "1", "03", "20010310", 1000, "ZZ", " 20", 200 },
        { "1", "03", "20010311", 2000, "20", " 20", 400 } });
    ASSERT_TRUE(stampaCorrispettivi({}));
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.boxes().at(0).prompt.endsWith(QStringLiteral("Posizione:  862")));
    EXPECT_TRUE(risponditore.boxes().at(0).prompt.contains(QStringLiteral("Archivio: codici iva")));
    EXPECT_EQ(risponditore.boxes().at(1).prompt,
        QStringLiteral("Il codice iva ZZ non risulta più registrato nella tabella iva. Il "
                       "registro non sarà stampato correttamente."));
    EXPECT_EQ(risponditore.boxes().at(1).titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.boxes().at(1).stile, 48);
    const QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 17);
    EXPECT_EQ(p.at(8), QStringLiteral("10/03/2001        1000   20            200       1200 "));
    EXPECT_EQ(
        p.at(13), QStringLiteral("20                        2.000           400         2.400"));
    EXPECT_EQ(p.at(14), kRegolaBreve);
}

// The window as it opens: register 1, the month of today, the company heading ticked, no final
// print; "0" typed into the register beeps. Unticked, the company lines print empty.
TEST_F(RegistroCorrispettivi, Finestra)
{
    QPointer<StampaRegistroIva> w = apriCorrispettivi();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa registro iva corrispettivi"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->mese[6]->isChecked());
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_FALSE(w->Check1->isVisible());
    EXPECT_FALSE(w->Label2->isVisible());
    EXPECT_TRUE(w->Text1->hasFocus());
    QTest::keyClick(w->Text1, Qt::Key_0);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    ASSERT_TRUE(stampaCorrispettivi({ .intestazione = false }));
    const QStringList p = pagine().value(0);
    ASSERT_GT(p.size(), 8);
    EXPECT_EQ(p.mid(2, 4), QStringList(4, QString()));
    EXPECT_EQ(p.at(7), kColonne);
}

// Enter with the register field emptied presses OK without leaving it: the register is printed as
// it stands, so no line matches, the title has no number and the totals no rows. Leaving the
// field first puts "1" back, and register 1 is printed.
TEST_F(RegistroCorrispettivi, RegistroVuoto)
{
    corrispettivi({ { "1", "03", "20010310", 1000, "20", " 20", 200 } });
    QStringList vuoto;
    vuoto << kRegola << titoloCorrispettivi("Marzo", "") << kRegola << kColonne << kRegola
          << QStringLiteral("T O T A L I") << kColonneTotali << kRegolaBreve << sp(17 + 3 * 14)
          << kRegolaBreve;
    QStringList uno = testa("Marzo");
    uno << kRigaMarzo << kRegola << totaliMarzo(1);
    const struct {
        const char* nome;
        bool lasciato; // the field left with Tab before Enter
        QStringList pagina;
    } casi[] = { { "Invio nel campo", false, vuoto }, { "campo lasciato", true, uno } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QPointer<StampaRegistroIva> w = apriCorrispettivi();
        ASSERT_TRUE(w);
        w->mese[3]->setChecked(true);
        w->Text1->setFocus();
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        ASSERT_TRUE(w->Text1->text().isEmpty());
        if (c.lasciato) QTest::keyClick(w->Text1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        ASSERT_EQ(pagine().size(), 1);
        EXPECT_EQ(righe(pagine().at(0)), righe(c.pagina));
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
        EXPECT_EQ(risponditore.beeps(), 0);
    }
}
