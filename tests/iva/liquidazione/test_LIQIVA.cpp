#include "iva/liquidazione/LIQIVA.h"

#include "iva/liquidazione/saldiiva.h"
#include "liquidazione_prova.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/figlio.h"
#include "support/stampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <optional>

using namespace Qt::StringLiterals;
using namespace liquidazione_prova;

namespace {

const QString kNonMemorizzato = u"Il saldo della liquidazione non è stato memorizzato"_s;

struct Scelta {
    bool trimestrale = false;
    int mese = 3;
    int trimestre = 1;
    bool definitiva = false;
    bool anteprima = false;
    bool intestazione = true;
    const char* righe = "";
    const char* nota1 = "";
    const char* nota2 = "";
    bool ventilazione = false;
    const char* importo = "";
};

class Liquidazione : public StampaLiquidazioneProva {
protected:
    void SetUp() override
    {
        StampaLiquidazioneProva::SetUp();
        rParam.minimoiva = 50000;
    }
    void TearDown() override
    {
        rParam = RecParam();
        StampaLiquidazioneProva::TearDown();
    }

    // The lines of the example month, March, and around it.
    void esempio()
    {
        acquisti({ { "03", "20", 1000000, 200000 }, { "03", "20", -100000, -20000, "2" },
            { "03", "A1", 500000, 50400, "2" }, { "03", "ND", 300000, 60000 },
            { "03", "E1", 80000, 0 }, { "03", "", 999, 99 }, { "03", "ZZ", 777, 77 },
            { "02", "20", 5000000, 1000000 } });
        vendite({ { "03", "20", 2000000, 400000 }, { "03", "E1", 150000, 0, "2" },
            { "03", "nd", 100000, 20000 }, { "03", "", 1000, 268 },
            { "04", "20", 1000000, 200000 } });
        corrispettivi(
            { { "03", "a1", 181818, 18182 }, { "03", "E1", 10000, 0 }, { "03", "", 5, 5 } });
        RecSi si;
        si.saldo[1] = -12000;
        si.creditoprec = 100000;
        scriviSi(si);
    }

    LIQIVA* apri() { return apriDalMenu<LIQIVA>(u"me5"_s); }

