/*
 * Drives the REGDATI window with key presses and mouse clicks inside a real MDIForm1, then
 * compares the places that must agree: the stored registry row, the shared rDataz record and pane
 * 8 of the main window. The fixture writes a known row and gives rDataz and the pane the same
 * values; apri() then puts the form into the MDI area. Failures come from vmx::prova::Fallisci, or
 * from a Tenuta that locks the registry while its block lasts, and vmx::prova::Azzera follows so
 * that later steps run without them. A RisponditoreProva gathers the message boxes for checking.
 */
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/REGDATI.h"
#include "shell/menu.h"
#include "support/azienda.h"
#include "support/tenuta.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class DatiAziendali : public AziendaScelta {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below need gCodAzienda and a row already
        // stored under it.
        AziendaScelta::SetUp();
        memorizzato = registro(gCodAzienda);
        // Gives the second field a value, so that a refusal or a cancel can be seen to leave it
        // alone; the third field stays empty on purpose.
        memorizzato.indirizzo = QStringLiteral("Via Po 3");
        scriviRegistro(gCodAzienda, memorizzato);
        rDataz = memorizzato;
        principale.emplace();
        principale->ImpostaPannello(8, rDataz.ragsoc);
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        // The main window goes before the base is torn down, in the reverse order of SetUp, and
        // takes with it the child windows still in its MDI area.
        principale.reset();
        AziendaScelta::TearDown();
    }

    void apri()
    {
        // The MDI subwindow created by addSubWindow becomes the parent of the form and so owns it;
        // nothing here deletes the form directly.
        finestra = new REGDATI;
        principale->area()->addSubWindow(finestra)->show();
        // subWindowList() is in creation order by default, so last() is the subwindow just added,
        // even when earlier ones are still there.
        principale->area()->setActiveSubWindow(principale->area()->subWindowList().last());
    }
    // finestra is a QPointer and turns null when the form is destroyed, so a form that was closed
    // and deleted counts as not open, just like a hidden one.
    bool aperta() const { return finestra && finestra->isVisible(); }
    // Types as a user would, so length limits and key handling apply, which setText would partly
    // bypass. The explicit Delete matters for an empty testo: keyClicks then sends nothing, and
    // the field must still end up empty.
    static void scrivi(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }

    std::optional<MDIForm1> principale;
    QPointer<REGDATI> finestra;
    RecDataz memorizzato;
};

const QString k45 = QStringLiteral("Ragione sociale lunga oltre quaranta lettere");

} // namespace

