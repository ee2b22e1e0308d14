#include "archivi.h"
#include "fatturaprova.h"

#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/acquisti/MCFA.h"
#include "primanota/acquisti/MCFA2.h"
#include "primanota/acquisti/MCFA3.h"
#include "primanota/acquisti/mcca.h"
#include "primanota/acquisti/mcca2.h"
#include "primanota/acquisti/mcca3.h"
#include "primanota/registrazione.h"
#include "primanota/righedocumento.h"
#include "shell/MDIForm1.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/boxvero.h"
#include "support/tastiera.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <cstring>
#include <utility>

namespace {

// A supplier Verdi (00050) paying at sight, a customer Rossi (00052), the code "20" at 20 %
// beside the installation's ("I2" is 22 % non-deductible), "prot1" at 41.
class FinestreAcquisto : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        codiceProva(QStringLiteral("20"), 20);
        conto(QStringLiteral("00050"), QStringLiteral("Verdi"), QStringLiteral("f"),
            QStringLiteral("Rimessa diretta a vista"));
        conto(QStringLiteral("00052"), QStringLiteral("Rossi"), QStringLiteral("c"), QString());
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 41, QString() }, 0), 0);
    }
    void TearDown() override
    {
        delete w.data();
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void conto(
        const QString& numero, const QString& nome, const QString& livello, const QString& pag)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = livello;
        c.natura = QStringLiteral("p");
        c.mastro = QStringLiteral("00002");
        c.conto = QStringLiteral("00006");
        c.pagamento = pag;
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    // A line of the purchase register carrying `protocollo` in `registro`.
    static void protocolloPreso(const QString& registro, int protocollo)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ia), 0, 3, h), 0);
        RecIa preso;
        preso.protocollo = QString::number(protocollo).rightJustified(5, QLatin1Char('0'));
        preso.registro = registro;
        preso.regprot = registro + preso.protocollo;
        preso.imponibile = 1;
        ASSERT_EQ(VmxPut(h, chiaveStr(99999), preso, 1), 0);
        VmxClose(h);
    }

    template <class F> F* apri()
    {
        auto* f = new F;
        w = f;
        mostraAttiva(f);
        return f;
    }

    static void digita(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
    }

    // The header of the typical document: number 123 of 10/06/2001 from Verdi, registered on
    // 15/06/2001 in register 1 under protocol 42; a credit note refers to invoice 42 of
    // 15/03/2001.
    void digitaTestata(const QString& importo)
    {
        digita(w->text1, QStringLiteral("15/06/2001"));
        digita(w->casellaRegistro, QStringLiteral("1"));
        digita(w->text2, QStringLiteral("123"));
        digita(w->text3, QStringLiteral("10/06/2001"));
        digita(w->text4, QStringLiteral("Acquisto"));
        digita(w->text7, QStringLiteral("42"));
        if (w->rifNumero) {
            digita(w->rifNumero, QStringLiteral("42"));
            digita(w->rifData, QStringLiteral("15/03/2001"));
        }
        digita(w->text5, QStringLiteral("Verdi"));
        digita(w->text6, importo);
    }

    // The typical document as a user types it: two rows on one account, a deductible and a
    // non-deductible code, the VAT proposed by each code.
    void digitaDocumento()
    {
        digitaTestata(QStringLiteral("1810"));
        RigheDocumento* g = w->righe;
        digita(g->controp[0], QStringLiteral("Abbuoni su vendite"));
        digita(g->imponibile[0], QStringLiteral("1000"));
        digita(g->codiva[0], QStringLiteral("20"));
        digita(g->controp[2], QStringLiteral("Abbuoni su vendite"));
        digita(g->imponibile[2], QStringLiteral("500"));
        digita(g->codiva[2], QStringLiteral("I2"));
        g->importoiva[2]->setFocus(Qt::TabFocusReason);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // Whether the box, holding the text, selects it when the focus comes from the total.
    bool selezionato(QLineEdit* campo, const QString& testo)
    {
        w->text6->setFocus(Qt::OtherFocusReason);
        campo->setText(testo);
        campo->deselect();
        campo->setFocus(Qt::OtherFocusReason);
        return campo->selectedText() == testo;
    }
    QWidget* fuoco() const { return QApplication::focusWidget(); }

    // Whether the document typed by digitaDocumento is in the archives, as the save writes it.
    static void controllaRegistrato(bool fattura, const QString& centesimi)
    {
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_EQ(righe.size(), 4);
        const char* conti[] = { "00050", "00020", "00011", "00014" };
        const double importi[] = { 1810, 1500, 200, 110 };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const RecMc& m = righe[i].second;
            EXPECT_EQ(m.conto, QLatin1String(conti[i]));
            EXPECT_EQ((i == 0) == fattura ? m.avere : m.dare, importi[i]);
            EXPECT_EQ((i == 0) == fattura ? m.dare : m.avere, 0);
            EXPECT_EQ(m.datareg, QStringLiteral("20010615"));
            EXPECT_EQ(m.numdoc, QStringLiteral("000123"));
            EXPECT_EQ(m.protocollo, QStringLiteral("00042"));
            EXPECT_EQ(m.numreg, righe[0].second.numreg);
            EXPECT_EQ(m.descrizione, QStringLiteral("Acquisto"));
            EXPECT_EQ(m.tipo, fattura ? QStringLiteral("fa") : QStringLiteral("ca"));
            EXPECT_EQ(m.registro, QStringLiteral("1"));
            EXPECT_EQ(m.partita,
                m.conto
                    + (i == 0 && !fattura ? QStringLiteral("20010315000042")
                                          : QStringLiteral("20010610000123")));
        }
        const double segno = fattura ? 1 : -1;
        const auto registro = records<RecIa>(catalogo::ia);
        ASSERT_EQ(registro.size(), 2);
        EXPECT_EQ(registro[0].second.codiva, QStringLiteral("20"));
        EXPECT_EQ(registro[0].second.imponibile, 1000 * segno);
        EXPECT_EQ(registro[0].second.importoiva, 200 * segno);
        EXPECT_EQ(registro[1].second.codiva, QStringLiteral("I2"));
        EXPECT_EQ(registro[1].second.imponibile, 500 * segno);
        EXPECT_EQ(registro[1].second.importoiva, 110 * segno);
        for (const auto& [k, r] : registro) EXPECT_EQ(r.regprot, QStringLiteral("100042"));
        const auto digitate = records<RecTt>(catalogo::tt);
        ASSERT_EQ(digitate.size(), 2);
        EXPECT_EQ(digitate[0].second,
            (RecTt { righe[0].second.numreg, "Abbuoni su vendite", "1.000" + centesimi, "20",
                "200" + centesimi }));
        EXPECT_EQ(digitate[1].second,
            (RecTt { righe[0].second.numreg, "Abbuoni su vendite", "500" + centesimi, "I2",
                "110" + centesimi }));
        EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 42);
        EXPECT_EQ(records<RecSf>(catalogo::sf).size(), fattura ? 1 : 0);
    }

    // After a save: the registration date, description and register stay, the rest is empty,
    // the focus on the registration date.
    void pulita()
    {
        EXPECT_EQ(w->text1->Text(), QStringLiteral("15/06/2001"));
        EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
        EXPECT_EQ(w->text4->text(), QStringLiteral("Acquisto"));
        QList<QLineEdit*> vuote { w->text2, w->text3, w->text5, w->text6, w->text7 };
        if (w->rifNumero) vuote << w->rifNumero << w->rifData;
        for (QLineEdit* c : vuote) EXPECT_EQ(c->text(), QString()) << c->objectName().toStdString();
        EXPECT_EQ(w->text3->maschera(), QString());
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(w->righe->controp[i]->text(), QString());
            EXPECT_EQ(w->righe->imponibile[i]->text(), QString());
            EXPECT_EQ(w->righe->codiva[i]->text(), QString());
            EXPECT_EQ(w->righe->importoiva[i]->text(), QString());
        }
        EXPECT_EQ(fuoco(), w->text1);
    }

    QPointer<FinestraAcquisto> w;
};

