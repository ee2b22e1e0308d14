/*
 * Opens the Parges settings window inside a main form and checks what it shows, what OK stores and
 * what takes effect at once. The fixture loads the parameters and builds the main form before a
 * test opens the window; a test may first change the stored record or the rr file, then works the
 * controls and presses a button. Results are read back from the param record, fetched anew from
 * the archive, from the rr file, which holds either mono or a network path, and from the globals
 * and main form that saving updates. Together the tests pin the order of a save: the network path
 * is checked, then the record is written, then the rr file, so a refusal or a failed record write
 * leaves the later steps undone.
 */
#include "archivio/parametri.h"
#include "piattaforma/colori.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/Parges.h"
#include "shell/ambiente.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <optional>

namespace {

const QString kNonInserito = QStringLiteral("Non è stato inserito il percorso di rete");

// The main form lives from SetUp to TearDown, while finestra follows the window last opened by
// apri. A window opened from the menu or the toolbar does not set it.
class FinestraParametri : public ProvaShell {
protected:
    void SetUp() override
    {
        ProvaShell::SetUp();
        // Loaded before the form exists, because ApplicaParametri below works on the loaded
        // values. A record changed later with memorizza does not pass through here, so tests that
        // do so rely on the window reading the archive again when it opens.
        LeggiParametri();
        principale.emplace();
        principale->ApplicaParametri();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // Destroys the form, and with it the subwindows still in its area, before the base fixture
        // takes its own setup down.
        principale.reset();
        ProvaShell::TearDown();
    }

    // The subwindow made by addSubWindow becomes the parent of the new Parges, so nothing here
    // deletes it directly. The list comes in creation order, which makes last() the window just
    // added even if an older one is still there.
    void apri()
    {
        finestra = new Parges;
        principale->area()->addSubWindow(finestra)->show();
        principale->area()->setActiveSubWindow(principale->area()->subWindowList().last());
    }
    // Covers both ways a window can be gone: destroyed, which makes the QPointer null, or merely
    // hidden.
    bool aperta() const { return finestra && finestra->isVisible(); }

    // Replaces the content by key events, so the field's own input handling runs as it would for a
    // user. With an empty testo the field is left empty after the Delete.
    static void scrivi(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }

    // Reads the record with key 1 through a handle of its own instead of using rParam, so a test
    // sees what was really stored. The checks are EXPECT because ASSERT needs a function that
    // returns void; after a failed read the test is marked failed but goes on with r.
    static RecParam memorizzato()
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
        RecParam r;
        QString v, k;
        EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), v, k, r), 0);
        VmxClose(h);
        return r;
    }
    // Reads the record, lets the caller change it and writes it back whole, so fields the caller
    // does not touch keep their values. It leaves rParam alone. A failing ASSERT ends this helper,
    // not the test that called it.
    static void memorizza(const std::function<void(RecParam&)>& modifica)
    {
        RecParam r = memorizzato();
        modifica(r);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("1"), r, 0), 0);
        VmxClose(h);
    }

    // No separator is added here, so cartella() has to end with one.
    QString percorsoRr() const { return inst.cartella() + QStringLiteral("rr"); }
    QByteArray rr() const { return leggiFile(percorsoRr()); }

    // Optional so that the form can be built in SetUp after the parameters are loaded, and
    // destroyed in TearDown at a chosen point.
    std::optional<MDIForm1> principale;
    // Turns null by itself when closing the window or deleting its subwindow destroys it, which
    // lets tests check it before a cleanup.
    QPointer<Parges> finestra;
};

} // namespace

