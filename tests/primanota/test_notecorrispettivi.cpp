// A customer credit note and a day's receipts typed through their windows and saved.

#include "finestrevendita.h"

#include "primanota/vendite/mcco.h"
#include "primanota/vendite/mccv.h"

#include <QPushButton>

namespace {

// Drives a sales window through its boxes by way of w, the window that apri opened. A test calls
// testata for the heading, riga for each grid row and then registra, so the amounts are typed
// before the button is tried.
class NoteECorrispettivi : public FinestreVendita {
protected:
    // Here data is the movement's text and goes to text4, while the document date is dataDoc, in
    // text3. The registration date is fixed at 15/06/2001.
    void testata(const char* data, const char* registro, const char* numero, const char* dataDoc,
        const char* conto, double totale)
    {
        digita(w->TEXT1, QStringLiteral("15/06/2001"));
        digita(w->casellaRegistro, QString::fromLatin1(registro));
        digita(w->text2, QString::fromLatin1(numero));
        digita(w->text3, QString::fromLatin1(dataDoc));
        digita(w->text4, QString::fromLatin1(data));
        digita(w->text5, QString::fromLatin1(conto));
        importo(w->text6, totale);
    }
    void riga(int i, const QString& conto, double imponibile, const QString& codiva)
    {
        digita(w->righe->controp[i], conto);
        importo(w->righe->imponibile[i], imponibile);
        digita(w->righe->codiva[i], codiva);
        // The focus ends on the VAT amount, reached as if by Tab, so the row is not saved with the
        // cursor still in its code box.
        w->righe->importoiva[i]->setFocus(Qt::TabFocusReason);
    }
    void registra()
    {
        // A failed ASSERT leaves only this helper; the test goes on to its own checks.
        ASSERT_TRUE(w->Command1->isEnabled());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    // Turns a journal line into one string, account, debit, credit and partita, such as "00016
    // 20000 0 0001620010612000005". The trimming drops the blank that Str puts before a positive
    // number.
    static QStringList righeMc()
    {
        QStringList out;
        for (const auto& [k, m] : records<RecMc>(catalogo::mc))
            out << m.conto + QLatin1Char(' ') + Str(m.dare).trimmed() + QLatin1Char(' ')
                    + Str(m.avere).trimmed() + QLatin1Char(' ') + m.partita;
        return out;
    }
};

TEST_F(NoteECorrispettivi, NotaCreditoDigitataERegistrata)
{
    apri<mccv>();
    auto* nota = static_cast<mccv*>(w.data());
    testata("Nota credito", "2", "5", "12/06/2001", "Rossi", 24000);
    // The invoice's number and date make the customer's partita, 00050 + 20010610 + 000123. The
    // other two lines take the note's own, 20010612 and 000005.
    digita(nota->text7, QStringLiteral("123"));
    digita(nota->text8, QStringLiteral("10/06/2001"));
    riga(0, QStringLiteral("Rivalsa spese trasporto"), 20000, QStringLiteral("20"));
    EXPECT_EQ(w->righe->importoiva[0]->text(), QStringLiteral("4.000"));
    registra();
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    // The customer credited under the invoice's partita, revenue and VAT debited.
    EXPECT_EQ(righeMc(),
        (QStringList { QStringLiteral("00050 0 24000 0005020010610000123"),
            QStringLiteral("00016 20000 0 0001620010612000005"),
            QStringLiteral("00012 4000 0 0001220010612000005") }));
    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), 1);
    // The VAT register holds the note with a minus sign, while the journal keeps the amounts
    // positive in the debit column.
    EXPECT_EQ(registro[0].second.imponibile, -20000);
    EXPECT_EQ(registro[0].second.importoiva, -4000);
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());

    // Cleared for the next note, the reference included.
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text5->text(), QString());
    EXPECT_EQ(nota->text7->text(), QString());
    EXPECT_EQ(nota->text8->text(), QString());
    EXPECT_EQ(w->righe->controp[0]->text(), QString());
}

TEST_F(NoteECorrispettivi, CorrispettivoDigitatoERegistrato)
{
    RecPc cassa;
    cassa.descrizione = QStringLiteral("Cassa");
    cassa.livello = QStringLiteral("s");
    cassa.natura = QStringLiteral("p");
    cassa.mastro = QStringLiteral("00001");
    cassa.conto = QStringLiteral("00005");
    // The account must be in the chart before its name is typed in text5; its key 00052 is what
    // the first journal line shows.
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00052"), cassa, 1), 0);

    apri<mcco>();
    testata("Incasso del giorno", "1", "1", "15/06/2001", "Cassa", 12000);
    riga(0, QStringLiteral("Rivalsa spese varie"), 10000, QStringLiteral("20"));
    registra();
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const QStringList righe = righeMc();
    ASSERT_EQ(righe.size(), 3);
    // Only the start is compared, so the partita is left out; 12000 is 10000 plus 20 per cent VAT.
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("00052 12000 0 "))) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("00018 0 10000 "))) << righe[1].toStdString();
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("00013 0 2000 "))) << righe[2].toStdString();
    const auto registro = records<RecIc>(catalogo::ic);
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].second.registro, QStringLiteral("1"));
    EXPECT_EQ(registro[0].second.imponibile, 10000);
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 1);
    EXPECT_EQ(w->text5->text(), QString());
}

} // namespace
