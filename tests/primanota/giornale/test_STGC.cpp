#include "primanota/giornale/STGC.h"

#include "archivio/date.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/giornale/VMC.h"
#include "stampe_prova.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

const QString kDocumento = QStringLiteral("     12 05/01/2001      ");

QStringList testaGiornale(bool azienda = true)
{
    QStringList t { kRegolaGiornale,
        QString(37, QLatin1Char(' ')) + QStringLiteral("GIORNALE CONTABILITA'") };
    if (azienda)
        t << QStringLiteral("ROSSI MARIO S.P.A.") << QStringLiteral("Via Roma 1")
          << QStringLiteral("Milano") << QStringLiteral("P.IVA 01234567890");
    else
        t << QString() << QString() << QString() << QString();
    t << kRegolaGiornale << QStringLiteral("Numero  Data reg.    N. e data doc.   Prot.")
      << kColonneGiornale;
    return t;
}

QString rigaA(int numero, const char* data)
{
    return QStringLiteral("%1 ").arg(numero, 7, 10, QLatin1Char('0')) + QLatin1String(data)
        + kDocumento;
}

QString rigaB(const QString& conto, const QString& dare, const QString& avere)
{
    return QStringLiteral("  ") + QStringLiteral("Movimento").leftJustified(37)
        + conto.leftJustified(30) + dare.rightJustified(14) + avere.rightJustified(14);
}

// The two journal lines of one registration of the fixture, from line `numero`.
QStringList registrazioneStampata(int numero, const char* data, const QString& importo)
{
    return { rigaA(numero, data), rigaB(QStringLiteral("Banca Popolare"), importo, QString()),
        rigaA(numero + 1, data), rigaB(QStringLiteral("Cassa"), QString(), importo) };
}

QStringList totali(const QString& dare, const QString& avere)
{
    return { kRegolaGiornale, QStringLiteral("Totali progressivi "),
        QStringLiteral("Dare : ") + dare, QStringLiteral("Avere: ") + avere, kRegolaGiornale };
}

struct Scelte {
    const char* dal = "0103";
    const char* al = "3103";
    const char* numero = nullptr; // nullptr: the number proposed
    bool definitiva = false;
    bool azienda = true;
    bool anteprima = false;
};

class StampaGiornale : public ProvaStampeGiornale {
protected:
    STGC* apri() { return ProvaStampeGiornale::apri<STGC>("mc7", "STGC"); }

