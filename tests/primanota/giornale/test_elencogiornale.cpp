/*
 * Checks the journal list, which gives the registrations of a period as text lines one page at a
 * time, and the two functions that lay out a journal row in columns. ElencoGiornale gets the open
 * journal and a layout function; Prima() starts from the first date, and Seguente() goes on from
 * where the same object stopped, so it needs a Prima() before it. esito() tells how the reading
 * ended: 0 with a full page, 1 at the end, or the error of a failed read. The layout tests call
 * their functions directly and need no archive.
 */
#include "primanota/giornale/elencogiornale.h"
#include "primanota/giornale/righegiornale.h"

#include "giornale_prova.h"
#include "support/tenuta.h"

#include <gtest/gtest.h>

using giornale::ContoRiga;
using giornale::ElencoGiornale;
using giornale::RigaPrimaNota;
using giornale::RigaRevisione;

namespace {

class ElencoPrimaNota : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"));
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
        ApriMc();
    }
    void TearDown() override
    {
        ChiudiMc();
        ProvaGiornale::TearDown();
    }

    // Each list line by its registration number, "|" for a separator.
    static QStringList numeri(const QStringList& righe)
    {
        QStringList out;
        for (const QString& r : righe)
            out << (r == giornale::kSeparatore ? QStringLiteral("|")
                                               : r.mid(giornale::kInizioNumreg - 1));
        return out;
    }
};

} // namespace

TEST_F(ElencoPrimaNota, PeriodoEFiltri)
{
    registrazione(QStringLiteral("20010228"), QStringLiteral("1"), 100);
    registrazione(QStringLiteral("20010301"), QStringLiteral("2"), 100, QStringLiteral("fv"));
    registrazione(QStringLiteral("20010301"), QStringLiteral("3"), 100);
    registrazione(QStringLiteral("20010302"), QStringLiteral("4"), 100, QStringLiteral("ce"));
    registrazione(QStringLiteral("20010302"), QStringLiteral("5"), 100, QStringLiteral("cp"));
    registrazione(QStringLiteral("20010303"), QStringLiteral("6"), 100, QStringLiteral("ap"));
    registrazione(QStringLiteral("20010303"), QStringLiteral("7"), 100, QStringLiteral("fv"));
    registrazione(QStringLiteral("20010310"), QStringLiteral("8"), 100);

    const struct {
        // Both ends are included: from 20010301 to 20010303 the list has registrations 2 to 7, and
        // leaves out 1 of 28 February and 8 of 10 March.
        const char* inizio;
        const char* fine;
        // tt lets all the kinds through, a kind lists its own registrations, and an empty filter
        // lists none.
        const char* filtro;
        const char* attese;
    } casi[] = {
        { "20010301", "20010303", "tt", "|,2,2,|,3,3,|,4,4,|,5,5,|,6,6,|,7,7" },
        { "20010301", "20010301", "tt", "|,2,2,|,3,3" },
        { "20010301", "20010331", "fv", "|,2,2,|,7,7" },
        { "20010301", "20010331", "mg", "|,3,3,|,8,8" },
        { "20010302", "20010331", "ce", "|,4,4" },
        { "20010301", "20010331", "", "" },
        { "20010304", "20010309", "tt", "" },
        { "20010101", "20010228", "tt", "|,1,1" },
        { "20010311", "20011231", "tt", "" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.inizio) + " " + c.fine + " " + c.filtro);
        ElencoGiornale e(hMc, RigaRevisione);
        const QStringList r
            = e.Prima(QLatin1String(c.inizio), QLatin1String(c.fine), QLatin1String(c.filtro), 0);
        EXPECT_EQ(numeri(r).join(QLatin1Char(',')), QLatin1String(c.attese));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(ElencoPrimaNota, PagineDiCinquecentoRighe)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    // A one-line registration first, so that the page ends within a registration.
    RigaProva p;
    p.datareg = QStringLiteral("20010301");
    p.numreg = QStringLiteral("0");
    p.conto = QStringLiteral("00050");
    riga(p);
    // A page holds 500 rows, separators not counted: the single row of registration 0 and the 498
    // of 1 to 249 make 499, so just one row of 250 still fits. With 251 separators the page has
    // 751 lines.
    for (int i = 1; i <= 260; ++i)
        registrazione(QStringLiteral("20010301"), QString::number(i), 100 + i);
    ASSERT_EQ(vmx::FineTransazione(), 0);

    ElencoGiornale e(hMc, RigaRevisione);
    QStringList r = numeri(
        e.Prima(QStringLiteral("20010301"), QStringLiteral("20010331"), QStringLiteral("tt"), 0));
    // 250 registrations whole and the first line of the 250th, each after a separator.
    ASSERT_EQ(r.size(), 500 + 251);
    EXPECT_EQ(r.count(QStringLiteral("|")), 251);
    EXPECT_EQ(r.mid(r.size() - 2), QStringList({ QStringLiteral("|"), QStringLiteral("250") }));
    EXPECT_EQ(e.esito(), 0);

    // The next page goes on within that registration, after a separator of its own.
    r = numeri(e.Seguente(QStringLiteral("20010331"), QStringLiteral("tt"), 0));
    // The second row of 250 with its separator, then 251 to 260 at three lines each: 2 + 30 = 32.
    ASSERT_EQ(r.size(), 2 + 10 * 3);
    EXPECT_EQ(r.mid(0, 5),
        QStringList({ QStringLiteral("|"), QStringLiteral("250"), QStringLiteral("|"),
            QStringLiteral("251"), QStringLiteral("251") }));
    EXPECT_EQ(r.last(), QStringLiteral("260"));
    EXPECT_EQ(e.esito(), 1);
}

