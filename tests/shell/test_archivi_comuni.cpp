/*
 * Drives the program's windows by mouse and keyboard after a restore cut short, which leaves a
 * restored copy in the archive's place and the original set aside. The fixture opens a session on
 * company AB and a main window, and its helpers read the archives back through handles of their
 * own, so results never depend on what a window claims. The tests mostly run tables of cases:
 * stage the restore, optionally let a second process hold the archive open, act on the window,
 * then compare boxes, file and records. Case order matters, because changes saved by one case stay
 * in the archives for the next.
 */
#include "archivio/parametri.h"
#include "conti/RCLIENTE.h"
#include "conti/REGPAG.h"
#include "conti/VARCLI.h"
#include "conti/rtiva.h"
#include "conti/tabellaiva.h"
#include "conti/vistiva.h"
#include "manutenzione/BACK1.h"
#include "manutenzione/COPIAPC.h"
#include "manutenzione/cancella.h"
#include "piattaforma/colori.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/AGENDA.h"
#include "shell/MDIForm1.h"
#include "shell/Parges.h"
#include "shell/REGDATI.h"
#include "shell/ambiente.h"
#include "shell/globali_shell.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// Goes into chiaveGg with the day, both for the note placed beforehand and for the one read back
// after typing, so the key matches only if the agenda writes under this same user.
const QString kUtente = QStringLiteral("amministratore");

// The company AB chosen, with the archives every company uses that the session keeps open.
class ArchiviComuni : public ProvaShell {
protected:
    void SetUp() override
    {
        // The order is fixed: the base fixture first, then the session on AB, and only then the
        // main window, which is thus built with a company already chosen.
        ProvaShell::SetUp();
        sessioneAB();
        principale.emplace();
    }
    void TearDown() override
    {
        // The main window goes before the base fixture is torn down, and takes with it the
        // subwindows it still owns.
        principale.reset();
        ProvaShell::TearDown();
    }

    // A window of the main window's area, shown and active.
    QWidget* nellArea(QWidget* w)
    {
        // The main window has to be visible first, since a child of its area cannot be visible or
        // active while its parent is hidden.
        mostraAttiva(&*principale);
        principale->area()->addSubWindow(w)->show();
        // subWindowList gives creation order by default, so its last entry is the window just
        // added, even when earlier cases have left others in the area.
        principale->area()->setActiveSubWindow(principale->area()->subWindowList().last());
        return w;
    }

    // A digest of the archive's file.
    QByteArray impronta(const QString& archivio) const
    {
        // Covers the whole .isd file, so two equal digests around an action show that its content
        // did not change at all, not just that one record stayed the same.
        return QCryptographicHash::hash(
            leggiFile(inst.cartella() + archivio + QStringLiteral(".isd")),
            QCryptographicHash::Sha256);
    }

    // Looks up one record by exact key in the given index and returns nullopt when VmxGet reports
    // anything but 0. Index 0 takes the primary key; the cpag cases pass 1 to search by
    // description, as the key of a newly added term is not known to the test.
    template <class R>
    static std::optional<R> leggi(const Archivio& a, const QString& chiave, int indice = 0)
    {
        qint32 h = 0;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        R r;
        QString valore, primaria;
        const int esito = VmxGet(h, indice, 1, chiave, valore, primaria, r);
        // Closed before the result is examined, so that neither path leaves the test itself
        // holding the archive open, which would disturb the checks on who is using it.
        VmxClose(h);
        if (esito != 0) return std::nullopt;
        return r;
    }

