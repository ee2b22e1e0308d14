/*
 * Tests the window that links each of the 170 rows of the CEE balance sheet scheme to an account
 * description. Column 1 holds fixed texts and column 2 the links, which can be typed or picked
 * with F5 and are kept in the ce archive. The fixture creates that archive, and its helpers read
 * and write it on handles of their own, so what the window shows and what is stored are checked
 * apart. Other tests make reads and writes fail, to prove that stored links are neither lost nor
 * half replaced.
 */
#include "bilanci/REGCEE.h"

#include "bilanci/bilancio_prova.h"
#include "bilanci/schemacee.h"
#include "piattaforma/controlli/griglia.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/annorovinato.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The value is 0xC0C0C0: its three colour parts are equal, so the order of red and blue does not
// matter.
constexpr qint64 kGrigio = 12632256;
const QString kNonRegistrata = QStringLiteral("Voce non registrata nel piano dei conti");
const QString kErroreArchivi = QStringLiteral("Errore durante operazione sugli archivi");

class SchemaCee : public BilancioProva {
protected:
    void SetUp() override
    {
        BilancioProva::SetUp();
        pianoProva();
        creaCe();
    }
    void TearDown() override
    {
        // The search is registered under a global name, so it is cleared after each test;
        // otherwise the plain dialog would still be there for the next one.
        ricerca::Imposta(QStringLiteral("ricerca1"), {});
        BilancioProva::TearDown();
    }

    // Goes through the menu as a user would and finds the window by its name. Returns null when no
    // such window was opened.
    REGCEE* apri()
    {
        menu::Clic(QStringLiteral("mc14"));
        QMdiSubWindow* s = menu::Aperta(QStringLiteral("REGCEE"));
        if (!s) return nullptr;
        mostraAttiva(&principale);
        return qobject_cast<REGCEE*>(s->widget());
    }
    // Deletes the windows that have asked to close. Tests call it before looking at a QPointer, as
    // no event loop runs to do it for them.
    static void chiudiEliminate()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void scriviCe(int n, const QString& voce, const QString& conto)
    {
        qint32 h = 0;
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ce), 0, 3, h), 0);
        RecCe r;
        r.voce = voce;
        r.conto = conto;
        EXPECT_EQ(VmxPut(h, schemacee::Chiave(n), r, 0), 0);
        VmxClose(h);
    }
    // Reads the whole archive from the first record until a read fails. The map is sorted by key,
    // which is also row order because the keys are padded with zeros, as in "007" and "040". An
    // archive that does not open gives an empty map.
    static std::map<QString, RecCe> leggiCe()
    {
        std::map<QString, RecCe> out;
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(catalogo::ce), 0, 3, h) != 0) return out;
        RecCe r;
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out[chiave] = r;
        VmxClose(h);
        return out;
    }
    // The grid tells the background of its active cell only, so the cell is selected first. A call
    // therefore moves the cursor, which matters to a test that checks the position afterwards.
    static qint64 sfondo(Griglia* g, int r, int c)
    {
        g->SelezionaCella(r, c);
        int motivo = 0;
        qint64 colore = 0, colore2 = 0;
        g->LeggiSfondo(motivo, colore, colore2);
        return colore;
    }
    // Types into the active cell and ends the typing with Enter.
    static void digita(Griglia* g, int r, int c, const QString& testo)
    {
        g->SelezionaCella(r, c);
        g->setFocus();
        // Each key goes where the focus is: the grid, then the cell's editor once it opened.
        for (QChar ch : testo) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        // A refused character opens no editor and the focus stays in the grid. Enter is then left
        // out, as there is no typing to end.
        if (QApplication::focusWidget() != g)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over after the key
    }
    // Leaves the editor open with the text not yet confirmed, as the F5 test needs. It types in
    // whichever cell is already active.
    static void digitaSenzaInvio(Griglia* g, const QString& testo)
    {
        g->setFocus();
        for (QChar ch : testo) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // Prepares the answer to the next search and must be called before F5, because the dialog is
    // modal. An empty choice closes it as Esc would.
    void sceglie(ModaleProva& modali, const QString& scelta)
    {
        modali.quandoAperta([this, scelta](QWidget* f) {
            // The key is noted while the dialog is open, and the result is set before the dialog
            // closes, so that the window finds it when the search returns.
            chiaviRicerca << gChiaveRicerca;
            gRisultatoRicerca = scelta;
            if (scelta.isEmpty())
                qobject_cast<QDialog*>(f)->reject();
            else
                qobject_cast<QDialog*>(f)->accept();
        });
    }
    static void registraRicerca()
    {
        // A bare dialog stands in for the search window; the exchange goes through the two global
        // strings and through accept or reject.
        ricerca::Imposta(QStringLiteral("ricerca1"), [] { return new QDialog; });
    }

    MDIForm1 principale;
    // One entry for each search opened, so its size also tells how many there were.
    QStringList chiaviRicerca;
};

} // namespace

