/*
 * Runs the journal's balance check through its window and compares the message boxes, beeps and
 * progress bar with what each journal should give. The tests write lines with linea, open the
 * window from the menu with apri, press Command1 and read what the test responder recorded. The
 * check adds up debit less credit by registration date, so the expected messages name days, not
 * registrations. Other tests make a read fail, damage the archive, hold a lock or write from a
 * second workstation, and expect no message of success after a failure. The window closes itself
 * through a deferred deletion, so its controls must be read before the posted events are sent.
 */
#include "primanota/giornale/VERPN.h"

#include "giornale_prova.h"
#include "shell/menu.h"
#include "support/tenuta.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kFatto = QStringLiteral("Operazione effettuata");

// The helpers are public because the lambdas in the case table call them through a Verifica
// pointer, which protected access from the derived test class would refuse.
class Verifica : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, not this one; without
        // the test the accounts would be written on a failed setup.
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Banca"));
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
    }

public:
    // Goes through the menu entry as a user would. The result is null when the window did not open
    // or holds another type, so callers assert on it; a function that returns a value cannot use
    // ASSERT itself.
    VERPN* apri()
    {
        menu::Clic(QStringLiteral("mb7"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("VERPN"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        return sotto ? qobject_cast<VERPN*>(sotto->widget()) : nullptr;
    }
    // Writes a single line on account 00050. Unless numreg is given, the lines all belong to
    // registration 1, so a journal can be out of balance at will.
    void linea(const QString& datareg, double dare, double avere,
        const QString& numreg = QStringLiteral("1"))
    {
        RigaProva p;
        p.datareg = datareg;
        p.numreg = numreg;
        p.conto = QStringLiteral("00050");
        p.dare = dare;
        p.avere = avere;
        riga(p);
    }

    // A line taken away, as a cancelled registration leaves its number unused.
    void togli(int n) { ASSERT_EQ(VmxDelete(hMcProva, chiaveMc(n)), 0); }

    // An empty journal and its counter at 0.
    void svuota()
    {
        RecMc r;
        QString valore, chiave;
        QStringList chiavi;
        ASSERT_EQ(VmxBOF(hMcProva, 0), 0);
        while (VmxGet(hMcProva, 0, 2, QString(), valore, chiave, r) == 0) chiavi << chiave;
        // The keys are gathered first and deleted afterwards, so that the walk never has to step
        // on from a record just removed.
        for (const QString& k : chiavi) ASSERT_EQ(VmxDelete(hMcProva, k), 0);
        numero = 0;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), RecPr(), 0), 0);
    }

    // Built with the fixture, before SetUp runs, and alive until the test ends, so the menu has
    // its main window whenever apri is called.
    MDIForm1 principale;
};

} // namespace

