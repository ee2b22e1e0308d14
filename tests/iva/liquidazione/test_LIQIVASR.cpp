#include "iva/liquidazione/LIQIVASR.h"

#include "iva/liquidazione/liquidazione.h"
#include "liquidazione_prova.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/istantanea.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;
using namespace liquidazione_prova;

namespace {

struct Scelta {
    bool trimestrale = false;
    int mese = 3;
    int trimestre = 1;
    const char* registro = "2";
    bool anteprima = false;
    bool intestazione = true;
    const char* righe = "";
    const char* nota1 = "";
    const char* nota2 = "";
};

class LiquidazioneRegistro : public StampaLiquidazioneProva {
protected:
    void SetUp() override
    {
        StampaLiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        riga(4, codice("45", 4.5));
    }

    // Register 2 in March, with lines of register 1 and of other months around it.
    void esempio()
    {
        acquisti({ { "03", "20", 1000000, 200000, "2" }, { "03", "20", -100000, -20000, "2" },
            { "03", "A1", 0, 1400, "2" }, { "03", "45", 200000, 9000, "2" },
            { "03", "ND", 300000, 60000, "2" }, { "03", "E1", 80000, 0, "2" },
            { "03", "", 999, 99, "2" }, { "03", "ZZ", 777, 77, "2" },
            { "03", "20", 5000000, 1000000, "1" }, { "02", "20", 5000000, 1000000, "2" } });
        vendite({ { "03", "20", 2000000, 400000, "2" }, { "03", "E1", 150000, 0, "2" },
            { "03", "nd", 100000, 20000, "2" }, { "03", "", 1000, 268, "2" },
            { "04", "20", 1000000, 200000, "2" }, { "03", "A1", 500000, 50000, "1" } });
        corrispettivi({ { "03", "a1", 181818, 18182, "2" }, { "03", "E1", 10000, 0, "2" },
            { "03", "", 5, 5, "2" }, { "03", "ZZ", 100, 11, "2" },
            { "03", "20", 100000, 20000, "1" }, { "05", "20", 100000, 20000, "2" } });
        RecSi si;
        si.saldo[1] = -12000;
        si.creditoprec = 100000;
        scriviSi(si);
    }

    LIQIVASR* apri() { return apriDalMenu<LIQIVASR>(u"me6bb"_s); }

