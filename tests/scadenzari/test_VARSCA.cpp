/*
 * Tests the window that changes or deletes single instalments, comparing what it shows with what
 * the archives hold afterwards. `elenca` opens it from the menu, picks a schedule and types a from
 * date; leaving that box fills the list. `scegli` then clicks a line by its key, `importo` and
 * `scadenza` type new values, and a button press carries out the change. `rata`, `tutte` and
 * `perContoScadenza` read the archives directly, so a test does not rely on the list alone. Some
 * tests settle or delete the instalment behind the window's back, or make an archive call fail,
 * between the choice and the press.
 */
#include "scadenzari/VARSCA.h"

#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/vmx/vmx.h"
#include "scadenzari.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The main window lives in an optional so that it starts after the archives are filled and ends
// before the base fixture removes its own set-up.
class VariazioneScadenze : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        // Stops here if the base fixture failed, since its fatal assertion returns from its own
        // function and not from this one.
        if (HasFatalFailure()) return;
        // Due dates rise with the keys (31 May, 15 June, 30 June), so an untouched list reads k1,
        // k2, k3.
        scrivi(Scadenzario::Sd,
            {
                { "00000001", "100001", "20010110", "00060", 100000, "20010531" },
                { "00000002", "100002", "20010110", "00061", 1234567, "20010615" },
                { "00000003", "100003", "20010110", "00060", 300000, "20010630" },
            });
        // Already settled, yet it has to appear in the list and accept a new due date, as bank
        // receipts do here.
        scrivi(Scadenzario::St,
            { { "00000001", "7", "20010115", "00061", 80000, "20010620", "20010620" } });
        scrivi(Scadenzario::Sf,
            { { "00000001", "9", "20010201", "00062", 50000, "20010701", "", "rb" } });
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // Clears failures armed with `Fallisci` first, so that the archive calls made during
        // clean-up do not run into them.
        vmx::prova::Azzera();
        principale.reset();
        ScadenzeProva::TearDown();
    }

    // Null when the menu opened no such window; the main window is activated again because typing
    // and focus checks depend on it.
    VARSCA* apri()
    {
        menu::Clic(QStringLiteral("ss2"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("VARSCA"));
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<VARSCA*>(sotto->widget());
    }
    // Opens the window on a schedule listed from a date (ddmmyyyy typed over the mask).
    VARSCA* elenca(Scadenzario s, const QString& cifre = QStringLiteral("0101"))
    {
        VARSCA* w = apri();
        if (!w) return nullptr;
        // The first schedule needs no click, because its option is already checked when the window
        // opens.
        if (s == Scadenzario::St) clic(w->Option2);
        if (s == Scadenzario::Sf) clic(w->Option3);
        w->TEXT1->setFocus();
        QTest::keyClicks(w->TEXT1, cifre);
        // The list is filled on leaving the date box, so this Tab has to come before any line is
        // looked for.
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
        return w;
    }
    // Clicks close to the left edge: a radio button answers on its circle and label, and the
    // centre of a wide one may be empty.
    static void clic(QRadioButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // A click on the line whose instalment has this key.
    static void scegli(VARSCA* w, const QString& chiave)
    {
        // The key closes the text of each line, so matching the end finds the instalment wherever
        // it stands. The rectangle is in viewport coordinates, which is why the click goes to the
        // viewport and not to the list.
        for (int i = 0; i < w->List1->count(); ++i) {
            if (!w->List1->item(i)->text().endsWith(chiave)) continue;
            const QRect r = w->List1->visualItemRect(w->List1->item(i));
            QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
        // Records a failure without stopping, so the checks after it in the test still run.
        ADD_FAILURE() << "no line for " << chiave.toStdString();
    }
    // Types a new due date over the box and leaves it.
    static void scadenza(VARSCA* w, const QString& cifre)
    {
        w->text3->setFocus();
        // The box already holds the due date of the chosen line. It is emptied and the cursor put
        // at the start, so that eight digits such as 20122001 fill day, month and year in order.
        w->text3->setText(QString());
        w->text3->setCursorPosition(0);
        QTest::keyClicks(w->text3, cifre);
    }
    static void importo(VARSCA* w, const QString& testo)
    {
        w->text2->setFocus();
        // With the old amount selected the first key replaces it; otherwise the new digits would
        // be added to the ones shown.
        w->text2->selectAll();
        QTest::keyClicks(w->text2, testo);
    }
    // The last eight characters of each line are its key, so the result gives both the content and
    // the order of the list.
    static QStringList chiavi(VARSCA* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text().right(8);
        return out;
    }
    // Scans the whole schedule and gives nullopt when the key is gone, which lets a test prove a
    // deletion. The record type must be the one of the schedule passed.
    template <class R> static std::optional<R> rata(Scadenzario s, const QString& chiave)
    {
        for (const auto& [k, r] : tutte<R>(s))
            if (k == chiave) return r;
        return std::nullopt;
    }
    // The key index 7 finds for a party and due date.
    static QString perContoScadenza(Scadenzario s, const QString& contoscad)
    {
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(archivio(s)), 0, 3, h) != 0) return QString();
        QString valore, chiave;
        int esito = 0;
        if (s == Scadenzario::Sd) {
            RecSd r;
            esito = VmxGet(h, 7, 1, contoscad, valore, chiave, r);
        } else {
            RecSf r;
            esito = VmxGet(h, 7, 1, contoscad, valore, chiave, r);
        }
        // Closed before the result is looked at, so a failed search does not leave the archive
        // open.
        VmxClose(h);
        return esito == 0 ? chiave : QString();
    }

    std::optional<MDIForm1> principale;
};

