/*
 * Prints the yearly supplier list (ELF) and customer list (elc) and compares the pages line by
 * line with the expected text. The fixture sets up a company with three parties; scrivi puts the
 * same lines into both VAT registers, stampa opens a list from the menu, fills its four code boxes
 * and presses OK, and pagine collects what Printer() holds. Lines must be written before stampa
 * runs, and a simulated failure is armed between the two. Failed runs are judged by the window
 * staying open, the box shown and the absence of any PDF.
 */
#include "iva/liquidazione/ELF.h"
#include "iva/liquidazione/elc.h"

#include "archivio/catalogo.h"
#include "piattaforma/stampa/oggettostampante.h"
#include "piattaforma/stampa/stampanti.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/azienda.h"
#include "support/stampa.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both rules are 95 columns wide, the second as 5 blanks and 90 dashes; the page text is compared
// exactly, so their widths count.
const QString kRegola = QString(95, QChar(0xAF));
const QString kTrattini = QString(5, QLatin1Char(' ')) + QString(90, QLatin1Char('-'));

// Holds borrowed pointers, not copies: text that is not a literal must stay alive until scrivi has
// turned it into QString, which is why the generated keys and numbers below are kept in lists.
struct Riga {
    const char* parte;
    const char* datadoc;
    double imponibile;
    double importoiva;
    const char* codiva;
    const char* aliquota;
    const char* numdoc;
};

// Both registers get the same lines: one supplier list and one customer list of one register.
const Riga kRegistro[] = {
    // Current year: A and B to round, a code in two C boxes and in the D box, a rate-0 line
    // whose "01" matches no box typed "1".
    { "00070", "10/01/2001", 1500, 1501, "20", " 20", "1" },
    { "00070", "10/01/2001", 2000, 400, "08", " 20", "1" },
    { "00070", "11/01/2001", 700, 0, "01", " 0", "2" },
    // Earlier year: a credit note takes the columns below zero; document 1 counts again here.
    { "00070", "15/12/2000", 10000, 2000, "20", " 20", "1" },
    { "00070", "20/12/2000", -11499, -3500, "20", " 20", "3" },
    // No VAT number: in no line and no total.
    { "00071", "10/02/2001", 50000, 10000, "20", " 20", "5" },
    // Other years only, one of them later; the document numbered as the marker is not counted.
    { "00072", "10/12/2000", 499, 299, "20", " 20", "99999999" },
    { "00072", "05/01/2002", 1000, 200, "20", " 20", "7" },
};

// Builds the page heading, twelve lines for either list: five in common, two column captions that
// differ, then five more in common. The tests rely on that twelve to find the first party at index
// 12. The customers' title is padded with two blanks to the length of the suppliers' one, so the
// page number falls in the same column.
QStringList testa(bool fornitori, int pagina = 1)
{
    QStringList t { QString(40, QLatin1Char(' '))
            + (fornitori ? u"ELENCO FORNITORI"_s : u"ELENCO CLIENTI  "_s)
            + QString(32, QLatin1Char(' ')) + u"Pag. "_s + QString::number(pagina),
        u"Dichiarante: ROSSI MARIO S.P.A.                                     Partita iva: "
        u"11111111111"_s,
        kRegola,
        u"     Denominazione o Rag.Sociale o Cognome e Nome   Sede, Domicilio, Via e n.civico,  "
        u"Comune"_s,
        kTrattini };
    if (fornitori)
        t << u"                  N.  (A)Operazioni  (B)Imposte     (C)Acq.senza   (D)Acquisti non"
             u"       Totale"_s
          << u"                Fatt.    imponibili     addebitate     imposta        imp.art.8/2c"
             u"    (A+B+C+D)"_s;
    else
        t << u"                      (A)Operazioni       (B)Imposte          (C)Non imponibili   "
             u"       Totale"_s
          << u"                         imponibili          addebitate          ed esenti       "
             u"       (A+B+C)"_s;
    t << u"N.   "_s + QString(90, QLatin1Char('-'))
      << u"Prog.  Partita iva                         Da fatture emesse nell'anno"_s << kTrattini
      << u"     PF - da barrare se persona fisica     Da fatture emesse nell'anno precedente "_s
      << kRegola;
    return t;
}

