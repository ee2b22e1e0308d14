/*
 * Drives the window that opens the archives of a new company with simulated keys and clicks, then
 * reads the registry and the archives back to see what was made. The fixture shows the window over
 * an installation where AB is the company in use and AD the first free slot, so a refusal is
 * checked by finding AD untouched and AB still open. Beeps and message boxes are collected by a
 * responder, and failures are injected by kind of call and archive. The last two tests form a
 * pair: the first starts two processes that run the second at the same time.
 */
#include "archivio/APRIAZ.h"
#include "archivio/creazione.h"
#include "archivio/installazione.h"
#include "piattaforma/controlli/campi.h"
#include "support/azienda.h"
#include "support/figlio.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>

#include <functional>
#include <string>
#include <thread>

namespace {

// Title expected on the window's own error boxes; the refusal for lack of slots is checked against
// a different one.
const QString kErrore = QStringLiteral("Errore");

// Tests that need another attempt assign a new window to `finestra`. The new window is built
// before the old one is destroyed, so for a moment both exist.
class NuovaAzienda : public AziendaScelta {
protected:
    void SetUp() override
    {
        // The base goes first: it opens the archives of the company in use, and the window has to
        // be built over that state.
        AziendaScelta::SetUp();
        finestra = std::make_unique<APRIAZ>();
        mostraAttiva(finestra.get());
    }
    void TearDown() override
    {
        // The window is destroyed while the base's state still stands; left to the member's
        // destructor, it would outlive the base tear-down.
        finestra.reset();
        AziendaScelta::TearDown();
    }

    // Replaces a field's text by keystrokes, so the filters on the keys take part, as setText
    // would not let them. Delete is needed when `testo` is empty: keyClicks then sends nothing and
    // the old text would stay.
    void scrivi(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }
    // The year is written last, so the focus ends on text5. Tests that depend on the focus being
    // elsewhere move it afterwards.
    void compila(const QString& anno, const QString& nome)
    {
        scrivi(finestra->text1, nome);
        scrivi(finestra->text5, anno);
    }
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }
    // Being hidden is not enough: Esc hides the window too, but leaves the result at Rejected.
    bool chiusa() const { return finestra->isHidden() && finestra->result() == QDialog::Accepted; }

    // Nothing of a new company: the slot AD as the installation left it and no archive of it.
    void nienteScritto(const QString& anno = kAnno)
    {
        EXPECT_EQ(registro(QStringLiteral("AD")), RecDataz {});
        EXPECT_FALSE(EsisteQualcheArchivioAnno(QStringLiteral("AD"), anno, true));
    }
    // The company in use is still open and in rDataz.
    void aziendaInUsoIntatta()
    {
        EXPECT_EQ(rDataz.ragsoc, QStringLiteral("Azienda di prova"));
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, 50);
        RecPc pc;
        RecCt ct;
        QString valore, chiave;
        // These reads use the global handles that were open before the window worked, not new
        // ones, so a creation that closed them on its way would be caught here.
        EXPECT_EQ(VmxGet(hPc, 0, 1, QStringLiteral("00001"), valore, chiave, pc), 0);
        EXPECT_EQ(VmxGet(hCt, 0, 1, QStringLiteral("1"), valore, chiave, ct), 0);
    }
    // Marks the slots from the third to the one before `n` (1-based, in code order) in use.
    static void occupaFinoA(int n)
    {
        const QStringList codici = CodiciAzienda();
        // With n = 99 the indexes run from 2 to 97, the third to the 98th slot, and index 98 is
        // left as the first free one. The first two slots keep what the installation put there.
        for (int i = 2; i < n - 1; ++i) {
            RecDataz r;
            r.ragsoc = QStringLiteral("Ditta ") + codici[i];
            r.usato = r.attivo = 1;
            scriviRegistro(codici[i], r);
        }
    }

    // Every slot of the registry in code order, read through a handle of its own.
    static QList<RecDataz> tuttoIlRegistro()
    {
        QList<RecDataz> out;
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, h), 0);
        // The loop stops at the first non-zero result, be it the end or an error, so a failed read
        // gives a shorter list and no failure. A caller has to check the size before trusting a
        // comparison.
        RecDataz r;
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out << r;
        VmxClose(h);
        return out;
    }

    // The code of the company of that name, empty when there is none.
    static QString codiceDi(const QString& nome)
    {
        RecDataz r;
        QString valore, codice;
        // Searches index 1, the one by name, and returns the primary key that the read hands back,
        // which is the code. A read that fails for another reason gives an empty string as well,
        // and hDataz must be open.
        return VmxGet(hDataz, 1, 1, nome, valore, codice, r) == 0 ? codice : QString();
    }

    std::unique_ptr<APRIAZ> finestra;
};

} // namespace