TEST_F(Verifica, GiornaliEMessaggi)
{
    // The recorded sequence mixes beeps and texts in order, so each imbalance is expected as a
    // beep followed by its message, while the closing message comes without one.
    const QString b = RisponditoreProva::kBeep;
    const struct {
        const char* nome;
        std::function<void(Verifica*)> giornale;
        QStringList attesi;
    } casi[] = {
        { "vuoto", [](Verifica*) {}, { kFatto } },
        { "in pari",
            [](Verifica* t) {
                t->linea(QStringLiteral("20010203"), 1500, 0);
                t->linea(QStringLiteral("20010203"), 0, 1500);
                // The credit comes first here: the day stands at -7 halfway and at 0 once its
                // second line is added. No message is due, so a day may be judged only when
                // complete.
                t->linea(QStringLiteral("20010204"), 0, 7);
                t->linea(QStringLiteral("20010204"), 7, 0);
            },
            { kFatto } },
        { "dare e avere in eccesso",
            [](Verifica* t) {
                // The third gives 1500 - 0 = 1500, the fifth 0 - 1500 = -1500, the sixth 10 - 10 =
                // 0 and stays silent. A negative amount puts its minus where a positive one has a
                // space, hence "di-1500".
                t->linea(QStringLiteral("20010203"), 1500, 0);
                t->linea(QStringLiteral("20010205"), 0, 1500);
                t->linea(QStringLiteral("20010206"), 10, 10);
            },
            { b, QStringLiteral("Sbilancio di 1500 il giorno 03/02/2001"), b,
                QStringLiteral("Sbilancio di-1500 il giorno 05/02/2001"), kFatto } },
        { "tre giorni, l'ultimo dopo la lettura",
            [](Verifica* t) {
                t->linea(QStringLiteral("20010110"), 1, 0);
                t->linea(QStringLiteral("20010301"), 2, 0);
                // No later date follows to mark the end of this day, so its total of -3 has to be
                // reported after the last line is read.
                t->linea(QStringLiteral("20011231"), 0, 3);
            },
            { b, QStringLiteral("Sbilancio di 1 il giorno 10/01/2001"), b,
                QStringLiteral("Sbilancio di 2 il giorno 01/03/2001"), b,
                QStringLiteral("Sbilancio di-3 il giorno 31/12/2001"), kFatto } },
        { "due registrazioni che si compensano",
            [](Verifica* t) {
                // Registration 1 is out by 100 and registration 2 by -100, but the day sums to 0:
                // balance is checked by date and not by registration.
                t->linea(QStringLiteral("20010203"), 100, 0, QStringLiteral("1"));
                t->linea(QStringLiteral("20010203"), 0, 100, QStringLiteral("2"));
            },
            { kFatto } },
        // The lines come in date order and the counter may stand above the last line left:
        // the bar ends full all the same.
        { "le ultime due righe annullate",
            [](Verifica* t) {
                for (int giorno = 1; giorno <= 5; ++giorno) {
                    const QString data = QStringLiteral("2001020%1").arg(giorno);
                    t->linea(data, 100, 0);
                    t->linea(data, 0, 100);
                }
                t->togli(9);
                t->togli(10);
            },
            { kFatto } },
        { "le righe più alte hanno le date più vecchie",
            [](Verifica* t) {
                t->linea(QStringLiteral("20010301"), 7, 0);
                t->linea(QStringLiteral("20010301"), 0, 7);
                t->linea(QStringLiteral("20010110"), 5, 0);
                t->linea(QStringLiteral("20010110"), 0, 5);
            },
            { kFatto } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new responder for each case starts with nothing recorded, so the expected list can be
        // compared with the whole sequence.
        RisponditoreProva r;
        svuota();
        c.giornale(this);
        QPointer<VERPN> w = apri();
        ASSERT_FALSE(w.isNull());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(r.sequenza(), c.attesi);
        // Read while the window still exists: the click has closed it, but its deletion waits for
        // the posted events below.
        EXPECT_EQ(w->ProgressBar1->value(), w->ProgressBar1->maximum()) << "the whole journal read";
        for (const BoxRegistrato& box : r.boxes())
            EXPECT_EQ(box.titolo,
                box.prompt == kFatto ? QStringLiteral("Zelvo") : QStringLiteral("ATTENZIONE"));
        // Deferred deletions do not happen by themselves without an event loop. Once they are
        // sent, the QPointer turns null, which proves that the check closed its own window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(Verifica, ConfrontoEsattoSenzaArrotondamenti)
{
    // In doubles 0.1 + 0.2 - 0.3 leaves about 5.55e-17, not 0. The check reports it because it
    // compares without rounding; only the first digits are matched, and the success message still
    // follows.
    linea(QStringLiteral("20010203"), 0.1, 0);
    linea(QStringLiteral("20010203"), 0.2, 0);
    linea(QStringLiteral("20010203"), 0, 0.3);
    VERPN* w = apri();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(risponditore.testi().size(), 2);
    EXPECT_TRUE(
        risponditore.testi()[0].startsWith(QStringLiteral("Sbilancio di .0000000000000000555")))
        << risponditore.testi()[0].toStdString();
    EXPECT_TRUE(risponditore.testi()[0].endsWith(QStringLiteral(" il giorno 03/02/2001")));
    EXPECT_EQ(risponditore.testi()[1], kFatto);
}

TEST_F(Verifica, BarraDiAvanzamento)
{
    // Counter 0: the bar keeps 0 to 100.
    {
        QPointer<VERPN> w = apri();
        ASSERT_FALSE(w.isNull());
        w->Command1_Click();
        EXPECT_EQ(w->ProgressBar1->maximum(), 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Lines numbered above the counter keep the bar at its maximum.
    linea(QStringLiteral("20010203"), 1, 0);
    linea(QStringLiteral("20010203"), 0, 1);
    linea(QStringLiteral("20010204"), 0, 0);
    RecPr c;
    c.numero = 2;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), c, 0), 0);
    QPointer<VERPN> w = apri();
    ASSERT_FALSE(w.isNull());
    w->Command1_Click();
    EXPECT_EQ(w->ProgressBar1->maximum(), 2);
    EXPECT_EQ(w->ProgressBar1->value(), 2);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("04/02/2001"));
    // The fixture's responder recorded both runs, the empty journal's and this one, hence the
    // message twice.
    EXPECT_EQ(risponditore.testi(), QStringList({ kFatto, kFatto }));
}

// The journal is read in batches: the second one fails, amid a day whose lines it would end.
TEST_F(Verifica, LetturaFallita)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    // Even passes credit 1 and odd ones debit 1, so the 1100 lines sum to 0. The 5 on the next day
    // would be reported if the check went on past the failed read.
    for (int i = 0; i < 1100; ++i) linea(QStringLiteral("20010203"), i % 2, (i + 1) % 2);
    linea(QStringLiteral("20010204"), 5, 0);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VERPN* w = apri();
    ASSERT_NE(w, nullptr);
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("mc"), 14, 1);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QString cr(QLatin1Char('\r'));
    // The list is compared whole: after the disk error there may be neither an imbalance from a
    // half-read day nor the success message.
    EXPECT_EQ(risponditore.testi(),
        QStringList({ QStringLiteral("ERRORE DISCO"),
            QStringLiteral("Errore:  14") + cr + QStringLiteral("Operazione: lettura dati") + cr
                + QStringLiteral("Archivio: mov. contabili") + cr
                + QStringLiteral("Posizione:  1280") }));
}

