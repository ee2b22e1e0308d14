/*
 * Exercises SCELTA, where Combo1 lists the companies, Combo2 the years of the selected one and
 * Command1 confirms. Building the window already reads the registry and the www file; confirming
 * sets gCodAzienda, gAnnoLavoro, the date globals and the status panes and opens the ct, pc and pr
 * archives. The fixture fills that shared state with marker values, so a refused confirmation can
 * be shown to have changed nothing. Injected failures, registry locks, child processes and
 * interrupted restores then provoke the refusals. Handles opened by a confirmation are closed by
 * hand where a test goes on to another choice that checks them.
 */
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "support/chiusura.h"
#include "support/figlio.h"
#include "support/tenuta.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Gives the texts in list order, so one comparison covers content, sorting and duplicates.
QStringList voci(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

const QString kNonAperti = QStringLiteral("Archivi azienda non aperti");
const QString kNoWww = QStringLiteral("Non è stato trovato il file www");
// Ends with a space because the reason for the refusal is appended to it; rifiutata() joins the
// two.
const QString kOriginali = QStringLiteral(
    "L'azienda non può essere aperta: alcuni archivi originali, messi da parte da un ripristino "
    "non riuscito, non sono ancora stati rimessi al loro posto. ");

} // namespace

// The company choice as the start-up and the menu show it: dataz open, no year archive open.
class SceltaAzienda : public ProvaShell {
protected:
    void SetUp() override
    {
        ProvaShell::SetUp();
        gPercorsoDati = inst.cartella();
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
        // Markers that no choice in these tests produces: a company "ZZ", the year 1999 and a pane
        // reading "vecchio". nessunaScelta() looks for them, so it can be used only before a
        // confirmation has succeeded in the same test.
        gCodAzienda = QStringLiteral("ZZ");
        gAnnoLavoro = QStringLiteral("1999");
        gMascheraData.clear();
        gInizioAnno.clear();
        principale.ImpostaPannello(6, QStringLiteral("vecchio"));
    }

    void scriviWww(const QByteArray& riga)
    {
        scriviFile(inst.cartella() + QStringLiteral("www"), riga);
    }

    void rinominaAzienda(const QString& codice, const QString& nome)
    {
        // The row is read first and written back with a new name, so its other fields keep their
        // values. A failed ASSERT leaves just this helper, and the calling test goes on.
        RecDataz r;
        QString v, k;
        ASSERT_EQ(VmxGet(hDataz, 0, 1, codice, v, k, r), 0);
        r.ragsoc = nome;
        ASSERT_EQ(VmxPut(hDataz, codice, r, 2), 0);
    }

    // The shared state the confirmation sets, unchanged since SetUp.
    void nessunaScelta()
    {
        EXPECT_EQ(gCodAzienda, QStringLiteral("ZZ"));
        EXPECT_EQ(gAnnoLavoro, QStringLiteral("1999"));
        EXPECT_TRUE(gMascheraData.isEmpty());
        EXPECT_TRUE(gInizioAnno.isEmpty());
        EXPECT_EQ(principale.Pannello(6), QStringLiteral("vecchio"));
        EXPECT_FALSE(aperto(hCt));
        EXPECT_FALSE(aperto(hPc));
        EXPECT_FALSE(aperto(hPr));
    }

    // The choice left without a choice: no company in use, none of its year archives open.
    void nessunaAzienda()
    {
        // Unlike nessunaScelta(), which expects the old markers, this expects everything emptied:
        // the company that was in use has been given up.
        EXPECT_TRUE(gCodAzienda.isEmpty());
        EXPECT_TRUE(gAnnoLavoro.isEmpty());
        EXPECT_TRUE(gMascheraData.isEmpty());
        EXPECT_TRUE(gInizioAnno.isEmpty());
        EXPECT_TRUE(principale.Pannello(8).isEmpty());
        EXPECT_FALSE(aperto(hCt));
        EXPECT_FALSE(aperto(hPc));
        EXPECT_FALSE(aperto(hPr));
    }

