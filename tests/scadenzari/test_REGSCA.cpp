#include "scadenzari/REGSCA.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "scadenzari.h"
#include "scadenzari/VISSCA.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/boxvero.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace {

class RegistrazioneScadenze : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        if (HasFatalFailure()) return;
        principale.emplace();
        mostraAttiva(&*principale);
        menu::Clic(QStringLiteral("ss1"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("REGSCA"));
        ASSERT_NE(sotto, nullptr);
        mostraAttiva(&*principale);
        w = qobject_cast<REGSCA*>(sotto->widget());
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        for (const char* nome : { "ricerca2", "ricerca3", "RICERCAF" })
            ricerca::Imposta(QLatin1String(nome), {});
        principale.reset();
        ScadenzeProva::TearDown();
    }

    // A click on an option's round button.
    static void clic(QRadioButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // Enters a box, types over what it holds and stays in it.
    static void digita(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, testo);
    }
    // Enters a date box and types the digits over its mask.
    static void data(CampoTesto* campo, const QString& cifre)
    {
        campo->setFocus();
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, cifre);
    }
    // Fills the boxes as the user does, leaving each one for the next.
    void compila(const QString& parte, const QString& numero, const QString& fattura,
        const QString& importo, const QString& scadenza)
    {
        digita(w->text1, parte);
        digita(w->text2, numero);
        data(w->text3, fattura);
        digita(w->text4, importo);
        data(w->text5, scadenza);
        QTest::keyClick(w->text5, Qt::Key_Tab);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // The boxes as the user sees them.
    QStringList caselle() const
    {
        return { w->text1->text(), w->Text10->text(), w->text2->text(), w->text3->Text(),
            w->text4->text(), w->text5->Text() };
    }
    // A search window that hands back `riga` and notes its name and the key handed to it.
    void ricercaFinta(const char* nome, const QString& riga)
    {
        ricerca::Imposta(QLatin1String(nome), [this, nome, riga] {
            aperte << QLatin1String(nome);
            chiavi << gChiaveRicerca;
            gRisultatoRicerca = riga;
            auto* d = new QDialog;
            d->setWindowTitle(QLatin1String(nome));
            return d;
        });
    }

    std::optional<MDIForm1> principale;
    QPointer<REGSCA> w;
    QStringList aperte;
    QStringList chiavi;
};

const QString kData = QStringLiteral("La data inserita non è valida");

} // namespace

TEST_F(RegistrazioneScadenze, SiApreConClientiERimesse)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione scadenzario"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->Option3->isChecked());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Cliente:"));
    EXPECT_EQ(caselle(), (QStringList { "", "1", "", "", "", "" }));
    EXPECT_TRUE(w->Text10->isVisible());
    EXPECT_FALSE(w->Command1->isDefault());
}

// Suppliers have no register digit: the number box takes its place.
TEST_F(RegistrazioneScadenze, FornitoriSpostanoIlNumero)
{
    digita(w->text1, QStringLiteral("Verdi"));
    clic(w->Option2);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Fornitore:"));
    EXPECT_FALSE(w->Text10->isVisible());
    EXPECT_EQ(w->text2->geometry(),
        QRect(w->Text10->x(), TwipsInPixel(2040), TwipsInPixel(855), TwipsInPixel(285)));
    EXPECT_EQ(w->text1->text(), QStringLiteral("Verdi"));
    clic(w->Option1);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Cliente:"));
    EXPECT_TRUE(w->Text10->isVisible());
    EXPECT_EQ(w->text2->geometry().left(), w->Text10->x() + TwipsInPixel(360));
}