    // Changes the record of the copy a restore left in place, through the copy's handle.
    template <class R, class F> static void ritocca(qint32 h, const QString& chiave, F cambia)
    {
        R r;
        QString valore, primaria;
        // The record is read whole and rewritten under the same key, so the fields that cambia
        // leaves alone keep the original's values and the copy differs just where a case wants it
        // to.
        ASSERT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, r), 0);
        cambia(r);
        ASSERT_EQ(VmxPut(h, chiave, r, 2), 0);
    }

    // The descriptions of cpag, sorted.
    static QStringList termini()
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, h), 0);
        QStringList out;
        QString valore, chiave;
        RecCpag r;
        // Starts the walk before the first entry of index 1; each VmxGet in the loop then moves
        // one entry on, and the first nonzero result ends it.
        VmxBOF(h, 1);
        while (VmxGet(h, 1, 2, QString(), valore, chiave, r) == 0) out << r.descrizione;
        VmxClose(h);
        // Sorted as voci sorts its result, so that the two lists compare equal whatever order the
        // window shows.
        out.sort();
        return out;
    }

    // Optional because a plain member would be built with the fixture object, before SetUp has
    // opened the session, and destroyed only after TearDown.
    std::optional<MDIForm1> principale;
};

// One window that writes. prepara runs while the archive is still whole, before the restore is
// staged; conferma then runs twice on the same window with nothing typed in between, so the change
// must outlive the refusal. scritto has to be false after the first and true after the second, and
// therefore reads the archive rather than the window.
struct Caso {
    const char* archivio;
    const char* rifiuto; // what the box says is not done
    std::function<QWidget*()> apri; // the window, shown and active
    std::function<void(QWidget*)> prepara; // the clicks and keys that change what is shown
    std::function<void()> conferma; // the key that writes
    std::function<bool()> scritto; // the change is in the archive
};

// What a list of the window shows, sorted.
QStringList voci(const QListWidget* lista)
{
    // Sorting drops the order of the rows: a comparison with termini checks which terms are listed
    // and how many, not where they stand.
    QStringList out;
    for (int i = 0; i < lista->count(); ++i) out << lista->item(i)->text();
    out.sort();
    return out;
}

// One window that reads an archive on opening. The loop calls the members in the order ritocco,
// apri, mostrata, registra, riletta; registra may be an empty function, which the loop tests
// before calling.
struct Apertura {
    const char* archivio;
    const char* finestra;
    std::function<void(qint32)> ritocco; // what the copy holds that the original does not
    std::function<QWidget*()> apri; // the window, shown and active
    std::function<void(QWidget*)> mostrata; // it shows the original generation
    std::function<void(QWidget*)> registra; // a change typed and saved; empty: it only shows
    std::function<void()> riletta; // the archive: the original generation and the change
};

// apri is called twice for each case, first while the archive is held and again once it is free,
// so it must create a new window at every call.
struct RifiutoAllApertura {
    const char* archivio;
    const char* rifiuto; // what the box says is not done
    std::function<QWidget*()> apri; // the window, shown
};

} // namespace