TEST_F(SchemaCee, LoSchemaConLeSueCelleGrigie)
{
    REGCEE* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione dati bilancio CEE"));
    EXPECT_EQ(w->Label1->text(), QString(57, u' ') + QStringLiteral("Voce del piano dei conti"));
    EXPECT_EQ(w->Label1->font().family(), QStringLiteral("Courier New"));
    Griglia* g = w->F1Book1;
    EXPECT_EQ(g->model()->rowCount(), 170);
    EXPECT_EQ(g->model()->columnCount(), 2);
    int r = 0, c = 0;
    // Rows and columns of the grid count from 1, so the cursor starts on the first link cell and
    // not on the fixed text.
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // Every text character for character, blanks and accents included.
    QStringList testi;
    for (int n = 1; n <= 170; ++n) testi << g->TestoCella(n, 1);
    // The hash covers all 170 texts joined by newlines, so one blank more or less changes it. The
    // samples below help to find the place; the list counts from 0, so index 52 is row 53.
    EXPECT_EQ(
        QCryptographicHash::hash(testi.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex(),
        QByteArray("bb1dd55dbec318f90bd9523cc13997726bc10d80"));
    EXPECT_EQ(testi.at(0), QStringLiteral("A)         Crediti v/soci per. vers. ancora dovuti"));
    EXPECT_EQ(testi.at(52), QStringLiteral("  III      Attività finanziarie che non cost. immob."));
    EXPECT_EQ(testi.at(163), QStringLiteral("Risultato prima delle imposte (A-B+C+D+E)"));
    EXPECT_EQ(testi.count(QString()), 16);

    int grigie = 0;
    for (int n = 1; n <= 170; ++n) {
        EXPECT_EQ(sfondo(g, n, 1), kGrigio) << n;
        const Cella cella = g->modello()->cella(n, 1);
        EXPECT_EQ(cella.stile.bordi[Sotto], 2) << n;
        EXPECT_EQ(cella.stile.carattere, QStringLiteral("Courier New"));
        const bool grigia = sfondo(g, n, 2) == kGrigio;
        // A link cell is grey exactly when the scheme gives its row no link.
        EXPECT_EQ(grigia, !schemacee::ConLegame(n)) << n;
        grigie += grigia;
    }
    // With 59 grey cells, 111 of the 170 rows accept a link.
    EXPECT_EQ(grigie, 59);
    EXPECT_FALSE(sfondo(g, 143, 2) == kGrigio);
    EXPECT_FALSE(sfondo(g, 151, 2) == kGrigio);
}

TEST_F(SchemaCee, CaricaILegamiSalvati)
{
    // The stored text differs from the scheme on purpose: column 1 must come from the scheme, not
    // from the archive. Each link carries its row number, so a link loaded into the wrong row
    // would show.
    for (int n = 1; n <= 170; ++n)
        scriviCe(n, QStringLiteral("altra voce"), QStringLiteral("link %1").arg(n, 3, 10, u'0'));
    REGCEE* w = apri();
    for (int n = 1; n <= 170; ++n) {
        EXPECT_EQ(w->F1Book1->TestoCella(n, 2), QStringLiteral("link %1").arg(n, 3, 10, u'0'));
        EXPECT_EQ(w->F1Book1->TestoCella(n, 1), schemacee::Testo(n));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(SchemaCee, CeVuotoOMancante)
{
    REGCEE* w = apri();
    for (int n = 1; n <= 170; ++n) EXPECT_EQ(w->F1Book1->TestoCella(n, 2), QString()) << n;
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    w->Command2->click();
    chiudiEliminate();

    // Closing everything frees the ce archive so that it can be deleted, but it also closes the
    // chart, whose handle is opened again for the window to use.
    vmx::ChiudiTutto();
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::ce)), 0);
    w = apri();
    ASSERT_NE(w, nullptr);
    // A missing archive gives one message for the whole scheme, not one a row, and the window
    // still opens with its texts.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().titolo, kErroreArchivi);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("Posizione:  2322")));
    EXPECT_EQ(w->F1Book1->TestoCella(1, 1), schemacee::Testo(1));
}

