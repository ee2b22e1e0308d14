/*
 * Drives the annsr window, which deletes one registration from the journal, through its own fields
 * and buttons, then checks the journal, the list and the message boxes. A test writes its
 * registrations first, opens the window with apri(), fills List1 with dalla(), picks a row with
 * scegli() and clicks Command2. The confirmation is asked while that click runs, so the answer has
 * to be queued on risponditore beforehand. The journal is read back through hMcProva, apart from
 * what the window shows.
 */
#include "primanota/giornale/annsr.h"

#include "giornale_prova.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/messaggi.h"
#include "primanota/giornale/righegiornale.h"
#include "shell/campodata.h"
#include "shell/menu.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

namespace {

class AnnullamentoRegistrazione : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the accounts would still be written after it.
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Cassa"));
        conto(QStringLiteral("00051"), QStringLiteral("Rossi Mario"));
    }
    void TearDown() override
    {
        // The window goes before the base class takes its surroundings down. If none was opened,
        // or it has already been destroyed, the QPointer is null and deleting it does nothing.
        delete w;
        ProvaGiornale::TearDown();
    }
    void apri()
    {
        w = new annsr;
        mostraAttiva(w);
    }
    void dalla(const QString& data)
    {
        // The digits are typed without slashes: 01012002 is 1 January 2002. It is the Tab, by
        // leaving the field, that makes the window read the date and fill the list.
        w->TEXT1->setFocus();
        QTest::keyClicks(w->TEXT1, data);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    }
    // Reduces the list to registration numbers, with "-" for a separator, which is a single blank.
    // The number ends the line and kInizioNumreg counts columns from 1, hence the minus 1 for
    // mid().
    QStringList numeri() const
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) {
            const QString t = w->List1->item(i)->text();
            out << (t == QLatin1String(" ") ? QStringLiteral("-")
                                            : t.mid(giornale::kInizioNumreg - 1));
        }
        return out;
    }
    // Rows count the separators too: with registrations of two lines, row 0 is a separator, 1 and
    // 2 are the first registration, 3 is the next separator.
    void scegli(int riga) { w->List1->setCurrentRow(riga); }
    // Stores r under the fixed key that rataLetta() and svuota() look for. ASSERT leaves this
    // helper alone, so a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void scadenza(const Archivio& archivio, const RecSd& r)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(archivio), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("00000001"), r, 1), 0);
        VmxClose(h);
    }
    // Document 7 of 10/06/2001 in register `registro`: Rossi Mario in debit, the cash in credit.
    void documento(
        const QString& datareg, const QString& numreg, const QString& tipo, const QString& registro)
    {
        RigaProva p;
        p.datareg = datareg;
        p.numreg = numreg;
        p.tipo = tipo;
        p.registro = registro;
        p.numdoc = QStringLiteral("000007");
        p.datadoc = QStringLiteral("20010610");
        coppia(p, QStringLiteral("00051"), QStringLiteral("00050"), 1000);
    }
    // An instalment of Rossi Mario's invoice of 10/06/2001, settled by registration numreg.
    static RecSd rataSaldata(const QString& nfatt, const QString& numreg)
    {
        RecSd rata;
        rata.nfatt = nfatt;
        rata.dfatt = QStringLiteral("20010610");
        rata.cliente = QStringLiteral("00051");
        rata.importo = 1000;
        rata.dscad = QStringLiteral("20010630");
        rata.datasaldo = QStringLiteral("20010612");
        // riserva carries the number of the settling registration, the one the refusal message
        // names.
        rata.riserva = numreg;
        return rata;
    }
    // A function that returns a value cannot use ASSERT, so a failed open or read is noted and the
    // test goes on with whatever r holds.
    RecSd rataLetta()
    {
        qint32 h = 0;
        RecSd r;
        QString valore, chiave;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::sd), 0, 3, h), 0);
        EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("00000001"), valore, chiave, r), 0);
        VmxClose(h);
        return r;
    }
    void svuota(const Archivio& archivio)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(archivio), 0, 3, h), 0);
        EXPECT_EQ(VmxDelete(h, QStringLiteral("00000001")), 0);
        VmxClose(h);
    }
    // Counts from the first record whatever was read before, since VmxBOF rewinds the shared
    // handle, and leaves that handle at the end of the journal. Any status other than 0 ends the
    // count.
    int righeMc()
    {
        int n = 0;
        RecMc r;
        QString valore, chiave;
        VmxBOF(hMcProva, 0);
        while (VmxGet(hMcProva, 0, 2, QString(), valore, chiave, r) == 0) ++n;
        return n;
    }

    QPointer<annsr> w;
};

} // namespace

