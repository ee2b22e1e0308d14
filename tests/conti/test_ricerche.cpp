/*
 * Checks the search windows of the chart of accounts: which lines each one lists around the text
 * of a field, which line it selects and what it hands back. The windows take their input from
 * globals, gChiaveRicerca for the text and rParam for the number of entries and for listing the
 * preceding ones, and answer through gRisultatoRicerca. Some tests build a window directly and
 * call its key handler, others go the user's way, from F5 in a linked field through the modal
 * window and back to the field. These globals must be set before a window is built, because its
 * list is already filled when the tests first look at it.
 */
#include "archivio/catalogo.h"
#include "conti/anpc1.h"
#include "conti/piano.h"
#include "conti/ricerca1.h"
#include "conti/ricerca2.h"
#include "conti/ricerca3.h"
#include "conti/ricerca5.h"
#include "conti/ricerca6.h"
#include "conti/ricerca7.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/programma.h"
#include "shell/Parges.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/chiusura.h"
#include "support/tastiera.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// With kTrenta, the two cases of the 30 character name column: this name comes back with 18 blanks
// behind it, the other fills the column exactly.
const QString kDodici = QStringLiteral("Gamma S.r.l."); // 12 characters
const QString kTrenta = QStringLiteral("Zeta costruzioni meccaniche sr"); // 30 characters

// Adds eight entries to the chart: five customers, two suppliers and the plain subaccount "Cassa".
// The expected lists below rely on their alphabetical order, so a new entry here changes the rows
// of several cases.
class Ricerche : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        rParam.maxricerca = 30;
        // Zero lists from the searched text onwards, one adds the entries before it.
        rParam.descrprec = 0;
        const QString m1 = QStringLiteral("00001"), c5 = QStringLiteral("00005");
        const QString m2 = QStringLiteral("00002"), c6 = QStringLiteral("00006");
        scriviVoce("00051", vocePiano("Alfa srl", "c", m1, c5, "Roma"));
        scriviVoce("00052", vocePiano("Beta spa", "c", m1, c5, "Milano"));
        scriviVoce("00053", vocePiano("Delta snc", "c", m1, c5, "Torino"));
        scriviVoce("00054", vocePiano(kDodici, "c", m1, c5, "Napoli"));
        scriviVoce("00055", vocePiano(kTrenta, "c", m1, c5, "Bari"));
        scriviVoce("00056", vocePiano("Acme forniture", "f", m2, c6, "Pisa"));
        scriviVoce("00057", vocePiano("Omega", "f", m2, c6, "Lecce"));
        scriviVoce("00058", vocePiano("Cassa", "s", m1, QStringLiteral("00021")));
    }
    void TearDown() override
    {
        // The tests change these global settings freely; a fresh RecParam keeps them from reaching
        // the next fixture.
        rParam = RecParam();
        AziendaScelta::TearDown();
    }

    // Every description of the chart, in the order of the description index.
    static QStringList tutte()
    {
        QStringList d;
        RecPc r;
        QString valore, chiave;
        // Starts before the first entry of index 1; each read in mode 2 then steps to the next
        // one. The loop stops at the first result other than 0, which may be the end or an error,
        // so the first test checks the size it gets.
        VmxBOF(hPc, 1);
        while (VmxGet(hPc, 1, 2, QString(), valore, chiave, r) == 0) d.append(valore);
        return d;
    }
    static QString cliente(const QString& nome, const QString& citta)
    {
        // Name in 31 columns, then the city: "Omega" gets 26 blanks, while a 30 character name
        // keeps a single one.
        return nome.leftJustified(31) + citta;
    }
};

// Builds a window without showing it. A name that matches none of the tests falls through to
// ricerca6, so a new window needs its own line here.
std::unique_ptr<FinestraRicerca> crea(const QString& nome)
{
    if (nome == QLatin1String("ricerca1")) return std::make_unique<ricerca1>();
    if (nome == QLatin1String("ricerca2")) return std::make_unique<ricerca2>();
    if (nome == QLatin1String("ricerca3")) return std::make_unique<ricerca3>();
    if (nome == QLatin1String("ricerca5")) return std::make_unique<ricerca5>();
    if (nome == QLatin1String("ricerca7")) return std::make_unique<ricerca7>();
    return std::make_unique<ricerca6>();
}

} // namespace

