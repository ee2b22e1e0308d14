#include "registri.h"
#include "support/tenuta.h"

namespace {

class RegistroVendite : public RegistriIva { };

// A single-code invoice of 1,000 + 200 in register 1.
LineaIva fattura(const char* numero, const char* mese = "03")
{
    return { "1", mese, numero, "00060", 1000, "20", " 20", 200 };
}

// Whole lire with the thousands grouped.
QString migliaia(int n)
{
    return n < 1000
        ? QString::number(n)
        : QString::number(n / 1000) + QStringLiteral(".%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

// The two lines of one invoice made by fattura().
QStringList righeFattura(int numero)
{
    return { QStringLiteral("15/03/2001 %1 10/03/2001").arg(numero, 6),
        sp(16) + QStringLiteral("Alfa Srl").leftJustified(30)
            + QStringLiteral("      1000   20       200       1200 IVA 20%") };
}

// The totals block of n invoices made by fattura().
QStringList totaliFatture(int n)
{
    const QString imponibile = migliaia(n * 1000);
    const QString imposta = migliaia(n * 200);
    return { QStringLiteral("T O T A L I"),
        QStringLiteral("Aliquota             Imponibile       Imposta"),
        QStringLiteral("20  ") + sp(13) + imponibile.rightJustified(14)
            + imposta.rightJustified(14),
        kRegolaTotali, sp(17) + imponibile.rightJustified(14) + imposta.rightJustified(14),
        kRegolaTotali };
}

} // namespace

// An invoice with two codes (document, amount and continuation line), a credit note with minus
// signs, a zero taxable amount left blank, a rate-0 row listed under its description.
TEST_F(RegistroVendite, DocumentiERiepilogo)
{
    vendite({
        { "1", "03", "00011", "00060", 100000, "20", " 20", 20000 },
        { "1", "03", "00011", "00060", 50000, "10", " 10", 5000 },
        { "1", "03", "00012", "00060", -30000, "20", " 20", -6000, "16/03/2001", "12/03/2001" },
        { "1", "03", "00013", "00061", 0, "E1", " 0", 0, "", "13/03/2001" },
        { "1", "03", "00014", "00061", 4000, "E1", " 0", 0 },
    });
    ASSERT_TRUE(stampa(false, {}));
    QStringList attese = testaVendite();
    attese << QStringLiteral("15/03/2001     11 10/03/2001")
           << QStringLiteral("                Alfa Srl                          100000   20     "
                             "20000     120000 IVA 20%")
           << QStringLiteral("                                                   50000   10      "
                             "5000      55000 IVA 10%")
           << QStringLiteral("16/03/2001     12 12/03/2001")
           << QStringLiteral("                Alfa Srl                          -30000   20     "
                             "-6000     -36000 IVA 20%")
           // An empty registration date takes 8 blanks.
           << QStringLiteral("             13 13/03/2001")
           << QStringLiteral("                Un cliente dal nome davvero tr              0      "
                             "                Esente art.10 comma 1")
           << QStringLiteral("15/03/2001     14 10/03/2001")
           << QStringLiteral("                Un cliente dal nome davvero tr      4000    0      "
                             "           4000 Esente art.10 comma 1")
           << kRegolaVendite << QStringLiteral("T O T A L I")
           << QStringLiteral("Aliquota             Imponibile       Imposta")
           << QStringLiteral("20                       70.000        14.000")
           << QStringLiteral("10                       50.000         5.000")
           << QStringLiteral("Esente art.10 com         4.000              ") << kRegolaTotali
           << QStringLiteral("                        124.000        19.000") << kRegolaTotali;
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    EXPECT_EQ(vs.Pagine().at(0).at(0).carattere, QStringLiteral("Courier New"));
    EXPECT_EQ(vs.Pagine().at(0).at(0).dimensione, 10);
    EXPECT_TRUE(IngombroComeMisurandoOgniRiga(vs));
    EXPECT_EQ(casa->pdf().size(), 1) << "straight to the printer";
}

// A total above 10 digits is printed whole: the line grows rather than lose its first digits.
TEST_F(RegistroVendite, TotaleOltreDieciCifre)
{
    vendite({ { "1", "03", "00001", "00060", 9999999999, "20", " 20", 999999999 } });
    ASSERT_TRUE(stampa(false, {}));
    const QStringList p = pagine().value(0);
    ASSERT_GT(p.size(), 14);
    EXPECT_EQ(p.at(10),
        QStringLiteral("                Alfa Srl                      9999999999   20 999999999"
                       "10999999998 IVA 20%"));
    EXPECT_EQ(p.at(14), QStringLiteral("20                9.999.999.999   999.999.999"));
    EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*ANTEP::Istanza().vsPrinter));
}

