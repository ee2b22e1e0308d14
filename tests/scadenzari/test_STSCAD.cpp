/*
 * Drives the window that prints the due-date schedules by simulated keys and clicks, then compares
 * the text left on the printer surface line by line. The fixture first writes a few instalments
 * for customers' direct remittances, bank receipts and suppliers, and then builds the main window
 * from whose menu the print window opens. A typical test passes a schedule and a period to
 * `stampa`, which also checks whether the window went away, and reads the result back through
 * `pagine`. Expected pages start from `testa`, to which the test adds its lines, the rule and the
 * total. Later tests damage or lock an archive and expect a report with no printed text.
 */
#include "scadenzari/STSCAD.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "scadenzari.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The rule must match to the character: it opens the heading, closes it above the column titles,
// and stands again before the total.
const QString kRegola = QString(85, QChar(0xAF));
const QString kClienti
    = QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza ");
const QString kFornitori
    = QStringLiteral(" N. e data fatt.   Fornitore                            Importo  Scadenza ");

// Keeps the main window in an optional, because it has to be built after the archives are written
// and destroyed before the base fixture cleans up.
class StampaScadenze : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        // A fatal assertion in the base `SetUp` leaves that function alone, so without this check
        // the archives would be written on a broken set-up.
        if (HasFatalFailure()) return;
        // The page-break test below counts on these 65 lines: a different value moves the point
        // where the second page starts.
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        // The values run key, invoice number, invoice date, account, amount, due date, settlement
        // date. Each row serves a case: 2 and 3 share a due date, 3 has amount 0, 4 is already
        // settled, and 5 names account 00099, whose name is expected to print blank.
        scrivi(Scadenzario::Sd,
            {
                { "00000001", "100001", "20010110", "00060", 100000, "20010531" },
                { "00000002", "100002", "20010110", "00061", 1234567, "20010615" },
                { "00000003", "12", "20010110", "00060", 0, "20010615" },
                { "00000004", "100004", "20010110", "00060", 300000, "20010630", "20010620" },
                { "00000005", "100005", "20010110", "00099", 5000, "20010701" },
            });
        // This receipt is settled on its due date and still has to be printed, unlike settled rows
        // of the other two schedules.
        scrivi(Scadenzario::St,
            { { "00000001", "7", "20010115", "00061", 80000, "20010620", "20010620" } });
        // Supplier rows carry a type after the settlement date. The second is settled, so a
        // whole-year print shows the first alone.
        scrivi(Scadenzario::Sf,
            {
                { "00000001", "9", "20010201", "00062", 50000, "20010701", "", "rb" },
                { "00000002", "10", "20010201", "00063", 70000, "20010702", "20010702", "rd" },
            });
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // The form holding the printer surface goes before the main window, so pages of one test
        // are not counted in the next. Deleting a null pointer does nothing, which covers a test
        // that never loaded it.
        delete ANTEP::Caricata();
        // Windows closed with `deleteLater` wait for an event loop that is not running here;
        // flushing these events destroys them while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principale.reset();
        rDataz = RecDataz();
        ScadenzeProva::TearDown();
    }

    // Returns null when the menu entry opened no such window or the widget has another type, so
    // callers assert on the result before using it.
    STSCAD* apri()
    {
        menu::Clic(QStringLiteral("ss4"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("STSCAD"));
        if (!sotto) return nullptr;
        // Opening a child window can change what is active, and the focus checks of the tests hold
        // only inside an active window.
        mostraAttiva(&*principale);
        return qobject_cast<STSCAD*>(sotto->widget());
    }
    // Four digits are enough, since the box supplies the year: "0106" gives 01/06/2001.
    static void digita(CampoData* campo, const QString& cifre)
    {
        campo->setFocus();
        QTest::keyClicks(campo, cifre);
    }
    // Types the two dates, ticks nothing, and presses Enter in the end box. A print whose read
    // failed (`letta` false) keeps the window with its period for another try.
    void stampa(Scadenzario s, const QString& dal, const QString& al, bool letta = true)
    {
        // QPointer turns null when the window is destroyed, which is how the end of this helper
        // tells an unloaded window from one that stayed.
        QPointer<STSCAD> w = apri();
        ASSERT_TRUE(w);
        (s == Scadenzario::Sd          ? w->Option1
                : s == Scadenzario::St ? w->Option2
                                       : w->Option3)
            ->setChecked(true);
        digita(w->TEXT1, dal);
        digita(w->text2, al);
        QTest::keyClick(w->Check1, Qt::Key_Tab);
        // Taken after both boxes were filled, so it can be compared with what a failed print
        // leaves in them.
        const QString periodo = w->TEXT1->Text() + w->text2->Text();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (letta) {
            EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
            return;
        }
        ASSERT_FALSE(w.isNull()) << "the window closed on a failed read";
        EXPECT_EQ(w->TEXT1->Text() + w->text2->Text(), periodo);
        // The window that stayed is closed by way of its MDI frame and flushed, so the next `apri`
        // starts from a new one.
        w->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Page numbers start at 1. With nothing printed the count is 0 and the list comes back empty.
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }
    // Builds the five heading lines. The date takes 16 characters and the gap 10, so the title
    // starts at column 26, the offset a test below cuts at. The date is a constant: the program's
    // day must be 15/06/2001 when it prints.
    static QStringList testa(const char* titolo, const QString& colonne, int pagina = 1)
    {
        return { kRegola,
            QStringLiteral("Data: 15/06/2001") + QString(10, QLatin1Char(' '))
                + QString::fromLatin1(titolo) + QString(15, QLatin1Char(' '))
                + QStringLiteral("Pag. ") + QLatin1Char(' ') + QString::number(pagina),
            QStringLiteral("ROSSI MARIO S.P.A."), kRegola, colonne };
    }

    std::optional<MDIForm1> principale;
};

} // namespace