    static void digita(CampoTesto* campo, const char* cifre)
    {
        campo->setFocus();
        QTest::keyClicks(campo, QLatin1String(cifre));
    }
    static void imposta(QCheckBox* casella, bool spuntata)
    {
        if (casella->isChecked() != spuntata) QTest::mouseClick(casella, Qt::LeftButton);
    }
    // Fills the window as the choices say and presses OK; the window is left to the caller.
    QPointer<STGC> premiOk(const Scelte& s)
    {
        QPointer<STGC> w = apri();
        if (!w) return w;
        digita(w->text1, s.dal);
        digita(w->text2, s.al);
        w->text3->setFocus();
        if (s.numero) {
            w->text3->selectAll();
            QTest::keyClicks(w->text3, QLatin1String(s.numero));
        }
        imposta(w->Check1, s.definitiva);
        imposta(w->Check3, s.azienda);
        imposta(w->Check2, s.anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w;
    }
    void stampa(const Scelte& s)
    {
        const QPointer<STGC> w = premiOk(s);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    }
    // Registrations on days 1, 2, ... of March, registration n of 1000 × n lire.
    void marzo(int quante)
    {
        for (int n = 1; n <= quante; ++n)
            registrazione(QStringLiteral("200103%1").arg(n, 2, 10, QLatin1Char('0')),
                QString::number(n), 1000.0 * n);
    }
};

// Twelve registrations of two lines: the page breaks after the first line of the twelfth, and
// the next page goes on with its second line without a separator.
TEST_F(StampaGiornale, PaginaPienaERegistrazioneSpezzata)
{
    marzo(12);
    stampa({});
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    QStringList prima = testaGiornale();
    for (int n = 1; n <= 11; ++n) {
        const QString data = QStringLiteral("%1/03/2001").arg(n, 2, 10, QLatin1Char('0'));
        prima << kTrattiniGiornale
              << registrazioneStampata(
                     2 * n - 1, qPrintable(data), Format(1000.0 * n, QStringLiteral("#,###")));
    }
    prima << kTrattiniGiornale << rigaA(23, "12/03/2001")
          << rigaB(QStringLiteral("Banca Popolare"), QStringLiteral("12.000"), QString())
          << kRegolaGiornale;
    EXPECT_EQ(prima.size(), 68);
    EXPECT_EQ(righe(p.at(0)), righe(prima));
    QStringList seconda = testaGiornale();
    seconda << rigaA(24, "12/03/2001")
            << rigaB(QStringLiteral("Cassa"), QString(), QStringLiteral("12.000"))
            << totali(QStringLiteral("78.000"), QStringLiteral("78.000"));
    EXPECT_EQ(righe(p.at(1)), righe(seconda));
    EXPECT_EQ(rigaA(1, "01/03/2001").size(), 42);
    EXPECT_EQ(
        ANTEP::Istanza().vsPrinter->Pagine().at(0).at(0).carattere, QStringLiteral("Courier New"));
    EXPECT_TRUE(IngombroComeMisurandoOgniRiga(*ANTEP::Istanza().vsPrinter));
    EXPECT_EQ(casa.pdf().size(), 1) << "straight to the printer";
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(segno().testo, QString()) << "a trial print stores nothing";
}

// The number typed leads the first line; the company lines stay empty when unticked.
TEST_F(StampaGiornale, NumeroDigitatoESenzaAzienda)
{
    marzo(1);
    Scelte s;
    s.numero = "1000";
    s.azienda = false;
    stampa(s);
    QStringList attese = testaGiornale(false);
    attese << kTrattiniGiornale
           << registrazioneStampata(1000, "01/03/2001", QStringLiteral("1.000"))
           << totali(QStringLiteral("1.000"), QStringLiteral("1.000"));
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
    EXPECT_TRUE(pagine().at(0).at(10).startsWith(QStringLiteral("0001000 01/03/2001")));
}

// The totals run from the first line of the year to the end date, whatever the start date.
TEST_F(StampaGiornale, TotaliDallInizioDellAnno)
{
    registrazione(QStringLiteral("20010115"), QStringLiteral("1"), 100);
    registrazione(QStringLiteral("20010215"), QStringLiteral("2"), 200);
    registrazione(QStringLiteral("20010315"), QStringLiteral("3"), 300);

    Scelte aprile;
    aprile.dal = "0104";
    aprile.al = "3004";
    stampa(aprile);
    QStringList vuota = testaGiornale();
    vuota << totali(QStringLiteral("600"), QStringLiteral("600"));
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(vuota));

