/*
 * Tests the search for customers and suppliers by pattern, and the opening of a card from its
 * result. The fixture writes three customers and one supplier, then shows the main window. A
 * search is driven by focus: entering the text field empties the list, and leaving it with Tab
 * reads the chart and fills the list again. A double click on a row then opens the card, VISCLI
 * for a customer and visforn for the supplier. The last test holds the archive locked to see what
 * a failed read leaves on the screen.
 */
#include "archivio/catalogo.h"
#include "conti/TROVA.h"
#include "conti/VISCLI.h"
#include "conti/piano.h"
#include "conti/visforn.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "support/azienda.h"
#include "support/risponditore.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

namespace {

// Names, second lines, addresses and cities overlap on purpose: "Milano" is a city for 00051 and
// 00053 and part of an address for 00052, and "Rossi" is a name for 00051 and a second line for
// 00054.
class Trova : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        const QString m1 = QStringLiteral("00001"), c5 = QStringLiteral("00005");
        const QString m2 = QStringLiteral("00002"), c6 = QStringLiteral("00006");
        parte("00051", vocePiano("Rossi Spa", "c", m1, c5, "Milano"), "di Mario Rossi", "Via Po 1");
        parte("00052", vocePiano("Bianchi Srl", "c", m1, c5, "Roma"), "", "Via Milano 7");
        parte("00053", vocePiano("Verdi Snc", "f", m2, c6, "Milano"), "", "Corso Como 3");
        parte("00054", vocePiano("Neri e figli", "c", m1, c5, "Torino"), "Rossi ex", "Via Roma 10");
        mostraAttiva(&principale);
    }
    void TearDown() override
    {
        // The windows are closed and their deletions flushed first, while the company set up by
        // the base class is still in place.
        principale.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gNomeTrovato.clear();
        AziendaScelta::TearDown();
    }
    // Takes the record by value, so the two fields are added to a copy before it is written.
    static void parte(const char* numero, RecPc r, const char* ragsoc2, const char* indirizzo)
    {
        r.ragsoc2 = QString::fromUtf8(ragsoc2);
        r.indirizzo = QString::fromUtf8(indirizzo);
        scriviVoce(QLatin1String(numero), r);
    }
    TROVA* apri()
    {
        menu::MostraFinestra(QStringLiteral("TROVA"));
        // Looks the window up after the menu call; null means it didn't open, which is why the
        // tests assert on the result first.
        QMdiSubWindow* s = menu::Aperta(QStringLiteral("TROVA"));
        return s ? qobject_cast<TROVA*>(s->widget()) : nullptr;
    }
    // Types the pattern and leaves the field for the list.
    static QStringList cerca(TROVA* w, const QString& modello)
    {
        // Must come before setText: gaining the focus empties the list, so rows of an earlier
        // search can't be counted again.
        w->text1->setFocus();
        w->text1->setText(modello);
        QTest::keyClick(w->text1, Qt::Key_Tab);
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out.append(w->List1->item(i)->text());
        return out;
    }
    static QString riga(const char* nome, const char* indirizzo, const char* citta)
    {
        return TROVA::Riga(QLatin1String(nome), QLatin1String(indirizzo), QLatin1String(citta));
    }

    MDIForm1 principale;
};

} // namespace

