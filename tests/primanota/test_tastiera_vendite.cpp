// The sales invoice, the customer credit note and the receipts driven from the keyboard alone:
// typed text, Tab, Enter and access keys, the focus wherever the windows put it.

#include "finestrevendita.h"

#include "archivio/contatori.h"
#include "conti/piano.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/registrazione.h"
#include "primanota/vendite/mcco.h"
#include "primanota/vendite/mcco2.h"
#include "primanota/vendite/mccv.h"
#include "primanota/vendite/mccv2.h"
#include "primanota/vendite/mcfv.h"
#include "primanota/vendite/mcfv2.h"
#include "shell/MDIForm1.h"
#include "support/tastiera.h"

#include <QLabel>
#include <QMdiArea>
#include <QPushButton>

using namespace tastiera;

namespace {

class TastieraVendite : public FinestreVendita {
protected:
    void SetUp() override
    {
        FinestreVendita::SetUp();
        if (HasFatalFailure()) return;
        cassaProva();
    }

    // From the registration date to the amount: the header of a document, box after box.
    void testata(const char* registro, const char* numero, const char* descrizione,
        const char* conto, const char* totale)
    {
        campo(QStringLiteral("15062001"));
        campo(QLatin1String(registro));
        if (numero)
            campo(QLatin1String(numero));
        else
            tab(); // the number proposed
        campo(QStringLiteral("10062001"));
        campo(QLatin1String(descrizione));
        if (auto* nota = qobject_cast<mccv*>(w.data())) {
            ASSERT_EQ(fuoco(), nota->text7);
            campo(QStringLiteral("123"));
            campo(QStringLiteral("10052001"));
        }
        ASSERT_EQ(fuoco(), w->text5);
        campo(QString::fromUtf8(conto));
        campo(QLatin1String(totale));
        ASSERT_EQ(fuoco(), w->righe->controp[0]);
    }
    // A row from its account to its code, the VAT proposed; then Tab to the next row's account.
    static void riga(const char* conto, const char* imponibile, const char* codice)
    {
        campo(QString::fromUtf8(conto));
        campo(QLatin1String(imponibile));
        campo(QLatin1String(codice));
        tab();
    }
    static void rigaVuota() { tab(4); }