    registrazione(QStringLiteral("20010410"), QStringLiteral("4"), 4000);
    registrazione(QStringLiteral("20010502"), QStringLiteral("5"), 50000);
    stampa(aprile);
    QStringList attese = testaGiornale();
    attese << kTrattiniGiornale << registrazioneStampata(1, "10/04/2001", QStringLiteral("4.000"))
           << totali(QStringLiteral("4.600"), QStringLiteral("4.600"));
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(righe(pagine().at(0)), righe(attese));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(StampaGiornale, ApreConLUltimaStampaDefinitiva)
{
    const struct {
        const char* testo;
        qint32 numero;
        const char* data;
        double proposto;
    } casi[] = { { "", 0, "00/00/0000", 1 }, { "20010331", 250, "31/03/2001", 251 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.data);
        segna(QLatin1String(c.testo), c.numero);
        STGC* w = apri();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Label4->text(), QLatin1String(c.data));
        EXPECT_EQ(w->text3->Value(), c.proposto);
        EXPECT_TRUE(w->Check3->isChecked());
        EXPECT_FALSE(w->Check1->isChecked());
        EXPECT_FALSE(w->Check2->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(w->text1->Text(), QStringLiteral("__/__/2001"));
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A counter that cannot be read shows nothing.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    STGC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label4->text(), QString());
    EXPECT_EQ(w->text3->Value(), 0);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  775")));
}

TEST_F(StampaGiornale, DateRifiutate)
{
    marzo(1);
    const struct {
        const char* dal;
        const char* al;
        const char* messaggio;
        bool fuocoInizio;
    } casi[] = {
        { "3103", "0103", "La data finale è minore della data iniziale", false },
        { "0103", "3102", "La data inserita non è valida", false },
        { "", "3103", "La data inserita non è valida", true },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        RisponditoreProva r;
        QPointer<STGC> w = apri();
        ASSERT_TRUE(w);
        digita(w->text2, c.al);
        // Enter in "Dalla data:" presses OK before that field is left.
        digita(w->text1, c.dal);
        QTest::keyClick(w->text1, Qt::Key_Return);
        ASSERT_FALSE(r.boxes().isEmpty());
        EXPECT_EQ(r.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(r.ultimo().stile, 48);
        EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(QApplication::focusWidget(), c.fuocoInizio ? w->text1 : w->text2);
        EXPECT_FALSE(w.isNull());
        EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A final print that would take the mark back is refused at OK, before anything is printed;
// the same end date passes with a number above the stored one.
TEST_F(StampaGiornale, DefinitivaCheTornaIndietroRifiutata)
{
    marzo(2);
    const struct {
        const char* al;
        const char* numero;
        bool definitiva;
        const char* messaggio; // nullptr: printed
        qint32 numeroDopo;
    } casi[] = {
        { "3003", "251", true, "Il giornale è già stato stampato in definitiva al 31/03/2001",
            250 },
        { "3103", "250", true, "Il numero progressivo deve essere maggiore di 250", 250 },
        { "3003", "251", false, nullptr, 250 },
        { "3103", "251", true, nullptr, 254 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.al) + " " + c.numero);
        segna(QStringLiteral("20010331"), 250);
        RisponditoreProva r;
        Scelte s;
        s.al = c.al;
        s.numero = c.numero;
        s.definitiva = c.definitiva;
        ANTEP::Istanza().vsPrinter->Azione(VsPrinter::InizioDoc);
        QPointer<STGC> w = premiOk(s);
        EXPECT_EQ(segno().numero, c.numeroDopo);
        EXPECT_EQ(segno().testo, QStringLiteral("20010331"));
        if (!c.messaggio) {
            EXPECT_TRUE(w.isNull());
            EXPECT_TRUE(r.boxes().isEmpty());
            continue;
        }
        ASSERT_EQ(r.boxes().size(), 1);
        EXPECT_EQ(r.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(r.ultimo().stile, 48);
        EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(r.beeps(), 1);
        EXPECT_TRUE(ANTEP::Istanza().vsPrinter->TestoPagina(1).isEmpty()) << "nothing printed";
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(QApplication::focusWidget(),
            c.numero == QLatin1String("250") ? static_cast<QWidget*>(w->text3)
                                             : static_cast<QWidget*>(w->text2));
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

enum class Strada { Diretta, StampaFallita, Stampa, Annulla, FileAnnullato, McChiuso, Lettura };

// A final print of March, lines 247 to 250, after a final print of February that ended at 246:
// the mark moves only when the whole journal of the period reached a printer.
TEST_F(StampaGiornale, MemorizzaSoloCioCheArrivaAllaStampante)
{
    marzo(2);
    const QString nonMemorizzata = QStringLiteral("La stampa definitiva non è stata memorizzata");
    const struct {
        const char* nome;
        Strada strada;
        bool memorizzata;
        QString segnalazione; // the archive error told, null: none
    } casi[] = {
        { "diretta", Strada::Diretta, true, QString() },
        { "anteprima, Stampa", Strada::Stampa, true, QString() },
        { "anteprima, Annulla", Strada::Annulla, false, QString() },
        { "file PDF annullato", Strada::FileAnnullato, false, QString() },
        // A journal not read whole is neither printed nor shown.
        { "mc non apribile", Strada::McChiuso, false,
            QStringLiteral("apertura file/mov. contabili/27") },
        { "lettura fallita", Strada::Lettura, false,
            QStringLiteral("lettura dati/mov. contabili/3140") },
        { "stampa non riuscita", Strada::StampaFallita, false, QString() },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        segna(QStringLiteral("20010228"), 246);
        RisponditoreProva r;
        ModaleProva m;
        Scelte s;
        s.definitiva = true;
        s.anteprima = c.strada == Strada::Stampa || c.strada == Strada::Annulla
            || c.strada == Strada::FileAnnullato;
        if (s.anteprima)
            m.quandoAperta([&](QWidget* f) {
                auto* a = qobject_cast<ANTEP*>(f);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(segno().numero, 246) << "nothing stored before the preview closes";
                QPushButton* b = c.strada == Strada::Stampa ? a->Command1
                    : c.strada == Strada::Annulla           ? a->Command3
                                                            : a->Command2;
                QTest::mouseClick(b, Qt::LeftButton);
            });
        if (c.strada == Strada::FileAnnullato) {
            m.sceglieStampante(true, [](QPrinter* p) { p->setOutputFileName(QString()); });
            m.sceglieFile(std::nullopt);
        }
        if (c.strada == Strada::StampaFallita)
            qputenv("HOME", (casa.percorso() + QStringLiteral("/manca")).toUtf8());
        if (c.strada == Strada::McChiuso)
            vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("mc"), 14);
        if (c.strada == Strada::Lettura)
            vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("mc"), 14);
        const qsizetype pdf = casa.pdf().size();
        const QPointer<STGC> w = premiOk(s);
        vmx::prova::Azzera();
        // A journal that could not be read keeps the window, with its period, for another try.
        EXPECT_EQ(w.isNull(), c.segnalazione.isNull());
        if (w) {
            EXPECT_EQ(w->text2->Text(), QStringLiteral("31/03/2001"));
            QTest::mouseClick(w->Command2, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qputenv("HOME", casa.percorso().toUtf8());

        const RecPr dopo = segno();
        EXPECT_EQ(
            dopo.testo, c.memorizzata ? QStringLiteral("20010331") : QStringLiteral("20010228"));
        EXPECT_EQ(dopo.numero, c.memorizzata ? 250 : 246);
        if (!c.segnalazione.isNull()) {
            EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
            EXPECT_FALSE(r.testi().contains(nonMemorizzata));
            EXPECT_EQ(casa.pdf().size(), pdf);
        } else if (c.strada != Strada::StampaFallita) {
            EXPECT_TRUE(r.boxes().isEmpty()) << righe(r.testi());
        } else {
            EXPECT_FALSE(r.testi().contains(nonMemorizzata));
        }
    }

    // The entry windows' warning and the next print follow the stored mark.
    segna(QStringLiteral("20010228"), 246);
    stampa({ "0103", "3103", nullptr, true });
    RisponditoreProva avvisi;
    ControllaGiornale(QStringLiteral("31/03/2001"));
    ControllaGiornale(QStringLiteral("01/04/2001"));
    EXPECT_EQ(avvisi.testi(),
        QStringList {
            QStringLiteral("Il giornale di contabilità è stato stampato al 31/03/2001") });
    STGC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text3->Value(), 251);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("31/03/2001"));
}

// Another workstation stores a final print while this one's preview is open: its mark stays,
// and this print says it stored nothing.
TEST_F(StampaGiornale, UnAltraPostazioneStampaNelFrattempo)
{
    marzo(2);
    segna(QStringLiteral("20010228"), 246);
    ModaleProva m;
    bool figlio = false;
    m.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        ASSERT_NE(a, nullptr);
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
        env.insert(QStringLiteral("HOME"), casa.percorso());
        auto processo = avviaFiglio(QStringLiteral("StampaGiornaleFiglio.*"), env);
        figlio = figlioRiuscito(*processo);
        QTest::mouseClick(a->Command1, Qt::LeftButton);
    });
    Scelte s;
    s.definitiva = true;
    s.anteprima = true;
    stampa(s);
    EXPECT_TRUE(figlio);
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("La stampa definitiva non è stata memorizzata") });
    const RecPr dopo = segno();
    EXPECT_EQ(dopo.testo, QStringLiteral("20010430"));
    EXPECT_EQ(dopo.numero, 300);
}

