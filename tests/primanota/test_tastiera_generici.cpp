// The generic movement windows and the causal entry driven from the keyboard alone: typed text,
// Tab, Enter and access keys, the focus wherever the windows put it.

#include "archivi.h"

#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/generici/MCMG.h"
#include "primanota/generici/MCMG2.h"
#include "primanota/generici/MCMG3.h"
#include "primanota/generici/MCXX.h"
#include "primanota/generici/movimento.h"
#include "primanota/registrazione.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tastiera;

namespace {

class TastieraGenerici : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        gCambioEuro = 1936.27;
    }
    void TearDown() override
    {
        delete w.data();
        gCambioEuro = 1;
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    template <class Finestra> Finestra* apri()
    {
        auto* f = new Finestra;
        w = f;
        mostraAttiva(f);
        return f;
    }
    static void causale()
    {
        RecAx r;
        r.descrizione = QStringLiteral("Giroconto");
        r.riga[0] = { QStringLiteral("Iva acquisti"), QStringLiteral("uno"), QStringLiteral("d") };
        r.riga[2] = { QStringLiteral("Iva vendite"), QString(), QStringLiteral("a") };
        ApriAx();
        ASSERT_EQ(VmxPut(hAx, QStringLiteral("GIRO"), r, 0), 0);
        ChiudiAx();
    }
    // The two lines of a registration of the test, read back.
    void controllaRighe(qint32 mc, const char* numdoc, const char* agg, double importo)
    {
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_EQ(righe.size(), 2);
        const char* conti[] = { "00011", "00012" };
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const RecMc& m = righe[i].second;
            EXPECT_EQ(righe[i].first, chiaveMc(mc + 1 + i));
            EXPECT_EQ(m.numreg, QString::number(mc + 1));
            EXPECT_EQ(m.numdoc, QLatin1String(numdoc));
            EXPECT_EQ(m.datareg, QStringLiteral("20010615"));
            EXPECT_EQ(m.datadoc, QStringLiteral("20010610"));
            EXPECT_EQ(m.conto, QLatin1String(conti[i]));
            EXPECT_EQ(m.tipo, QStringLiteral("mg"));
        }
        EXPECT_EQ(righe[0].second.descrizione, QStringLiteral("Giroconto ") + QLatin1String(agg));
        EXPECT_EQ(righe[1].second.descrizione, QStringLiteral("Giroconto "));
        EXPECT_EQ(righe[0].second.dare, importo);
        EXPECT_EQ(righe[0].second.avere, 0);
        EXPECT_EQ(righe[1].second.avere, importo);
    }
    // A real box, answered with Enter as the user does; the window is active again after it.
    void boxVeroConInvio()
    {
        m_modale.quandoAperta([this](QWidget* box) {
            m_testi << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    // The desktop gives the window back its activation as a box closes.
    void attiva() { mostraAttiva(w); }

    QPointer<QWidget> w;
    ModaleProva m_modale;
    QStringList m_testi;
};

struct CasoMovimento {
    const char* nome;
    bool euro;
    const char* importo; // as typed
    double lire;
};

class MovimentoDaTastiera : public TastieraGenerici,
                            public ::testing::WithParamInterface<CasoMovimento> { };

// "42", Tab, "1500": the document number and the amount each in their own box.
TEST_P(MovimentoDaTastiera, DallaDataAlSalvataggio)
{
    const CasoMovimento& c = GetParam();
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    MCMG* f = c.euro ? apri<MCMG3>() : apri<MCMG>();
    ASSERT_EQ(fuoco(), f->TEXT1);
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("42"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Giroconto"));
    campo(QStringLiteral("Iva acquisti"));
    campo(QStringLiteral("rif"));
    campo(QLatin1String(c.importo));
    tab();
    campo(QStringLiteral("Iva vendite"));
    tab(2);
    scrivi(QLatin1String(c.importo));
    if (c.euro) alt(Qt::Key_C);
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    controllaRighe(mc, "000042", "rif", c.lire);
    EXPECT_EQ(fuoco(), f->TEXT1);
    EXPECT_EQ(f->text2->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Finestre, MovimentoDaTastiera,
    ::testing::Values(CasoMovimento { "lire", false, "1500", 1500 },
        CasoMovimento { "euro", true, "1,00", 1936 }),
    [](const auto& i) { return std::string(i.param.nome); });

// Alt with a letter or a digit that the window does not use, pressed in the sub-account box, the
// addition and the amount: each beeps and types nothing, and the registration is saved as typed.
TEST_F(TastieraGenerici, UnAltCheNessunoUsaNonScriveNeiCampiDellaRiga)
{
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    MCMG* f = apri<MCMG>();
    const auto altNellaFinestra
        = [f](Qt::Key tasto) { QTest::keyClick(f->windowHandle(), tasto, Qt::AltModifier); };
    ASSERT_EQ(fuoco(), f->TEXT1);
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("42"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Giroconto"));
    ASSERT_EQ(fuoco(), f->conto[0]);
    scrivi(QStringLiteral("Iva acq"));
    altNellaFinestra(Qt::Key_N);
    campo(QStringLiteral("uisti"));
    scrivi(QStringLiteral("ri"));
    altNellaFinestra(Qt::Key_E);
    campo(QStringLiteral("f"));
    scrivi(QStringLiteral("150"));
    altNellaFinestra(Qt::Key_9);
    campo(QStringLiteral("0"));
    tab();
    campo(QStringLiteral("Iva vendite"));
    tab(2);
    scrivi(QStringLiteral("1500"));
    EXPECT_EQ(risponditore.beeps(), 3);
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.sequenza(),
        QStringList(
            { RisponditoreProva::kBeep, RisponditoreProva::kBeep, RisponditoreProva::kBeep }));
    controllaRighe(mc, "000042", "rif", 1500);
}

// Only printable characters other than digits are refused; the keys that move on pass.
TEST_F(TastieraGenerici, IlNumeroDelDocumentoRifiutaSoloICaratteriCheNonSonoCifre)
{
    MCMG* f = apri<MCMG>();
    campo(QStringLiteral("15062001"));
    scrivi(QStringLiteral("4a-. 2"));
    EXPECT_EQ(f->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(risponditore.beeps(), 4);
    invio();
    tasto(Qt::Key_Escape);
    EXPECT_EQ(fuoco(), f->text2);
    tab();
    EXPECT_EQ(fuoco(), f->text3);
    EXPECT_EQ(f->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(risponditore.beeps(), 4);
}

// An access key that presses "&Registra" while the date's own check refuses it: one box.
TEST_F(TastieraGenerici, UnaDataErrataSiSegnalaUnaVoltaSola)
{
    MCMG* f = apri<MCMG>();
    scrivi(QStringLiteral("31022001"));
    alt(Qt::Key_R);
    EXPECT_EQ(
        risponditore.testi(), QStringList { QStringLiteral("La data inserita non è valida") });
    EXPECT_EQ(fuoco(), f->TEXT1);
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
}

// In the main window's area Shift+Tab from the registration date leaves it for the control before
// it or, in the movement window, wraps round the window onto "&Annulla": the date is checked on the
// way, and "&Registra" writes nothing past it. (The automated entry prepares the date box afresh
// as the focus comes back to it.)
TEST_F(TastieraGenerici, UnaDataErrataSiControllaAncheGirandoDallInizio)
{
    for (const bool causale : { false, true }) {
        SCOPED_TRACE(causale ? "MCXX" : "MCMG");
        RisponditoreProva box;
        MDIForm1 principale;
        QWidget* data = nullptr;
        QAbstractButton* registra = nullptr;
        if (causale) {
            auto* f = new MCXX;
            w = f;
            data = f->TEXT1;
        } else {
            auto* f = new MCMG;
            w = f;
            data = f->TEXT1;
            registra = f->Command1;
        }
        principale.area()->addSubWindow(w);
        mostraAttiva(&principale);
        tabFino(data);
        scrivi(QStringLiteral("31022001"));
        const int volte = causale ? 1 : 2;
        for (int volta = 1; volta <= volte; ++volta) {
            tasto(Qt::Key_Backtab);
            EXPECT_EQ(
                box.testi(), QStringList(volta, QStringLiteral("La data inserita non è valida")));
            EXPECT_EQ(fuoco(), data);
        }
        if (!registra) continue;
        QTest::mouseClick(registra, Qt::LeftButton);
        EXPECT_EQ(box.testi().size(), 3);
        EXPECT_EQ(fuoco(), data);
        EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    }
}

// "&Annulla" closes the window whatever the date box holds: clicked or pressed with Alt+A, it
// checks nothing and says nothing.
TEST_F(TastieraGenerici, AnnullaChiudeConUnaDataErrata)
{
    struct Caso {
        const char* nome;
        bool causale; // MCXX, else MCMG
        bool clic; // else Alt+A
    };
    const Caso casi[] = {
        { "movimento, clic", false, true },
        { "movimento, Alt+A", false, false },
        { "causale, clic", true, true },
        { "causale, Alt+A", true, false },
    };
    for (const Caso& c : casi) {
        QAbstractButton* annulla = nullptr;
        if (c.causale) {
            MCXX* f = apri<MCXX>();
            tab();
            ASSERT_EQ(fuoco(), f->TEXT1) << c.nome;
            annulla = f->Command3;
        } else {
            annulla = apri<MCMG>()->Command4;
        }
        scrivi(QStringLiteral("31022001"));
        if (c.clic)
            QTest::mouseClick(annulla, Qt::LeftButton);
        else
            alt(Qt::Key_A);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << c.nome;
        EXPECT_TRUE(risponditore.sequenza().isEmpty())
            << c.nome << risponditore.sequenza().join('|').toStdString();
        delete w.data();
    }
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
}

// The revision closes on Esc from any box, the document number's too.
TEST_F(TastieraGenerici, EscDalNumeroDelDocumentoChiudeLaRevisione)
{
    const generici::Testata t { QStringLiteral("15/06/2001"), QStringLiteral("42"),
        QStringLiteral("10/06/2001"), QStringLiteral("Giroconto") };
    std::array<QString, generici::kVoci> conti, agg;
    std::array<double, generici::kVoci> dare {}, avere {};
    conti[0] = QStringLiteral("Iva acquisti");
    conti[1] = QStringLiteral("Iva vendite");
    dare[0] = avere[1] = 100;
    primanota::Registrazione r
        = generici::RegistrazioneGenerica(t, conti, agg, dare, avere, generici::kPosizioniMCMG);
    const primanota::Esito esito = primanota::Registra(r);
    ASSERT_TRUE(esito.riuscita);
    gRegistrazione = QString::number(esito.numreg);
    const QStringList prima = istantanea();
    MCMG2* f = apri<MCMG2>();
    tab();
    ASSERT_EQ(fuoco(), f->text2);
    scrivi(QStringLiteral("7"));
    tasto(Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_TRUE(istantanea() == prima);
    gRegistrazione.clear();
}

TEST_F(TastieraGenerici, CausaleDallaSceltaAlSalvataggio)
{
    causale();
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    MCXX* f = apri<MCXX>();
    ASSERT_EQ(fuoco(), f->Combo1);
    tasto(Qt::Key_Down);
    tab();
    ASSERT_EQ(fuoco(), f->TEXT1);
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("42"));
    campo(QStringLiteral("10062001"));
    tab(); // the causal's description stays
    tab(); // row 1's additional description stays
    campo(QStringLiteral("700"));
    tab(); // row 3's additional description
    scrivi(QStringLiteral("700"));
    EXPECT_EQ(fuoco(), f->avere[2]);
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    controllaRighe(mc, "000042", "uno", 700);
    EXPECT_EQ(fuoco(), f->Combo1);
}

// After each box that refuses a date, the date typed as digits into the box the focus is back in
// is taken.
struct CasoData {
    const char* nome;
    const char* finestra; // "MCMG", "MCMG3" or "MCXX"
    int tab; // Tabs from the first date box to the box refused
    const char* rifiutata;
};

class DataDopoIlRifiuto : public TastieraGenerici,
                          public ::testing::WithParamInterface<CasoData> { };

TEST_P(DataDopoIlRifiuto, LaDataDigitataEAccettata)
{
    const CasoData& c = GetParam();
    BoxVeri veri;
    const QString finestra = QLatin1String(c.finestra);
    QList<QWidget*> date;
    if (finestra == QLatin1String("MCXX")) {
        causale();
        MCXX* f = apri<MCXX>();
        tasto(Qt::Key_Down);
        tab();
        date = { f->TEXT1, f->text3 };
    } else {
        MCMG* f = finestra == QLatin1String("MCMG3") ? apri<MCMG3>() : apri<MCMG>();
        date = { f->TEXT1, f->text3 };
    }
    if (c.tab > 0) {
        campo(QStringLiteral("15062001"));
        tab(c.tab - 1);
    }
    QWidget* rifiutata = date.at(c.tab > 0 ? 1 : 0);
    ASSERT_EQ(fuoco(), rifiutata);
    boxVeroConInvio();
    campo(QLatin1String(c.rifiutata));
    attiva();
    EXPECT_EQ(m_testi, QStringList { QStringLiteral("La data inserita non è valida") });
    ASSERT_EQ(fuoco(), rifiutata);
    campo(c.tab > 0 ? QStringLiteral("10062001") : QStringLiteral("15062001"));
    EXPECT_NE(fuoco(), rifiutata);
    EXPECT_EQ(static_cast<CampoTesto*>(rifiutata)->Text(),
        c.tab > 0 ? QStringLiteral("10/06/2001") : QStringLiteral("15/06/2001"));
    EXPECT_EQ(m_testi.size(), 1) << m_testi.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Finestre, DataDopoIlRifiuto,
    ::testing::Values(CasoData { "MCMG_registrazione", "MCMG", 0, "31022001" },
        CasoData { "MCMG_documento", "MCMG", 2, "99999999" },
        CasoData { "MCMG3_registrazione", "MCMG3", 0, "00002001" },
        CasoData { "MCMG3_documento", "MCMG3", 2, "31042001" },
        CasoData { "MCXX_registrazione", "MCXX", 0, "15062000" },
        CasoData { "MCXX_documento", "MCXX", 2, "32012001" }),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