// Characters and F5, wherever they come from.
TEST_F(SchemaCee, TastiSulleCelle)
{
    ModaleProva modali;
    registraRicerca();
    REGCEE* w = apri();
    Griglia* g = w->F1Book1;

    // The refused cells are one in the text column and two grey ones; rows 5 and 143 take a link.
    const struct {
        int riga, colonna;
        bool accettato;
    } casi[]
        = { { 5, 1, false }, { 2, 2, false }, { 11, 2, false }, { 5, 2, true }, { 143, 2, true } };
    for (const auto& c : casi) {
        const int beep = risponditore.beeps();
        digita(g, c.riga, c.colonna, QStringLiteral("xy"));
        // Each refused character beeps by itself, so "xy" gives two beeps.
        EXPECT_EQ(risponditore.beeps() - beep, c.accettato ? 0 : 2) << c.riga;
        EXPECT_EQ(g->TestoCella(c.riga, c.colonna),
            c.accettato          ? QStringLiteral("xy")
                : c.colonna == 1 ? schemacee::Testo(c.riga)
                                 : QString())
            << c.riga;
    }

    // A double click opens the cell for typing; the grey cell still refuses.
    for (int riga : { 3, 6 }) {
        const int beep = risponditore.beeps();
        g->SelezionaCella(riga, 2);
        // The model counts from 0 while the grid calls count from 1: row 3, column 2 of the grid
        // is index (2, 1) here.
        const QRect rect = g->visualRect(g->model()->index(riga - 1, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
        // Confirms the text without Enter, so the cursor stays on the cell.
        g->ConfermaModifica();
        EXPECT_EQ(g->TestoCella(riga, 2), riga == 3 ? QString() : QStringLiteral("z")) << riga;
        EXPECT_EQ(risponditore.beeps() - beep, riga == 3 ? 1 : 0) << riga;
    }

    // F5 on a grey cell: a beep, no search.
    g->SelezionaCella(2, 2);
    int beep = risponditore.beeps();
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(risponditore.beeps() - beep, 1);
    EXPECT_TRUE(chiaviRicerca.isEmpty());

    // F5 while typing "Cas": the search starts there and the pick goes where F5 was pressed.
    g->SelezionaCella(63, 2);
    digitaSenzaInvio(g, QStringLiteral("Cas"));
    sceglie(modali, QStringLiteral("Cassa contanti"));
    // The key goes to the open editor, not to the grid, so F5 must work from there and take the
    // text not yet confirmed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(chiaviRicerca, QStringList { QStringLiteral("Cas") });
    EXPECT_EQ(g->TestoCella(63, 2), QStringLiteral("Cassa contanti"));
    int r = 0, c = 0;
    g->LeggiCellaAttiva(r, c);
    // After a pick the cursor goes down one row, from 63 to 64.
    EXPECT_EQ(r, 64);

    // Esc in the search empties the cell; F5 from "&Registra" acts on the active cell.
    g->SelezionaCella(63, 2);
    w->Command1->setFocus();
    sceglie(modali, QString());
    QTest::keyClick(w->Command1, Qt::Key_F5);
    EXPECT_EQ(g->TestoCella(63, 2), QString());
    EXPECT_EQ(chiaviRicerca.size(), 2);
    // Nothing was being typed this time, so the search starts from the link already in the cell.
    EXPECT_EQ(chiaviRicerca.last(), QStringLiteral("Cassa contanti"));

    // The last row has nothing below: the cursor stays, the pick is written.
    scriviConto({ "00099", "000010000300099", "Utile", "s", "p" });
    g->SelezionaCella(170, 2);
    g->ImpostaSfondo(0, 0, 0); // a white last row shows the cursor staying
    sceglie(modali, QStringLiteral("Utile"));
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(g->TestoCella(170, 2), QStringLiteral("Utile"));
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 170);
    EXPECT_EQ(c, 2);
}

TEST_F(SchemaCee, RegistraControllaPoiSalva)
{
    // A description of another year's chart is not enough.
    gAnnoLavoro = QStringLiteral("2000");
    // The working year is part of what decides which chart is opened. The test builds one for 2000
    // holding a single account and goes back to 2001 before opening the window.
    ASSERT_EQ(VmxCreate(nomeArchivio(catalogo::pc), catalogo::pc.lunghezzaChiave, 0, 0, 0,
                  QLatin1String(catalogo::pc.spec)),
        0);
    qint32 vecchio = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, vecchio), 0);
    RecPc p;
    p.descrizione = QStringLiteral("Solo nel 2000");
    ASSERT_EQ(VmxPut(vecchio, QStringLiteral("00090"), p, 0), 0);
    VmxClose(vecchio);
    gAnnoLavoro = QStringLiteral("2001");

    QPointer<REGCEE> w = apri();
    Griglia* g = w->F1Book1;
    // Two bad links and a good one, typed out of row order. The check stops at the first bad row
    // from the top, so row 10 is reported before row 40.
    digita(g, 10, 2, QStringLiteral("Sconosciuta"));
    digita(g, 40, 2, QStringLiteral("Solo nel 2000"));
    digita(g, 1, 2, QStringLiteral("Cassa contanti"));
    w->Command1->click();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, kNonRegistrata);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.sequenza().first(), RisponditoreProva::kBeep);
    int r = 0, c = 0;
    // The cursor is moved to the refused cell, ready to be corrected.
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(c, 2);
    // The good link in row 1 is not stored either: nothing is written until every link has passed.
    EXPECT_TRUE(leggiCe().empty());

    digita(g, 10, 2, QStringLiteral("Banca Popolare"));
    w->Command1->click();
    ASSERT_EQ(risponditore.boxes().size(), 2);
    g->LeggiCellaAttiva(r, c);
    EXPECT_EQ(r, 40);
    EXPECT_TRUE(leggiCe().empty());

    // The last cell is still being typed into when "&Registra" is pressed.
    g->SelezionaCella(40, 2);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xx"));
    QWidget* editor = QApplication::focusWidget();
    // Selecting all before typing replaces the old text and the "xx", so only "Erario" must be
    // saved.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Erario"));
    // click() does not move the focus, so the editor is still open and the save itself has to take
    // in its text.
    w->Command1->click();
    chiudiEliminate();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.boxes().size(), 2);
    const auto ce = leggiCe();
    // Rows without a link get a record too, hence 170 and not 3.
    ASSERT_EQ(ce.size(), 170u);
    int n = 0;
    for (const auto& [chiave, rec] : ce) {
        ++n;
        EXPECT_EQ(chiave, schemacee::Chiave(n));
        EXPECT_EQ(rec.voce, schemacee::Testo(n));
        EXPECT_EQ(rec.riserva, QString());
        const QString atteso = n == 1 ? QStringLiteral("Cassa contanti")
            : n == 10                 ? QStringLiteral("Banca Popolare")
            : n == 40                 ? QStringLiteral("Erario")
                                      : QString();
        EXPECT_EQ(rec.conto, atteso) << n;
    }

    // Reopened, the window shows what was saved; "&Annulla" writes nothing.
    w = apri();
    EXPECT_EQ(w->F1Book1->TestoCella(40, 2), QStringLiteral("Erario"));
    digita(w->F1Book1, 40, 2, QStringLiteral("Cassa contanti"));
    QTest::keyClick(w->Command2, Qt::Key_Escape);
    chiudiEliminate();
    EXPECT_TRUE(w.isNull());
    // The edit was visible in the grid only; the archive still holds the link saved before.
    EXPECT_EQ(leggiCe().at(QStringLiteral("040")).conto, QStringLiteral("Erario"));
}