// Each caption is whole and ends before its box, for customers and for suppliers alike; the
// name box still holds its thirty characters.
TEST_F(RegistrazioneScadenze, LeDidascalieNonToccanoLeCaselle)
{
    for (QRadioButton* opzione : { w->Option2, w->Option1 }) {
        SCOPED_TRACE(opzione->text().toStdString());
        clic(opzione);
        QWidget* numero = w->Text10->isVisible() ? static_cast<QWidget*>(w->Text10) : w->text2;
        const std::pair<QLabel*, QWidget*> coppie[]
            = { { w->Label1, w->text1 }, { w->Label2, numero }, { w->Label3, w->text3 },
                  { w->Label4, w->text4 }, { w->Label5, w->text5 } };
        for (const auto& [etichetta, casella] : coppie) {
            SCOPED_TRACE(etichetta->text().toStdString());
            const int testo = etichetta->fontMetrics().horizontalAdvance(etichetta->text());
            EXPECT_GE(etichetta->width(), testo) << "the caption is cut";
            EXPECT_LT(etichetta->geometry().right(), casella->x());
            EXPECT_GE(casella->x() - (etichetta->x() + testo), 4) << "the caption touches its box";
        }
        if (w->Text10->isVisible()) EXPECT_LT(w->Text10->geometry().right(), w->text2->x());
    }
    EXPECT_GE(w->text1->width(),
        QFontMetrics(w->text1->font()).horizontalAdvance(QString(30, u'W'))
            + 2 * w->text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

// The checks in their order: the first that fails names its box and ends the save.
TEST_F(RegistrazioneScadenze, ControlliInOrdine)
{
    const struct {
        const char* caso;
        bool fornitori;
        const char* parte;
        double numero;
        const char* fattura;
        double importo;
        const char* scadenza;
        const char* messaggio; // nullptr: a beep only
        int campo; // the box the focus goes to: 1 to 5 for text1 to text5
    } casi[] = {
        { "numero oltre 99999", false, "", 100000, "", 0, "", nullptr, 2 },
        { "tutto vuoto", false, "", 0, "", 0, "", "NON E' STATO INSERITO IL CLIENTE", 1 },
        { "fornitore vuoto", true, "", 0, "", 0, "", "NON E' STATO INSERITO IL CLIENTE", 1 },
        { "numero", false, "Rossi Spa", 0, "", 0, "",
            "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", 2 },
        { "data fattura vuota", false, "Rossi Spa", 5, "", 0, "",
            "NON E' STATA INSERITA LA DATA DELLA FATTURA", 3 },
        { "data fattura non toccata", false, "Rossi Spa", 5, "__/__/2001", 0, "",
            "NON E' STATA INSERITA LA DATA DELLA FATTURA", 3 },
        { "data fattura maschera vuota", false, "Rossi Spa", 5, "__/__/____", 0, "",
            "NON E' STATA INSERITA LA DATA DELLA FATTURA", 3 },
        { "importo", false, "Rossi Spa", 5, "10/01/2001", 0, "", "NON E' STATO INSERITO L'IMPORTO",
            4 },
        { "scadenza", false, "Rossi Spa", 5, "10/01/2001", 1000, "__/__/2001",
            "NON E' STATA INSERITA LA DATA DELLA SCADENZA", 5 },
        { "fornitore fra i clienti", false, "Verdi Snc", 5, "10/01/2001", 1000, "28/02/2001",
            nullptr, 1 },
        { "cliente fra i fornitori", true, "Rossi Spa", 5, "10/01/2001", 1000, "28/02/2001",
            nullptr, 1 },
        { "parte sconosciuta", false, "Nessuno", 5, "10/01/2001", 1000, "28/02/2001", nullptr, 1 },
        { "data fattura non valida", false, "Rossi Spa", 5, "30/02/2001", 1000, "28/02/2001",
            "La data inserita non è valida", 3 },
    };
    for (const auto& c : casi) {
        (c.fornitori ? w->Option2 : w->Option1)->setChecked(true);
        w->text1->setText(QString::fromLatin1(c.parte));
        w->text2->setValue(c.numero);
        for (auto [campo, testo] :
            { std::pair { w->text3, c.fattura }, { w->text5, c.scadenza } }) {
            campo->impostaMaschera(*testo ? kMascheraData : QString());
            campo->setText(QString::fromUtf8(testo));
        }
        w->text4->setValue(c.importo);
        // Out of every box, so that no leave handler runs before the click.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        const qsizetype box = risponditore.boxes().size();
        const int beep = risponditore.beeps();
        registra();
        EXPECT_EQ(risponditore.beeps(), beep + 1) << c.caso;
        if (c.messaggio) {
            ASSERT_EQ(risponditore.boxes().size(), box + 1) << c.caso;
            EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.messaggio))
                << c.caso << risponditore.testi().join('|').toStdString();
            EXPECT_EQ(risponditore.ultimo().stile, 48) << c.caso;
            EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore")) << c.caso;
        } else {
            EXPECT_EQ(risponditore.boxes().size(), box) << c.caso;
        }
        const QWidget* caselle[] = { w->text1, w->text2, w->text3, w->text4, w->text5 };
        EXPECT_EQ(QApplication::focusWidget(), caselle[c.campo - 1]) << c.caso;
    }
    EXPECT_EQ(quante(), 0);
}

