/*
 * Opens the customer and supplier cards on prepared archives, drives them by keyboard and compares
 * the labels and lists with what the records should give. Schede writes one full customer record,
 * and the tests add the due dates they need before the card loads. Expected rows are built with
 * the same RigaScadenza that the first test pins to literal text, so the later tests prove
 * selection, order and totals. The search windows and the found name are global state, which
 * TearDown clears.
 */
#include "conti/RICERCAF.h"
#include "conti/VISCLI.h"
#include "conti/piuusati.h"
#include "conti/ricerca2.h"
#include "conti/visforn.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "scadenzari/scadenzari.h"
#include "shell/ricerca.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Only 00060 is written here. Bianchi Srl, Verdi Snc and Neri Agente, which the tests also look
// up, have to come from the ScadenzeProva set-up.
class Schede : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        // A failed ASSERT in the base only ends the base function, so this check is needed to keep
        // the record from being written to archives that were not set up.
        if (HasFatalFailure()) return;
        RecPc r;
        r.descrizione = QStringLiteral("Rossi Spa");
        r.ragsoc2 = QStringLiteral("di Mario Rossi");
        r.indirizzo = QStringLiteral("Via Roma 1");
        r.cap = QStringLiteral("20100");
        r.citta = QStringLiteral("Milano");
        r.provincia = QStringLiteral("MI");
        r.partitaiva = QStringLiteral("01234567890");
        r.codfiscale = QStringLiteral("RSSMRA50A01F205X");
        r.telefono = QStringLiteral("02 123456");
        r.fax = QStringLiteral("02 654321");
        r.pagamento = QStringLiteral("30 gg. d.f.");
        r.note = QStringLiteral("<b>Cliente</b> puntuale");
        r.saldoiniz = 1000000;
        r.progdare = 250000;
        r.progavere = 0;
        // The balance is stored as a figure of its own: 1,000,000 opening + 250,000 debit - 0
        // credit = 1,250,000. Four different amounts let each label be checked against its own
        // field.
        r.saldo = 1250000;
        r.livello = QStringLiteral("c");
        ASSERT_EQ(VmxPut(hPc, QStringLiteral("00060"), r, 0), 0);
    }
    void TearDown() override
    {
        // Both factories and the found name outlive the test. A name left in gNomeTrovato would
        // make the next VISCLI load a card while it is being constructed, so they are reset before
        // the base cleans up.
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        ricerca::Imposta(QStringLiteral("ricerca2"), {});
        gNomeTrovato.clear();
        ScadenzeProva::TearDown();
    }
    static QString riga(const char* nfatt, const char* dfatt, double importo, const char* dscad)
    {
        return VisioneScheda::RigaScadenza(
            QLatin1String(nfatt), QLatin1String(dfatt), importo, QLatin1String(dscad));
    }
    static QStringList righe(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out.append(l->item(i)->text());
        return out;
    }
    static void carica(VisioneScheda& w, const QString& nome)
    {
        w.text1->setFocus();
        w.text1->setText(nome);
        QTest::keyClick(w.text1, Qt::Key_Return);
    }
};

} // namespace

TEST_F(Schede, RigaDiScadenza)
{
    // Leading zeros of the number go: 00012 becomes 12, padded to 8 places. The date takes 10, the
    // amount is right-aligned in 15, then come a space and the due date in 10, which makes 44.
    EXPECT_EQ(riga("00012", "20010110", 1500000, "20010630"),
        QStringLiteral("12      10/01/2001      1.500.000 30/06/2001"));
    EXPECT_EQ(riga("100012", "20010110", -250000, "20010630"),
        QStringLiteral("100012  10/01/2001       -250.000 30/06/2001"));
    // A zero amount prints as blanks, not as 0, and an empty date leaves just its two slashes.
    EXPECT_EQ(riga("3", "", 0, ""), QStringLiteral("3       //                //"));
    EXPECT_EQ(riga("3", "20010110", 1, "20010630").size(), 44);
}

TEST_F(Schede, DalMenuCampoESchedaVuoti)
{
    VISCLI w;
    mostraAttiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Scheda cliente"));
    EXPECT_EQ(w.text1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_EQ(w.text1->palette().color(QPalette::Base), QColor(255, 255, 192));
    // Empty, not 0: a loaded customer without movements shows 0 for the opening balance, so the
    // two states stay distinct.
    for (QLabel* l : { w.Label1, w.Label54, w.Label57, w.Label83, w.Label85 })
        EXPECT_EQ(l->text(), QString());
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.List3->count(), 0);
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("Scadenze"));
    EXPECT_EQ(w.Label16->text(), QStringLiteral("N. e data fatt.            Importo Scadenza "));
}