    // The company AB and the year confirmed with Enter, its archives open; they are closed again.
    void apertaAB(SCELTA& s, const QString& anno)
    {
        // The key goes to whichever widget has the focus, so the window must already be shown and
        // active, with the focus on a control where Enter confirms.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
        EXPECT_EQ(gAnnoLavoro, anno);
        EXPECT_EQ(principale.Pannello(8), kProva);
        EXPECT_TRUE(aperto(hCt));
        EXPECT_TRUE(aperto(hPc));
        EXPECT_TRUE(aperto(hPr));
        // Closing the handles lets another choice in the same test start without archives left
        // open; gCodAzienda and gAnnoLavoro stay set.
        for (qint32 h : { hCt, hPc, hPr }) VmxClose(h);
    }

    // Confirms with Enter the company selected, or the one above it; true when the choice is
    // taken (the window closes).
    static bool conferma(SCELTA& s, bool quellaSopra = false)
    {
        mostraAttiva(&s);
        // The list is sorted by name and www preselects AB, the second entry, so one step up
        // selects AC.
        if (quellaSopra) QTest::keyClick(s.Combo1, Qt::Key_Up);
        QTest::keyClick(s.Combo1, Qt::Key_Return);
        return !s.isVisible();
    }

    // The refusal of a company whose originals cannot go back, and why.
    static void rifiutata(const RisponditoreProva& box, const QString& motivo)
    {
        // The sequence must match in full: one beep, then one box, and nothing else.
        EXPECT_EQ(box.sequenza(), (QStringList { RisponditoreProva::kBeep, kOriginali + motivo }));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
    }

    // Built together with the fixture object, hence before SetUp runs, and destroyed after
    // TearDown.
    MDIForm1 principale;
};

TEST_F(SceltaAzienda, ElencaLeAziendeEPreselezionaQuellaDiWww)
{
    creaAnno(QStringLiteral("AB"), QStringLiteral("2023"));
    // The window is never shown here: the lists, the preselection and the loading of rDataz all
    // happen in the constructor.
    SCELTA s;
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Scelte iniziali"));
    EXPECT_EQ(voci(s.Combo1), (QStringList { kAltra, kProva })) << "by name, no free slots";
    EXPECT_EQ(s.Combo1->currentText(), kProva);
    // The years come in ascending order, 2023 before kAnno, and the last one is preselected.
    EXPECT_EQ(voci(s.Combo2), (QStringList { QStringLiteral("2023"), kAnno }));
    EXPECT_EQ(s.Combo2->currentText(), kAnno);
    EXPECT_EQ(rDataz.ragsoc, kProva);
    EXPECT_TRUE(risposte.boxes().isEmpty());
    EXPECT_FALSE(aperto(hPr)) << "the year selection closes pr again";
}

// www and the company it preselects.
TEST_F(SceltaAzienda, PreselezioneDaWww)
{
    // A comma, an ampersand and spaces at both ends: the name is the whole www line up to its line
    // end, neither split at the comma nor trimmed.
    const QString strana = QStringLiteral("  Rossi, Bianchi & C. ");
    rinominaAzienda(QStringLiteral("AC"), strana);
    // Gives the renamed company a year, so its preselection can be followed through to Combo2.
    creaAnno(QStringLiteral("AC"), kAnno);
    struct Caso {
        const char* nome;
        // No value means no file at all, which differs from an empty file, although both lead to
        // the same message.
        std::optional<QByteArray> www;
        QString azienda;
        bool messaggio;
    };
    const Caso casi[] = {
        { "virgolaESpazi", strana.toUtf8() + "\r\n", strana, false },
        { "senzaFineRiga", kAltra.toUtf8(), QString(), false },
        { "aziendaSconosciuta", "Azienda che non c'è\r\n", QString(), false },
        { "maiuscoleDiverse", "azienda di prova\r\n", QString(), false },
        { "mancante", std::nullopt, QString(), true },
        { "vuoto", "", QString(), true },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva box;
        // The previous case may have left its own www behind, and the case without a file needs it
        // gone.
        QFile::remove(inst.cartella() + QStringLiteral("www"));
        if (c.www) scriviWww(*c.www);
        SCELTA s;
        EXPECT_EQ(s.Combo1->currentText(), c.azienda);
        // Without a preselected company the year list has nothing selected either; with one, its
        // year is chosen at once.
        EXPECT_EQ(s.Combo2->currentText(), c.azienda.isEmpty() ? QString() : kAnno);
        if (c.messaggio) {
            EXPECT_EQ(box.testi(), QStringList { kNoWww });
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        } else {
            EXPECT_TRUE(box.testi().isEmpty());
        }
    }
}