// One record a destination, numbered from its own counter.
TEST_F(RegistrazioneScadenze, UnRecordPerDestinazione)
{
    impostaContatore(QStringLiteral("scaclird"), 41);
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("123"), QStringLiteral("1001"),
        QStringLiteral("1500000"), QStringLiteral("2802"));
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    const auto sd = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(sd.size(), 1);
    EXPECT_EQ(sd.at(0).first, QStringLiteral("00000042"));
    const RecSd& d = sd.at(0).second;
    EXPECT_EQ(d.nfatt, QStringLiteral("100123"));
    EXPECT_EQ(d.dfatt, QStringLiteral("20010110"));
    EXPECT_EQ(d.cliente, QStringLiteral("00060"));
    EXPECT_EQ(d.importo, 1500000);
    EXPECT_EQ(d.dscad, QStringLiteral("20010228"));
    EXPECT_EQ(d.datasaldo, QString());
    EXPECT_EQ(d.contoscad, QStringLiteral("0006020010228"));
    EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 42);

    // Bank receipt, register 3, number 5, a due date before the invoice date.
    clic(w->Option4);
    digita(w->Text10, QStringLiteral("3"));
    compila(QStringLiteral("Bianchi Srl"), QStringLiteral("5"), QStringLiteral("1503"),
        QStringLiteral("-1000"), QStringLiteral("0102"));
    registra();
    const auto st = tutte<RecSt>(Scadenzario::St);
    ASSERT_EQ(st.size(), 1);
    EXPECT_EQ(st.at(0).first, QStringLiteral("00000001"));
    EXPECT_EQ(st.at(0).second.nfatt, QStringLiteral("300005"));
    EXPECT_EQ(st.at(0).second.cliente, QStringLiteral("00061"));
    EXPECT_EQ(st.at(0).second.importo, -1000);
    EXPECT_EQ(st.at(0).second.dscad, QStringLiteral("20010201"));
    EXPECT_EQ(st.at(0).second.datasaldo, QString());
    EXPECT_EQ(st.at(0).second.contoscad, QString());
    EXPECT_EQ(contatore(QStringLiteral("scaclitr")).numero, 1);

    // A supplier by bank receipt, then an agent by direct remittance: plain invoice numbers.
    clic(w->Option2);
    compila(QStringLiteral("Verdi Snc"), QStringLiteral("5"), QStringLiteral("0104"),
        QStringLiteral("700"), QStringLiteral("3004"));
    registra();
    clic(w->Option3);
    compila(QStringLiteral("Neri Agente"), QStringLiteral("99999"), QStringLiteral("0104"),
        QStringLiteral("800"), QStringLiteral("3105"));
    registra();
    const auto sf = tutte<RecSf>(Scadenzario::Sf);
    ASSERT_EQ(sf.size(), 2);
    EXPECT_EQ(sf.at(0).first, QStringLiteral("00000001"));
    EXPECT_EQ(sf.at(0).second.nfatt, QStringLiteral("5"));
    EXPECT_EQ(sf.at(0).second.fornitore, QStringLiteral("00062"));
    EXPECT_EQ(sf.at(0).second.tipo, QStringLiteral("rb"));
    EXPECT_EQ(sf.at(0).second.contoscad, QStringLiteral("0006220010430"));
    EXPECT_EQ(sf.at(1).second.nfatt, QStringLiteral("99999"));
    EXPECT_EQ(sf.at(1).second.fornitore, QStringLiteral("00063"));
    EXPECT_EQ(sf.at(1).second.tipo, QStringLiteral("rd"));
    EXPECT_EQ(contatore(QStringLiteral("scafornrd")).numero, 2);
    EXPECT_EQ(quante(), 4);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    // The boxes are ready for the next instalment; the register digit and the options stay.
    EXPECT_EQ(caselle(), (QStringList { "", "3", "", "", "", "" }));
    EXPECT_TRUE(w->Option2->isChecked());
    EXPECT_TRUE(w->Option3->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
}