// With 65 lines a page and no blank lines the page breaks after the 29th invoice (the counter
// reaches 67); the page rule follows it and the next page starts with the full heading.
TEST_F(RegistroVendite, SaltoPaginaDopoLaVentinovesimaFattura)
{
    QList<LineaIva> righe30;
    std::vector<QByteArray> numeri;
    for (int n = 1; n <= 30; ++n)
        numeri.push_back(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& n : numeri) righe30.append(fattura(n.constData()));
    vendite(righe30);
    ASSERT_TRUE(stampa(false, {}));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    QStringList prima = testaVendite();
    for (int n = 1; n <= 29; ++n) prima << righeFattura(n);
    prima << kRegolaVendite;
    EXPECT_EQ(righe(p.at(0)), righe(prima));
    QStringList seconda = testaVendite();
    seconda << righeFattura(30) << kRegolaVendite << totaliFatture(30);
    EXPECT_EQ(righe(p.at(1)), righe(seconda));
}

// Blank lines before every heading, and the counter restarting at 12: the page breaks after the
// 27th invoice.
TEST_F(RegistroVendite, RigheInizialiPrimaDiOgniTestata)
{
    QList<LineaIva> righe28;
    std::vector<QByteArray> numeri;
    for (int n = 1; n <= 28; ++n)
        numeri.push_back(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& n : numeri) righe28.append(fattura(n.constData()));
    vendite(righe28);
    Scelte s;
    s.salto = 3;
    ASSERT_TRUE(stampa(false, s));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    QStringList prima = testaVendite(3);
    for (int n = 1; n <= 27; ++n) prima << righeFattura(n);
    prima << kRegolaVendite;
    EXPECT_EQ(righe(p.at(0)), righe(prima));
    QStringList seconda = testaVendite(3);
    seconda << righeFattura(28) << kRegolaVendite << totaliFatture(28);
    EXPECT_EQ(righe(p.at(1)), righe(seconda));
}

// The totals stay on the page when the counter ends at 50 (= 65 - 15) and go to a page of their
// own, after the seven-line heading and an empty line, at 51.
TEST_F(RegistroVendite, TotaliSullaPaginaFinoAlContatoreCinquanta)
{
    const struct {
        int fatture;
        bool continuazione; // the first invoice has a second code: one line more
        bool nuovaPagina;
    } casi[] = { { 20, true, false }, { 21, false, true } };
    std::vector<QByteArray> numeri;
    for (int n = 1; n <= 21; ++n)
        numeri.push_back(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')).toLatin1());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.fatture);
        // Each case in a month of its own.
        const char* mese = c.nuovaPagina ? "05" : "04";
        QList<LineaIva> linee;
        for (int n = 0; n < c.fatture; ++n) linee.append(fattura(numeri[n].constData(), mese));
        if (c.continuazione) linee.append({ "1", mese, "00001", "00060", 500, "10", " 10", 50 });
        vendite(linee);
        Scelte s;
        s.mese = c.nuovaPagina ? 5 : 4;
        ASSERT_TRUE(stampa(false, s));
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), c.nuovaPagina ? 2 : 1);
        const QStringList& prima = p.at(0);
        EXPECT_EQ(prima.size(),
            9 + 2 * c.fatture + (c.continuazione ? 1 : 0) + 1
                + (c.nuovaPagina ? 0 : 6 + (c.continuazione ? 1 : 0)));
        if (c.nuovaPagina) {
            EXPECT_EQ(prima.last(), kRegolaVendite);
            QStringList seconda = QStringList { kRegolaVendite } << titolo(false, "Maggio")
                                                                 << kRegolaVendite << QString()
                                                                 << totaliFatture(c.fatture);
            EXPECT_EQ(righe(p.at(1)), righe(seconda));
        } else {
            EXPECT_EQ(prima.at(9 + 2 * c.fatture + 1), kRegolaVendite);
            EXPECT_EQ(prima.at(9 + 2 * c.fatture + 2), QStringLiteral("T O T A L I"));
        }
    }
}

