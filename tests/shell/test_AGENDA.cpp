/*
 * Drives the agenda window the way a user does, with key presses, clicks and days picked on the
 * calendar, and then reads the gg archive through a handle of its own, so the checks see what was
 * stored and not just what the window shows. Notes are seeded before the window opens, because it
 * loads the note of the current day as it opens. The helpers write, type, search and read back by
 * day and user, and share the one window held by the fixture. Failures are read from the boxes the
 * scripted user collected, so many tests end by checking that there were none.
 */
#include "piattaforma/controlli/calendario.h"
#include "piattaforma/controlli/campi.h"
#include "shell/AGENDA.h"
#include "shell/MDIForm1.h"
#include "shell/ambiente.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "support/tenuta.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <map>

namespace {

// Put in gUtente before each test and used as the default second half of the note keys. Tests that
// need a note of somebody else pass another name, which the window must then ignore.
const QString kUtente = QStringLiteral("amministratore");
// Must stay the day OrologioFermo sets: the window opens on the clock's day, and the tests seed
// and look up that day's note under this constant.
const QDate kOggi(2025, 3, 7);

// Fixture that owns one agenda window at a time. Nothing opens it by itself: a test first prepares
// the archive and then calls apri().
class Agenda : public ProvaShell {
protected:
    void SetUp() override
    {
        // The base goes first, since it sets the data folder and the hooks. The user has to be in
        // place before a window opens because the key of a note ends with it.
        ProvaShell::SetUp();
        gUtente = kUtente;
    }
    void TearDown() override
    {
        // A window that a test has closed has already cleared the pointer, so just one still open
        // is deleted here. It must go before the base teardown, which closes the archives and
        // takes away the data folder under it.
        if (agenda) delete agenda;
        ProvaShell::TearDown();
    }

    void apri()
    {
        // Overwrites the pointer, so a test that opens the window twice calls chiudi() in between.
        agenda = new AGENDA;
        mostraAttiva(agenda);
    }
    void chiudi()
    {
        agenda->close();
        // Closing only schedules the deletion, and no event loop runs here to carry it out.
        // Delivering the event by hand destroys the window now, which also makes the pointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The notes in gg: key → plain text.
    static std::map<QString, QString> note()
    {
        // Reads the whole archive, whoever the user is. An archive that cannot be opened gives the
        // same empty map as one without notes.
        std::map<QString, QString> out;
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h) != 0) return out;
        RecGg r;
        // The local chiave receives the key of the record just read and hides the method of the
        // same name inside this function. The loop stops at the first status other than 0, which
        // is how the end of the archive shows itself.
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out[chiave] = r.testo;
        VmxClose(h);
        return out;
    }
    // Fetches a single note by its exact key. The status of the read is not looked at, so a test
    // that must tell a missing note from an empty one counts the records with note() instead.
    static RecGg nota(const QDate& giorno, const QString& utente = kUtente)
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h), 0);
        RecGg r;
        QString valore, letta;
        VmxGet(h, 0, 1, chiave(giorno, utente), valore, letta, r);
        VmxClose(h);
        return r;
    }
    // Builds the key the window is expected to use: the day's serial number in eight digits
    // followed by the user. 7 March 2025 is day 45723, so its key is "00045723amministratore"; the
    // fixed width keeps a user's notes in date order.
    static QString chiave(const QDate& giorno, const QString& utente = kUtente)
    {
        return chiaveGg(DataSeriale(giorno), utente);
    }
    // A note stored as plain rich text, as another workstation may have left it.
    static void scriviNota(
        const QDate& giorno, const QString& testo, const QString& utente = kUtente)
    {
        // Opens and closes its own handle, so nothing is left holding the archive when the window
        // or a lock comes next.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h), 0);
        RecGg r;
        r.testo = testo;
        // The same text is stored twice, plain and rich. Escaping keeps a character such as < as
        // text instead of letting it start a tag.
        r.testorich = QStringLiteral("<p>%1</p>").arg(testo.toHtmlEscaped());
        ASSERT_EQ(VmxPut(h, chiave(giorno, utente), r, 0), 0);
        VmxClose(h);
    }

    // The user picks a day on the calendar.
    void scegli(const QDate& giorno) { agenda->CSCalendar1->setSelectedDate(giorno); }
    // Appends to the shown note, because the caret is moved to the end first. The text arrives as
    // real key presses, so a box that refuses typing refuses this too, which setting the text
    // directly would bypass.
    void scrivi(const QString& testo)
    {
        agenda->RichTextBox1->setFocus();
        agenda->RichTextBox1->moveCursor(QTextCursor::End);
        QTest::keyClicks(agenda->RichTextBox1, testo);
    }
    QString testo() const { return agenda->RichTextBox1->toPlainText(); }
    // Searches from the day now shown, forwards with Option1 and backwards with Option2. The found
    // day becomes the selected one, so successive calls walk on from each other.
    void cerca(const QString& testo, bool avanti)
    {
        agenda->text1->setText(testo);
        (avanti ? agenda->Option1 : agenda->Option2)->setChecked(true);
        QTest::mouseClick(agenda->CSCmdBtn2, Qt::LeftButton);
    }

    // A guarded pointer, because the window deletes itself after closing: it then reads as null
    // instead of dangling.
    QPointer<AGENDA> agenda;
};

} // namespace