// A restore cut short, once the window is open, that kept an archive's original aside, with
// another workstation keeping that archive open: every window that writes it refuses and writes
// nothing, and once the other workstation ends, puts the original back before it writes.
TEST_F(ArchiviComuni, OgniScritturaAspettaCheLOriginaleTorni)
{
    // Declared outside the table because two separate functions of one case share it by reference:
    // prepara fills it and scritto looks it up.
    QString scelta; // the payment term the user deletes
    const Caso casi[] = {
        { "dataz", "I dati dell'azienda non possono essere registrati",
            [this] { return nellArea(new REGDATI); },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<REGDATI*>(w)->text2, Qt::LeftButton);
                // End moves the caret behind the address already there, so the text is appended;
                // that is why the check uses contains and not equality.
                tastiera::tasto(Qt::Key_End);
                tastiera::scrivi(QStringLiteral("Via Nuova 1"));
            },
            [] { tastiera::invio(); },
            [] {
                const auto r = leggi<RecDataz>(catalogo::dataz, QStringLiteral("AB"));
                return r && r->indirizzo.contains(QStringLiteral("Via Nuova 1"));
            } },
        { "civa", "La tabella IVA non può essere registrata",
            [] {
                auto* w = new rtiva;
                mostraAttiva(w);
                return w;
            },
            [](QWidget*) {
                tastiera::tab(3);
                // Selecting everything makes the typing replace the old description, so the record
                // under Chiave(0) must equal "Nuova" exactly.
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("Nuova"));
            },
            [] { tastiera::alt(Qt::Key_R); },
            [] {
                const auto r = leggi<RecCiva>(catalogo::civa, tabellaiva::Chiave(0));
                return r && r->descrizione == QLatin1String("Nuova");
            } },
        { "cpag", "La condizione di pagamento non può essere registrata",
            [] {
                auto* w = new REGPAG;
                mostraAttiva(w);
                return w;
            },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<REGPAG*>(w)->text1, Qt::LeftButton);
                tastiera::scrivi(QStringLiteral("Bonifico novanta"));
            },
            [] { tastiera::alt(Qt::Key_A); },
            [] {
                // Searched through index 1, by description, because the window chooses the new
                // term's key.
                return leggi<RecCpag>(catalogo::cpag, QStringLiteral("Bonifico novanta"), 1)
                    .has_value();
            } },
        { "cpag", "La condizione di pagamento non può essere cancellata",
            [] {
                auto* w = new REGPAG;
                mostraAttiva(w);
                return w;
            },
            [&scelta](QWidget* w) {
                auto* f = static_cast<REGPAG*>(w);
                tastiera::tabFino(f->List1);
                tastiera::tasto(Qt::Key_Down);
                // The name is taken from the field after the selection has moved, so the test
                // deletes whichever term is there and needs no fixed name. The term must have a
                // name, or finding it absent later would prove nothing.
                scelta = f->text1->text();
                EXPECT_FALSE(scelta.isEmpty());
            },
            [] { tastiera::alt(Qt::Key_E); },
            [&scelta] { return !leggi<RecCpag>(catalogo::cpag, scelta, 1).has_value(); } },
        { "param", "I parametri non possono essere registrati",
            [this] { return nellArea(new Parges); },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<Parges*>(w)->text100, Qt::LeftButton);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("7"));
            },
            [] { tastiera::invio(); },
            [] {
                // The typed text replaces the old value, so the stored number must be exactly 7
                // and not the old digits with a 7 added.
                const auto r = leggi<RecParam>(catalogo::param, QStringLiteral("1"));
                return r && r->maxricerca == 7;
            } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.rifiuto);
        const QString archivio = QString::fromLatin1(c.archivio);
        QPointer<QWidget> w = c.apri();
        c.prepara(w);
        // Staged after prepara: the window opened on a whole archive, so here it is the write, not
        // the opening, that meets the original set aside.
        ripristinoUcciso({ archivio + QStringLiteral(".isd") });
        auto altra = tieneAperto(archivio);
        // Waits until the other process reports the archive open. Without this the key could be
        // pressed before the archive is held, and the original could go back with no refusal.
        ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
        // Taken after the restore, so it is the digest of the copy; taken earlier it would be that
        // of the original and the later comparison would mean nothing.
        const QByteArray copia = impronta(archivio);
        {
            // Lives only in this block, so the refusal's boxes stay apart from those of the second
            // attempt, which must be none.
            RisponditoreProva box;
            c.conferma();
            EXPECT_EQ(
                box.sequenza(), RifiutoPerArchivioInUso(QString::fromUtf8(c.rifiuto), archivio));
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        }
        // The window has to stay open with the typed change in it, since the second attempt
        // presses the key on this same window.
        EXPECT_TRUE(w && w->isVisible());
        EXPECT_FALSE(c.scritto());
        EXPECT_EQ(impronta(archivio), copia) << "nothing written";
        EXPECT_TRUE(conCopia(archivio));

        altra->kill();
        // kill only asks for the end of the process; waiting makes sure it is gone, and its hold
        // on the archive with it, before the next attempt.
        altra->waitForFinished();
        RisponditoreProva box;
        c.conferma();
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        // Read together with the next check: the change is found and the copy is gone, so it was
        // written to the original. Had it gone into the copy first, putting the original back
        // would have lost it.
        EXPECT_TRUE(c.scritto());
        EXPECT_FALSE(conCopia(archivio)) << "the original went back first";
        // Neither the restore's marker nor the file set aside may remain, or the next case would
        // begin in the middle of this restore.
        EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("ripristino.in-corso")));
        EXPECT_FALSE(
            QFileInfo::exists(inst.cartella() + archivio + QStringLiteral(".isd.originale")));
        // The QPointer is null if the window has already destroyed itself, and deleting null does
        // nothing.
        delete w;
    }
}

