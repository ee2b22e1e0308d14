#include "finestrevendita.h"

#include "piattaforma/controlli/modale.h"
#include "primanota/incassi/saldo.h"
#include "primanota/registrazione.h"
#include "primanota/vendite/fattura.h"
#include "primanota/vendite/mcfv2.h"
#include "primanota/vendite/rimozionevendita.h"
#include "support/figlio.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QFile>
#include <QThread>

#include <iostream>

#include <QPushButton>

namespace {

const QString kSaldata = QStringLiteral(
    "Una scadenza di questa fattura è già stata saldata dalla registrazione n. %1. "
    "Revisionare o eliminare prima quella registrazione.");

// The revision of a sales invoice saved through the entry save. Beside Rossi (00050, at sight:
// sd) and Neri (00051, no terms), Verdi (00052) pays by bank receipt (st).
class FinestraMcfv2 : public FinestreVendita {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        if (HasFatalFailure()) return;
        clienteProva(QStringLiteral("00052"), QStringLiteral("Verdi"),
            QStringLiteral("Ric. bancaria 30 gg f.m."));
        cassaProva();
    }
    void TearDown() override
    {
        gRegistrazione.clear();
        FinestreVendita::TearDown();
    }

    // Number `numero` of 10/06/2001 in register `registro`, registered on 15/06/2001: 100.000 +
    // 20.000 at "20" on transport, 50.000 + 5.000 at "10" on packing, 20.000 at "20" on
    // transport with its VAT box left empty. Its registration number.
    static QString salva(const char* cliente, const char* registro = "3", const char* numero = "42",
        const char* datadoc = "10/06/2001")
    {
        vendite::Fattura f;
        f.datareg = QStringLiteral("15/06/2001");
        f.numdoc = QLatin1String(numero);
        f.datadoc = QLatin1String(datadoc);
        f.descrizione = QStringLiteral("Fattura vendita");
        f.cliente = QLatin1String(cliente);
        f.registro = QLatin1String(registro);
        f.righe[0] = { QStringLiteral("Rivalsa spese trasporto"), QStringLiteral("100.000"),
            QStringLiteral("20"), QStringLiteral("20.000"), 100000, 20000 };
        f.righe[1] = { QStringLiteral("Rivalsa spese imballo"), QStringLiteral("50.000"),
            QStringLiteral("10"), QStringLiteral("5.000"), 50000, 5000 };
        f.righe[2] = { QStringLiteral("Rivalsa spese trasporto"), QStringLiteral("20.000"),
            QStringLiteral("20"), QString(), 20000, 0 };
        f.importo = 195000;
        f.importoTesto = QStringLiteral("195.000");
        const qint32 prima = numeroContatore(QStringLiteral("mc"));
        EXPECT_TRUE(vendite::RegistraFattura(f).riuscita) << numero;
        return QString::number(prima + 1);
    }

    void apri(const QString& numreg)
    {
        gRegistrazione = numreg;
        w = new mcfv2;
        mostraAttiva(w);
    }
    mcfv2* finestra() const { return static_cast<mcfv2*>(w.data()); }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    void elimina() { QTest::mouseClick(w->Command4, Qt::LeftButton); }