// Another workstation writes two lines while the first imbalance is on the screen: the line dated
// where the check has yet to go is counted, the one dated behind it is not.
TEST_F(Verifica, RigheScritteNelFrattempo)
{
    linea(QStringLiteral("20010203"), 100, 0);
    linea(QStringLiteral("20010205"), 50, 0);
    linea(QStringLiteral("20010205"), 0, 50);
    linea(QStringLiteral("20010210"), 1, 0);
    linea(QStringLiteral("20010210"), 0, 1);
    const auto scritta = [](const char* data, double dare) {
        RigaProva p;
        p.datareg = QLatin1String(data);
        p.numreg = QStringLiteral("9");
        p.conto = QStringLiteral("00050");
        p.dare = dare;
        return p;
    };
    // Numbers 6 and 7 follow the five lines above. To know that 03/02 is over, the check has
    // already read a line of 05/02, so 04/02 lies behind it and its 1000 is missed; 06/02 is still
    // ahead and its 7 is reported.
    AltraPostazione altrove({ { 6, scritta("20010204", 1000) }, { 7, scritta("20010206", 7) } });
    QPointer<VERPN> w = apri();
    ASSERT_FALSE(w.isNull());
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Without this, a missing message for 04/02 could simply mean that the lines were never
    // written.
    EXPECT_TRUE(altrove.riuscita);
    EXPECT_EQ(altrove.testi(),
        QStringList({ QStringLiteral("Sbilancio di 100 il giorno 03/02/2001"),
            QStringLiteral("Sbilancio di 7 il giorno 06/02/2001"), kFatto }));
}

TEST_F(Verifica, UnGiornaleCheNonSiApreNonEVerificato)
{
    linea(QStringLiteral("20010203"), 1, 0);
    const QString file = nomeArchivio(catalogo::mc) + QStringLiteral(".isd");
    struct Caso {
        const char* nome;
        std::function<void()> danno;
        const char* codice;
    };
    const Caso casi[] = {
        { "a folder in its place", [&] { ASSERT_TRUE(QDir().mkdir(file)); }, " 3" },
        { "a file that is no archive",
            [&] {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'x'));
            },
            " 14" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The fixture holds the journal open, so its handle is closed before the archive is
        // deleted and replaced by the damage.
        VmxClose(hMcProva);
        ASSERT_EQ(VmxKill(nomeArchivio(catalogo::mc)), 0);
        QDir().rmdir(file);
        c.danno();
        QPointer<VERPN> w = apri();
        ASSERT_FALSE(w.isNull());
        // Both cases share the fixture's responder; the count taken here leaves out the messages
        // of the case before.
        const qsizetype prima = risponditore.testi().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QStringList testi = risponditore.testi().mid(prima);
        ASSERT_FALSE(testi.isEmpty());
        EXPECT_TRUE(testi.last().startsWith(QStringLiteral("Errore: ") + QLatin1String(c.codice)))
            << testi.last().toStdString();
        EXPECT_FALSE(testi.contains(kFatto)) << "a failure is not reported as success";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        // One call removes a file and the other an empty folder, so the pair clears away whichever
        // damage the case made.
        QFile::remove(file);
        QDir().rmdir(file);
        // A sound, empty journal is created and opened again on the same handle, which the next
        // case begins by closing.
        ASSERT_EQ(VmxCreate(nomeArchivio(catalogo::mc), catalogo::mc.lunghezzaChiave, 0, 0, 0,
                      QLatin1String(catalogo::mc.spec)),
            0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMcProva), 0);
    }
}

// The counters held by another workstation longer than the program waits: the journal's counter
// cannot be read, which is told once; the check does not start and says nothing of success.
TEST_F(Verifica, UnContatoreTenutoNonEVerificato)
{
    linea(QStringLiteral("20010203"), 1, 0);
    QPointer<VERPN> w = apri();
    ASSERT_FALSE(w.isNull());
    vmx::prova::AttesaOccupato(100);
    {
        // The lock lasts as long as this block: it covers the click and is released before the
        // waiting time is reset.
        Tenuta altra(nomeArchivio(catalogo::pr), "BEGIN EXCLUSIVE");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/progressivi/1281") });
    EXPECT_FALSE(risponditore.testi().contains(kFatto));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(Verifica, AnnullaChiudeSenzaVerificare)
{
    // A single debit of 1 is out of balance, so a check that ran would have shown a box; no box at
    // all proves that Escape closed the window without one.
    linea(QStringLiteral("20010203"), 1, 0);
    QPointer<VERPN> w = apri();
    ASSERT_FALSE(w.isNull());
    QTest::keyClick(w->Command1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