// The agenda writes its note as it is typed: it opens only once gg's original is back.
TEST_F(ArchiviComuni, LAgendaSiApreSoloQuandoLOriginaleDiGgETornato)
{
    const QString oggi = chiaveGg(DataSeriale(orologio::Oggi()), kUtente);
    {
        // Gives gg a note for yesterday, leaving today's key free. The note read at the end must
        // then be just "Riunione", with nothing of "Ieri" in it.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h), 0);
        RecGg r;
        r.testo = QStringLiteral("Ieri");
        r.testorich = QStringLiteral("<p>Ieri</p>");
        ASSERT_EQ(VmxPut(h, chiaveGg(DataSeriale(orologio::Oggi()) - 1, kUtente), r, 0), 0);
        // Closed before the restore is staged, so that the other process is the one holding gg and
        // not the test.
        VmxClose(h);
    }
    ripristinoUcciso({ QStringLiteral("gg.isd") });
    auto altra = tieneAperto(QStringLiteral("gg"));
    ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
    const QByteArray copia = impronta(QStringLiteral("gg"));
    {
        RisponditoreProva box;
        QPointer<AGENDA> agenda = new AGENDA;
        agenda->show();
        QCoreApplication::processEvents();
        // processEvents alone does not carry out a deleteLater posted outside an event loop, so
        // the deferred deletions are flushed by hand; otherwise the pointer would not be null yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(box.sequenza(),
            RifiutoPerArchivioInUso(
                QStringLiteral("L'agenda non può essere aperta"), QStringLiteral("gg")));
        EXPECT_TRUE(agenda.isNull()) << "the window closed";
    }
    EXPECT_EQ(impronta(QStringLiteral("gg")), copia) << "nothing written";
    EXPECT_TRUE(conCopia(QStringLiteral("gg")));

    altra->kill();
    altra->waitForFinished();
    // A new window is needed, as the refused one has destroyed itself.
    QPointer<AGENDA> agenda = new AGENDA;
    mostraAttiva(agenda);
    EXPECT_FALSE(conCopia(QStringLiteral("gg"))) << "the original went back first";
    // A QTextEdit takes mouse events on its viewport, so the click goes there to give it the
    // focus.
    QTest::mouseClick(agenda->RichTextBox1->viewport(), Qt::LeftButton);
    tastiera::scrivi(QStringLiteral("Riunione"));
    // Escape closes the window with no key that saves, so the note found afterwards comes from the
    // typing itself.
    tastiera::tasto(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(agenda.isNull());
    const auto nota = leggi<RecGg>(catalogo::gg, oggi);
    ASSERT_TRUE(nota.has_value());
    EXPECT_EQ(nota->testo, QStringLiteral("Riunione"));
    // The refusal was collected by the inner box, so risposte, inherited from the fixture, covers
    // the second opening and must be empty.
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

// A restore cut short that kept an archive's original aside: a window that shows the archive
// puts the original back before it reads, so that it shows the original generation and writes
// back, beside what the user changed, only what the original holds.
TEST_F(ArchiviComuni, OgniFinestraMostraLaGenerazioneOriginale)
{
    // The description row 8 of the VAT table has in the original. The copy says "VECCHIA" there,
    // so the text seen in that row tells which generation a window has read.
    const QString indetraibile = QStringLiteral("22% indetraib.");
    const auto vecchiaIva = [](qint32 h) {
        ritocca<RecCiva>(h, tabellaiva::Chiave(8),
            [](RecCiva& r) { r.descrizione = QStringLiteral("VECCHIA"); });
    };
    // Adds a term instead of changing one: if the original has n terms the copy has n + 1, and a
    // window that read the copy would list "VECCHIA" as well.
    const auto vecchiaCondizione = [](qint32 h) {
        RecCpag r;
        r.descrizione = QStringLiteral("VECCHIA");
        ASSERT_EQ(VmxPut(h, chiaveCpag(2000), r, 1), 0);
    };
    const auto riga = [](int n) { return leggi<RecCiva>(catalogo::civa, tabellaiva::Chiave(n)); };
    // Read before any restore is staged, so these are the original values that the company and
    // parameter cases compare with.
    const auto azienda = leggi<RecDataz>(catalogo::dataz, QStringLiteral("AB"));
    const auto parametri = leggi<RecParam>(catalogo::param, QStringLiteral("1"));
    ASSERT_TRUE(azienda && parametri);
    // Captured by reference and filled again by the loop for each case, so the functions in the
    // table see the list of the current case, not the one at the time the table was built.
    QStringList originali; // the payment terms before each restore
    // Shared by RCLIENTE and VARCLI, whose lists are both reached through SchedaParte.
    const auto elencaOriginali = [&originali](QWidget* w) {
        EXPECT_EQ(voci(dynamic_cast<SchedaParte*>(w)->List1), originali);
    };

    const Apertura casi[] = {
        { "civa", "rtiva", vecchiaIva,
            [] {
                auto* w = new rtiva;
                mostraAttiva(w);
                return w;
            },
            [&](QWidget* w) { EXPECT_EQ(static_cast<rtiva*>(w)->Text4[8]->text(), indetraibile); },
            [](QWidget*) {
                // The user changes row 0 while the copy differs in row 8. If the window had loaded
                // the copy, saving the table could carry "VECCHIA" into the original, which the
                // check on row 8 would reveal.
                tastiera::tab(3);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("Nuova"));
                tastiera::alt(Qt::Key_R);
            },
            [&] {
                EXPECT_EQ(riga(0)->descrizione, QStringLiteral("Nuova"));
                EXPECT_EQ(riga(8)->descrizione, indetraibile);
            } },
        { "civa", "vistiva", vecchiaIva, [this] { return nellArea(new vistiva); },
            [&](QWidget* w) {
                EXPECT_EQ(static_cast<vistiva*>(w)->Label4[8]->text(), indetraibile);
            },
            {}, [&] { EXPECT_EQ(riga(8)->descrizione, indetraibile); } },
        { "dataz", "REGDATI",
            [](qint32 h) {
                // The copy differs in the address, while the user later edits the city. With
                // separate fields, a stale address written back with the new city would show up.
                ritocca<RecDataz>(h, QStringLiteral("AB"),
                    [](RecDataz& r) { r.indirizzo = QStringLiteral("Via Vecchia 9"); });
            },
            [this] { return nellArea(new REGDATI); },
            [&](QWidget* w) {
                EXPECT_EQ(static_cast<REGDATI*>(w)->text2->text(), azienda->indirizzo);
            },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<REGDATI*>(w)->text3, Qt::LeftButton);
                tastiera::tasto(Qt::Key_End);
                tastiera::scrivi(QStringLiteral(" Nord"));
                tastiera::invio();
            },
            [&] {
                const auto r = leggi<RecDataz>(catalogo::dataz, QStringLiteral("AB"));
                EXPECT_EQ(r->indirizzo, azienda->indirizzo);
                // The city was appended to, so the expected value is the original city followed by
                // " Nord"; the other two fields must come back as they were.
                EXPECT_EQ(r->citta, azienda->citta + QStringLiteral(" Nord"));
                EXPECT_EQ(r->ragsoc, azienda->ragsoc);
            } },
        { "param", "Parges",
            [](qint32 h) {
                ritocca<RecParam>(h, QStringLiteral("1"), [](RecParam& r) { r.colore = 0x0000FF; });
            },
            [this] { return nellArea(new Parges); },
            [&](QWidget* w) {
                // The colour has no text to read, so the background of Label22 shows which
                // generation was loaded: the copy's colore is 0x0000FF, the original's is in
                // parametri.
                EXPECT_EQ(static_cast<Parges*>(w)->Label22->palette().color(QPalette::Window),
                    ColoreDaLong(parametri->colore));
            },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<Parges*>(w)->text100, Qt::LeftButton);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("7"));
                tastiera::invio();
            },
            [&] {
                const auto r = leggi<RecParam>(catalogo::param, QStringLiteral("1"));
                EXPECT_EQ(r->colore, parametri->colore);
                EXPECT_EQ(r->maxricerca, 7);
            } },
        { "cpag", "REGPAG", vecchiaCondizione,
            [] {
                auto* w = new REGPAG;
                mostraAttiva(w);
                return w;
            },
            [&](QWidget* w) { EXPECT_EQ(voci(static_cast<REGPAG*>(w)->List1), originali); },
            [&](QWidget* w) {
                auto* f = static_cast<REGPAG*>(w);
                QTest::mouseClick(f->text1, Qt::LeftButton);
                tastiera::scrivi(QStringLiteral("Bonifico novanta"));
                tastiera::alt(Qt::Key_A);
                // After the save the window's own list must agree with the archive, new term
                // included.
                EXPECT_EQ(voci(f->List1), termini());
            },
            [&] {
                // The expected terms are the original ones plus the one typed. "VECCHIA" must be
                // missing, and sorting again puts the added name where termini has it.
                QStringList attesi = originali;
                attesi << QStringLiteral("Bonifico novanta");
                attesi.sort();
                EXPECT_EQ(termini(), attesi);
            } },
        { "cpag", "RCLIENTE", vecchiaCondizione, [this] { return nellArea(new RCLIENTE); },
            elencaOriginali, {}, [&] { EXPECT_EQ(termini(), originali); } },
        { "cpag", "VARCLI", vecchiaCondizione, [this] { return nellArea(new VARCLI); },
            elencaOriginali, {}, [&] { EXPECT_EQ(termini(), originali); } },
    };
    for (const Apertura& c : casi) {
        SCOPED_TRACE(c.finestra);
        const QString archivio = QString::fromLatin1(c.archivio);
        // Read again for each case because the REGPAG case adds a term: if that case starts with n
        // terms, RCLIENTE and VARCLI start with n + 1.
        originali = termini();
        ripristinoUcciso({ archivio + QStringLiteral(".isd") }, c.ritocco);
        // Makes sure the copy really is in place; without it the check after opening would pass
        // even if the window had put nothing back.
        ASSERT_TRUE(conCopia(archivio));
        RisponditoreProva box;
        QPointer<QWidget> w = c.apri();
        // Checked straight after opening and before any key is pressed, so it is the opening and
        // not a later save that puts the original back.
        EXPECT_FALSE(conCopia(archivio)) << "the original went back before the window read";
        c.mostrata(w);
        if (c.registra) c.registra(w);
        // Finishes any deletion the window has posted for itself before the archive is read again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.riletta();
        EXPECT_FALSE(conCopia(archivio));
        EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("ripristino.in-corso")));
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        delete w;
    }
}

