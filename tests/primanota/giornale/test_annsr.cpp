#include "primanota/giornale/annsr.h"

#include "giornale_prova.h"
#include "piattaforma/campi.h"
#include "piattaforma/messaggi.h"
#include "primanota/giornale/righegiornale.h"
#include "shell/campodata.h"
#include "shell/menu.h"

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
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Cassa"));
        conto(QStringLiteral("00051"), QStringLiteral("Rossi Mario"));
    }
    void TearDown() override
    {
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
        w->TEXT1->setFocus();
        QTest::keyClicks(w->TEXT1, data);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    }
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
    void scegli(int riga) { w->List1->setCurrentRow(riga); }
    void scadenza(const Archivio& archivio, const RecSd& r)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(archivio), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("00000001"), r, 1), 0);
        VmxClose(h);
    }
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
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

TEST_F(AnnullamentoRegistrazione, NessunaSceltaENo)
{
    registrazione(QStringLiteral("20010610"), QStringLiteral("1"), 100);
    apri();
    dalla(QStringLiteral("01012001"));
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
    ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(1)), 0);
    ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(2)), 0);
    scegli(2);
    risponditore.rispondi(vbYes);
    w->Command2->click();
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(numeri(), QStringList({ "-", "2", "2" }));
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
    w->Command3->click();
    EXPECT_EQ(w->List1->count(), 0);
}

// An invoice whose instalment a collection settled, and the collection that settled it, are
// both refused; nothing is deleted.
TEST_F(AnnullamentoRegistrazione, RifiutiPerScadenzeSaldate)
{
    RigaProva fattura;
    fattura.datareg = QStringLiteral("20010610");
    fattura.numreg = QStringLiteral("1");
    fattura.tipo = QStringLiteral("fv");
    fattura.conto = QStringLiteral("00051");
    fattura.numdoc = QStringLiteral("000007");
    fattura.datadoc = QStringLiteral("20010610");
    fattura.dare = 1000;
    riga(fattura);
    fattura.conto = QStringLiteral("00050");
    fattura.dare = 0;
    fattura.avere = 1000;
    riga(fattura);
    RigaProva incasso = fattura;
    incasso.datareg = QStringLiteral("20010612");
    incasso.numreg = QStringLiteral("2");
    incasso.tipo = QStringLiteral("if");
    riga(incasso);
    incasso.conto = QStringLiteral("00051");
    incasso.avere = 0;
    incasso.dare = 1000;
    riga(incasso);
    RecSd rata;
    rata.nfatt = QStringLiteral("000007");
    rata.dfatt = QStringLiteral("20010610");
    rata.cliente = QStringLiteral("00051");
    rata.importo = 1000;
    rata.dscad = QStringLiteral("20010630");
    rata.datasaldo = QStringLiteral("20010612");
    rata.riserva = QStringLiteral("2");
    scadenza(catalogo::sd, rata);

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

TEST_F(AnnullamentoRegistrazione, SoloCifreEdEscChiude)
{
    apri();
    w->TEXT1->setFocus();
    QTest::keyClicks(w->TEXT1, QStringLiteral("1a"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::keyClick(w->List1, Qt::Key_Escape);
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
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("mc"), valore, chiave, prima), 0);
    apri();
    dalla(QStringLiteral("01012001"));
    ASSERT_EQ(numeri(), QStringList({ "-", "1", "1", "-", "2", "2", "2", "-", "3", "3" }));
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
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("mc"), 14, 1);
    w->Command2->click();
    ASSERT_GE(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral(" 2204")))
        << risponditore.ultimo().prompt.toStdString();
    EXPECT_EQ(righeMc(), 2);
    EXPECT_EQ(numeri(), QStringList({ "-", "1", "1" }));
}
