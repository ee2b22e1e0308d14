/*
 * Drives the revision windows mccv2 (customer credit note) and mcco2 (receipts) over archives that
 * the entry saves have just filled. A test stores a document with salvaNota() or
 * salvaCorrispettivo(), hands the returned registration number to apri(), acts on the window
 * through keys and mouse, and then compares the archives, read back as text, with a copy taken
 * earlier. The tests share the global gRegistrazione, the window pointer w and the recorder
 * risponditore, which holds the message boxes shown and the answers to give. Order matters: the
 * number is read before the save, the copy is taken before the action under test, and an answer is
 * set before the click that raises its question.
 */
#include "finestrevendita.h"

#include "primanota/registrazione.h"
#include "primanota/vendite/corrispettivi.h"
#include "primanota/vendite/mcco2.h"
#include "primanota/vendite/mccv2.h"
#include "primanota/vendite/notacredito.h"

#include "primanota/righedocumento.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// Compared verbatim with the prompt of the save, so the accents, the spacing and the blank before
// the question mark all count.
const QString kDomanda = QStringLiteral(
    "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento "
    "inserito. Si vuole effettuare la registrazione con il primo numero successivo disponibile ?");

// The revision of a customer credit note and of receipts, saved through their entry saves.
class RevisioneVendite : public FinestreVendita {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this test the
        // fixture would go on with archives that did not open.
        if (HasFatalFailure()) return;
        cassaProva();
    }
    void TearDown() override
    {
        // The number is a global and outlives the fixture; cleared here, it cannot reach the
        // window of the next test.
        gRegistrazione.clear();
        FinestreVendita::TearDown();
    }

    // The number the next registration will get: the counter "mc" holds the last one used, so 122
    // gives "123". It is valid only until the next save moves the counter.
    static QString prossimo() { return QString::number(numeroContatore(QStringLiteral("mc")) + 1); }

    // Neri's credit note 12 of 10/06/2001 in register 2 for invoice 7 of 15/03/1999: 100.000 +
    // 20.000 on transport and 50.000 + 10.000 on packing, both at "20".
    static QString salvaNota()
    {
        vendite::NotaCredito n;
        n.datareg = QStringLiteral("15/06/2001");
        n.numdoc = QStringLiteral("12");
        n.datadoc = QStringLiteral("10/06/2001");
        n.descrizione = QStringLiteral("Nota credito");
        n.cliente = QStringLiteral("Neri");
        n.registro = QStringLiteral("2");
        n.numeroFattura = QStringLiteral("7");
        n.dataFattura = QStringLiteral("15/03/1999");
        n.righe[0] = { QStringLiteral("Rivalsa spese trasporto"), QStringLiteral("100.000"),
            QStringLiteral("20"), QStringLiteral("20.000"), 100000, 20000 };
        n.righe[1] = { QStringLiteral("Rivalsa spese imballo"), QStringLiteral("50.000"),
            QStringLiteral("20"), QStringLiteral("10.000"), 50000, 10000 };
        // The total of both rows with their VAT: 100.000 + 20.000 + 50.000 + 10.000.
        n.importo = 180000;
        n.importoTesto = QStringLiteral("180.000");
        // Read before the save, which advances "mc"; asked afterwards, prossimo() would name a
        // later registration than the one stored here.
        const QString numreg = prossimo();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the test goes on with a number that has no document.
        EXPECT_TRUE(vendite::RegistraNotaCredito(n).riuscita);
        return numreg;
    }

    // Receipts `numero` of 31/05/2001 in register `registro` into Cassa: 1.000 + 200 at "20".
    static QString salvaCorrispettivo(const char* numero = "42", const char* registro = "3")
    {
        vendite::Corrispettivo c;
        c.datareg = QStringLiteral("15/06/2001");
        c.numdoc = QLatin1String(numero);
        c.datadoc = QStringLiteral("31/05/2001");
        c.descrizione = QStringLiteral("Corrispettivo");
        c.sottoconto = QStringLiteral("Cassa");
        c.registro = QLatin1String(registro);
        c.righe[0] = { QStringLiteral("Rivalsa spese varie"), QStringLiteral("1.000"),
            QStringLiteral("20"), QStringLiteral("200"), 1000, 200 };
        c.importo = 1200;
        c.importoTesto = QStringLiteral("1.200");
        const QString numreg = prossimo();
        // The document number is added to the failure text because one test saves several receipts
        // in a loop.
        EXPECT_TRUE(vendite::RegistraCorrispettivi(c).riuscita) << numero;
        return numreg;
    }

    // Finestra is the concrete revision window. The registration number is set before the window
    // is built and shown, so it is in place whichever of the two steps loads the document.
    template <class Finestra> void apri(const QString& numreg)
    {
        gRegistrazione = numreg;
        w = new Finestra;
        mostraAttiva(w);
    }

    // Every archive a revision may touch, as text.
    static QStringList tutto()
    {
        // Adds the sales register iv and the receipts register ic to the rows of istantanea().
        // Keys are part of the text, so a row rewritten with the same content under another key
        // counts as a change.
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << QStringLiteral("iv|") + k + QLatin1Char('|') + r.regnum + Str(r.imponibile);
        for (const auto& [k, r] : records<RecIc>(catalogo::ic))
            out << QStringLiteral("ic|") + k + QLatin1Char('|') + r.regnum + Str(r.imponibile);
        return out;
    }
    // The registrations' content without their numbers: journal lines as (account, debit,
    // credit, partita, document), register lines as (regnum, amounts, code), typed rows.
    static QStringList contenuto()
    {
        // Keys and registration numbers are left out because a revision stores the document under
        // new ones; regnum stays in, since register and document number are meant to survive an
        // unchanged save.
        QStringList out;
        for (const auto& [k, m] : records<RecMc>(catalogo::mc))
            out << m.conto + Str(m.dare) + Str(m.avere) + m.partita + m.numdoc + m.datadoc
                    + m.registro + m.tipo;
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << r.regnum + r.cliente + Str(r.imponibile) + r.codiva + Str(r.importoiva);
        for (const auto& [k, r] : records<RecIc>(catalogo::ic))
            out << r.regnum + r.numdoc + Str(r.imponibile) + r.codiva + Str(r.importoiva);
        return out;
    }
    static QStringList digitate()
    {
        // Kept apart from contenuto() because the typed rows follow another rule: they outlive a
        // deletion, and a revision adds a second set.
        QStringList out;
        for (const auto& [k, r] : records<RecTt>(catalogo::tt))
            out << r.colonna1 + r.colonna2 + r.colonna3 + r.colonna4;
        return out;
    }
};