// While another workstation keeps open an archive whose original a restore cut short kept aside,
// a window that shows the archive says why it does not open, closes and writes nothing; once the
// other workstation ends, it opens on the original.
TEST_F(ArchiviComuni, FinchéLOriginaleNonTornaLaFinestraNonSiApre)
{
    const RifiutoAllApertura casi[] = {
        { "dataz", "I dati dell'azienda non possono essere aperti",
            [this] { return nellArea(new REGDATI); } },
        { "civa", "La tabella IVA non può essere aperta",
            [] {
                auto* w = new rtiva;
                w->show();
                return w;
            } },
        { "civa", "La tabella IVA non può essere aperta",
            [this] { return nellArea(new vistiva); } },
        { "param", "I parametri non possono essere aperti",
            [this] { return nellArea(new Parges); } },
        { "cpag", "Le condizioni di pagamento non possono essere aperte",
            [this] { return nellArea(new REGPAG); } },
        { "cpag", "La scheda non può essere aperta", [this] { return nellArea(new RCLIENTE); } },
        { "cpag", "La scheda non può essere aperta", [this] { return nellArea(new VARCLI); } },
    };
    // Several cases use the same archive, cpag three times. This works because each ends with the
    // original back, leaving the next free to stage its own restore.
    for (const RifiutoAllApertura& c : casi) {
        SCOPED_TRACE(c.rifiuto);
        const QString archivio = QString::fromLatin1(c.archivio);
        ripristinoUcciso({ archivio + QStringLiteral(".isd") });
        auto altra = tieneAperto(archivio);
        ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
        const QByteArray copia = impronta(archivio);
        {
            RisponditoreProva box;
            QPointer<QWidget> w = c.apri();
            QCoreApplication::processEvents();
            // A window that closes while opening may delete itself later; flushing that here
            // settles whether it is gone before the checks.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(
                box.sequenza(), RifiutoPerArchivioInUso(QString::fromUtf8(c.rifiuto), archivio));
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
            // Both outcomes count as closed: the window may be destroyed already or merely hidden,
            // and in the second case the delete below removes it.
            EXPECT_TRUE(!w || !w->isVisible()) << "the window closed";
            delete w;
        }
        EXPECT_EQ(impronta(archivio), copia) << "nothing written";
        EXPECT_TRUE(conCopia(archivio));

        altra->kill();
        altra->waitForFinished();
        RisponditoreProva box;
        // Opened anew rather than retried, since the first window closed on the refusal.
        QPointer<QWidget> w = c.apri();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        EXPECT_TRUE(w && w->isVisible());
        EXPECT_FALSE(conCopia(archivio)) << "the original went back";
        delete w;
    }
}

