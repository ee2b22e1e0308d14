/*
 * Checks the RPC window, which registers the three levels of the chart of accounts: mastro, conto
 * and sottoconto. A test picks the level with its option button, chooses a parent in List1 or
 * List2, fills the description and the opening balance, and registers. It then reads the entry
 * with voce() or numeroDi() and the last number used with contatore(), which stands at 50 when a
 * test starts. Most checks concern what a refusal or a failure leaves behind: the number taken or
 * not, the fields, the lists and the archive.
 */
#include "archivio/catalogo.h"
#include "conti/RPC.h"
#include "conti/piano.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "support/azienda.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

class RegistrazionePiano : public AziendaScelta {
protected:
    void SetUp() override
    {
        // The base class comes first because the window reads the chart while it opens: both lists
        // are already filled when a test begins. Changes a test then makes straight in the archive
        // do not show in them.
        AziendaScelta::SetUp();
        w = new RPC;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w;
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    static void scegli(ListaOrdinata* lista, const QString& riga)
    {
        const int n = int(lista->righe().indexOf(riga));
        ASSERT_GE(n, 0) << riga.toStdString();
        lista->setCurrentRow(n);
    }
    void scrivi(const QString& descrizione, const QString& saldo = QString())
    {
        // Sets both fields at once; called without a balance it blanks the one left from before.
        w->text1->setText(descrizione);
        w->text6->setText(saldo);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // From the keyboard: the conto chosen with the arrow keys, then the description typed.
    void sottocontoDi(const QString& conto, const QString& descrizione)
    {
        tastiera::tabFino(w->List2);
        // At most one Down for each row, so a conto that is not in the list ends the loop instead
        // of hanging it, and the ASSERT below reports it.
        for (int n = 0; n < w->List2->count() && w->List2->Text() != conto; ++n)
            tastiera::tasto(Qt::Key_Down);
        ASSERT_EQ(w->List2->Text(), conto);
        tastiera::tabFino(w->text1);
        tastiera::scrivi(descrizione);
    }

    RPC* w = nullptr;
};

} // namespace

TEST_F(RegistrazionePiano, SiApreSuiSottocontiConLeListeDeiMastriEDeiConti)
{
    EXPECT_TRUE(w->Option3->isChecked());
    EXPECT_FALSE(w->Frame2->isVisible());
    EXPECT_FALSE(w->List1->isVisible());
    EXPECT_TRUE(w->List2->isVisible());
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Conto associato"));
    EXPECT_EQ(w->List1->righe(), QStringList({ "Costi", "Crediti", "Debiti", "Ricavi" }));
    EXPECT_EQ(w->List2->righe(),
        QStringList({ "Agenti", "Costi diversi", "Crediti clienti", "Debiti verso fornitori",
            "Imposta Valore Aggiunto", "Portafoglio effetti", "Ricavi diversi" }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione Piano dei Conti"));
}

TEST_F(RegistrazionePiano, MastroContoESottocontoPrendonoINumeriDa51ELaNaturaDelMastro)
{
    w->Option1->click();
    EXPECT_TRUE(w->Frame2->isVisible());
    EXPECT_TRUE(w->Option5->isChecked());
    EXPECT_FALSE(w->Label7->isVisible());
    w->Option6->click();
    scrivi("Spese di rappresentanza");
    registra();
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_TRUE(w->List1->righe().contains(QStringLiteral("Spese di rappresentanza")));

    w->option2->click();
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Mastro associato"));
    EXPECT_TRUE(w->List1->isVisible());
    EXPECT_FALSE(w->Frame2->isVisible());
    scegli(w->List1, "Spese di rappresentanza");
    scrivi("Omaggi", "-1500");
    registra();
    EXPECT_TRUE(w->List2->righe().contains(QStringLiteral("Omaggi")));

    w->Option3->click();
    scegli(w->List2, "Omaggi");
    // The option buttons of the nature say nothing for a sottoconto.
    w->Option5->setChecked(true);
    scrivi("Omaggi a clienti", "250000");
    registra();
    // Four mastri and seven conti at the start, plus one of each. The sottoconto is in neither
    // list, and "Omaggi" stays chosen for the next one.
    EXPECT_EQ(w->List1->count(), 5);
    EXPECT_EQ(w->List2->count(), 8);
    EXPECT_EQ(w->List2->Text(), QStringLiteral("Omaggi"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    struct Atteso {
        const char* numero;
        const char* descrizione;
        const char* livello;
        const char* mastro;
        const char* conto;
        const char* codice;
        const char* chiavetipo;
        double saldo;
    };
    // The code is 15 digits: mastro, conto and own number, five each, with zeros for the levels
    // below the entry. The sottoconto 00053 under conto 00052 and mastro 00051 gives 00051 00052
    // 00053. The type key starts with "x" for mastro and conto and with "s" for a sottoconto. The
    // nature is "e" in the three entries although only the mastro had Option6 chosen: the lower
    // levels take it from above.
    const Atteso attesi[] = {
        { "00051", "Spese di rappresentanza", "m", "00051", "", "000510000000000",
            "xSpese di rappresentanza", 0 },
        { "00052", "Omaggi", "cc", "00051", "00052", "000510005200000", "xOmaggi", -1500 },
        { "00053", "Omaggi a clienti", "s", "00051", "00052", "000510005200053",
            "sOmaggi a clienti", 250000 },
    };
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.numero);
        const std::optional<RecPc> r = voce(QLatin1String(a.numero));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->descrizione, QString::fromUtf8(a.descrizione));
        EXPECT_EQ(r->livello, QLatin1String(a.livello));
        EXPECT_EQ(r->natura, QStringLiteral("e"));
        EXPECT_EQ(r->mastro, QLatin1String(a.mastro));
        EXPECT_EQ(r->conto, QLatin1String(a.conto));
        EXPECT_EQ(r->codice, QLatin1String(a.codice));
        EXPECT_EQ(r->chiavetipo, QString::fromUtf8(a.chiavetipo));
        EXPECT_EQ(r->chiavegruppo, QStringLiteral("ss") + QString::fromUtf8(a.descrizione));
        // The amount typed becomes both the opening and the current balance, while the running
        // totals start from 0.
        EXPECT_EQ(r->saldoiniz, a.saldo);
        EXPECT_EQ(r->saldo, a.saldo);
        EXPECT_EQ(r->progdare, 0);
        EXPECT_EQ(r->progavere, 0);
    }
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 53);
    // The parent's amounts do not move.
    EXPECT_EQ(voce(QStringLiteral("00051"))->saldo, 0);
}

TEST_F(RegistrazionePiano, ControlliNellOrdineSenzaScrivereNulla)
{
    scriviVoce("00051", vocePiano("Rossi Mario", "c", "00001", "00005"));
    struct Caso {
        QRadioButton* livello;
        const char* scelta; // the parent chosen, "" none
        const char* descrizione;
        const char* messaggio;
    };
    // The cases fix the order of the checks: a description already registered, then a missing
    // parent, then a missing description. The first has no conto chosen either, yet only the
    // duplicate is told; the third lacks both mastro and description, and the mastro is told.
    const Caso casi[] = {
        { w->Option3, "", "Crediti clienti", "Descrizione già registrata" },
        { w->Option1, "", "Rossi Mario", "Descrizione già registrata" },
        { w->option2, "", "", "Non è stato associato nessun mastro" },
        { w->Option3, "", "", "Non è stato associato nessun conto" },
        { w->Option1, "", "", "Non è stata inserita nessuna descrizione" },
        { w->option2, "Costi", "", "Non è stata inserita nessuna descrizione" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        c.livello->click();
        // A choice in the lists can outlast a case, so both are cleared; otherwise "no parent"
        // would depend on the row chosen before.
        w->List1->clearSelection();
        w->List2->clearSelection();
        if (*c.scelta) scegli(w->List1, QString::fromUtf8(c.scelta));
        scrivi(QString::fromUtf8(c.descrizione), "100");
        RisponditoreProva box;
        registra();
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.sequenza().first(), RisponditoreProva::kBeep);
        EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(w->text1->text(), QString::fromUtf8(c.descrizione));
    }
    // Still 50: these checks come before a number is drawn, unlike the refusal of the reserved
    // conti in the next test.
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
    EXPECT_FALSE(voce(QStringLiteral("00052")));
}

TEST_F(RegistrazionePiano, IContiRiservatiSiRifiutanoDopoAverPresoIlNumero)
{
    const struct {
        const char* conto;
        const char* messaggio;
    } casi[] = {
        { "Crediti clienti", "Il conto selezionato è riservato ai clienti" },
        { "Debiti verso fornitori", "Il conto selezionato è riservato ai fornitori" },
        { "Agenti", "Il conto selezionato è riservato agli agenti" },
    };
    // Follows the counter: each refusal uses up a number without writing an entry, so it goes to
    // 51, 52 and 53. The sottoconto accepted at the end therefore gets 00054, with the code 00004
    // 00010 00054.
    qint32 numero = 50;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.conto);
        scegli(w->List2, QString::fromUtf8(c.conto));
        scrivi("Nuovo sottoconto");
        RisponditoreProva box;
        registra();
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(box.beeps(), 1);
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, ++numero);
        EXPECT_FALSE(voce(chiavePc(numero)));
    }
    scegli(w->List2, "Costi diversi");
    scrivi("Nuovo sottoconto");
    registra();
    EXPECT_EQ(numeroDi(QStringLiteral("Nuovo sottoconto")), QStringLiteral("00054"));
    EXPECT_EQ(voce(QStringLiteral("00054"))->codice, QStringLiteral("000040001000054"));
}