TEST_F(SceltaAzienda, SenzaWwwLeListeFunzionano)
{
    QFile::remove(inst.cartella() + QStringLiteral("www"));
    SCELTA s;
    EXPECT_EQ(risposte.testi(), QStringList { kNoWww });
    EXPECT_EQ(s.Combo1->currentIndex(), -1);
    EXPECT_EQ(s.Combo2->count(), 0);

    // Index 1 is AB, after AC in name order. Selecting it fills the years and picks the one there
    // is, so OK works without touching Combo2.
    s.Combo1->setCurrentIndex(1);
    EXPECT_EQ(voci(s.Combo2), QStringList { kAnno });
    EXPECT_EQ(s.Combo2->currentText(), kAnno);
    s.Command1->click();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(risposte.testi(), QStringList { kNoWww }) << "the message came once";
}

TEST_F(SceltaAzienda, LaConfermaImpostaAziendaAnnoEPannelli)
{
    creaAnno(QStringLiteral("AB"), QStringLiteral("2023"));
    struct Caso {
        QString anno;
        QString pannello4;
    };
    // Both years exist for AB and are confirmed in turn. For 2023 the date mask becomes
    // "__/__/2023", the start of the year "01/01/2023" and pane 4 shows 2023; for kAnno pane 4 is
    // empty.
    for (const Caso& c : { Caso { kAnno, QString() }, Caso { QStringLiteral("2023"), "2023" } }) {
        SCOPED_TRACE(c.anno.toStdString());
        SCELTA s;
        s.Combo2->setCurrentText(c.anno);
        s.Command1->click();
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
        EXPECT_EQ(gAnnoLavoro, c.anno);
        EXPECT_EQ(gMascheraData, QStringLiteral("__/__/") + c.anno);
        EXPECT_EQ(gInizioAnno, QStringLiteral("01/01/") + c.anno);
        EXPECT_EQ(rDataz.ragsoc, kProva);
        EXPECT_EQ(principale.Pannello(4), c.pannello4);
        EXPECT_EQ(principale.Pannello(6), QString());
        EXPECT_EQ(principale.Pannello(8), kProva);
        EXPECT_TRUE(aperto(hCt));
        EXPECT_TRUE(aperto(hPc));
        RecPr magaz;
        QString v, k;
        // Reading a record through hPr shows that the handle serves a working archive, which is
        // more than being marked open.
        EXPECT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("magaz"), v, k, magaz), 0);
        // Called with the archive alone, nomeArchivio works from the company and year just
        // confirmed: for 2023 the name ends in "2023ABpc".
        EXPECT_EQ(nomeArchivio(catalogo::pc), inst.cartella() + c.anno + QStringLiteral("ABpc"));
        for (qint32 h : { hCt, hPc, hPr }) VmxClose(h);
        // Puts the marker back, so the next round can again see that confirming clears pane 6.
        principale.ImpostaPannello(6, QStringLiteral("vecchio"));
    }
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(SceltaAzienda, InvioConfermaEscNonChiude)
{
    SCELTA s;
    mostraAttiva(&s);
    EXPECT_EQ(QApplication::focusWidget(), s.Combo1);
    // Escape would normally reject a QDialog; here it must leave the window open, and Enter must
    // still confirm afterwards.
    QTest::keyClick(s.Combo1, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());
    QTest::keyClick(s.Combo1, Qt::Key_Return);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
}

TEST_F(SceltaAzienda, AziendaSenzaAnni)
{
    SCELTA s;
    mostraAttiva(&s);
    s.Combo1->setFocus();
    QTest::keyClick(s.Combo1, Qt::Key_Up);
    ASSERT_EQ(s.Combo1->currentText(), kAltra);
    EXPECT_EQ(s.Combo2->count(), 0);
    // rDataz follows the selection, not the confirmation: it already holds AC while gCodAzienda,
    // checked at the end, is still the marker.
    EXPECT_EQ(rDataz.ragsoc, kAltra);

    // Leaving the empty year list tries no counters archive: no box.
    QTest::keyClick(s.Combo1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.Combo2);
    QTest::keyClick(s.Combo2, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.Command1);
    // With no year selected OK does nothing: the window stays and no box explains it.
    s.Command1->click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(risposte.boxes().isEmpty());
    nessunaScelta();
}