    // A real box, answered from the keyboard; the window is active again after it.
    void boxVero(std::function<void(QWidget*)> risposta)
    {
        m_modale.quandoAperta([this, risposta](QWidget* box) {
            m_testi << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            risposta(box);
        });
    }
    static void invioSulBox(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
    static void escSulBox(QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }
    // Another workstation's receipts with this number in the register, and its counter, when
    // given, moved to the number.
    static void preso(const QString& registro, qint32 numero, bool contatore)
    {
        RecIc presa;
        presa.mese = QStringLiteral("06");
        presa.numdoc = QString::number(numero).rightJustified(5, QLatin1Char('0'));
        presa.registro = registro;
        presa.regnum = registro + presa.numdoc;
        ApriIc();
        ASSERT_EQ(VmxPut(hIc, QStringLiteral(" 9") + presa.regnum, presa, 1), 0);
        ChiudiIc();
        if (contatore) {
            ASSERT_EQ(
                VmxPut(hPr, QStringLiteral("co") + registro, RecPr { numero, QString() }, 0), 0);
        }
    }
    // The receipts' header after the number, and one row.
    static void dopoIlNumero()
    {
        campo(QStringLiteral("10062001"));
        campo(QStringLiteral("Incasso del giorno"));
        campo(QStringLiteral("Cassa"));
        campo(QStringLiteral("12000"));
        riga("Rivalsa spese varie", "10000", "20");
    }
    // The register keys of the register's lines, in order.
    static QStringList righeDelRegistro(const QString& registro)
    {
        QStringList out;
        for (const auto& [k, r] : records<RecIc>(catalogo::ic)) {
            if (r.registro == registro) out << r.regnum;
        }
        out.sort();
        return out;
    }
    // The desktop gives the window back its activation as a box closes.
    void attiva() { mostraAttiva(w); }

    ModaleProva m_modale;
    QStringList m_testi;
};

TEST_F(TastieraVendite, FatturaDallaDataAlSalvataggio)
{
    const PrimaDellaFattura prima = primaDellaFattura();
    apri<mcfv>();
    testata("2", "123", "Fattura", "Rossi", "199000");
    riga("Rivalsa spese trasporto", "100000", "20");
    rigaVuota();
    riga("Rivalsa spese imballo", "50000", "10");
    rigaVuota();
    riga("Rivalsa spese trasporto", "20000", "20");
    alt(Qt::Key_R);
    ASSERT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    controllaFatturaTipica(prima, { "100.000", "20.000", "50.000", "5.000", "20.000", "4.000" });
    EXPECT_EQ(records<RecSd>(catalogo::sd).size(), 1);
    EXPECT_EQ(fuoco(), w->TEXT1);
    EXPECT_EQ(w->text2->text(), QString());
}

// In the main window's area Shift+Tab from the registration date wraps round the window onto
// "&Annulla": the date is checked on the way, every time.
TEST_F(TastieraVendite, UnaDataErrataSiControllaAncheGirandoDallInizio)
{
    RisponditoreProva box;
    MDIForm1 principale;
    w = new mcfv;
    principale.area()->addSubWindow(w);
    mostraAttiva(&principale);
    tabFino(w->TEXT1);
    scrivi(QStringLiteral("31022001"));
    for (int volta = 1; volta <= 2; ++volta) {
        tasto(Qt::Key_Backtab);
        EXPECT_EQ(box.testi(), QStringList(volta, QStringLiteral("La data inserita non è valida")));
        EXPECT_EQ(fuoco(), w->TEXT1);
    }
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
}

TEST_F(TastieraVendite, NotaCreditoDallaDataAlSalvataggio)
{
    apri<mccv>();
    testata("2", "5", "Nota credito", "Rossi", "24000");
    riga("Rivalsa spese trasporto", "20000", "20");
    alt(Qt::Key_R);
    ASSERT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].second.conto, QStringLiteral("00050"));
    EXPECT_EQ(righe[0].second.avere, 24000);
    EXPECT_EQ(righe[0].second.partita, QStringLiteral("0005020010510000123"));
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000005"));
    EXPECT_EQ(righe[0].second.datareg, QStringLiteral("20010615"));
    EXPECT_EQ(righe[0].second.datadoc, QStringLiteral("20010610"));
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00016"));
    EXPECT_EQ(righe[1].second.dare, 20000);
    EXPECT_EQ(righe[2].second.conto, QStringLiteral("00012"));
    EXPECT_EQ(righe[2].second.dare, 4000);
    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].second.regnum, QStringLiteral("200005"));
    EXPECT_EQ(registro[0].second.imponibile, -20000);
    EXPECT_EQ(fuoco(), w->TEXT1);
}

TEST_F(TastieraVendite, CorrispettivoDallaDataAlSalvataggio)
{
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 6, QString() }, 0), 0);
    apri<mcco>();
    testata("1", nullptr, "Incasso del giorno", "Cassa", "12000");
    riga("Rivalsa spese varie", "10000", "20");
    alt(Qt::Key_R);
    ASSERT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].second.conto, QStringLiteral("00060"));
    EXPECT_EQ(righe[0].second.dare, 12000);
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000007"));
    EXPECT_EQ(righe[0].second.descrizione, QStringLiteral("Incasso del giorno"));
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00018"));
    EXPECT_EQ(righe[1].second.avere, 10000);
    EXPECT_EQ(righe[2].second.conto, QStringLiteral("00013"));
    EXPECT_EQ(righe[2].second.avere, 2000);
    const auto registro = records<RecIc>(catalogo::ic);
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].second.regnum, QStringLiteral("100007"));
    EXPECT_EQ(registro[0].second.datadoc, QStringLiteral("20010610"));
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 7);
    EXPECT_EQ(fuoco(), w->TEXT1);
}