TEST_F(AnnullamentoRegistrazione, SiApreDalMenuConGliAvvisi)
{
    ModaleProva modali;
    // If the window did not open, the checks in the callback would be skipped silently and this
    // flag alone would tell. The callback has to be in place before menu::Clic, as the flag is
    // tested right after that call.
    bool aperta = false;
    modali.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<annsr*>(f);
        ASSERT_NE(a, nullptr);
        aperta = true;
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Annullamento singola registrazione"));
        EXPECT_EQ(a->Label2->text(),
            QStringLiteral("Attenzione: viene cancellata solo la registrazione di prima nota. Dopo "
                           "la cancellazione si deve effettuare"));
        EXPECT_EQ(a->Label4->text(),
            QStringLiteral("la ricostruzione dei progressivi del piano dei conti."));
        a->Command1->click();
    });
    menu::Clic(QStringLiteral("mb9"));
    EXPECT_TRUE(aperta);
}

// Left untouched the date is today's; the list runs to the end of the year with every kind, and
// a page after the last one is empty.
TEST_F(AnnullamentoRegistrazione, DaOggiPoiPaginaVuota)
{
    // Today is 15/06/2001 in this test, so registration 1, of the 10th, falls before the list,
    // while 2 and 3 are in it, up to the last day of the year.
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    registrazione(QStringLiteral("20010620"), QStringLiteral("2"), 200, QStringLiteral("fv"));
    registrazione(QStringLiteral("20011231"), QStringLiteral("3"), 300, QStringLiteral("ch"));
    apri();
    w->TEXT1->setFocus();
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(numeri(), QStringList({ "-", "2", "2", "-", "3", "3" }));
    EXPECT_EQ(w->List1->item(1)->text().size(), giornale::kInizioNumreg);
    w->Command3->click();
    EXPECT_EQ(w->List1->count(), 0);

    w->TEXT1->setFocus();
    EXPECT_EQ(w->List1->count(), 0);
    dalla(QStringLiteral("01012002"));
    EXPECT_EQ(w->List1->count(), 0);
    // The single box belongs to the date beyond the year; the empty page before it brought none.
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

TEST_F(AnnullamentoRegistrazione, NessunaSceltaENo)
{
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    apri();
    dalla(QStringLiteral("01012001"));
    // No row at all, and the separator in row 0: both count as no choice.
    for (int riga : { -1, 0 }) {
        scegli(riga);
        w->Command2->click();
        EXPECT_EQ(risponditore.ultimo().prompt,
            QStringLiteral("Non è stata scelta nessuna registrazione"));
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    }
    EXPECT_EQ(risponditore.beeps(), 2);
    scegli(1);
    w->List1->setFocus();
    risponditore.rispondi(vbNo);
    w->Command2->click();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Cancellare la registrazione?"));
    EXPECT_EQ(risponditore.ultimo().stile, 292);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(righeMc(), 2);
    EXPECT_EQ(w->List1->count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), w->List1);
}

// Another workstation deletes the registration after the list was filled: nothing is deleted,
// the list shows the journal again and the window goes on working.
TEST_F(AnnullamentoRegistrazione, RegistrazioneGiaCancellata)
{
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    registrazione(QStringLiteral("20010611"), QStringLiteral("2"), 100);
    apri();
    dalla(QStringLiteral("01012001"));
    // Keys 1 and 2 are the two rows of registration 1, the first written. The list is not
    // refreshed by this, so its row 2 still shows the second of them.
    ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(1)), 0);
    ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(2)), 0);
    scegli(2);
    risponditore.rispondi(vbYes);
    w->Command2->click();
    // The one box is the confirmation; the missing registration brings no message of its own.
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(numeri(), QStringList({ "-", "2", "2" }));
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
    w->Command3->click();
    EXPECT_EQ(w->List1->count(), 0);
}