// Holds the company, the output folder and the main window for each test. The dates in 2001 count
// as the current year of the list, any other year goes to the PF row.
class Allegati : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        // Stands before the main window and any printing, so the PDF files end up where
        // casa->pdf() looks for them; TearDown releases the two in the opposite order.
        casa.emplace();
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rDataz.partitaiva = QStringLiteral("11111111111");
        parte("00070", "Alfa Srl", "Via Roma 1", "Milano", "01234567890");
        parte("00071", "Beta Sas", "Via Po 2", "Torino", "");
        parte("00072", "Gamma Spa", "Corso Italia 3", "Napoli", "09876543210");
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        principale.reset();
        casa.reset();
        rDataz = RecDataz();
        // Some tests leave a simulated failure armed when they end; it is cleared here so that
        // neither the base TearDown nor the next test meets it.
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Adds a party to the chart through the shared handle hPc, which must be open already. A
    // failed ASSERT leaves this function but not its caller, so SetUp would go on.
    static void parte(const char* numero, const char* descrizione, const char* indirizzo,
        const char* citta, const char* partitaiva)
    {
        RecPc r;
        r.descrizione = QString::fromLatin1(descrizione);
        r.indirizzo = QString::fromLatin1(indirizzo);
        r.citta = QString::fromLatin1(citta);
        r.partitaiva = QString::fromLatin1(partitaiva);
        r.livello = QStringLiteral("f");
        ASSERT_EQ(VmxPut(hPc, QString::fromLatin1(numero), r, 0), 0) << numero;
    }

    // Writes the lines into both registers, after those already there.
    void scrivi(const QList<Riga>& righe)
    {
        ApriIa();
        ApriIv();
        for (const Riga& v : righe) {
            // Raised before use, so the first key is 1, and kept in the fixture, so a second call
            // continues the numbering instead of reusing keys. The same key serves both registers.
            ++m_righe;
            RecIa a;
            a.mese = QStringLiteral("01");
            a.fornitore = QString::fromLatin1(v.parte);
            a.datadoc = QString::fromLatin1(v.datadoc);
            a.imponibile = v.imponibile;
            a.importoiva = v.importoiva;
            a.codiva = QString::fromLatin1(v.codiva);
            a.aliquota = QString::fromLatin1(v.aliquota);
            a.numdoc = QString::fromLatin1(v.numdoc);
            a.registro = QStringLiteral("1");
            EXPECT_EQ(VmxPut(hIa, chiaveStr(m_righe), a, 1), 0);
            RecIv c;
            c.mese = a.mese;
            c.cliente = a.fornitore;
            c.datadoc = a.datadoc;
            c.imponibile = a.imponibile;
            c.importoiva = a.importoiva;
            c.codiva = a.codiva;
            c.aliquota = a.aliquota;
            c.numdoc = a.numdoc;
            c.registro = a.registro;
            EXPECT_EQ(VmxPut(hIv, chiaveStr(m_righe), c, 1), 0);
        }
        ChiudiIa();
        ChiudiIv();
    }

    // Clicks the menu entry and finds the window by its name. Returns null when no such window
    // opened or when it is not a StampaAllegato, so callers must test the result. The two lists
    // share that base class, which lets one helper drive both.
    StampaAllegato* apri(bool fornitori)
    {
        const QString nome = fornitori ? u"ELF"_s : u"elc"_s;
        menu::Clic(fornitori ? u"me10"_s : u"me9"_s);
        QMdiSubWindow* sotto = menu::Aperta(nome);
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<StampaAllegato*>(sotto->widget());
    }

    // Opens the list, types the codes and presses OK; true when the window unloaded.
    bool stampa(bool fornitori, const QStringList& codici = { u"08"_s, u"08"_s, u"1"_s, u"08"_s })
    {
        QPointer<StampaAllegato> w = apri(fornitori);
        // An ASSERT cannot be used in a function that returns bool, so the check is recorded here
        // and the return below keeps a null window from being used.
        EXPECT_TRUE(w);
        if (!w) return false;
        QLineEdit* campi[] = { w->Text1, w->Text2, w->Text3, w->Text4 };
        for (int i = 0; i < 4; ++i) {
            campi[i]->setFocus();
            // value(i) gives an empty string past the end of the list, so a shorter list of codes
            // leaves the remaining boxes as they opened.
            QTest::keyClicks(campi[i], codici.value(i));
        }
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The window may be waiting for its deferred delete; without this delivery the QPointer
        // would still be set and a successful print would look like a refusal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    // Pages are numbered from 1 in the printer but from 0 in the returned list, so page 2 is
    // at(1).
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        for (int n = 1; n <= Printer().NumeroPagine(); ++n) tutte.append(Printer().TestoPagina(n));
        return tutte;
    }

    // Parties numbered from `primo`, each with one line of the current year.
    void partiNumerate(int quante, int primo = 100)
    {
        QList<Riga> righe;
        // Owns the characters that the Riga entries point to. The list may move its QByteArray
        // objects as it grows, but their character data stays where it is, so earlier pointers
        // hold. It keeps the keys of previous calls, hence last() and not at(n).
        static QList<QByteArray> chiavi;
        for (int n = 0; n < quante; ++n) {
            // Five digits with leading zeros, so 100 becomes "00100" and the parties follow one
            // another in number order.
            chiavi.append(QByteArray::number(primo + n).rightJustified(5, '0'));
            parte(chiavi.last().constData(), "Parte", "Via", "Citta", "12345678901");
            righe.append({ chiavi.last().constData(), "01/03/2001", 1000, 1000, "20", " 20", "1" });
        }
        scrivi(righe);
    }

    std::optional<CasaProvvisoria> casa;
    std::optional<MDIForm1> principale;
    int m_righe = 0;
};

} // namespace