// The number taken meanwhile by another workstation, the real question answered No from the
// keyboard: the box proposes the register's next number, and the receipts are saved with it.
TEST_F(TastieraVendite, CorrispettivoNumeroPresoRispostaNoProponeIlSeguente)
{
    BoxVeri veri;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 6, QString() }, 0), 0);
    apri<mcco>();
    testata("1", nullptr, "Incasso del giorno", "Cassa", "12000");
    riga("Rivalsa spese varie", "10000", "20");
    EXPECT_EQ(w->text2->text(), QStringLiteral("7"));
    preso(QStringLiteral("1"), 7, true);

    // Esc gives up: the answer No.
    boxVero([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    alt(Qt::Key_R);
    attiva();
    ASSERT_EQ(m_testi.size(), 1);
    EXPECT_TRUE(m_testi[0].startsWith(QStringLiteral("Un'altra registrazione")))
        << m_testi[0].toStdString();
    EXPECT_EQ(fuoco(), w->text2);
    EXPECT_EQ(w->text2->text(), QStringLiteral("8"));
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());

    alt(Qt::Key_R);
    EXPECT_EQ(m_testi.size(), 1) << m_testi.join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000008"));
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 8);
}

// A counter at the largest number the register keys hold proposes nothing more: the user is
// told, and a number typed in its place is saved.
TEST_F(TastieraVendite, CorrispettivoOltreIlNumeroMassimoRifiutato)
{
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 99999, QString() }, 0), 0);
    apri<mcco>();
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("1"));
    ASSERT_EQ(fuoco(), w->text2);
    EXPECT_EQ(
        risponditore.testi(), QStringList { QStringLiteral("Il numero non può superare 99999") });
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(w->text2->text(), QString());
    campo(QStringLiteral("500"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Incasso"));
    campo(QStringLiteral("Cassa"));
    campo(QStringLiteral("12000"));
    riga("Rivalsa spese varie", "10000", "20");
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.boxes().size(), 1) << risponditore.testi().join('\n').toStdString();
    const auto registro = records<RecIc>(catalogo::ic);
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].second.regnum, QStringLiteral("100500"));
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 99999);
}

// The largest number left while free, then taken by another workstation: the save answered Yes
// would take the next one, which does not fit, and says so once at each press, however many.
TEST_F(TastieraVendite, CorrispettivoOltreIlMassimoUnBoxAPressione)
{
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 99998, QString() }, 0), 0);
    apri<mcco>();
    testata("1", nullptr, "Incasso del giorno", "Cassa", "12000");
    riga("Rivalsa spese varie", "10000", "20");
    ASSERT_EQ(w->text2->text(), QStringLiteral("99999"));
    preso(QStringLiteral("1"), 99999, true);
    const auto prima = records<RecMc>(catalogo::mc);
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        const qsizetype n = risponditore.boxes().size();
        risponditore.rispondi(vbYes);
        alt(Qt::Key_R);
        const QStringList detti = risponditore.testi().mid(n);
        EXPECT_EQ(detti.count(QStringLiteral("Il numero non può superare 99999")), 1)
            << detti.join('\n').toStdString();
        EXPECT_EQ(fuoco(), w->text2);
        EXPECT_TRUE(records<RecMc>(catalogo::mc) == prima);
    }
}