// The other workstation of the test above: a final print to the end of April numbered from 297.
TEST(StampaGiornaleFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a journal print test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    gMascheraData = QStringLiteral("__/__/") + gAnnoLavoro;
    gOggi = QStringLiteral("15/06/") + gAnnoLavoro;
    gRighePagina = 65;
    RisponditoreProva risponditore;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    {
        STGC w;
        w.show();
        EXPECT_EQ(w.text3->Value(), 247);
        w.text1->setText(QStringLiteral("01/03/") + gAnnoLavoro);
        w.text2->setText(QStringLiteral("30/04/") + gAnnoLavoro);
        w.text3->setValue(297);
        w.Check1->setChecked(true);
        w.Command1_Click();
    }
    delete ANTEP::Caricata();
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << righe(risponditore.testi());
}

const QString kCambiate = QStringLiteral("Durante la stampa sono state registrate o modificate "
                                         "operazioni del periodo stampato, che la stampa non "
                                         "comprende");
const QString kNonMemorizzata = QStringLiteral("La stampa definitiva non è stata memorizzata");

// The pages' lines that carry the date ("dd/mm/yyyy") of a journal line.
int righeDel(const QList<QStringList>& pagine, const QString& data)
{
    int n = 0;
    for (const QStringList& p : pagine)
        for (const QString& r : p) n += r.mid(8, 10) == data ? 1 : 0;
    return n;
}