// What tells the six windows apart, as a user sees it.
struct Gemello {
    const char* nome;
    FinestraAcquisto* (*crea)();
    const char* titolo;
    const char* etichettaImporto;
    const char* etichettaRifData; // nullptr: an invoice, without the reference
    int descrizione; // characters Descrizione takes
    int aiuto;
    const char* pulsanti; // captions of Command1..Command4, "|" between, "-" for an absent one
    bool registra; // "&Registra" enabled on opening
    bool esc; // Esc presses "&Annulla"
    int decimali; // of the amount boxes
    bool senzaInvio; // Enter presses no button, not even the one that has the focus
};

void PrintTo(const Gemello& g, std::ostream* os)
{
    *os << g.nome;
}

template <class F> FinestraAcquisto* nuova()
{
    return new F;
}

const Gemello kGemelli[] = {
    { "MCFA", nuova<MCFA>, "Registrazione fattura acquisto", "Importo fattura:", nullptr, 25, 17,
        "&Registra|&Nuovo fornitore|Nuovo &sottoconto|&Annulla", true, true, 0, false },
    { "mcca", nuova<mcca>, "Registrazione nota credito fornitore", "Importo nota credito:", "Data",
        25, 19, "&Registra|&Nuovo fornitore|Nuovo &sottoconto|&Annulla", true, true, 0, false },
    { "MCFA3", nuova<MCFA3>, "Registrazione fattura acquisto in Euro", "Importo fattura:", nullptr,
        25, 17, "&Registra|&Nuovo fornitore|&Converti in Lire|&Annulla", false, true, 2, true },
    { "mcca3", nuova<mcca3>, "Registrazione nota credito fornitore in Euro",
        "Importo nota credito:", "Data", 25, 19,
        "&Registra|&Nuovo fornitore|&Converti in Lire|&Annulla", false, true, 2, true },
    { "MCFA2", nuova<MCFA2>, "Revisione fattura acquisto", "Importo fattura:", nullptr, 25, 17,
        "&Registra|-|-|&Elimina", true, false, 0, true },
    { "mcca2", nuova<mcca2>, "Revisione nota credito fornitore",
        "Importo nota credito:", "Data:", 30, 19, "&Registra|-|-|&Elimina", true, false, 0, true },
};

class GemelliAcquisto : public FinestreAcquisto, public ::testing::WithParamInterface<Gemello> {
protected:
    void SetUp() override
    {
        FinestreAcquisto::SetUp();
        if (HasFatalFailure()) return;
        // A revision window shows a registered document, as the journal revision list opens it.
        if (std::strstr(GetParam().pulsanti, "&Elimina")) gRegistrazione = registrato();
        w = GetParam().crea();
        mostraAttiva(w);
    }
    void TearDown() override
    {
        gRegistrazione.clear();
        FinestreAcquisto::TearDown();
    }
    const Gemello& g() const { return GetParam(); }
    // A document of the window's kind registered on 15/06/2001, protocol 30 in register 1.
    QString registrato() const
    {
        const bool fattura = g().etichettaRifData == nullptr;
        acquisti::DocumentoAcquisto d;
        d.datareg = QStringLiteral("15/06/2001");
        d.numdoc = QStringLiteral("123");
        d.datadoc = QStringLiteral("10/06/2001");
        d.descrizione = QStringLiteral("Acquisto");
        d.fornitore = QStringLiteral("Verdi");
        d.protocollo = QStringLiteral("30");
        d.registro = QStringLiteral("1");
        if (!fattura) {
            d.rifNumero = QStringLiteral("42");
            d.rifData = QStringLiteral("15/03/2001");
        }
        d.righe[0] = { QStringLiteral("Abbuoni su vendite"), QStringLiteral("1.000"),
            QStringLiteral("20"), QStringLiteral("200"), 1000, 200 };
        d.importo = 1200;
        d.importoTesto = QStringLiteral("1.200");
        const acquisti::EsitoAcquisto esito
            = acquisti::RegistraAcquisto(d, fattura ? acquisti::kMCFA : acquisti::kmcca);
        EXPECT_EQ(esito.esito, acquisti::Esito::Registrato);
        return QString::number(esito.numreg);
    }
    // A registration date the window takes, so that leaving it asks nothing (a revision's box
    // shows the working year's mask until a document is loaded, and refuses it).
    void datata() { digita(w->text1, QStringLiteral("15/06/2001")); }
};

TEST_P(GemelliAcquisto, ControlliDidascalieEPulsanti)
{
    EXPECT_EQ(w->objectName(), QLatin1String(g().nome));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(g().titolo));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Data reg.:"));
    EXPECT_EQ(w->LabelRegistro->text(), QStringLiteral("Registro:"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("N. doc.:"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Data doc.:"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Descrizione:"));
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Protocollo:"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("Fornitore:"));
    EXPECT_EQ(w->Label6->text(), QString::fromUtf8(g().etichettaImporto));
    EXPECT_EQ(w->righe->LabelControp->text(), QStringLiteral("Contropartita"));
    EXPECT_EQ(w->righe->LabelCodiva->text(), QStringLiteral("Codice iva"));
    EXPECT_EQ(w->rifNumero != nullptr, g().etichettaRifData != nullptr);
    if (w->rifNumero) {
        EXPECT_EQ(w->FrameRiferimento->title(), QStringLiteral("Riferimento partita:"));
        EXPECT_EQ(w->LabelRifNumero->text(), QStringLiteral("N."));
        EXPECT_EQ(w->LabelRifData->text(), QString::fromUtf8(g().etichettaRifData));
    }
    const QStringList pulsanti = QString::fromUtf8(g().pulsanti).split(QLatin1Char('|'));
    const QPushButton* comandi[] = { w->Command1, w->Command2, w->Command3, w->Command4 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        if (pulsanti[i] == QLatin1String("-")) {
            EXPECT_EQ(comandi[i], nullptr);
            continue;
        }
        ASSERT_NE(comandi[i], nullptr);
        EXPECT_EQ(comandi[i]->text(), pulsanti[i]);
        EXPECT_FALSE(comandi[i]->icon().isNull());
        EXPECT_FALSE(comandi[i]->isDefault() || comandi[i]->autoDefault());
    }
    EXPECT_EQ(w->Command1->isEnabled(), g().registra);
    if (w->Command3) {
        EXPECT_TRUE(w->Command3->isEnabled());
    }
    // A revision shows a registered document, with its dates masked from the start.
    const bool revisione = w->Command2 == nullptr;
    EXPECT_EQ(
        w->text1->Text(), revisione ? QStringLiteral("15/06/2001") : QStringLiteral("__/__/2001"));
    EXPECT_EQ(fuoco(), w->text1);
    EXPECT_EQ(w->text3->maschera(), revisione ? kMascheraData : QString());
    if (w->rifData) {
        EXPECT_EQ(w->rifData->maschera(), revisione ? kMascheraData : QString());
    }
}

TEST_P(GemelliAcquisto, LunghezzeDeiCampi)
{
    struct Lunghezza {
        QLineEdit* campo;
        int massimo;
    };
    QList<Lunghezza> casi { { w->casellaRegistro, 1 }, { w->text2, 6 },
        { w->text4, g().descrizione }, { w->text7, 5 }, { w->righe->codiva[4], 2 } };
    if (w->rifNumero) casi << Lunghezza { w->rifNumero, 5 };
    for (const Lunghezza& c : casi) {
        digita(c.campo, QString(c.massimo + 1, QLatin1Char('7')));
        EXPECT_EQ(c.campo->text(), QString(c.massimo, QLatin1Char('7')));
    }
    digita(w->text5, QString(31, QLatin1Char('a')));
    EXPECT_EQ(w->text5->text().size(), 30);
    // Every box shows its whole length.
    for (const Lunghezza& c : casi)
        EXPECT_GE(c.campo->width(), c.campo->fontMetrics().horizontalAdvance(c.campo->text()));

    // The total takes no negative amount, the rows do; the euro boxes take cents.
    digita(w->text6, QStringLiteral("-5"));
    EXPECT_EQ(w->text6->Value(), 5);
    digita(w->righe->imponibile[3], QStringLiteral("-5"));
    EXPECT_EQ(w->righe->imponibile[3]->Value(), -5);
    digita(w->righe->importoiva[3], QStringLiteral("12,34"));
    EXPECT_EQ(w->righe->importoiva[3]->Value(), g().decimali == 2 ? 12.34 : 1234);
}