TEST_F(NuovaAzienda, ApreLAziendaNelPrimoCodiceLiberoConIlSuoPrimoAnno)
{
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Apertura archivi nuova azienda"));
    EXPECT_EQ(finestra->text5->text(), kAnno) << "the calendar year";
    // A year other than the prefilled one, so archives found under 1999 can come only from what
    // was typed.
    scrivi(finestra->text5, QStringLiteral("1999"));
    scrivi(finestra->text1, QStringLiteral("Rossi Mario Srl"));
    scrivi(finestra->text2, QStringLiteral("Via Roma 1"));
    scrivi(finestra->text3, QStringLiteral("Torino"));
    scrivi(finestra->text4, QStringLiteral("01234567890"));
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    RecDataz atteso;
    atteso.ragsoc = QStringLiteral("Rossi Mario Srl");
    atteso.indirizzo = QStringLiteral("Via Roma 1");
    atteso.citta = QStringLiteral("Torino");
    atteso.partitaiva = QStringLiteral("01234567890");
    atteso.usato = atteso.attivo = 1;
    EXPECT_EQ(registro(QStringLiteral("AD")), atteso);

    const QString ad = QStringLiteral("AD"), anno = QStringLiteral("1999");
    // A new year starts with records in it: 22 in pc, 71 in pr and the single key 1 in both ct and
    // si. For ax and ce the test asks only that the archive exists.
    EXPECT_EQ(chiavi<RecPc>(catalogo::pc, ad, anno).size(), 22);
    EXPECT_EQ(chiavi<RecPr>(catalogo::pr, ad, anno).size(), 71);
    EXPECT_EQ(chiavi<RecCt>(catalogo::ct, ad, anno), QStringList { "1" });
    EXPECT_EQ(chiavi<RecSi>(catalogo::si, ad, anno), QStringList { "1" });
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ax, ad, anno)));
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ce, ad, anno)));
    aziendaInUsoIntatta();
    // Opening a company does not select it: code and year in use stay as they were.
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(gAnnoLavoro, kAnno);
}

TEST_F(NuovaAzienda, LAnnoVaDal1990Al2030)
{
    // Both bounds belong to the range: 1990 and 2030 pass, 1989 and 2031 do not, and neither do an
    // empty year and 0.
    const struct {
        const char* anno;
        bool accettato;
    } casi[] = { { "", false }, { "0", false }, { "1989", false }, { "2031", false },
        { "1990", true }, { "2030", true } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.anno);
        const QString anno = QString::fromLatin1(c.anno);
        // The year is part of the name, so looking the name up tells whether this very case made a
        // company. The code would not do: the two accepted years land in different slots.
        const QString nome = QStringLiteral("Ditta ") + anno;
        finestra = std::make_unique<APRIAZ>();
        mostraAttiva(finestra.get());
        compila(anno, nome);
        // Counted after the fields are filled, so the one beep expected below is that of the
        // refused Return and not of the typing.
        const int beep = risponditore.beeps();
        QTest::keyClick(finestra->text5, Qt::Key_Return);
        EXPECT_EQ(chiusa(), c.accettato);
        const QString codice = codiceDi(nome);
        if (c.accettato) {
            EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ct, codice, anno)));
        } else {
            EXPECT_TRUE(codice.isEmpty());
            EXPECT_EQ(risponditore.beeps(), beep + 1);
            EXPECT_EQ(QApplication::focusWidget(), finestra->text5);
        }
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << "the year has no message";
}