TEST_F(SceltaAzienda, LasciareLeAziendeNonCambiaLAnnoScelto)
{
    // Two years are needed, because kAnno is the default and a rebuilt list would fall back to it.
    creaAnno(QStringLiteral("AB"), QStringLiteral("2023"));
    SCELTA s;
    mostraAttiva(&s);
    s.Combo2->setFocus();
    QTest::keyClick(s.Combo2, Qt::Key_Up);
    ASSERT_EQ(s.Combo2->currentText(), QStringLiteral("2023"));
    // Puts the focus in the company list, so that the click on OK moves it out again. Leaving the
    // list with the same company must not rebuild the years, or 2023 would be replaced by kAnno.
    s.Combo1->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), s.Combo1);

    QTest::mouseClick(s.Command1, Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gAnnoLavoro, QStringLiteral("2023")) << "OK confirms the year the user picked";
}

TEST_F(SceltaAzienda, LasciareLeAziendeDopoUnCambioRielencaGliAnni)
{
    creaAnno(QStringLiteral("AC"), kAnno);
    SCELTA s;
    mostraAttiva(&s);
    // A company changed without its click (the list filled by the program while the focus is
    // in it) gets its years when the focus leaves the list.
    {
        // The blocker lasts for this block, so the change of index emits no signal and the years
        // still belong to AB. Leaving the list later has to notice that the company differs.
        const QSignalBlocker senzaClic(s.Combo1);
        s.Combo1->setCurrentIndex(0);
    }
    s.Combo1->setFocus();
    QTest::keyClick(s.Combo1, Qt::Key_Tab);
    EXPECT_EQ(rDataz.ragsoc, kAltra);
    EXPECT_EQ(voci(s.Combo2), QStringList { kAnno });
    s.Command1->click();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AC"));
}

TEST_F(SceltaAzienda, UnAnnoRimossoDopoLElencoERifiutato)
{
    SCELTA s;
    ASSERT_EQ(s.Combo2->currentText(), kAnno);
    // Removes the ct archive once the year is already on offer. A missing archive brings the
    // refusal alone, without the operation report that a failed open gives in the next test.
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::ct, QStringLiteral("AB"), kAnno)), 0);
    mostraAttiva(&s);
    s.Command1->click();
    EXPECT_EQ(risposte.testi(), QStringList { kNonAperti });
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.beeps(), 0);
    EXPECT_TRUE(s.isVisible());
    nessunaScelta();
}

// An archive of the year that does not open at confirmation: reported, then refused, and what
// was opened is closed again.
TEST_F(SceltaAzienda, ArchiviDellAnnoNonApertiAllaConferma)
{
    struct Caso {
        const char* archivio;
        int dopo; // opens that go through first (the probe of ct)
        QString segnalazione;
    };
    const Caso casi[] = {
        { "pr", 0, QStringLiteral("apertura file/progressivi/1302") },
        { "ct", 1, QStringLiteral("apertura file/ct/1304") },
        { "pc", 0, QStringLiteral("apertura file/piano conti/1305") },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.archivio);
        RisponditoreProva box;
        SCELTA s;
        mostraAttiva(&s);
        // Armed after the window is built and shown, so the failure meets the confirmation and not
        // the loading of the lists.
        vmx::prova::Fallisci(vmx::Chiamata::Open, QString::fromLatin1(c.archivio), 14, c.dopo);
        s.Command1->click();
        vmx::prova::Azzera();
        EXPECT_EQ(segnalazioni(box), QStringList { c.segnalazione });
        // The refusal comes after the report of the failed open, so it must be the last text.
        EXPECT_EQ(box.testi().last(), kNonAperti);
        EXPECT_TRUE(s.isVisible());
        nessunaScelta();
    }
}