TEST_P(GemelliAcquisto, LOrdineDelFocusSegueLaMaschera)
{
    QList<QWidget*> attesi { w->text1, w->casellaRegistro, w->text2, w->text3, w->text4, w->text7 };
    if (w->rifNumero) attesi << w->rifNumero << w->rifData;
    attesi << w->text5 << w->text6;
    for (int i = 0; i < 9; ++i)
        attesi << w->righe->controp[i] << w->righe->imponibile[i] << w->righe->codiva[i]
               << w->righe->importoiva[i];
    for (QWidget* b :
        std::initializer_list<QWidget*> { w->Command1, w->Command2, w->Command3, w->Command4 })
        if (b) attesi << b;
    const auto prossimo = [](QWidget* c) {
        QWidget* n = c->nextInFocusChain();
        while (!(n->focusPolicy() & Qt::TabFocus) || !n->isVisible()) n = n->nextInFocusChain();
        return n;
    };
    for (qsizetype k = 1; k < attesi.size(); ++k)
        EXPECT_EQ(prossimo(attesi[k - 1]), attesi[k]) << k;
}

// The right button opens the edit menu on every field, in every row alike.
TEST_P(GemelliAcquisto, IlTastoDestroApreIlMenuDiModifica)
{
    int menu = 0;
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    QList<QWidget*> campi { w->text1, w->casellaRegistro, w->text2, w->text3, w->text4, w->text5,
        w->text6, w->text7 };
    if (w->rifNumero) campi << w->rifNumero << w->rifData;
    for (int i : { 0, 8 })
        campi << w->righe->controp[i] << w->righe->imponibile[i] << w->righe->codiva[i]
              << w->righe->importoiva[i];
    for (QWidget* c : campi) clicDestro(c);
    clicDestro(w->Label1);
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, campi.size());
}

// The keypad's decimal key types a comma; Enter presses no button; Esc presses "&Annulla" in
// the entry windows and nothing in a revision; F1 opens the window's help topic.
TEST_P(GemelliAcquisto, TastierinoInvioEscEGuida)
{
    // A date the registration date box takes, so that leaving it shows nothing.
    digita(w->text1, QStringLiteral("15/06/2001"));
    w->text4->setFocus();
    w->text4->clear();
    QTest::keyClick(w->text4, Qt::Key_1);
    QTest::keyClick(w->text4, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w->text4->text(), QStringLiteral("1,"));

    QList<QUrl> aperture;
    aiuto::ImpostaApertura([&](const QUrl& u) { aperture.append(u); });
    aiuto::ImpostaFile(QStringLiteral("/programma/zelvo95.hlp"));
    QTest::keyClick(w->text4, Qt::Key_F1);
    aiuto::ImpostaApertura({});
    aiuto::ImpostaFile(QString());
    ASSERT_EQ(aperture.size(), 1);
    EXPECT_TRUE(aperture.first().fragment().contains(QString::number(g().aiuto)))
        << aperture.first().toString().toStdString();

    const QStringList prima = istantanea();
    QTest::keyClick(w->text4, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    QTest::keyClick(w->text4, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(w.isNull() || !w->isVisible(), g().esc);
    EXPECT_TRUE(istantanea() == prima);
}

// Enter presses no button of the euro entry and revision windows, not even the one that has the
// focus: each reached with Shift+Tab from the registration date, Enter leaves the window as it
// was.
TEST_P(GemelliAcquisto, InvioNonPremeIlPulsanteColFuoco)
{
    using namespace tastiera;
    if (!g().senzaInvio) GTEST_SKIP() << "Enter presses the button that has the focus";
    ASSERT_EQ(fuoco(), w->text1);
    const QStringList prima = istantanea();
    int premuti = 0;
    for (QPushButton* b : { w->Command1, w->Command2, w->Command3, w->Command4 })
        if (b) QObject::connect(b, &QPushButton::clicked, [&premuti] { ++premuti; });
    for (QPushButton* b : { w->Command4, w->Command3, w->Command2, w->Command1 }) {
        if (!b || !b->isEnabled()) continue;
        tasto(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(fuoco(), b) << b->text().toStdString();
        invio();
        QApplication::processEvents();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(premuti, 0);
    EXPECT_EQ(w->Command3 && w->Command3->isEnabled(), !g().registra);
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Finestre, GemelliAcquisto, ::testing::ValuesIn(kGemelli),
    [](const auto& info) { return std::string(info.param.nome); });

// For its lifetime the euro at par: whole euro amounts stay as typed through the conversion.
struct EuroAllaPari {
    double prima = std::exchange(gCambioEuro, 1.0);
    ~EuroAllaPari() { gCambioEuro = prima; }
};

struct Entrata {
    const char* nome;
    FinestraAcquisto* (*crea)();
    bool fattura;
    bool euro;
};

void PrintTo(const Entrata& e, std::ostream* os)
{
    *os << e.nome;
}

class RegistrazioneDaFinestra : public FinestreAcquisto,
                                public ::testing::WithParamInterface<Entrata> {
protected:
    void SetUp() override
    {
        FinestreAcquisto::SetUp();
        if (HasFatalFailure()) return;
        w = GetParam().crea();
        mostraAttiva(w);
    }

    // The typical document with the keyboard alone, from the registration date to its last row:
    // text typed, Tab from box to box, the dates as digits, dates refused by a real box answered
    // with Enter.
    void digitaDallaTastiera()
    {
        using namespace tastiera;
        const auto passa = [this](QWidget* atteso, const QString& testo) {
            ASSERT_EQ(fuoco(), atteso);
            campo(testo);
        };
        dataRifiutataPoiPresa(w, w->text1, QStringLiteral("1513"), QStringLiteral("1506"));
        passa(w->casellaRegistro, QStringLiteral("1"));
        passa(w->text2, QStringLiteral("123"));
        dataRifiutataPoiPresa(w, w->text3, QStringLiteral("3102"), QStringLiteral("1006"));
        passa(w->text4, QStringLiteral("Acquisto"));
        passa(w->text7, QStringLiteral("42"));
        if (w->rifNumero) {
            passa(w->rifNumero, QStringLiteral("42"));
            dataRifiutataPoiPresa(w, w->rifData, QStringLiteral("3002"), QStringLiteral("1503"));
        }
        passa(w->text5, QStringLiteral("Verdi"));
        passa(w->text6, QStringLiteral("1810"));
        RigheDocumento* g = w->righe;
        for (int r = 0; r < 2; ++r) {
            passa(g->controp[r], QStringLiteral("Abbuoni su vendite"));
            passa(g->imponibile[r], r == 0 ? QStringLiteral("1000") : QStringLiteral("500"));
            passa(g->codiva[r], r == 0 ? QStringLiteral("20") : QStringLiteral("I2"));
            passa(g->importoiva[r], QString());
        }
    }
};

// A document typed through the window, a non-deductible code among its rows, saved, read back
// from the archives; the window is ready for the next one.
TEST_P(RegistrazioneDaFinestra, DocumentoDigitatoRilettoDagliArchivi)
{
    digitaDocumento();
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("Iva indetraibile")));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("CODICE IVA"));
    // The euro boxes show their cents; no conversion here, the amounts are saved as shown.
    const QString centesimi = GetParam().euro ? QStringLiteral(",00") : QString();
    EXPECT_EQ(w->righe->importoiva[2]->text(), QStringLiteral("110") + centesimi);
    w->Command1->setEnabled(true); // the euro windows' conversion is not what is tested here
    registra();
    EXPECT_EQ(risponditore.testi().size(), 1) << risponditore.testi().join('|').toStdString();
    controllaRegistrato(GetParam().fattura, centesimi);
    pulita();
}

// The same document with the keyboard alone, from the registration date to the save: text typed,
// Tab from box to box, the dates as digits, the access keys of the conversion and of the save.
TEST_P(RegistrazioneDaFinestra, DallaTastieraSoltanto)
{
    using namespace tastiera;
    const EuroAllaPari allaPari;
    digitaDallaTastiera();
    const QStringList attesi { QStringLiteral("Iva indetraibile") };
    EXPECT_EQ(risponditore.testi(), attesi);
    if (GetParam().euro) {
        alt(Qt::Key_C);
        EXPECT_EQ(w->righe->importoiva[1]->text(), QStringLiteral("110"));
    }
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.testi(), attesi);
    controllaRegistrato(GetParam().fattura, QString());
    pulita();
}