// Whenever the receipt number proposed comes back after a box, it is selected: the number typed
// replaces it, and the counter moves to that number, not to the two run together.
TEST_F(TastieraVendite, CorrispettivoIlNumeroRipropostoSiSostituisce)
{
    BoxVeri veri;
    struct Caso {
        const char* registro;
        qint32 contatore; // when the number box is entered
        bool alSalvataggio; // the number is taken meanwhile, and met by the save (answered No)
        const char* riproposto;
        const char* digitato;
    };
    const Caso casi[] = {
        // The next number is already in the register: "Documento già registrato" as it is left.
        { "1", 1, false, "2", "6" },
        { "2", 6, true, "8", "9" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.registro);
        const QString registro = QLatin1String(c.registro);
        ASSERT_EQ(
            VmxPut(hPr, QStringLiteral("co") + registro, RecPr { c.contatore, QString() }, 0), 0);
        if (!c.alSalvataggio) preso(registro, c.contatore + 1, false);
        apri<mcco>();
        m_testi.clear();
        campo(QStringLiteral("15062001"));
        campo(registro);
        ASSERT_EQ(fuoco(), w->text2);
        EXPECT_EQ(w->text2->text(), QString::number(c.contatore + 1));
        if (c.alSalvataggio) {
            tab();
            dopoIlNumero();
            preso(registro, c.contatore + 1, true);
            boxVero(escSulBox);
            alt(Qt::Key_R);
        } else {
            boxVero(invioSulBox);
            tab();
        }
        attiva();
        ASSERT_EQ(m_testi.size(), 1);
        EXPECT_EQ(m_testi[0].startsWith(QStringLiteral("Un'altra registrazione")), c.alSalvataggio)
            << m_testi[0].toStdString();
        ASSERT_EQ(fuoco(), w->text2);
        EXPECT_EQ(w->text2->text(), QLatin1String(c.riproposto));
        scrivi(QLatin1String(c.digitato));
        if (!c.alSalvataggio) {
            tab();
            dopoIlNumero();
        }
        alt(Qt::Key_R);
        EXPECT_EQ(m_testi.size(), 1) << m_testi.join('\n').toStdString();
        const QString salvato
            = registro + QString::fromLatin1(c.digitato).rightJustified(5, QLatin1Char('0'));
        EXPECT_EQ(righeDelRegistro(registro),
            (QStringList {
                registro + QString::number(c.contatore + 1).rightJustified(5, QLatin1Char('0')),
                salvato }));
        EXPECT_EQ(contatore(QStringLiteral("co") + registro).numero,
            QString::fromLatin1(c.digitato).toInt());
        EXPECT_EQ(fuoco(), w->TEXT1);
        delete w.data();
    }
}

// The last number taken meanwhile by another workstation: after Yes one box says that no number
// is left, and the number typed next replaces the one refused.
TEST_F(TastieraVendite, CorrispettivoUltimoNumeroPresoSiDiceUnaVolta)
{
    BoxVeri veri;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 99998, QString() }, 0), 0);
    apri<mcco>();
    testata("1", nullptr, "Incasso del giorno", "Cassa", "12000");
    riga("Rivalsa spese varie", "10000", "20");
    EXPECT_EQ(w->text2->text(), QStringLiteral("99999"));
    preso(QStringLiteral("1"), 99999, true);

    // Yes is the question's default; then the box that no number is left.
    boxVero(invioSulBox);
    boxVero(invioSulBox);
    alt(Qt::Key_R);
    attiva();
    ASSERT_EQ(m_testi.size(), 2) << m_testi.join('\n').toStdString();
    EXPECT_TRUE(m_testi[0].startsWith(QStringLiteral("Un'altra registrazione")));
    EXPECT_EQ(m_testi[1], QStringLiteral("Il numero non può superare 99999"));
    ASSERT_EQ(fuoco(), w->text2);
    EXPECT_EQ(w->text2->text(), QStringLiteral("99999"));
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());

    scrivi(QStringLiteral("500"));
    alt(Qt::Key_R);
    EXPECT_EQ(m_testi.size(), 2) << m_testi.join('\n').toStdString();
    EXPECT_EQ(righeDelRegistro(QStringLiteral("1")),
        (QStringList { QStringLiteral("100500"), QStringLiteral("199999") }));
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000500"));
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 99999);
}

// An access key that presses "&Registra" while the number's own check refuses it: one box.
TEST_F(TastieraVendite, UnNumeroGiaRegistratoSiSegnalaUnaVoltaSola)
{
    apri<mcfv>();
    testata("2", "123", "Fattura", "Rossi", "24000");
    riga("Rivalsa spese trasporto", "20000", "20");
    alt(Qt::Key_R);
    ASSERT_EQ(records<RecIv>(catalogo::iv).size(), 1);
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const QStringList prima = istantanea();
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("2"));
    scrivi(QStringLiteral("123"));
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.testi(), QStringList { QStringLiteral("Fattura già registrata") });
    EXPECT_EQ(fuoco(), w->text2);
    EXPECT_TRUE(istantanea() == prima);
}