TEST_F(NuovaAzienda, LasciareLAnnoFuoriIntervalloSuonaERiportaIlFocus)
{
    // An out-of-range year is refused on leaving the field, before OK is pressed: one beep, and
    // the focus is back on the year.
    scrivi(finestra->text5, QStringLiteral("1989"));
    QTest::keyClick(finestra->text5, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), finestra->text5);

    scrivi(finestra->text5, QString());
    QTest::keyClick(finestra->text5, Qt::Key_Tab);
    // The total is still 1, so the second Tab added nothing. OK does refuse an empty year, as the
    // test of the range shows; leaving the field does not.
    EXPECT_EQ(risponditore.beeps(), 1) << "an empty year is left quietly";
    EXPECT_EQ(QApplication::focusWidget(), finestra->text1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(NuovaAzienda, NellAnnoEntranoSoloCifre)
{
    // The letter is dropped with a beep, which leaves 20. Of the 023 typed next, 0 and 2 make 2002
    // and the 3 finds the field full, without a second beep.
    scrivi(finestra->text5, QStringLiteral("2a0"));
    EXPECT_EQ(finestra->text5->text(), QStringLiteral("20"));
    EXPECT_EQ(risponditore.beeps(), 1);
    QTest::keyClicks(finestra->text5, QStringLiteral("023"));
    EXPECT_EQ(finestra->text5->text(), QStringLiteral("2002")) << "four characters at most";
    QTest::keyClick(finestra->text5, Qt::Key_Backspace);
    EXPECT_EQ(finestra->text5->text(), QStringLiteral("200"));
    EXPECT_EQ(risponditore.beeps(), 1);
    // Delete as the keyboard sends it, with its control character.
    finestra->text5->setCursorPosition(0);
    // The event carries character 127 as its text, so a filter that judges by text would see
    // something that is no digit and beep. With the cursor at 0, Delete has to turn 200 into 00 in
    // silence.
    QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(finestra->text5, &canc);
    EXPECT_EQ(finestra->text5->text(), QStringLiteral("00"));
    EXPECT_EQ(risponditore.beeps(), 1) << "Delete is no character";
}

TEST_F(NuovaAzienda, UnNomeVuotoORegistratoNonApreNulla)
{
    // The two refusals differ in where the focus goes: a missing name brings it to the name field,
    // a name already registered does not.
    const struct {
        const char* nome;
        const char* messaggio;
        bool focusAlNome;
    } casi[] = {
        { "", "La ragione sociale non è stata inserita", true },
        { "Azienda di prova", "Archivi già creati", false },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        compila(kAnno, QString::fromUtf8(c.nome));
        // The focus starts on a field that neither case expects, so finding it on text1 afterwards
        // is the window's doing.
        finestra->text2->setFocus();
        ok();
        EXPECT_FALSE(chiusa());
        ASSERT_FALSE(risponditore.boxes().isEmpty());
        const BoxRegistrato& box = risponditore.ultimo();
        EXPECT_EQ(box.prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(box.titolo, kErrore);
        EXPECT_EQ(box.stile, vbExclamation);
        EXPECT_EQ(QApplication::focusWidget() == finestra->text1, c.focusAlNome);
        nienteScritto();
    }
    // One beep for each of the two refusals, counted on the same responder.
    EXPECT_EQ(risponditore.beeps(), 2);
    aziendaInUsoIntatta();
}

// A name of blanks only is missing, as the empty one is: the registry's name index leaves it out,
// so no window could reach a company bearing it. However OK is pressed, nothing is made and the
// window keeps what the user typed.
TEST_F(NuovaAzienda, UnNomeDiSoliSpaziVieneRifiutatoComeQuelloVuoto)
{
    const QList<RecDataz> registroPrima = tuttoIlRegistro();
    // Guards the comparisons below: a registry read cut short by an error could otherwise match
    // another one cut short in the same way.
    ASSERT_EQ(registroPrima.size(), CodiciAzienda().size());
    // The file names before any attempt, hidden ones included, so an archive left behind by a
    // refused creation would show as a difference.
    const QStringList filePrima = QDir(gPercorsoDati).entryList(QDir::Files | QDir::Hidden);
    struct Modo {
        const char* nome;
        std::function<void()> premi;
    };
    // Four ways to press OK, each run with both names, eight attempts in all on the same window.
    // Those that go through Tab also make the name field lose the focus while it is empty or
    // blank, which must not change the outcome.
    const Modo modi[] = {
        { "clic su OK", [this] { ok(); } },
        { "Invio nel nome", [this] { QTest::keyClick(finestra->text1, Qt::Key_Return); } },
        { "Invio nella citta",
            [this] {
                QTest::keyClick(finestra->text1, Qt::Key_Tab);
                QTest::keyClick(finestra->text2, Qt::Key_Tab);
                // An ASSERT in here leaves the lambda and not the test; the checks after premi()
                // still run.
                ASSERT_EQ(QApplication::focusWidget(), finestra->text3);
                QTest::keyClick(finestra->text3, Qt::Key_Return);
            } },
        { "spazio su OK",
            [this] {
                for (QWidget* campo :
                    { finestra->text1, finestra->text2, finestra->text3, finestra->text4 })
                    QTest::keyClick(campo, Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), finestra->Command1);
                QTest::keyClick(finestra->Command1, Qt::Key_Space);
            } },
    };
    for (const char* nome : { "", "   " }) {
        for (const Modo& m : modi) {
            SCOPED_TRACE(std::string("«") + nome + "» " + m.nome);
            compila(kAnno, QString::fromLatin1(nome));
            ASSERT_EQ(finestra->text1->text(), QString::fromLatin1(nome));
            // compila leaves the focus on the year, while the Tab sequences above count their
            // steps from the name.
            finestra->text1->setFocus();
            // Made after the fields are filled, so it collects the beep and the box of this one
            // press and starts empty at each turn.
            RisponditoreProva box;
            m.premi();
            EXPECT_EQ(box.sequenza(),
                (QStringList { RisponditoreProva::kBeep,
                    QStringLiteral("La ragione sociale non è stata inserita") }));
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.ultimo().titolo, kErrore);
            EXPECT_TRUE(finestra->isVisible());
            // The blanks are not trimmed out of the field: three spaces typed are still three
            // spaces after the refusal.
            EXPECT_EQ(finestra->text1->text(), QString::fromLatin1(nome));
            EXPECT_EQ(finestra->text5->text(), kAnno);
            EXPECT_EQ(QApplication::focusWidget(), finestra->text1);
            EXPECT_EQ(tuttoIlRegistro(), registroPrima) << "no slot taken";
            EXPECT_EQ(QDir(gPercorsoDati).entryList(QDir::Files | QDir::Hidden), filePrima);
        }
    }
    aziendaInUsoIntatta();

    // A name typed in their place makes the company.
    scrivi(finestra->text1, QStringLiteral("Rossi Srl"));
    // Still the window that refused eight times: a refusal leaves nothing behind that would stop a
    // good name, and AD is still the first free slot.
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(registro(QStringLiteral("AD")).ragsoc, QStringLiteral("Rossi Srl"));
}