TEST_F(Allegati, FornitoriSuUnRegistro)
{
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    ASSERT_TRUE(stampa(true));
    QStringList attese = testa(true);
    // Alfa's current year counts documents 1 and 2, though 1 has two lines. Its 1500 prints as
    // 1.000, while the 2000 of code 08 enters column C once, despite two matching boxes, and
    // column D as well: 1 + 2 + 2 + 2 makes 7.000. In the PF row 10000 - 11499 is -1499, printed
    // -1.000, and 2000 - 3500 is -1500, printed -2.000, so an exact half goes to the lower
    // thousand. Beta is skipped without using a number, and Gamma is 2.
    attese << u"     Alfa Srl                       Via Roma 1                     Milano          "
              u"              "_s
           << u"   1 01234567890   2          1.000          2.000          2.000          2.000 "
              u"         7.000"_s
           << u"     PF            2         -1.000         -2.000              0              0 "
              u"        -3.000"_s
           << kRegola
           << u"     Gamma Spa                      Corso Italia 3                 Napoli          "
              u"              "_s
           << u"   2 09876543210   0              0              0              0              0 "
              u"             0"_s
           << u"     PF            1          1.000              0              0              0 "
              u"         1.000"_s
           << kRegola << u"Dati relativi import."_s
           << u"Riporti prec.      0              0              0              0              0 "
              u"             0"_s
           << u"Totali             5          1.000              0          2.000          2.000 "
              u"         5.000"_s
           << kRegola;
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(righe(p.at(0)), righe(attese));
    EXPECT_TRUE(Printer().Stampato());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Allegati, ClientiSuUnRegistro)
{
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    ASSERT_TRUE(stampa(false));
    QStringList attese = testa(false);
    // The same lines without the document count and without column D: Alfa comes to 1 + 2 + 2 =
    // 5.000 instead of 7.000, and the grand total to 5 - 3 + 0 + 1 = 3.000. The fourth code box
    // therefore adds nothing here.
    attese << u"     Alfa Srl                       Via Roma 1                     Milano          "
              u"              "_s
           << u"   1 01234567890              1.000               2.000               2.000      "
              u"         5.000"_s
           << u"     PF                      -1.000              -2.000                   0      "
              u"        -3.000"_s
           << kRegola
           << u"     Gamma Spa                      Corso Italia 3                 Napoli          "
              u"              "_s
           << u"   2 09876543210                  0                   0                   0      "
              u"             0"_s
           << u"     PF                       1.000                   0                   0      "
              u"         1.000"_s
           << kRegola
           << u"Riporti prec.                     0                   0                   0      "
              u"             0"_s
           << u"Totali                        1.000                   0               2.000      "
              u"         3.000"_s
           << kRegola;
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(righe(p.at(0)), righe(attese));
}