TEST_F(Schede, SchedaClienteConSaldiScadenzeERicevuteDaOggi)
{
    // The columns are key, invoice number, invoice date, account, amount, due date and an optional
    // further date. That last date takes 00014 off the card, and the account takes off 00015;
    // being past due does not remove 00013.
    scrivi(Scadenzario::Sd,
        {
            { "00000001", "00012", "20010110", "00060", 1500000, "20010630" },
            { "00000002", "00013", "20010110", "00060", 700000, "20010301" }, // past due
            { "00000003", "00014", "20010110", "00060", 300000, "20010201", "20010205" },
            { "00000004", "100012", "20010120", "00060", -200000, "20010731" }, // credit note
            { "00000005", "00015", "20010110", "00061", 900000, "20010630" }, // next customer
        });
    // Here the due date counts: 14 June is left out and 15 June, the current day, is kept, so the
    // limit is inclusive. The third row is due in time but belongs to 00061.
    scrivi(Scadenzario::St,
        {
            { "00000001", "00016", "20010501", "00060", 400000, "20010614" }, // yesterday
            { "00000002", "00016", "20010501", "00060", 450000, "20010615" }, // today
            { "00000003", "00016", "20010501", "00061", 500000, "20010615" },
            { "00000004", "00017", "20010501", "00060", 550000, "20010930" },
        });
    VISCLI w;
    mostraAttiva(&w);
    carica(w, QStringLiteral("rossi spa")); // the index compares case-sensitively
    EXPECT_EQ(risponditore.beeps(), 1);
    carica(w, QStringLiteral("Rossi Spa"));
    EXPECT_EQ(risponditore.beeps(), 1);

    EXPECT_EQ(w.Label1->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("di Mario Rossi"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(w.Label7->text(), QStringLiteral("20100"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Milano"));
    EXPECT_EQ(w.Label9->text(), QStringLiteral("MI"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("01234567890"));
    EXPECT_EQ(w.Label17->text(), QStringLiteral("RSSMRA50A01F205X"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("02 123456"));
    EXPECT_EQ(w.Label27->text(), QStringLiteral("02 654321"));
    EXPECT_EQ(w.Label29->text(), QStringLiteral("30 gg. d.f."));
    EXPECT_EQ(w.Label54->text(), QStringLiteral("1.000.000"));
    EXPECT_EQ(w.Label55->text(), QStringLiteral("250.000"));
    EXPECT_EQ(w.Label56->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Label57->text(), QStringLiteral("1.250.000"));
    EXPECT_EQ(w.RichTextBox1->toPlainText(), QStringLiteral("Cliente puntuale"));

    const QStringList rimesse = { riga("00013", "20010110", 700000, "20010301"),
        riga("00012", "20010110", 1500000, "20010630"),
        riga("100012", "20010120", -200000, "20010731") };
    EXPECT_EQ(righe(w.List2), rimesse);
    // 700,000 + 1,500,000 - 200,000: the credit note lowers the total.
    EXPECT_EQ(w.Label83->text(), QStringLiteral("2.000.000"));
    const QStringList ricevute = { riga("00016", "20010501", 450000, "20010615"),
        riga("00017", "20010501", 550000, "20010930") };
    EXPECT_EQ(righe(w.List3), ricevute);
    EXPECT_EQ(w.Label85->text(), QStringLiteral("1.000.000"));

    // Enter leaves the stored description in the field; leaving it loads the same card again.
    EXPECT_EQ(w.text1->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    QTest::keyClick(w.text1, Qt::Key_Tab);
    // The reload has to empty the lists before filling them, or the rows would appear twice here.
    EXPECT_EQ(righe(w.List2), rimesse);
    EXPECT_EQ(righe(w.List3), ricevute);
    EXPECT_EQ(w.Label83->text(), QStringLiteral("2.000.000"));
    EXPECT_EQ(w.text1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Schede, SenzaScadenzeTotaliVuotiEAltroLivelloRifiutato)
{
    // The row belongs to 00060, so Bianchi Srl must show nothing, and the refused load further on
    // has something to clear.
    scrivi(Scadenzario::Sd, { { "00000001", "00012", "20010110", "00060", 100, "20010630" } });
    VISCLI w;
    mostraAttiva(&w);
    carica(w, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w.Label54->text(), QStringLiteral("0"));
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.List3->count(), 0);
    EXPECT_EQ(w.Label83->text(), QString());
    EXPECT_EQ(w.Label85->text(), QString());

    carica(w, QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w.List2->count(), 1);
    // A supplier's name: a beep, the lists and totals emptied, the rest of the card kept.
    carica(w, QStringLiteral("Verdi Snc"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w.Label57->text(), QStringLiteral("1.250.000"));
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.Label83->text(), QString());
    EXPECT_EQ(w.text1->text(), QStringLiteral("Verdi Snc"));
}

TEST_F(Schede, SchedaFornitoreDaSf)
{
    // The supplier card takes its rows from Sf. The second one carries the further date and is
    // dropped; the third is past due and stays, listed first because 31 March precedes 31 July.
    scrivi(Scadenzario::Sf,
        {
            { "00000001", "00007", "20010301", "00062", 800000, "20010731" },
            { "00000002", "00008", "20010301", "00062", 100000, "20010401", "20010402" },
            { "00000003", "00009", "20010301", "00062", 200000, "20010331" },
        });
    visforn w;
    mostraAttiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Scheda fornitore"));
    EXPECT_EQ(w.List3, nullptr);
    EXPECT_EQ(w.Label14->text(), QStringLiteral("N. e data fatt.           Importo Scadenza "));
    carica(w, QStringLiteral("Rossi Spa"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w.Label1->text(), QString());
    carica(w, QStringLiteral("Verdi Snc"));
    EXPECT_EQ(righe(w.List2),
        QStringList({ riga("00009", "20010301", 200000, "20010331"),
            riga("00007", "20010301", 800000, "20010731") }));
    EXPECT_EQ(w.Label83->text(), QStringLiteral("1.000.000"));
}

TEST_F(Schede, DalTrovatoreF5EF9)
{
    gNomeTrovato = QStringLiteral("Rossi Spa").leftJustified(30);
    scrivi(Scadenzario::Sd, { { "00000001", "00012", "20010110", "00060", 100, "20010630" } });
    VISCLI w;
    // Checked before the window is shown: the constructor itself loads the card and empties the
    // global, so the same name is not used twice.
    EXPECT_EQ(gNomeTrovato, QString());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w.List2->count(), 1);
    mostraAttiva(&w);

    // F5, then Esc: the field stays empty and the card keeps what it showed.
    ricerca::Imposta(QStringLiteral("ricerca2"), [] { return new ricerca2; });
    ModaleProva m;
    // The handler must be in place before the key is pressed, because the checks right after the
    // key already expect the search to be over.
    m.quandoAperta([](QWidget* f) {
        auto* r = qobject_cast<FinestraRicerca*>(f);
        ASSERT_NE(r, nullptr);
        QTest::keyClick(r->List1, Qt::Key_Escape);
    });
    w.text1->setFocus();
    QTest::keyClick(w.text1, Qt::Key_F5);
    EXPECT_EQ(w.text1->text(), QString());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w.List2->count(), 1);

    // F9: a customer loads its card, an agent is refused with a beep.
    scriviUtilizzi("00061", 2);
    // Return on the untouched list picks 00061, the one with the higher count, and choosing it
    // raises that count from 2 to 3.
    scriviUtilizzi("00063", 1);
    ricerca::Imposta(QStringLiteral("RICERCAF"), [] { return new RICERCAF; });
    m.quandoAperta([](QWidget* f) {
        auto* r = qobject_cast<RICERCAF*>(f);
        ASSERT_NE(r, nullptr);
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    QTest::keyClick(w.text1, Qt::Key_F9);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(utilizziDi("00061"), 3);
    m.quandoAperta([](QWidget* f) {
        auto* r = qobject_cast<RICERCAF*>(f);
        r->List1->setCurrentRow(
            int(r->List1->righe().indexOf(RICERCAF::Riga("Neri Agente", "00063"))));
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    QTest::keyClick(w.text1, Qt::Key_F9);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Bianchi Srl"));
}

TEST_F(Schede, EscChiudeLaScheda)
{
    // On the heap because closing deletes the window; the guard turns null once that has happened.
    auto* w = new VISCLI;
    QPointer<VISCLI> guardia(w);
    mostraAttiva(w);
    QTest::keyClick(w->text1, Qt::Key_Escape);
    // The deletion is only posted by the close and no event loop runs here, so it is delivered by
    // hand before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
}