TEST_F(NuovaAzienda, InvioPremeOKEdEscAnnulla)
{
    compila(kAnno, QStringLiteral("Bianchi Spa"));
    // Esc drops an entry that OK would have accepted, as the same data with Return shows below.
    QTest::keyClick(finestra->text1, Qt::Key_Escape);
    EXPECT_TRUE(finestra->isHidden());
    EXPECT_EQ(finestra->result(), QDialog::Rejected);
    nienteScritto();

    finestra = std::make_unique<APRIAZ>();
    mostraAttiva(finestra.get());
    compila(kAnno, QStringLiteral("Bianchi Spa"));
    QTest::keyClick(finestra->text1, Qt::Key_Return);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(registro(QStringLiteral("AD")).ragsoc, QStringLiteral("Bianchi Spa"));
}

TEST_F(NuovaAzienda, IlTastoDestroApreIlMenuDiModificaInOgniCampo)
{
    int menu = 0;
    // A counter takes the place of the menu. It refers to a local variable, so the hook has to be
    // emptied before the test returns.
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    for (QLineEdit* campo :
        { finestra->text5, finestra->text1, finestra->text2, finestra->text3, finestra->text4 })
        clicDestro(campo);
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, 5);
}

// The slots are counted in code order: the 100th record read never takes a company.
TEST_F(NuovaAzienda, LaCentesimaAziendaÈRifiutata)
{
    const QStringList codici = CodiciAzienda();
    // Fills the third to the 98th slot. The next company gets index 98, the 99th slot, and is the
    // last one accepted.
    occupaFinoA(99);
    compila(kAnno, QStringLiteral("Novantanovesima"));
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(codiceDi(QStringLiteral("Novantanovesima")), codici[98]);

    finestra = std::make_unique<APRIAZ>();
    mostraAttiva(finestra.get());
    compila(kAnno, QStringLiteral("Centesima"));
    ok();
    EXPECT_FALSE(chiusa());
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Non si possono aprire più aziende"));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    // Index 99 is free, and is still refused: the limit lies in the position of the slot, not in a
    // lack of free ones.
    EXPECT_EQ(registro(codici[99]), RecDataz {});
    EXPECT_FALSE(EsisteQualcheArchivioAnno(codici[99], kAnno, true));
}