// An instalment entered by hand is listed by the view, until it is settled.
TEST_F(RegistrazioneScadenze, LaRataRegistrataSiVedeNelloScadenzario)
{
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("77"), QStringLiteral("0106"),
        QStringLiteral("2500000"), QStringLiteral("3006"));
    registra();
    ASSERT_EQ(quante(), 1);

    menu::Clic(QStringLiteral("ss3"));
    auto* v = qobject_cast<VISSCA*>(menu::Aperta(QStringLiteral("VISSCA"))->widget());
    ASSERT_NE(v, nullptr);
    mostraAttiva(&*principale);
    v->TEXT1->setFocus();
    QTest::keyClick(v->TEXT1, Qt::Key_Tab);
    ASSERT_EQ(v->List1->count(), 1);
    EXPECT_EQ(v->List1->item(0)->text(),
        QStringLiteral(
            "100077 01/06/2001 Rossi Spa                          2.500.000 30/06/2001"));

    salda(Scadenzario::Sd, QStringLiteral("00000001"), QStringLiteral("20010630"));
    v->TEXT1->setFocus();
    QTest::keyClick(v->TEXT1, Qt::Key_Tab);
    EXPECT_EQ(v->List1->count(), 0);
}

// The party box keeps the focus until it holds a party of the kind the options ask for.
TEST_F(RegistrazioneScadenze, LaParteSiCercaAllUscita)
{
    digita(w->text1, QStringLiteral("Verdi Snc"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    w->Option2->click();
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->text2) << "the register digit is hidden";

    digita(w->text1, QStringLiteral("Neri Agente"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 1) << "an agent is taken as a supplier";

    digita(w->text1, QStringLiteral("Rossi Spa"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    digita(w->text1, QString());
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 2) << "an empty box is left alone";
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// F5 hands the box's text to the customers' or the suppliers' list; F9 shows the most-used
// accounts and puts their whole line into the box.
TEST_F(RegistrazioneScadenze, F5EF9)
{
    ModaleProva modale;
    modale.quandoAperta([](QWidget*) {});
    modale.quandoAperta([](QWidget*) {});
    modale.quandoAperta([](QWidget*) {});
    ricercaFinta("ricerca2", QStringLiteral("Rossi Spa").leftJustified(30));
    ricercaFinta("ricerca3", QStringLiteral("Verdi Snc").leftJustified(30));
    const QString riga = QStringLiteral("Neri Agente").leftJustified(40) + QStringLiteral("00063");
    ricercaFinta("RICERCAF", riga);

    digita(w->text1, QStringLiteral("Ro"));
    QTest::keyClick(w->text1, Qt::Key_F5);
    mostraAttiva(&*principale);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Spa").leftJustified(30));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->Text10);

    clic(w->Option2);
    digita(w->text1, QStringLiteral("Ve"));
    QTest::keyClick(w->text1, Qt::Key_F5);
    mostraAttiva(&*principale);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Verdi Snc").leftJustified(30));

    QTest::keyClick(w->text1, Qt::Key_F9);
    mostraAttiva(&*principale);
    EXPECT_EQ(w->text1->text(), riga);
    EXPECT_EQ(aperte, (QStringList { "ricerca2", "ricerca3", "RICERCAF" }));
    // F9 hands nothing over: the key is still the one of the last F5.
    EXPECT_EQ(chiavi, (QStringList { "Ro", "Ve", "Ve" }));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(risponditore.beeps(), 0);

    compila(riga, QStringLiteral("8"), QStringLiteral("0106"), QStringLiteral("100"),
        QStringLiteral("3006"));
    w->text1->setText(riga);
    registra();
    const auto sf = tutte<RecSf>(Scadenzario::Sf);
    ASSERT_EQ(sf.size(), 1);
    EXPECT_EQ(sf.at(0).second.fornitore, QStringLiteral("00063"));
}

// The register digit takes 1 to 9; emptied, it becomes 1 again. The due date takes digits only.
TEST_F(RegistrazioneScadenze, RegistroEScadenzaPrendonoSoloCifre)
{
    w->Text10->setFocus();
    EXPECT_EQ(w->Text10->selectedText(), QStringLiteral("1"));
    QTest::keyClick(w->Text10, Qt::Key_0);
    EXPECT_EQ(w->Text10->text(), QStringLiteral("1"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::keyClick(w->Text10, Qt::Key_7);
    EXPECT_EQ(w->Text10->text(), QStringLiteral("7"));
    QTest::keyClick(w->Text10, Qt::Key_Backspace);
    EXPECT_EQ(w->Text10->text(), QString());
    QTest::keyClick(w->Text10, Qt::Key_Tab);
    EXPECT_EQ(w->Text10->text(), QStringLiteral("1"));

    w->text5->setFocus();
    EXPECT_EQ(w->text5->Text(), QStringLiteral("__/__/2001"));
    QTest::keyClicks(w->text5, QStringLiteral("1a/"));
    EXPECT_EQ(w->text5->Text(), QStringLiteral("1_/__/2001"));
    EXPECT_EQ(risponditore.beeps(), 3);
}

// A date box keeps the focus until its date is valid; entering it again brings the mask back.
TEST_F(RegistrazioneScadenze, LeDateSiControllanoAllUscita)
{
    w->text3->setFocus();
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
    QTest::keyClick(w->text3, Qt::Key_Tab);
    EXPECT_EQ(risponditore.testi(), QStringList { kData });
    EXPECT_EQ(QApplication::focusWidget(), w->text3);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
    w->text3->setCursorPosition(0);
    QTest::keyClicks(w->text3, QStringLiteral("1503"));
    QTest::keyClick(w->text3, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->text4);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/03/2001"));
    w->text3->setFocus();
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
}

// A due date refused on leaving its box, then a click on "Registra": nothing is written.
TEST_F(RegistrazioneScadenze, UnaDataRifiutataNonSiRegistraColClic)
{
    digita(w->text1, QStringLiteral("Rossi Spa"));
    digita(w->text2, QStringLiteral("1"));
    data(w->text3, QStringLiteral("0101"));
    digita(w->text4, QStringLiteral("100"));
    data(w->text5, QStringLiteral("3102"));
    QTest::keyClick(w->text5, Qt::Key_Tab);
    EXPECT_EQ(risponditore.testi(), QStringList { kData });
    EXPECT_EQ(QApplication::focusWidget(), w->text5);
    EXPECT_EQ(w->text5->Text(), QStringLiteral("31/02/2001"));
    // The click that follows the refusal judges the date kept on screen again.
    w->Command1->click();
    EXPECT_EQ(risponditore.testi(), (QStringList { kData, kData }));
    EXPECT_EQ(QApplication::focusWidget(), w->text5);
    EXPECT_EQ(w->text5->Text(), QStringLiteral("31/02/2001"));

    // A box that holds a date no check has seen at the click.
    for (CampoTesto* campo : { w->text3, w->text5 }) {
        data(w->text3, QStringLiteral("0101"));
        data(w->text5, QStringLiteral("3103"));
        w->Option1->setFocus();
        campo->setText(QStringLiteral("31/04/2001"));
        w->Command1->click();
        EXPECT_EQ(risponditore.testi().last(), kData);
        EXPECT_EQ(QApplication::focusWidget(), campo);
    }
    EXPECT_EQ(quante(), 0);
    EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 0);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Spa"));
}

// A counter behind its data: the key taken meanwhile is passed over.
TEST_F(RegistrazioneScadenze, UnContatoreIndietroPrendeIlNumeroSeguente)
{
    scrivi(Scadenzario::Sd, { { "00000042", "100001", "20010101", "00061", 5, "20010301" } });
    impostaContatore(QStringLiteral("scaclird"), 41);
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("123"), QStringLiteral("1001"),
        QStringLiteral("1000"), QStringLiteral("2802"));
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    const auto sd = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(sd.size(), 2);
    EXPECT_EQ(sd.at(1).first, QStringLiteral("00000043"));
    EXPECT_EQ(sd.at(1).second.cliente, QStringLiteral("00060"));
    EXPECT_EQ(sd.at(0).second.cliente, QStringLiteral("00061")) << "the other item is untouched";
    EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 43);
}

// A failure writes nothing, reports itself and keeps what the user typed.
TEST_F(RegistrazioneScadenze, UnGuastoNonScriveNienteETieneLeCaselle)
{
    const struct {
        const char* caso;
        vmx::Chiamata chiamata;
        const char* archivio;
        int codice;
        const char* messaggio; // the last box
    } casi[] = {
        { "lettura del contatore", vmx::Chiamata::Get, "pr", 14,
            "Errore:  14\rOperazione: lettura dati\rArchivio: progressivi\rPosizione:  1137" },
        { "scrittura del contatore", vmx::Chiamata::Put, "pr", 11,
            "Errore:  11\rOperazione: registrazione dati\rArchivio: progressivi\rPosizione:  "
            "1138" },
        { "scrittura della rata", vmx::Chiamata::Put, "sd", 11,
            "Errore:  11\rOperazione: registrazione dati\rArchivio: scad. clienti rd\rPosizione:  "
            "1139" },
        { "chiusura dell'unità", vmx::Chiamata::Commit, "", 14,
            "Errore:  14\rOperazione: registrazione dati\rArchivio: scad. clienti rd\rPosizione:  "
            "1139" },
    };
    impostaContatore(QStringLiteral("scaclird"), 41);
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("123"), QStringLiteral("1001"),
        QStringLiteral("1000"), QStringLiteral("2802"));
    const QStringList typed = caselle();
    for (const auto& c : casi) {
        // A commit names no archive: a null name matches it.
        vmx::prova::Fallisci(
            c.chiamata, *c.archivio ? QString::fromLatin1(c.archivio) : QString(), c.codice);
        registra();
        vmx::prova::Azzera();
        ASSERT_FALSE(risponditore.boxes().isEmpty()) << c.caso;
        EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.messaggio))
            << c.caso << risponditore.testi().join('|').toStdString();
        EXPECT_EQ(quante(), 0) << c.caso;
        EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 41) << c.caso;
        EXPECT_EQ(caselle(), typed) << c.caso;
    }
    // Tried again, the save goes through.
    registra();
    EXPECT_EQ(quante(), 1);
    EXPECT_EQ(tutte<RecSd>(Scadenzario::Sd).at(0).first, QStringLiteral("00000042"));
}