TEST_F(RegistrazionePiano, DescrizioneDiSoliSpaziSaldoVuotoETastiDelSaldo)
{
    w->text6->setFocus();
    // The sign and the digits pass; "a" and the comma are refused with a beep each, which leaves
    // "-12" and two beeps.
    QTest::keyClicks(w->text6, QStringLiteral("-1a2,"));
    EXPECT_EQ(w->text6->text(), QStringLiteral("-12"));
    EXPECT_EQ(risponditore.beeps(), 2);

    w->Option1->click();
    EXPECT_EQ(w->text6->text(), QString());
    scrivi("   ");
    registra();
    // Three blanks count as a description, an empty balance is stored as 0, and the nature is "p"
    // because Option5 is the one chosen when the level is.
    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("   "));
    EXPECT_EQ(r->saldoiniz, 0);
    EXPECT_EQ(r->natura, QStringLiteral("p"));
}

TEST_F(RegistrazionePiano, UnNumeroGiaUsatoPassaAlSuccessivo)
{
    // Takes 51 while the counter still says 50. The registration finds it used and goes on to 52,
    // and the code, the mastro and the counter must all follow the number finally used.
    scriviVoce("00051", vocePiano("Scritto senza contatore", "s", "00004", "00010"));
    w->Option1->click();
    scrivi("Beni strumentali");
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(numeroDi(QStringLiteral("Beni strumentali")), QStringLiteral("00052"));
    EXPECT_EQ(voce(QStringLiteral("00052"))->codice, QStringLiteral("000520000000000"));
    EXPECT_EQ(voce(QStringLiteral("00052"))->mastro, QStringLiteral("00052"));
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 52);
}