const QString k1 = QStringLiteral("00000001");
const QString k2 = QStringLiteral("00000002");
const QString k3 = QStringLiteral("00000003");

} // namespace

TEST_F(VariazioneScadenze, SiApreDalMenu)
{
    VARSCA* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Variazione scadenzario"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->Label2->text(),
        QStringLiteral(
            " N. e data fatt.     Cliente                             Importo  Scadenza "));
    // No from date has been entered yet, so there is nothing to list.
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->Command1->text(), QStringLiteral("&Varia"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Elimina"));
    EXPECT_EQ(w->Command3->text(), QStringLiteral("&Annulla"));
}

// A click on a line fills the amount and the due date from their columns.
TEST_F(VariazioneScadenze, LaRigaRiempieImportoEScadenza)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(chiavi(w), (QStringList { k1, k2, k3 }));
    scegli(w, k2);
    // The line shows the amount as 1.234.567; the box must hold the plain number behind it.
    EXPECT_EQ(w->text2->Value(), 1234567);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The new due date moves the instalment on its due-date and party indexes, in every schedule;
// nothing else of it changes and the list shows it at its new place, nothing selected.
TEST_F(VariazioneScadenze, VariaSpostaLaScadenza)
{
    for (Scadenzario s : { Scadenzario::Sd, Scadenzario::St, Scadenzario::Sf }) {
        SCOPED_TRACE(int(s));
        VARSCA* w = elenca(s);
        ASSERT_NE(w, nullptr);
        // In the first schedule k1 is the earliest line. Moved from 31 May to 20 December it has
        // to end up last, which shows that the list was built again in date order.
        scegli(w, k1);
        importo(w, QStringLiteral("60000"));
        scadenza(w, QStringLiteral("20122001"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_TRUE(risponditore.boxes().isEmpty());
        ASSERT_EQ(w->List1->count(), s == Scadenzario::Sd ? 3 : 1);
        EXPECT_TRUE(w->List1->item(w->List1->count() - 1)
                        ->text()
                        .contains(QStringLiteral("60.000 20/12/2001")));
        EXPECT_TRUE(w->List1->selectedItems().isEmpty());
        EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/____"));
        if (s == Scadenzario::Sd) {
            const auto r = rata<RecSd>(s, k1);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->importo, 60000);
            EXPECT_EQ(r->dscad, QStringLiteral("20011220"));
            EXPECT_EQ(r->nfatt, QStringLiteral("100001"));
            EXPECT_EQ(r->cliente, QStringLiteral("00060"));
            // Looks the instalment up by account 00060 joined with 20011220: this succeeds only if
            // the index entry moved along with the due date.
            EXPECT_EQ(perContoScadenza(s, QStringLiteral("0006020011220")), k1);
        } else if (s == Scadenzario::St) {
            const auto r = rata<RecSt>(s, k1);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->dscad, QStringLiteral("20011220"));
            EXPECT_EQ(r->contoscad, QStringLiteral("0006120011220"));
            // The settlement date stays as it was: changing the due date of a settled receipt does
            // not reopen it.
            EXPECT_EQ(r->datasaldo, QStringLiteral("20010620"));
        } else {
            const auto r = rata<RecSf>(s, k1);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->dscad, QStringLiteral("20011220"));
            EXPECT_EQ(r->tipo, QStringLiteral("rb"));
            EXPECT_EQ(perContoScadenza(s, QStringLiteral("0006220011220")), k1);
        }
        // The window is destroyed before the next round, so that round's `apri` starts from a new
        // window with the first schedule chosen.
        ChiudiFinestra(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An amount shown with its thousands separators goes back as the same number.
TEST_F(VariazioneScadenze, ImportoConMigliaiaInvariato)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k2);
    // Nothing is typed between the choice and the press. If the dots were taken for decimals, or
    // reading stopped at the first one, the stored amount would no longer be 1234567.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const auto r = rata<RecSd>(Scadenzario::Sd, k2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->importo, 1234567);
    EXPECT_EQ(r->dscad, QStringLiteral("20010615"));
}