// A number beyond the 8-digit key is refused, nothing written.
TEST_F(RegistrazioneScadenze, UnNumeroOltreLaChiaveERifiutato)
{
    impostaContatore(QStringLiteral("scaclird"), 99999999);
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("123"), QStringLiteral("1001"),
        QStringLiteral("1000"), QStringLiteral("2802"));
    registra();
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("Il numero non può superare 99999999") });
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(quante(), 0);
    EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 99999999);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Spa"));
}

TEST_F(RegistrazioneScadenze, EscChiudeSenzaRegistrare)
{
    compila(QStringLiteral("Rossi Spa"), QStringLiteral("123"), QStringLiteral("1001"),
        QStringLiteral("1000"), QStringLiteral("2802"));
    w->text4->setFocus();
    QTest::keyClick(w->text4, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(quante(), 0);
}

namespace {

constexpr int kRate = 25;

// Fills the boxes of a window that no test drives by keyboard and saves.
void registraDiretto(REGSCA* w, int numero)
{
    w->text1->setText(QStringLiteral("Rossi Spa"));
    w->text2->setValue(numero);
    for (CampoTesto* campo : { w->text3, w->text5 }) {
        campo->impostaMaschera(kMascheraData);
        campo->setText(QStringLiteral("01/06/2001"));
    }
    w->text4->setValue(1000);
    w->Command1->click();
}

} // namespace

// Two workstations enter customer instalments at the same time: the test binary runs itself
// twice as a child (RegistrazioneScadenzeFiglio below), both start together.
TEST_F(RegistrazioneScadenze, DueStazioniPrendonoChiaviDiverse)
{
    const QString cartella = gPercorsoDati;
    const QString via = cartella + QStringLiteral("via");
    vmx::ChiudiTutto();
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), cartella);
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        figli.push_back(avviaFiglio(QStringLiteral("RegistrazioneScadenzeFiglio.*"), env));
    }
    QFile(via).open(QIODevice::WriteOnly);
    for (auto& f : figli) EXPECT_TRUE(figlioRiuscito(*f));

    apriAnnoScelto();
    const auto sd = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(sd.size(), 2 * kRate);
    for (int i = 0; i < sd.size(); ++i) EXPECT_EQ(sd.at(i).first, chiaveCifre(i + 1, 8));
    EXPECT_EQ(contatore(QStringLiteral("scaclird")).numero, 2 * kRate);
}

TEST(RegistrazioneScadenzeFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) {
        GTEST_SKIP() << "runs only as the child of a due-date test";
    }
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    gMascheraData = QStringLiteral("__/__/2001");
    RisponditoreProva risponditore;
    apriAnnoScelto();
    auto* w = new REGSCA;
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    qint32 ultimo = 0;
    for (int i = 0; i < kRate; ++i) {
        registraDiretto(w, i + 1);
        RecPr r;
        QString valore, primaria;
        ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("scaclird"), valore, primaria, r), 0);
        EXPECT_GT(r.numero, ultimo) << "the counter never goes back";
        ultimo = r.numero;
        ASSERT_TRUE(w->text1->text().isEmpty()) << "saved";
    }
    delete w;
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// The keyboard alone, from the first control to the save: Tab from box to box, the dates typed
// as digits over their masks, "&Registra" by its access key. After each refusal that puts the
// focus back in a date box, the date typed there as digits is taken.
TEST_F(RegistrazioneScadenze, DallaTastieraSoltanto)
{
    using namespace tastiera;
    ASSERT_EQ(fuoco(), w->Option1);
    tabFino(w->text1);
    campo(QStringLiteral("Rossi Spa"));
    ASSERT_EQ(fuoco(), w->Text10);
    campo(QStringLiteral("2"));
    ASSERT_EQ(fuoco(), w->text2);
    campo(QStringLiteral("123"));
    ASSERT_EQ(fuoco(), w->text3);
    // The invoice date left as its mask shows it is refused by a real box, answered with Enter.
    EXPECT_EQ(conBoxVero(&*principale, [] { tab(); }), QStringList { kData });
    ASSERT_EQ(fuoco(), w->text3);
    campo(QStringLiteral("1001"));
    ASSERT_EQ(fuoco(), w->text4);
    campo(QStringLiteral("1500000"));
    dataRifiutataPoiPresa(&*principale, w->text5, QStringLiteral("3002"), QStringLiteral("2802"));
    ASSERT_EQ(fuoco(), w->Command1);
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    auto sd = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(sd.size(), 1);
    EXPECT_EQ(sd.at(0).second.nfatt, QStringLiteral("200123"));
    EXPECT_EQ(sd.at(0).second.dfatt, QStringLiteral("20010110"));
    EXPECT_EQ(sd.at(0).second.cliente, QStringLiteral("00060"));
    EXPECT_EQ(sd.at(0).second.importo, 1500000);
    EXPECT_EQ(sd.at(0).second.dscad, QStringLiteral("20010228"));
    ASSERT_EQ(fuoco(), w->text1);

    // The next instalment saved before its invoice date was entered: the box names it, and the
    // digits typed into the date box then are a date.
    campo(QStringLiteral("Rossi Spa"));
    tab();
    tastiera::scrivi(QStringLiteral("124"));
    EXPECT_EQ(conBoxVero(&*principale, [] { alt(Qt::Key_R); }),
        QStringList { QStringLiteral("NON E' STATA INSERITA LA DATA DELLA FATTURA") });
    ASSERT_EQ(fuoco(), w->text3);
    campo(QStringLiteral("15012001"));
    campo(QStringLiteral("2000"));
    campo(QStringLiteral("3003"));
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    sd = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(sd.size(), 2);
    EXPECT_EQ(sd.at(1).second.nfatt, QStringLiteral("200124"));
    EXPECT_EQ(sd.at(1).second.dfatt, QStringLiteral("20010115"));
    EXPECT_EQ(sd.at(1).second.importo, 2000);
    EXPECT_EQ(sd.at(1).second.dscad, QStringLiteral("20010330"));
}