TEST_F(RevisioneVendite, NotaCreditoCaricata)
{
    const QString numreg = salvaNota();
    // The partita is account, invoice date and invoice number run together: 00051, 19990315 and
    // 000007. It comes from the credited invoice, not from the date and number of the note itself.
    ASSERT_EQ(
        records<RecMc>(catalogo::mc)[0].second.partita, QStringLiteral("0005119990315000007"));
    // Taken after the save and before the window opens, so that any write made by merely loading
    // the document would show.
    const QStringList prima = tutto();
    apri<mccv2>(numreg);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // w has the type of the common window base; text7, text8 and text9 belong to mccv2 and need
    // the cast.
    auto* f = static_cast<mccv2*>(w.data());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione nota credito cliente"));
    EXPECT_EQ(w->Command4->text(), QStringLiteral("&Elimina"));
    // Neither button exists in the revision window, so code reaching them through the base must
    // expect a null pointer.
    EXPECT_EQ(w->Command2, nullptr);
    EXPECT_EQ(w->Command3, nullptr);
    EXPECT_EQ(w->text2->text(), QStringLiteral("12"));
    EXPECT_EQ(f->text9->text(), QStringLiteral("2"));
    EXPECT_EQ(f->text7->text(), QStringLiteral("7"));
    EXPECT_EQ(f->text8->Text(), QStringLiteral("15/03/1999"));
    EXPECT_EQ(f->text8->maschera(), kMascheraData);
    EXPECT_EQ(w->text5->text(), QStringLiteral("Neri"));
    EXPECT_EQ(w->text6->Value(), 180000);
    EXPECT_EQ(w->righe->controp[1]->text(), QStringLiteral("Rivalsa spese imballo"));
    EXPECT_EQ(w->righe->importoiva[1]->text(), QStringLiteral("10.000"));
    // The register key is the register followed by the document number on five digits: 2 and
    // 00012. It tells the save which register rows the revision replaces.
    EXPECT_EQ(w->sostituita().registri.value(0).chiave, QStringLiteral("200012"));
    EXPECT_TRUE(w->sostituita().scadenze.isEmpty());
    // Registro follows N. doc. from the keyboard.
    w->text2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->text9);
}