// After the conversion the focus is on "&Registra", which it enabled, not on "&Annulla"; Enter
// presses neither: the document typed stays, and is saved as typed.
TEST_P(RegistrazioneDaFinestra, InvioDopoLaConversioneNonPerdeIlDocumento)
{
    using namespace tastiera;
    if (!GetParam().euro) GTEST_SKIP() << "a window in lire converts nothing";
    const EuroAllaPari allaPari;
    digitaDallaTastiera();
    alt(Qt::Key_C);
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_EQ(fuoco(), w->Command1);
    invio();
    tabFino(w->Command4);
    invio();
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(w->righe->importoiva[1]->text(), QStringLiteral("110"));
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.testi(), QStringList { QStringLiteral("Iva indetraibile") });
    controllaRegistrato(GetParam().fattura, QString());
    pulita();
}

// The last protocol taken meanwhile by another workstation: after Yes one box says that none is
// left, and the protocol typed next replaces the one refused. With the counter at the largest
// protocol the register keys hold, entering the box says so and proposes nothing.
TEST_P(RegistrazioneDaFinestra, IlProtocolloNonVaOltreLeCinqueCifre)
{
    using namespace tastiera;
    const EuroAllaPari allaPari;
    BoxVeri veri;
    ModaleProva modale;
    QStringList testi;
    const auto invioSulBox = [&modale, &testi] {
        modale.quandoAperta([&testi](QWidget* box) {
            testi << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 99998, QString() }, 0), 0);
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("1"));
    campo(QStringLiteral("123"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Acquisto"));
    ASSERT_EQ(fuoco(), w->text7);
    EXPECT_EQ(w->text7->text(), QStringLiteral("99999"));
    tab();
    if (w->rifNumero) {
        campo(QStringLiteral("42"));
        campo(QStringLiteral("15032001"));
    }
    ASSERT_EQ(fuoco(), w->text5);
    campo(QStringLiteral("Verdi"));
    campo(QStringLiteral("1200"));
    campo(QStringLiteral("Abbuoni su vendite"));
    campo(QStringLiteral("1000"));
    campo(QStringLiteral("20"));
    if (GetParam().euro) alt(Qt::Key_C);
    protocolloPreso(QStringLiteral("1"), 99999);
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 99999, QString() }, 0), 0);

    // Yes is the question's default.
    invioSulBox();
    invioSulBox();
    alt(Qt::Key_R);
    mostraAttiva(w);
    ASSERT_EQ(testi.size(), 2) << testi.join('\n').toStdString();
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Un'altra registrazione")))
        << testi[0].toStdString();
    EXPECT_EQ(testi[1], QStringLiteral("Nessun numero di protocollo libero fino a 99999"));
    ASSERT_EQ(fuoco(), w->text7);
    EXPECT_EQ(w->text7->text(), QStringLiteral("99999"));
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());

    scrivi(QStringLiteral("42"));
    alt(Qt::Key_R);
    EXPECT_EQ(testi.size(), 2) << testi.join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    for (const auto& [k, m] : righe) EXPECT_EQ(m.protocollo, QStringLiteral("00042"));
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 99999);

    // The next document: no protocol is proposed, none cut to five digits.
    ASSERT_EQ(fuoco(), w->text1);
    invioSulBox();
    tab(5);
    mostraAttiva(w);
    EXPECT_EQ(testi.mid(2), QStringList { QStringLiteral("Il numero non può superare 99999") });
    EXPECT_EQ(fuoco(), w->text7);
    EXPECT_EQ(w->text7->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Finestre, RegistrazioneDaFinestra,
    ::testing::Values(Entrata { "MCFA", nuova<MCFA>, true, false },
        Entrata { "mcca", nuova<mcca>, false, false },
        Entrata { "MCFA3", nuova<MCFA3>, true, true },
        Entrata { "mcca3", nuova<mcca3>, false, true }),
    [](const auto& info) { return std::string(info.param.nome); });

// A refused document stays as typed, the focus on the faulty box; nothing is written. The emptied
// "Data doc." is refused as "&Registra" is reached, before the save looks at the supplier.
TEST_F(FinestreAcquisto, UnRifiutoLasciaLaFinestraComEra)
{
    apri<MCFA>();
    digitaDocumento();
    digita(w->text5, QString());
    digita(w->text3, QString());
    const QStringList prima = istantanea();
    registra();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("La data inserita non è valida"));
    EXPECT_EQ(fuoco(), w->text3);
    EXPECT_TRUE(istantanea() == prima);

    QTest::keyClicks(w->text3, QStringLiteral("10062001"));
    registra();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("NON E' STATO INSERITO IL FORNITORE"));
    EXPECT_EQ(fuoco(), w->text5);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("10/06/2001"));
    EXPECT_EQ(w->text7->text(), QStringLiteral("42"));
    EXPECT_EQ(w->righe->controp[0]->text(), QStringLiteral("Abbuoni su vendite"));
    EXPECT_TRUE(istantanea() == prima);
}

// A protocol taken meanwhile: No keeps the window and puts the focus on it, where the number is
// refused; Yes saves the document under the next free number.
TEST_F(FinestreAcquisto, IlProtocolloPresoChiedeIlSuccessivo)
{
    apri<mcca>();
    digitaDocumento();
    // Another workstation takes the protocol after the box was left.
    protocolloPreso(QStringLiteral("1"), 42);
    const QStringList prima = istantanea();
    risponditore.rispondi(vbNo);
    registra();
    EXPECT_EQ(fuoco(), w->text7);
    EXPECT_EQ(w->text7->text(), QStringLiteral("42"));
    EXPECT_EQ(w->text5->text(), QStringLiteral("Verdi"));
    EXPECT_TRUE(istantanea() == prima);

    // "&Registra" again from the box: the save judges the number again while it is still taken,
    // with its question, and nothing is saved; typed again, the number is refused by the box's own
    // check.
    const qsizetype n = risponditore.boxes().size();
    risponditore.rispondi(vbNo);
    registra();
    EXPECT_EQ(risponditore.boxes().size(), n + 1);
    EXPECT_EQ(risponditore.ultimo().stile, 36);
    EXPECT_EQ(fuoco(), w->text7);
    EXPECT_TRUE(istantanea() == prima);
    QTest::keyClick(w->text7, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text7, QStringLiteral("42"));
    registra();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Protocollo già registrato"));
    EXPECT_EQ(fuoco(), w->text7);
    EXPECT_TRUE(istantanea() == prima);
}