TEST_F(NuovaAzienda, SenzaCodiciMaiUsatiRiprendeQuelloDiUnAziendaCancellataEPoiRifiuta)
{
    const QStringList codici = CodiciAzienda();
    for (int i = 2; i < codici.size(); ++i) {
        RecDataz r;
        // With usato set from the third slot on, no slot there counts as never used. Index 150
        // alone has no name, which is how the slot of a deleted company looks.
        r.usato = 1;
        if (i != 150) r.ragsoc = QStringLiteral("Ditta ") + codici[i];
        scriviRegistro(codici[i], r);
    }
    compila(kAnno, QStringLiteral("Erede"));
    ok();
    EXPECT_TRUE(chiusa());
    // The 151st slot is taken, so the limit that stops a never-used slot at the 100th position
    // does not apply to one taken over from a deleted company.
    EXPECT_EQ(codiceDi(QStringLiteral("Erede")), codici[150]);

    finestra = std::make_unique<APRIAZ>();
    mostraAttiva(finestra.get());
    // Index 150 has just been filled, so neither kind of slot is left. The single message in the
    // list also shows that the first creation was silent.
    compila(kAnno, QStringLiteral("Nessun posto"));
    ok();
    EXPECT_FALSE(chiusa());
    EXPECT_EQ(risponditore.testi(), QStringList { "Non si possono aprire più aziende" });
}