TEST_F(RegistrazionePiano, UnaScritturaRifiutataTieneICampiELeListe)
{
    w->Option1->click();
    scrivi("Beni strumentali", "100");
    // Set once the fields are filled, so that the write is what fails. The fields have to keep
    // what was typed, and the list must not gain a mastro that was not stored.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("pc"), vmx::DISCO_PIENO);
    registra();
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("194")));
    EXPECT_EQ(w->text1->text(), QStringLiteral("Beni strumentali"));
    EXPECT_EQ(w->text6->Value(), 100);
    EXPECT_FALSE(w->List1->righe().contains(QStringLiteral("Beni strumentali")));
    EXPECT_FALSE(voce(QStringLiteral("00051")));
}

TEST_F(RegistrazionePiano, UnPadreCheNonSiLeggePiuNonScriveNulla)
{
    // Deleted after the window filled its lists, so the row can still be chosen although its
    // record is gone. Registering has to read the parent again to notice.
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00010")), 0); // "Costi diversi", elsewhere
    scegli(w->List2, "Costi diversi");
    scrivi("Cancelleria");
    registra();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("192")));
    EXPECT_EQ(numeroDi(QStringLiteral("Cancelleria")), QString());
    EXPECT_EQ(w->text1->text(), QStringLiteral("Cancelleria"));
}

TEST_F(RegistrazionePiano, OltreIl99999NonSiScriveNulla)
{
    // The next number would be 100000, six digits where keys and codes have room for five. The
    // counter must stay at 99999.
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("conto"), RecPr { 99999, QString() }, 0), 0);
    w->Option1->click();
    scrivi("Beni strumentali");
    registra();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Il numero non può superare 99999"));
    EXPECT_EQ(numeroDi(QStringLiteral("Beni strumentali")), QString());
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 99999);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Beni strumentali"));
}

