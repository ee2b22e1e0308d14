/*
 * Drives the supplier registration window with widget events and then reads the chart of accounts
 * back to see what was stored. The fixture opens a fresh regforn for each test, registra() clicks
 * its Command1, and the tests look at the record, at its index entries and at the "conto" counter.
 * Message boxes are gathered by risponditore, so a refusal shows as a box together with a counter
 * that has not moved. The tests share the global search settings, which the fixture puts back at
 * the end.
 */
#include "conti/piano.h"
#include "conti/regforn.h"
#include "conti/ricerca3.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/ricerca.h"
#include "support/azienda.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class RegistraFornitore : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        w = new regforn;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. rParam is a global that the first
        // test changes, so it is put back for the tests that follow.
        delete w;
        vmx::prova::Azzera();
        rParam = RecParam();
        AziendaScelta::TearDown();
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }

    // The entry an index of pc finds under that key; empty when none.
    static QString trovato(int indice, const QString& chiave)
    {
        RecPc r;
        QString valore, primaria;
        if (VmxGet(hPc, indice, 1, chiave, valore, primaria, r) != 0) return QString();
        return primaria;
    }

    regforn* w = nullptr;
};

} // namespace

TEST_F(RegistraFornitore, IlPrimoFornitoreE00051SottoDebitiVersoFornitori)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione fornitore"));
    // Counted and read before saving, because saving clears the selection; the later checks
    // compare with these values instead of a fixed wording.
    const int termini = w->List1->count();
    ASSERT_GT(termini, 1);
    const QString termine = w->List1->item(1)->text();
    w->text1->setText(QStringLiteral("Ferramenta Sud"));
    w->text5->setText(QStringLiteral("Bari"));
    w->saldoiniz->setText(QStringLiteral("-2500000"));
    w->List1->setCurrentRow(1);
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("Ferramenta Sud"));
    EXPECT_EQ(r->livello, QStringLiteral("f"));
    EXPECT_EQ(r->natura, QStringLiteral("p"));
    EXPECT_EQ(r->mastro, QStringLiteral("00002"));
    EXPECT_EQ(r->conto, QStringLiteral("00006"));
    // The code joins mastro, conto and number: 00002 + 00006 + 00051.
    EXPECT_EQ(r->codice, QStringLiteral("000020000600051"));
    EXPECT_EQ(r->saldoiniz, -2500000);
    EXPECT_EQ(r->saldo, -2500000);
    EXPECT_EQ(r->progdare, 0);
    EXPECT_EQ(r->progavere, 0);
    EXPECT_EQ(r->pagamento, termine);
    // Index 58 puts the level letter before the name, index 59 puts "cf" there even though the
    // level is "f".
    EXPECT_EQ(trovato(58, QStringLiteral("fFerramenta Sud")), QStringLiteral("00051"));
    EXPECT_EQ(trovato(59, QStringLiteral("cfFerramenta Sud")), QStringLiteral("00051"));
    // The counter holds the last number given out, not the next free one.
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 51);

    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(w->List1->count(), termini);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    rParam.maxricerca = 5;
    gChiaveRicerca = QStringLiteral("Ferr");
    ricerca3 cerca;
    EXPECT_EQ(cerca.List1->Text(), QStringLiteral("Ferramenta Sud").leftJustified(31) + "Bari");
}

TEST_F(RegistraFornitore, UnNumeroGiaPresoPassaAlSuccessivo)
{
    RecPr c = contatore(QStringLiteral("conto"));
    c.numero = 51;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("conto"), c, 0), 0);
    // The counter says 51, so 00052 is tried first and found taken by an entry written without the
    // counter. The supplier gets 00053, and the counter must move to 53 as well.
    scriviVoce("00052", vocePiano("Scritto a mano", "s", "00004", "00010"));
    w->text1->setText(QStringLiteral("Cartiera"));
    registra();
    EXPECT_EQ(numeroDi(QStringLiteral("Cartiera")), QStringLiteral("00053"));
    EXPECT_EQ(voce(QStringLiteral("00053"))->codice, QStringLiteral("000020000600053"));
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 53);
}

TEST_F(RegistraFornitore, NomeVuotoONomeGiaRegistrato)
{
    // Starts from the second tab, so the check below proves that the refusal brings the first one
    // back.
    w->SSTab1->setCurrentIndex(1);
    registra();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(
        risponditore.ultimo().prompt, QStringLiteral("Non è stata inserita la ragione sociale"));
    EXPECT_EQ(risponditore.ultimo().titolo, QString());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);

    // The name belongs to a customer, so the duplicate check is not limited to suppliers. It runs
    // on leaving the field and again on saving.
    scriviVoce("00060", vocePiano("Trasporti Nord", "c", "00001", "00005"));
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Trasporti Nord"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Già registrato"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    registra();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Già registrato"));
    // The counter is still where it started: a refused registration uses up no number.
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
}