    // Opens the window, makes the choices and presses OK; true when the window unloaded.
    bool esegui(const Scelta& s)
    {
        QPointer<LIQIVASR> w = apri();
        EXPECT_TRUE(w);
        if (!w) return false;
        scegliPeriodo(*w, s.trimestrale, s.mese, s.trimestre);
        digita(w->Text3, s.registro);
        w->Check1->setChecked(s.anteprima);
        w->Check2->setChecked(s.intestazione);
        w->text40->clear();
        digita(w->text40, s.righe);
        digita(w->Text1, s.nota1);
        digita(w->Text2, s.nota2);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    static QString rigaCon(const QStringList& d, const QString& inizio)
    {
        for (const QString& r : d)
            if (r.startsWith(inizio)) return r;
        return {};
    }

    // Every archive file of the data directory as a copy of its content.
    std::map<QString, QByteArray> archivi() const
    {
        QTemporaryDir copie;
        std::map<QString, QByteArray> contenuti;
        const QDir dati(gPercorsoDati);
        for (const QString& nome : dati.entryList({ u"*.isd"_s }, QDir::Files)) {
            const QString copia = copie.filePath(nome);
            EXPECT_EQ(vmx::CopiaIstantanea({ { dati.filePath(nome), copia } }).codice, 0);
            QFile f(copia);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            contenuti[nome] = f.readAll();
        }
        return contenuti;
    }
};

QStringList testata(const QString& titolo, bool intestazione)
{
    QStringList t { kRegolaLunga, titolo };
    if (intestazione)
        t << u"ROSSI MARIO S.P.A."_s << u"Via Roma 1"_s << u"Milano"_s << u"P.IVA 11111111111"_s;
    else
        t << QString() << QString() << QString() << QString();
    t << kRegolaLunga << u" "_s;
    return t;
}

QStringList sezioneAcquisti(
    const char* imponibile20, const char* imposta20, const char* totale, const char* totaleImposta)
{
    return { u"                   IVA ACQUISTI"_s, kRegola, u"IVA NORMALE"_s, kTestaAliquota,
        u"20  "_s + sp(13) + c(imponibile20) + c(imposta20),
        u"10  "_s + sp(13) + sp(14) + c("1.400"), u"4.5 "_s + sp(13) + c("200.000") + c("9.000"),
        kRegola, sp(17) + c(totale) + c(totaleImposta), kRegola, u"  "_s, u"IVA INDETRAIBILE"_s,
        kTestaAliquota, u"20  "_s + sp(13) + c("300.000") + c("60.000"), kRegola,
        sp(17) + c("300.000") + c("60.000"), kRegola, u"  "_s, u"ESENTE - NON SOGGETTO"_s,
        kTestaArticolo, u"Art. 10        "_s + c("80.000"), kRegola, sp(15) + c("80.000"), kRegola,
        u" "_s, u" "_s };
}

QStringList sezioneVendite()
{
    return { u"                   IVA VENDITE "_s, kRegola, u"IVA NORMALE"_s, kTestaAliquota,
        u"20  "_s + sp(13) + c("2.000.000") + c("400.000"), kRegola,
        sp(17) + c("2.000.000") + c("400.000"), kRegola, u"  "_s, u"ESENTE - NON SOGGETTO"_s,
        kTestaArticolo, u"Art. 10        "_s + c("150.000"), kRegola, sp(15) + c("150.000"),
        kRegola, u" "_s, u" "_s };
}

} // namespace

// March, register 2: a credit note lowering its row, a VAT-only row, the rates 4.5 and 20, the
// non-deductible and exempt purchases; a non-deductible sale, empty and unknown codes nowhere;
// receipts of every code in one figure; the debit carried from February.
TEST_F(LiquidazioneRegistro, PaginaMensile)
{
    esempio();
    const auto prima = archivi();
    ASSERT_TRUE(esegui({ .righe = "3", .nota1 = "Versato il 16/04", .nota2 = "Banca Uno" }));
    QStringList attese { QString(), QString(), QString() };
    attese << testata(sp(22) + u"LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2001  Registro: 2"_s, true)
           << sezioneAcquisti("900.000", "180.000", "1.100.000", "190.400") << sezioneVendite()
           << QStringList { chiusura("Debito precedente :", "12.000"),
                  chiusura("Iva acquisti:      ", "190.000"),
                  chiusura("Iva vendite:       ", "400.000"),
                  chiusura("Iva corrispettivi: ", "18.000"), kRegola,
                  chiusura("Iva a debito:      ", "240.000"), kRegola, u" "_s,
                  u"Versato il 16/04"_s, u"Banca Uno"_s };
    EXPECT_EQ(righe(documento()), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_EQ(casa->pdf().size(), 1);
    EXPECT_EQ(archivi(), prima) << "a settlement of one register writes nothing";
}

// The first quarter on the same lines, July chosen as the month and ignored: February's purchase
// in, April's sale out; the previous-year credit first; no company, no blank lines, no notes.
TEST_F(LiquidazioneRegistro, PaginaTrimestrale)
{
    esempio();
    ASSERT_TRUE(esegui({ .trimestrale = true, .mese = 7, .trimestre = 1, .intestazione = false }));
    QStringList attese
        = testata(sp(22) + u"LIQUIDAZIONE IVA  1° Trimestre  Anno: 2001  Registro: 2"_s, false);
    attese << sezioneAcquisti("5.900.000", "1.180.000", "6.100.000", "1.190.400")
           << sezioneVendite()
           << QStringList { chiusura("Credito precedente:", "100.000"),
                  chiusura("Iva acquisti:      ", "1.190.000"),
                  chiusura("Iva vendite:       ", "400.000"),
                  chiusura("Iva corrispettivi: ", "18.000"), kRegola,
                  chiusura("Iva a credito:     ", "872.000"), kRegola, u" "_s, QString(),
                  QString() };
    EXPECT_EQ(righe(documento()), righe(attese));
    const QString titolo = documento().at(1);
    EXPECT_EQ(titolo.indexOf(u"  Anno: "_s), 52);
    EXPECT_EQ(titolo.indexOf(u"  Registro: "_s), 64);
}

// Which lines a register's totals take: its own register only, compared as typed; the month in
// its month and its quarter only; codes whatever their case; unknown and empty codes nowhere.
TEST_F(LiquidazioneRegistro, RigheDelRegistroEDelPeriodo)
{
    acquisti({ { "03", "20", 1, 0, "2" }, { "03", "20", 2, 0, "1" }, { "02", "20", 4, 0, "1" },
        { "04", "20", 8, 0, "1" }, { "03", "a1", 16, 0, "1" }, { "03", "ZZ", 32, 0, "1" },
        { "03", "", 64, 0, "1" }, { "12", "20", 128, 0, "1" } });
    const struct {
        const char* registro;
        Periodo periodo;
        double riga20;
        double rigaA1;
    } casi[] = {
        { "1", Periodo::Mese(3), 2, 16 },
        { "1", Periodo::Trimestre(1), 6, 16 },
        { "2", Periodo::Mese(3), 1, 0 },
        { "2", Periodo::Trimestre(1), 1, 0 },
        { "1", Periodo::Mese(2), 4, 0 },
        { "1", Periodo::Mese(4), 8, 0 },
        { "1", Periodo::Trimestre(2), 8, 0 },
        { "1", Periodo::Trimestre(4), 128, 0 },
        { "12", Periodo::Mese(3), 0, 0 },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.registro) + " " + std::to_string(caso.periodo.mese) + "/"
            + std::to_string(caso.periodo.trimestre));
        TabellaIva tabella;
        tabella.Carica(1111);
        ASSERT_TRUE(TotalizzaRegistro(
            RegistroIva::Acquisti, caso.periodo, QString::fromLatin1(caso.registro), tabella, 1));
        EXPECT_EQ(tabella[0].imponibile, caso.riga20);
        EXPECT_EQ(tabella[1].imponibile, caso.rigaA1);
        double tutte = 0;
        for (int r = 0; r < TabellaIva::kRighe; ++r) tutte += tabella[r].imponibile;
        EXPECT_EQ(tutte, caso.riga20 + caso.rigaA1);
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

// The purchase VAT enters the balance in thousands, a remainder of 500 going down; the row keeps
// its lire.
TEST_F(LiquidazioneRegistro, IvaAcquistiArrotondata)
{
    acquisti(
        { { "01", "20", 7000, 1400 }, { "02", "20", 7500, 1500 }, { "03", "20", 8000, 1600 } });
    const struct {
        int mese;
        const char* riga;
        const char* acquisti;
    } casi[] = { { 1, "1.400", "1.000" }, { 2, "1.500", "1.000" }, { 3, "1.600", "2.000" } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.mese);
        ASSERT_TRUE(esegui({ .mese = caso.mese, .registro = "1" }));
        const QStringList d = documento();
        EXPECT_EQ(rigaCon(d, u"20  "_s).right(14), c(caso.riga));
        EXPECT_EQ(rigaCon(d, u"Iva acquisti:"_s), chiusura("Iva acquisti:      ", caso.acquisti));
    }
}

// The window as it opens on a day of May; the period boxes; what "Registro:" lets in.
TEST_F(LiquidazioneRegistro, Apertura)
{
    orologio::Imposta(QDateTime(QDate(2001, 5, 21), QTime(9, 0)));
    QPointer<LIQIVASR> w = apri();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Liquidazione iva singolo registro"_s);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->mese[5]->isChecked());
    EXPECT_EQ(w->mese[5]->text(), u"Maggio"_s);
    EXPECT_TRUE(w->trim[2]->isChecked());
    EXPECT_EQ(w->trim[2]->text(), u" 2°"_s);
    EXPECT_FALSE(w->Frame3->isEnabled());
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_EQ(w->Text3->text(), u"1"_s);
    EXPECT_EQ(w->Text3->selectedText(), u"1"_s);
    EXPECT_EQ(QApplication::focusWidget(), w->Text3);
    EXPECT_TRUE(w->Check2->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->text40->text(), u"0"_s);
    EXPECT_TRUE(w->Text1->text().isEmpty() && w->Text2->text().isEmpty());
    EXPECT_EQ(w->Text1->maxLength(), 80);

    w->Option2->click();
    EXPECT_TRUE(w->Frame3->isEnabled());
    EXPECT_FALSE(w->Frame2->isEnabled());
    w->Option1->click();
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_TRUE(w->mese[5]->isChecked());

    QTest::keyClicks(w->Text3, u"0a "_s);
    EXPECT_EQ(w->Text3->text(), u"1"_s);
    EXPECT_EQ(risponditore.beeps(), 3);
    QTest::keyClicks(w->Text3, u"2"_s);
    EXPECT_EQ(w->Text3->text(), u"2"_s);

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
}

// Leaving an emptied "Registro:" puts "1" back. Enter in it presses OK with the box still empty:
// a beep, nothing read nor printed, the window open with the box as it was, again at a second
// Enter; a register typed then is the one printed.
TEST_F(LiquidazioneRegistro, RegistroVuoto)
{
    esempio();
    QPointer<LIQIVASR> w = apri();
    ASSERT_TRUE(w);
    w->mese[3]->click();
    w->Text3->setFocus();
    w->Text3->selectAll();
    QTest::keyClick(w->Text3, Qt::Key_Backspace);
    ASSERT_TRUE(w->Text3->text().isEmpty());
    QTest::keyClick(w->Text3, Qt::Key_Tab);
    EXPECT_EQ(w->Text3->text(), u"1"_s);

    w->Text3->setFocus();
    w->Text3->selectAll();
    QTest::keyClick(w->Text3, Qt::Key_Backspace);
    // Any archive read would be reported.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QString(), 14, 0, 0);
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        QTest::keyClick(w->Text3, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(risponditore.sequenza(), QStringList(volta, RisponditoreProva::kBeep));
        EXPECT_TRUE(w->Text3->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w->Text3);
        EXPECT_TRUE(documento().isEmpty()) << righe(documento());
        EXPECT_TRUE(casa->pdf().isEmpty());
    }
    vmx::prova::Azzera();

    QTest::keyClicks(w->Text3, u"2"_s);
    QTest::keyClick(w->Text3, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(
        documento().value(1), sp(22) + u"LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2001  Registro: 2"_s);
    EXPECT_EQ(rigaCon(documento(), u"Iva a "_s), chiusura("Iva a debito:      ", "240.000"));
    EXPECT_EQ(casa->pdf().size(), 1);
}

// With the preview the window waits for it and closes after it.
TEST_F(LiquidazioneRegistro, Anteprima)
{
    esempio();
    QStringList vista;
    modale.quandoAperta([&](QWidget*) { vista = documento(); });
    ASSERT_TRUE(esegui({ .anteprima = true }));
    EXPECT_EQ(rigaCon(vista, u"Iva a "_s), chiusura("Iva a debito:      ", "240.000"));
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_EQ(modale.finestre().size(), 1);
}

// A row of the VAT table that cannot be read: reported once, and the settlement, which would miss
// its lines, is neither printed nor shown.
TEST_F(LiquidazioneRegistro, RigaCivaIlleggibile)
{
    esempio();
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"civa"_s, vmx::ASSENTE);
    EXPECT_FALSE(esegui({})) << "the window stays for another try";
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 1) << righe(risponditore.testi());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: codici iva"_s));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  1111"_s));
    EXPECT_TRUE(documento().isEmpty()) << righe(documento());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// The carried balances cannot be read: the reporter's box, the pointer back, nothing printed,