TEST_F(DatiAziendali, CasiDellaVariazione)
{
    // One row for each outcome of a change. In "oltre i limiti" the 44 letters typed for the name
    // are cut to 40, ending in "let", and the 18 characters typed in text4 are cut to 16, with no
    // box. In the refused and cancelled rows the expected values are those of memorizzato, even
    // when a new address was typed as well.
    const struct Caso {
        const char* caso;
        const char* ragsoc; // typed; nullptr: left as read
        const char* indirizzo;
        const char* partitaiva;
        bool annulla;
        bool guasto; // the registry write fails
        const char* messaggio; // the last box, nullptr when none
        const char* ragsocAttesa; // stored, in rDataz and in the status bar
        const char* indirizzoAtteso;
        const char* partitaivaAttesa;
    } casi[] = {
        { "nome vuoto", "", nullptr, nullptr, false, false,
            "La ragione sociale non è stata inserita", "Azienda di prova", "Via Po 3", "" },
        { "nome di soli spazi", "   ", nullptr, nullptr, false, false,
            "La ragione sociale non è stata inserita", "Azienda di prova", "Via Po 3", "" },
        { "solo l'indirizzo", nullptr, "Via Dante 5", nullptr, false, false, nullptr,
            "Azienda di prova", "Via Dante 5", "" },
        { "nome di un'altra azienda", "Azienda AAAAAAAAA", "Via Dante 5", nullptr, false, false,
            "Ragione sociale già registrata", "Azienda di prova", "Via Po 3", "" },
        { "nome libero", "Prova Srl", nullptr, "01234567890", false, false, nullptr, "Prova Srl",
            "Via Po 3", "01234567890" },
        { "oltre i limiti", "Ragione sociale lunga oltre quaranta lettere", nullptr,
            "IT0123456789012345", false, false, nullptr, "Ragione sociale lunga oltre quaranta let",
            "Via Po 3", "IT01234567890123" },
        { "annulla", "Altro nome", "Via Dante 5", nullptr, true, false, nullptr, "Azienda di prova",
            "Via Po 3", "" },
        { "scrittura fallita", "Prova Srl", nullptr, nullptr, false, true,
            "Errore:  11\rOperazione: registrazione dati\rArchivio: azienda\rPosizione:  445",
            "Azienda di prova", "Via Po 3", "" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // A case that succeeds changes the row, rDataz and the pane, so all three are put back
        // before the next one.
        scriviRegistro(gCodAzienda, memorizzato);
        rDataz = memorizzato;
        principale->ImpostaPannello(8, rDataz.ragsoc);
        RisponditoreProva r;
        apri();
        EXPECT_EQ(finestra->text1->text(), QStringLiteral("Azienda di prova"));
        EXPECT_EQ(finestra->text2->text(), QStringLiteral("Via Po 3"));
        EXPECT_EQ(finestra->text3->text(), QString()) << "an empty field opens empty";
        if (c.ragsoc) scrivi(finestra->text1, QString::fromUtf8(c.ragsoc));
        if (c.indirizzo) scrivi(finestra->text2, QString::fromUtf8(c.indirizzo));
        if (c.partitaiva) scrivi(finestra->text4, QString::fromUtf8(c.partitaiva));
        // Armed after the window has loaded and the fields are typed, so the failure strikes the
        // write started by the click. Azzera just below disarms it before the next case writes the
        // row again.
        if (c.guasto)
            vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("dataz"), vmx::DISCO_PIENO);
        QTest::mouseClick(c.annulla ? finestra->Command2 : finestra->Command1, Qt::LeftButton);
        vmx::prova::Azzera();

        // A box means the change was refused and the window stays open. Success and "annulla" both
        // close it without a word.
        const bool resta = c.messaggio != nullptr;
        EXPECT_EQ(aperta(), resta);
        if (c.messaggio) {
            ASSERT_FALSE(r.boxes().isEmpty());
            EXPECT_EQ(r.ultimo().prompt, QString::fromUtf8(c.messaggio));
            // A name that is empty once trimmed sends the focus back to the name field, ready for
            // retyping.
            if (c.ragsoc && QString::fromUtf8(c.ragsoc).trimmed().isEmpty()) {
                EXPECT_EQ(QApplication::focusWidget(), finestra->text1);
            }
        } else {
            EXPECT_TRUE(r.boxes().isEmpty()) << r.testi().join('|').toStdString();
        }
        // A refused name stays exactly as typed, spaces included, so the user can correct it.
        if (resta && c.ragsoc) {
            EXPECT_EQ(finestra->text1->text(), QString::fromUtf8(c.ragsoc));
        }

        // Starts from the whole stored row and replaces three fields, so the comparison below also
        // catches an unwanted change in fields the case does not name.
        RecDataz atteso = memorizzato;
        atteso.ragsoc = QString::fromUtf8(c.ragsocAttesa);
        atteso.indirizzo = QString::fromUtf8(c.indirizzoAtteso);
        atteso.partitaiva = QString::fromUtf8(c.partitaivaAttesa);
        EXPECT_EQ(registro(gCodAzienda), atteso) << "flags unchanged, empty fields written empty";
        EXPECT_EQ(rDataz.ragsoc, atteso.ragsoc);
        EXPECT_EQ(rDataz.indirizzo, atteso.indirizzo);
        EXPECT_EQ(principale->Pannello(8), atteso.ragsoc);
        // Deleting the subwindow destroys the form with it and clears finestra. When the form has
        // already gone, the null pointer skips this.
        if (finestra) delete finestra->parentWidget();
    }
}