// Lines of other registers and months are skipped, and do not count for the gap warning nor
// make a continuation line; "00000" is never printed; the first line of a month never warns.
TEST_F(RegistroVendite, AltriRegistriEMesiESaltoDiNumerazione)
{
    vendite({
        { "1", "03", "00000", "00060", 7, "20", " 20", 1 },
        { "1", "03", "00011", "00060", 1000, "20", " 20", 200 },
        { "2", "03", "00012", "00060", 99, "20", " 20", 9 },
        { "1", "03", "00012", "00060", 1000, "20", " 20", 200 },
        { "1", "04", "00012", "00060", 99, "20", " 20", 9 },
        { "2", "03", "00013", "00060", 99, "20", " 20", 9 },
        { "2", "03", "00014", "00060", 99, "20", " 20", 9 },
        { "1", "03", "00015", "00060", 1000, "20", " 20", 200 },
        { "1", "04", "00015", "00060", 99, "20", " 20", 9 },
        { "1", "03", "00016", "00060", 1000, "20", " 20", 200 },
    });
    ASSERT_TRUE(stampa(false, {}));
    const QStringList p = pagine().value(0);
    QStringList attese = testaVendite();
    for (int n : { 11, 12, 15, 16 }) attese << righeFattura(n);
    attese << kRegolaVendite << totaliFatture(4);
    EXPECT_EQ(righe(p), righe(attese));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Salto fattura dal numero: 12- 15"));
    EXPECT_EQ(risponditore.ultimo().stile, 64);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));

    // The month starting at 11 in register 2: its own jump only.
    Scelte s;
    s.registro = QStringLiteral("2");
    RisponditoreProva r;
    ASSERT_TRUE(stampa(false, s));
    EXPECT_TRUE(r.boxes().isEmpty());
}

// A code no longer in the table: the reporter's box, then the warning; the line is printed
// with an empty note and in no total. A code typed in lower case is found by no exact lookup but
// totalled with its row.
TEST_F(RegistroVendite, CodiceIvaSconosciuto)
{
    vendite({
        { "1", "03", "00001", "00060", 1000, "XX", " 20", 200 },
        { "1", "03", "00002", "00060", 3000, "e1", " 0", 0 },
    });
    ASSERT_TRUE(stampa(false, {}));
    ASSERT_EQ(risponditore.boxes().size(), 4);
    const QString avviso = QStringLiteral(
        " non risulta più registrato nella tabella iva. Il registro non sarà stampato "
        "correttamente.");
    for (int i : { 0, 2 }) {
        EXPECT_EQ(risponditore.boxes().at(i).titolo,
            QStringLiteral("Errore durante operazione sugli archivi"));
        EXPECT_TRUE(risponditore.boxes().at(i).prompt.endsWith(QStringLiteral("Posizione:  803")));
    }
    EXPECT_EQ(risponditore.boxes().at(1).prompt, QStringLiteral("Il codice iva XX") + avviso);
    EXPECT_EQ(risponditore.boxes().at(1).stile, 48);
    EXPECT_EQ(risponditore.boxes().at(1).titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.boxes().at(3).prompt, QStringLiteral("Il codice iva e1") + avviso);

    const QStringList p = pagine().value(0);
    ASSERT_EQ(p.size(), 20);
    EXPECT_EQ(p.at(10),
        QStringLiteral("                Alfa Srl                            1000   20       "
                       "200       1200 "));
    EXPECT_EQ(p.at(16), QStringLiteral("Esente art.10 com         3.000              "));
    EXPECT_EQ(p.at(18), QStringLiteral("                          3.000              "));
}

// The chart held by another workstation longer than the program waits: the failed customer
// lookup is told once, and the register, which would print its lines without their customers, is
// not printed.
TEST_F(RegistroVendite, ClienteIlleggibile)
{
    vendite({ fattura("00001"), fattura("00002"), fattura("00003") });
    vmx::prova::AttesaOccupato(100);
    Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
    EXPECT_FALSE(stampa(false, {})) << "the window stays for another try";
    altra.lascia();
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/802") });
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// Without the company heading the four lines are printed empty.
TEST_F(RegistroVendite, SenzaIntestazioneAzienda)
{
    Scelte s;
    s.intestazione = false;
    ASSERT_TRUE(stampa(false, s));
    const QStringList p = pagine().value(0);
    ASSERT_GE(p.size(), 9);
    EXPECT_EQ(p.mid(2, 4), QStringList({ QString(), QString(), QString(), QString() }));
    EXPECT_EQ(p.at(1), titolo(false).at(0));
}

// A direct print on the PDF printer: the file holds the register's title.
TEST_F(RegistroVendite, StampaDirettaSulPdf)
{
    vendite({ fattura("00001") });
    ASSERT_TRUE(stampa(false, {}));
    ASSERT_EQ(casa->pdf().size(), 1);
    EXPECT_TRUE(casa->pdf().at(0).startsWith(QStringLiteral("Registro iva vendite")));
    const QStringList testo = paginePdf(casa->percorso() + QLatin1Char('/') + casa->pdf().at(0));
    ASSERT_EQ(testo.size(), 1);
    EXPECT_TRUE(testo.at(0).contains(QStringLiteral("REGISTRO IVA VENDITE 1")));
    EXPECT_TRUE(testo.at(0).contains(QStringLiteral("Alfa Srl")));
}