    // A due date written by hand in sd or st.
    template <class R>
    static void rata(const Archivio& a, const char* chiave, const char* cliente, const char* nfatt,
        const char* dfatt, const char* datasaldo = "", const char* riserva = "")
    {
        R r;
        r.nfatt = QLatin1String(nfatt);
        r.dfatt = QLatin1String(dfatt);
        r.cliente = QLatin1String(cliente);
        r.importo = 700;
        r.dscad = QLatin1String(dfatt);
        r.contoscad = r.cliente + r.dscad;
        r.datasaldo = QLatin1String(datasaldo);
        r.riserva = QLatin1String(riserva);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QLatin1String(chiave), r, 0), 0);
        VmxClose(h);
    }

    // Every archive a revision may touch, as text.
    static QStringList tutto()
    {
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << QStringLiteral("iv|") + k + QLatin1Char('|') + r.regnum + r.cliente;
        for (const auto& [k, r] : records<RecSd>(catalogo::sd))
            out << QStringLiteral("sd|") + k + QLatin1Char('|') + r.cliente + r.nfatt + r.dfatt
                    + r.datasaldo + r.riserva;
        for (const auto& [k, r] : records<RecSt>(catalogo::st))
            out << QStringLiteral("st|") + k + QLatin1Char('|') + r.cliente + r.nfatt + r.dfatt;
        return out;
    }
    // The journal lines as (account, debit, credit), the register lines as (regnum, customer,
    // taxable, code, VAT).
    static QStringList righe()
    {
        QStringList out;
        for (const auto& [k, m] : records<RecMc>(catalogo::mc))
            out << m.conto + Str(m.dare) + Str(m.avere) + QLatin1Char('|') + m.numdoc + m.registro;
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << r.regnum + r.cliente + Str(r.imponibile) + r.codiva + Str(r.importoiva);
        return out;
    }
    static QStringList chiaviSd()
    {
        QStringList out;
        for (const auto& [k, r] : records<RecSd>(catalogo::sd)) out << k;
        return out;
    }

    // Collects Rossi's instalment of invoice 42 of 10/06/2001 in cash; the collection's number.
    static QString incassa()
    {
        incassi::DatiSaldo d;
        d.datareg = QStringLiteral("20/06/2001");
        d.numdoc = QStringLiteral("7");
        d.datadoc = QStringLiteral("20/06/2001");
        d.descrizione = QStringLiteral("Incasso");
        d.parte = QStringLiteral("Rossi");
        d.importo = 195000;
        d.importoTesto = QStringLiteral("195.000");
        d.contropartita = QStringLiteral("Cassa");
        d.righe[0].nfatt = QStringLiteral("42");
        d.righe[0].dfatt = QStringLiteral("10/06/2001");
        d.righe[0].importo = 195000;
        d.righe[0].importoTesto = QStringLiteral("195.000");
        d.righe[0].dscad = QStringLiteral("10/06/2001");
        const qint32 prima = numeroContatore(QStringLiteral("mc"));
        EXPECT_TRUE(incassi::RegistraSaldo(incassi::kIncasso, d).riuscita);
        return QString::number(prima + 1);
    }

    QStringList errori() const { return SegnalazioniArchivio(risponditore); }
};