// The maintenance windows that choose a company by its slot in the registry list the slots of
// the original, which goes back first; while another workstation keeps the registry open they
// say why they do not open, list nothing and close.
TEST_F(ArchiviComuni, LeFinestreDiManutenzioneElencanoIlRegistroOriginale)
{
    // Walks the copy's registry from the start and renames the first company called kAltra,
    // writing it back under the key VmxGet returned. A window that read the copy would then list
    // "VECCHIA" in place of kAltra.
    const auto rinomina = [](qint32 h) {
        QString valore, chiave;
        RecDataz r;
        ASSERT_EQ(VmxBOF(h, 0), 0);
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) {
            if (r.ragsoc != kAltra) continue;
            r.ragsoc = QStringLiteral("VECCHIA");
            ASSERT_EQ(VmxPut(h, chiave, r, 2), 0);
            return;
        }
        // Without a renamed company the copy would list the same names as the original, and the
        // final comparison could not tell them apart.
        FAIL() << "no company to rename";
    };
    // Left unsorted, unlike voci, so the order of the names in the combo is compared too.
    const auto nomi = [](const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    // attese holds the names of the original registry. BACK1 offers both companies, the other two
    // windows just kAltra; read from the copy, BACK1 would give "VECCHIA" where kAltra is
    // expected.
    const struct {
        const char* finestra;
        std::function<QWidget*()> crea;
        std::function<QComboBox*(QWidget*)> aziende;
        QStringList attese;
    } casi[] = {
        { "COPIAPC", [] { return new COPIAPC; },
            [](QWidget* w) { return static_cast<COPIAPC*>(w)->Combo1; }, { kAltra } },
        { "cancella", [] { return new cancella; },
            [](QWidget* w) { return static_cast<cancella*>(w)->Combo1; }, { kAltra } },
        { "BACK1", [] { return new BACK1; },
            [](QWidget* w) { return static_cast<BACK1*>(w)->Combo1; }, { kAltra, kProva } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.finestra);
        ripristinoUcciso({ QStringLiteral("dataz.isd") }, rinomina);
        auto altra = tieneAperto(QStringLiteral("dataz"));
        ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
        {
            RisponditoreProva box;
            // The refusal is expected from the constructor, so the box and the empty combo are
            // checked before the window is shown.
            std::unique_ptr<QWidget> w(c.crea());
            EXPECT_EQ(box.sequenza(),
                RifiutoPerArchivioInUso(QStringLiteral("Le aziende non possono essere elencate"),
                    QStringLiteral("dataz")));
            EXPECT_EQ(c.aziende(w.get())->count(), 0);
            // The window can only close itself once it is shown and its events have run, so both
            // steps come before the check.
            w->show();
            QCoreApplication::processEvents();
            EXPECT_FALSE(w->isVisible()) << "the window closed by itself";
        }
        EXPECT_TRUE(conCopia(QStringLiteral("dataz")));

        altra->kill();
        altra->waitForFinished();
        RisponditoreProva box;
        std::unique_ptr<QWidget> w(c.crea());
        // This window is never shown: building it must be enough to put the original back and fill
        // the list.
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        EXPECT_FALSE(conCopia(QStringLiteral("dataz"))) << "the original went back first";
        EXPECT_EQ(nomi(c.aziende(w.get())), c.attese);
    }
}