TEST_F(NuovaAzienda, UnGuastoNonApreLAziendaELasciaLiberoIlCodice)
{
    // Each case makes one kind of call on one archive fail with a full disk; `posizione` is the
    // number that the report of that failure has to end with. In the last case the write to the
    // registry fails when the archives of the year are already made, so nienteScritto() also
    // checks that they were removed.
    const struct {
        vmx::Chiamata chiamata;
        const char* archivio;
        const char* posizione;
    } casi[] = {
        { vmx::Chiamata::Create, "pc", "662" },
        { vmx::Chiamata::Create, "sd", "679" },
        { vmx::Chiamata::Put, "pr", "708" },
        { vmx::Chiamata::Create, "ct", "658" },
        { vmx::Chiamata::Put, "dataz", "654" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.archivio);
        RisponditoreProva r;
        vmx::prova::Fallisci(c.chiamata, QString::fromLatin1(c.archivio), vmx::DISCO_PIENO);
        compila(kAnno, QStringLiteral("Verdi Snc"));
        ok();
        // The fault is cleared before the checks, which read the same archives.
        vmx::prova::Azzera();
        EXPECT_FALSE(chiusa());
        ASSERT_EQ(r.boxes().size(), 3) << r.testi().join('|').toStdString()
                                       << ": one report for the failure, then the window's word";
        EXPECT_EQ(r.boxes()[0].prompt, QStringLiteral("DISCO PIENO"));
        EXPECT_TRUE(r.boxes()[1].prompt.endsWith(
            QStringLiteral("Posizione:  ") + QLatin1String(c.posizione)))
            << r.boxes()[1].prompt.toStdString();
        EXPECT_EQ(r.boxes()[2].prompt, QStringLiteral("L'azienda non è stata creata"));
        EXPECT_EQ(r.boxes()[2].titolo, kErrore);
        EXPECT_EQ(finestra->text1->text(), QStringLiteral("Verdi Snc")) << "what was typed stays";
        nienteScritto();
        aziendaInUsoIntatta();
    }
    // Nothing is typed again: the window still holds the name and year of the last failed attempt.
    ok();
    EXPECT_TRUE(chiusa()) << "the same slot once the fault is gone";
    EXPECT_EQ(codiceDi(QStringLiteral("Verdi Snc")), QStringLiteral("AD"));
}

TEST_F(NuovaAzienda, GliAvanziDiUnaCreazioneInterrottaSonoRimossi)
{
    const QString ad = QStringLiteral("AD");
    // Three archives only, so this is no complete year, and AD is still free in the registry. A
    // whole year in the same place is treated the other way: its slot is passed over.
    const Archivio* avanzi[] = { &catalogo::mc, &catalogo::pr, &catalogo::ax };
    for (const Archivio* a : avanzi)
        ASSERT_EQ(VmxCreate(nomeArchivio(*a, ad, QStringLiteral("1998")), a->lunghezzaChiave, 0, 0,
                      0, QLatin1String(a->spec)),
            0);
    compila(kAnno, QStringLiteral("Gialli Sas"));
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    // The remains belong to 1998 while the company is opened for kAnno: cleaning the slot reaches
    // beyond the year being created.
    EXPECT_FALSE(EsisteQualcheArchivioAnno(ad, QStringLiteral("1998"), false));
    EXPECT_EQ(chiavi<RecPc>(catalogo::pc, ad, kAnno).size(), 22);
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ax, ad, kAnno)));
}

// Another workstation frozen in the middle of a commit to the registry holds it longer than the
// program waits: the name cannot be checked, which is said once, after the one wait, and no
// company is created.
TEST_F(NuovaAzienda, UnRegistroCheNonSiLeggeNonCreaNullaELoDiceUnaVolta)
{
    ASSERT_EQ(QApplication::focusWidget(), finestra->text5);
    QTest::keyClick(finestra->text5, Qt::Key_Tab);
    QTest::keyClicks(finestra->text1, QStringLiteral("Rossi Mario Srl"));
    // The name is typed and left before the registry is held, so OK is what runs into the lock.
    QTest::keyClick(finestra->text1, Qt::Key_Tab);
    {
        // Holds the registry's database in an exclusive SQLite transaction, which keeps others
        // from writing to it and, in the usual journal mode, from reading it. The inner block ends
        // the hold before the checks below read the registry themselves.
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        ok();
    }
    EXPECT_FALSE(chiusa());
    // The list has exactly one entry, so neither the search for a slot nor a second try reported
    // the same trouble again.
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/azienda/654") });
    EXPECT_FALSE(
        risponditore.testi().contains(QStringLiteral("Non si possono aprire più aziende")));
    EXPECT_EQ(risponditore.testi().last(), QStringLiteral("L'azienda non è stata creata"));
    EXPECT_EQ(finestra->text1->text(), QStringLiteral("Rossi Mario Srl"));
    EXPECT_TRUE(codiceDi(QStringLiteral("Rossi Mario Srl")).isEmpty());
    nienteScritto();
    aziendaInUsoIntatta();
}