// the window open.
TEST_F(LiquidazioneRegistro, SaldiIlleggibili)
{
    esempio();
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"si"_s, vmx::ASSENTE);
    EXPECT_FALSE(esegui({}));
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 1) << righe(risponditore.testi());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(u"Archivio: saldi iva"_s));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  1136"_s));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(documento().isEmpty());
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_NE(menu::Aperta(u"LIQIVASR"_s), nullptr);
}

// A read that fails in the middle of a register is reported, and a settlement from part of it is
// neither printed nor shown.
TEST_F(LiquidazioneRegistro, LetturaRegistroFallita)
{
    esempio();
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"iv"_s, vmx::ASSENTE, 1);
    EXPECT_FALSE(esegui({})) << "the window stays for another try";
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 1) << righe(risponditore.testi());
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(u"Posizione:  1982"_s));
    EXPECT_TRUE(documento().isEmpty()) << righe(documento());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// An amount wider than its column is printed whole, pushing the line out.
TEST_F(LiquidazioneRegistro, ImportoLargo)
{
    acquisti({ { "03", "20", 123456789012345, 0, "2" } });
    ASSERT_TRUE(esegui({}));
    EXPECT_EQ(
        rigaCon(documento(), u"20  "_s), u"20  "_s + sp(13) + u"123.456.789.012.345"_s + sp(14));
}