// The keyboard alone: the level by its access key, the nature and the parent with the keys of
// their option group and list, the boxes typed and left with Tab, "&Registra" by its access key.
TEST_F(RegistrazionePiano, DallaTastieraSoltanto)
{
    using namespace tastiera;
    alt(Qt::Key_M);
    ASSERT_TRUE(w->Option1->isChecked());
    tabFino(w->Option5);
    tasto(Qt::Key_Down);
    ASSERT_TRUE(w->Option6->isChecked());
    tabFino(w->text1);
    // The qualifier is needed: inside a test the fixture's own scrivi() hides the one the using
    // directive brings in, and it would set the fields directly, blanking the balance, instead of
    // sending key presses.
    tastiera::scrivi(QStringLiteral("Spese di rappresentanza"));
    alt(Qt::Key_R);

    alt(Qt::Key_O);
    ASSERT_TRUE(w->option2->isChecked());
    tabFino(w->List1);
    tasto(Qt::Key_End);
    ASSERT_EQ(w->List1->Text(), QStringLiteral("Spese di rappresentanza"));
    tabFino(w->text1);
    // campo() types the text and leaves with Tab, which is why the focus is then expected in the
    // balance.
    campo(QStringLiteral("Omaggi"));
    ASSERT_EQ(fuoco(), w->text6);
    tastiera::scrivi(QStringLiteral("-1500"));
    alt(Qt::Key_R);

    alt(Qt::Key_S);
    ASSERT_TRUE(w->Option3->isChecked());
    tabFino(w->List2);
    // One letter is enough to choose the row, since "Omaggi" is the only conto that begins with
    // it.
    tastiera::scrivi(QStringLiteral("O"));
    ASSERT_EQ(w->List2->Text(), QStringLiteral("Omaggi"));
    tabFino(w->text1);
    campo(QStringLiteral("Omaggi a clienti"));
    tastiera::scrivi(QStringLiteral("250000"));
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    // Number, description, level, nature, code and opening balance of each entry.
    QStringList voci;
    for (const char* numero : { "00051", "00052", "00053" }) {
        const std::optional<RecPc> r = voce(QLatin1String(numero));
        ASSERT_TRUE(r) << numero;
        voci << QStringList { QLatin1String(numero), r->descrizione, r->livello, r->natura,
            r->codice, QString::number(r->saldoiniz) }
                    .join(QLatin1Char('|'));
    }
    EXPECT_EQ(voci,
        (QStringList { "00051|Spese di rappresentanza|m|e|000510000000000|0",
            "00052|Omaggi|cc|e|000510005200000|-1500",
            "00053|Omaggi a clienti|s|e|000510005200053|250000" }));
    EXPECT_EQ(fuoco(), w->text1);
}

// A description another entry has, refused by "&Registra": every press says so again, box and
// beep, with the focus in the description, and takes no number; once the user types there, the
// entry is registered.
TEST_F(RegistrazionePiano, UnaDescrizioneGiaRegistrataRestaRifiutataAOgniPressione)
{
    using namespace tastiera;
    sottocontoDi(QStringLiteral("Costi diversi"), QStringLiteral("Crediti clienti"));
    for (const tastiera::Pressione& p : tastiera::pressioni(w->Command1, false, Qt::Key_R)) {
        SCOPED_TRACE(p.nome);
        RisponditoreProva box;
        p.premi();
        EXPECT_EQ(box.sequenza(),
            QStringList(
                { RisponditoreProva::kBeep, QStringLiteral("Descrizione già registrata") }));
        EXPECT_EQ(fuoco(), w->text1);
        EXPECT_EQ(w->text1->text(), QStringLiteral("Crediti clienti"));
        // The description is checked before a number is drawn, so however often the button is
        // pressed the counter stays at 50 and the entry accepted below still gets 00051.
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
        EXPECT_FALSE(voce(QStringLiteral("00051")));
    }

    // Puts the caret after the refused text, so that the typing extends it to "Crediti clienti
    // esteri", which no entry has.
    tasto(Qt::Key_End);
    tastiera::scrivi(QStringLiteral(" esteri"));
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("Crediti clienti esteri"));
    EXPECT_EQ(r->livello, QStringLiteral("s"));
    EXPECT_EQ(fuoco(), w->text1);
}

// A chart that could not be read when "&Registra" looked for the description refuses nothing:
// the failure is told, and the next press, the chart read again, registers the entry.
TEST_F(RegistrazionePiano, UnaLetturaFallitaNonRifiutaLaDescrizione)
{
    using namespace tastiera;
    sottocontoDi(QStringLiteral("Costi diversi"), QStringLiteral("Cancelleria"));
    // The read fails as a damaged page would make it fail, then as another workstation that keeps
    // the chart locked longer than the program waits makes it.
    const std::pair<const char*, std::function<void()>> guasti[] = {
        { "pagina guasta",
            [this] {
                // The failure has to hit this one read and be used up by it: nothing clears it
                // before the last press, which is expected to succeed.
                vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14);
                alt(Qt::Key_R);
            } },
        { "chiuso da un'altra postazione",
            [this] {
                // The lock lasts as long as this object, so it is held while Alt+R runs and let go
                // when the lambda returns, before the next press.
                Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
                alt(Qt::Key_R);
            } },
    };
    for (const auto& [nome, guasto] : guasti) {
        SCOPED_TRACE(nome);
        RisponditoreProva box;
        guasto();
        EXPECT_EQ(SegnalazioniArchivio(box),
            QStringList { QStringLiteral("lettura dati/piano conti/3423") });
        EXPECT_EQ(fuoco(), w->text1);
        EXPECT_FALSE(voce(QStringLiteral("00051")));
    }
    RisponditoreProva box;
    // No typing in between: a failed read, unlike a duplicate, must not mark the description as
    // refused. Neither failed press wrote anything, and the entry gets 00051.
    alt(Qt::Key_R);
    EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join('|').toStdString();
    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("Cancelleria"));
}