TEST_F(ElencoPrimaNota, DopoUnaPaginaPienaAllaFine)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    // 250 registrations of two rows fill the page exactly: 500 rows and 250 separators. The next
    // page then has to come back empty, without a stray separator.
    for (int i = 1; i <= 250; ++i)
        registrazione(QStringLiteral("20010301"), QString::number(i), 100);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    ElencoGiornale e(hMc, RigaRevisione);
    EXPECT_EQ(
        e.Prima(QStringLiteral("20010301"), QStringLiteral("20010301"), QStringLiteral("tt"), 0)
            .size(),
        750);
    EXPECT_TRUE(e.Seguente(QStringLiteral("20010301"), QStringLiteral("tt"), 0).isEmpty());
}

TEST_F(ElencoPrimaNota, ContoMancante)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    RigaProva p;
    p.datareg = QStringLiteral("20010301");
    p.numreg = QStringLiteral("0");
    // An account SetUp does not write, so its description cannot be found.
    p.conto = QStringLiteral("00099");
    p.dare = 5;
    riga(p);
    // These rows push 251 onto the second page: registration 0, the 498 rows of 1 to 249 and the
    // first of 250 make 500, which leaves one row of 250 and the one of 251.
    for (int i = 1; i <= 250; ++i)
        registrazione(QStringLiteral("20010301"), QString::number(i), 100);
    p.numreg = QStringLiteral("251");
    riga(p);
    ASSERT_EQ(vmx::FineTransazione(), 0);

    // Silent on the first page.
    ElencoGiornale e(hMc, RigaRevisione);
    // The last argument is the position a missing account is reported with; with 0, as here, it is
    // not reported at all.
    QStringList r = e.Prima(
        QStringLiteral("20010301"), QStringLiteral("20010301"), QStringLiteral("tt"), 0);
    ASSERT_EQ(r.size(), 751);
    EXPECT_EQ(r[1].mid(53, 30), QString(30, u' '));
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // Reported on the next, the line listed all the same.
    r = e.Seguente(QStringLiteral("20010301"), QStringLiteral("tt"), 417);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[3].mid(53, 30), QString(30, u' '));
    EXPECT_EQ(r[3].mid(118), QStringLiteral("251"));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.startsWith(QStringLiteral("Errore:  1")));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Archivio: piano conti")
        + QLatin1Char('\r') + QStringLiteral("Posizione:  417")));
}

