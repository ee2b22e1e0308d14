#include "registri.h"

#include "archivio/stampati.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"
#include "primanota/archivi.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QClipboard>
#include <QLabel>
#include <QPrinter>

#include <iostream>

namespace {

class StampaDefinitiva : public RegistriIva {
protected:
    static void segna(const QString& chiave, const char* mese)
    {
        RecPr r;
        r.testo = QString::fromLatin1(mese);
        ASSERT_EQ(VmxPut(hPr, chiave, r, 0), 0);
    }
    static QString segnato(const QString& chiave) { return contatore(chiave).testo; }
};

enum class Strada {
    Diretta,
    StampaFallita, // the PDF file cannot be written
    PdfAnnullato, // preview, "S&tampante", the PDF printer's file dialog cancelled
    AnteprimaStampa,
    AnteprimaAnnulla,
    ArchivioGuasto, // the register archive does not open
    LetturaGuasta, // the register's scan ends on a failure
};

const QString kNonMemorizzata = QStringLiteral("La stampa definitiva non è stata memorizzata");

} // namespace

// Stored month, month asked and the road the document takes → the month afterwards and the last
// box shown; for both registers, on register 2.
TEST_F(StampaDefinitiva, MeseMemorizzatoSoloPerUnaStampaRiuscita)
{
    const QString giaStampato
        = QStringLiteral("Il registro è già stato stampato in definitiva fino al mese di Maggio");
    const struct {
        const char* nome;
        const char* prima;
        int mese;
        Strada strada;
        const char* dopo;
        QString box; // how the last box shown begins; empty: none
        bool chiusa; // the window closed
    } casi[] = {
        { "prima stampa", "", 3, Strada::Diretta, "03", {}, true },
        { "avanti", "02", 3, Strada::Diretta, "03", {}, true },
        { "ristampa", "03", 3, Strada::Diretta, "03", {}, true },
        { "indietro", "05", 3, Strada::Diretta, "05", giaStampato, false },
        { "stampa fallita", "02", 3, Strada::StampaFallita, "02",
            QStringLiteral("Impossibile scrivere il file "), true },
        { "anteprima stampata", "02", 3, Strada::AnteprimaStampa, "03", {}, true },
        { "anteprima annullata", "02", 3, Strada::AnteprimaAnnulla, "02", {}, true },
        { "file non scelto", "02", 3, Strada::PdfAnnullato, "02", {}, true },
        // A register not read whole keeps its window for another try.
        { "archivio guasto", "02", 3, Strada::ArchivioGuasto, "02", kNonMemorizzata, false },
        { "lettura guasta", "02", 3, Strada::LetturaGuasta, "02", kNonMemorizzata, false },
    };
    for (bool acquisti : { false, true }) {
        const QString chiave = acquisti ? QStringLiteral("regia2") : QStringLiteral("regiv2");
        const QString archivio = acquisti ? QStringLiteral("ia") : QStringLiteral("iv");
        scrivi(acquisti,
            { { "2", "03", "00001", acquisti ? "00070" : "00060", 1000, "20", " 20", 200 } });
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(acquisti ? "acquisti " : "vendite ") + c.nome);
            segna(chiave, c.prima);
            const int pdfPrima = int(casa->pdf().size());
            RisponditoreProva r;
            ModaleProva m;
            bool anteprima = false;
            switch (c.strada) {
            case Strada::AnteprimaStampa:
            case Strada::AnteprimaAnnulla:
                anteprima = true;
                m.quandoAperta([c](QWidget* f) {
                    auto* a = qobject_cast<ANTEP*>(f);
                    ASSERT_NE(a, nullptr);
                    QTest::mouseClick(
                        c.strada == Strada::AnteprimaStampa ? a->Command1 : a->Command3,
                        Qt::LeftButton);
                });
                break;
            case Strada::PdfAnnullato:
                anteprima = true;
                m.sceglieStampante(true, [](QPrinter* p) { p->setOutputFileName(QString()); });
                m.sceglieFile(std::nullopt);
                m.quandoAperta([](QWidget* f) {
                    auto* a = qobject_cast<ANTEP*>(f);
                    ASSERT_NE(a, nullptr);
                    QTest::mouseClick(a->Command2, Qt::LeftButton);
                });
                break;
            case Strada::ArchivioGuasto:
                vmx::prova::Fallisci(vmx::Chiamata::Open, archivio, 14);
                break;
            case Strada::LetturaGuasta:
                vmx::prova::Fallisci(vmx::Chiamata::Get, archivio, 14, 1);
                break;
            case Strada::StampaFallita:
                qputenv("HOME", (casa->percorso() + QStringLiteral("/manca")).toUtf8());
                break;
            case Strada::Diretta:
                break;
            }
            Scelte s;
            s.registro = QStringLiteral("2");
            s.mese = c.mese;
            s.definitiva = true;
            s.anteprima = anteprima;
            EXPECT_EQ(stampa(acquisti, s), c.chiusa);
            vmx::prova::Azzera();
            qputenv("HOME", casa->percorso().toUtf8());
            EXPECT_EQ(segnato(chiave), QString::fromLatin1(c.dopo));
            if (c.box.isEmpty()) {
                for (const BoxRegistrato& b : r.boxes()) ADD_FAILURE() << b.prompt.toStdString();
            } else {
                EXPECT_TRUE(r.ultimo().prompt.startsWith(c.box)) << r.ultimo().prompt.toStdString();
                EXPECT_EQ(r.ultimo().stile, 48);
                EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore"));
            }
            // A register not read whole is neither printed nor shown.
            const bool suCarta = c.strada == Strada::Diretta || c.strada == Strada::AnteprimaStampa;
            EXPECT_EQ(int(casa->pdf().size()) - pdfPrima, c.chiusa && suCarta ? 1 : 0);
            if (!c.chiusa) ChiudiFinestra(apri(acquisti));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A damaged page in the middle of the register: the scan that meets it has not reached the
// register's end. The report names the register, nothing is printed nor shown, and the month is
// not stored; for a direct print and through the preview.
TEST_F(StampaDefinitiva, UnaPaginaDelRegistroRovinataNonStampaNulla)
{
    for (const bool acquisti : { false, true }) {
        SCOPED_TRACE(acquisti ? "acquisti" : "vendite");
        QList<QByteArray> numeri;
        for (int i = 1; i <= 200; ++i) numeri << QByteArray::number(i).rightJustified(5, '0');
        QList<LineaIva> righe;
        for (const QByteArray& n : std::as_const(numeri))
            righe.append(
                { "2", "03", n.constData(), acquisti ? "00070" : "00060", 1000, "20", " 20", 200 });
        scrivi(acquisti, righe);
        const QString chiave = acquisti ? QStringLiteral("regia2") : QStringLiteral("regiv2");
        segna(chiave, "02");
        ASSERT_GT(rovinaFoglia(acquisti ? catalogo::ia : catalogo::iv), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        RisponditoreProva r;
        ModaleProva m; // a preview shown would fail the test
        Scelte s;
        s.registro = QStringLiteral("2");
        s.definitiva = true;
        s.anteprima = acquisti;
        EXPECT_FALSE(stampa(acquisti, s)) << "the window stays for another try";
        ChiudiFinestra(apri(acquisti));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(segnato(chiave), QStringLiteral("02"));
        EXPECT_TRUE(casa->pdf().isEmpty());
        EXPECT_TRUE(m.finestre().isEmpty());
        for (const QStringList& p : pagine())
            EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
        QStringList rapporti;
        for (const BoxRegistrato& b : r.boxes())
            if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
                rapporti << b.prompt;
        ASSERT_EQ(rapporti.size(), 1) << r.testi().join('\n').toStdString();
        EXPECT_TRUE(rapporti[0].startsWith(QStringLiteral("Errore:  14")));
        EXPECT_TRUE(rapporti[0].contains(QStringLiteral("Operazione: lettura dati")));
        EXPECT_TRUE(rapporti[0].contains(acquisti ? QStringLiteral("Archivio: iva acquisti")
                                                  : QStringLiteral("Archivio: iva vendite")));
        ASSERT_GE(r.boxes().size(), 2);
        EXPECT_EQ(r.boxes()[r.boxes().size() - 2].prompt, rapporti[0]);
        EXPECT_EQ(r.ultimo().prompt, kNonMemorizzata);
    }
}

// From the keyboard as the window opens: "2" typed at once replaces the register proposed, the
// months reached by Tab and the arrows, the final print ticked with Space, Enter for OK. Register
// 2 is printed and only its month is stored.
TEST_F(StampaDefinitiva, IlRegistroBattutoAllAperturaEQuelloStampato)
{
    // The month ticked at opening is where Tab enters the months.
    orologio::Imposta(QDateTime(QDate(2001, 1, 15), QTime(10, 0)));
    const struct {
        const char* voce;
        const char* nome;
        const char* contatore; // nullptr: no final print
        QString titolo;
    } casi[] = {
        { "me3", "STRIV", "regiv", titolo(false, "Aprile", "2").first() },
        { "me4", "STRIA", "regia", titolo(true, "Aprile", "2").first() },
        { "me13", "STRIC", nullptr,
            sp(17) + QStringLiteral("REGISTRO IVA CORRISPETTIVI  2 Mese: Aprile  Anno: 2001") },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString contatore = QString::fromLatin1(c.contatore);
        if (c.contatore) segna(contatore + QLatin1Char('1'), "02");
        QPointer<StampaRegistroIva> w
            = apriDa(QString::fromLatin1(c.voce), QString::fromLatin1(c.nome));
        ASSERT_TRUE(w);
        ASSERT_EQ(tastiera::fuoco(), w->Text1);
        tastiera::scrivi(QStringLiteral("2"));
        EXPECT_EQ(w->Text1->text(), QStringLiteral("2"));
        tastiera::tab();
        for (int i = 0; i < 3; ++i) tastiera::tasto(Qt::Key_Down);
        tastiera::tasto(Qt::Key_Space);
        EXPECT_TRUE(w->mese[4]->isChecked());
        if (c.contatore) {
            tastiera::tabFino(w->Check1);
            tastiera::tasto(Qt::Key_Space);
        }
        tastiera::invio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        const QList<QStringList> stampate = pagine();
        ASSERT_FALSE(stampate.isEmpty());
        EXPECT_EQ(stampate.first().value(1), c.titolo);
        if (c.contatore) {
            EXPECT_EQ(segnato(contatore + QLatin1Char('1')), QStringLiteral("02"));
            EXPECT_EQ(segnato(contatore + QLatin1Char('2')), QStringLiteral("04"));
        }
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
    }
}

// From the keyboard, in June: Tab enters the months at "Giugno", two Ups choose April; the final
// print of April is stored for the register in the box.
TEST_F(StampaDefinitiva, MeseSceltoDallaTastiera)
{
    using namespace tastiera;
    for (bool acquisti : { false, true }) {
        SCOPED_TRACE(acquisti ? "acquisti" : "vendite");
        scrivi(acquisti,
            { { "1", "04", "00001", acquisti ? "00070" : "00060", 1000, "20", " 20", 200 } });
        QPointer<StampaRegistroIva> w = apri(acquisti);
        ASSERT_TRUE(w);
        ASSERT_EQ(fuoco(), w->Text1);
        tab();
        EXPECT_EQ(fuoco(), w->mese[6]);
        tasto(Qt::Key_Up);
        tasto(Qt::Key_Up);
        EXPECT_EQ(fuoco(), w->mese[4]);
        EXPECT_TRUE(w->mese[4]->isChecked());
        tab();
        EXPECT_EQ(fuoco(), w->Check1);
        tasto(Qt::Key_Space);
        invio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(segnato(acquisti ? QStringLiteral("regia1") : QStringLiteral("regiv1")),
            QStringLiteral("04"));
        ASSERT_FALSE(pagine().isEmpty());
        EXPECT_TRUE(pagine().at(0).contains(titolo(acquisti, "Aprile").at(0)));
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
    }
}

// From the keyboard: the final print ticked, then the register field emptied and Enter, which
// presses OK without leaving it. The register is printed as it stands, empty: no line of register
// 1, and no month stored, neither register 1's nor one under no register.
TEST_F(StampaDefinitiva, InvioColRegistroVuotoNonStampaNeMemorizzaIlRegistroUno)
{
    using namespace tastiera;
    orologio::Imposta(QDateTime(QDate(2001, 3, 15), QTime(10, 0)));
    for (bool acquisti : { false, true }) {
        SCOPED_TRACE(acquisti ? "acquisti" : "vendite");
        const QString contatore = acquisti ? QStringLiteral("regia") : QStringLiteral("regiv");
        scrivi(acquisti,
            { { "1", "03", "00001", acquisti ? "00070" : "00060", 1000, "20", " 20", 200 } });
        segna(contatore + QLatin1Char('1'), "02");
        const auto contatori = [] {
            QStringList out;
            for (const auto& [k, r] : records<RecPr>(catalogo::pr))
                out << k + QLatin1Char('|') + r.testo;
            return out;
        };
        const QStringList prima = contatori();
        QPointer<StampaRegistroIva> w = apri(acquisti);
        ASSERT_TRUE(w);
        ASSERT_EQ(fuoco(), w->Text1);
        tabFino(w->Check1);
        tasto(Qt::Key_Space);
        ASSERT_TRUE(w->Check1->isChecked());
        for (int i = 0; i < 5 && fuoco() != w->Text1; ++i) tasto(Qt::Key_Backtab);
        ASSERT_EQ(fuoco(), w->Text1);
        tasto(Qt::Key_Backspace);
        ASSERT_TRUE(w->Text1->text().isEmpty());
        invio();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        const QList<QStringList> stampate = pagine();
        ASSERT_FALSE(stampate.isEmpty());
        EXPECT_EQ(stampate.at(0).value(1), titolo(acquisti, "Marzo", "").first());
        const QString parte = acquisti ? QStringLiteral("Beta Snc") : QStringLiteral("Alfa Srl");
        for (const QStringList& pagina : stampate)
            for (const QString& riga : pagina)
                EXPECT_FALSE(riga.contains(parte)) << riga.toStdString();
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(segnato(contatore + QLatin1Char('1')), QStringLiteral("02"));
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
    }
}

// A counter that cannot be read refuses the final print before anything is printed.
TEST_F(StampaDefinitiva, ContatoreIlleggibile)
{
    QPointer<StampaRegistroIva> w = apri(false);
    ASSERT_TRUE(w);
    w->mese[3]->setChecked(true);
    w->Check1->setChecked(true);
    // Every read fails: the register field's own read as the focus leaves it is told, and the
    // press goes no further, so OK's read is not made to be told again.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14, 0, 0);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    vmx::prova::Azzera();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/progressivi/806") });
    EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
    EXPECT_TRUE(casa->pdf().isEmpty());
    EXPECT_EQ(segnato(QStringLiteral("regiv1")), QString());
}

// The purchase register's mark is what the purchase entry windows warn against, for that register
// only.
TEST_F(StampaDefinitiva, IlMeseStampatoAvvisaLeRegistrazioniDiAcquisto)
{
    Scelte s;
    s.registro = QStringLiteral("2");
    s.definitiva = true;
    ASSERT_TRUE(stampa(true, s));
    EXPECT_EQ(segnato(QStringLiteral("regia2")), QStringLiteral("03"));
    EXPECT_EQ(segnato(QStringLiteral("regiv2")), QString());

    gChiaveProtocollo = QStringLiteral("prot2");
    RisponditoreProva r;
    ControllaRegistroAcquisti(QStringLiteral("15/03/2001"));
    ASSERT_EQ(r.boxes().size(), 1);
    EXPECT_EQ(r.ultimo().prompt,
        QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo"));
    ControllaRegistroAcquisti(QStringLiteral("01/04/2001"));
    gChiaveProtocollo = QStringLiteral("prot1");
    ControllaRegistroAcquisti(QStringLiteral("15/03/2001"));
    EXPECT_EQ(r.boxes().size(), 1);
}

// The register field: one digit 1 to 9, empty becomes "1" when left; the last month printed of
// the register shown; the current month ticked.
TEST_F(StampaDefinitiva, CampoRegistroEUltimoMeseStampato)
{
    segna(QStringLiteral("regiv1"), "02");
    segna(QStringLiteral("regiv3"), "11");
    QPointer<StampaRegistroIva> w = apri(false);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa registro iva vendite"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Febbraio"));
    EXPECT_TRUE(w->mese[6]->isChecked());
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());

    w->Check1->setFocus();
    w->Text1->setFocus();
    EXPECT_EQ(w->Text1->selectedText(), QStringLiteral("1"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QTest::keyClicks(w->Text1, QStringLiteral("a0"));
    EXPECT_EQ(risponditore.beeps(), 2);
    QTest::keyClicks(w->Text1, QStringLiteral("34"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("3"));
    // Nor can a paste put anything else there.
    w->Text1->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("x"));
    w->Text1->paste();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("3"));
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Novembre"));

    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Febbraio"));

    // A counter that cannot be read shows no month.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(w->Label2->text(), QString());
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  806")));

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(casa->pdf().isEmpty());
}

// Two workstations: B stores April while A's March preview is open; A's store then finds the
// register already past March, keeps April and says so.
TEST_F(StampaDefinitiva, DueStazioni)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
    env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
    ModaleProva m;
    bool figlioBene = false;
    m.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        ASSERT_NE(a, nullptr);
        auto figlio = avviaFiglio(QStringLiteral("RegistriIvaFiglio.*"), env);
        figlioBene = figlioRiuscito(*figlio);
        QTest::mouseClick(a->Command1, Qt::LeftButton);
    });
    Scelte s;
    s.registro = QStringLiteral("2");
    s.definitiva = true;
    s.anteprima = true;
    ASSERT_TRUE(stampa(true, s));
    EXPECT_TRUE(figlioBene);
    EXPECT_EQ(segnato(QStringLiteral("regia2")), QStringLiteral("04"));
    EXPECT_EQ(risponditore.ultimo().prompt, kNonMemorizzata);
    EXPECT_EQ(casa->pdf().size(), 1) << "A's register was printed all the same";
}