TEST_F(Agenda, LaChiaveEIlNumeroDelGiornoInOttoCifreEPoiLUtente)
{
    // Written out as a literal on purpose. The other tests build their keys with chiave(), so they
    // would agree with a changed key format and not notice it.
    EXPECT_EQ(chiave(QDate(2000, 1, 1)), QStringLiteral("00036526amministratore"));
    apri();
    scegli(QDate(2000, 1, 1));
    EXPECT_EQ(agenda->GiornoCorrente, 36526);
    scrivi(QStringLiteral("Capodanno"));
    // Comparing the whole map also shows that opening on 7 March and leaving that day untouched
    // added no record for it.
    EXPECT_EQ(note(),
        (std::map<QString, QString> {
            { QStringLiteral("00036526amministratore"), QStringLiteral("Capodanno") } }));
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, SiApreSuOggiConLaSuaNota)
{
    // Stored before the window opens, so that the text found in the box can have come only from
    // the archive.
    scriviNota(kOggi, QStringLiteral("Riunione"));
    apri();
    EXPECT_EQ(agenda->windowTitle(), QStringLiteral("Agenda"));
    EXPECT_EQ(agenda->CSCalendar1->selectedDate(), kOggi);
    EXPECT_EQ(agenda->GiornoCorrente, DataSeriale(kOggi));
    EXPECT_EQ(testo(), QStringLiteral("Riunione"));
    EXPECT_TRUE(agenda->Option1->isChecked());
    EXPECT_EQ(agenda->RichTextBox1->document()->defaultFont().pointSize(), 10);

    // A day without a note shows an empty box and writes nothing until something is typed.
    scegli(kOggi.addDays(1));
    EXPECT_TRUE(testo().isEmpty());
    // Takes the focus out of the empty note, one of the moments at which a save could happen. The
    // count must stay at the one seeded note.
    agenda->text1->setFocus();
    EXPECT_EQ(note().size(), 1u);

    // "Data odierna" goes back to today.
    QTest::mouseClick(agenda->CSCmdBtn6, Qt::LeftButton);
    EXPECT_EQ(agenda->CSCalendar1->selectedDate(), kOggi);
    EXPECT_EQ(testo(), QStringLiteral("Riunione"));
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, CambiareGiornoNonMescolaLeNote)
{
    const QDate ieri = kOggi.addDays(-1);
    scriviNota(ieri, QStringLiteral("Nota di ieri"));
    // The full record is kept, rich text included, so even a rewrite that left the plain text
    // alone would show up as a difference.
    const RecGg ieriPrima = nota(ieri);
    apri();
    scrivi(QStringLiteral("oggi"));
    // Changes day straight after typing, with no save asked for: "oggi" must be stored under the
    // day being left, not under the one being entered.
    scegli(ieri);
    EXPECT_EQ(testo(), QStringLiteral("Nota di ieri"));
    EXPECT_EQ(nota(ieri), ieriPrima) << "showing a note does not write it";
    scegli(kOggi.addDays(1));
    EXPECT_TRUE(testo().isEmpty());
    scrivi(QStringLiteral("domani"));
    // Coming back makes the window load today's note again, so the text proves that it was stored
    // when the day changed.
    scegli(kOggi);
    EXPECT_EQ(testo(), QStringLiteral("oggi"));
    EXPECT_EQ(note(),
        (std::map<QString, QString> { { chiave(ieri), QStringLiteral("Nota di ieri") },
            { chiave(kOggi), QStringLiteral("oggi") },
            { chiave(kOggi.addDays(1)), QStringLiteral("domani") } }));
}