// A value "&Registra" itself refuses stays refused: every press (a click, again, Space, Alt+R)
// says so again, keeps the focus in the box, which shows what it held, and writes nothing, until
// the box is typed into; a date box skipped is not left for its own check on the way. Then the
// press goes on.
TEST_F(RegistrazioneScadenze, UnValoreRifiutatoDaRegistraRestaRifiutato)
{
    using namespace tastiera;
    struct Rifiuto {
        int campo; // 1 to 5 for text1 to text5
        const char* messaggio; // nullptr: a beep only
        const char* mostrato; // what the box shows at every press: what it held, left as it was
        const char* correzione; // typed over the box; empty: one Backspace
    };
    const struct {
        const char* caso;
        const char* numero;
        bool
            compilata; // the dates and the amount typed too, else "&Registra" pressed in the number
        std::vector<Rifiuto> rifiuti;
        const char* nfatt;
        double importo;
    } casi[] = {
        { "numero oltre 99999", "100000", true, { { 2, nullptr, "100000", "" } }, "110000", 1000 },
        // The date boxes skipped, untouched, are prepared as ever as the focus comes back.
        { "caselle saltate", "7", false,
            { { 3, "NON E' STATA INSERITA LA DATA DELLA FATTURA", "__/__/2001", "10012001" },
                { 4, "NON E' STATO INSERITO L'IMPORTO", "", "2500" },
                { 5, "NON E' STATA INSERITA LA DATA DELLA SCADENZA", "__/__/2001", "28022001" } },
            "100007", 2500 },
    };
    qsizetype scritte = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        tabFino(w->text1);
        campo(QStringLiteral("Rossi Spa"));
        ASSERT_EQ(fuoco(), w->Text10);
        tab();
        if (c.compilata) {
            campo(QLatin1String(c.numero));
            campo(QStringLiteral("1001"));
            campo(QStringLiteral("1000"));
            campo(QStringLiteral("2802"));
            ASSERT_EQ(fuoco(), w->Command1);
        } else {
            tastiera::scrivi(QLatin1String(c.numero));
        }
        QWidget* const caselle[] = { w->text1, w->text2, w->text3, w->text4, w->text5 };
        const auto mostra = [](QWidget* casella) {
            if (auto* t = qobject_cast<CampoTesto*>(casella)) return t->Text();
            return static_cast<QLineEdit*>(casella)->text();
        };
        for (const Rifiuto& r : c.rifiuti) {
            SCOPED_TRACE(r.campo);
            for (const auto& [nome, premi] : pressioni(w->Command1, false, Qt::Key_R)) {
                SCOPED_TRACE(nome);
                const qsizetype box = risponditore.boxes().size();
                const int beep = risponditore.beeps();
                premi();
                EXPECT_EQ(risponditore.beeps(), beep + 1);
                EXPECT_EQ(risponditore.boxes().size(), box + (r.messaggio ? 1 : 0));
                if (r.messaggio)
                    EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(r.messaggio));
                EXPECT_EQ(fuoco(), caselle[r.campo - 1]);
                EXPECT_EQ(mostra(caselle[r.campo - 1]), QLatin1String(r.mostrato));
                EXPECT_EQ(quante(), scritte);
            }
            if (*r.correzione) {
                tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QLatin1String(r.correzione));
            } else {
                tasto(Qt::Key_Backspace);
            }
        }
        const qsizetype box = risponditore.boxes().size();
        registra();
        EXPECT_EQ(risponditore.boxes().size(), box) << risponditore.testi().join('|').toStdString();
        const auto sd = tutte<RecSd>(Scadenzario::Sd);
        ASSERT_EQ(sd.size(), ++scritte);
        EXPECT_EQ(sd.last().second.nfatt, QLatin1String(c.nfatt));
        EXPECT_EQ(sd.last().second.dfatt, QStringLiteral("20010110"));
        EXPECT_EQ(sd.last().second.importo, c.importo);
        EXPECT_EQ(sd.last().second.dscad, QStringLiteral("20010228"));
        EXPECT_EQ(fuoco(), w->text1);
    }
}