const QString kCambiate = QStringLiteral("Durante la stampa sono state registrate o modificate "
                                         "operazioni del periodo stampato, che la stampa non "
                                         "comprende");

// Another workstation saves a register line while the final print's preview is open. A line of
// the register and month printed is not in the print: the month is not stored and the user is
// told why. A line of another month or register leaves the print whole.
TEST_F(StampaDefinitiva, UnaRigaRegistrataAltroveDuranteLaStampa)
{
    const struct {
        const char* nome;
        const char* registro;
        const char* mese;
        bool memorizzato;
    } casi[] = {
        { "stesso registro e mese", "2", "03", false },
        { "altro mese", "2", "04", true },
        { "altro registro", "3", "03", true },
    };
    for (const bool acquisti : { false, true }) {
        int numero = 1;
        const QString contatore = acquisti ? QStringLiteral("regia2") : QStringLiteral("regiv2");
        scrivi(acquisti,
            { { "2", "03", "00001", acquisti ? "00070" : "00060", 1000, "20", " 20", 200 } });
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(acquisti ? "acquisti " : "vendite ") + c.nome);
            segna(contatore, "02");
            RisponditoreProva r;
            ModaleProva m;
            bool scritta = false;
            m.quandoAperta([&](QWidget* f) {
                auto* a = qobject_cast<ANTEP*>(f);
                ASSERT_NE(a, nullptr);
                QProcessEnvironment env;
                env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
                env.insert(QStringLiteral("ZELVO_FIGLIO_ANNO"), gAnnoLavoro);
                env.insert(QStringLiteral("ZELVO_FIGLIO_ARCHIVIO"),
                    acquisti ? QStringLiteral("ia") : QStringLiteral("iv"));
                env.insert(QStringLiteral("ZELVO_FIGLIO_REGISTRO"), QLatin1String(c.registro));
                env.insert(QStringLiteral("ZELVO_FIGLIO_MESE"), QLatin1String(c.mese));
                env.insert(QStringLiteral("ZELVO_FIGLIO_NUMERO"), QString::number(++numero));
                auto figlio = avviaFiglio(QStringLiteral("RigaIvaAltrove.Scrive"), env);
                scritta = figlioRiuscito(*figlio);
                QTest::mouseClick(a->Command1, Qt::LeftButton);
            });
            Scelte s;
            s.registro = QStringLiteral("2");
            s.definitiva = true;
            s.anteprima = true;
            EXPECT_TRUE(stampa(acquisti, s));
            EXPECT_TRUE(scritta);
            EXPECT_EQ(
                segnato(contatore), c.memorizzato ? QStringLiteral("03") : QStringLiteral("02"));
            EXPECT_EQ(r.testi(),
                c.memorizzato ? QStringList() : (QStringList { kCambiate, kNonMemorizzata }));
        }
    }
}

