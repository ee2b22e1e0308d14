/*
 * Drives the REGPAG window of payment terms by mouse and keyboard and checks what ends up in the
 * cpag archive, the list, the fields and the messages. The fixture empties cpag before a test; the
 * test writes the terms it needs, opens the window with apri(), acts on it and reads the records
 * back with termine() and chiaviCpag(). Terms meant to be listed are written before apri(). The
 * archive is the state that window and helpers share, and the helpers open a handle of their own
 * for each call.
 */
#include "archivio/catalogo.h"
#include "conti/REGPAG.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The fixture owns the window in w: apri() replaces it and TearDown() deletes it, so a test does
// not delete it itself. An ASSERT inside a helper ends that helper, not the test that called it.
class CondizioniPagamento : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, hCpag), 0);
        // The keys are collected once, before the first delete, so the loop walks a finished list
        // and not an archive that changes under it.
        for (const QString& k : chiaviCpag()) ASSERT_EQ(VmxDelete(hCpag, k), 0);
        ASSERT_EQ(VmxClose(hCpag), 0);
    }
    void TearDown() override
    {
        // The window goes before the base class takes down what it set up; w is null if the test
        // never reached apri(), and deleting null does nothing. Azzera() is there so that a
        // failure set with Fallisci() does not reach the next test.
        delete w;
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    static QStringList chiaviCpag()
    {
        return chiavi<RecCpag>(catalogo::cpag, QString(), QString());
    }
    static void scriviTermine(int numero, const RecCpag& r)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, chiaveCpag(numero), r, 0), 0);
        VmxClose(h);
    }
    // Terms 1 to quanti, written in one unit.
    static void scriviTermini(int quanti, const std::function<QString(int numero)>& descrizione)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, h), 0);
        // The puts up to FineTransazione() count together, and its result says whether they were
        // kept. Numbers run from 1 without gaps, so scriviTermini(2000, ...) leaves no number free
        // up to 2000.
        vmx::InizioTransazione();
        for (int n = 1; n <= quanti; ++n) {
            RecCpag r;
            r.descrizione = descrizione(n);
            ASSERT_EQ(VmxPut(h, chiaveCpag(n), r, 1), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
    }
    // Any result but 0 comes back as nullopt, so a missing term and a failed read look alike. A
    // test that uses -> on the result needs the term to be there.
    static std::optional<RecCpag> termine(const QString& chiave)
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, h), 0);
        RecCpag r;
        QString valore, primaria;
        const int esito = VmxGet(h, 0, 1, chiave, valore, primaria, r);
        VmxClose(h);
        if (esito != 0) return std::nullopt;
        return r;
    }
    void apri()
    {
        // Deleting the previous window lets a test call this inside a loop and start each case
        // from the opening state.
        delete w;
        w = new REGPAG;
        mostraAttiva(w);
    }
    void aggiungi(const QString& descrizione)
    {
        w->text1->setText(descrizione);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    void clicLista(const QString& riga)
    {
        const int n = int(w->List1->righe().indexOf(riga));
        ASSERT_GE(n, 0);
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
            w->List1->visualItemRect(w->List1->item(n)).center());
    }
    QAbstractButton* pulsante(const char* caption) const
    {
        // Takes the first button of any kind whose text equals the caption, so a caption used here
        // has to be unique in the window. With no match the test is marked failed and Command3 is
        // returned, which spares the caller a null pointer.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->text() == QString::fromUtf8(caption)) return b;
        }
        ADD_FAILURE() << caption;
        return w->Command3;
    }
    // The option buttons and boxes that are enabled, by caption.
    QStringList abilitati() const
    {
        // isEnabled() is false also for a button inside a disabled group, so a group switched off
        // as a whole shows up here too. Sorting frees the comparisons from the order in which
        // findChildren() meets the buttons.
        QStringList out;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QPushButton*>(b)) continue;
            if (b->isEnabled()) out.append(b->text());
        }
        out.sort();
        return out;
    }

    REGPAG* w = nullptr;
};

} // namespace