TEST_F(DatiAziendali, LaVoceDiMenuRiportaAvantiLaFinestraApertaSenzaRileggere)
{
    menu::Voce(QStringLiteral("mc12"))->trigger();
    QMdiSubWindow* prima = menu::Aperta(QStringLiteral("REGDATI"));
    ASSERT_NE(prima, nullptr);
    auto* dati = qobject_cast<REGDATI*>(prima->widget());
    ASSERT_NE(dati, nullptr);
    // Typed but not confirmed: a window that reloaded its fields on the second menu click would
    // lose this text.
    scrivi(dati->text2, QStringLiteral("Via Dante 5"));
    // The row changes behind the open window. Reopening it from the menu must leave the fields as
    // they were, so neither the typed address nor the empty text3 may change.
    RecDataz altro = memorizzato;
    altro.citta = QStringLiteral("Genova");
    scriviRegistro(gCodAzienda, altro);

    menu::Voce(QStringLiteral("mc12"))->trigger();
    EXPECT_EQ(menu::Aperta(QStringLiteral("REGDATI")), prima);
    EXPECT_EQ(principale->area()->activeSubWindow(), prima);
    EXPECT_EQ(dati->text2->text(), QStringLiteral("Via Dante 5"));
    EXPECT_EQ(dati->text3->text(), QString());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Every field shows its whole length, and what the registry holds shows from its start.
TEST_F(DatiAziendali, ICampiMostranoTuttaLaLoroLunghezzaDalPrincipio)
{
    RecDataz lungo = memorizzato;
    lungo.ragsoc = QStringLiteral("Ditta Individuale Rossi Mario E Figli Sr");
    lungo.indirizzo = QStringLiteral("Via Giuseppe Garibaldi Numero 1234 Int 5");
    // Checks that the sample name fills the 40 characters the fields allow; a shorter one would
    // make the width checks below weaker.
    ASSERT_EQ(lungo.ragsoc.size(), 40);
    scriviRegistro(gCodAzienda, lungo);
    apri();
    for (const CampoTesto* c : { finestra->text1, finestra->text2, finestra->text3 }) {
        EXPECT_EQ(c->maxLength(), 40);
        // Measured with the field's own font, with 4 pixels to spare, so the check holds whatever
        // font the platform picks.
        EXPECT_GE(c->width(), QFontMetrics(c->font()).horizontalAdvance(lungo.ragsoc) + 4);
        EXPECT_GE(c->width(), QFontMetrics(c->font()).horizontalAdvance(lungo.indirizzo) + 4);
    }
    // Setting a line edit's text leaves the cursor at its end, which scrolls a long value;
    // position 0 keeps the beginning in view.
    EXPECT_EQ(finestra->text1->cursorPosition(), 0);
    EXPECT_EQ(finestra->text2->cursorPosition(), 0);
}

TEST_F(DatiAziendali, IlTastoDestroApreIlMenuDiModifica)
{
    int menu = 0;
    // Replaces the edit menu with a counter, so a right click opens no popup that would wait for
    // an answer.
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    apri();
    for (QLineEdit* campo : { finestra->text1, finestra->text2, finestra->text3, finestra->text4 })
        clicDestro(campo);
    // The handler refers to the local counter and must be removed before that goes out of scope.
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, 4);
}

// Another workstation holds the registry longer than the program waits while a new name is
// checked: the failed read is told, says nothing of the name, and nothing is written.
TEST_F(DatiAziendali, UnNomeCheNonSiPuoControllareNonSiRegistra)
{
    apri();
    // A click into the name, the new one typed over it, Tab to the address.
    QTest::mouseClick(finestra->text1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), finestra->text1);
    QTest::keyClick(finestra->text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(finestra->text1, QStringLiteral("Prova Srl"));
    QTest::keyClick(finestra->text1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), finestra->text2);
    // Shortens the wait for a busy archive, so the failure comes quickly. The lock is taken after
    // the window has loaded, so the first registry read that meets it is the name check.
    vmx::prova::AttesaOccupato(100);
    {
        RisponditoreProva r;
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The position tells which operation failed: 447 for the name check here, 446 for the read
        // on opening, 445 for the write.
        EXPECT_EQ(
            SegnalazioniArchivio(r), QStringList { QStringLiteral("lettura dati/azienda/447") });
        EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    }
    vmx::prova::Azzera();
    EXPECT_TRUE(aperta());
    EXPECT_EQ(finestra->text1->text(), QStringLiteral("Prova Srl"));
    // Read back after the block has released the lock; with the lock still held this read would
    // fail too.
    EXPECT_EQ(registro(gCodAzienda), memorizzato);
    EXPECT_EQ(principale->Pannello(8), memorizzato.ragsoc);
}

// The registry held by another workstation as the window opens: the failed read is told once,
// nothing of another record is shown, and Enter presses "Annulla", the one button left, which
// closes and writes nothing. Opened again once the other lets go, the window shows the company.
TEST_F(DatiAziendali, UnRecordCheNonSiLeggeNonSiMostraNeSiRiscrive)
{
    vmx::prova::AttesaOccupato(100);
    {
        RisponditoreProva r;
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        // Leaves a different name in the shared record, so a window that fell back on rDataz after
        // the failed read would show it and be caught.
        rDataz.ragsoc = QStringLiteral("Altra azienda");
        apri();
        EXPECT_EQ(
            SegnalazioniArchivio(r), QStringList { QStringLiteral("lettura dati/azienda/446") });
        EXPECT_TRUE(finestra->text1->text().isEmpty());
        EXPECT_FALSE(finestra->text1->isEnabled());
        EXPECT_FALSE(finestra->Command1->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), finestra->Command2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(aperta());
        // One failure report accounts for two texts, so a count of 2 means that closing with
        // "Annulla" added none.
        EXPECT_EQ(r.testi().size(), 2) << "no box more";
    }
    vmx::prova::Azzera();
    EXPECT_EQ(registro(gCodAzienda), memorizzato);

    apri();
    EXPECT_EQ(finestra->text1->text(), memorizzato.ragsoc);
    EXPECT_EQ(finestra->text2->text(), QStringLiteral("Via Po 3"));
    EXPECT_TRUE(finestra->Command1->isEnabled());
}