    // Opens the window, makes the choices and presses OK; true when the window unloaded.
    bool esegui(const Scelta& s)
    {
        QPointer<LIQIVA> w = apri();
        EXPECT_TRUE(w);
        if (!w) return false;
        scegliPeriodo(*w, s.trimestrale, s.mese, s.trimestre);
        w->Check1->setChecked(s.definitiva);
        w->Check3->setChecked(s.anteprima);
        w->Check4->setChecked(s.intestazione);
        if (s.ventilazione) {
            w->Check2->setChecked(true);
            digita(w->Text3, s.importo);
        }
        digita(w->text40, s.righe);
        digita(w->Text1, s.nota1);
        digita(w->Text2, s.nota2);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    static QString testoSaldo(const QStringList& d)
    {
        for (const QString& r : d)
            if (r.startsWith(u"Iva a "_s)) return r;
        return {};
    }
    static QString testoPrecedente(const QStringList& d)
    {
        for (const QString& r : d)
            if (r.contains(u"precedente"_s)) return r;
        return {};
    }
};

// The heading, with three blank lines first; the purchases, sales and receipts blocks of the
// example; the sections that count the same whatever the period.
QStringList testata(const QString& titolo)
{
    return { QString(), QString(), QString(), kRegolaLunga, titolo, u"ROSSI MARIO S.P.A."_s,
        u"Via Roma 1"_s, u"Milano"_s, u"P.IVA 11111111111"_s, kRegolaLunga, u" "_s };
}

QStringList paginaVendite()
{
    return { u"                   IVA VENDITE "_s, kRegola, u"IVA NORMALE"_s, kTestaAliquota,
        u"20  "_s + sp(13) + c("2.000.000") + c("400.000"), kRegola,
        sp(17) + c("2.000.000") + c("400.000"), kRegola, u"ESENTE - NON SOGGETTO"_s, kTestaArticolo,
        u"Art. 10        "_s + c("150.000"), kRegola, sp(15) + c("150.000"), kRegola, u" "_s,
        u" "_s };
}

QStringList paginaCorrispettivi()
{
    return { u"                  CORRISPETTIVI"_s, kRegola, kTestaAliquota,
        u"10  "_s + sp(13) + c("181.818") + c("18.182"),
        u"Art. 10          "_s + c("10.000") + sp(14), kRegola, sp(17) + c("191.818") + c("18.182"),
        kRegola, u"  "_s };
}

QStringList paginaAcquisti(
    const char* imponibile20, const char* imposta20, const char* totale, const char* totaleImposta)
{
    return { u"                   IVA ACQUISTI"_s, kRegola, u"IVA NORMALE"_s, kTestaAliquota,
        u"20  "_s + sp(13) + c(imponibile20) + c(imposta20),
        u"10  "_s + sp(13) + c("500.000") + c("50.400"), kRegola,
        sp(17) + c(totale) + c(totaleImposta), kRegola, u"IVA INDETRAIBILE"_s, kTestaAliquota,
        u"20  "_s + sp(13) + c("300.000") + c("60.000"), kRegola,
        sp(17) + c("300.000") + c("60.000"), kRegola, u"ESENTE - NON SOGGETTO"_s, kTestaArticolo,
        u"Art. 10        "_s + c("80.000"), kRegola, sp(15) + c("80.000"), kRegola, u" "_s,
        u" "_s };
}

} // namespace

// A final March: the rows of both registers, a credit note lowering its row, empty and unknown
// codes nowhere, a non-deductible sale printed nowhere, another month out; the debit of 200,000
// is paid, so March carries 0.
TEST_F(Liquidazione, PaginaMensile)
{
    esempio();
    RecSi si = leggiSi();
    si.saldo[2] = 777;
    scriviSi(si);
    ASSERT_TRUE(esegui(
        { .definitiva = true, .righe = "3", .nota1 = "Versato il 16/04", .nota2 = "Banca Uno" }));
    QStringList attese = testata(sp(28) + u"LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2001"_s);
    attese << paginaAcquisti("900.000", "180.000", "1.400.000", "230.400") << paginaVendite()
           << paginaCorrispettivi()
           << QStringList { chiusura("Debito precedente :", "12.000"),
                  chiusura("Iva acquisti:      ", "230.000"),
                  chiusura("Iva vendite:       ", "400.000"),
                  chiusura("Iva corrispettivi: ", "18.000"), kRegola,
                  chiusura("Iva a debito:      ", "200.000"), kRegola, u" "_s,
                  u"Versato il 16/04"_s, u"Banca Uno"_s };
    EXPECT_EQ(righe(documento()), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
    EXPECT_EQ(leggiSi().saldo[2], 0) << "a paid debit leaves 0 over the earlier run's value";
    EXPECT_EQ(casa->pdf().size(), 1);
}

// The first quarter on the same lines: February's purchase in, April's sale out, the previous
// balance from the previous-year credit, the credit carried into slot 1.
TEST_F(Liquidazione, PaginaTrimestrale)
{
    esempio();
    ASSERT_TRUE(esegui(
        { .trimestrale = true, .mese = 7, .trimestre = 1, .definitiva = true, .righe = "3" }));
    QStringList attese = testata(sp(28) + u"LIQUIDAZIONE IVA  1° Trimestre  Anno: 2001"_s);
    attese << paginaAcquisti("5.900.000", "1.180.000", "6.400.000", "1.230.400") << paginaVendite()
           << paginaCorrispettivi()
           << QStringList { chiusura("Credito precedente:", "100.000"),
                  chiusura("Iva acquisti:      ", "1.230.000"),
                  chiusura("Iva vendite:       ", "400.000"),
                  chiusura("Iva corrispettivi: ", "18.000"), kRegola,
                  chiusura("Iva a credito:     ", "912.000"), kRegola, u" "_s, QString(),
                  QString() };
    EXPECT_EQ(righe(documento()), righe(attese));
    const RecSi si = leggiSi();
    EXPECT_EQ(si.saldo[0], 912000);
    EXPECT_EQ(si.saldo[1], -12000);
}

// The window as it opens: the month of today and its quarter, the hidden ventilation boxes.
TEST_F(Liquidazione, Apertura)
{
    orologio::Imposta(QDateTime(QDate(2003, 11, 4), QTime(9, 0)));
    QPointer<LIQIVA> w = apri();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Liquidazione Iva"_s);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->mese[11]->isChecked());
    EXPECT_TRUE(w->trim[4]->isChecked());
    EXPECT_FALSE(w->Frame3->isEnabled());
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_TRUE(w->Check4->isChecked());
    EXPECT_FALSE(w->Check1->isChecked() || w->Check2->isChecked() || w->Check3->isChecked());
    EXPECT_FALSE(w->Text3->isVisible());
    EXPECT_FALSE(w->Text8->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Check1);
    w->Option2->click();
    EXPECT_TRUE(w->Frame3->isEnabled());
    EXPECT_FALSE(w->Frame2->isEnabled());
    EXPECT_TRUE(w->mese[11]->isChecked());
    w->Check2->click();
    EXPECT_TRUE(w->Text3->isVisible());
    EXPECT_TRUE(w->Label3->isVisible());
    EXPECT_TRUE(w->Text4->isVisible());
    // Only digits in the receipts amount.
    digita(w->Text3, "12a,5");
    EXPECT_EQ(w->Text3->text(), u"125"_s);
    EXPECT_EQ(risponditore.beeps(), 2);
    w->Check2->click();
    EXPECT_FALSE(w->Text3->isVisible());
    EXPECT_EQ(w->Text3->text(), u"125"_s);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
}

// Ventilation without an amount: the message, nothing read, printed or stored, the window open.
TEST_F(Liquidazione, VentilazioneSenzaImporto)
{
    int n = 0;
    for (const char* importo : { "", "0" }) {
        SCOPED_TRACE(importo);
        vmx::prova::Fallisci(vmx::Chiamata::Open, QString(), 14, 0, 0);
        EXPECT_FALSE(esegui({ .definitiva = true, .ventilazione = true, .importo = importo }));
        vmx::prova::Azzera();
        ASSERT_EQ(risponditore.boxes().size(), ++n) << righe(risponditore.testi());
        EXPECT_EQ(risponditore.ultimo().prompt, u"Non è stato inserito l'importo"_s);
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        EXPECT_EQ(risponditore.ultimo().titolo, u"Errore"_s);
        EXPECT_EQ(risponditore.beeps(), 0);
        EXPECT_EQ(ANTEP::Caricata(), nullptr);
    }
    EXPECT_NE(menu::Aperta(u"LIQIVA"_s), nullptr);
}

// Only a final settlement that reached a printer carries its balance: printed at once, or from
// the preview; a preview closed without printing or a cancelled printer choice store nothing,
// and neither does a trial run.
TEST_F(Liquidazione, MemorizzazioneSecondoLaStampa)
{
    const auto clic = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    const struct {
        const char* strada;
        bool definitiva;
        bool anteprima;
        std::function<void(QWidget*)> azione;
        bool stampanteAnnullata;
        double slot;
    } casi[] = {
        { "diretta", true, false, {}, false, 600000 },
        { "prova", false, false, {}, false, 5 },
        { "&Stampa", true, true, [&](QWidget* a) { clic(qobject_cast<ANTEP*>(a)->Command1); },
            false, 600000 },
        { "&Annulla", true, true, [&](QWidget* a) { clic(qobject_cast<ANTEP*>(a)->Command3); },
            false, 5 },
        { "S&tampante annullata", true, true,
            [&](QWidget* a) { clic(qobject_cast<ANTEP*>(a)->Command2); }, true, 5 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.strada);
        RecSi si;
        si.saldo[1] = 600000;
        si.saldo[2] = 5;
        scriviSi(si);
        QString saldo;
        if (c.azione)
            modale.quandoAperta([&](QWidget* a) {
                saldo = testoSaldo(documento());
                c.azione(a);
            });
        if (c.stampanteAnnullata) modale.sceglieStampante(false);
        ASSERT_TRUE(esegui({ .definitiva = c.definitiva, .anteprima = c.anteprima }));
        if (!c.anteprima) saldo = testoSaldo(documento());
        EXPECT_EQ(leggiSi().saldo[2], c.slot);
        EXPECT_EQ(saldo, chiusura("Iva a credito:     ", "600.000"));
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
    }
}

// What one final period carries, the next one starts from: a January credit into February, a
// debit below the minimum into April (a larger one is paid), a quarter read by a month.
TEST_F(Liquidazione, IlSaldoPassaAlPeriodoSuccessivo)
{
    RecSi si;
    si.creditoprec = 250000;
    scriviSi(si);
    vendite({ { "01", "20", 100000, 20000 } });
    ASSERT_TRUE(esegui({ .mese = 1, .definitiva = true }));
    EXPECT_EQ(testoPrecedente(documento()), chiusura("Credito precedente:", "250.000"));
    EXPECT_EQ(leggiSi().saldo[0], 230000);
    ASSERT_TRUE(esegui({ .mese = 2 }));
    EXPECT_EQ(testoPrecedente(documento()), chiusura("Credito precedente:", "230.000"));

    si = leggiSi();
    si.saldo[1] = -30000;
    scriviSi(si);
    ASSERT_TRUE(esegui({ .mese = 3, .definitiva = true }));
    EXPECT_EQ(testoSaldo(documento()), chiusura("Iva a debito:      ", "30.000"));
    EXPECT_EQ(leggiSi().saldo[2], -30000);
    vendite({ { "04", "20", 50000, 10000 } });
    ASSERT_TRUE(esegui({ .mese = 4, .definitiva = true }));
    EXPECT_EQ(testoPrecedente(documento()), chiusura("Debito precedente :", "30.000"));
    EXPECT_EQ(testoSaldo(documento()), chiusura("Iva a debito:      ", "40.000"));
    EXPECT_EQ(leggiSi().saldo[3], -40000);

    si = leggiSi();
    si.saldo[1] = -100000;
    scriviSi(si);
    ASSERT_TRUE(esegui({ .mese = 3, .definitiva = true }));
    EXPECT_EQ(leggiSi().saldo[2], 0) << "a debit of the minimum or more is paid";
    rParam.minimoiva = 0;
    si = leggiSi();
    si.saldo[1] = 0;
    si.saldo[2] = 9;
    scriviSi(si);
    ASSERT_TRUE(esegui({ .mese = 3, .definitiva = true }));
    EXPECT_EQ(testoSaldo(documento()), chiusura("Iva a credito:     ", "0"));
    EXPECT_EQ(leggiSi().saldo[2], 0);

    si = leggiSi();
    si.saldo[0] = 80000;
    scriviSi(si);
    ASSERT_TRUE(esegui({ .trimestrale = true, .trimestre = 2, .definitiva = true }));
    EXPECT_EQ(leggiSi().saldo[1], 70000); // April's sale of 10,000 VAT
    ASSERT_TRUE(esegui({ .mese = 3 }));
    EXPECT_EQ(testoPrecedente(documento()), chiusura("Credito precedente:", "70.000"));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// The carried balances cannot be read: the reporter's box, nothing printed or stored, the
// window open.
TEST_F(Liquidazione, SaldiIlleggibili)
{
    esempio();
    const RecSi prima = leggiSi();
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"si"_s, vmx::ASSENTE);
    EXPECT_FALSE(esegui({ .definitiva = true }));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  994"_s));
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_EQ(leggiSi(), prima);
    EXPECT_NE(menu::Aperta(u"LIQIVA"_s), nullptr);
}

// A read the balance rests on failed, or the rewrite did: the slot keeps what it held and the
// user is told. A settlement on a table row or a register that could not be read is neither
// printed nor shown.
TEST_F(Liquidazione, FallimentiNonMemorizzano)
{
    esempio();
    const struct {
        const char* caso;
        vmx::Chiamata chiamata;
        const char* archivio;
        int dopo;
        const char* posizione;
        bool stampata;
    } casi[] = {
        { "riga civa", vmx::Chiamata::Get, "civa", 5, "Posizione:  976", false },
        { "riga civa 08", vmx::Chiamata::Get, "civa", 8, "Posizione:  978", false },
        { "scansione acquisti", vmx::Chiamata::Get, "ia", 2, "Posizione:  1971", false },
        { "scansione corrispettivi", vmx::Chiamata::Get, "ic", 1, "Posizione:  1973", false },
        { "riscrittura", vmx::Chiamata::Put, "si", 0, "Posizione:  1000", true },
    };
    int boxes = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        RecSi si = leggiSi();
        si.saldo[2] = 5;
        si.saldo[1] = 600000;
        scriviSi(si);
        vmx::prova::Fallisci(c.chiamata, QString::fromLatin1(c.archivio), vmx::ASSENTE, c.dopo);
        ASSERT_TRUE(esegui({ .definitiva = true }));
        vmx::prova::Azzera();
        ASSERT_EQ(risponditore.boxes().size(), boxes + 2) << righe(risponditore.testi());
        EXPECT_TRUE(
            risponditore.boxes().at(boxes).prompt.endsWith(QString::fromLatin1(c.posizione)));
        EXPECT_EQ(risponditore.ultimo().prompt, kNonMemorizzato);
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        EXPECT_EQ(risponditore.ultimo().titolo, u"Errore"_s);
        boxes += 2;
        EXPECT_EQ(leggiSi().saldo[2], 5);
        EXPECT_EQ(documento().isEmpty(), !c.stampata);
    }
}

// A damaged page in the middle of the purchases register: its scan has not reached the end. The
// report names the register, the final settlement is neither printed nor shown, and the balance
// is not stored.
TEST_F(Liquidazione, UnaPaginaDelRegistroRovinataNonLiquidaNulla)
{
    esempio();
    for (int i = 0; i < 200; ++i) acquisti({ { "03", "20", 1000, 200 } });
    ASSERT_GT(rovinaFoglia(catalogo::ia), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    const RecSi prima = leggiSi();
    // A preview shown would fail the test.
    ASSERT_TRUE(esegui({ .definitiva = true, .anteprima = true }));
    EXPECT_TRUE(modale.finestre().isEmpty());
    QStringList rapporti;
    for (const BoxRegistrato& b : risponditore.boxes())
        if (b.titolo == u"Errore durante operazione sugli archivi"_s) rapporti << b.prompt;
    ASSERT_EQ(rapporti.size(), 1) << righe(risponditore.testi());
    EXPECT_TRUE(rapporti[0].startsWith(u"Errore:  14"_s));
    EXPECT_TRUE(rapporti[0].contains(u"Operazione: lettura dati"_s));
    EXPECT_TRUE(rapporti[0].contains(u"Archivio: iva acquisti"_s));
    EXPECT_TRUE(rapporti[0].endsWith(u"Posizione:  1971"_s));
    const QList<BoxRegistrato> mostrati = risponditore.boxes();
    ASSERT_GE(mostrati.size(), 2);
    EXPECT_EQ(mostrati[mostrati.size() - 2].prompt, rapporti[0]);
    EXPECT_EQ(risponditore.ultimo().prompt, kNonMemorizzato);
    EXPECT_TRUE(leggiSi() == prima);
    EXPECT_TRUE(documento().isEmpty()) << righe(documento());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// A damaged page of the VAT table: the final settlement tells the failed read once, prints and
// shows nothing, and stores no balance.
TEST_F(Liquidazione, UnaTabellaIvaRovinataNonLiquidaNulla)
{
    esempio();
    // The rows without a code hold long texts, so that the table spans pages enough to lose one.
    RecCiva vuota;
    vuota.descrizione = QString(1500, QLatin1Char('x'));
    for (int n = 4; n < tabellaiva::kRighe; ++n)
        ASSERT_EQ(VmxPut(hCiva, tabellaiva::Chiave(n), vuota, 2), 0) << n;
    ASSERT_GT(rovinaFoglia(catalogo::civa), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    const RecSi prima = leggiSi();
    // A preview shown would fail the test.
    ASSERT_TRUE(esegui({ .definitiva = true, .anteprima = true }));
    EXPECT_TRUE(modale.finestre().isEmpty());
    const QStringList rapporti = SegnalazioniArchivio(risponditore);
    ASSERT_EQ(rapporti.size(), 1) << righe(risponditore.testi());
    EXPECT_TRUE(rapporti[0].startsWith(u"lettura dati/codici iva/"_s)) << rapporti[0].toStdString();
    EXPECT_EQ(risponditore.ultimo().prompt, kNonMemorizzato);
    EXPECT_TRUE(leggiSi() == prima);
    EXPECT_TRUE(documento().isEmpty()) << righe(documento());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// The other workstation changes the previous-year credit while this one settles March, then
// holds the lock on the balances: the store waits for it, and both values survive.
TEST_F(Liquidazione, DueStazioni)
{
    RecSi si;
    si.saldo[1] = 600000;
    scriviSi(si);
    const QString via = gPercorsoDati + u"via"_s;
    QProcessEnvironment env;
    env.insert(u"ZELVO_FIGLIO_DATI"_s, gPercorsoDati);
    env.insert(u"ZELVO_FIGLIO_ANNO"_s, gAnnoLavoro);
    env.insert(u"ZELVO_FIGLIO_VIA"_s, via);
    auto figlio = avviaFiglio(u"LiquidazioneFiglio.*"_s, env);
    bool bloccato = false;
    modale.quandoAperta([&](QWidget* a) {
        QFile(via).open(QIODevice::WriteOnly);
        bloccato = attendiRiga(figlio.get(), "BLOCCATO");
        QTest::mouseClick(qobject_cast<ANTEP*>(a)->Command1, Qt::LeftButton);
    });
    ASSERT_TRUE(esegui({ .definitiva = true, .anteprima = true }));
    EXPECT_TRUE(bloccato);
    EXPECT_TRUE(figlioRiuscito(*figlio));
    const RecSi dopo = leggiSi();
    EXPECT_EQ(dopo.creditoprec, 424242);
    EXPECT_EQ(dopo.saldo[2], 600000) << "the store came after the other workstation's lock";
}

// Another workstation saves a sale while a final settlement is shown (the child
// RigaIvaAltrove.Scrive of the register tests): a sale of the period, or of a month before it that
// the settlement rests on, is not in the settlement, so its balance is not carried and the user is
// told which operations it misses; a sale after the period leaves it whole.
TEST_F(Liquidazione, UnaVenditaRegistrataAltroveDuranteLaStampa)
{
    const QString nelPeriodo = u"Durante la stampa sono state registrate o modificate operazioni "
                               u"del periodo stampato, che la stampa non comprende"_s;
    const QString neiMesiPrecedenti = u"Durante la stampa sono state registrate o modificate "
                                      u"operazioni dei mesi precedenti, che la stampa non "
                                      u"comprende"_s;
    const QString neiTrimestriPrecedenti = u"Durante la stampa sono state registrate o modificate "
                                           u"operazioni dei trimestri precedenti, che la stampa "
                                           u"non comprende"_s;
    const struct {
        bool trimestrale; // else March
        const char* mese; // of the sale
        double slot; // the period's carried balance afterwards
        QStringList boxes;
    } casi[] = {
        { false, "03", 5, { nelPeriodo, kNonMemorizzato } },
        { false, "02", 5, { neiMesiPrecedenti, kNonMemorizzato } },
        { false, "04", 600000, {} },
        { true, "05", 5, { nelPeriodo, kNonMemorizzato } },
        { true, "02", 5, { neiTrimestriPrecedenti, kNonMemorizzato } },
    };
    int numero = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.trimestrale ? "Q2 " : "March ") + c.mese);
        // March's slot, or the second quarter's, after the one it carries from.
        const int casella = c.trimestrale ? 1 : 2;
        RecSi si;
        si.saldo[casella - 1] = 600000;
        si.saldo[casella] = 5;
        scriviSi(si);
        RisponditoreProva r;
        bool scritta = false;
        modale.quandoAperta([&](QWidget* a) {
            QProcessEnvironment env;
            env.insert(u"ZELVO_FIGLIO_DATI"_s, gPercorsoDati);
            env.insert(u"ZELVO_FIGLIO_ANNO"_s, gAnnoLavoro);
            env.insert(u"ZELVO_FIGLIO_ARCHIVIO"_s, u"iv"_s);
            env.insert(u"ZELVO_FIGLIO_REGISTRO"_s, u"1"_s);
            env.insert(u"ZELVO_FIGLIO_MESE"_s, QLatin1String(c.mese));
            env.insert(u"ZELVO_FIGLIO_NUMERO"_s, QString::number(++numero));
            auto figlio = avviaFiglio(u"RigaIvaAltrove.Scrive"_s, env);
            scritta = figlioRiuscito(*figlio);
            QTest::mouseClick(qobject_cast<ANTEP*>(a)->Command1, Qt::LeftButton);
        });
        ASSERT_TRUE(esegui({ .trimestrale = c.trimestrale,
            .trimestre = 2,
            .definitiva = true,
            .anteprima = true }));
        EXPECT_TRUE(scritta);
        EXPECT_EQ(leggiSi().saldo[casella], c.slot);
        EXPECT_EQ(r.testi(), c.boxes);
    }
}

// The other workstation of the test above; runs only when a parent started it.
TEST(LiquidazioneFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a settlement test";
    gPercorsoDati = cartella;
    gCodAzienda = u"AB"_s;
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    RisponditoreProva risponditore;
    while (!QFile::exists(qEnvironmentVariable("ZELVO_FIGLIO_VIA"))) QThread::msleep(2);
    ASSERT_TRUE(saldiiva::Cambia(saldiiva::kCreditoPrecedente, 424242, { 1, 2 }));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::si), 0, 3, h), 0);
    ASSERT_EQ(vmx::BloccaRecord(h, u"1"_s), 0);
    std::printf("BLOCCATO\n");
    std::fflush(stdout);
    QThread::msleep(500);
    RecSi si;
    QString valore, chiave;
    ASSERT_EQ(VmxGet(h, 0, 1, u"1"_s, valore, chiave, si), 0);
    si.saldo[2] = 777;
    ASSERT_EQ(VmxPut(h, u"1"_s, si, 2), 0);
    VmxUnlock(h, u"1"_s);
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// With ventilation the receipts register is not read: the amount typed is split by the
// purchases from January, and its VAT enters the balance.
TEST_F(Liquidazione, VentilazioneNellaPagina)
{
    acquisti({ { "01", "20", 1000000, 200000 }, { "02", "A1", 500000, 50000 } });
    corrispettivi({ { "03", "20", 1000, 200 } });
    vmx::prova::Fallisci(vmx::Chiamata::Open, u"ic"_s, vmx::ASSENTE, 0, 0);
    ASSERT_TRUE(esegui({ .definitiva = true, .ventilazione = true, .importo = "3500000" }));
    vmx::prova::Azzera();
    const QStringList d = documento();
    const qsizetype inizio = d.indexOf(u"           VENTILAZIONE IVA CORRISPETTIVI"_s);
    ASSERT_GE(inizio, 0) << righe(d);
    const QStringList attese { u"           VENTILAZIONE IVA CORRISPETTIVI"_s, kRegola,
        kTestaAliquota, u"20  "_s + sp(13) + c("2.000.000") + c("400.000"),
        u"10  "_s + sp(13) + c("1.000.000") + c("100.000"), kRegola,
        sp(17) + c("3.000.000") + c("500.000"), u" "_s, u" "_s,
        chiusura("Credito precedente:", "0"), chiusura("Iva acquisti:      ", "0"),
        chiusura("Iva vendite:       ", "0"), chiusura("Iva corrispettivi: ", "500.000") };
    EXPECT_EQ(righe(d.mid(inizio, attese.size())), righe(attese));
    EXPECT_FALSE(d.contains(u"                  CORRISPETTIVI"_s));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
    EXPECT_EQ(leggiSi().saldo[2], 0) << "a debit of 500,000 is paid";
}

// Without the company heading its four lines stay, empty; without blank lines the rule comes
// first. A period after today can be settled and prints its empty blocks.
TEST_F(Liquidazione, SenzaIntestazione)
{
    ASSERT_TRUE(esegui({ .mese = 12, .intestazione = false }));
    const QStringList d = documento();
    EXPECT_EQ(righe(d.mid(0, 8)),
        righe({ kRegolaLunga, sp(28) + u"LIQUIDAZIONE IVA  Mese: Dicembre  Anno: 2001"_s, QString(),
            QString(), QString(), QString(), kRegolaLunga, u" "_s }));
    EXPECT_EQ(d.at(13), sp(17) + sp(14) + sp(14)) << "a total of 0 prints blank";
}