TEST_F(Agenda, CancellareTuttaLaNotaLaToglie)
{
    scriviNota(kOggi, QStringLiteral("ab"));
    apri();
    agenda->RichTextBox1->setFocus();
    // From the end of "ab" the first Backspace leaves "a" and the second leaves nothing.
    agenda->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClick(agenda->RichTextBox1, Qt::Key_Backspace);
    // The archive already holds the shorter text after one key press, without a change of day or
    // focus.
    EXPECT_EQ(nota(kOggi).testo, QStringLiteral("a"));
    QTest::keyClick(agenda->RichTextBox1, Qt::Key_Backspace);
    // The record itself is gone. A note saved with an empty text would still appear in the map
    // under its key.
    EXPECT_TRUE(note().empty());
    // Leaving the day and returning makes the window read it again, which would bring back a note
    // that had been removed from the screen alone.
    scegli(kOggi.addDays(1));
    scegli(kOggi);
    EXPECT_TRUE(testo().isEmpty()) << "the erased note does not come back";
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, LaRicercaPercorreLeNoteAvantiEIndietro)
{
    // The days run d1, d2, today, d3, d4. With d3 a note that does not match and the day after it
    // a note of another user, a forward search from today has to pass over both.
    const QDate d1(2025, 1, 10), d2(2025, 2, 20), d3(2025, 5, 1), d4(2025, 6, 2);
    scriviNota(d1, QStringLiteral("Pagare ABC srl"));
    scriviNota(d2, QStringLiteral("telefonare a abc"));
    scriviNota(kOggi, QStringLiteral("abc anche oggi"));
    scriviNota(d3, QStringLiteral("niente"));
    scriviNota(d3.addDays(1), QStringLiteral("abc di un altro"), QStringLiteral("rossi"));
    scriviNota(d4, QStringLiteral("ultimo: xAbC"));
    apri();

    struct Passo {
        bool avanti;
        QDate giorno; // invalid: "Fine ricerca"
        // Where the match begins in the note's text, counted from 0. Not looked at when giorno is
        // invalid.
        int inizio;
    };
    // The search starts from the day shown but does not count it: today's note also contains
    // "abc", yet the first step lands on d4. There the match in "ultimo: xAbC" starts at 9, inside
    // a word and in mixed case. Going back, "telefonare a abc" matches at 13 and "Pagare ABC srl"
    // at 7.
    const Passo passi[] = {
        { true, d4, 9 },
        { true, QDate(), 0 },
        { false, kOggi, 0 },
        { false, d2, 13 },
        { false, d1, 7 },
        { false, QDate(), 0 },
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.giorno.toString().toStdString());
        // A scripted user for this step alone, so that the boxes counted below belong to this
        // search.
        RisponditoreProva r;
        const QDate prima = agenda->CSCalendar1->selectedDate();
        cerca(QStringLiteral("abc"), p.avanti);
        if (p.giorno.isValid()) {
            EXPECT_TRUE(r.boxes().isEmpty()) << r.testi().join('|').toStdString();
            EXPECT_EQ(agenda->CSCalendar1->selectedDate(), p.giorno);
            EXPECT_EQ(agenda->GiornoCorrente, DataSeriale(p.giorno));
            EXPECT_EQ(testo(), nota(p.giorno).testo);
            const QTextCursor c = agenda->RichTextBox1->textCursor();
            EXPECT_EQ(c.selectionStart(), p.inizio);
            EXPECT_EQ(c.selectedText().toLower(), QStringLiteral("abc"));
        } else {
            // The beep comes before the box. A search that finds nothing leaves the calendar where
            // it was, so the next step starts from the same day.
            EXPECT_EQ(r.sequenza(), QStringList({ RisponditoreProva::kBeep, "Fine ricerca" }));
            EXPECT_EQ(r.ultimo().stile, vbInformation);
            EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Agenda"));
            EXPECT_EQ(agenda->CSCalendar1->selectedDate(), prima);
        }
    }
    EXPECT_EQ(note().size(), 6u) << "searching writes nothing";
    EXPECT_EQ(nota(d4).testo, QStringLiteral("ultimo: xAbC"));

    // An empty search box does nothing.
    RisponditoreProva r;
    // The last successful step stopped on d1, so the selection must still be there.
    cerca(QString(), true);
    EXPECT_TRUE(r.boxes().isEmpty());
    EXPECT_EQ(agenda->CSCalendar1->selectedDate(), d1);
}