// Moved before the from date, the instalment leaves the list but stays in its schedule.
TEST_F(VariazioneScadenze, PrimaDelDalEsceDallaLista)
{
    VARSCA* w = elenca(Scadenzario::Sd, QStringLiteral("0106"));
    ASSERT_NE(w, nullptr);
    // A from date of 1 June already leaves out k1, due on 31 May.
    ASSERT_EQ(chiavi(w), (QStringList { k2, k3 }));
    scegli(w, k3);
    scadenza(w, QStringLiteral("10052001"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The list is built again from the same from date, so k3, now due on 10 May, falls outside it
    // while the record stays in the archive with its new date.
    EXPECT_EQ(chiavi(w), QStringList { k2 });
    const auto r = rata<RecSd>(Scadenzario::Sd, k3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dscad, QStringLiteral("20010510"));
}

TEST_F(VariazioneScadenze, RifiutiDiVaria)
{
    // One refusal of the "Varia" button: what is done to the boxes before the press, and the
    // message and focus expected after it.
    struct Caso {
        const char* nome;
        bool scegli;
        const char* importo; // nullptr: as the line gave it
        const char* scadenza; // nullptr: as the line gave it; "": emptied
        const char* messaggio; // nullptr: a beep alone
        bool focusImporto;
    };
    // Each case with a chosen line spoils a single value and leaves the other as the line gave it,
    // so the message can come from one cause alone. 31/06/2001 has all its digits but is not a
    // date.
    const Caso casi[] = {
        { "nessuna riga", false, nullptr, nullptr, nullptr, false },
        { "importo zero", true, "0", nullptr, "Non è stato inserito l'importo", true },
        { "senza data", true, nullptr, "", "Non è stata inserita la data", false },
        { "data non valida", true, nullptr, "31062001", "La data inserita non è valida", false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        VARSCA* w = elenca(Scadenzario::Sd);
        ASSERT_NE(w, nullptr);
        if (c.scegli) scegli(w, k1);
        if (c.importo) importo(w, QString::fromLatin1(c.importo));
        if (c.scadenza) {
            if (*c.scadenza) {
                scadenza(w, QString::fromLatin1(c.scadenza));
            } else {
                w->text3->setText(QString());
            }
        }
        // Counted just before the press, so boxes and beeps from earlier rounds or from the typing
        // are not taken for the button's.
        const int beep = risponditore.beeps();
        const qsizetype box = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // At least one, not exactly one: the test leaves room for further beeps along with the
        // message box.
        EXPECT_GE(risponditore.beeps(), beep + 1);
        if (c.messaggio) {
            ASSERT_GT(risponditore.boxes().size(), box);
            EXPECT_EQ(risponditore.ultimo().prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_EQ(QApplication::focusWidget(),
                c.focusImporto ? static_cast<QWidget*>(w->text2) : w->text3);
        } else {
            EXPECT_EQ(risponditore.boxes().size(), box);
        }
        // A refusal must come before any write: list, amount and due date are still those of the
        // fixture.
        EXPECT_EQ(chiavi(w), (QStringList { k1, k2, k3 }));
        const auto r = rata<RecSd>(Scadenzario::Sd, k1);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->importo, 100000);
        EXPECT_EQ(r->dscad, QStringLiteral("20010531"));
        ChiudiFinestra(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(VariazioneScadenze, EliminaSoloLaSuaRata)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k2);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(chiavi(w), (QStringList { k1, k3 }));
    // The boxes are emptied with the deletion, so no values of the deleted instalment stay on
    // show.
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/____"));
    const auto rimaste = tutte<RecSd>(Scadenzario::Sd);
    ASSERT_EQ(rimaste.size(), 2);
    EXPECT_EQ(rimaste.at(0).first, k1);
    EXPECT_EQ(rimaste.at(1).first, k3);

    // Without a line chosen the button only beeps.
    const int prima = risponditore.beeps();
    // The count of records checked after this press shows that the deletion did not pass on to a
    // neighbouring line.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(risponditore.beeps(), prima + 1);
    EXPECT_EQ(tutte<RecSd>(Scadenzario::Sd).size(), 2);
}

TEST_F(VariazioneScadenze, EliminazioneRifiutataTieneLaRiga)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k2);
    // Arms a failure of the delete call on this archive. It is set after the line is chosen, so
    // listing and choosing work as usual.
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("sd"), 14);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("L'operazione non è stata effettuata") });
    EXPECT_EQ(chiavi(w), (QStringList { k1, k2, k3 }));
    // The choice and its values stay in place, so the user can press again without looking for the
    // line.
    EXPECT_EQ(w->List1->currentItem()->text().right(8), k2);
    EXPECT_EQ(w->text2->Value(), 1234567);
    EXPECT_EQ(tutte<RecSd>(Scadenzario::Sd).size(), 3);
}