// Another workstation saves a registration of two lines while the final print of March walks the
// journal: it is told of the account of 20/03 the chart lacks, and before that box is answered
// the other workstation writes. A registration behind the walk is not printed, so the mark stays
// where it was and the user is told; one past the period changes nothing.
TEST_F(StampaGiornale, LeRegistrazioniSalvateDuranteLaLetturaNonFinisconoSottoIlSegno)
{
    const struct {
        const char* nome;
        const char* data;
        bool memorizzata;
        qint32 numero; // the last line number stored
    } casi[] = {
        { "dietro la lettura", "20010315", false, 246 },
        // Twelve registrations of two lines, the line of the unknown account and the two lines
        // of 15/03.
        { "dopo il periodo", "20010405", true, 246 + 24 + 1 + 2 },
    };
    marzo(12);
    RigaProva ignoto;
    ignoto.datareg = QStringLiteral("20010320");
    ignoto.numreg = QStringLiteral("50");
    ignoto.conto = QStringLiteral("00099");
    riga(ignoto);
    int altra = 900;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        segna(QStringLiteral("20010228"), 246);
        RigaProva p;
        p.datareg = QString::fromLatin1(c.data);
        p.numreg = QString::number(altra);
        p.conto = QStringLiteral("00050");
        p.dare = 7000;
        RigaProva q = p;
        q.conto = QStringLiteral("00051");
        q.dare = 0;
        q.avere = 7000;
        AltraPostazione altrove({ { ++altra, p }, { ++altra, q } });
        const qsizetype pdf = casa.pdf().size();
        stampa({ "0103", "3103", nullptr, true });
        EXPECT_TRUE(altrove.riuscita);
        EXPECT_EQ(casa.pdf().size(), pdf + 1) << "printed all the same";
        EXPECT_EQ(righeDel(pagine(), DataConBarre(DataDaArchivio(p.datareg))), 0);
        const RecPr dopo = segno();
        EXPECT_EQ(
            dopo.testo, c.memorizzata ? QStringLiteral("20010331") : QStringLiteral("20010228"));
        EXPECT_EQ(dopo.numero, c.numero);
        QStringList attesi { altrove.testi().value(0) };
        if (!c.memorizzata) attesi << kCambiate << kNonMemorizzata;
        EXPECT_EQ(altrove.testi(), attesi);
        EXPECT_TRUE(altrove.testi().value(0).endsWith(QStringLiteral("Posizione:  773")));
    }
}

// The other workstation is in the middle of saving a registration of 15/03 (its lines written in
// its unit, "mc" held) when the final print of March has reached the printer: the mark waits for
// "mc", then finds the registration the print does not hold, stays where it was and says why.
TEST_F(StampaGiornale, UnaRegistrazioneInCorsoAltroveFermaIlSegno)
{
    marzo(2);
    segna(QStringLiteral("20010228"), 246);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
    std::unique_ptr<QProcess> figlio;
    bool preso = false;
    ModaleProva m;
    m.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        ASSERT_NE(a, nullptr);
        figlio = avviaFiglio(QStringLiteral("StampaGiornaleRegistrazione.TieneMc"), env);
        preso = attendiRiga(figlio.get(), "PRESO");
        QTest::mouseClick(a->Command1, Qt::LeftButton);
    });
    Scelte s;
    s.definitiva = true;
    s.anteprima = true;
    stampa(s);
    ASSERT_TRUE(figlio);
    EXPECT_TRUE(preso);
    EXPECT_TRUE(figlioRiuscito(*figlio));
    EXPECT_EQ(righeDel(pagine(), QStringLiteral("15/03/2001")), 0);
    const RecPr dopo = segno();
    EXPECT_EQ(dopo.testo, QStringLiteral("20010228"));
    EXPECT_EQ(dopo.numero, 246);
    EXPECT_EQ(risponditore.testi(), (QStringList { kCambiate, kNonMemorizzata }));

    // Printed again, the journal holds it and the mark covers it.
    stampa({ "0103", "3103", nullptr, true });
    EXPECT_EQ(righeDel(pagine(), QStringLiteral("15/03/2001")), 2);
    EXPECT_EQ(segno().testo, QStringLiteral("20010331"));
    EXPECT_EQ(segno().numero, 246 + 6);
}