// An invoice whose instalment a collection settled, and the collection that settled it, are
// both refused; nothing is deleted. The invoice's due dates carry its register before the five
// digits of its number, as its save writes them.
TEST_F(AnnullamentoRegistrazione, RifiutiPerScadenzeSaldate)
{
    documento(
        QStringLiteral("20010610"), QStringLiteral("1"), QStringLiteral("fv"), QStringLiteral("1"));
    documento(QStringLiteral("20010612"), QStringLiteral("2"), QStringLiteral("if"), QString());
    // Register 1 followed by the last five digits of 000007 makes 100007, the invoice's number
    // among the due dates; the 2 is the collection that settled it.
    scadenza(catalogo::sd, rataSaldata(QStringLiteral("100007"), QStringLiteral("2")));

    apri();
    dalla(QStringLiteral("01012001"));
    scegli(2);
    risponditore.rispondi(vbYes);
    w->Command2->click();
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("registrazione n. 2")));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    scegli(4);
    risponditore.rispondi(vbYes);
    w->Command2->click();
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Questa registrazione ha saldato delle scadenze. Eliminarla dalla "
                       "revisione prima nota."));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(righeMc(), 4);
    EXPECT_EQ(w->List1->count(), 6);
}

// Each kind of sales document is checked as its revision window removes it: an invoice by the
// due dates of its register and number, settled by a collection, is refused; a credit note or a
// receipt has no due dates of its own and leaves the journal, the invoice's settled due date
// untouched.
TEST_F(AnnullamentoRegistrazione, DocumentiDiVendita)
{
    // All three documents have register 2 and number 7, so the due date 200007 would fit any of
    // them and the kind alone decides the outcome.
    const struct {
        const char* tipo;
        bool rifiutata;
    } casi[] = { { "fv", true }, { "cv", false }, { "co", false } };
    int n = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.tipo);
        const QString numreg = QString::number(++n);
        documento(
            QStringLiteral("20010610"), numreg, QLatin1String(caso.tipo), QStringLiteral("2"));
        ASSERT_NO_FATAL_FAILURE(
            scadenza(catalogo::sd, rataSaldata(QStringLiteral("200007"), QStringLiteral("99"))));

        // The boxes pile up over the turns, so the count is taken as a difference; one more means
        // the confirmation alone.
        const qsizetype boxPrima = risponditore.boxes().size();
        apri();
        dalla(QStringLiteral("01012001"));
        ASSERT_EQ(numeri(), QStringList({ "-", numreg, numreg }));
        scegli(1);
        risponditore.rispondi(vbYes);
        w->Command2->click();
        EXPECT_EQ(righeMc(), caso.rifiutata ? 2 : 0);
        if (caso.rifiutata) {
            EXPECT_TRUE(
                risponditore.ultimo().prompt.contains(QStringLiteral("registrazione n. 99")));
        } else {
            EXPECT_EQ(risponditore.boxes().size(), boxPrima + 1);
        }
        const RecSd rata = rataLetta();
        EXPECT_EQ(rata.datasaldo, QStringLiteral("20010612"));
        EXPECT_EQ(rata.riserva, QStringLiteral("99"));

        // The window goes before its archives are emptied and before apri() overwrites w on the
        // next turn. After the refused invoice the loop below removes two rows; after the other
        // kinds it finds none.
        delete w;
        svuota(catalogo::sd);
        // righeMc() left the handle at the end of the journal, so it has to be rewound before the
        // rows can be read and deleted one after the other.
        ASSERT_EQ(VmxBOF(hMcProva, 0), 0);
        RecMc r;
        QString valore, chiave;
        while (VmxGet(hMcProva, 0, 2, QString(), valore, chiave, r) == 0)
            ASSERT_EQ(VmxDelete(hMcProva, chiave), 0);
    }
}