// Held for a moment only, the registry is waited for and the company created as usual.
TEST_F(NuovaAzienda, UnRegistroTenutoPerUnAttimoSiAspetta)
{
    QTest::keyClick(finestra->text5, Qt::Key_Tab);
    QTest::keyClicks(finestra->text1, QStringLiteral("Rossi Mario Srl"));
    QTest::keyClick(finestra->text1, Qt::Key_Tab);
    Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
    // The release has to come from another thread, since ok() keeps this one busy until the
    // registry can be read.
    std::thread rilascio([&altra] {
        QThread::msleep(300);
        altra.lascia();
    });
    ok();
    // The thread uses `altra` by reference, so it must end before that goes out of scope; a
    // std::thread destroyed without a join would also end the program.
    rilascio.join();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(codiceDi(QStringLiteral("Rossi Mario Srl")), QStringLiteral("AD"));
}

// A read of the registry that fails after the name check, while a free code is sought or when
// the name is checked again under the slot's lock, is no full registry nor a free name.
TEST_F(NuovaAzienda, UnaLetturaFallitaDelRegistroNonPassaPerUnaRisposta)
{
    const struct {
        // The counts follow the order in which the window reads the registry. The name check is
        // the first read, so 1 makes the second fail, in the search for a code; 5 makes the sixth
        // fail, at the second name check. A read added before either point moves the fault to
        // another step.
        const char* nome;
        int dopo; // registry reads that go through first
    } casi[] = { { "la ricerca del codice", 1 }, { "il nome sotto il blocco", 5 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva r;
        compila(kAnno, QStringLiteral("Verdi Snc"));
        // Armed after the fields are filled and just before OK, so the count starts with the reads
        // that OK makes.
        vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("dataz"), vmx::ERRORE_DOS, c.dopo);
        ok();
        vmx::prova::Azzera();
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(
            SegnalazioniArchivio(r), QStringList { QStringLiteral("lettura dati/azienda/654") });
        EXPECT_EQ(r.testi().last(), QStringLiteral("L'azienda non è stata creata"));
        EXPECT_FALSE(r.testi().contains(QStringLiteral("Non si possono aprire più aziende")));
        nienteScritto();
        aziendaInUsoIntatta();
    }
    ok();
    EXPECT_TRUE(chiusa()) << "the slot was left free";
    EXPECT_EQ(codiceDi(QStringLiteral("Verdi Snc")), QStringLiteral("AD"));
}