// Start and end on one day: the instalments of that day, the one of amount 0 blank.
TEST_F(StampaScadenze, UnGiornoSolo)
{
    // The period includes both its ends, otherwise equal dates would select nothing.
    stampa(Scadenzario::Sd, QStringLiteral("1506"), QStringLiteral("1506"));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 1);
    QStringList attese = testa("SCADENZARIO CLIENTI RIMESSE DIRETTE", kClienti);
    // Invoice 100002 comes before 12 although its account number is higher: rows with equal due
    // dates are expected in key order here. The row of amount 0 keeps its place and adds nothing
    // to the total.
    attese << QStringLiteral("100002 10/01/2001  Bianchi Srl                        1.234.567  "
                             "15/06/2001")
           << QStringLiteral("12     10/01/2001  Rossi Spa                                     "
                             "15/06/2001")
           << kRegola << QStringLiteral("Totale importo: 1.234.567");
    EXPECT_EQ(p.at(0), attese);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Settled instalments are left out, except bank receipts; a missing party prints blank.
TEST_F(StampaScadenze, SaldateEscluseTranneRicevute)
{
    stampa(Scadenzario::Sd, QStringLiteral("0101"), QStringLiteral("3112"));
    QStringList p = pagine().value(0);
    // Five heading lines, four instalments, then the rule and the total; the settled row 100004 is
    // the one missing.
    ASSERT_EQ(p.size(), 5 + 4 + 2);
    EXPECT_TRUE(
        p.at(8).startsWith(QStringLiteral("100005 10/01/2001  ") + QString(30, QLatin1Char(' '))));
    // 100.000 + 1.234.567 + 0 + 5.000 = 1.339.567, so the row without a party name still counts in
    // the total.
    EXPECT_EQ(p.last(), QStringLiteral("Totale importo: 1.339.567"));

    stampa(Scadenzario::St, QStringLiteral("0101"), QStringLiteral("3112"));
    p = pagine().value(0);
    ASSERT_EQ(p.size(), 5 + 1 + 2);
    // Skips the 26 characters of date and gap and compares the title with the page number.
    EXPECT_EQ(p.at(1).mid(26),
        QStringLiteral("SCADENZARIO CLIENTI RICEVUTE BANCARIE               Pag.  1"));
    EXPECT_EQ(p.last(), QStringLiteral("Totale importo: 80.000"));

    // Supplier 10 is settled and drops out; the remaining line ends with its type, which customer
    // lines do not have.
    stampa(Scadenzario::Sf, QStringLiteral("0101"), QStringLiteral("3112"));
    p = pagine().value(0);
    QStringList attese = testa("SCADENZARIO FORNITORI", kFornitori);
    attese << QStringLiteral("9      01/02/2001  Verdi Snc                             50.000  "
                             "01/07/2001 rb")
           << kRegola << QStringLiteral("Totale importo: 50.000");
    EXPECT_EQ(p, attese);
}

// The last direct remittance falls due on 01/07/2001, so a period from 1 August finds none. A page
// is printed all the same, with heading and rule, and the total has no figure after its label.
TEST_F(StampaScadenze, NienteNelPeriodo)
{
    stampa(Scadenzario::Sd, QStringLiteral("0108"), QStringLiteral("3112"));
    QStringList attese = testa("SCADENZARIO CLIENTI RIMESSE DIRETTE", kClienti);
    attese << kRegola << QStringLiteral("Totale importo: ");
    EXPECT_EQ(pagine(), QList<QStringList> { attese });
}