// A row's account the chart lacks is refused; "Nuovo &sottoconto" is pressed by its access key as
// by a click, the invoice still on screen. Once the account is registered meanwhile, the refusal
// is over: each way of pressing "&Registra" saves the invoice with it, with no box.
TEST_F(TastieraVendite, UnContoCreatoNelFrattempoFinisceIlRifiuto)
{
    apri<mcfv>();
    int nuovi = 0;
    QObject::connect(w->Command3, &QPushButton::clicked, w, [&nuovi] { ++nuovi; });
    const RecPc modello = contoPc(QStringLiteral("00016"));
    int n = 0;
    for (const Pressione& p : pressioni(w->Command1, false, Qt::Key_R)) {
        SCOPED_TRACE(p.nome);
        const QString descrizione = QStringLiteral("Vendite nuove ") + QString::number(++n);
        const QString numero = QStringLiteral("0009") + QString::number(n);
        testata("2", qPrintable(QString::number(200 + n)), "Fattura", "Rossi", "24000");
        riga("Rivalsa spese trasporto", "20000", "20");
        // Back to the row's account, which takes the new one.
        for (int i = 0; i < 4; ++i) tasto(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(fuoco(), w->righe->controp[0]);
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasto(Qt::Key_Backspace);
        scrivi(descrizione);
        const int beeps = risponditore.beeps();
        tab();
        ASSERT_EQ(fuoco(), w->righe->controp[0]);
        ASSERT_EQ(risponditore.beeps(), beeps + 1);

        alt(Qt::Key_S);
        EXPECT_EQ(nuovi, n) << "the access key does what a click does";
        scriviVoce(
            numero, vocePiano(descrizione, QStringLiteral("s"), modello.mastro, modello.conto));
        attiva();

        const qsizetype registrate = records<RecIv>(catalogo::iv).size();
        const qsizetype boxes = risponditore.boxes().size();
        const int beepsPrima = risponditore.beeps();
        p.premi();
        EXPECT_EQ(risponditore.boxes().size(), boxes)
            << risponditore.testi().join('|').toStdString();
        EXPECT_EQ(risponditore.beeps(), beepsPrima);
        ASSERT_EQ(records<RecIv>(catalogo::iv).size(), registrate + 1) << "nothing was saved";
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_GE(righe.size(), 3);
        EXPECT_EQ(righe[righe.size() - 2].second.conto, numero);
        EXPECT_EQ(righe[righe.size() - 2].second.avere, 20000);
        EXPECT_EQ(w->text2->text(), QString()) << "the window is ready for the next one";
        tabFino(w->TEXT1);
    }
}

// The invoice's number taken by another workstation is refused by the save; once that workstation
// has deleted it, the next press saves the invoice under it, with no box.
TEST_F(TastieraVendite, UnNumeroLiberatoNelFrattempoFinisceIlRifiuto)
{
    apri<mcfv>();
    int n = 0;
    for (const Pressione& p : pressioni(w->Command1, false, Qt::Key_R)) {
        SCOPED_TRACE(p.nome);
        const QString numero = QString::number(300 + ++n);
        testata("2", qPrintable(numero), "Fattura", "Rossi", "24000");
        riga("Rivalsa spese trasporto", "20000", "20");
        RecIv presa;
        presa.registro = QStringLiteral("2");
        presa.numdoc = numero.rightJustified(5, QLatin1Char('0'));
        presa.regnum = presa.registro + presa.numdoc;
        ApriIv();
        ASSERT_EQ(VmxPut(hIv, QStringLiteral(" 9"), presa, 1), 0);
        ChiudiIv();
        const qsizetype boxes = risponditore.boxes().size();
        alt(Qt::Key_R);
        ASSERT_EQ(risponditore.testi().mid(boxes),
            QStringList { QStringLiteral("Fattura già registrata") });
        ASSERT_EQ(fuoco(), w->text2);

        ApriIv();
        ASSERT_EQ(VmxDelete(hIv, QStringLiteral(" 9")), 0);
        ChiudiIv();
        const auto prima = records<RecIv>(catalogo::iv);
        p.premi();
        EXPECT_EQ(risponditore.boxes().size(), boxes + 1)
            << risponditore.testi().join('|').toStdString();
        const auto dopo = records<RecIv>(catalogo::iv);
        ASSERT_EQ(dopo.size(), prima.size() + 1);
        EXPECT_EQ(dopo.last().second.regnum, presa.regnum);
        EXPECT_EQ(fuoco(), w->TEXT1);
    }
}

// After each box that refuses a date, the date typed as digits into the box the focus is back in
// is taken: the real boxes, answered with Enter.
TEST_F(TastieraVendite, LaDataDigitataDopoOgniRifiutoEAccettata)
{
    BoxVeri veri;
    const QString invalida = QStringLiteral("La data inserita non è valida");
    struct Caso {
        const char* finestra;
        int tab; // from the registration date to the box refused
        const char* rifiutata;
    };
    const Caso casi[] = {
        { "mcfv", 0, "15062000" },
        { "mcfv", 3, "31022001" },
        { "mccv", 0, "99999999" },
        { "mccv", 3, "00002001" },
        { "mccv", 6, "31042001" },
        { "mcco", 0, "15062002" },
        { "mcco", 3, "10062000" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.finestra) + " " + std::to_string(c.tab));
        const QString nome = QLatin1String(c.finestra);
        if (nome == QLatin1String("mcfv"))
            apri<mcfv>();
        else if (nome == QLatin1String("mccv"))
            apri<mccv>();
        else
            apri<mcco>();
        if (c.tab > 0) {
            campo(QStringLiteral("15062001"));
            tab(c.tab - 1);
        }
        QWidget* rifiutata = fuoco();
        m_testi.clear();
        boxVero(invioSulBox);
        campo(QLatin1String(c.rifiutata));
        attiva();
        EXPECT_EQ(m_testi, QStringList { invalida });
        ASSERT_EQ(fuoco(), rifiutata);
        campo(c.tab == 0 ? QStringLiteral("15062001") : QStringLiteral("10062001"));
        EXPECT_NE(fuoco(), rifiutata);
        EXPECT_EQ(static_cast<CampoTesto*>(rifiutata)->Text(),
            c.tab == 0 ? QStringLiteral("15/06/2001") : QStringLiteral("10/06/2001"));
        EXPECT_EQ(m_testi.size(), 1) << m_testi.join('\n').toStdString();
        delete w.data();
    }
}