// A protocol already registered, typed over the one proposed and left with Tab: refused, and the
// box's entry puts the register's next free number back. The refusal is over with it: a press
// judges the number shown and saves the document under it, with no box.
TEST_F(FinestreAcquisto, DopoIlProtocolloRifiutatoSiRegistraIlProposto)
{
    apri<MCFA>();
    digitaDocumento();
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 45, QString() }, 0), 0);
    protocolloPreso(QStringLiteral("1"), 42);
    const qsizetype n = risponditore.boxes().size();
    QTest::mouseClick(w->text7, Qt::LeftButton, {}, QPoint(4, w->text7->height() / 2));
    ASSERT_EQ(fuoco(), w->text7);
    EXPECT_EQ(w->text7->text(), QStringLiteral("46"));
    QTest::keyClick(w->text7, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text7, QStringLiteral("42"));
    QTest::keyClick(w->text7, Qt::Key_Tab);
    ASSERT_EQ(
        risponditore.testi().mid(n), QStringList(QStringLiteral("Protocollo già registrato")));
    ASSERT_EQ(fuoco(), w->text7);
    ASSERT_EQ(w->text7->text(), QStringLiteral("46"));

    registra();
    EXPECT_EQ(
        risponditore.testi().mid(n), QStringList(QStringLiteral("Protocollo già registrato")));
    const QList<std::pair<QString, RecMc>> righe = records<RecMc>(catalogo::mc);
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.value(0).second.protocollo, QStringLiteral("00046"));
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 46);
    pulita();
}

TEST_F(FinestreAcquisto, IlProtocolloPresoSiRegistraColSuccessivo)
{
    apri<mcca>();
    digitaDocumento();
    protocolloPreso(QStringLiteral("1"), 42);
    risponditore.rispondi(vbYes);
    registra();
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(records<RecMc>(catalogo::mc).value(0).second.protocollo, QStringLiteral("00043"));
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 43);
    pulita();
}

// A euro window after a save goes back to euro entry: cents in every amount box, "&Registra"
// waiting for the conversion.
TEST_F(FinestreAcquisto, LaFinestraInEuroTornaAiCentesimiDopoIlSalvataggio)
{
    apri<MCFA3>();
    digitaDocumento();
    w->Command1->setEnabled(true);
    w->Command3->setEnabled(false);
    registra();
    ASSERT_EQ(records<RecMc>(catalogo::mc).size(), 4);
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_TRUE(w->Command3->isEnabled());
    digita(w->text6, QStringLiteral("1,5"));
    EXPECT_EQ(w->text6->Value(), 1.5);
    digita(w->righe->imponibile[8], QStringLiteral("2,25"));
    EXPECT_EQ(w->righe->imponibile[8]->Value(), 2.25);
}

// The sales windows still refuse a non-deductible code: only the purchase grid takes it.
TEST_F(FinestreAcquisto, SoloGliAcquistiPrendonoLIvaIndetraibile)
{
    RigheDocumento vendite(RigheDocumento::Opzioni {});
    mostraAttiva(&vendite);
    digita(vendite.codiva[0], QStringLiteral("I2"));
    vendite.importoiva[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), vendite.codiva[0]);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The windows the entry windows keep closed while they are open, in the order they switch them;
// their own item and button never change.
struct Chiusure {
    const char* voce;
    const char* nome;
    QStringList altre;
    QStringList proprie;
};

class MenuDegliAcquisti : public FinestreAcquisto {
protected:
    void SetUp() override
    {
        FinestreAcquisto::SetUp();
        if (HasFatalFailure()) return;
        mostraAttiva(&f);
        // The journal-entry buttons shown: a hidden button counts as disabled.
        QWidget* pn
            = f.Toolbar1->widgetForAction(f.Toolbar1->findChild<QAction*>(QStringLiteral("pn")));
        ASSERT_NE(pn, nullptr);
        QTest::mouseClick(pn, Qt::LeftButton);
        for (const char* v : { "mbb3", "mbb6", "rege1", "rege2", "pn3", "pn5" }) {
            QAction* a = menu::Voce(QLatin1String(v));
            ASSERT_NE(a, nullptr) << v;
            QObject::connect(a, &QAction::changed, a, [this, a] {
                if (a->isEnabled() != abilitate.value(a->objectName(), true))
                    cambi << a->objectName()
                            + (a->isEnabled() ? QLatin1Char('+') : QLatin1Char('-'));
                abilitate[a->objectName()] = a->isEnabled();
            });
        }
    }
    void TearDown() override
    {
        f.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FinestreAcquisto::TearDown();
    }
    QStringList segnate(const QStringList& voci, QLatin1Char segno)
    {
        QStringList out;
        for (const QString& v : voci) out << v + segno;
        return out;
    }

    MDIForm1 f;
    QHash<QString, bool> abilitate;
    QStringList cambi;
};

TEST_F(MenuDegliAcquisti, OgniFinestraChiudeLeAltreFinoAllaChiusura)
{
    const Chiusure finestre[] = {
        { "mbb3", "MCFA", { "mbb6", "rege1", "rege2", "pn5" }, { "mbb3", "pn3" } },
        { "mbb6", "mcca", { "mbb3", "pn3", "rege1", "rege2" }, { "mbb6", "pn5" } },
        { "rege1", "MCFA3", { "mbb6", "pn5", "mbb3", "pn3", "rege2" }, { "rege1" } },
        { "rege2", "mcca3", { "mbb3", "pn3", "mbb6", "pn5", "rege1" }, { "rege2" } },
    };
    enum Modo { Annulla, Esc, Chiusura };
    for (const Chiusure& c : finestre) {
        for (Modo modo : { Annulla, Esc, Chiusura }) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(modo));
            cambi.clear();
            menu::Clic(QLatin1String(c.voce));
            QMdiSubWindow* s = menu::Aperta(QLatin1String(c.nome));
            ASSERT_NE(s, nullptr);
            auto* finestra = qobject_cast<FinestraAcquisto*>(s->widget());
            ASSERT_NE(finestra, nullptr);
            EXPECT_EQ(cambi, segnate(c.altre, QLatin1Char('-')));
            for (const QString& v : c.proprie)
                EXPECT_TRUE(menu::Voce(v)->isEnabled()) << v.toStdString();
            // Chosen again, its own item brings the same window forward and changes nothing.
            if (menu::Voce(QLatin1String(c.voce))->isEnabled()) {
                menu::Clic(QLatin1String(c.voce));
                EXPECT_EQ(menu::Aperta(QLatin1String(c.nome)), s);
            }
            cambi.clear();
            QPointer<QMdiSubWindow> aperta(s);
            switch (modo) {
            case Annulla:
                QTest::mouseClick(finestra->Command4, Qt::LeftButton);
                break;
            case Esc:
                finestra->text4->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(finestra->text4, Qt::Key_Escape);
                break;
            case Chiusura:
                s->close();
                break;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(aperta.isNull());
            EXPECT_EQ(cambi, segnate(c.altre, QLatin1Char('+')));
            for (const char* v : { "mbb3", "mbb6", "rege1", "rege2", "pn3", "pn5" })
                EXPECT_TRUE(menu::Voce(QLatin1String(v))->isEnabled()) << v;
            // Whatever was answered on the way out, nothing was asked.
            EXPECT_TRUE(risponditore.boxes().isEmpty())
                << risponditore.testi().join('|').toStdString();
        }
    }
}

// The widest amounts, cents included in euro, show whole in the total and in the rows.
TEST_P(GemelliAcquisto, GliImportiPiuLunghiSiVedonoInteri)
{
    const double centesimi = g().decimali == 2 ? 0.99 : 0;
    QList<QPair<CampoNumero*, double>> casi { { w->text6, 99999999999 + centesimi },
        { w->righe->imponibile[0], -9999999999 - centesimi },
        { w->righe->importoiva[8], 99999999999 + centesimi } };
    for (const auto& [campo, valore] : casi) {
        campo->setValue(valore);
        EXPECT_GT(
            campo->contentsRect().width(), campo->fontMetrics().horizontalAdvance(campo->text()))
            << campo->text().toStdString();
    }
}