TEST_F(FinestraMcfv2, CaricaLaFatturaSenzaToccareGliArchivi)
{
    const QString numreg = salva("Rossi");
    const QStringList prima = tutto();
    apri(numreg);
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione fattura vendita"));
    EXPECT_EQ(w->objectName(), QStringLiteral("mcfv2"));
    EXPECT_EQ(w->Command4->text(), QStringLiteral("&Elimina"));
    EXPECT_EQ(w->Command2, nullptr);
    EXPECT_EQ(w->Command3, nullptr);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(finestra()->text7->text(), QStringLiteral("3"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(w->text3->Text(), QStringLiteral("10/06/2001"));
    EXPECT_EQ(w->text3->maschera(), kMascheraData);
    EXPECT_EQ(w->text4->text(), QStringLiteral("Fattura vendita"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(w->text6->Value(), 195000);
    const char* attese[][4] = {
        { "Rivalsa spese trasporto", "100.000", "20", "20.000" },
        { "Rivalsa spese imballo", "50.000", "10", "5.000" },
        { "Rivalsa spese trasporto", "20.000", "20", "" },
        { "", "", "", "" },
    };
    for (int i = 0; i < 9; ++i) {
        const auto& a = attese[std::min(i, 3)];
        EXPECT_EQ(w->righe->controp[i]->text(), QLatin1String(a[0])) << i;
        EXPECT_EQ(w->righe->imponibile[i]->text(), QLatin1String(a[1])) << i;
        EXPECT_EQ(w->righe->codiva[i]->text(), QLatin1String(a[2])) << i;
        EXPECT_EQ(w->righe->importoiva[i]->text(), QLatin1String(a[3])) << i;
    }
    // The register key and the due-date number the save and the deletion take.
    ASSERT_TRUE(w->letta());
    const primanota::Rimozione r = w->sostituita();
    EXPECT_EQ(r.numreg, numreg);
    ASSERT_EQ(r.registri.size(), 1);
    EXPECT_EQ(r.registri[0].chiave, QStringLiteral("300042"));
    ASSERT_EQ(r.scadenze.size(), 2);
    EXPECT_EQ(r.scadenze[0].numero, QStringLiteral("300042"));
    EXPECT_EQ(r.scadenze[0].data, QStringLiteral("20010610"));
    EXPECT_EQ(r.scadenze[0].conto, QStringLiteral("00050"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

// The journal revision list shows the window modally; neither the close box nor Esc changes
// anything, and Esc does not press "&Elimina".
TEST_F(FinestraMcfv2, ChiusaSenzaRegistrareLasciaTuttoComEra)
{
    const QString numreg = salva("Rossi");
    const QStringList prima = tutto();
    gRegistrazione = numreg;
    ModaleProva modale;
    modale.quandoAperta([](QWidget* f) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        f->close();
    });
    QPointer<QWidget> f = new mcfv2;
    MostraModale(f);
    chiudiEventi();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(modale.finestre(), QStringList { QStringLiteral("Revisione fattura vendita") });
    EXPECT_TRUE(tutto() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

struct Scadenzario_ {
    const char* nome;
    const char* cliente;
    const char* numero;
    bool st;
};

void PrintTo(const Scadenzario_& s, std::ostream* os)
{
    *os << s.nome;
}

class EliminaMcfv2 : public FinestraMcfv2, public ::testing::WithParamInterface<Scadenzario_> { };

// "&Elimina": the invoice gone from the journal and the register, the progressives back where
// they were, its due dates gone and every other kept, its typed rows kept; the window closes.
TEST_P(EliminaMcfv2, ToglieLaFatturaETieneIlResto)
{
    const Scadenzario_& s = GetParam();
    const QList<RecPc> primaDellaFattura = piano();
    const QString numreg = salva(s.cliente);
    // Another invoice of the customer, and one carried from an earlier year with the same
    // register and number.
    const char* altra[][2] = { { "300041", "20010601" }, { "300042", "20000610" } };
    for (int i = 0; i < 2; ++i) {
        const QByteArray chiave = "9000000" + QByteArray::number(i + 1);
        if (s.st)
            rata<RecSt>(catalogo::st, chiave.constData(), s.numero, altra[i][0], altra[i][1]);
        else
            rata<RecSd>(catalogo::sd, chiave.constData(), s.numero, altra[i][0], altra[i][1]);
    }
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    const qsizetype scadenze = s.st ? records<RecSt>(catalogo::st).size() : chiaviSd().size();
    ASSERT_EQ(scadenze, 3);

    apri(numreg);
    elimina();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(records<RecIv>(catalogo::iv).isEmpty());
    EXPECT_EQ(piano(), primaDellaFattura);
    EXPECT_EQ(records<RecTt>(catalogo::tt), digitate);
    QStringList restano;
    if (s.st) {
        for (const auto& [k, r] : records<RecSt>(catalogo::st)) restano << k;
        EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    } else {
        restano = chiaviSd();
    }
    EXPECT_EQ(restano, (QStringList { QStringLiteral("90000001"), QStringLiteral("90000002") }));
    EXPECT_EQ(gRegistrazione, numreg);
}

INSTANTIATE_TEST_SUITE_P(Scadenzari, EliminaMcfv2,
    ::testing::Values(Scadenzario_ { "rimessaDiretta", "Rossi", "00050", false },
        Scadenzario_ { "ricevutaBancaria", "Verdi", "00052", true }),
    [](const auto& info) { return std::string(info.param.nome); });

// "&Registra" without a change writes the invoice anew under the next numbers, then again with
// another customer, amounts and number.
TEST_F(FinestraMcfv2, RegistraScriveDiNuovoConNuoviNumeri)
{
    const QString numreg = salva("Rossi");
    const QStringList righePrima = righe();
    const QList<RecPc> dopoLaFattura = piano();
    const qint32 mc = numeroContatore(QStringLiteral("mc"));
    const qint32 iv = numeroContatore(QStringLiteral("iv"));
    const qint32 dati = numeroContatore(QStringLiteral("dati"));

    apri(numreg);
    registra();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(righe(), righePrima);
    const auto nuove = records<RecMc>(catalogo::mc);
    ASSERT_EQ(nuove.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nuove[i].first, chiaveMc(mc + 1 + i));
        EXPECT_EQ(nuove[i].second.numreg, QString::number(mc + 1));
    }
    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), 2);
    EXPECT_EQ(registro[0].first, chiaveStr(iv + 1));
    EXPECT_EQ(piano(), dopoLaFattura);
    // The old typed rows stay beside the new ones.
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 6);
    EXPECT_EQ(numeroContatore(QStringLiteral("dati")), dati + 3);
    const auto scadenze = records<RecSd>(catalogo::sd);
    ASSERT_EQ(scadenze.size(), 1);
    EXPECT_EQ(scadenze[0].second.nfatt, QStringLiteral("300042"));
    EXPECT_EQ(scadenze[0].second.importo, 195000);

    // Now to Neri, who has no payment terms, as number 43 with the packing row doubled.
    apri(QString::number(mc + 1));
    digita(w->text2, QStringLiteral("43"));
    digita(w->text5, QStringLiteral("Neri"));
    importo(w->text6, 250000);
    importo(w->righe->imponibile[1], 100000);
    importo(w->righe->importoiva[1], 10000);
    registra();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto terze = records<RecMc>(catalogo::mc);
    ASSERT_EQ(terze.size(), 4);
    EXPECT_EQ(terze[0].second.conto, QStringLiteral("00051"));
    EXPECT_EQ(terze[0].second.numdoc, QStringLiteral("000043"));
    EXPECT_EQ(terze[0].second.dare, 250000);
    EXPECT_EQ(terze[0].second.numreg, QString::number(mc + 5));
    QStringList registroNuovo;
    for (const auto& [k, r] : records<RecIv>(catalogo::iv))
        registroNuovo << r.regnum + r.cliente + Str(r.imponibile);
    EXPECT_EQ(registroNuovo,
        (QStringList {
            QStringLiteral("30004300051 120000"), QStringLiteral("30004300051 100000") }));
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    EXPECT_EQ(contoPc(QStringLiteral("00050")).progdare, 0);
    EXPECT_EQ(contoPc(QStringLiteral("00051")).progdare, 250000);
    EXPECT_EQ(contoPc(QStringLiteral("00012")).progavere, 30000);
    EXPECT_EQ(contoPc(QStringLiteral("00005")).progdare, 250000);
}

// The invoice's own number is free when N. doc. is left and when it is saved; another invoice's
// is taken both times.
TEST_F(FinestraMcfv2, IlProprioNumeroELiberoQuelloDiUnAltraFatturaNo)
{
    const QString numreg = salva("Rossi");
    salva("Neri", "3", "43");
    apri(numreg);
    digita(w->text2, QStringLiteral("42"));
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    // Leaving N. doc. copies no date into Data doc.
    EXPECT_EQ(w->text3->Text(), QStringLiteral("10/06/2001"));

    digita(w->text2, QStringLiteral("43"));
    w->text4->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(risponditore.testi(), QStringList { QStringLiteral("Fattura già registrata") });
    EXPECT_EQ(QApplication::focusWidget(), w->text2);

    // Taken meanwhile: the save finds it under the lock.
    w->text2->setText(QStringLiteral("42"));
    w->text4->setFocus(Qt::TabFocusReason);
    w->text2->setText(QStringLiteral("43"));
    const QStringList prima = tutto();
    registra();
    EXPECT_EQ(risponditore.testi(), QStringList(2, QStringLiteral("Fattura già registrata")));
    EXPECT_TRUE(tutto() == prima);
    EXPECT_FALSE(w.isNull());

    w->text2->setText(QStringLiteral("42"));
    registra();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.boxes().size(), 2);
}

// An instalment collected: neither button removes the invoice, the message names the
// collection, nothing is written and the window stays.
TEST_F(FinestraMcfv2, FatturaIncassataRifiutata)
{
    const QString numreg = salva("Rossi");
    const QString incasso = incassa();
    ASSERT_EQ(records<RecSd>(catalogo::sd)[0].second.riserva, incasso);
    const QStringList prima = tutto();
    apri(numreg);
    registra();
    elimina();
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(tutto() == prima);
    EXPECT_EQ(risponditore.testi(), QStringList(2, kSaldata.arg(incasso)));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 2);
}

// Two workstations: the instalment is collected while the revision is open, or the invoice is
// revised by another window meanwhile; the save that comes second writes nothing.
TEST_F(FinestraMcfv2, CambiataMentreEraAperta)
{
    const QString numreg = salva("Rossi");
    apri(numreg);
    const QString incasso = incassa();
    const QStringList prima = tutto();
    registra();
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(tutto() == prima);
    EXPECT_EQ(risponditore.testi(), QStringList { kSaldata.arg(incasso) });
    delete w.data();

    // Two windows on another invoice: the first to save writes it anew, the second finds it
    // gone.
    const QString altra = salva("Neri", "3", "44");
    apri(altra);
    QPointer<FinestraVendita> prima_ = w;
    w = nullptr;
    apri(altra);
    QPointer<FinestraVendita> seconda = w;
    registra();
    chiudiEventi();
    EXPECT_TRUE(seconda.isNull());
    const QStringList dopo = tutto();
    w = prima_;
    mostraAttiva(w);
    registra();
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(tutto() == dopo);
    EXPECT_EQ(errori(), QStringList { QStringLiteral("lettura dati/mov. contabili/593") });
}

// The other workstation holds "mc" and deletes the invoice once this one waits to revise it.
TEST(Mcfv2Figlio, EliminaTenendoMc)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    const QString numreg = qEnvironmentVariable("ZELVO_FATTURA");
    ASSERT_EQ(vmx::BloccaRecord(hPr, QStringLiteral("mc")), 0);
    std::cout << "BLOCCATO" << std::endl;
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    // Long enough for the other to be waiting on the lock; the outcome does not depend on it.
    QThread::msleep(100);
    RecMc prima;
    ApriMc();
    QString valore, chiave;
    ASSERT_EQ(VmxGet(hMc, 8, 1, numreg, valore, chiave, prima), 0);
    ChiudiMc();
    EXPECT_EQ(primanota::RimuoviRegistrazione(
                  vendite::RimozioneVendita(QStringLiteral("fv"), numreg, prima), 592),
        primanota::EsitoRimozione::Rimossa);
    VmxUnlock(hPr, QStringLiteral("mc"));
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Two workstations revise the same invoice: the one that comes second finds it gone and writes
// nothing; its window stays.
TEST_F(FinestraMcfv2, DuePostazioniLaStessaFattura)
{
    const QList<RecPc> primaDellaFattura = piano();
    const QString numreg = salva("Rossi");
    apri(numreg);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_FATTURA"), numreg);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    auto figlio = avviaFiglio(QStringLiteral("Mcfv2Figlio.EliminaTenendoMc"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "BLOCCATO"));
    QFile(via).open(QIODevice::WriteOnly);
    registra();
    ASSERT_TRUE(figlioRiuscito(*figlio));
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(errori(), QStringList { QStringLiteral("lettura dati/mov. contabili/593") });
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(records<RecIv>(catalogo::iv).isEmpty());
    EXPECT_TRUE(records<RecSd>(catalogo::sd).isEmpty());
    EXPECT_EQ(piano(), primaDellaFattura);
}

struct Guasto {
    const char* nome;
    vmx::Chiamata chiamata;
    const char* archivio;
    int dopo;
    const char* errore;
};

void PrintTo(const Guasto& g, std::ostream* os)
{
    *os << g.nome;
}

class GuastoMcfv2 : public FinestraMcfv2, public ::testing::WithParamInterface<Guasto> { };

// A failure during the removal leaves the invoice whole and the window open, whichever button.
TEST_P(GuastoMcfv2, FatturaInteraFinestraAperta)
{
    const Guasto& g = GetParam();
    const QString numreg = salva("Rossi");
    const QStringList prima = tutto();
    apri(numreg);
    for (QPushButton* b : { w->Command1, w->Command4 }) {
        vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
        QTest::mouseClick(b, Qt::LeftButton);
        vmx::prova::Azzera();
        chiudiEventi();
        ASSERT_FALSE(w.isNull()) << b->text().toStdString();
        EXPECT_TRUE(tutto() == prima) << b->text().toStdString();
    }
    EXPECT_EQ(errori(), QStringList(2, QLatin1String(g.errore)));
}

INSTANTIATE_TEST_SUITE_P(Guasti, GuastoMcfv2,
    ::testing::Values(Guasto { "secondaRiga", vmx::Chiamata::Delete, "mc", 1,
                          "cancellazione dati/mov. contabili/598" },
        Guasto { "rigaDelRegistro", vmx::Chiamata::Delete, "iv", 0,
            "cancellazione dati/iva vendite/599" },
        Guasto { "scadenza", vmx::Chiamata::Delete, "sd", 0,
            "cancellazione dati/scad. clienti rd/601" }),
    [](const auto& info) { return std::string(info.param.nome); });

// A registration whose first line cannot be read shows nothing; "&Registra" refuses and
// "&Elimina" says that nothing was deleted, then closes.
TEST_F(FinestraMcfv2, RegistrazioneNonLetta)
{
    salva("Rossi");
    const QStringList prima = tutto();
    apri(QStringLiteral("999"));
    EXPECT_EQ(errori(), QStringList { QStringLiteral("lettura dati/mov. contabili/593") });
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text5->text(), QString());
    EXPECT_EQ(w->righe->controp[0]->text(), QString());
    digita(w->text5, QStringLiteral("Rossi"));
    const int beeps = risponditore.beeps();
    registra();
    EXPECT_EQ(risponditore.beeps(), beeps + 1);
    EXPECT_FALSE(w.isNull());
    const qsizetype boxes = risponditore.boxes().size();
    elimina();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(tutto() == prima);
    EXPECT_EQ(risponditore.testi().mid(boxes),
        QStringList { QStringLiteral(
            "La registrazione n. 999 non si è potuta leggere: non è stata eliminata") });
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
}

// The typed rows held by another workstation while the invoice loads: "&Elimina", clicked with
// the date box as the load left it, deletes nothing and says so, whatever the date box holds.
TEST_F(FinestraMcfv2, EliminaDopoRigheTenuteNonCancellaNulla)
{
    const QString numreg = salva("Rossi");
    const QStringList prima = tutto();
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::tt), "BEGIN EXCLUSIVE");
        apri(numreg);
    }
    vmx::prova::Azzera();
    ASSERT_EQ(errori().size(), 1) << errori().join('|').toStdString();
    const qsizetype boxes = risponditore.boxes().size();
    ASSERT_EQ(tastiera::fuoco(), w->text1);
    elimina();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.testi().mid(boxes),
        QStringList { QStringLiteral("La registrazione n. ") + numreg
            + QStringLiteral(" non si è potuta leggere: non è stata eliminata") });
    EXPECT_TRUE(tutto() == prima);
}

// The rows of the revision take sub-accounts and customers, refuse a supplier, and refuse a
// non-deductible VAT code like one not found.
TEST_F(FinestraMcfv2, RigheDellaRevisione)
{
    RecPc fornitore;
    fornitore.descrizione = QStringLiteral("Fornitore Bianchi");
    fornitore.livello = QStringLiteral("f");
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00053"), fornitore, 1), 0);
    const QString numreg = salva("Rossi");
    apri(numreg);
    RigheDocumento* g = w->righe;
    struct Caso {
        QLineEdit* casella;
        const char* testo;
        bool accettato;
    };
    const Caso casi[] = {
        { g->controp[3], "Rivalsa spese varie", true },
        { g->controp[3], "Neri", true },
        { g->controp[3], "Fornitore Bianchi", false },
        { g->codiva[3], "12", true },
        { g->codiva[3], "I2", false },
    };
    for (const Caso& c : casi) {
        const int beep = risponditore.beeps();
        digita(c.casella, QLatin1String(c.testo));
        g->importoiva[3]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget() == c.casella, !c.accettato) << c.testo;
        EXPECT_EQ(risponditore.beeps() - beep, c.accettato ? 0 : 1) << c.testo;
        c.casella->clear();
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
}

} // namespace