TEST_F(Trova, ModelliSuNomeSecondaRigaIndirizzoECitta)
{
    TROVA* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ricerca cliente/fornitore"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(w->Label2->text(),
        QStringLiteral("Ragione sociale                Indirizzo                      Città"));

    const QString rossi = riga("Rossi Spa", "Via Po 1", "Milano");
    const QString bianchi = riga("Bianchi Srl", "Via Milano 7", "Roma");
    const QString neri = riga("Neri e figli", "Via Roma 10", "Torino");
    // The three texts add up to 9 + 8 + 6 = 23 characters; the other 65 are fill.
    EXPECT_EQ(rossi.size(), 88);
    struct Caso {
        const char* modello;
        QStringList righe;
    };
    // A pattern must match the whole of one field, without regard to case: "ross" finds nothing,
    // "*ROSS*" does. A # stands for one digit, so "via roma ##" fits "Via Roma 10", and [!p] for
    // one character other than p. Rossi Spa matches "*ROSS*" by name and by second line but has
    // one row. The rows follow the entry numbers, not the alphabet.
    const Caso casi[] = {
        { "milano", { rossi } }, // the supplier in Milano is not a customer
        { "*milano*", { rossi, bianchi } }, // the city of one, the address of the other
        { "ross", {} }, // part of a name, no wildcard
        { "*ROSS*", { rossi, neri } }, // neri by its second line, listed once
        { "via roma ##", { neri } },
        { "[a-c]*", { bianchi } },
        { "[!p]ilano", { rossi } },
        { "?ERI E FIGLI", { neri } },
        { "[ross", {} }, // an unreadable pattern lists nothing
        { "nessuno", {} },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modello);
        EXPECT_EQ(cerca(w, QLatin1String(c.modello)), c.righe);
    }
    // Finding nothing is no error, and neither is an unreadable pattern: no message and no beep.
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_F(Trova, FornitoriEListaSvuotataDalleOpzioni)
{
    TROVA* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cerca(w, QStringLiteral("*")).size(), 3);
    // Changing the option empties the list at once, so customers can't stay on show while
    // suppliers are selected.
    w->Option2->click();
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(cerca(w, QStringLiteral("milano")),
        QStringList({ riga("Verdi Snc", "Corso Como 3", "Milano") }));
    // Entering the field empties the list.
    w->List1->setFocus();
    // The focus was moved to the list just before because a field that already has it gets no new
    // focus event, and nothing would be emptied.
    w->text1->setFocus();
    EXPECT_EQ(w->List1->count(), 0);
    // An empty field searches nothing.
    EXPECT_EQ(cerca(w, QString()), QStringList());
}

TEST_F(Trova, IlDoppioClicApreLaSchedaGiusta)
{
    TROVA* w = apri();
    ASSERT_NE(w, nullptr);
    cerca(w, QStringLiteral("*"));
    // The rectangle is in the coordinates of the viewport, so the events go there and not to the
    // list widget. A row must exist at that index.
    const auto doppioClic = [w](int riga) {
        const QRect r = w->List1->visualItemRect(w->List1->item(riga));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
    };
    const auto scheda = [](const char* nome) -> VisioneScheda* {
        QMdiSubWindow* s = menu::Aperta(QLatin1String(nome));
        return s ? qobject_cast<VisioneScheda*>(s->widget()) : nullptr;
    };
    doppioClic(1); // Bianchi Srl
    VisioneScheda* c = scheda("VISCLI");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Label1->text(), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(c->Label8->text(), QStringLiteral("Roma"));
    // The global must be empty once the card is up, so that no name is left over for a later
    // opening.
    EXPECT_EQ(gNomeTrovato, QString());

    // Another customer while the card is open: the card is loaded anew.
    doppioClic(0);
    // Looked up again, as the pointer from the first card may no longer be good once the card has
    // been loaded anew.
    c = scheda("VISCLI");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Label1->text(), QStringLiteral("Rossi Spa"));
    int schede = 0;
    for (QMdiSubWindow* s : principale.area()->subWindowList())
        schede += s->widget()->objectName() == QLatin1String("VISCLI");
    // The second customer takes the place of the first: one card of this kind, with the search
    // window still open beside it.
    EXPECT_EQ(schede, 1);
    EXPECT_NE(menu::Aperta(QStringLiteral("TROVA")), nullptr);

    w->Option2->click();
    // The option has just emptied the list, so a new search is needed before row 0 exists; it is
    // then the supplier.
    cerca(w, QStringLiteral("verdi*"));
    doppioClic(0);
    VisioneScheda* f = scheda("visforn");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Verdi Snc"));
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The chart held by another workstation beyond the wait as the pattern is left: the failed read is
// told once, nothing is listed, and the pattern keeps the focus as typed; once the chart is free,
// Tab searches again.
TEST_F(Trova, UnPianoTenutoTieneIlModello)
{
    TROVA* w = apri();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), w->text1);
    QTest::keyClicks(w->text1, QStringLiteral("*milano*"));
    // Set before the lock is taken, so that it governs the read made by the Tab below.
    vmx::prova::AttesaOccupato(100);
    {
        // The exclusive transaction lasts as long as this object. The Tab must be pressed inside
        // the block to meet the lock, and the block must end before the second Tab can find the
        // chart free.
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        QTest::keyClick(w->text1, Qt::Key_Tab);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList(QStringLiteral("lettura dati/piano conti/3163")));
    EXPECT_EQ(w->List1->count(), 0);
    ASSERT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(w->text1->text(), QStringLiteral("*milano*"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    // The messages add up over the test, so a count still at 1 means the second search raised
    // none.
    EXPECT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
    EXPECT_EQ(w->List1->count(), 2);
    // After a search that worked the focus moves on to the list; after the failed one it had
    // stayed in the field.
    EXPECT_EQ(QApplication::focusWidget(), w->List1);
}