// A failed rewrite leaves the instalment, the list, the choice and what was typed.
TEST_F(VariazioneScadenze, RiscritturaFallitaTieneTutto)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k2);
    importo(w, QStringLiteral("5000"));
    // Here the write fails rather than the read: the report names the recording of data and
    // carries 1802, where a failed read gives 1801 in a later test.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("sd"), 14);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("registrazione dati")));
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("1802")));
    EXPECT_EQ(chiavi(w), (QStringList { k1, k2, k3 }));
    EXPECT_TRUE(w->List1->currentItem()->isSelected());
    // The box keeps the typed 5000 while the archive still holds 1234567, so nothing was half
    // written and nothing has to be typed again.
    EXPECT_EQ(w->text2->Value(), 5000);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(rata<RecSd>(Scadenzario::Sd, k2)->importo, 1234567);
}

// A collection that settled the listed instalment meanwhile is never undone.
TEST_F(VariazioneScadenze, SaldataNelFrattempoNonSiTocca)
{
    // Bank receipts are not in this loop, since a settled one can still be changed, as the test of
    // the new due date shows.
    for (Scadenzario s : { Scadenzario::Sd, Scadenzario::Sf }) {
        SCOPED_TRACE(int(s));
        VARSCA* w = elenca(s);
        ASSERT_NE(w, nullptr);
        scegli(w, k1);
        // Settled after the line was chosen, so the list still shows it as open. The window can
        // notice this only by looking at the archive again when the button is pressed.
        salda(s, k1, QStringLiteral("20010612"));
        scadenza(w, QStringLiteral("20122001"));
        const qsizetype prima = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The responder goes on counting across both rounds, so the check is for one box more than
        // before the press.
        ASSERT_EQ(risponditore.boxes().size(), prima + 1);
        EXPECT_EQ(
            risponditore.ultimo().prompt, QStringLiteral("L'operazione non è stata effettuata"));
        EXPECT_FALSE(chiavi(w).contains(k1)) << "the list is built again";
        ChiudiFinestra(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (s == Scadenzario::Sd) {
            const auto r = rata<RecSd>(s, k1);
            ASSERT_TRUE(r);
            // The settlement date written meanwhile is still there and the typed 20 December was
            // not stored.
            EXPECT_EQ(r->datasaldo, QStringLiteral("20010612"));
            EXPECT_EQ(r->dscad, QStringLiteral("20010531"));
        } else {
            const auto r = rata<RecSf>(s, k1);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->datasaldo, QStringLiteral("20010612"));
            EXPECT_EQ(r->dscad, QStringLiteral("20010701"));
        }
    }
}