// The counters read of a year selection, with the positions of its two ways.
TEST_F(SceltaAzienda, LetturaDeiContatoriSegnalata)
{
    SCELTA s;
    mostraAttiva(&s);
    s.Combo2->setFocus();

    vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("pr"), 14);
    // The year is already selected, and setting the same index again would signal nothing. Going
    // through -1 makes the next line a real change, which reads the counters.
    s.Combo2->setCurrentIndex(-1);
    s.Combo2->setCurrentIndex(0);
    // A failed open on this way yields two reports, one for the open and one for the read that
    // follows it.
    EXPECT_EQ(segnalazioni(),
        (QStringList { QStringLiteral("apertura file/progressivi/1297"),
            QStringLiteral("lettura dati/progressivi/1298") }));

    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 13);
    // The second way is leaving the year list with Tab. Here the read fails after a good open, and
    // the archive must still be closed.
    QTest::keyClick(s.Combo2, Qt::Key_Tab);
    // The first two reports belong to the step above and are skipped.
    EXPECT_EQ(
        segnalazioni().mid(2), QStringList { QStringLiteral("lettura dati/progressivi/1301") });
    EXPECT_FALSE(aperto(hPr));
}

// The registry held by another workstation longer than the program waits: each read that fails
// is reported once, and nothing is read on from what it did not give.
TEST_F(SceltaAzienda, UnRegistroCheNonSiLeggeESegnalatoUnaVolta)
{
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        // Built while the registry is locked: the list stays empty and a single report tells of
        // it.
        SCELTA vuota;
        EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("lettura dati/azienda/6104") });
        EXPECT_EQ(vuota.Combo1->count(), 0);
    }

    RisponditoreProva box;
    // Built once the lock is gone, so the lists are full; the locks below then strike a year
    // selection and a confirmation, each at its own position.
    SCELTA s;
    mostraAttiva(&s);
    ASSERT_EQ(s.Combo2->currentText(), kAnno);
    {
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        // Deselecting and selecting again forces the year to be handled anew, which needs the
        // registry that is now held.
        s.Combo2->setCurrentIndex(-1);
        s.Combo2->setCurrentIndex(0);
    }
    EXPECT_EQ(segnalazioni(box), QStringList { QStringLiteral("lettura dati/azienda/1296") });
    EXPECT_FALSE(aperto(hPr));

    // Confirmed while held: the failed lookup is told before the refusal, and nothing is chosen.
    {
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        // The cumulative list checked below shows one report added by this key, at position 1306,
        // with the refusal after it.
        QTest::keyClick(s.Combo1, Qt::Key_Return);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(segnalazioni(box),
        (QStringList { QStringLiteral("lettura dati/azienda/1296"),
            QStringLiteral("lettura dati/azienda/1306") }));
    EXPECT_EQ(box.testi().last(), kNonAperti);
    EXPECT_TRUE(s.isVisible());
    nessunaScelta();
}