TEST_F(Allegati, RegistroVuoto)
{
    // An empty register is not an error: the window closes and one page comes out with the heading
    // and zero totals. The second round also shows that a new print starts again from page 1,
    // since one page is expected each time.
    for (const bool fornitori : { true, false }) {
        ASSERT_TRUE(stampa(fornitori));
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), 1);
        QStringList attese = testa(fornitori);
        if (fornitori) {
            attese << u"Dati relativi import."_s
                   << u"Riporti prec.      0              0              0              0        "
                      u"      0              0"_s
                   << u"Totali             0              0              0              0        "
                      u"      0              0"_s;
        } else {
            attese << u"Riporti prec.                     0                   0                   0"
                      u"                   0"_s
                   << u"Totali                            0                   0                   0"
                      u"                   0"_s;
        }
        attese << kRegola;
        EXPECT_EQ(righe(p.at(0)), righe(attese)) << fornitori;
    }
}

// Thirteen parties and the summary lines share one page.
TEST_F(Allegati, TrediciPartiInUnaPagina)
{
    partiNumerate(13);
    ASSERT_TRUE(stampa(true));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    // Twelve heading lines, four for each party (name, current year, PF, rule) and four to close:
    // the import caption, the carried amounts, the totals and the rule. That makes 68 lines.
    EXPECT_EQ(p.at(0).size(), 12 + 13 * 4 + 4);
    EXPECT_EQ(p.at(0).at(p.at(0).size() - 2),
        u"Totali            13         13.000         13.000              0              0 "
        u"        26.000"_s);
}

// The fourteenth party opens page 2; page 1 closes with zeros carried and its own totals.
TEST_F(Allegati, QuattordiciPartiSuDuePagine)
{
    partiNumerate(14);
    ASSERT_TRUE(stampa(true));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    const QStringList& uno = p.at(0);
    // Three closing lines instead of four, 67 in all: the import caption is left to the last page.
    ASSERT_EQ(uno.size(), 12 + 13 * 4 + 3);
    EXPECT_EQ(uno.at(12 + 13 * 4),
        u"Riporti prec.      0              0              0              0              0 "
        u"             0"_s);
    EXPECT_EQ(uno.at(12 + 13 * 4 + 1),
        u"Totali            13         13.000         13.000              0              0 "
        u"        26.000"_s);
    EXPECT_EQ(uno.last(), kRegola);
    const QStringList& due = p.at(1);
    EXPECT_EQ(due.mid(0, 12), testa(true, 2));
    // Index 12 holds the name of the first party on the page and 13 its figures. The progressive
    // number runs on from page 1, so it is 14 and not 1.
    EXPECT_TRUE(due.at(13).startsWith(u"  14 12345678901   1"_s)) << due.at(13).toStdString();
    // What page 1 gave as totals comes back as the amounts carried, and the totals below add the
    // last party: 13.000 + 1.000 in each column, 28.000 overall.
    EXPECT_EQ(due.at(due.size() - 3),
        u"Riporti prec.     13         13.000         13.000              0              0 "
        u"        26.000"_s);
    EXPECT_EQ(due.at(due.size() - 2),
        u"Totali            14         14.000         14.000              0              0 "
        u"        28.000"_s);
}

// Beyond the old limits: 250 documents and 320 lines of one party, a name wider than its column
// cut, an amount wider than its column whole.
TEST_F(Allegati, NessunLimiteFisso)
{
    // The name has 34 characters and the VAT number 15; they print as 30 and 11, so that the
    // columns after them keep their place.
    parte("00080", "Fornitore dal nome molto lungo Srl", "Via", "Citta", "123456789012345");
    QList<Riga> righe;
    static QList<QByteArray> numeri;
    for (int n = 1; n <= 320; ++n) {
        // Numbers run from 1 to 250 and then again from 1 to 70, so 320 lines hold 250 different
        // documents; the repeated ones must not raise the count.
        numeri.append(QByteArray::number((n - 1) % 250 + 1));
        righe.append({ "00080", "01/02/2001", 1000, 0, "20", " 20", numeri.last().constData() });
    }
    // Added to the 320 lines of 1000 it gives 1.000.000.000.320.000, still exact in a double. That
    // fills its column to the edge, so on the page it touches the count 250 with no blank between.
    righe.append({ "00080", "01/02/2001", 1e15, 0, "20", " 20", "1" });
    scrivi(righe);
    ASSERT_TRUE(stampa(true));
    const QStringList p = Printer().TestoPagina(1);
    ASSERT_GE(p.size(), 14);
    EXPECT_EQ(p.at(12).mid(5, 31), u"Fornitore dal nome molto lungo "_s);
    EXPECT_EQ(p.at(13),
        u"   1 12345678901 2501.000.000.000.320.000              0              0              0"
        u"1.000.000.000.320.000"_s);
}