// 61 instalments fill a page of 65 lines; the rule and the total then stand on a page alone.
TEST_F(StampaScadenze, PaginaPienaERigaDelTotaleDaSola)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::sf), 0, 3, h), 0);
    // Keys run from 00000100 to 00000160, clear of the two supplier rows already in the archive.
    for (int i = 0; i < 61; ++i) {
        RecSf r;
        r.nfatt = QString::number(i + 1);
        r.dfatt = QStringLiteral("20010101");
        r.fornitore = QStringLiteral("00062");
        r.importo = 1000;
        r.dscad = QStringLiteral("20010801");
        // The account and due date joined, here 0006220010801, are stored in the record itself, so
        // they have to be set together with the two fields they come from.
        r.contoscad = r.fornitore + r.dscad;
        r.tipo = QStringLiteral("rd");
        ASSERT_EQ(VmxPut(h, QStringLiteral("%1").arg(i + 100, 8, 10, QLatin1Char('0')), r, 0), 0);
    }
    VmxClose(h);
    // A period of 1 August alone leaves out the fixture's own supplier rows, due on 1 and 2 July.
    stampa(Scadenzario::Sf, QStringLiteral("0108"), QStringLiteral("0108"));
    const QList<QStringList> p = pagine();
    ASSERT_EQ(p.size(), 2);
    // The first page ends with a rule of its own after the 61 instalments; the second repeats the
    // heading as page 2 and adds rule and total, 61 x 1.000 = 61.000.
    EXPECT_EQ(p.at(0).size(), 5 + 61 + 1);
    EXPECT_EQ(p.at(0).at(5),
        QStringLiteral("1      01/01/2001  Verdi Snc                              1.000  "
                       "01/08/2001 rd"));
    EXPECT_EQ(p.at(0).last(), kRegola);
    QStringList seconda = testa("SCADENZARIO FORNITORI", kFornitori, 2);
    seconda << kRegola << QStringLiteral("Totale importo: 61.000");
    EXPECT_EQ(p.at(1), seconda);
}

TEST_F(StampaScadenze, DateRifiutate)
{
    QPointer<STSCAD> w = apri();
    ASSERT_TRUE(w);
    // Both dates exist, but 30 June comes after 1 June, so the refusal is about their order. It
    // must leave the focus in the end box.
    digita(w->TEXT1, QStringLiteral("3006"));
    digita(w->text2, QStringLiteral("0106"));
    QTest::keyClick(w->text2, Qt::Key_Return);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La data finale è minore della data iniziale"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_FALSE(w.isNull());

    // The start box entered again shows its mask; Enter there checks it and prints nothing.
    w->TEXT1->setFocus();
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    QTest::keyClick(w->TEXT1, Qt::Key_Return);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("La data inserita non è valida"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(ANTEP::Istanza().vsPrinter->NumeroPagine(), 0);
}

// An end date OK itself refuses, typed and not left, stays refused at every press: the same box
// each time, the focus back in the end box, nothing printed, until a date is typed there; then OK
// prints the period.
TEST_F(StampaScadenze, UnaDataRifiutataDallOkRestaRifiutata)
{
    // 31 May is a real date that lies before the start of 1 June, while 31 June does not exist:
    // the two refusals have different messages.
    const struct {
        const char* al;
        const char* messaggio;
    } casi[] = {
        { "3105", "La data finale è minore della data iniziale" },
        { "3106", "La data inserita non è valida" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.al);
        QPointer<STSCAD> w = apri();
        ASSERT_TRUE(w);
        // The click lands near the left edge of the box, where the first digit belongs, as a
        // user's click would.
        QTest::mouseClick(w->TEXT1, Qt::LeftButton, {}, QPoint(4, w->TEXT1->height() / 2));
        QTest::keyClicks(w->TEXT1, QStringLiteral("0106"));
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->text2);
        QTest::keyClicks(w->text2, QLatin1String(c.al));
        // A page of its own on the surface: a print would start another document.
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        vs.Azione(VsPrinter::InizioDoc);
        vs.RigaTesto(QStringLiteral("prima"));

        // Checked along with the refusals: the start date must survive them, and the page holding
        // "prima" must still be there, which proves that no document was started.
        tastiera::rifiutatoAOgniPressione(tastiera::pressioni(w->Command1, true), risponditore,
            w->text2, QString::fromUtf8(c.messaggio), [&] {
                EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/06/2001"));
                EXPECT_EQ(vs.TestoPagina(1), QStringList { QStringLiteral("prima") });
            });

        // Typed without moving the focus, because the refusal has to have left it in the end box.
        QTest::keyClicks(w->text2, QStringLiteral("3006"));
        const qsizetype prima = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window unloads after the print";
        EXPECT_EQ(risponditore.boxes().size(), prima);
        const QList<QStringList> p = pagine();
        ASSERT_EQ(p.size(), 1);
        // From 1 to 30 June the row of 15 June belongs on the page and the one of 31 May does not,
        // so the corrected period was used.
        EXPECT_TRUE(p[0].join('\n').contains(QStringLiteral("Bianchi Srl")));
        EXPECT_FALSE(p[0].join('\n').contains(QStringLiteral("31/05/2001")));
    }
}