// A creation killed after its year was complete but before the registry record was written
// leaves a free slot with a whole year on disk: that slot is passed over, its archives kept.
TEST_F(NuovaAzienda, UnCodiceLiberoConUnAnnoCompletoÈSaltatoEIlSuoAnnoResta)
{
    const QString ad = QStringLiteral("AD");
    // AD is index 2, so index 3 is the slot a creation must take when it passes over AD.
    const QString seguente = CodiciAzienda()[3];
    // Makes all the archives of 1998 under AD without touching the registry, which goes on showing
    // the slot as free.
    ASSERT_TRUE(CreaAnnoAzienda(ad, QStringLiteral("1998"), true, {}));
    const QStringList orfani = QDir(gPercorsoDati).entryList({ ad + QStringLiteral("*") });
    ASSERT_FALSE(orfani.isEmpty());

    // Two companies in a row: the second must pass over AD again and go on to index 4, as index 3
    // is then taken.
    for (const char* nome : { "Neri Srl", "Bianchi Spa" }) {
        SCOPED_TRACE(nome);
        finestra = std::make_unique<APRIAZ>();
        mostraAttiva(finestra.get());
        compila(kAnno, QString::fromUtf8(nome));
        ok();
        EXPECT_TRUE(chiusa());
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
        aziendaInUsoIntatta();
    }
    EXPECT_EQ(codiceDi(QStringLiteral("Neri Srl")), seguente);
    EXPECT_EQ(codiceDi(QStringLiteral("Bianchi Spa")), CodiciAzienda()[4]);
    EXPECT_EQ(chiavi<RecPc>(catalogo::pc, seguente, kAnno).size(), 22);
    EXPECT_EQ(registro(ad), RecDataz {});
    EXPECT_EQ(QDir(gPercorsoDati).entryList({ ad + QStringLiteral("*") }), orfani);
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ct, ad, QStringLiteral("1998"))));
    EXPECT_FALSE(EsisteQualcheArchivioAnno(ad, kAnno, false));
}

// Two workstations open companies at the same moment: each company gets a code of its own.
TEST_F(NuovaAzienda, DueStazioniNonPrendonoMaiLoStessoCodice)
{
    // This process lets go of its archives before the children start. Of these the registry alone
    // is reopened below, because codiceDi reads through hDataz.
    vmx::ChiudiTutto();
    // The starting signal: each child waits for this file to appear, and it is created once both
    // have been started, so that their creations overlap.
    const QString via = gPercorsoDati + QStringLiteral("via");
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        // Ends in a blank because the child appends 1, 2 or 3: station 0 makes "Stazione 0 1" to
        // "Stazione 0 3", the names looked up below.
        env.insert(QStringLiteral("ZELVO_FIGLIO_NOME"), QStringLiteral("Stazione %1 ").arg(i));
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        figli.push_back(avviaFiglio(QStringLiteral("NuovaAziendaFiglio.Stazione"), env));
    }
    QFile(via).open(QIODevice::WriteOnly);
    for (auto& f : figli) EXPECT_TRUE(figlioRiuscito(*f));

    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
    QSet<QString> codici;
    for (int i = 0; i < 2; ++i) {
        for (int n = 1; n <= 3; ++n) {
            const QString codice = codiceDi(QStringLiteral("Stazione %1 %2").arg(i).arg(n));
            ASSERT_FALSE(codice.isEmpty());
            codici.insert(codice);
            EXPECT_EQ(chiavi<RecPc>(catalogo::pc, codice, kAnno).size(), 22);
        }
    }
    // Two stations with three companies each: a code handed out twice would leave fewer than six
    // in the set.
    EXPECT_EQ(codici.size(), 6);
}

// One workstation of the test above; runs only when a parent started it.
TEST(NuovaAziendaFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a new-company test";
    // The child runs outside the fixture, so it sets by itself the globals that the opening of the
    // year relies on.
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    // Has to be the year of kAnno, under which the parent looks for the archives made here.
    gAnnoLavoro = QStringLiteral("2001");
    RisponditoreProva risponditore;
    ASSERT_NO_FATAL_FAILURE(apriAnnoScelto());
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    for (int n = 1; n <= 3; ++n) {
        APRIAZ finestra;
        // The window is never shown here: the fields are set directly and the click handler is
        // called as a function, with no focus or key events.
        finestra.text5->setText(gAnnoLavoro);
        finestra.text1->setText(qEnvironmentVariable("ZELVO_FIGLIO_NOME") + QString::number(n));
        finestra.Command1_Click();
        EXPECT_EQ(finestra.result(), QDialog::Accepted);
    }
    // Competing with the other station has to pass unnoticed by the user: losing a slot to it is
    // no error to report.
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    vmx::ChiudiTutto();
}