TEST_F(SchemaCee, UnaScritturaFallitaNonToccaLoSchema)
{
    scriviCe(7, schemacee::Testo(7), QStringLiteral("Cassa contanti"));
    const auto prima = leggiCe();
    QPointer<REGCEE> w = apri();
    digita(w->F1Book1, 8, 2, QStringLiteral("Erario"));
    // The failure comes partway through the save, after rows 7 and 8 have been written, so an
    // incomplete save would leave traces in the archive.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ce"), 14, 49);
    w->Command1->click();
    chiudiEliminate();
    ASSERT_FALSE(w.isNull());
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("Posizione:  2325")));
    const auto dopo = leggiCe();
    // The archive is back to its single record, so the writes made before the failure were undone
    // as well.
    EXPECT_EQ(dopo.size(), prima.size());
    EXPECT_EQ(dopo.at(QStringLiteral("007")).conto, QStringLiteral("Cassa contanti"));
    // The typed link is still in the grid, so the user can try again without typing it anew.
    EXPECT_EQ(w->F1Book1->TestoCella(8, 2), QStringLiteral("Erario"));

    // The fault strikes once; the second press meets none and stores all 170 rows.
    w->Command1->click();
    chiudiEliminate();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(leggiCe().size(), 170u);
    EXPECT_EQ(leggiCe().at(QStringLiteral("008")).conto, QStringLiteral("Erario"));
}