TEST_F(RevisioneVendite, CorrispettivoCaricato)
{
    const QString numreg = salvaCorrispettivo();
    const QStringList prima = tutto();
    apri<mcco2>(numreg);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione corrispettivo"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("Sottoconto:"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(static_cast<mcco2*>(w.data())->text7->text(), QStringLiteral("3"));
    EXPECT_EQ(w->text3->Text(), QStringLiteral("31/05/2001"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(w->text6->Value(), 1200);
    EXPECT_EQ(w->righe->controp[0]->text(), QStringLiteral("Rivalsa spese varie"));
    EXPECT_EQ(w->righe->imponibile[0]->minimo(), 0);
    // Built as for the credit note, 3 and 00042, but pointing at the archive ic. The pointer is
    // compared, so it must be the catalogue's own entry and not a copy.
    EXPECT_EQ(w->sostituita().registri.value(0).chiave, QStringLiteral("300042"));
    EXPECT_EQ(w->sostituita().registri.value(0).archivio, &catalogo::ic);
}

// One case of the parameterised test: which document is stored and how its window is left.
struct Uscita {
    // Used as the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* nome;
    bool nota; // the credit note, else the receipts
    int azione; // 0 the close box, 1 "&Elimina", 2 "&Registra" unchanged
};

// Found by GoogleTest through the argument's namespace, so it must stay in the same one as Uscita.
// Without it a failure would print the bytes of the struct.
void PrintTo(const Uscita& u, std::ostream* os)
{
    *os << u.nome;
}

class UscitaRevisione : public RevisioneVendite, public ::testing::WithParamInterface<Uscita> { };

// Each way out of either window: the close box changes nothing, "&Elimina" takes the document
// out of the journal, the register and the progressives, keeping its typed rows, and an
// unchanged "&Registra" writes the same document under new numbers.
TEST_P(UscitaRevisione, ArchiviDopo)
{
    const Uscita& u = GetParam();
    // The chart of accounts before the document exists: the state a deletion must bring back.
    const QList<RecPc> primaDelDocumento = piano();
    const QString numreg = u.nota ? salvaNota() : salvaCorrispettivo();
    const QStringList prima = tutto();
    const QStringList documento = contenuto();
    const QList<RecPc> conDocumento = piano();
    const QStringList righeDigitate = digitate();
    // Read after the document is stored, so the later comparison sees only what the window does.
    // The 0 for a credit note is a filler that is not compared.
    const qint32 contatoreCo = u.nota ? 0 : numeroContatore(QStringLiteral("co3"));
    if (u.nota)
        apri<mccv2>(numreg);
    else
        apri<mcco2>(numreg);
    // Exactly one of the three conditions holds for a case. The window is expected to be gone only
    // after chiudiEventi() has run.
    if (u.azione == 0) w->close();
    if (u.azione == 1) QTest::mouseClick(w->Command4, Qt::LeftButton);
    if (u.azione == 2) QTest::mouseClick(w->Command1, Qt::LeftButton);
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // The global keeps the old number even after "&Registra" has stored the document under a new
    // one.
    EXPECT_EQ(gRegistrazione, numreg);
    switch (u.azione) {
    case 0:
        EXPECT_TRUE(tutto() == prima);
        break;
    case 1:
        EXPECT_TRUE(contenuto().isEmpty());
        // The account progressives return to their values from before the document, so the
        // deletion must subtract exactly what the save added.
        EXPECT_EQ(piano(), primaDelDocumento);
        EXPECT_EQ(digitate(), righeDigitate);
        break;
    case 2: {
        EXPECT_EQ(contenuto(), documento);
        EXPECT_EQ(piano(), conDocumento);
        // The list joined to itself: the rows typed for the first save remain, and the revision
        // stores an equal set after them.
        EXPECT_EQ(digitate(), righeDigitate + righeDigitate);
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_FALSE(righe.isEmpty());
        // Compared as integers, because as text "1000" would come before "999".
        EXPECT_GT(righe[0].second.numreg.toInt(), numreg.toInt());
        break;
    }
    }
    // The receipt counter is never moved by a revision.
    if (!u.nota) EXPECT_EQ(numeroContatore(QStringLiteral("co3")), contatoreCo);
}

// Two documents by three ways out give six cases; the lambda turns each nome into the visible test
// name.
INSTANTIATE_TEST_SUITE_P(Uscite, UscitaRevisione,
    ::testing::Values(Uscita { "notaChiusa", true, 0 }, Uscita { "notaEliminata", true, 1 },
        Uscita { "notaRegistrata", true, 2 }, Uscita { "corrispettivoChiuso", false, 0 },
        Uscita { "corrispettivoEliminato", false, 1 },
        Uscita { "corrispettivoRegistrato", false, 2 }),
    [](const auto& info) { return std::string(info.param.nome); });

// The receipts' number taken meanwhile in their register: Yes moves to the first free number,
// No writes nothing; the same number in another register and their own number pass.
TEST_F(RevisioneVendite, NumeroDelCorrispettivoPresoNelFrattempo)
{
    // Register 2 ends up with 5, 7, 8 and 9, leaving 6 and 10 free, while 11 is taken only in
    // register 3. The receipts under revision are number 5.
    const QString numreg = salvaCorrispettivo("5", "2");
    for (const char* n : { "7", "8", "9" }) salvaCorrispettivo(n, "2");
    salvaCorrispettivo("11", "3");
    apri<mcco2>(numreg);

    // Leaving N. doc. with its own number, or one of another register, says nothing.
    digita(w->text2, QStringLiteral("5"));
    lascia();
    digita(w->text2, QStringLiteral("11"));
    lascia();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // Number 8 belongs to other receipts of the same register, so the box refuses it on leaving
    // and takes the focus back.
    digita(w->text2, QStringLiteral("8"));
    lascia();
    EXPECT_EQ(risponditore.testi(), QStringList { QStringLiteral("Documento già registrato") });
    EXPECT_EQ(fuoco(), w->text2);

    // Taken by another workstation after it was left.
    digita(w->text2, QStringLiteral("6"));
    lascia();
    // Saved from this same process in place of the other workstation. The box has already accepted
    // 6, so only the check made by the save can notice.
    salvaCorrispettivo("6", "2");
    // Taken after the competing save, whose rows would otherwise be mistaken for a write by the
    // window.
    const QStringList prima = tutto();
    // The answer is set before the click because the question comes up while the click is still
    // being handled.
    risponditore.rispondi(vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.ultimo().prompt, kDomanda);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(w.isNull());
    // The number now refused where the focus stands, "&Registra" saves nothing while it is still
    // taken: the save asks its question again, until the number is typed again and its box
    // refuses it.
    const qsizetype n = risponditore.boxes().size();
    risponditore.rispondi(vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.boxes().size(), n + 1);
    EXPECT_EQ(risponditore.ultimo().prompt, kDomanda);
    EXPECT_EQ(fuoco(), w->text2);
    EXPECT_TRUE(tutto() == prima);
    // The text ends up as "6" again, yet real keystrokes make it a fresh entry: the click on
    // "&Registra" now sets off the check of the box, with its own message, before the save can ask
    // its question.
    QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text2, QStringLiteral("6"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Documento già registrato"));
    EXPECT_EQ(fuoco(), w->text2);
    EXPECT_TRUE(tutto() == prima);

    digita(w->text2, QStringLiteral("10"));
    lascia();
    salvaCorrispettivo("10", "2");
    // Read after the receipts 10 are stored, so that the comparison at the end measures the
    // revision alone.
    const qint32 co2Dopo = numeroContatore(QStringLiteral("co2"));
    risponditore.rispondi(vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    const auto righe = records<RecMc>(catalogo::mc);
    QStringList numeri;
    for (const auto& [k, m] : righe)
        if (m.registro == QLatin1String("2")) numeri << m.numdoc;
    // Every journal line of a document repeats its number, hence the duplicates. The numbers are
    // padded to six digits, so sorting them as text gives numeric order.
    numeri.removeDuplicates();
    numeri.sort();
    // Number 5 is gone and the revised receipts are 11: the search starts from the refused 10, and
    // the 11 of register 3 does not count.
    EXPECT_EQ(numeri,
        (QStringList { QStringLiteral("000006"), QStringLiteral("000007"), QStringLiteral("000008"),
            QStringLiteral("000009"), QStringLiteral("000010"), QStringLiteral("000011") }));
    QStringList registro;
    for (const auto& [k, r] : records<RecIc>(catalogo::ic))
        if (r.registro == QLatin1String("2")) registro << r.numdoc + r.regnum;
    // The register holds the number on five digits, 00011, followed here by regnum 200011; the
    // journal pads the same number to six.
    EXPECT_EQ(registro.last(), QStringLiteral("00011200011"));
    EXPECT_EQ(registro.size(), 6);
    EXPECT_EQ(numeroContatore(QStringLiteral("co2")), co2Dopo);
}

// A credit note revised with other rows: two rows on one account give one debit line, two VAT
// codes two register lines with the amounts negated, and the customer line keeps the credited
// invoice's partita.
TEST_F(RevisioneVendite, NotaCreditoRivistaConAltreRighe)
{
    const QString numreg = salvaNota();
    apri<mccv2>(numreg);
    RigheDocumento* g = w->righe;
    digita(g->controp[1], QStringLiteral("Rivalsa spese trasporto"));
    importo(g->imponibile[1], 50000);
    digita(g->codiva[1], QStringLiteral("20"));
    digita(g->controp[2], QStringLiteral("Rivalsa spese imballo"));
    importo(g->imponibile[2], 30000);
    digita(g->codiva[2], QStringLiteral("12"));
    // Moving the focus on makes the code box of the third row lose it, after which the VAT is
    // filled in: 30.000 at 12 gives 3.600, as 50.000 at 20 gave 10.000.
    g->importoiva[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(g->importoiva[1]->Value(), 10000);
    EXPECT_EQ(g->importoiva[2]->Value(), 3600);
    // The new total, 150.000 + 30.000 of goods and 30.000 + 3.600 of VAT.
    importo(w->text6, 213600);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    chiudiEventi();
    ASSERT_TRUE(w.isNull()) << risponditore.testi().join('\n').toStdString();

    QStringList righe;
    // Str puts a blank before a number that is not negative, which separates the amounts in the
    // expected text; only the partita needs a blank added by hand.
    for (const auto& [k, m] : records<RecMc>(catalogo::mc))
        righe << m.conto + Str(m.dare) + Str(m.avere) + QLatin1Char(' ') + m.partita;
    // The customer is credited 213600 against debits of 150000, 30000 and 33600, so the entry
    // balances. The first row kept 100000 and joins the 50000 now on the same account. The other
    // three lines carry a partita made of their own account with the note's date and number.
    EXPECT_EQ(righe,
        (QStringList { QStringLiteral("00051 0 213600 0005119990315000007"),
            QStringLiteral("00016 150000 0 0001620010610000012"),
            QStringLiteral("00017 30000 0 0001720010610000012"),
            QStringLiteral("00012 33600 0 0001220010610000012") }));
    QStringList registro;
    for (const auto& [k, r] : records<RecIv>(catalogo::iv))
        registro << QStringList { r.regnum, Str(r.imponibile), r.codiva, Str(r.importoiva) }.join(
            QLatin1Char('|'));
    EXPECT_EQ(registro,
        (QStringList { QStringLiteral("200012|-150000|20|-30000"),
            QStringLiteral("200012|-30000|12|-3600") }));
}

// The reference to the credited invoice is checked again by the save; nothing is written and
// the window stays.
TEST_F(RevisioneVendite, RiferimentoDellaNotaControllato)
{
    const QString numreg = salvaNota();
    const QStringList prima = tutto();
    apri<mccv2>(numreg);
    auto* f = static_cast<mccv2*>(w.data());
    f->text7->clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral(
            "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)") });
    EXPECT_EQ(fuoco(), f->text7);
    // The number is put back so that the next attempt passes the first check and reaches the one
    // on the date.
    f->text7->setText(QStringLiteral("7"));
    f->text8->clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)"));
    EXPECT_EQ(fuoco(), f->text8);
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(tutto() == prima);
}

// The receipts' document date must lie in the working year.
TEST_F(RevisioneVendite, DataDelCorrispettivoNellAnno)
{
    apri<mcco2>(salvaCorrispettivo());
    // Typed as bare digits into the masked box, this is 31/12/2000, the last day before 2001.
    digita(w->text3, QStringLiteral("31122000"));
    lascia();
    EXPECT_EQ(fuoco(), w->text3);
    EXPECT_EQ(risponditore.boxes().size(), 1);
}

} // namespace