// A chart another workstation holds beyond the wait is told once a page, also where accounts
// that are not there go untold; the lines are listed with their accounts blank.
TEST_F(ElencoPrimaNota, UnPianoTenutoSiDiceUnaVoltaAPagina)
{
    for (int i = 1; i <= 3; ++i) registrazione(QStringLiteral("20010301"), QString::number(i), 100);
    // Sets how long a busy archive is waited for; the read below has to sit this wait out before
    // it gives up.
    vmx::prova::AttesaOccupato(100);
    ElencoGiornale e(hMc, RigaRevisione);
    QStringList r;
    {
        // The chart is held as long as altra lives: the page must be read inside this block, and
        // at its closing brace the archive is free again.
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        r = e.Prima(
            QStringLiteral("20010301"), QStringLiteral("20010331"), QStringLiteral("tt"), 0);
    }
    EXPECT_EQ(numeri(r).join(QLatin1Char(',')), QStringLiteral("|,1,1,|,2,2,|,3,3"));
    EXPECT_EQ(r[1].mid(53, 30), QString(30, u' '));
    EXPECT_EQ(e.esito(), 1) << "the journal itself was read to its end";
    // Six lines need an account, yet a single report is expected, and it comes even with position
    // 0, which silences a missing account.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/%1")
                          .arg(ElencoGiornale::kPosizioneContoIlleggibile) });
}

TEST_F(ElencoPrimaNota, UnaLetturaFallitaFermaLaPagina)
{
    for (int i = 1; i <= 5; ++i) registrazione(QStringLiteral("20010301"), QString::number(i), 100);
    // The positioning read and three lines go through; the fourth line's read fails.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("mc"), 14, 4);
    ElencoGiornale e(hMc, RigaRevisione);
    const QStringList r = numeri(
        e.Prima(QStringLiteral("20010301"), QStringLiteral("20010331"), QStringLiteral("tt"), 0));
    // Registration 1 has two rows and the third is the first of 2, so the page breaks off inside
    // 2; the lines read before the failure are kept.
    EXPECT_EQ(r.join(QLatin1Char(',')), QStringLiteral("|,1,1,|,2"));
    EXPECT_EQ(e.esito(), 14);
}

TEST_F(ElencoPrimaNota, UnaRigaSenzaNumeroNonSiPerde)
{
    RigaProva p;
    p.datareg = QStringLiteral("20010301");
    p.numreg = QStringLiteral("1");
    // No document number: the row must still be listed, under its own registration and ahead of
    // registration 2.
    p.numdoc.clear();
    p.conto = QStringLiteral("00050");
    p.dare = 7;
    riga(p);
    registrazione(QStringLiteral("20010301"), QStringLiteral("2"), 100);
    ElencoGiornale e(hMc, RigaRevisione);
    EXPECT_EQ(numeri(e.Prima(QStringLiteral("20010301"), QStringLiteral("20010301"),
                         QStringLiteral("tt"), 0))
                  .join(QLatin1Char(',')),
        QStringLiteral("|,1,|,2,2"));
}