// The other workstation of the test above: a registration of two lines of 15/03 in a unit under
// "mc", committed a while after it says "PRESO".
TEST(StampaGiornaleRegistrazione, TieneMc)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a journal print test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    qint32 pr = 0, mc = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, pr), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, mc), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(vmx::BloccaRecord(pr, QStringLiteral("mc")), 0);
    RigaProva p;
    p.datareg = QStringLiteral("20010315");
    p.numreg = QStringLiteral("800");
    p.conto = QStringLiteral("00050");
    p.dare = 3000;
    ASSERT_EQ(VmxPut(mc, chiaveMc(801), RecordProva(p), 1), 0);
    p.conto = QStringLiteral("00051");
    p.dare = 0;
    p.avere = 3000;
    ASSERT_EQ(VmxPut(mc, chiaveMc(802), RecordProva(p), 1), 0);
    std::printf("PRESO\n");
    std::fflush(stdout);
    QThread::msleep(500);
    VmxUnlock(pr, QStringLiteral("mc"));
    ASSERT_EQ(vmx::FineTransazione(), 0);
    vmx::ChiudiTutto();
}

// Esc in "Dalla data:" closes the journal browse when it is open and leaves the print window
// open; otherwise it presses "&Annulla".
TEST_F(StampaGiornale, EscChiudeLaPrimaNota)
{
    menu::Clic(QStringLiteral("mb2"));
    ASSERT_NE(menu::Aperta(QStringLiteral("VMC")), nullptr);
    QPointer<STGC> w = apri();
    ASSERT_TRUE(w);
    w->text1->setFocus();
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::Aperta(QStringLiteral("VMC")), nullptr);
    ASSERT_FALSE(w.isNull());

    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace

