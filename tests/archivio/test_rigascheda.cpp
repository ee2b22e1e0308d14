/*
 * Checks the printed lines of an account card, from the padding helpers and the amount formats up
 * to a listing read from the archive. RigaScheda lays one movement out in fixed columns,
 * ValutaStampa formats amounts in lire or euro through the shared rate gCambioEuro, and
 * RigheScheda lists the movements of an account. The listing tests then make reads fail and expect
 * an empty list with an error box.
 */
#include "archivio/colonne.h"
#include "archivio/globali.h"
#include "archivio/record.h"
#include "archivio/rigascheda.h"
#include "bilanci/valuta.h"
#include "support/azienda.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The registration date is fixed, which is why the expected lines all begin with 05/03.
RecMc riga(const char* numdoc, const char* datadoc, const char* protocollo, double dare,
    double avere, const QString& descrizione = QStringLiteral("Fattura Bianchi"))
{
    RecMc r;
    r.datareg = QStringLiteral("20010305");
    r.numdoc = QLatin1String(numdoc);
    r.datadoc = QLatin1String(datadoc);
    r.protocollo = QLatin1String(protocollo);
    r.dare = dare;
    r.avere = avere;
    r.descrizione = descrizione;
    return r;
}

} // namespace

TEST(RigaScheda, LeColonneDellaRiga)
{
    const QString d36 = QStringLiteral("Pagamento fattura 1234 del 03/02/01");
    // 35 characters plus the X below make 36, exactly the width of the description column; the
    // padding in the expected lines relies on this count.
    ASSERT_EQ(d36.size(), 35);
    const QString trentasei = d36 + QLatin1Char('X');
    const struct {
        RecMc r;
        QString attesa;
    } casi[] = {
        { riga("000123", "20010301", "00045", 1500000, 0),
            QStringLiteral("05/03    123 01/03/2001 45    Fattura Bianchi                     "
                           "     1.500.000              ") },
        // No number, no protocol, no document date: " 0", blanks, "//" and the rest 8 columns
        // to the left.
        { riga("", "", "", 0, 250),
            QStringLiteral("05/03      0 //       Fattura Bianchi") + QString(21 + 14 + 11, u' ')
                + QStringLiteral("250") },
        { riga("000007", "20010302", "00000", -42000, 0, trentasei),
            QStringLiteral("05/03      7 02/03/2001       ") + trentasei
                + QStringLiteral("       -42.000              ") },
        // A longer description is cut at its column.
        { riga("1", "20010302", "", 0, 1, trentasei + QStringLiteral("YZ")),
            QStringLiteral("05/03      1 02/03/2001       ") + trentasei + QString(27, u' ')
                + QStringLiteral("1") },
        // An amount wider than its column takes the blanks to its left.
        { riga("1", "20010302", "", 123456789012345.0, 0),
            QStringLiteral("05/03      1 02/03/2001       Fattura Bianchi") + QString(16, u' ')
                + QStringLiteral("123.456.789.012.345") + QString(14, u' ') },
    };
    for (const auto& c : casi) {
        const QString r = RigaScheda(c.r);
        EXPECT_EQ(r.toStdString(), c.attesa.toStdString());
        // With a full document date the widths add up to 5 + 7 + 1 + 10 + 1 + 6 + 36 + 14 + 14 =
        // 94. Without one, "//" takes 2 places instead of 10 and the line has 86.
        if (c.r.datadoc.size() == 8) EXPECT_EQ(r.size(), 94);
    }
}