// A card already open lists the payment terms again on a double click: once the originals a
// restore cut short kept aside are back, or, while they cannot go back, it says why and keeps
// the list it has.
TEST_F(ArchiviComuni, UnaSchedaApertaRileggeLeCondizioniDellOriginale)
{
    // Opened before the restore is staged, so the card starts with the original's terms and it is
    // the double click that meets the copy.
    QPointer<QWidget> w = nellArea(new RCLIENTE);
    QListWidget* lista = dynamic_cast<SchedaParte*>(w.data())->List1;
    const QStringList originali = termini();
    // Ties the starting list to the archive, so that finding the same list later has a meaning.
    ASSERT_EQ(voci(lista), originali);
    ripristinoUcciso({ QStringLiteral("cpag.isd") }, [](qint32 h) {
        RecCpag r;
        r.descrizione = QStringLiteral("VECCHIA");
        ASSERT_EQ(VmxPut(h, chiaveCpag(2000), r, 1), 0);
    });
    auto altra = tieneAperto(QStringLiteral("cpag"));
    ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
    // Acts on the centre of the first row, in viewport coordinates. The position is worked out at
    // each call because the list may have been filled again in between.
    const auto doppioClic = [lista] {
        const QPoint riga = lista->visualItemRect(lista->item(0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, riga);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, riga);
    };
    {
        RisponditoreProva box;
        doppioClic();
        EXPECT_EQ(box.sequenza(),
            RifiutoPerArchivioInUso(
                QStringLiteral("Le condizioni di pagamento non possono essere elencate"),
                QStringLiteral("cpag")));
        // Shows two things at once: the list was not emptied by the refused reading, and "VECCHIA"
        // from the copy was not added to it.
        EXPECT_EQ(voci(lista), originali);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(conCopia(QStringLiteral("cpag")));

    altra->kill();
    altra->waitForFinished();
    RisponditoreProva box;
    doppioClic();
    EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
    EXPECT_FALSE(conCopia(QStringLiteral("cpag"))) << "the original went back first";
    // With n original terms the list must again have those n; a reading made before the original
    // went back would have given n + 1.
    EXPECT_EQ(voci(lista), originali);
    delete w;
}