TEST_F(VariazioneScadenze, SaldataNelFrattempoNonSiElimina)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k3);
    // The same race for the other button: k3 is open when chosen and settled by the time of the
    // press. The record must survive, and the list built again drops it.
    salda(Scadenzario::Sd, k3, QStringLiteral("20010612"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("L'operazione non è stata effettuata") });
    EXPECT_EQ(chiavi(w), (QStringList { k1, k2 }));
    const auto r = rata<RecSd>(Scadenzario::Sd, k3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->datasaldo, QStringLiteral("20010612"));
}

// An instalment deleted elsewhere: its read is reported and nothing is written.
TEST_F(VariazioneScadenze, CancellataAltroveNonSiRiscrive)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k2);
    {
        // Deletes through a handle of its own, closed before the press, as another workstation
        // would do while the window shows the line.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::sd), 0, 3, h), 0);
        ASSERT_EQ(VmxDelete(h, k2), 0);
        VmxClose(h);
    }
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("lettura dati")));
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("1801")));
    // Two records left means that the change did not write the missing instalment back under its
    // old key.
    EXPECT_EQ(tutte<RecSd>(Scadenzario::Sd).size(), 2);
    EXPECT_FALSE(rata<RecSd>(Scadenzario::Sd, k2));
}

TEST_F(VariazioneScadenze, AnnullaChiude)
{
    QPointer<VARSCA> w = apri();
    ASSERT_NE(w, nullptr);
    w->Option1->setFocus();
    // Escape is sent to an option and not to the button, so it must close the window from wherever
    // the focus stands. The QPointer then shows that the window was destroyed, not just hidden.
    QTest::keyClick(w->Option1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// From the keyboard: Tab reaches the list with no line outlined and no values shown; an arrow
// key chooses a line and shows its values, as a click does; "Varia" rewrites that line.
TEST_F(VariazioneScadenze, DallaTastieraSoloLaRigaSceltaMostraISuoiValori)
{
    VARSCA* w = apri();
    ASSERT_NE(w, nullptr);
    tastiera::tabFino(w->TEXT1);
    tastiera::campo(QStringLiteral("0101"));
    // Completing the date moves the focus to the list, which is already filled by then.
    ASSERT_EQ(tastiera::fuoco(), w->List1);
    ASSERT_EQ(chiavi(w), (QStringList { k1, k2, k3 }));
    // Reaching the list must not choose a line by itself, or "Varia" could rewrite an instalment
    // the user never picked.
    EXPECT_EQ(w->List1->currentItem(), nullptr);
    EXPECT_EQ(w->text2->text(), QString());

    // With no current line, the first Down lands on k1; the next one moves to k2 and must replace
    // the values shown.
    tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(w->text2->Value(), 100000);
    EXPECT_EQ(w->text3->Text(), QStringLiteral("31/05/2001"));
    tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(w->text2->Value(), 1234567);
    tastiera::tab();
    tastiera::campo(QStringLiteral("5000"));
    // Alt+V is the mnemonic of "&Varia". The focus is still in the amount box, so the typed 5000
    // has to be taken without leaving it first.
    tastiera::alt(Qt::Key_V);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(rata<RecSd>(Scadenzario::Sd, k2)->importo, 5000);
    // The line passed on the way to k2 keeps its amount, so passing over a line writes nothing.
    EXPECT_EQ(rata<RecSd>(Scadenzario::Sd, k1)->importo, 100000);
    EXPECT_EQ(rata<RecSd>(Scadenzario::Sd, k2)->dscad, QStringLiteral("20010615"));
}

// After a deletion no line is chosen: a second "Elimina" only beeps.
TEST_F(VariazioneScadenze, DopoLEliminazioneNessunaRigaEScelta)
{
    VARSCA* w = elenca(Scadenzario::Sd);
    ASSERT_NE(w, nullptr);
    scegli(w, k1);
    // Alt+E is the mnemonic of "&Elimina".
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(chiavi(w), (QStringList { k2, k3 }));
    // If the choice slid to the line that took the place of the deleted one, the second Alt+E
    // below would delete k2 as well; the count of 2 at the end rules that out.
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(w->text2->text(), QString());
    const int prima = risponditore.beeps();
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(risponditore.beeps(), prima + 1);
    EXPECT_EQ(tutte<RecSd>(Scadenzario::Sd).size(), 2);
}