// The save refuses a credit note without its customer, then without the invoice's date: after
// that box the reference date is as empty as it was, its mask proposing no year, and the date typed
// over it is saved.
TEST_F(TastieraVendite, NotaCreditoSenzaDataDellaFatturaRiferita)
{
    BoxVeri veri;
    apri<mccv>();
    auto* nota = static_cast<mccv*>(w.data());
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("2"));
    campo(QStringLiteral("5"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Nota credito"));
    scrivi(QStringLiteral("123"));
    boxVero(invioSulBox);
    alt(Qt::Key_R);
    attiva();
    ASSERT_EQ(fuoco(), w->text5);
    campo(QStringLiteral("Rossi"));
    campo(QStringLiteral("24000"));
    riga("Rivalsa spese trasporto", "20000", "20");
    boxVero(invioSulBox);
    alt(Qt::Key_R);
    attiva();
    EXPECT_EQ(m_testi,
        (QStringList { QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
            QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)") }));
    ASSERT_EQ(fuoco(), nota->text8);
    // Never typed into, it is prepared as ever.
    EXPECT_EQ(nota->text8->Text(), QStringLiteral("__/__/2001"));
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi(QStringLiteral("10052001"));
    alt(Qt::Key_R);
    EXPECT_EQ(m_testi.size(), 2) << m_testi.join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].second.partita, QStringLiteral("0005020010510000123"));
}

// A kind of sales document: its entry window, its revision window, and the document typed.
struct Documento {
    const char* nome;
    FinestraVendita* (*entrata)();
    FinestraVendita* (*revisione)();
    const char* registro;
    const char* numero; // nullptr: the number proposed
    const char* descrizione;
    const char* conto;
    const char* totale;
    const char* contropartita;
    const char* imponibile;
};

void PrintTo(const Documento& d, std::ostream* os)
{
    *os << d.nome;
}

template <class F> FinestraVendita* nuova()
{
    return new F;
}

const Documento kDocumenti[] = {
    { "fattura", nuova<mcfv>, nuova<mcfv2>, "2", "123", "Fattura", "Rossi", "120000",
        "Rivalsa spese trasporto", "100000" },
    { "notacredito", nuova<mccv>, nuova<mccv2>, "2", "5", "Nota credito", "Rossi", "24000",
        "Rivalsa spese trasporto", "20000" },
    { "corrispettivo", nuova<mcco>, nuova<mcco2>, "1", nullptr, "Incasso del giorno", "Cassa",
        "12000", "Rivalsa spese varie", "10000" },
};

class InvioVendite : public TastieraVendite, public ::testing::WithParamInterface<Documento> {
protected:
    void SetUp() override
    {
        TastieraVendite::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 6, QString() }, 0), 0);
    }
    void TearDown() override
    {
        gRegistrazione.clear();
        TastieraVendite::TearDown();
    }

    void mostra(FinestraVendita* f)
    {
        delete w.data();
        w = f;
        mostraAttiva(f);
    }

    // Each button reached with Shift+Tab from the registration date, then Enter: no button is
    // pressed, no box shown, nothing written, the window stays with the focus on the button.
    void invioSuOgniPulsante()
    {
        ASSERT_EQ(fuoco(), w->TEXT1);
        const QStringList prima = istantanea();
        EXPECT_EQ(
            invioSuiPulsanti(w, { w->Command4, w->Command3, w->Command2, w->Command1 }, true), 0);
        ASSERT_TRUE(!w.isNull() && w->isVisible());
        EXPECT_EQ(fuoco(), w->Command1);
        EXPECT_TRUE(risponditore.sequenza().isEmpty())
            << risponditore.sequenza().join('\n').toStdString();
        EXPECT_TRUE(istantanea() == prima);
    }
    // "&Registra" reached with Tab: Enter writes nothing, Space saves.
    void spazioSuRegistra()
    {
        tabFino(w->Command1);
        const QStringList prima = istantanea();
        invio();
        QApplication::processEvents();
        ASSERT_TRUE(!w.isNull() && w->isVisible());
        EXPECT_TRUE(istantanea() == prima);
        tasto(Qt::Key_Space);
        chiudiEventi();
    }
};