// The VAT each profile proposes when a code is left: whole lire (a 0 empties the box), or euro
// and cents (a 0 is shown) until the euro window has converted its amounts to lire.
TEST_P(GemelliAcquisto, LaPropostaDellIva)
{
    struct Caso {
        const char* imponibile;
        const char* iva;
    };
    const Caso lire[]
        = { { "1000", "200" }, { "1003", "201" }, { "1", "1" }, { "", "" }, { "-1003", "-200" } };
    const Caso euro[] = { { "10,00", "2,00" }, { "10,01", "2,01" }, { "10,03", "2,01" },
        { "10,06", "2,02" }, { "0,01", "0,01" }, { "", "0,00" } };
    const auto prova = [this](const Caso& c) {
        SCOPED_TRACE(c.imponibile);
        RigheDocumento* g = w->righe;
        digita(g->importoiva[1], QStringLiteral("5"));
        digita(g->imponibile[1], QString::fromLatin1(c.imponibile));
        digita(g->codiva[1], QStringLiteral("20"));
        g->importoiva[1]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(g->importoiva[1]->text(), QString::fromLatin1(c.iva));
    };
    datata();
    if (g().decimali == 2) {
        for (const Caso& c : euro) prova(c);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
    }
    for (const Caso& c : lire) prova(c);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    // A non-deductible code is taken with its notice, a rate of 0 shows the code's description
    // and empties the VAT; a code that is both shows the two, in that order.
    RecCiva esente;
    esente.codiva = QStringLiteral("N0");
    esente.descrizione = QStringLiteral("Esente art. 10");
    esente.indetraibile = 1;
    ASSERT_EQ(VmxPut(hCiva, esente.codiva, esente, 0), 0);
    digita(w->righe->importoiva[2], QStringLiteral("7"));
    digita(w->righe->imponibile[2], QStringLiteral("100"));
    digita(w->righe->codiva[2], QStringLiteral("N0"));
    w->righe->importoiva[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(risponditore.testi(),
        QStringList({ QStringLiteral("Iva indetraibile"), QStringLiteral("Esente art. 10") }));
    for (const auto& b : risponditore.boxes()) {
        EXPECT_EQ(b.titolo, QStringLiteral("CODICE IVA"));
        EXPECT_EQ(b.stile, vbInformation);
    }
    EXPECT_EQ(w->righe->importoiva[2]->text(), QString());
    EXPECT_EQ(fuoco(), w->righe->importoiva[2]);
}

// Contropartita takes sub-accounts, suppliers and agents; the supplier box suppliers and agents.
// mcca and mcca3 select nothing on entering them.
TEST_P(GemelliAcquisto, LeContropartiteEIlFornitore)
{
    datata();
    conto(QStringLiteral("00053"), QStringLiteral("Bianchi"), QStringLiteral("ag"), QString());
    conto(QStringLiteral("00054"), QStringLiteral("Mastro prova"), QStringLiteral("m"), QString());
    conto(QStringLiteral("00055"), QStringLiteral("Conto prova"), QStringLiteral("cc"), QString());
    struct Caso {
        const char* nome;
        bool preso;
    };
    const Caso casi[] = { { "Abbuoni su vendite", true }, { "Verdi", true }, { "Bianchi", true },
        { "Rossi", false }, { "Mastro prova", false }, { "Conto prova", false },
        { "Nessuno", false } };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const int beep = risponditore.beeps();
        digita(w->righe->controp[4], QString::fromLatin1(c.nome));
        w->righe->imponibile[4]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fuoco(),
            c.preso ? static_cast<QWidget*>(w->righe->imponibile[4]) : w->righe->controp[4]);
        EXPECT_EQ(risponditore.beeps(), beep + (c.preso ? 0 : 1));
        EXPECT_EQ(w->righe->controp[4]->text(), QString::fromLatin1(c.nome));
    }
    digita(w->righe->controp[4], QString());
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    const bool seleziona = g().nome != std::string("mcca") && g().nome != std::string("mcca3");
    EXPECT_EQ(selezionato(w->text5, QStringLiteral("Verdi")), seleziona);
    EXPECT_EQ(selezionato(w->righe->controp[0], QStringLiteral("Verdi")), seleziona);
    EXPECT_TRUE(selezionato(w->righe->codiva[0], QStringLiteral("20")));
}

// F5 and F9 in the supplier box and in Contropartita: a pick padded with blanks is found on
// leaving; giving up leaves the box empty.
TEST_P(GemelliAcquisto, F5EF9NelFornitoreENelleContropartite)
{
    datata();
    ModaleProva modale;
    for (const char* nome : { "ricerca3", "ricerca5", "RICERCAF" }) {
        ricerca::Imposta(QLatin1String(nome), [nome] {
            auto* d = new QDialog;
            d->setWindowTitle(QLatin1String(nome));
            return d;
        });
    }
    QString chiave;
    const auto sceglie = [&](const QString& scelta) {
        modale.quandoAperta([&, scelta](QWidget* f) {
            chiave = gChiaveRicerca;
            gRisultatoRicerca = scelta;
            if (scelta.isEmpty())
                qobject_cast<QDialog*>(f)->reject();
            else
                qobject_cast<QDialog*>(f)->accept();
        });
    };
    // The search window closed, the document window is the active one again.
    const auto premi = [this](QLineEdit* campo, Qt::Key tasto) {
        QTest::keyClick(campo, tasto);
        mostraAttiva(w);
    };
    digita(w->text5, QStringLiteral("Ver"));
    sceglie(QStringLiteral("Verdi").leftJustified(30));
    premi(w->text5, Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Ver"));
    w->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fuoco(), w->text6);
    EXPECT_EQ(risponditore.beeps(), 0);
    for (QLineEdit* campo :
        { static_cast<QLineEdit*>(w->text5), static_cast<QLineEdit*>(w->righe->controp[3]) }) {
        for (Qt::Key tasto : { Qt::Key_F5, Qt::Key_F9 }) {
            digita(campo, QStringLiteral("Verdi"));
            sceglie(QString());
            premi(campo, tasto);
            EXPECT_EQ(campo->text(), QString());
            EXPECT_EQ(fuoco(), campo);
        }
    }
    // The most-used line gives the account's description, found on leaving.
    sceglie(QStringLiteral("Verdi").leftJustified(40) + QStringLiteral("00050"));
    premi(w->righe->controp[3], Qt::Key_F9);
    EXPECT_EQ(w->righe->controp[3]->text(), QStringLiteral("Verdi"));
    w->righe->imponibile[3]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fuoco(), w->righe->imponibile[3]);
    EXPECT_EQ(modale.finestre(),
        QStringList({ "ricerca3", "ricerca3", "RICERCAF", "ricerca5", "RICERCAF", "RICERCAF" }));
    for (const char* nome : { "ricerca3", "ricerca5", "RICERCAF" })
        ricerca::Imposta(QLatin1String(nome), {});
}