// The registry held by another workstation as the choice opens: told once, nothing listed. The
// user asks for the list again from the window itself, by opening the company list or with OK:
// told once more while the registry is held, listed once it is let go, and a company opens.
TEST_F(SceltaAzienda, UnRegistroTenutoSiRileggeQuandoLUtenteLoChiede)
{
    vmx::prova::AttesaOccupato(100);
    struct Modo {
        const char* nome;
        std::function<void(SCELTA&)> chiedi;
    };
    // Each action runs twice, first with the registry held and then with it free, so the same
    // gesture must both report the failure and recover from it.
    const Modo modi[] = {
        { "F4", [](SCELTA& s) { QTest::keyClick(s.Combo1, Qt::Key_F4); } },
        { "clic", [](SCELTA& s) { QTest::mouseClick(s.Combo1, Qt::LeftButton); } },
        { "Invio", [](SCELTA& s) { QTest::keyClick(s.Combo1, Qt::Key_Return); } },
    };
    const QStringList unaVolta { QStringLiteral("lettura dati/azienda/6104") };
    for (const Modo& m : modi) {
        SCOPED_TRACE(m.nome);
        RisponditoreProva box;
        // Held through a pointer, so the lock can be dropped in the middle of the round while the
        // window stays open.
        auto altra = std::make_unique<Tenuta>(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        SCELTA s;
        mostraAttiva(&s);
        EXPECT_EQ(segnalazioni(box), unaVolta);
        EXPECT_EQ(s.Combo1->count(), 0);
        EXPECT_EQ(s.Combo2->count(), 0);

        m.chiedi(s);
        EXPECT_EQ(segnalazioni(box), unaVolta + unaVolta);
        EXPECT_EQ(s.Combo1->count(), 0);
        EXPECT_TRUE(s.isVisible());

        altra.reset();
        m.chiedi(s);
        // F4 and a click may leave the drop-down list open. Enter in it accepts the current entry
        // and closes it, so that the Enter sent by apertaAB() reaches the window.
        if (s.Combo1->view()->isVisible()) QTest::keyClick(s.Combo1->view(), Qt::Key_Return);
        EXPECT_EQ(voci(s.Combo1), (QStringList { kAltra, kProva }));
        EXPECT_EQ(s.Combo1->currentText(), kProva) << "the company of www, as at load";
        EXPECT_EQ(s.Combo2->currentText(), kAnno);
        EXPECT_EQ(segnalazioni(box), unaVolta + unaVolta) << "no box more";
        // Two reports of two texts each make four; the successful read adds none.
        EXPECT_EQ(box.testi().size(), 4);
        apertaAB(s, kAnno);
    }
}

// "Scelta azienda" from the menu while another workstation holds the registry: the company in
// use is closed and no longer named while the choice waits; the box comes once, and once the
// other lets go the list comes from the window and the company opens.
TEST_F(SceltaAzienda, DalMenuConIlRegistroTenutoSiArrivaAllAzienda)
{
    {
        SCELTA prima;
        mostraAttiva(&prima);
        apertaAB(prima, kAnno);
        // apertaAB() has just closed the three archives. They are opened again by hand, so the
        // menu command finds a company really in use and has something to close.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    }
    vmx::prova::AttesaOccupato(100);
    auto altra = std::make_unique<Tenuta>(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
    RisponditoreProva box;
    ModaleProva modali;
    // Runs while the modal window is up. The lock is released and the company confirmed in here,
    // because the checks after menu::Clic need the choice already made.
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(segnalazioni(box), QStringList { QStringLiteral("lettura dati/azienda/6104") });
        EXPECT_FALSE(aperto(hPc)) << "the company in use is closed";
        // Dropped after the checks of the failed state, so the F4 that follows finds the registry
        // free.
        altra.reset();
        QTest::keyClick(s->Combo1, Qt::Key_F4);
        if (s->Combo1->view()->isVisible()) QTest::keyClick(s->Combo1->view(), Qt::Key_Return);
        EXPECT_EQ(voci(s->Combo1), (QStringList { kAltra, kProva }));
        QTest::keyClick(s->Combo1, Qt::Key_Return);
    });
    menu::Clic(QStringLiteral("ma1"));
    EXPECT_EQ(modali.finestre(), QStringList { QStringLiteral("Scelte iniziali") });
    EXPECT_EQ(box.testi().size(), 2) << "one failure, one report";
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(principale.Pannello(8), kProva);
    // The three archives were closed when the choice began, so finding them open shows that the
    // confirmation opened them again.
    EXPECT_TRUE(aperto(hCt));
    EXPECT_TRUE(aperto(hPc));
    EXPECT_TRUE(aperto(hPr));
}

// Years whose ct another workstation holds are no missing years: told once as the years are
// listed, still offered, told again if confirmed while held, and opened once the other lets go.
TEST_F(SceltaAzienda, GliAnniTenutiAltroveRestano)
{
    const QString anno = QStringLiteral("2023");
    const QString dopo = QStringLiteral("2024");
    std::vector<std::unique_ptr<Tenuta>> tenute;
    // Two years are held, yet listing them must give a single report, and both stay in the list
    // beside kAnno.
    for (const QString& a : { anno, dopo }) {
        creaAnno(QStringLiteral("AB"), a);
        tenute.push_back(std::make_unique<Tenuta>(
            nomeArchivio(catalogo::ct, QStringLiteral("AB"), a), "BEGIN EXCLUSIVE"));
    }
    vmx::prova::AttesaOccupato(100);
    SCELTA s;
    mostraAttiva(&s);
    EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("apertura file/ct/1294") })
        << "one failure, one box";
    EXPECT_EQ(voci(s.Combo2), (QStringList { anno, dopo, kAnno }));

    QTest::keyClick(s.Combo1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.Combo2);
    // From kAnno, the last entry, two steps up pass 2024 and reach 2023, one of the held years.
    QTest::keyClick(s.Combo2, Qt::Key_Up);
    QTest::keyClick(s.Combo2, Qt::Key_Up);
    ASSERT_EQ(s.Combo2->currentText(), anno);
    QTest::keyClick(s.Combo2, Qt::Key_Return);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(segnalazioni(),
        (QStringList {
            QStringLiteral("apertura file/ct/1294"), QStringLiteral("apertura file/ct/1304") }));
    EXPECT_EQ(risposte.testi().last(), kNonAperti);
    nessunaScelta();

    tenute.clear();
    vmx::prova::Azzera();
    // The focus is still in Combo2 with 2023 selected, so Enter alone is enough: after a refusal
    // the user need not choose again.
    apertaAB(s, anno);
    EXPECT_EQ(segnalazioni().size(), 2);
}