// A number freed by a deletion is used again, lowest first. With 1 to 5 taken and "Tre" deleted, 3
// is the only gap: "Sei" gets 0003, then "Sette" passes 4 and 5 and gets 0006.
TEST_F(CondizioniPagamento, ITerminiPrendonoIlPrimoNumeroLibero)
{
    apri();
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_TRUE(w->tipord->isChecked() && w->rate1->isChecked() && w->salto30->isChecked()
        && w->giornodf->isChecked());
    aggiungi(QStringLiteral("Uno"));
    EXPECT_EQ(chiaviCpag(), QStringList({ "0001" }));
    for (const char* d : { "Due", "Tre", "Quattro", "Cinque" }) aggiungi(QString::fromUtf8(d));
    EXPECT_EQ(w->List1->righe(), QStringList({ "Cinque", "Due", "Quattro", "Tre", "Uno" }));
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    clicLista(QStringLiteral("Tre"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(w->List1->righe(), QStringList({ "Cinque", "Due", "Quattro", "Uno" }));
    aggiungi(QStringLiteral("Sei"));
    aggiungi(QStringLiteral("Sette"));
    EXPECT_EQ(termine("0003")->descrizione, QStringLiteral("Sei"));
    EXPECT_EQ(termine("0006")->descrizione, QStringLiteral("Sette"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(CondizioniPagamento, ValoriRegistratiPerOgniScelta)
{
    struct Caso {
        const char* descrizione;
        QList<const char*> clic; // captions
        RecCpag atteso;
    };
    // In the expected record the type is followed by the instalments, the interval in steps of 30
    // days, the day and the two August choices: "90 gg." gives 3, "al 15" gives 15, "fine mese"
    // gives 30. Later clicks undo earlier ones: "a vista" clears the 120 days and the day 20, and
    // "Salta mese Agosto" takes the 2 of "Agosto e Dicembre al 15 successivo" back to 0. With the
    // description alone the record keeps the defaults of RecCpag, even when the August box is
    // clicked afterwards.
    const Caso casi[] = {
        { "predefinito", {}, { "", "rd", 1, 1, 0, 0, 0 } },
        { "ricevuta", { "Ricevuta bancaria", "3", "90 gg.", "al 15", "Agosto a fine mese" },
            { "", "rb", 3, 3, 15, 1, 0 } },
        { "fine mese", { "2", "150 gg.", "fine mese", "Agosto e Dicembre al 15 successivo" },
            { "", "rd", 2, 5, 30, 2, 0 } },
        { "a vista", { "120 gg.", "al 20", "a vista" }, { "", "rd", 0, 0, 0, 0, 0 } },
        { "salta agosto", { "Agosto e Dicembre al 15 successivo", "Salta mese Agosto" },
            { "", "rd", 1, 1, 0, 0, 1 } },
        { "solo descrizione", { "Ricevuta bancaria", "4", "Solo descrizione senza registrazione" },
            {} },
        { "solo descrizione e agosto",
            { "Solo descrizione senza registrazione", "Agosto e Dicembre al 15 successivo" }, {} },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        apri();
        // click() does nothing on a disabled button, so the order counts: "120 gg." and "al 20"
        // have to come before "a vista", which disables them.
        for (const char* caption : c.clic) pulsante(caption)->click();
        aggiungi(QString::fromUtf8(c.descrizione));
        RecCpag atteso = c.atteso;
        atteso.descrizione = QString::fromUtf8(c.descrizione);
        // No case deletes a term, so the new one has the highest number and the last key: the
        // third case is read from "0003".
        EXPECT_EQ(termine(chiaviCpag().last()), atteso);
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(CondizioniPagamento, ControlliAbilitati)
{
    scriviTermine(1, { "A vista", "rd", 0, 0, 0, 0, 0 });
    scriviTermine(2, { "Solo testo", "", 0, 0, 0, 0, 0 });
    scriviTermine(3, { "Tre rate", "rb", 3, 2, 30, 0, 1 });
    apri();
    const QStringList tutti = abilitati();
    EXPECT_EQ(tutti.size(), 21);
    const QStringList scadenze = { "30 gg.", "60 gg.", "90 gg.", "120 gg.", "150 gg.", "al 10",
        "al 15", "al 20", "fine mese" };
    QStringList senzaScadenze = tutti;
    for (const QString& s : scadenze) senzaScadenze.removeOne(s);

    w->rate0->click();
    EXPECT_EQ(abilitati(), senzaScadenze);
    EXPECT_TRUE(w->giornodf->isChecked());
    w->rate2->click();
    EXPECT_EQ(abilitati(), tutti);

    // Check3 disables itself along with the others, so a second click cannot untick it; choosing a
    // term in the list is what enables the options again below.
    w->Check3->click();
    EXPECT_EQ(abilitati(), QStringList({ "Agosto e Dicembre al 15 successivo" }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    clicLista(QStringLiteral("Tre rate"));
    EXPECT_EQ(abilitati(), tutti);
    EXPECT_FALSE(w->Check3->isChecked());
    EXPECT_TRUE(w->tiporb->isChecked() && w->rate3->isChecked() && w->salto60->isChecked()
        && w->giornofm->isChecked() && w->Check2->isChecked());
    EXPECT_EQ(w->text1->text(), QStringLiteral("Tre rate"));

    clicLista(QStringLiteral("A vista"));
    EXPECT_EQ(abilitati(), senzaScadenze);
    EXPECT_TRUE(w->giornodf->isChecked());

    // A stored term with the description alone disables even the August box, which a click on
    // Check3 leaves enabled. The list and the description stay usable, so another term can be
    // chosen.
    clicLista(QStringLiteral("Solo testo"));
    EXPECT_TRUE(abilitati().isEmpty());
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_TRUE(w->List1->isEnabled() && w->text1->isEnabled());
}

TEST_F(CondizioniPagamento, MessaggiDiAggiungiEdElimina)
{
    scriviTermine(1, { "Contanti", "rd", 0, 0, 0, 0, 0 });
    apri();
    struct Caso {
        std::function<void()> fa;
        const char* messaggio;
    };
    const Caso casi[] = {
        { [this] { aggiungi(QString()); }, "Non è stata inserita la descrizione" },
        { [this] { aggiungi(QStringLiteral("Contanti")); }, "Descrizione già registrata" },
        { [this] { QTest::mouseClick(w->Command2, Qt::LeftButton); },
            "Non è stato selezionato nessun pagamento" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        // Made inside the loop, the responder holds the messages of this case alone; the count of
        // one cannot include an earlier refusal.
        RisponditoreProva box;
        c.fa();
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.sequenza().first(), RisponditoreProva::kBeep);
        EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
    }
    EXPECT_EQ(chiaviCpag(), QStringList({ "0001" }));
    // A blank description is a description.
    aggiungi(QStringLiteral("  "));
    EXPECT_EQ(chiaviCpag(), QStringList({ "0001", "0002" }));
}

TEST_F(CondizioniPagamento, UnaTabellaPienaLoDiceENonScriveNulla)
{
    // The numbers 1 to 2000 are taken and the window calls the table full, although a key of four
    // digits could still hold 2001.
    scriviTermini(2000, [](int n) { return QStringLiteral("T") + QString::number(n); });
    apri();
    aggiungi(QStringLiteral("Ancora uno"));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("piena")));
    EXPECT_FALSE(w->List1->righe().contains(QStringLiteral("Ancora uno")));
    EXPECT_EQ(w->text1->text(), QStringLiteral("Ancora uno"));
    EXPECT_EQ(chiaviCpag().size(), 2000);
}

TEST_F(CondizioniPagamento, UnaScritturaRifiutataNonEntraNellaLista)
{
    apri();
    // The put itself reports a duplicate, as when the number is taken elsewhere after the search
    // found it free. The row may enter the list only once the write has succeeded, or the list
    // would show a term the archive lacks.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("cpag"), vmx::DUPLICATO);
    aggiungi(QStringLiteral("Preso altrove"));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("1146")));
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Preso altrove"));
}

TEST_F(CondizioniPagamento, EliminaSoloIlTermineTrovato)
{
    scriviTermine(1, { "Uno", "rd", 1, 1, 0, 0, 0 });
    scriviTermine(2, { "Due", "rd", 1, 1, 0, 0, 0 });
    apri();
    clicLista(QStringLiteral("Uno"));
    // Deleted meanwhile at another workstation.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, h), 0);
    ASSERT_EQ(VmxDelete(h, QStringLiteral("0001")), 0);
    VmxClose(h);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // With its record gone, the chosen term just leaves the list, without a message. Its neighbour
    // 0002 has to survive: a delete that settled for the next key would take it.
    EXPECT_EQ(chiaviCpag(), QStringList({ "0002" }));
    EXPECT_EQ(w->List1->righe(), QStringList({ "Due" }));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// From the keyboard: the list takes the focus with no term chosen; each arrow key shows the term
// it chooses, and "Elimina" deletes the term on view.
TEST_F(CondizioniPagamento, IlTermineSceltoConLeFrecceSiVedeEdESoloQuelloSiElimina)
{
    scriviTermine(1, { "A vista", "rd", 0, 0, 0, 0, 0 });
    scriviTermine(2, { "Tre rate", "rb", 3, 2, 30, 0, 1 });
    apri();
    tastiera::tabFino(w->List1);
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(w->text1->text(), QString());

    tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(w->text1->text(), QStringLiteral("A vista"));
    EXPECT_TRUE(w->rate0->isChecked());
    tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Tre rate"));
    EXPECT_TRUE(w->tiporb->isChecked() && w->rate3->isChecked() && w->salto60->isChecked()
        && w->giornofm->isChecked() && w->Check2->isChecked());

    // Alt+E acts on the last term the arrows showed, "Tre rate", number 0002. "A vista" was on
    // view only in passing and stays.
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(chiaviCpag(), QStringList({ "0001" }));
    EXPECT_EQ(w->List1->righe(), QStringList({ "A vista" }));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Alt+n, which no button of the window uses, pressed by mistake while typing the description: a
// beep, the description keeps what was typed, and the term is saved as typed.
TEST_F(CondizioniPagamento, UnAltCheNessunoUsaNonScriveNellaDescrizione)
{
    apri();
    ASSERT_EQ(QApplication::focusWidget(), w->List1);
    tastiera::tabFino(w->text1);
    tastiera::scrivi(QStringLiteral("Contanti"));
    // Sent to the window and not to text1, so that the focus and the access keys decide where the
    // key goes, as with a real key press.
    QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Contanti"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);

    tastiera::alt(Qt::Key_A);
    EXPECT_EQ(chiaviCpag(), QStringList({ "0001" }));
    EXPECT_EQ(termine("0001")->descrizione, QStringLiteral("Contanti"));
    EXPECT_EQ(w->List1->righe(), QStringList({ "Contanti" }));
    EXPECT_EQ(risponditore.sequenza(), QStringList({ RisponditoreProva::kBeep }));
}

// A page of the terms damaged: the number search stops at the first number it cannot read,
// which it takes neither for free nor for taken. The failure is told once and no term is
// written under a number past it.
TEST_F(CondizioniPagamento, UnNumeroIlleggibileNonSiPrendePerLibero)
{
    // Terms 1 to 300 exist, so 301 is the first number really free. Taking an unreadable number
    // for free would risk a term that exists; taking it for used would carry the search on to 301.
    scriviTermini(
        300, [](int n) { return QStringLiteral("Termine %1").arg(n, 3, 10, QLatin1Char('0')); });
    ASSERT_GT(rovinaFoglia(catalogo::cpag), 0);
    const QString file = nomeArchivio(catalogo::cpag) + QStringLiteral(".isd");
    // Copied after the damage and before the window opens, so the comparison below covers whatever
    // the window does to the file.
    const QByteArray prima = LeggiFile(file);
    apri();
    RisponditoreProva box;
    tastiera::tabFino(w->text1);
    tastiera::scrivi(QStringLiteral("Nuovo termine"));
    tastiera::alt(Qt::Key_A);
    EXPECT_EQ(
        SegnalazioniArchivio(box), QStringList { QStringLiteral("lettura dati/codici pag./3438") });
    EXPECT_EQ(box.testi().size(), 2) << box.testi().join('|').toStdString();
    EXPECT_TRUE(LeggiFile(file) == prima) << "nothing written";
    EXPECT_EQ(w->text1->text(), QStringLiteral("Nuovo termine"));
    EXPECT_EQ(tastiera::fuoco(), w->text1);
}

// A description "&Aggiungi" refuses (none, or one already registered) stands as the field's
// refusal: every press says it again, box and beep, with the focus in the description, and adds
// nothing; once the user types there, the term is added.
TEST_F(CondizioniPagamento, UnaDescrizioneRifiutataDaAggiungiRestaRifiutata)
{
    scriviTermine(1, { "Contanti", "rd", 0, 0, 0, 0, 0 });
    const struct {
        const char* descrizione;
        const char* messaggio;
    } casi[] = {
        { "", "Non è stata inserita la descrizione" },
        { "Contanti", "Descrizione già registrata" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        apri();
        tastiera::tabFino(w->text1);
        tastiera::scrivi(QString::fromUtf8(c.descrizione));
        for (const tastiera::Pressione& p : tastiera::pressioni(w->Command1, false, Qt::Key_A)) {
            SCOPED_TRACE(p.nome);
            RisponditoreProva box;
            p.premi();
            EXPECT_EQ(box.sequenza(),
                QStringList({ RisponditoreProva::kBeep, QString::fromUtf8(c.messaggio) }));
            EXPECT_EQ(tastiera::fuoco(), w->text1);
            EXPECT_EQ(w->text1->text(), QString::fromUtf8(c.descrizione));
            EXPECT_EQ(chiaviCpag(), QStringList({ "0001" }));
        }

        RisponditoreProva box;
        // Typed where the refusal left the focus, the text joins what is there: "Contanti" becomes
        // "Contanti a 30 gg", which no term has yet.
        tastiera::scrivi(QStringLiteral(" a 30 gg"));
        tastiera::alt(Qt::Key_A);
        EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join('|').toStdString();
        const QString aggiunta = QString::fromUtf8(c.descrizione) + QStringLiteral(" a 30 gg");
        EXPECT_EQ(termine("0002").value_or(RecCpag {}).descrizione, aggiunta);
        EXPECT_TRUE(w->List1->righe().contains(aggiunta));
        EXPECT_EQ(tastiera::fuoco(), w->text1);
        // Without this delete the next case would not start from 0001 alone, and its new term
        // would not be 0002 again.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::cpag), 0, 3, hCpag), 0);
        ASSERT_EQ(VmxDelete(hCpag, QStringLiteral("0002")), 0);
        ASSERT_EQ(VmxClose(hCpag), 0);
    }
}
