/*
 * Tests the tree window of the chart of accounts as a user meets it, opened from a menu action in
 * a real main window. apri builds that main window on first use and hands back the open tree
 * window; albero flattens its tree into indented lines, which the tests compare with
 * kNuovaAzienda, the tree of a company with no entries of its own. Entries a test adds must be
 * written before apri, since an open window does not read the chart again.
 */
#include "conti/LISTAPC.h"
#include "conti/piano.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/azienda.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

namespace {

class StrutturaPiano : public AziendaScelta {
protected:
    void TearDown() override
    {
        // The main window goes first, and with it the windows it holds; the posted deletes are
        // then run by hand, as no event loop does it here, so nothing outlives the base class's
        // teardown.
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AziendaScelta::TearDown();
    }

    // Opens the window from the main window's toolbar button.
    LISTAPC* apri()
    {
        // A second call in the same test reuses the main window, so triggering the action again
        // shows whether an open tree window is brought back or a second one is made.
        if (!principale) {
            principale.emplace();
            mostraAttiva(&*principale);
        }
        menu::Voce(QStringLiteral("P20"))->trigger();
        QMdiSubWindow* s = menu::Aperta(QStringLiteral("LISTAPC"));
        return s ? qobject_cast<LISTAPC*>(s->widget()) : nullptr;
    }

    // The tree as indented lines, every node whether expanded or not.
    static void righe(const QTreeWidgetItem* nodo, int livello, QStringList& out)
    {
        out << QString(2 * livello, QLatin1Char(' ')) + nodo->text(0);
        for (int i = 0; i < nodo->childCount(); ++i) righe(nodo->child(i), livello + 1, out);
    }
    static QStringList albero(const LISTAPC* w)
    {
        QStringList out;
        for (int i = 0; i < w->TreeView1->topLevelItemCount(); ++i)
            righe(w->TreeView1->topLevelItem(i), 0, out);
        return out;
    }

    std::optional<MDIForm1> principale;
};

const QStringList kNuovaAzienda = {
    "Piano dei conti",
    "  Mastri patrimoniali",
    "    Crediti",
    "      Crediti clienti",
    "      Portafoglio effetti",
    "        Crediti clienti ric. bancarie",
    "    Debiti",
    "      Agenti",
    "      Debiti verso fornitori",
    "      Imposta Valore Aggiunto",
    "        Iva acquisti",
    "        Iva corrispettivi",
    "        Iva indetraibile",
    "        Iva vendite",
    "  Mastri economici",
    "    Costi",
    "      Costi diversi",
    "        Abbuoni su vendite",
    "    Ricavi",
    "      Ricavi diversi",
    "        Abbuoni su acquisti",
    "        Rivalsa spese bollo",
    "        Rivalsa spese imballo",
    "        Rivalsa spese trasporto",
    "        Rivalsa spese varie",
};

} // namespace

TEST_F(StrutturaPiano, UnaNuovaAziendaDaIlSuoAlberoChiuso)
{
    LISTAPC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Struttura piano dei conti"));
    EXPECT_EQ(albero(w), kNuovaAzienda);
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* radice = w->TreeView1->topLevelItem(0);
    EXPECT_FALSE(radice->isExpanded()) << "the root shows alone";
    // Keys are an x and the account's code: a mastro has its five digits alone, a conto has
    // mastro, conto and five zeros, as in 00001 00021 00000.
    EXPECT_EQ(w->Nodo(QStringLiteral("x00001"))->text(0), QStringLiteral("Crediti"));
    EXPECT_EQ(w->Nodo(QStringLiteral("x000010002100000"))->text(0),
        QStringLiteral("Portafoglio effetti"));
    EXPECT_EQ(w->Nodo(QStringLiteral("x000020000600000"))->childCount(), 0)
        << "suppliers are not in the tree";
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // Expanding keeps the two groups in their order and the rest alphabetical.
    w->TreeView1->expandAll();
    EXPECT_EQ(albero(w), kNuovaAzienda);
    // Mastri patrimoniali stands before Mastri economici, against the alphabet, so the root does
    // not count as sorted, while Costi and Ricavi below economico do.
    EXPECT_FALSE(LISTAPC::Ordinato(radice));
    EXPECT_TRUE(LISTAPC::Ordinato(w->Nodo(QStringLiteral("economico"))));
}