TEST_F(SceltaAzienda, F1ApreLaGuidaAllArgomentoCinque)
{
    aiuto::ImpostaFile(inst.cartella() + QStringLiteral("zelvo95.hlp"));
    SCELTA s;
    mostraAttiva(&s);
    QTest::keyClick(s.Combo2, Qt::Key_F1);
    // aperture collects the addresses the help call opens: the file is the path and the topic is
    // the fragment, here "5".
    ASSERT_EQ(aperture.size(), 1);
    EXPECT_EQ(aperture.first().toLocalFile(), inst.cartella() + QStringLiteral("zelvo95.hlp"));
    EXPECT_EQ(aperture.first().fragment(), QStringLiteral("5"));
}

TEST_F(SceltaAzienda, IlPulsanteDiChiusuraTerminaIlProgramma)
{
    const QByteArray www = leggiFile(inst.cartella() + QStringLiteral("www"));
    SCELTA s;
    mostraAttiva(&s);
    // In the tests the end of the program arrives as a FineProgramma exception, so the state left
    // at that moment can be examined.
    EXPECT_THROW(chiudiDalPulsante(&s), FineProgramma);
    EXPECT_TRUE(aperto(hDataz)) << "nothing is closed";
    EXPECT_EQ(leggiFile(inst.cartella() + QStringLiteral("www")), www) << "www is not written";
    nessunaScelta();
}

TEST_F(SceltaAzienda, LaChiusuraDalProgrammaChiudeSoltanto)
{
    SCELTA s;
    mostraAttiva(&s);
    // Closing from code must just hide the window; the end of the program is tied to the close
    // button, as the test above shows.
    EXPECT_NO_THROW(s.close());
    EXPECT_FALSE(s.isVisible());
}

TEST_F(SceltaAzienda, UnArchivioDiOgniAziendaNonRimessoLeTieneChiuseTutte)
{
    // Gives AC a year as well, so that its refusal below can come from the pending restore alone.
    creaAnno(QStringLiteral("AC"), kAnno);
    // Leaves a restore cut short, with the original of cpag still kept aside. cpag carries neither
    // year nor company in its name, so it concerns AB and AC alike.
    ripristinoUcciso({ QStringLiteral("cpag.isd") });
    // A folder in place of the original kept aside: nothing can read it back.
    const QString accanto = inst.cartella() + QStringLiteral("cpag.isd.originale");
    const QString via = copie.filePath(QStringLiteral("originale"));
    // The real original is moved away, not deleted, because the last part of the test puts it
    // back.
    ASSERT_TRUE(QFile::rename(accanto, via));
    ASSERT_TRUE(QDir().mkdir(accanto));
    for (const bool quellaSopra : { false, true }) {
        SCOPED_TRACE(quellaSopra);
        RisponditoreProva box;
        SCELTA s;
        EXPECT_FALSE(conferma(s, quellaSopra));
        rifiutata(box,
            QStringLiteral("Il file cpag.isd.originale non può essere rimesso al posto di "
                           "cpag.isd."));
        nessunaScelta();
    }
    // The refused attempts must leave the copy aside where it is, so that a later attempt can
    // still put it back.
    EXPECT_TRUE(conCopia(QStringLiteral("cpag")));

    ASSERT_TRUE(QDir().rmdir(accanto));
    ASSERT_TRUE(QFile::rename(via, accanto));
    RisponditoreProva box;
    SCELTA s;
    // With the original readable again, confirming first puts it back and then opens the company,
    // without a box and with the marker file gone.
    EXPECT_TRUE(conferma(s));
    EXPECT_TRUE(box.sequenza().isEmpty());
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_FALSE(conCopia(QStringLiteral("cpag"))) << "the original is back";
    EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("ripristino.in-corso")));
}