TEST_F(FinestraParametri, SiApreConIValoriRegistrati)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Parametri gestione"));
    QStringList schede;
    for (int i = 0; i < finestra->SSTab1->count(); ++i) schede << finestra->SSTab1->tabText(i);
    EXPECT_EQ(schede, QStringList({ "Ambiente", "Stampante", "Contabile", "Rete" }));
    EXPECT_EQ(finestra->Label22->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    // The saving tests below show which field each box stands for: Check10 is toolbar, Check11
    // barrastato, Check12 agenda and Check9 descrprec.
    EXPECT_TRUE(finestra->Check10->isChecked());
    EXPECT_TRUE(finestra->Check11->isChecked());
    EXPECT_FALSE(finestra->Check12->isChecked());
    EXPECT_FALSE(finestra->Check9->isChecked());
    EXPECT_EQ(finestra->text100->Value(), 30);
    ASSERT_EQ(finestra->List3->selectedItems().size(), 1);
    EXPECT_EQ(finestra->List3->selectedItems().first()->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(finestra->text50->Value(), 10);
    EXPECT_EQ(finestra->text51->Value(), 65);
    QStringList zoom;
    for (int i = 0; i < finestra->Combo5->count(); ++i) zoom << finestra->Combo5->itemText(i);
    EXPECT_EQ(zoom,
        QStringList({ "40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "120", "150" }));
    EXPECT_EQ(finestra->Combo5->currentText(), QStringLiteral("100"));
    EXPECT_EQ(finestra->text1->Value(), 0);
    EXPECT_EQ(finestra->text200->Value(), 1936.27);
    // Checks the display apart from the value: a point groups the thousands and a comma marks the
    // decimals.
    EXPECT_EQ(finestra->text200->text(), QStringLiteral("1.936,27"));
    EXPECT_TRUE(finestra->Option1->isChecked()) << "no rr: one workstation";
    // The controls for the network path stay disabled while the single workstation option is
    // chosen.
    EXPECT_FALSE(finestra->Frame1->isEnabled());
    EXPECT_FALSE(finestra->Command9->isEnabled());
    EXPECT_TRUE(finestra->Label29->text().isEmpty());
    EXPECT_EQ(finestra->Label8->text(),
        QStringLiteral(
            "Dopo aver confermato riavviare  il programma per rendere effettiva la scelta"));
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

// Each row gives the rr content before opening, what the window must show, what the user does and
// what OK must leave behind. In rr the first comma field counts and the line ending is dropped:
// "/srv/contab/,altro" shows as /srv/contab/zelvo and is saved as "/srv/contab/" with a plain
// newline.
TEST_F(FinestraParametri, IlFileRrAndataERitorno)
{
    struct Caso {
        const char* caso;
        std::optional<QByteArray> rr; // nullopt: no file
        bool rete; // "Rete " selected at opening
        const char* percorso; // Label29 at opening
        std::function<void(Parges*, ModaleProva&)> azione;
        const char* messaggio; // nullptr: saved and closed
        std::optional<QByteArray> rrAtteso;
    };
    // Switches to the network option without choosing a path, which OK must refuse.
    const auto rete
        = [](Parges* p, ModaleProva&) { QTest::mouseClick(p->Option2, Qt::LeftButton); };
    // Builds an action that browses for the program; a null file stands for a cancelled dialog.
    // Option2 is clicked first because Command9 is disabled on a single workstation, and the
    // answer is set before the click that asks for it.
    const auto sfoglia = [](const char* file) {
        return [file](Parges* p, ModaleProva& m) {
            QTest::mouseClick(p->Option2, Qt::LeftButton);
            m.sceglieFile(file ? std::optional<QString>(QString::fromUtf8(file)) : std::nullopt);
            QTest::mouseClick(p->Command9, Qt::LeftButton);
        };
    };
    // A chosen file is accepted when its whole name is zelvo in either case, and the folder part
    // is stored: /mnt/server/ZELVO gives "/mnt/server/". Both zelvo.exe and nonzelvo are refused,
    // so neither a matching start nor a matching end is enough. Cancelling keeps a path already
    // present.
    const Caso casi[] = {
        { "nessun file", std::nullopt, false, "", {}, nullptr, QByteArray("mono\n") },
        { "mono", QByteArray("mono\r\n"), false, "", {}, nullptr, QByteArray("mono\n") },
        { "percorso di rete", QByteArray("/srv/contab/\r\n"), true, "/srv/contab/zelvo", {},
            nullptr, QByteArray("/srv/contab/\n") },
        { "solo il primo campo", QByteArray("/srv/contab/,altro\n"), true, "/srv/contab/zelvo", {},
            nullptr, QByteArray("/srv/contab/\n") },
        { "da rete a monoutente", QByteArray("/srv/contab/\n"), true, "/srv/contab/zelvo",
            [](Parges* p, ModaleProva&) { QTest::mouseClick(p->Option1, Qt::LeftButton); }, nullptr,
            QByteArray("mono\n") },
        { "programma scelto in maiuscolo", std::nullopt, false, "", sfoglia("/mnt/server/ZELVO"),
            nullptr, QByteArray("/mnt/server/\n") },
        { "programma di altro nome", std::nullopt, false, "", sfoglia("/mnt/server/zelvo.exe"),
            "Non è stato inserito il percorso di rete", std::nullopt },
        { "nome che finisce come il programma", std::nullopt, false, "",
            sfoglia("/mnt/server/nonzelvo"), "Non è stato inserito il percorso di rete",
            std::nullopt },
        { "rete senza percorso", QByteArray("mono\n"), false, "", rete,
            "Non è stato inserito il percorso di rete", QByteArray("mono\n") },
        { "sfoglia annullato tiene il percorso", QByteArray("/srv/contab/\n"), true,
            "/srv/contab/zelvo", sfoglia(nullptr), nullptr, QByteArray("/srv/contab/\n") },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Removes what the previous row left, so that a row with nullopt really starts without the
        // file.
        QFile::remove(percorsoRr());
        if (c.rr) scriviFile(percorsoRr(), *c.rr);
        const RecParam prima = memorizzato();
        // A fresh responder for each row, so the boxes counted below belong to this row alone.
        RisponditoreProva r;
        ModaleProva m;
        apri();
        EXPECT_EQ(finestra->Option2->isChecked(), c.rete);
        EXPECT_EQ(finestra->Option1->isChecked(), !c.rete);
        EXPECT_EQ(finestra->Frame1->isEnabled(), c.rete);
        EXPECT_EQ(finestra->Command9->isEnabled(), c.rete);
        EXPECT_EQ(finestra->Label28->isEnabled(), c.rete);
        EXPECT_EQ(finestra->Label29->text(), QString::fromUtf8(c.percorso));
        if (c.azione) c.azione(finestra, m);
        // A change that shows whether the record was written.
        finestra->Check12->setChecked(true);
        ok();
        // A refusal must come before anything is written: the window stays open and the record
        // still equals prima although Check12 was ticked.
        if (c.messaggio) {
            EXPECT_EQ(r.testi(), QStringList { QString::fromUtf8(c.messaggio) });
            EXPECT_EQ(r.ultimo().stile, vbExclamation);
            EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_TRUE(aperta());
            EXPECT_EQ(memorizzato(), prima) << "nothing saved";
        } else {
            EXPECT_TRUE(r.boxes().isEmpty()) << r.testi().join('|').toStdString();
            EXPECT_FALSE(aperta());
            EXPECT_EQ(memorizzato().agenda, 1);
        }
        if (c.rrAtteso)
            EXPECT_EQ(rr(), *c.rrAtteso);
        else
            EXPECT_FALSE(QFile::exists(percorsoRr()));
        // After a refusal the window is still open. Deleting its parent, the subwindow, removes
        // both and leaves the area clear for the next row.
        if (finestra) delete finestra->parentWidget();
        // Puts agenda back as well; otherwise the next row would find it already 1 and the check
        // after OK would prove nothing.
        memorizza([&](RecParam& p) { p = prima; });
    }
}

// The rr file is written after the record, so when it fails the parameters are already stored and
// the toolbar already hidden. The user gets a warning, and the window stays open.
TEST_F(FinestraParametri, UnRrCheNonSiPuoScrivereVieneSegnalato)
{
    // Points the program at a folder that does not exist, so that creating rr there fails. The
    // param archive can still be reached, as the reads below show.
    programma::ImpostaCartella(inst.cartella() + QStringLiteral("non/esiste/"));
    apri();
    finestra->Check10->setChecked(false);
    ok();
    ASSERT_EQ(risposte.testi().size(), 1);
    EXPECT_TRUE(risposte.ultimo().prompt.startsWith(
        QStringLiteral("Non è stato possibile scrivere il file rr")));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(risposte.beeps(), 1);
    EXPECT_TRUE(aperta()) << "the window does not close as after a save";
    EXPECT_EQ(memorizzato().toolbar, 0) << "the parameters themselves are saved";
    EXPECT_FALSE(principale->Toolbar1->isVisible());
}

// Each row starts from the same record, makes one change and checks the stored result. Values that
// cannot be used are replaced on saving: size 0 becomes 10, no lines become 65, descriptions 0
// become 2, exchange rate 0 becomes 1. Other values are stored as typed, so "1936,5" gives 1936.5.
TEST_F(FinestraParametri, IlSalvataggioMetteIPredefiniti)
{
    struct Caso {
        const char* caso;
        std::function<void(RecParam&)> memorizzato;
        std::function<void(Parges*)> azione;
        std::function<void(const RecParam&)> atteso;
    };
    // The two unknown stored values are treated differently. A font missing from the list selects
    // nothing and is replaced by Courier New, while a zoom of 33, missing from Combo5, gives index
    // -1 and is kept as it was.
    const Caso casi[] = {
        { "carattere assente dalla stampante",
            [](RecParam& p) { p.carattere = QStringLiteral("Carattere che non c'è"); },
            [](Parges* f) { EXPECT_TRUE(f->List3->selectedItems().isEmpty()); },
            [](const RecParam& p) { EXPECT_EQ(p.carattere, QStringLiteral("Courier New")); } },
        { "carattere scelto", {},
            [](Parges* f) {
                const auto voci = f->List3->findItems(QStringLiteral("Arial"), Qt::MatchExactly);
                // A failure here leaves the lambda, not the test, and keeps first() from being
                // called on an empty list.
                ASSERT_EQ(voci.size(), 1);
                f->List3->setCurrentItem(voci.first());
            },
            [](const RecParam& p) { EXPECT_EQ(p.carattere, QStringLiteral("Arial")); } },
        { "dimensione zero", {}, [](Parges* f) { scrivi(f->text50, QStringLiteral("0")); },
            [](const RecParam& p) { EXPECT_EQ(p.dimensione, 10); } },
        { "righe zero", {}, [](Parges* f) { scrivi(f->text51, QString()); },
            [](const RecParam& p) { EXPECT_EQ(p.righe, 65); } },
        { "righe scritte", {}, [](Parges* f) { scrivi(f->text51, QStringLiteral("72")); },
            [](const RecParam& p) { EXPECT_EQ(p.righe, 72); } },
        { "descrizioni zero", {}, [](Parges* f) { scrivi(f->text100, QStringLiteral("0")); },
            [](const RecParam& p) { EXPECT_EQ(p.maxricerca, 2); } },
        { "cambio zero", {}, [](Parges* f) { scrivi(f->text200, QStringLiteral("0")); },
            [](const RecParam& p) { EXPECT_EQ(p.cambio, 1.0); } },
        { "cambio con decimali", {},
            [](Parges* f) { scrivi(f->text200, QStringLiteral("1936,5")); },
            [](const RecParam& p) { EXPECT_EQ(p.cambio, 1936.5); } },
        { "minimo iva", {}, [](Parges* f) { scrivi(f->text1, QStringLiteral("50000")); },
            [](const RecParam& p) { EXPECT_EQ(p.minimoiva, 50000); } },
        { "zoom scelto", {}, [](Parges* f) { f->Combo5->setCurrentText(QStringLiteral("120")); },
            [](const RecParam& p) { EXPECT_EQ(p.zoom, QStringLiteral("120")); } },
        { "zoom fuori elenco resta quello registrato",
            [](RecParam& p) { p.zoom = QStringLiteral("33"); },
            [](Parges* f) { EXPECT_EQ(f->Combo5->currentIndex(), -1); },
            [](const RecParam& p) { EXPECT_EQ(p.zoom, QStringLiteral("33")); } },
        { "spunte", {},
            [](Parges* f) {
                f->Check9->setChecked(true);
                f->Check11->setChecked(false);
                f->Check12->setChecked(true);
            },
            [](const RecParam& p) {
                EXPECT_EQ(p.descrprec, 1);
                EXPECT_EQ(p.barrastato, 0);
                EXPECT_EQ(p.agenda, 1);
                // Check10 is not touched in this row, so toolbar must keep its value while the
                // other three change.
                EXPECT_EQ(p.toolbar, 1);
            } },
    };
    const RecParam iniziale = memorizzato();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Starting again from iniziale undoes the save of the previous row, so a row cannot pass
        // thanks to a value stored earlier.
        memorizza([&](RecParam& p) {
            p = iniziale;
            // This function may be left empty in a row. The calls to azione and atteso are not
            // guarded, and an empty std::function throws when called, so each row must fill in
            // both.
            if (c.memorizzato) c.memorizzato(p);
        });
        RisponditoreProva r;
        apri();
        c.azione(finestra);
        ok();
        EXPECT_TRUE(r.boxes().isEmpty()) << r.testi().join('|').toStdString();
        EXPECT_FALSE(aperta());
        const RecParam dopo = memorizzato();
        c.atteso(dopo);
        // After a save the global copy has to match the archive, including the defaults put in
        // place of unusable values.
        EXPECT_EQ(dopo, rParam) << "the record is read back";
        if (finestra) delete finestra->parentWidget();
    }
}

// Follows one save through to the running program: the main form's bars and background change, and
// so do the globals for font, size, lines per page and exchange rate, with no restart.
TEST_F(FinestraParametri, LeImpostazioniValgonoSubito)
{
    apri();
    // Both bars must be visible to begin with, or finding them hidden after OK would show nothing.
    ASSERT_TRUE(principale->Toolbar1->isVisible());
    ASSERT_TRUE(principale->StatusBar1->isVisible());
    finestra->Check10->setChecked(false);
    finestra->Check11->setChecked(false);
    modali.sceglieColore(QColor(0x20, 0x40, 0x60));
    QTest::mouseClick(finestra->Command8, Qt::LeftButton);
    // The sample colour changes as soon as the dialog is answered; the background of the main area
    // is checked after OK.
    EXPECT_EQ(finestra->Label22->palette().color(QPalette::Window), QColor(0x20, 0x40, 0x60));
    const auto voci = finestra->List3->findItems(QStringLiteral("Arial"), Qt::MatchExactly);
    ASSERT_EQ(voci.size(), 1);
    finestra->List3->setCurrentItem(voci.first());
    scrivi(finestra->text50, QStringLiteral("8"));
    scrivi(finestra->text51, QStringLiteral("70"));
    scrivi(finestra->text200, QStringLiteral("2000"));
    ok();
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_FALSE(principale->Toolbar1->isVisible());
    EXPECT_FALSE(principale->StatusBar1->isVisible());
    EXPECT_EQ(principale->area()->background().color(), QColor(0x20, 0x40, 0x60));
    // The stored colour has red in the lowest byte: 0x20 + 0x40 * 0x100 + 0x60 * 0x10000 =
    // 0x604020. Three different channels are used because a grey such as 0xC0C0C0 reads the same
    // in either order.
    EXPECT_EQ(memorizzato().colore, 0x604020);
    EXPECT_EQ(gCarattereStampa, QStringLiteral("Arial"));
    EXPECT_EQ(gDimensioneCarattere, 8);
    EXPECT_EQ(gRighePagina, 70);
    EXPECT_EQ(gCambioEuro, 2000.0);
}

TEST_F(FinestraParametri, UnColoreAnnullatoNonCambiaNulla)
{
    apri();
    // An empty optional stands for a colour dialog closed without a choice. OK is still pressed
    // afterwards, so the old colour must survive the save too.
    modali.sceglieColore(std::nullopt);
    QTest::mouseClick(finestra->Command8, Qt::LeftButton);
    EXPECT_EQ(finestra->Label22->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    ok();
    EXPECT_EQ(memorizzato().colore, 0xC0C0C0);
}

// A stored 0 becomes 50 when the window opens, both in the field and in rParam, but not in the
// archive. Cancelling therefore leaves the two apart: rParam keeps 50 and the record keeps 0. This
// differs from a 0 typed by the user, which becomes 2 on saving.
TEST_F(FinestraParametri, AnnullaNonSalvaMaCinquantaDescrizioniValgonoGia)
{
    memorizza([](RecParam& p) { p.maxricerca = 0; });
    apri();
    EXPECT_EQ(finestra->text100->Value(), 50);
    EXPECT_EQ(rParam.maxricerca, 50);
    finestra->Check10->setChecked(false);
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_FALSE(aperta());
    EXPECT_EQ(memorizzato().maxricerca, 0);
    EXPECT_EQ(memorizzato().toolbar, 1);
    EXPECT_TRUE(principale->Toolbar1->isVisible());
    EXPECT_FALSE(QFile::exists(percorsoRr()));
    EXPECT_EQ(rParam.maxricerca, 50);
}

TEST_F(FinestraParametri, UnaScritturaFallitaLasciaLaFinestraComEra)
{
    apri();
    finestra->Check10->setChecked(false);
    scrivi(finestra->text100, QStringLiteral("0"));
    // Makes the write of the param record fail while reads still work, so the window opens and
    // memorizzato can fetch the old record.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("param"), vmx::DISCO_PIENO);
    ok();
    // Ends the forced failure before the checks that follow.
    vmx::prova::Azzera();
    EXPECT_TRUE(aperta());
    EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("registrazione dati/parametri/1311") });
    // Defaults are put into the fields before the write is tried, so the typed 0 already shows as
    // 2 even though nothing was stored. The unticked Check10 stays as the user left it, ready for
    // another OK.
    EXPECT_EQ(finestra->text100->Value(), 2) << "the field shows the value it would store";
    EXPECT_FALSE(finestra->Check10->isChecked());
    EXPECT_EQ(memorizzato().toolbar, 1);
    EXPECT_TRUE(principale->Toolbar1->isVisible());
    // With the record not written, the save must stop before it reaches rr.
    EXPECT_FALSE(QFile::exists(percorsoRr()));
}

// The parameters held by another workstation as the window opens: the failed read is told once,
// nothing is shown, "OK" cannot write a record built from it, Enter presses "Annulla". Opened
// again once the other lets go, the window shows the stored values.
TEST_F(FinestraParametri, ParametriCheNonSiLeggonoNonSiMostranoNeSiRiscrivono)
{
    // A value other than 0, so that the 0 found in text1 under the lock means the field was not
    // filled, and the 25000 seen later means that it was.
    memorizza([](RecParam& p) { p.minimoiva = 25000; });
    const RecParam prima = memorizzato();
    vmx::prova::AttesaOccupato(100);
    {
        RisponditoreProva r;
        // The archive is held until the end of this block. The braces matter: the record can be
        // read again below because the lock has gone by then.
        Tenuta altra(nomeArchivio(catalogo::param), "BEGIN EXCLUSIVE");
        apri();
        EXPECT_EQ(segnalazioni(r).size(), 1) << r.testi().join('|').toStdString();
        EXPECT_EQ(r.testi().size(), 2);
        EXPECT_EQ(finestra->text1->Value(), 0) << "nothing shown";
        EXPECT_FALSE(finestra->Command1->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), finestra->Command2);
        // The key goes to whatever has the focus, not straight to Command2, so the test also
        // depends on the window having put the focus there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(aperta());
        // Still two boxes, so closing the window adds no message of its own.
        EXPECT_EQ(r.testi().size(), 2);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(memorizzato(), prima);
    EXPECT_FALSE(QFile::exists(percorsoRr()));

    apri();
    EXPECT_EQ(finestra->text1->Value(), 25000);
    EXPECT_TRUE(finestra->Command1->isEnabled());
}

// The menu entry m7aa and the toolbar action p5 must both lead to an active subwindow that holds a
// Parges.
TEST_F(FinestraParametri, ApertaDalMenuEDalPulsante)
{
    for (const char* voce : { "m7aa", "p5" }) {
        SCOPED_TRACE(voce);
        if (QString::fromLatin1(voce) == QLatin1String("p5"))
            principale->Toolbar1->findChild<QAction*>(QStringLiteral("p5"))->trigger();
        else
            menu::Clic(QLatin1String(voce));
        QMdiSubWindow* s = menu::Aperta(QStringLiteral("Parges"));
        ASSERT_NE(s, nullptr);
        EXPECT_NE(qobject_cast<Parges*>(s->widget()), nullptr);
        EXPECT_EQ(principale->area()->activeSubWindow(), s);
        // Removes the window before the next round, otherwise Aperta could find the one opened by
        // the first entry.
        delete s;
    }
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(FinestraParametri, IlTastoDestroSuiNumeriApreIlMenuDiModifica)
{
    int menu = 0;
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    apri();
    for (QWidget* campo :
        { static_cast<QWidget*>(finestra->text1), static_cast<QWidget*>(finestra->text100) }) {
        // Brings the field's page into view before the right click. This works because the field's
        // direct parent is the tab page itself.
        finestra->SSTab1->setCurrentWidget(campo->parentWidget());
        clicDestro(campo);
    }
    // The handler holds a reference to the local counter, so it has to be taken out before the
    // test returns.
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, 2);
}

// The stored font is not the printer's: the list, entered by Tab from its tab, outlines nothing,
// and the first Down chooses the first font, the one saved.
TEST_F(FinestraParametri, IlPrimoGiuScegliIlPrimoCarattere)
{
    // An unknown font leaves the list with no selection, which is the state this test needs.
    memorizza([](RecParam& p) { p.carattere = QStringLiteral("Carattere che non c'è"); });
    RisponditoreProva r;
    apri();
    QTabBar* linguette = finestra->SSTab1->tabBar();
    QTest::mouseClick(linguette, Qt::LeftButton, {}, linguette->tabRect(1).center());
    ASSERT_EQ(finestra->SSTab1->currentIndex(), 1);
    ASSERT_EQ(tastiera::fuoco(), linguette);
    tastiera::tab();
    ASSERT_EQ(tastiera::fuoco(), finestra->List3);
    // With a single font, choosing the first could not be told apart from skipping it.
    ASSERT_GT(finestra->List3->count(), 1);
    // A Qt item view normally makes its first item current when it gets the focus, and Down would
    // then move to the second. No current item here is what lets the first Down land on the first
    // font.
    EXPECT_EQ(finestra->List3->currentItem(), nullptr);
    const QString primo = finestra->List3->item(0)->text();
    tastiera::tasto(Qt::Key_Down);
    ok();
    EXPECT_TRUE(r.boxes().isEmpty()) << r.testi().join('|').toStdString();
    EXPECT_EQ(memorizzato().carattere, primo);
}

// Tab runs from the tabs through the controls of the page on view to the buttons.
TEST_F(FinestraParametri, IlTabPassaPerLaPaginaInVista)
{
    apri();
    // One list per page, in the order of the tabs. The last holds just Option1: without an rr file
    // the single workstation option is checked and the path controls are disabled, so Tab has
    // nowhere else to stop on that page.
    const QList<QList<QWidget*>> pagine = {
        { finestra->Command8, finestra->Check10, finestra->Check11, finestra->Check12,
            finestra->text100, finestra->Check9 },
        { finestra->List3, finestra->text50, finestra->text51, finestra->Combo5 },
        { finestra->text1, finestra->text200 },
        { finestra->Option1 },
    };
    QTabBar* linguette = finestra->SSTab1->tabBar();
    for (int i = 0; i < pagine.size(); ++i) {
        SCOPED_TRACE(i);
        // Clicking the tab both shows the page and puts the focus on the tab bar, the starting
        // point of each round.
        QTest::mouseClick(linguette, Qt::LeftButton, {}, linguette->tabRect(i).center());
        ASSERT_EQ(tastiera::fuoco(), linguette);
        // Command1 and Command2 sit outside the pages, so they follow the controls of whichever
        // page is shown.
        for (QWidget* w : pagine[i] + QList<QWidget*> { finestra->Command1, finestra->Command2 }) {
            tastiera::tab();
            EXPECT_EQ(tastiera::fuoco(), w) << w->metaObject()->className();
        }
        // One more Tab after the last button must close the circle at the tab bar.
        tastiera::tab();
        EXPECT_EQ(tastiera::fuoco(), linguette);
    }
}