TEST(RigaScheda, ColonneAllineate)
{
    QString riga = QStringLiteral("abc   ");
    // The text is 3 characters wider than its column of 5 and eats the 3 blanks already in the
    // line, so what follows stays aligned. With no blanks to take, as in the next case, the line
    // grows instead.
    AccodaADestra(riga, QStringLiteral("12345678"), 5);
    EXPECT_EQ(riga, QStringLiteral("abc12345678"));
    riga = QStringLiteral("ab");
    AccodaADestra(riga, QStringLiteral("1234"), 2);
    EXPECT_EQ(riga, QStringLiteral("ab1234")) << "the column before keeps its text";
    riga = QStringLiteral("ab");
    AccodaADestra(riga, QStringLiteral("12"), 5);
    EXPECT_EQ(riga, QStringLiteral("ab   12"));
    // ADestra lets a long text overflow, while Colonna cuts it to the width.
    EXPECT_EQ(ADestra(QStringLiteral("123"), 2), QStringLiteral("123"));
    EXPECT_EQ(Colonna(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(Colonna(QStringLiteral("ab"), 3), QStringLiteral("ab "));
}

TEST(RigaScheda, ImportiInLireEInEuro)
{
    gCambioEuro = 1936.27;
    const ValutaStampa& lire = ValutaStampa::Lire();
    const ValutaStampa& euro = ValutaStampa::Euro();
    EXPECT_EQ(lire.Movimento(0), QString());
    EXPECT_EQ(lire.Movimento(-1234567), QStringLiteral("-1.234.567"));
    EXPECT_EQ(lire.Saldo(0), QStringLiteral("0"));
    // 9 lire are 0.0046 euro and round to zero, which Movimento leaves blank; 10 lire are 0.0052
    // and print as 0,01. Saldo and Chiusura do print a zero, and without a minus sign even when
    // the value was slightly negative.
    EXPECT_EQ(euro.Movimento(euro.Converti(9)), QString());
    EXPECT_EQ(euro.Movimento(euro.Converti(-9)), QString());
    EXPECT_EQ(euro.Movimento(euro.Converti(10)), QStringLiteral("0,01"));
    EXPECT_EQ(euro.Saldo(euro.Converti(-9)), QStringLiteral("0,00"));
    EXPECT_EQ(euro.Chiusura(-0.0), QStringLiteral("0,00"));
    EXPECT_EQ(euro.Saldo(-999999999.99), QStringLiteral("-999.999.999,99"));
    EXPECT_EQ(euro.Saldo(-999999999.99).size(), euro.larghezzaSaldo());
    EXPECT_EQ(lire.ColonneScheda().size(), 91);
    EXPECT_EQ(euro.ColonneScheda().size(), 90);
    EXPECT_TRUE(lire.chiudeDopoSelezione());
    EXPECT_FALSE(euro.chiudeDopoSelezione());

    RecPc conto;
    conto.saldoiniz = 1000;
    conto.progdare = 1000;
    conto.progavere = 2000;
    conto.saldo = 0;
    EXPECT_EQ(lire.SaldoFinale(conto), 0);
    // The euro balance adds amounts already rounded: 1000 lire become 0.52 and 2000 become 1.03,
    // so 0.52 + 0.52 - 1.03 leaves 0.01 where the lire balance is 0.
    EXPECT_EQ(euro.Chiusura(euro.SaldoFinale(conto)), QStringLiteral("0,01"));

    // A rate of 0 would divide by zero; it is replaced by 1.0 in the global itself, so 1500 stays
    // 1500.
    gCambioEuro = 0;
    EXPECT_EQ(euro.Movimento(euro.Converti(1500)), QStringLiteral("1.500,00"));
    EXPECT_EQ(gCambioEuro, 1.0);
    gCambioEuro = 1.0;
}

class RigheSchedaGiornale : public AziendaScelta {
protected:
    void TearDown() override
    {
        // Injected faults are cleared before the base class tears down, so that its own archive
        // calls do not meet them.
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }
    static QStringList righe()
    {
        ApriMc();
        const QStringList out = RigheScheda(
            hMc, QStringLiteral("00060"), QStringLiteral("00060"), QStringLiteral("20010101"), 500);
        ChiudiMc();
        return out;
    }
};

// 300 lines of one account read on the account-and-date index; a read that fails among them is
// reported and lists nothing, and so does a damaged page.
TEST_F(RigheSchedaGiornale, UnaLetturaFallitaNonElencaNulla)
{
    ApriMc();
    for (int i = 0; i < 300; ++i) {
        RecMc r = riga("1", "20010301", "", 1, 0);
        r.conto = QStringLiteral("00060");
        r.datareg = QDate(2001, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"));
        // The key of the account-and-date index is the two fields joined, such as 0006020010101,
        // so it is built after both are set.
        r.contodata = r.conto + r.datareg;
        ASSERT_EQ(VmxPut(hMc, chiaveMc(i + 1), r, 1), 0);
    }
    ChiudiMc();
    // This intact run gives the baseline: an empty list later on comes from the fault and not from
    // missing records.
    ASSERT_EQ(righe().size(), 300);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    const struct {
        const char* nome;
        std::function<void()> guasto;
    } casi[] = {
        { "una lettura",
            [] { vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("mc"), 14, 40); } },
        { "una pagina rovinata", [] { ASSERT_GT(rovinaFoglia(catalogo::mc), 0); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const qsizetype boxes = risponditore.boxes().size();
        c.guasto();
        EXPECT_TRUE(righe().isEmpty());
        vmx::prova::Azzera();
        // Boxes pile up across the cases; only those shown since the count taken above belong to
        // this one.
        const QList<BoxRegistrato> mostrati = risponditore.boxes().mid(boxes);
        ASSERT_FALSE(mostrati.isEmpty());
        EXPECT_TRUE(mostrati.last().prompt.startsWith(QStringLiteral("Errore:  14")));
        EXPECT_TRUE(mostrati.last().prompt.contains(QStringLiteral("Operazione: lettura dati")));
        EXPECT_TRUE(mostrati.last().prompt.contains(QStringLiteral("Archivio: mov. contabili")));
    }
}