// A damaged page in the middle of a schedule: its scan has not reached the end. The report names
// the schedule, and nothing is printed nor shown; for each schedule, straight and through the
// preview.
TEST_F(StampaScadenze, UnaPaginaRovinataNonStampaNulla)
{
    ModaleProva modali; // a preview shown would fail the test
    const struct {
        Scadenzario s;
        const char* archivio;
        bool anteprima;
    } casi[] = {
        { Scadenzario::Sd, "scad. clienti rd", false },
        { Scadenzario::St, "scad. clienti rb", true },
        { Scadenzario::Sf, "scad. fornitori", false },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.archivio);
        molte(c.s, 300);
        // The case proves something only if a page was really damaged, hence the stop when the
        // result is not above 0.
        ASSERT_GT(rovinaFoglia(archivio(c.s)), 0);
        // The responder keeps the boxes of earlier rounds, so the ones of this round are those
        // after this count.
        const qsizetype boxes = risponditore.boxes().size();
        QPointer<STSCAD> w = apri();
        ASSERT_TRUE(w);
        QRadioButton* scelta = c.s == Scadenzario::Sd ? w->Option1
            : c.s == Scadenzario::St                  ? w->Option2
                                                      : w->Option3;
        scelta->setFocus();
        QTest::keyClick(scelta, Qt::Key_Space);
        digita(w->TEXT1, QStringLiteral("0101"));
        digita(w->text2, QStringLiteral("3112"));
        QTest::keyClick(w->text2, Qt::Key_Tab);
        if (c.anteprima) QTest::keyClick(w->Check1, Qt::Key_Space);
        const QString periodo = w->TEXT1->Text() + w->text2->Text();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window stays with its period for another try.
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->TEXT1->Text() + w->text2->Text(), periodo);
        w->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(modali.finestre().isEmpty());
        // Accepts both no pages at all and pages without text; what must not appear is a partly
        // printed schedule.
        for (const QStringList& p : pagine())
            EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
        const QList<BoxRegistrato> mostrati = risponditore.boxes().mid(boxes);
        ASSERT_FALSE(mostrati.isEmpty());
        const BoxRegistrato& rapporto = mostrati.last();
        EXPECT_EQ(rapporto.titolo, QStringLiteral("Errore durante operazione sugli archivi"));
        EXPECT_TRUE(rapporto.prompt.startsWith(QStringLiteral("Errore:  14")));
        EXPECT_TRUE(rapporto.prompt.contains(QStringLiteral("Operazione: lettura dati")));
        EXPECT_TRUE(
            rapporto.prompt.contains(QStringLiteral("Archivio: ") + QLatin1String(c.archivio)))
            << rapporto.prompt.toStdString();
    }
}

// The chart held by another workstation longer than the program waits: the parties' names cannot
// be read, so each print tells it once and prints nothing, no line with a blank name.
TEST_F(StampaScadenze, UnPianoTenutoNonStampaNulla)
{
    ModaleProva modali;
    // Shortens the wait on a busy archive, so the test need not sit through the program's normal
    // one.
    vmx::prova::AttesaOccupato(100);
    // The exclusive transaction keeps other connections from reading the chart until `lascia` ends
    // it.
    Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
    for (const Scadenzario s : { Scadenzario::Sd, Scadenzario::Sf }) {
        SCOPED_TRACE(int(s));
        // A new responder for each round: the list compared below must hold the one report of this
        // print.
        RisponditoreProva r;
        stampa(s, QStringLiteral("0101"), QStringLiteral("3112"), false);
        EXPECT_EQ(SegnalazioniArchivio(r),
            QStringList { QStringLiteral("lettura dati/piano conti/2244") });
        for (const QStringList& p : pagine())
            EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
    }
    EXPECT_TRUE(modali.finestre().isEmpty());
    // The lock is released and the test settings are cleared before the fixture's clean-up, so
    // neither reaches the next test.
    altra.lascia();
    vmx::prova::Azzera();
}