// The date boxes left untouched, the masks given again on entry, the text selected on entry.
TEST_P(GemelliAcquisto, IDateIntatteELaSelezione)
{
    const bool revisione = w->Command2 == nullptr;
    const QString intatta = revisione ? QStringLiteral("__/__/____") : gMascheraData;
    // An untouched registration date is today's.
    w->text1->setText(intatta);
    w->text1->setFocus(Qt::TabFocusReason);
    w->casellaRegistro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(fuoco(), w->casellaRegistro);
    // An untouched document date is the registration date.
    digita(w->text1, QStringLiteral("14/06/2001"));
    w->text3->setFocus(Qt::TabFocusReason);
    if (revisione) w->text3->setText(intatta);
    EXPECT_EQ(w->text3->Text(), intatta);
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("14/06/2001"));
    // Entering it again: the entry windows start from the mask, a revision keeps the date.
    digita(w->text3, QStringLiteral("10/06/2001"));
    w->text4->setFocus(Qt::TabFocusReason);
    w->text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text3->Text(), revisione ? QStringLiteral("10/06/2001") : gMascheraData);
    digita(w->text3, QStringLiteral("10/06/2001"));
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    if (w->rifData) {
        // The credited invoice's date has no default: untouched, it is refused.
        w->rifData->setFocus(Qt::TabFocusReason);
        if (revisione) w->rifData->setText(intatta);
        w->text5->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(
            risponditore.testi(), QStringList(QStringLiteral("La data inserita non è valida")));
        EXPECT_EQ(fuoco(), w->rifData);
        EXPECT_EQ(w->rifData->Text(), intatta);
        digita(w->rifData, QStringLiteral("15/03/2001"));
        w->text5->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fuoco(), w->text5);
    }

    // Today outside the working year: the untouched registration date becomes today and is
    // refused, the focus kept.
    const qsizetype n = risponditore.boxes().size();
    gOggi = QStringLiteral("15/06/2002");
    w->text1->setFocus(Qt::TabFocusReason);
    w->text1->setText(intatta);
    w->casellaRegistro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(
        risponditore.testi().mid(n), QStringList(QStringLiteral("La data inserita non è valida")));
    EXPECT_EQ(fuoco(), w->text1);
    EXPECT_EQ(w->text1->Text(), QStringLiteral("15/06/2002"));
    digita(w->text1, QStringLiteral("15/06/2001"));
    w->casellaRegistro->setFocus(Qt::TabFocusReason);

    // Which boxes select their text on entry.
    const bool nota = w->rifNumero != nullptr;
    const bool selezionaTesti = g().nome != std::string("mcca") && g().nome != std::string("mcca3");
    EXPECT_TRUE(selezionato(w->casellaRegistro, QStringLiteral("2")));
    EXPECT_EQ(selezionato(w->text2, QStringLiteral("123")), selezionaTesti);
    EXPECT_EQ(selezionato(w->text4, QStringLiteral("Acquisto")), selezionaTesti);
    if (nota) {
        EXPECT_EQ(
            selezionato(w->rifNumero, QStringLiteral("42")), g().nome == std::string("mcca2"));
    }
    if (revisione) {
        EXPECT_EQ(selezionato(w->text7, QStringLiteral("42")), g().nome == std::string("mcca2"));
    }
}

// The protocol of a new year's register, the register printed up to March, the purchase
// register closed after each check.
TEST_P(GemelliAcquisto, IlProtocolloEIlRegistroStampato)
{
    const bool entrata = w->Command2 != nullptr;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot2"), RecPr { 0, QString() }, 0), 0);
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("regia2"), RecPr { 0, QStringLiteral("03") }, 0), 0);
    protocolloPreso(QStringLiteral("2"), 5);
    struct Caso {
        const char* data;
        const char* protocollo;
        QStringList avvisi;
    };
    const QString marzo
        = QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo");
    const Caso casi[] = {
        { "31/03/2001", "1", { marzo } },
        { "01/04/2001", "1", {} },
        { "31/03/2001", "5", { QStringLiteral("Protocollo già registrato") } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.data) + " " + c.protocollo);
        digita(w->text1, QString::fromLatin1(c.data));
        const qsizetype n = risponditore.boxes().size();
        digita(w->casellaRegistro, QStringLiteral("2"));
        w->text7->setFocus(Qt::TabFocusReason);
        if (entrata) {
            EXPECT_EQ(w->text7->text(), QStringLiteral("1"));
        }
        digita(w->text7, QString::fromLatin1(c.protocollo));
        w->text5->setFocus(Qt::TabFocusReason);
        QStringList attesi = c.avvisi;
        if (!entrata && c.avvisi.value(0) == marzo) attesi.clear();
        EXPECT_EQ(risponditore.testi().mid(n), attesi);
        if (!attesi.isEmpty()) {
            EXPECT_EQ(risponditore.ultimo().titolo,
                attesi.first() == marzo ? QStringLiteral("ATTENZIONE") : QStringLiteral("Errore"));
        }
        // ia is open only during the check.
        QString valore, chiave;
        RecIa r;
        EXPECT_NE(VmxGet(hIa, 11, 1, QStringLiteral("200005"), valore, chiave, r), 0);
    }
    if (entrata) {
        EXPECT_EQ(gUltimoProtocollo, 0);
        EXPECT_EQ(gNumeroProtocollo, 1);
    }
}

struct InEuro : public RegistrazioneDaFinestra {
    void SetUp() override
    {
        cambio = gCambioEuro;
        RegistrazioneDaFinestra::SetUp();
        gCambioEuro = 1936.27;
    }
    void TearDown() override
    {
        gCambioEuro = cambio;
        RegistrazioneDaFinestra::TearDown();
    }
    double cambio = 1;
};