// The other workstation of the register and settlement tests: one line of 1000 at 20% (200) into
// the sales or purchase register, with the register, month and number given.
TEST(RigaIvaAltrove, Scrive)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as another workstation of a VAT test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    const bool acquisti = qEnvironmentVariable("ZELVO_FIGLIO_ARCHIVIO") == QLatin1String("ia");
    const QString registro = qEnvironmentVariable("ZELVO_FIGLIO_REGISTRO");
    const QString mese = qEnvironmentVariable("ZELVO_FIGLIO_MESE");
    const QString numero = qEnvironmentVariable("ZELVO_FIGLIO_NUMERO").rightJustified(5, '0');
    const QString chiave = QStringLiteral("9") + numero.rightJustified(7, '0');
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(acquisti ? catalogo::ia : catalogo::iv), 0, 3, h), 0);
    if (acquisti) {
        RecIa r;
        r.mese = mese;
        r.protocollo = numero;
        r.numdoc = QStringLiteral("77");
        r.datadoc = QStringLiteral("10/") + mese + QStringLiteral("/") + gAnnoLavoro;
        r.fornitore = QStringLiteral("00070");
        r.imponibile = 1000;
        r.codiva = QStringLiteral("20");
        r.aliquota = QStringLiteral(" 20");
        r.importoiva = 200;
        r.registro = registro;
        r.regprot = registro + numero;
        r.datareg = r.datadoc;
        ASSERT_EQ(VmxPut(h, chiave, r, 1), 0);
    } else {
        RecIv r;
        r.mese = mese;
        r.numdoc = numero;
        r.datadoc = QStringLiteral("10/") + mese + QStringLiteral("/") + gAnnoLavoro;
        r.cliente = QStringLiteral("00060");
        r.imponibile = 1000;
        r.codiva = QStringLiteral("20");
        r.aliquota = QStringLiteral(" 20");
        r.importoiva = 200;
        r.registro = registro;
        r.regnum = registro + numero;
        r.datareg = r.datadoc;
        ASSERT_EQ(VmxPut(h, chiave, r, 1), 0);
    }
    vmx::ChiudiTutto();
}

// Workstation B of the test above: a direct final print of April, purchase register 2.
TEST(RegistriIvaFiglio, StampaAprile)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a register test";
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = qEnvironmentVariable("ZELVO_FIGLIO_ANNO");
    gRighePagina = 65;
    RisponditoreProva risponditore;
    CasaProvvisoria casa;
    const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio",
        "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
    for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
    QPointer<STRIA> w = new STRIA;
    w->show();
    w->Text1->setText(QStringLiteral("2"));
    w->mese[4]->setChecked(true);
    w->Check1->setChecked(true);
    w->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    RecPr r;
    QString valore, chiave;
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("regia2"), valore, chiave, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("04"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    delete ANTEP::Caricata();
    vmx::ChiudiTutto();
}