TEST(RigheGiornale, RigaRevisione)
{
    RecMc r;
    r.datareg = QStringLiteral("20010301");
    r.numdoc = QStringLiteral("000012");
    r.datadoc = QStringLiteral("20010105");
    r.descrizione = QStringLiteral("Fattura n. 12 del cliente Bianchi Srl");
    r.dare = 1500;
    r.numreg = QStringLiteral("17");
    // Columns: the date in 5, the document number without its leading zeros in 6, a blank, the
    // document date in 10, a blank, the description cut at 29, a blank, the account in 30, debit
    // and credit in 11 each, 13 blanks. That makes 118, so the registration number starts at the
    // 119th.
    const QString attesa = QStringLiteral("01/03    12 05/01/2001 ")
        + QStringLiteral("Fattura n. 12 del cliente Bia") + QLatin1Char(' ')
        + QStringLiteral("Banca Popolare").leftJustified(30) + QStringLiteral("       1500")
        + QString(11 + 13, u' ') + QStringLiteral("17");
    EXPECT_EQ(
        RigaRevisione(r, { QStringLiteral("Banca Popolare"), QStringLiteral("00050") }), attesa);

    // No document number, no document date, a credit with decimals, an account not found, a
    // description longer than its column: the number still starts at 119.
    r.numdoc = QStringLiteral("000000");
    r.datadoc.clear();
    r.dare = 0;
    r.avere = -2.5;
    r.descrizione = QString(40, u'x');
    const QString senza = RigaRevisione(r, ContoRiga());
    // An empty date leaves just //, but its column keeps the 10 places, unlike in RigaPrimaNota
    // below.
    EXPECT_EQ(senza.left(23), QStringLiteral("01/03     0 //         "));
    EXPECT_EQ(senza.mid(83, 22), QString(11, u' ') + QStringLiteral("       -2.5"));
    EXPECT_EQ(senza.mid(118), QStringLiteral("17"));
    // An amount wider than its column takes blanks before it, not the number's place.
    r.avere = 123456789012345.0;
    EXPECT_EQ(RigaRevisione(r, ContoRiga()).mid(118), QStringLiteral("17"));
}

TEST(RigheGiornale, RigaPrimaNota)
{
    RecMc r;
    r.datareg = QStringLiteral("20010301");
    r.numdoc = QStringLiteral("000012");
    r.datadoc = QStringLiteral("20010105");
    r.descrizione = QStringLiteral("Fattura n. 12 del cliente Bianchi Srl");
    r.dare = 1500;
    const ContoRiga banca { QStringLiteral("Banca Popolare di Sondrio e Valtellina"),
        QStringLiteral("00050") };
    // Columns here: the date in 5, the document number in 7, a blank, the document date in 10, a
    // blank, the protocol in 6, the description cut at 27, a blank, the account cut at 27, a
    // blank, debit and credit in 11 each, 14 blanks. The account's key follows after 122 places
    // and closes the line.
    const QString attesa = QStringLiteral("01/03     12 05/01/2001       ")
        + QStringLiteral("Fattura n. 12 del cliente B") + QLatin1Char(' ')
        + QStringLiteral("Banca Popolare di Sondrio e ") + QStringLiteral("       1500")
        + QString(11 + 14, u' ') + QStringLiteral("00050");
    EXPECT_EQ(attesa.size(), 127);
    EXPECT_EQ(RigaPrimaNota(r, banca), attesa);

    // A protocol, no document number, a zero debit and a credit.
    r.protocollo = QStringLiteral("00007");
    r.numdoc.clear();
    r.dare = 0;
    r.avere = 300;
    QString riga = RigaPrimaNota(r, banca);
    EXPECT_EQ(riga.size(), 127);
    // The protocol loses its leading zeros, and a missing document number shows as 0.
    EXPECT_EQ(riga.left(30), QStringLiteral("01/03      0 05/01/2001 7     "));
    EXPECT_EQ(riga.mid(86, 22), QString(11, u' ') + QStringLiteral("        300"));

    // An empty document date shows "//": the rest stands eight places further left.
    r.datadoc.clear();
    riga = RigaPrimaNota(r, banca);
    // 127 less 8: the // is 2 characters against the 10 of a date, and this layout does not pad
    // it.
    EXPECT_EQ(riga.size(), 119);
    EXPECT_EQ(riga.mid(13, 8), QStringLiteral("// 7    "));
    EXPECT_TRUE(riga.endsWith(QStringLiteral("00050")));

    // An account not found: no key at the end.
    EXPECT_TRUE(RigaPrimaNota(r, ContoRiga()).endsWith(QString(19, u' ')));
}