// 1,20 = 1,00 + 0,20 converted is 2324 against 1936 + 387: refused, the window left in lire;
// the VAT code left again proposes 388 in lire and the document balances.
TEST_P(InEuro, UnDocumentoConvertitoSbilanciatoPoiCorretto)
{
    digitaTestata(QStringLiteral("1,20"));
    RigheDocumento* g = w->righe;
    digita(g->controp[0], QStringLiteral("Abbuoni su vendite"));
    digita(g->imponibile[0], QStringLiteral("1,00"));
    digita(g->codiva[0], QStringLiteral("20"));
    g->importoiva[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(g->importoiva[0]->text(), QStringLiteral("0,20"));

    // "&Registra" waits for the conversion, by mouse and by its key alike.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::keyClick(g->importoiva[0], Qt::Key_R, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const auto lire = [&](const char* totale, const char* iva) {
        EXPECT_EQ(w->text6->text(), QString::fromLatin1(totale));
        EXPECT_EQ(g->imponibile[0]->text(), QStringLiteral("1.936"));
        EXPECT_EQ(g->importoiva[0]->text(), QString::fromLatin1(iva));
        EXPECT_EQ(g->imponibile[8]->text(), QStringLiteral("0"));
        EXPECT_EQ(w->text6->decimali(), 0);
        EXPECT_TRUE(w->Command1->isEnabled());
        EXPECT_FALSE(w->Command3->isEnabled());
    };
    lire("2.324", "387");
    registra();
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral(" 1"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("SBILANCIO"));
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    lire("2.324", "387");

    digita(g->codiva[0], QStringLiteral("20"));
    g->importoiva[0]->setFocus(Qt::TabFocusReason);
    lire("2.324", "388");
    const qsizetype n = risponditore.boxes().size();
    registra();
    EXPECT_EQ(risponditore.boxes().size(), n) << risponditore.testi().join('|').toStdString();
    const auto registro = records<RecIa>(catalogo::ia);
    ASSERT_EQ(registro.size(), 1);
    const double segno = GetParam().fattura ? 1 : -1;
    EXPECT_EQ(registro[0].second.imponibile, 1936 * segno);
    EXPECT_EQ(registro[0].second.importoiva, 388 * segno);
    double dare = 0, avere = 0;
    for (const auto& [k, m] : records<RecMc>(catalogo::mc)) {
        dare += m.dare;
        avere += m.avere;
    }
    EXPECT_EQ(dare, 2324);
    EXPECT_EQ(avere, 2324);

    // Back in euro for the next document: cents, the euro rule, the conversion waiting.
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_TRUE(w->Command3->isEnabled());
    digita(g->imponibile[0], QStringLiteral("10,01"));
    digita(g->codiva[0], QStringLiteral("20"));
    g->importoiva[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(g->importoiva[0]->text(), QStringLiteral("2,01"));
}

// After the conversion an amount is typed in lire: no decimals, and the box holds what it shows.
TEST_P(InEuro, DopoLaConversioneGliImportiSonoInLire)
{
    digita(w->righe->imponibile[2], QStringLiteral("3,5"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(w->righe->imponibile[2]->text(), QStringLiteral("6.777"));
    digita(w->righe->imponibile[2], QStringLiteral("12,5"));
    digita(w->text6, QStringLiteral("2500"));
    EXPECT_EQ(w->righe->imponibile[2]->text(), QStringLiteral("125"));
    EXPECT_EQ(w->righe->imponibile[2]->Value(), 125);
    w->righe->imponibile[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->text6->text(), QStringLiteral("2.500"));
    EXPECT_EQ(w->text6->Value(), 2500);
}

INSTANTIATE_TEST_SUITE_P(Finestre, InEuro,
    ::testing::Values(Entrata { "MCFA3", nuova<MCFA3>, true, true },
        Entrata { "mcca3", nuova<mcca3>, false, true }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace

bool entrata(const Gemello& g)
{
    return std::strstr(g.pulsanti, "&Elimina") == nullptr;
}

TEST_P(GemelliAcquisto, SiApreConIValoriIniziali)
{
    const bool e = entrata(g());
    EXPECT_EQ(w->text4->text(),
        !e                         ? QStringLiteral("Acquisto")
            : g().etichettaRifData ? QStringLiteral("Nota credito")
                                   : QStringLiteral("Fattura acquisto"));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    EXPECT_EQ(w->text1->Text(), e ? QStringLiteral("__/__/2001") : QStringLiteral("15/06/2001"));
    EXPECT_EQ(w->text3->text(), e ? QString() : QStringLiteral("10/06/2001"));
}

// Dates refused by each date box of the header, each with the date message and the focus kept.
TEST_P(GemelliAcquisto, IDateRifiutate)
{
    datata();
    QList<QLineEdit*> caselle { w->text1, w->text3 };
    if (w->rifData) caselle << w->rifData;
    for (QLineEdit* c : caselle) {
        for (const char* data : { "31/04/2001", "29/02/2001", "12/__/2001" }) {
            SCOPED_TRACE(c->objectName().toStdString() + " " + data);
            const qsizetype n = risponditore.boxes().size();
            digita(c, QString::fromLatin1(data).remove(QLatin1Char('_')));
            if (QLatin1String(data).contains(QLatin1Char('_'))) {
                // Only the day and the year typed over the mask.
                c->setFocus(Qt::TabFocusReason);
                c->setText(QString::fromLatin1(data));
            }
            w->text4->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(
                risponditore.testi().value(n), QStringLiteral("La data inserita non è valida"));
            EXPECT_EQ(fuoco(), c);
            digita(c, QStringLiteral("15/06/2001"));
            w->text4->setFocus(Qt::TabFocusReason);
        }
    }
    // The document date is not bound to the working year, only to 1950-2050.
    digita(w->text3, QStringLiteral("15/06/1949"));
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fuoco(), w->text3);
    digita(w->text3, QStringLiteral("15/06/1999"));
    w->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fuoco(), w->text4);
}

TEST_P(GemelliAcquisto, IlRegistroTieneUnaCifraDaUnoANove)
{
    datata();
    digita(w->casellaRegistro, QStringLiteral("0a"));
    EXPECT_EQ(w->casellaRegistro->text(), QString());
    EXPECT_EQ(risponditore.beeps(), 2);
    w->casellaRegistro->insert(QStringLiteral("0"));
    EXPECT_EQ(w->casellaRegistro->text(), QString());
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    // However a text got there (here set from outside the keyboard), only a register stays.
    w->casellaRegistro->setFocus(Qt::TabFocusReason);
    w->casellaRegistro->setText(QStringLiteral("x"));
    w->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("1"));
    digita(w->casellaRegistro, QStringLiteral("37"));
    EXPECT_EQ(w->casellaRegistro->text(), QStringLiteral("3"));

    digita(w->text2, QStringLiteral("4a-2"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    digita(w->text7, QStringLiteral("7b"));
    EXPECT_EQ(w->text7->text(), QStringLiteral("7"));
    if (w->rifNumero) {
        digita(w->rifNumero, QStringLiteral("9z"));
        EXPECT_EQ(w->rifNumero->text(), QStringLiteral("9"));
    }
}

// The entry windows propose the register's next protocol each time the box is entered; the
// revision windows keep what it holds.
TEST_P(GemelliAcquisto, IlProtocolloProposto)
{
    datata();
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot2"), RecPr { 41, QString() }, 0), 0);
    gChiaveProtocollo.clear();
    digita(w->casellaRegistro, QStringLiteral("2"));
    digita(w->text7, QStringLiteral("50"));
    w->text5->setFocus(Qt::TabFocusReason);
    w->text7->setFocus(Qt::TabFocusReason);
    if (entrata(g())) {
        EXPECT_EQ(w->text7->text(), QStringLiteral("42"));
        EXPECT_EQ(gChiaveProtocollo, QStringLiteral("prot2"));
        EXPECT_EQ(gUltimoProtocollo, 41);
        EXPECT_EQ(gNumeroProtocollo, 42);
    } else {
        EXPECT_EQ(w->text7->text(), QStringLiteral("50"));
        EXPECT_EQ(gChiaveProtocollo, QString());
    }
}

TEST_P(GemelliAcquisto, UnProtocolloPresoNelSuoRegistro)
{
    protocolloPreso(QStringLiteral("2"), 7);
    digita(w->text1, QStringLiteral("15/03/2001"));
    // Register 1 printed in final form up to March.
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("regia1"), RecPr { 0, QStringLiteral("03") }, 0), 0);
    for (const char* registro : { "1", "2" }) {
        SCOPED_TRACE(registro);
        const qsizetype n = risponditore.boxes().size();
        digita(w->casellaRegistro, QString::fromLatin1(registro));
        digita(w->text7, QStringLiteral("7"));
        w->text5->setFocus(Qt::TabFocusReason);
        if (*registro == '2') {
            EXPECT_EQ(risponditore.testi().mid(n),
                QStringList(QStringLiteral("Protocollo già registrato")));
            EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_EQ(fuoco(), w->text7);
        } else {
            EXPECT_EQ(fuoco(), w->text5);
            // The entry windows warn of the register already printed for the month.
            EXPECT_EQ(risponditore.testi().mid(n).size(), entrata(g()) ? 1 : 0)
                << risponditore.testi().join('|').toStdString();
        }
    }
}

TEST_P(GemelliAcquisto, IlFornitoreAccettaFornitoriEAgenti)
{
    datata();
    conto(QStringLiteral("00053"), QStringLiteral("Bianchi"), QStringLiteral("ag"), QString());
    for (const char* nome : { "Rossi", "Nessuno" }) {
        SCOPED_TRACE(nome);
        const int b = risponditore.beeps();
        digita(w->text5, QString::fromLatin1(nome));
        w->text6->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fuoco(), w->text5);
        EXPECT_EQ(risponditore.beeps(), b + 1);
        EXPECT_TRUE(risponditore.boxes().isEmpty());
    }
    for (const char* nome : { "Verdi", "Bianchi" }) {
        digita(w->text5, QString::fromLatin1(nome));
        w->text6->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fuoco(), w->text6) << nome;
    }
}

// "&Converti in Lire": every amount box to whole lire, half up, once.
TEST_F(FinestreAcquisto, LaConversioneInLire)
{
    struct Caso {
        double cambio;
        const char* euro;
        const char* lire;
    };
    const Caso casi[] = {
        { 1936.27, "12,34", "23.894" },
        { 1936.27, "1,00", "1.936" },
        { 1936.27, "0,20", "387" },
        { 1936.27, "100,00", "193.627" },
        { 1936.27, "-1,50", "-2.904" },
        { 1936.27, "", "0" },
        { 1, "12,34", "12" },
        { 1, "12,50", "13" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.euro) + " a " + std::to_string(c.cambio));
        gCambioEuro = c.cambio;
        delete w.data();
        auto* f = apri<MCFA3>();
        CampoNumero* imponibile = f->righe->imponibile[4];
        digita(imponibile, QString::fromLatin1(c.euro));
        f->text4->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(f->Command1->isEnabled());
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        EXPECT_EQ(imponibile->text().trimmed(), QString::fromLatin1(c.lire));
        EXPECT_EQ(imponibile->decimali(), 0);
        EXPECT_EQ(f->text6->decimali(), 0);
        EXPECT_TRUE(f->Command1->isEnabled());
        EXPECT_FALSE(f->Command3->isEnabled());
    }
    gCambioEuro = 1936.27;
}