TEST_F(Ricerche, RigheEVoceSceltaPerFinestraChiaveEParametri)
{
    const QStringList piano = tutte();
    // The expected rows are slices of this list, such as mid(28) for the last two entries, so they
    // hold only while the chart has 30 entries.
    ASSERT_EQ(piano.size(), 30);
    const int delta = int(piano.indexOf(QStringLiteral("Delta snc")));
    const QString alfa = cliente("Alfa srl", "Roma"), beta = cliente("Beta spa", "Milano"),
                  deltaC = cliente("Delta snc", "Torino"), gamma = cliente(kDodici, "Napoli"),
                  zeta = cliente(kTrenta, "Bari"), acme = cliente("Acme forniture", "Pisa"),
                  omega = cliente("Omega", "Lecce");
    // One window opened with given settings: n goes to maxricerca, precedenti to descrprec and
    // chiave to the searched text. The rows and the selected index are what the list must show.
    struct Caso {
        const char* nome;
        const char* finestra;
        int n;
        int precedenti;
        QString chiave;
        QStringList righe;
        int scelta; // -1: no line selected
    };
    // With N = 1 ricerca1 shows two entries before "Delta snc" and two after it, that is N + 1 on
    // each side, while ricerca2 with N = 2 shows exactly two. When the text is no description, as
    // "Dz", the selection falls on the first entry after it, here index 2, "Gamma S.r.l.". Past
    // the last entry there is no such line, so nothing is selected, although the preceding entries
    // may still be listed.
    const Caso casi[] = {
        { "N = 30 con le precedenti", "ricerca1", 30, 1, "Delta snc", piano, delta },
        { "N = 30 senza le precedenti", "ricerca1", 30, 0, "Delta snc", piano.mid(delta), 0 },
        { "ricerca1 legge N + 1 voci per parte", "ricerca1", 1, 1, "Delta snc",
            { "Debiti", "Debiti verso fornitori", "Delta snc", "Gamma S.r.l.",
                "Imposta Valore Aggiunto" },
            2 },
        { "testo che non è una descrizione", "ricerca1", 1, 1, "Dz",
            { "Debiti verso fornitori", "Delta snc", "Gamma S.r.l.", "Imposta Valore Aggiunto" },
            2 },
        { "oltre l'ultima voce", "ricerca1", 1, 1, "zzz", piano.mid(28), -1 },
        { "campo vuoto", "ricerca1", 1, 1, "", piano.mid(0, 2), 0 },
        { "clienti dal campo vuoto", "ricerca2", 2, 0, "", { alfa, beta }, 0 },
        { "clienti intorno a una voce", "ricerca2", 2, 1, "Delta snc",
            { alfa, beta, deltaC, gamma, zeta }, 2 },
        { "ultimo cliente: nessun fornitore", "ricerca2", 30, 1, kTrenta,
            { alfa, beta, deltaC, gamma, zeta }, 4 },
        { "clienti, N = 30 senza le precedenti", "ricerca2", 30, 0, "Delta snc",
            { deltaC, gamma, zeta }, 0 },
        { "primo fornitore: nessun cliente", "ricerca3", 30, 1, "",
            { cliente("Acme forniture", "Pisa"), cliente("Omega", "Lecce") }, 0 },
        { "sottoconti", "ricerca5", 2, 1, "Iva",
            { "Cassa", "Crediti clienti ric. bancarie", "Iva acquisti", "Iva corrispettivi" }, 2 },
        { "ricerca6 salta mastri e conti", "ricerca6", 2, 0, "Crediti",
            { "Crediti clienti ric. bancarie", "Delta snc" }, 0 },
        { "ricerca6 all'indietro", "ricerca6", 2, 1, "Debiti",
            { "Cassa", "Crediti clienti ric. bancarie", "Delta snc", "Gamma S.r.l." }, 2 },
        { "clienti e fornitori dal campo vuoto", "ricerca7", 30, 1, "",
            { acme, alfa, beta, deltaC, gamma, omega, zeta }, 0 },
        { "clienti e fornitori intorno a una voce", "ricerca7", 2, 1, "Delta snc",
            { alfa, beta, deltaC, gamma, omega }, 2 },
        { "clienti e fornitori senza le precedenti", "ricerca7", 2, 0, "Delta snc",
            { deltaC, gamma, omega }, 0 },
        { "prima del primo cliente o fornitore", "ricerca7", 2, 1, "A", { acme, alfa }, 0 },
        { "dopo l'ultimo cliente o fornitore", "ricerca7", 30, 1, "zzz",
            { acme, alfa, beta, deltaC, gamma, omega, zeta }, -1 },
        { "dopo l'ultimo, senza le precedenti", "ricerca7", 30, 0, "zzz", {}, -1 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rParam.maxricerca = qint16(c.n);
        rParam.descrprec = qint16(c.precedenti);
        gChiaveRicerca = c.chiave;
        // A stale answer, so that the check after the window is built proves that opening clears
        // it.
        gRisultatoRicerca = QStringLiteral("vecchio");
        auto w = crea(QLatin1String(c.finestra));
        EXPECT_EQ(w->List1->righe(), c.righe);
        EXPECT_EQ(w->List1->currentRow(), c.scelta);
        EXPECT_EQ(gRisultatoRicerca, QString());
        // Customers and suppliers come back as their first 30 characters.
        const QString scelta = c.scelta < 0 ? QString() : c.righe[c.scelta];
        // These three windows show the city after the name, so their answer is cut to 30
        // characters: the city and the blank before it drop off. The others return the whole line.
        const bool parte = c.finestra == QLatin1String("ricerca2")
            || c.finestra == QLatin1String("ricerca3") || c.finestra == QLatin1String("ricerca7");
        // Calls the handler directly with the code of Enter, so no modal loop is needed. With no
        // line selected the result must stay empty.
        w->List1_KeyPress(13);
        EXPECT_EQ(gRisultatoRicerca, parte ? scelta.left(30) : scelta);
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Ricerche, UnClienteDiDodiciCaratteriTornaConGliSpaziEIlCampoLoRitrova)
{
    CampoTesto campo;
    // As long as the name a window hands back, so the padded answer fits whole.
    campo.setMaxLength(30);
    ricerca::Collega(&campo, QStringLiteral("ricerca2"));
    mostraAttiva(&campo);
    QTest::keyClicks(&campo, QStringLiteral("Ga"));
    ModaleProva m;
    // Registered before F5 is pressed: the key opens the window, and the checks after it read the
    // field once the window has been answered.
    m.quandoAperta([](QWidget* finestra) {
        auto* w = qobject_cast<FinestraRicerca*>(finestra);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString());
        EXPECT_EQ(QApplication::focusWidget(), w->List1);
        EXPECT_EQ(w->List1->Text(), cliente(kDodici, "Napoli"));
        QTest::keyClick(w->List1, Qt::Key_Return);
    });
    QTest::keyClick(&campo, Qt::Key_F5);
    // 12 characters and 18 blanks make 30. The blanks reach the field, and the lookup of the
    // number must still find the entry stored without them.
    EXPECT_EQ(campo.text(), kDodici + QString(18, QLatin1Char(' ')));
    EXPECT_EQ(numeroDi(campo.text()), QStringLiteral("00054"));

    // Thirty characters: one blank before the city, exactly the name handed back.
    m.quandoAperta([](QWidget* finestra) {
        auto* w = qobject_cast<FinestraRicerca*>(finestra);
        EXPECT_EQ(w->List1->Text(), kTrenta + QStringLiteral(" Bari"));
        // The keypad Enter, where the first half of the test used Return; both have to accept the
        // line.
        QTest::keyClick(w->List1, Qt::Key_Enter);
    });
    campo.setText(QStringLiteral("Zeta"));
    QTest::keyClick(&campo, Qt::Key_F5);
    EXPECT_EQ(campo.text(), kTrenta);
}

// A fullwidth name and a name with a character past U+FFFF: the chart's walk reads the first
// before the second (code point order), and so does the list. With the entries before the text
// listed too, F5 on "Zeta 😀" opens on "Zeta 😀 Sorriso", and Enter takes it.
TEST_F(Ricerche, LaVoceSceltaEQuellaDelTestoAncheFuoriDalPianoBase)
{
    using namespace tastiera;
    // The order of these two names depends on how they are compared. By code point U+FF21 comes
    // before U+1F600, but in UTF-16 the second is stored as a pair starting with D83D, which is
    // lower than FF21, so a plain QString comparison would turn them round.
    const QString larga = QStringLiteral("Zeta \uFF21\uFF22 Larga");
    const QString sorriso = QStringLiteral("Zeta \U0001F600 Sorriso");
    const QString m1 = QStringLiteral("00001"), c5 = QStringLiteral("00005");
    // Written before the other name, so the order of insertion cannot produce the expected list by
    // chance.
    scriviVoce("00062", vocePiano(sorriso, "c", m1, c5, "Lodi"));
    scriviVoce("00061", vocePiano(larga, "c", m1, c5, "Como"));

    programma::ImpostaCartella(installazione->cartella());
    // The setting is changed through its own window, with the keyboard, and not by assigning
    // rParam. Space ticks Check9 and then presses Command1.
    const QPointer<Parges> parametri = new Parges;
    mostraAttiva(parametri);
    tabFino(parametri->Check9);
    tasto(Qt::Key_Space);
    tabFino(parametri->Command1);
    tasto(Qt::Key_Space);
    // The window is deleted through a posted event; without this call the pointer would not be
    // null yet in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(parametri.isNull()) << "saved and closed";
    // Does nothing when the window has already gone, since the QPointer is then null; it frees the
    // window if the check above failed.
    delete parametri;
    programma::ImpostaCartella(QString());
    ASSERT_EQ(rParam.descrprec, 1);

    const QString rigaLarga = cliente(larga, "Como"), rigaSorriso = cliente(sorriso, "Lodi");
    // One case for each window whose list holds customers. The three lines in seguite must stand
    // next to each other, which shows both names in code point order after kTrenta.
    const struct {
        const char* finestra;
        QStringList seguite; // lines that follow each other in the list
        QString scelta;
        QString campo; // what the field receives
    } casi[] = {
        { "ricerca1", { kTrenta, larga, sorriso }, sorriso, sorriso },
        { "ricerca2", { kTrenta + QStringLiteral(" Bari"), rigaLarga, rigaSorriso }, rigaSorriso,
            rigaSorriso.left(30) },
        { "ricerca7", { kTrenta + QStringLiteral(" Bari"), rigaLarga, rigaSorriso }, rigaSorriso,
            rigaSorriso.left(30) },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.finestra);
        CampoTesto campo;
        campo.setMaxLength(30);
        ricerca::Collega(&campo, QLatin1String(c.finestra));
        mostraAttiva(&campo);
        // The character past U+FFFF comes as one key, as a keyboard or an input method sends it.
        scrivi(QStringLiteral("Zeta "));
        QTest::sendKeyEvent(
            QTest::Click, fuoco(), Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
        ASSERT_EQ(campo.text(), QStringLiteral("Zeta \U0001F600"));
        ModaleProva m;
        m.quandoAperta([&c](QWidget* finestra) {
            auto* w = qobject_cast<FinestraRicerca*>(finestra);
            ASSERT_NE(w, nullptr);
            const QStringList righe = w->List1->righe();
            // Finds the first of the three lines and compares the run that starts there, so the
            // lines before and after it do not matter.
            EXPECT_EQ(righe.mid(righe.indexOf(c.seguite.first()), c.seguite.size()), c.seguite);
            EXPECT_EQ(w->List1->Text(), c.scelta);
            invio();
        });
        tasto(Qt::Key_F5);
        EXPECT_EQ(campo.text(), c.campo);
        // Number 00062 belongs to the second name: a selection that landed on the neighbour would
        // give 00061.
        EXPECT_EQ(numeroDi(campo.text()), QStringLiteral("00062"));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Ricerche, DoppioClicFrecceEscEPulsanteDiChiusura)
{
    rParam.maxricerca = 5;
    // Opens ricerca6 with F5 on a field holding the given text, lets fa act on the window and
    // returns what the field holds afterwards. The stale result set before the key would show up
    // in the field if a window left without a choice did not clear it.
    const auto usa = [](const QString& chiave, const std::function<void(FinestraRicerca*)>& fa) {
        CampoTesto campo;
        ricerca::Collega(&campo, QStringLiteral("ricerca6"));
        mostraAttiva(&campo);
        campo.setText(chiave);
        ModaleProva m;
        m.quandoAperta([&](QWidget* finestra) { fa(qobject_cast<FinestraRicerca*>(finestra)); });
        gRisultatoRicerca = QStringLiteral("vecchio");
        QTest::keyClick(&campo, Qt::Key_F5);
        return campo.text();
    };
    EXPECT_EQ(usa("Cassa",
                  [](FinestraRicerca* w) {
                      // The list starts at "Cassa", row 0, since the preceding entries are off;
                      // one step down is "Crediti clienti ric. bancarie".
                      QTest::keyClick(w->List1, Qt::Key_Down);
                      QTest::keyClick(w->List1, Qt::Key_Return);
                  }),
        QStringLiteral("Crediti clienti ric. bancarie"));
    EXPECT_EQ(usa("Cassa",
                  [](FinestraRicerca* w) {
                      // Row 2 is "Delta snc": "Cassa" is row 0 and "Crediti clienti ric. bancarie"
                      // row 1, because the mastri and conti in between are skipped.
                      const QRect r = w->List1->visualItemRect(w->List1->item(2));
                      QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
                      QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, r.center());
                  }),
        QStringLiteral("Delta snc"));
    // The right button hands nothing back and chooses nothing: Enter hands back the line chosen
    // on opening.
    EXPECT_EQ(usa("Cassa",
                  [](FinestraRicerca* w) {
                      const QRect r = w->List1->visualItemRect(w->List1->item(2));
                      clicDestro(w->List1->viewport(), r.center(), QTest::MouseDClick);
                      EXPECT_TRUE(w->isVisible());
                      EXPECT_EQ(w->List1->currentRow(), 0);
                      QTest::keyClick(w->List1, Qt::Key_Return);
                  }),
        QStringLiteral("Cassa"));
    // Leaving without a choice empties the field: it held "Cassa" before F5 and does not get it
    // back. Esc and the close button behave alike.
    EXPECT_EQ(usa("Cassa", [](FinestraRicerca* w) { QTest::keyClick(w->List1, Qt::Key_Escape); }),
        QString());
    EXPECT_EQ(usa("Cassa", [](FinestraRicerca* w) { chiudiDalPulsante(w); }), QString());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Ricerche, ArchivioVuotoElencoVuotoEInvioNonRestituisceNulla)
{
    // The descriptions are gathered before the first deletion, so the walk over the index is not
    // disturbed by entries disappearing under it.
    const QStringList piano = tutte();
    for (const QString& d : piano) ASSERT_EQ(VmxDelete(hPc, numeroDi(d)), 0);
    // Asks for the preceding entries too, so the windows look both ways in an empty archive.
    rParam.descrprec = 1;
    for (const char* nome :
        { "ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca6", "ricerca7" }) {
        SCOPED_TRACE(nome);
        gChiaveRicerca = QStringLiteral("Cassa");
        auto w = crea(QLatin1String(nome));
        EXPECT_EQ(w->List1->count(), 0);
        // Enter on a list with no lines must neither crash nor bring back the searched text.
        w->List1_KeyPress(13);
        EXPECT_EQ(gRisultatoRicerca, QString());
    }
}

// The search windows, the pick list and the confirmation of a deletion have no caption: shown
// modally they have no title bar at all (no program name in place of a caption, no minimise or
// maximise button), only a border of their own.
TEST_F(Ricerche, LeFinestreSenzaTitoloNonHannoBarraDelTitolo)
{
    // Shows the window as the program does; true when it showed without a title bar.
    const auto senzaTitolo = [](const std::function<void()>& mostra) {
        ModaleProva m;
        // Stays false if no window opens at all, so a window that fails to appear fails the test
        // too.
        bool vista = false;
        m.quandoAperta([&vista](QWidget* w) {
            vista = w->windowType() == Qt::Tool && (w->windowFlags() & Qt::FramelessWindowHint)
                && w->windowTitle().isEmpty();
        });
        mostra();
        return vista;
    };
    // Here the windows are opened by name through ricerca::Mostra instead of crea(), which also
    // covers the pick list RICERCAF.
    for (const char* nome :
        { "ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca6", "ricerca7", "RICERCAF" })
        EXPECT_TRUE(senzaTitolo([nome] { ricerca::Mostra(QLatin1String(nome)); })) << nome;
    EXPECT_TRUE(senzaTitolo([] {
        anpc1 conferma(QStringLiteral("Cassa"));
        MostraModale(&conferma);
    }));
}