// A damaged page of the scheme: the first link on it is told once, not once a row, and the
// window shows no link it did not read.
TEST_F(SchemaCee, UnaPaginaRovinataSiSegnalaUnaVolta)
{
    for (int n = 1; n <= 170; ++n)
        scriviCe(n, schemacee::Testo(n), QStringLiteral("Crediti clienti"));
    // The damage must have touched something, or the test would prove nothing about a bad page.
    ASSERT_GT(RovinaArchivio(catalogo::ce), 0);
    REGCEE* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/bilancio cee/3446") });
    // Counts the links loaded from the top without a gap. Every row was given one, so the first
    // empty cell marks where reading stopped.
    int lette = 0;
    while (lette < 170 && !w->F1Book1->TestoCella(lette + 1, 2).isEmpty()) ++lette;
    EXPECT_GT(lette, 0);
    EXPECT_LT(lette, 170);
    // No link appears after the stop, not even one that lies on a page still readable.
    for (int n = lette + 1; n <= 170; ++n) EXPECT_EQ(w->F1Book1->TestoCella(n, 2), QString()) << n;
}

// A link that could not be read is told once, and the window reads no further: neither that
// link nor those after it are written over by the save.
TEST_F(SchemaCee, UnLegameNonLettoNonSiCancella)
{
    scriviCe(5, schemacee::Testo(5), QStringLiteral("Banca Popolare"));
    scriviCe(7, schemacee::Testo(7), QStringLiteral("Cassa contanti"));
    // Reads of rows 1 to 4 go through and the one of row 5 fails, so row 7 is not reached.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("ce"), 14, 4);
    QPointer<REGCEE> w = apri();
    EXPECT_EQ(w->F1Book1->TestoCella(5, 2), QString());
    EXPECT_EQ(w->F1Book1->TestoCella(7, 2), QString());
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/bilancio cee/3446") });
    // Row 6 lies past the failure but has been typed into, so the save must write it while leaving
    // rows 5 and 7 alone.
    digita(w->F1Book1, 6, 2, QStringLiteral("Erario"));
    w->Command1->click();
    chiudiEliminate();
    EXPECT_TRUE(w.isNull());
    const auto ce = leggiCe();
    EXPECT_EQ(ce.at(QStringLiteral("005")).conto, QStringLiteral("Banca Popolare"));
    EXPECT_EQ(ce.at(QStringLiteral("006")).conto, QStringLiteral("Erario"));
    EXPECT_EQ(ce.at(QStringLiteral("007")).conto, QStringLiteral("Cassa contanti"));
    // Rows 1 to 4 were read as empty and are stored as such, row 6 is the typed one, and rows 5
    // and 7 are kept: 4 + 1 + 2 = 7.
    EXPECT_EQ(ce.size(), 7u) << "the rows read before the failure, the typed one and the kept ones";
}