// Enter presses no button of the entry window, nor of the revision window, not even the one
// that has the focus; Space on "&Registra" saves the document typed, and then the revision
// typed over it.
TEST_P(InvioVendite, InvioNonPremeNessunPulsanteSpazioRegistra)
{
    const Documento& d = GetParam();
    mostra(d.entrata());
    ASSERT_NO_FATAL_FAILURE(invioSuOgniPulsante());
    tabFino(w->TEXT1);
    testata(d.registro, d.numero, d.descrizione, d.conto, d.totale);
    riga(d.contropartita, d.imponibile, "20");
    ASSERT_NO_FATAL_FAILURE(spazioSuRegistra());
    ASSERT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    const auto salvate = records<RecMc>(catalogo::mc);
    ASSERT_EQ(salvate.size(), 3);
    EXPECT_EQ(salvate[0].second.descrizione, QLatin1String(d.descrizione));
    EXPECT_EQ(salvate[0].second.datareg, QStringLiteral("20010615"));
    EXPECT_EQ(fuoco(), w->TEXT1);

    gRegistrazione = salvate[0].second.numreg;
    mostra(d.revisione());
    ASSERT_NO_FATAL_FAILURE(invioSuOgniPulsante());
    tabFino(w->text4);
    campo(QStringLiteral("Rivista"));
    ASSERT_NO_FATAL_FAILURE(spazioSuRegistra());
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    const auto rivista = records<RecMc>(catalogo::mc);
    ASSERT_EQ(rivista.size(), 3);
    for (const auto& [k, m] : rivista) {
        EXPECT_EQ(m.descrizione, QStringLiteral("Rivista"));
        EXPECT_NE(m.numreg, gRegistrazione);
    }
}

INSTANTIATE_TEST_SUITE_P(Finestre, InvioVendite, ::testing::ValuesIn(kDocumenti),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