// The notes held by another workstation beyond the wait: a day whose note could not be read is
// told once, shows nothing and takes no typing, so nothing replaces its note; a search says so
// instead of "Fine ricerca". Once the other lets go the day shows its note again.
TEST_F(Agenda, UnaNotaCheNonSiLeggeNonVieneSostituita)
{
    const QDate domani = kOggi.addDays(1);
    scriviNota(domani, QStringLiteral("Scadenza IVA"));
    const auto prima = note();
    apri();
    // Cuts the wait on a busy archive so that the test does not sit through the normal one.
    // Azzera() below puts it back.
    vmx::prova::AttesaOccupato(100);
    {
        RisponditoreProva r;
        // The lock lasts until the closing brace, so everything in this block meets an archive
        // that cannot be read.
        Tenuta altra(nomeArchivio(catalogo::gg), "BEGIN EXCLUSIVE");
        scegli(domani);
        // Operation, archive and position, as segnalazioni() cuts them out of the box.
        const QStringList una { QStringLiteral("lettura dati/agenda/1292") };
        EXPECT_EQ(segnalazioni(r), una);
        EXPECT_TRUE(testo().isEmpty());
        scrivi(QStringLiteral("sopra"));
        EXPECT_TRUE(testo().isEmpty()) << "nothing typed";
        cerca(QStringLiteral("IVA"), true);
        // The search tries the archive again and reports the same failure a second time, hence the
        // list twice over.
        EXPECT_EQ(segnalazioni(r), una + una);
        EXPECT_FALSE(r.testi().contains(QStringLiteral("Fine ricerca")));
        EXPECT_EQ(agenda->CSCalendar1->selectedDate(), domani);
    }
    vmx::prova::Azzera();
    // Compared after the lock is released, because note() could not read the archive while it was
    // held.
    EXPECT_EQ(note(), prima);

    // domani is still the selected day, and picking the same day again is no change. Moving away
    // first makes the window read the note anew.
    scegli(kOggi);
    scegli(domani);
    EXPECT_EQ(testo(), QStringLiteral("Scadenza IVA"));
    scrivi(QStringLiteral(" pagata"));
    // The new text follows the old one, which shows that typing is accepted again and works on the
    // note that was really read.
    EXPECT_EQ(nota(domani).testo, QStringLiteral("Scadenza IVA pagata"));
}

TEST_F(Agenda, AllineamentiECaratteriSiSalvano)
{
    apri();
    scrivi(QStringLiteral("titolo"));
    QTest::mouseClick(agenda->CSCmdBtn4, Qt::LeftButton);
    EXPECT_TRUE(agenda->RichTextBox1->alignment() & Qt::AlignHCenter);
    // The alignment reaches the archive with the click, although no text was typed after it.
    EXPECT_TRUE(nota(kOggi).testorich.contains(QStringLiteral("align=\"center\"")));
    QTest::mouseClick(agenda->CSCmdBtn5, Qt::LeftButton);
    EXPECT_TRUE(agenda->RichTextBox1->alignment() & Qt::AlignRight);

    // The font applies to the selection, so the whole text is selected before the button is
    // pressed.
    agenda->RichTextBox1->selectAll();
    FontColore scelto { QFont(QStringLiteral("Liberation Serif"), 14), QColor(Qt::red) };
    scelto.font.setBold(true);
    scelto.font.setUnderline(true);
    // The answer has to be waiting before the click, because the dialog opens and ends inside it.
    modali.sceglieCarattere(scelto);
    QTest::mouseClick(agenda->CSCmdBtn1, Qt::LeftButton);

    // Reopening builds the text again from what was stored, so the checks below test the saved
    // formatting and not the one still on screen.
    chiudi();
    apri();
    QTextCursor c(agenda->RichTextBox1->document());
    // A cursor reports the format of the character before it. At the start of the text there is
    // none, so it moves past the first letter.
    c.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat f = c.charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
    // The later of the two alignments is the one kept.
    EXPECT_TRUE(c.block().blockFormat().alignment() & Qt::AlignRight);
    EXPECT_EQ(testo(), QStringLiteral("titolo"));
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, UnCarattereAnnullatoNonCambiaNulla)
{
    scriviNota(kOggi, QStringLiteral("testo"));
    const RecGg prima = nota(kOggi);
    apri();
    agenda->RichTextBox1->selectAll();
    // An empty choice stands for a dialog that was cancelled.
    modali.sceglieCarattere(std::nullopt);
    QTest::mouseClick(agenda->CSCmdBtn1, Qt::LeftButton);
    EXPECT_EQ(nota(kOggi), prima);
    EXPECT_EQ(agenda->RichTextBox1->textCursor().charFormat().fontWeight(), QFont::Normal);
}