namespace {

// An account that cannot be read is reported for its line, whose account column stays blank
// instead of showing the account of the line before.
TEST_F(StampaGiornale, ContoIlleggibileInBianco)
{
    RigaProva p;
    p.datareg = QStringLiteral("20010301");
    p.numreg = QStringLiteral("1");
    p.conto = QStringLiteral("00050");
    p.dare = 10;
    riga(p);
    p.conto = QStringLiteral("00099");
    p.dare = 0;
    p.avere = 10;
    riga(p);
    stampa({});
    const QStringList pagina = pagine().value(0);
    ASSERT_EQ(pagina.size(), 9 + 5 + 5);
    EXPECT_EQ(pagina.at(13), rigaB(QString(), QString(), QStringLiteral("10")));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(
        risponditore.ultimo().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  773")));
}

} // namespace

namespace {

// Records what "Dalla data:" shows as each box comes up.
class RisponditoreCampo : public RisponditoreProva {
public:
    explicit RisponditoreCampo(QPointer<STGC>& w)
        : m_w(w)
    {
    }
    int msgBox(const QString& prompt, int stile, const QString& titolo) override
    {
        visti << (m_w ? m_w->text1->Text() : QString());
        return RisponditoreProva::msgBox(prompt, stile, titolo);
    }
    QStringList visti;

private:
    QPointer<STGC>& m_w;
};

} // namespace

// A date typed in "Dalla data:", then a way back into the window that the field does not hear of
// as a leave on its own: its check still says the refusal before anything else runs, and the
// field then still shows the date typed, with the focus in it.
TEST_F(StampaGiornale, UnaDataRifiutataSiDiceAncheTornandoPerAltreVie)
{
    const QString rifiutata = QStringLiteral("31/04/2001");
    const struct {
        const char* nome;
        std::function<void(STGC*, MDIForm1&)> via;
    } vie[] = {
        // A press on "&Annulla" let go off it, then Tab, which wraps round into the field.
        { "annullamento lasciato, Tab",
            [](STGC* w, MDIForm1&) {
                QTest::mousePress(w->Command2, Qt::LeftButton);
                QTest::mouseRelease(w->Command2, Qt::LeftButton, {}, QPoint(-20, -20));
                ASSERT_EQ(QApplication::focusWidget(), w->Command2);
                QTest::keyClick(w->Command2, Qt::Key_Tab);
            } },
        // A menu of the main window opened and closed with one Esc, which leaves the menu bar in
        // its keyboard mode, then a click on "Alla data:".
        { "menu chiuso con un Esc, clic altrove",
            [](STGC* w, MDIForm1& principale) {
                QMenuBar* barra = principale.menuBar();
                ASSERT_FALSE(barra->actions().isEmpty());
                QTest::mouseClick(barra, Qt::LeftButton, {},
                    barra->actionGeometry(barra->actions().first()).center());
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, Qt::Key_Escape);
                ASSERT_EQ(QApplication::focusWidget(), barra);
                QTest::mouseClick(w->text2, Qt::LeftButton, {}, QPoint(4, w->text2->height() / 2));
            } },
    };
    for (const auto& via : vie) {
        SCOPED_TRACE(via.nome);
        QPointer<STGC> w = apri();
        ASSERT_TRUE(w);
        RisponditoreCampo r(w);
        ASSERT_EQ(QApplication::focusWidget(), w->text1);
        QTest::keyClicks(w->text1, QStringLiteral("3104"));
        ASSERT_EQ(w->text1->Text(), rifiutata);
        via.via(w, *principale);
        EXPECT_EQ(r.testi(), QStringList { QStringLiteral("La data inserita non è valida") });
        EXPECT_EQ(r.visti, QStringList { rifiutata }) << "the box judged the date typed";
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(w->text1->Text(), rifiutata);
        // Still refused: OK says so again and prints nothing.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(r.testi().size(), 2);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(w->text1->Text(), rifiutata);
        EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
        ASSERT_FALSE(w.isNull());
        w->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A date that OK itself refuses ("Alla data:" typed and not left) stays refused, on screen as
// typed: every press says so again, prints nothing and stores no mark, until a date is typed over
// it; then OK prints the period the screen shows.
TEST_F(StampaGiornale, UnaDataRifiutataDallOkRestaRifiutataAOgniPressione)
{
    marzo(1);
    segna(QStringLiteral("20010228"), 100);
    QPointer<STGC> w = apri();
    ASSERT_TRUE(w);
    RisponditoreProva r;
    imposta(w->Check1, true);
    imposta(w->Check2, false);
    QTest::mouseClick(w->text1, Qt::LeftButton, {}, QPoint(4, w->text1->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0103"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    QTest::keyClicks(w->text2, QStringLiteral("3113"));
    ASSERT_EQ(w->text2->Text(), QStringLiteral("31/13/2001"));

    // The click on OK makes the refusal; then every press, every way.
    std::vector<tastiera::Pressione> pressioni { { "primo clic",
        [&w] { QTest::mouseClick(w->Command1, Qt::LeftButton); } } };
    for (const tastiera::Pressione& p : tastiera::pressioni(w->Command1, true))
        pressioni.push_back(p);
    tastiera::rifiutatoAOgniPressione(
        pressioni, r, w->text2, QStringLiteral("La data inserita non è valida"), [&] {
            EXPECT_EQ(w->text2->Text(), QStringLiteral("31/13/2001"));
            EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
            EXPECT_EQ(segno().testo, QStringLiteral("20010228"));
            EXPECT_EQ(segno().numero, 100);
        });

    QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->text2, QStringLiteral("31032001"));
    ASSERT_EQ(w->text2->Text(), QStringLiteral("31/03/2001"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
    EXPECT_EQ(r.boxes().size(), qsizetype(pressioni.size()));
    EXPECT_EQ(segno().testo, QStringLiteral("20010331"));
    EXPECT_TRUE(pagine().value(0).contains(rigaA(101, "01/03/2001")));
}