TEST_F(AnnullamentoRegistrazione, SoloCifreEdEscChiude)
{
    apri();
    w->TEXT1->setFocus();
    QTest::keyClicks(w->TEXT1, QStringLiteral("1a"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::keyClick(w->List1, Qt::Key_Escape);
    // The window's destruction is deferred; with no event loop running here, the deletion has to
    // be delivered by hand before w turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// The chosen line's registration leaves the journal whole, whichever of its rows was chosen;
// the accounts' figures and the counters stay as they were.
TEST_F(AnnullamentoRegistrazione, EliminaTutteLeRigheDellaRegistrazione)
{
    conto(QStringLiteral("00052"), QStringLiteral("Banca"), 0, 300, 0);
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    RigaProva p;
    p.datareg = QStringLiteral("20010611");
    p.numreg = QStringLiteral("2");
    // Three rows under one number that balance: 300 in debit against 200 and 100 in credit.
    for (const auto& [conto, dare, avere] : { std::tuple { "00050", 300.0, 0.0 },
             std::tuple { "00051", 0.0, 200.0 }, std::tuple { "00052", 0.0, 100.0 } }) {
        p.conto = QLatin1String(conto);
        p.dare = dare;
        p.avere = avere;
        riga(p);
    }
    registrazione(QStringLiteral("20010612"), QStringLiteral("3"), 50);
    RecPr prima;
    QString valore, chiave;
    // The counter is read before the deletion, to show afterwards that the deleted number is not
    // given back.
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("mc"), valore, chiave, prima), 0);
    apri();
    dalla(QStringLiteral("01012001"));
    ASSERT_EQ(numeri(), QStringList({ "-", "1", "1", "-", "2", "2", "2", "-", "3", "3" }));
    // Row 5 is the middle one of registration 2, which fills rows 4 to 6; of the seven journal
    // rows four are left.
    scegli(5);
    risponditore.rispondi(vbYes);
    w->Command2->click();
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(numeri(), QStringList({ "-", "1", "1", "-", "3", "3" }));
    EXPECT_EQ(righeMc(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
    RecPc banca;
    ASSERT_EQ(VmxGet(hPc, 0, 1, QStringLiteral("00052"), valore, chiave, banca), 0);
    EXPECT_EQ(banca.progdare, 300);
    RecPr dopo;
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("mc"), valore, chiave, dopo), 0);
    EXPECT_EQ(dopo.numero, prima.numero);
}

// A deletion that fails is reported and undone: every line stays, in the journal and the list.
TEST_F(AnnullamentoRegistrazione, CancellazioneFallitaNonTogliNulla)
{
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    apri();
    dalla(QStringLiteral("01012001"));
    scegli(1);
    risponditore.rispondi(vbYes);
    // The 1 lets the first deletion through and makes the second fail with error 14, so one row is
    // already gone and has to be brought back.
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("mc"), 14, 1);
    w->Command2->click();
    ASSERT_GE(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral(" 2204")))
        << risponditore.ultimo().prompt.toStdString();
    EXPECT_EQ(righeMc(), 2);
    EXPECT_EQ(numeri(), QStringList({ "-", "1", "1" }));
}

// From the keyboard: the list entered by Tab outlines nothing; the last registration chosen and
// deleted leaves no line chosen, so "&Elimina" pressed again deletes nothing.
TEST_F(AnnullamentoRegistrazione, DopoLUltimaEliminataNessunaRigaEScelta)
{
    using namespace tastiera;
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    registrazione(QStringLiteral("20010611"), QStringLiteral("2"), 200);
    apri();
    ASSERT_EQ(fuoco(), w->TEXT1);
    campo(QStringLiteral("01012001"));
    ASSERT_EQ(fuoco(), w->List1);
    ASSERT_EQ(numeri(), QStringList({ "-", "1", "1", "-", "2", "2" }));
    EXPECT_EQ(w->List1->currentItem(), nullptr);
    tasto(Qt::Key_Down);
    EXPECT_EQ(w->List1->currentRow(), 0);
    tasto(Qt::Key_End);
    risponditore.rispondi(vbYes);
    alt(Qt::Key_E);
    EXPECT_EQ(risponditore.testi(), QStringList { QStringLiteral("Cancellare la registrazione?") });
    EXPECT_EQ(numeri(), QStringList({ "-", "1", "1" }));
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(righeMc(), 2);

    alt(Qt::Key_E);
    EXPECT_EQ(
        risponditore.ultimo().prompt, QStringLiteral("Non è stata scelta nessuna registrazione"));
    EXPECT_EQ(numeri(), QStringList({ "-", "1", "1" }));
    EXPECT_EQ(righeMc(), 2);
}