TEST_F(Allegati, SenzaStampante)
{
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    // Leaves no printer to choose. The refusal shows as one message, the window still open and no
    // PDF written.
    stampanti::prova::ImpostaElenco({});
    EXPECT_FALSE(stampa(true)) << "the window stays";
    EXPECT_EQ(risponditore.testi(), QStringList { u"Stampante non collegata"_s });
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// A register that cannot be read to its end prints nothing.
TEST_F(Allegati, LetturaDelRegistroFallita)
{
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    // Armed after scrivi, so the lines are in the register and the failure meets the reading done
    // by the list. It stays armed until TearDown.
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"ia"_s, 14, 3);
    EXPECT_FALSE(stampa(true));
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Posizione:  1101"_s))
        << risponditore.ultimo().prompt.toStdString();
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"iva acquisti"_s));
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_FALSE(Printer().Stampato());
}

// A party missing from the chart is reported at the position of its place in the list and
// left out.
TEST_F(Allegati, ParteNonNelPianoDeiConti)
{
    // Nothing in the fixture adds 00090 to the chart. The print still succeeds with the other
    // party, after one box.
    scrivi({ { "00070", "10/01/2001", 1500, 300, "20", " 20", "1" },
        { "00090", "10/01/2001", 5000, 1000, "20", " 20", "1" } });
    ASSERT_TRUE(stampa(true));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Posizione:  1098"_s));
    const QStringList p = Printer().TestoPagina(1);
    // Heading, one party block and the four closing lines: the unknown party leaves no empty block
    // behind.
    EXPECT_EQ(p.size(), 12 + 4 + 4);
}

TEST_F(Allegati, AnnullaNonStampa)
{
    // Uses apri and not stampa, because OK must not be pressed here: the window is left with Esc.
    QPointer<StampaAllegato> w = apri(true);
    ASSERT_TRUE(w);
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_FALSE(w.isNull()) << "Enter in a code box prints nothing";
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// The list reaches the PDF printer: its text holds the title and the party.
TEST_F(Allegati, StampaSuPdf)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    ASSERT_TRUE(stampa(true));
    // pdf() gives bare file names, so the folder is put in front of the name before the text is
    // extracted.
    ASSERT_EQ(casa->pdf().size(), 1);
    const QStringList testo = paginePdf(casa->percorso() + QLatin1Char('/') + casa->pdf().at(0));
    ASSERT_EQ(testo.size(), 1);
    EXPECT_TRUE(testo.at(0).contains(u"ELENCO FORNITORI"_s));
    EXPECT_TRUE(testo.at(0).contains(u"Alfa Srl"_s));
    // pdftotext lays the blanks out again: the party's line is looked for by its words.
    EXPECT_TRUE(testo.at(0).contains(
        QRegularExpression(u"1 +01234567890 +2 +1\\.000 +2\\.000 +2\\.000 +2\\.000 +7\\.000"_s)))
        << testo.at(0).toStdString();
}

TEST_F(Allegati, Text4SelezionatoNeiClienti)
{
    QPointer<StampaAllegato> w = apri(false);
    ASSERT_TRUE(w);
    w->Text4->setText(u"22"_s);
    // Starts the box with nothing selected, so the selection found at the end can only have come
    // with the Tab into it.
    w->Text4->deselect();
    w->Text3->setFocus();
    QTest::keyClick(w->Text3, Qt::Key_Tab);
    EXPECT_TRUE(w->Text4->hasFocus());
    EXPECT_EQ(w->Text4->selectedText(), u"22"_s);
}

// A register that does not open is reported by its open and prints nothing: a list of zeros
// would look like a true one.
TEST_F(Allegati, RegistroNonAperto)
{
    scrivi(QList<Riga>(std::begin(kRegistro), std::end(kRegistro)));
    // Must follow scrivi, which opens the same register to write the lines; armed earlier, it
    // would strike there and not in the list. The customers' list is the one that reads iv, hence
    // stampa(false).
    vmx::prova::Fallisci(vmx::Chiamata::Open, u"iv"_s, 14);
    EXPECT_FALSE(stampa(false));
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"iva vendite"_s));
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_FALSE(Printer().Stampato());
}