TEST_F(StrutturaPiano, ClientiFornitoriAgentiEVociSenzaPadreRestanoFuori)
{
    scriviVoce("00051", vocePiano("Rossi Mario", "c", "00001", "00005"));
    scriviVoce("00052", vocePiano("Verdi Luigi", "f", "00002", "00006"));
    scriviVoce("00053", vocePiano("Neri Agente", "ag", "00002", "00007"));
    // With no natura this mastro belongs to neither group, and the conto and sottoconto written
    // under it drop out with it.
    RecPc senzaNatura = vocePiano("Mastro anomalo", "m", "00054");
    senzaNatura.natura.clear();
    scriviVoce("00054", senzaNatura);
    scriviVoce("00055", vocePiano("Conto anomalo", "cc", "00054", "00055"));
    scriviVoce("00056", vocePiano("Sottoconto anomalo", "s", "00054", "00055"));
    scriviVoce("00057", vocePiano("Conto orfano", "cc", "00099", "00057"));
    // These three have a parent in the chart and must appear, which shows that the entries above
    // are left out for their own reasons.
    scriviVoce("00058", vocePiano("Acconti", "cc", "00002", "00058"));
    scriviVoce("00059", vocePiano("Anticipi", "s", "00002", "00058"));
    scriviVoce("00060", vocePiano("Aaa iva", "s", "00002", "00008"));

    LISTAPC* w = apri();
    ASSERT_NE(w, nullptr);
    QStringList atteso = kNuovaAzienda;
    const qsizetype agenti = atteso.indexOf(QStringLiteral("      Agenti"));
    // Both lines go in at the index of Agenti, so the child is inserted first and its parent then
    // pushes it down: Acconti, Anticipi, Agenti.
    atteso.insert(agenti, QStringLiteral("        Anticipi"));
    atteso.insert(agenti, QStringLiteral("      Acconti"));
    atteso.insert(
        atteso.indexOf(QStringLiteral("        Iva acquisti")), QStringLiteral("        Aaa iva"));
    EXPECT_EQ(albero(w), atteso);
}

// A read that fails is told, and the chart read in part is not shown as the whole of it.
TEST_F(StrutturaPiano, UnaLetturaFallitaLasciaLAlberoVuoto)
{
    // Ten reads for the two scans of the mastri, then the conti: the third read of theirs fails.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14, 12);
    LISTAPC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/3159") });
}

TEST_F(StrutturaPiano, UnClicCopiaIlTestoEIlPulsanteRiportaLaStessaFinestra)
{
    LISTAPC* w = apri();
    ASSERT_NE(w, nullptr);
    QTreeWidget* t = w->TreeView1;
    // A node under a collapsed root has no valid rectangle to click.
    t->topLevelItem(0)->setExpanded(true);
    QTreeWidgetItem* economici = w->Nodo(QStringLiteral("economico"));
    QApplication::clipboard()->setText(QStringLiteral("altro"));
    const QRect r = t->visualItemRect(economici);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Mastri economici"));

    // The tree is not read again: an entry written meanwhile shows only in a new window.
    scriviVoce("00051", vocePiano("Nuovo conto", "cc", "00001", "00051"));
    EXPECT_EQ(apri(), w);
    EXPECT_EQ(albero(w), kNuovaAzienda);
    menu::Aperta(QStringLiteral("LISTAPC"))->close();
    // Running the deferred deletes finishes off the closed window, so the next apri has to build a
    // new one that reads the chart again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LISTAPC* nuova = apri();
    EXPECT_TRUE(albero(nuova).contains(QStringLiteral("      Nuovo conto")));
}