// The real font dialog from the agenda's font button: Esc where the user types closes it as
// cancelled and changes nothing, a second time as well; OK with the underline ticked applies it.
TEST_F(Agenda, EscNelDialogoDeiCaratteriNonCambiaNulla)
{
    scriviNota(kOggi, QStringLiteral("testo"));
    const RecGg prima = nota(kOggi);
    apri();
    agenda->RichTextBox1->selectAll();
    // Cancels twice before confirming, so that a cancellation that left something behind would
    // spoil the second or the third round.
    for (const bool conferma : { false, false, true }) {
        SCOPED_TRACE(conferma);
        bool chiusoDalTasto = false;
        modali.sceglieCarattereDalDialogo();
        // Runs while the dialog is open, inside the click further down. An ASSERT that fails in
        // here leaves only this function, not the test.
        modali.quandoAperta([&](QWidget* w) {
            auto* font = w->findChild<QFontDialog*>();
            ASSERT_TRUE(font);
            if (!conferma) {
                // In the family's field, where the user types a font's name.
                QLineEdit* famiglia = font->findChild<QLineEdit*>();
                ASSERT_TRUE(famiglia);
                QTest::mouseClick(famiglia, Qt::LeftButton);
                QTest::keyClick(famiglia, Qt::Key_Escape);
            } else {
                // Qt's font dialog makes its strikeout box first, then its underline box.
                const auto effetti = font->findChildren<QCheckBox*>();
                // Guards the use of index 1 below, should the dialog ever have other check boxes.
                ASSERT_EQ(effetti.size(), 2);
                QStyleOptionButton opzioni;
                opzioni.initFrom(effetti[1]);
                // The box may be wider than its mark and label, so a click at its centre could
                // miss both. The style is asked where the mark is drawn and the click goes there.
                const QRect casella = effetti[1]->style()->subElementRect(
                    QStyle::SE_CheckBoxIndicator, &opzioni, effetti[1]);
                QTest::mouseClick(effetti[1], Qt::LeftButton, {}, casella.center());
                for (auto* p : w->findChildren<QPushButton*>())
                    if (p->isVisible() && p->text() == QStringLiteral("OK"))
                        QTest::mouseClick(p, Qt::LeftButton);
            }
            // Read before the handler returns, so it tells that the key or the OK button itself
            // hid the dialog.
            chiusoDalTasto = !w->isVisible();
        });
        QTest::mouseClick(agenda->CSCmdBtn1, Qt::LeftButton);
        EXPECT_TRUE(chiusoDalTasto);
        QTextCursor c(agenda->RichTextBox1->document());
        c.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(c.charFormat().fontUnderline(), conferma);
        if (!conferma) EXPECT_EQ(nota(kOggi), prima);
    }
    // After the confirmed round the rich text must differ while the plain text stays as it was:
    // only the look of the note changed.
    EXPECT_NE(nota(kOggi).testorich, prima.testorich);
    EXPECT_EQ(nota(kOggi).testo, QStringLiteral("testo"));
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, EscChiudeESalva)
{
    apri();
    scrivi(QStringLiteral("prima di uscire"));
    // Esc is pressed in the search box and not in the note, so it must work for the window as a
    // whole.
    agenda->text1->setFocus();
    QTest::keyClick(agenda->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(agenda.isNull());
    EXPECT_EQ(nota(kOggi).testo, QStringLiteral("prima di uscire"));
    // A status other than 0 means that the handle no longer holds an open archive.
    EXPECT_NE(VmxBOF(hGg, 0), 0) << "gg is closed";
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, SenzaArchivioOgniOperazioneVieneSegnalata)
{
    // Removes the archive before the window opens, so that each operation after it has something
    // to fail on.
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::gg)), 0);
    apri();
    EXPECT_EQ(segnalazioni(), QStringList { "apertura file/agenda/1291" });
    EXPECT_TRUE(testo().isEmpty());
    scrivi(QStringLiteral("x"));
    // Typing tries to save at once, and the failed save is told under another position than the
    // failed opening.
    EXPECT_EQ(segnalazioni().last(), QStringLiteral("registrazione dati/agenda/1289"));
    {
        // Collects the search's box apart from those of the fixture, which are counted again
        // below.
        RisponditoreProva r;
        cerca(QStringLiteral("x"), true);
        EXPECT_EQ(r.testi(), QStringList { "Fine ricerca" });
    }
    // Marks how many reports there were, so that mid() leaves those made while closing. Exactly
    // one is expected.
    const qsizetype prima = segnalazioni().size();
    chiudi();
    EXPECT_EQ(segnalazioni().mid(prima), QStringList { "registrazione dati/agenda/1289" })
        << "the note is saved on closing, and closing an archive never opened is no failure";
}