TEST_F(SceltaAzienda, UnArchivioDellAnnoInUsoAltroveTieneChiusaSoloLaSuaAzienda)
{
    creaAnno(QStringLiteral("AC"), kAnno);
    // An archive named after one year and one company, "2025ABct", so the pending original
    // concerns AB and not AC.
    const QString ct = kAnno + QStringLiteral("ABct");
    ripristinoUcciso({ ct + QStringLiteral(".isd") });
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), inst.cartella() + ct);
    auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.TieneApertoCt"), env);
    // Waits until the child says it holds the archive; without this the choice might run before
    // the archive is in use.
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    {
        RisponditoreProva box;
        SCELTA s;
        EXPECT_FALSE(conferma(s));
        rifiutata(box, QStringLiteral("L'archivio 2025ABct è in uso su un'altra postazione."));
        nessunaScelta();
        // Tried in the same window after the refusal: one step up selects AC, which opens while
        // AB's original is still aside. The marker check has to come before this, because
        // gCodAzienda changes here.
        EXPECT_TRUE(conferma(s, true)) << "another company's archives are not in the set";
        EXPECT_EQ(gCodAzienda, QStringLiteral("AC"));
        EXPECT_EQ(box.boxes().size(), 1);
    }
    EXPECT_TRUE(conCopia(ct));
    // Tells the child to go on and finish. Once it has ended, the archive is free and AB's
    // original can go back.
    figlio->write("leggi\n");
    EXPECT_TRUE(figlioRiuscito(*figlio));

    RisponditoreProva box;
    SCELTA s;
    EXPECT_TRUE(conferma(s));
    EXPECT_TRUE(box.sequenza().isEmpty());
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_FALSE(conCopia(ct)) << "the original is back";
}

// A restore cut short that kept the registry's original aside: the companies listed are those of
// the original, which goes back before the list is read; while another workstation keeps the
// registry open the choice says why it does not open and closes, nothing chosen.
TEST_F(SceltaAzienda, LeAziendeElencateSonoQuelleDelRegistroOriginale)
{
    // Renames AB to "VECCHIA" in the registry it is given. The list expected at the end has kProva
    // in that place, so showing "VECCHIA" would mean that the wrong registry was read.
    const auto vecchia = [](qint32 h) {
        RecDataz r;
        QString v, k;
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("AB"), v, k, r), 0);
        r.ragsoc = QStringLiteral("VECCHIA");
        ASSERT_EQ(VmxPut(h, QStringLiteral("AB"), r, 2), 0);
    };
    ripristinoUcciso({ QStringLiteral("dataz.isd") }, vecchia);
    auto altra = tieneAperto(QStringLiteral("dataz"));
    // The other process must already have the registry open, or the original would go back at once
    // and there would be no refusal to see.
    ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
    {
        RisponditoreProva box;
        SCELTA s;
        EXPECT_EQ(box.sequenza(),
            RifiutoPerArchivioInUso(
                QStringLiteral("Le aziende non possono essere elencate"), QStringLiteral("dataz")));
        EXPECT_EQ(s.Combo1->count(), 0) << "nothing of the registry read";
        // The refusal is given by the constructor, but the closing is observed after the window is
        // shown and its pending events have run.
        s.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(s.isVisible()) << "the choice closed by itself";
        nessunaAzienda();
    }
    EXPECT_TRUE(conCopia(QStringLiteral("dataz")));

    altra->kill();
    // Waits for the killed process to be really gone, because the registry can be replaced only
    // when nothing holds it open.
    altra->waitForFinished();
    RisponditoreProva box;
    SCELTA s;
    // Checked right after construction and before any confirmation: putting the original back is
    // part of building the list, not of choosing a company.
    EXPECT_FALSE(conCopia(QStringLiteral("dataz"))) << "the original went back first";
    EXPECT_EQ(voci(s.Combo1), (QStringList { kAltra, kProva }));
    EXPECT_TRUE(conferma(s));
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(principale.Pannello(8), kProva);
    EXPECT_TRUE(box.sequenza().isEmpty()) << box.testi().join('|').toStdString();
}