TEST_F(Agenda, IlCalendarioCominciaDaDomenicaConIMesiInItaliano)
{
    apri();
    EXPECT_EQ(agenda->CSCalendar1->firstDayOfWeek(), Qt::Sunday);
    // Qt gives the month button inside its calendar this object name; there is no public accessor
    // for it.
    auto* mese
        = agenda->CSCalendar1->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mese, nullptr);
    EXPECT_EQ(mese->text(), QStringLiteral("Marzo"));
    scegli(QDate(2025, 12, 25));
    EXPECT_EQ(mese->text(), QStringLiteral("Dicembre"));
    auto* giorni = agenda->CSCalendar1->findChild<QTableView*>();
    ASSERT_NE(giorni, nullptr);
    QStringList iniziali;
    // Row 0 of the calendar's table holds the weekday names. Reading columns 0 to 6 also shows
    // that no week number column stands in front of them.
    for (int c = 0; c < 7; ++c)
        iniziali << giorni->model()->data(giorni->model()->index(0, c)).toString();
    EXPECT_EQ(iniziali, QStringList({ "D", "L", "M", "M", "G", "V", "S" }));
}

TEST_F(Agenda, SiApreAccantoAllaFinestraPrincipaleUnaVoltaSola)
{
    MDIForm1 f;
    mostraAttiva(&f);
    menu::Clic(QStringLiteral("magend"));
    QWidget* prima = menu::ApertaAParte(QStringLiteral("AGENDA"));
    ASSERT_NE(prima, nullptr);
    // A window of its own, not a child in the main window's area, which must therefore stay empty.
    EXPECT_TRUE(prima->isWindow());
    EXPECT_TRUE(prima->isVisible());
    EXPECT_TRUE(f.area()->subWindowList().isEmpty());
    // The toolbar leads to the same window as the menu. Both the unchanged pointer and the count
    // of one rule out a second agenda.
    f.Toolbar1->findChild<QAction*>(QStringLiteral("p9"))->trigger();
    EXPECT_EQ(menu::ApertaAParte(QStringLiteral("AGENDA")), prima);
    EXPECT_EQ(f.findChildren<AGENDA*>().size(), 1);
    prima->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::ApertaAParte(QStringLiteral("AGENDA")), nullptr);
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

TEST_F(Agenda, IlTastoDestroSullaNotaLaMetteAFuocoEApreIlMenu)
{
    int menu = 0;
    QWidget* fuoco = nullptr;
    // Replaces the edit menu with a counter, and notes where the focus was when the menu would
    // have appeared: it has to be on the clicked field by then.
    campi::ImpostaMenuModifica([&](const QPoint&) {
        ++menu;
        fuoco = QApplication::focusWidget();
    });
    apri();
    // Puts the focus elsewhere first, otherwise the check could pass without the right click
    // moving it.
    agenda->text1->setFocus();
    clicDestro(agenda->RichTextBox1->viewport());
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(fuoco, agenda->RichTextBox1);
    clicDestro(agenda->text1);
    EXPECT_EQ(menu, 2);
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    campi::ImpostaMenuModifica({});
}
