/*
 * Drives the automatic-reason schema window regxx through keyboard, mouse and focus, and checks
 * what it shows against what the ax archive holds. The fixture selects a company, shows one window
 * and gives the tests helpers to store schemas directly, load one by its code, save, and read the
 * archive back. Message boxes and beeps are collected by risponditore, so a silent success and a
 * reported failure can be told apart. The tests cover loading, replacing, deleting, the checks
 * before saving, failed writes, account validation and closing with Esc.
 */
#include "archivi.h"
#include "finestra.h"

#include "archivio/catalogo.h"
#include "primanota/generici/regxx.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A schema of rows given as (row, account, additional description, side).
RecAx schema(const char* descrizione,
    std::initializer_list<std::tuple<int, const char*, const char*, const char*>> righe)
{
    // Rows that are not listed stay default-built, with account, description and side all empty.
    // The row number indexes riga directly, so it must be one of the schema's rows.
    RecAx r;
    r.descrizione = QString::fromUtf8(descrizione);
    for (const auto& [i, conto, agg, segno] : righe)
        r.riga[i] = { QString::fromUtf8(conto), QString::fromUtf8(agg), QString::fromUtf8(segno) };
    return r;
}

// The base class prepares the company before the window exists, and TearDown goes the other way
// round: window first, company last. Each test gets its own window.
class FinestraRegxx : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        w = new regxx;
        // The window has to be active, because QApplication::focusWidget() returns null otherwise
        // and the focus checks would mean nothing.
        mostraAttiva(w);
    }
    void TearDown() override
    {
        // The pointer is null when the test has already made the window close and destroy itself;
        // deleting null does nothing.
        delete w.data();
        // Lifts failures armed with Fallisci, so that they do not reach the next test.
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Stores a schema without passing through the window, opening and closing ax around the write.
    // ASSERT_EQ needs a void function and returns from this helper alone, so the calling test goes
    // on after a failed write.
    static void memorizza(const QString& codice, const RecAx& r)
    {
        ApriAx();
        ASSERT_EQ(VmxPut(hAx, codice, r, 0), 0);
        ChiudiAx();
    }
    static QList<QPair<QString, RecAx>> schemi() { return records<RecAx>(catalogo::ax); }

    // Types the code and leaves it for the description.
    void carica(const QString& codice)
    {
        digita(w->TEXT1, codice);
        // Moving the focus is what triggers the load; typing the code alone does not show the
        // schema.
        w->text2->setFocus(Qt::TabFocusReason);
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    // The side each row shows: 'd', 'a' or '-' for none.
    QString lati() const
    {
        // Character i stands for row i: "da" followed by dashes means row 0 in Dare, row 1 in
        // Avere and no choice in the others.
        QString out;
        for (int i = 0; i < regxx::kRighe; ++i)
            out += w->Option1[i]->isChecked() ? 'd' : w->Option2[i]->isChecked() ? 'a' : '-';
        return out;
    }

    // Becomes null by itself when the window is destroyed, which is how the Esc test sees the
    // closing.
    QPointer<regxx> w;
};

TEST_F(FinestraRegxx, SiApreVuotaSenzaLatiSceltiEConEliminaSpento)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione schema causale automatizzata"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_FALSE(w->Command2->isEnabled());
    // A fresh window has no side chosen, unlike one that has loaded a schema, where each row has a
    // side.
    EXPECT_EQ(lati(), QString(14, QLatin1Char('-')));
    EXPECT_EQ(w->Command4->text(), QStringLiteral("&Annulla"));
}

// A stored schema shows exactly as stored; an unknown or empty code changes nothing.
TEST_F(FinestraRegxx, IlCodiceLasciatoCaricaLoSchemaSeCE)
{
    memorizza(QStringLiteral("AFFITTO"),
        schema("Affitto ufficio",
            { { 0, "Abbuoni su acquisti", "canone", "d" }, { 2, "Iva vendite", "", "a" } }));
    struct Caso {
        const char* codice;
        bool trovato;
    };
    // The found code comes last because the checks after the loop look at its rows, and because
    // "&Elimina" must still be disabled after the two misses.
    for (const Caso& c :
        { Caso { "NIENTE", false }, Caso { "", false }, Caso { "AFFITTO", true } }) {
        SCOPED_TRACE(c.codice);
        // A marker text: if a miss cleared or rewrote the description, "prima" would be gone.
        w->text2->setText(QStringLiteral("prima"));
        carica(QString::fromLatin1(c.codice));
        EXPECT_EQ(w->Command2->isEnabled(), c.trovato);
        EXPECT_EQ(w->text2->text(),
            c.trovato ? QStringLiteral("Affitto ufficio") : QStringLiteral("prima"));
    }
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Abbuoni su acquisti"));
    EXPECT_EQ(w->agg[0]->text(), QStringLiteral("canone"));
    EXPECT_EQ(w->conto[2]->text(), QStringLiteral("Iva vendite"));
    // Every row gets a side: "Dare" only where the stored side is "d".
    EXPECT_EQ(lati(), QStringLiteral("daaaaaaaaaaaaa"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    // Entering the code again puts "&Elimina" out.
    w->TEXT1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->Command2->isEnabled());
}

// B is empty exactly where A is filled: the description, the additional texts and row 5. A load
// that skipped empty values would leave A's showing.
TEST_F(FinestraRegxx, UnSecondoSchemaNonSiMescolaColPrimo)
{
    memorizza(QStringLiteral("A"),
        schema("Primo",
            { { 0, "Iva acquisti", "uno", "d" }, { 1, "Iva vendite", "due", "a" },
                { 5, "Abbuoni su vendite", "sei", "a" } }));
    memorizza(QStringLiteral("B"),
        schema("", { { 0, "Abbuoni su acquisti", "", "a" }, { 1, "Iva vendite", "", "d" } }));
    carica(QStringLiteral("A"));
    carica(QStringLiteral("B"));
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Abbuoni su acquisti"));
    EXPECT_EQ(w->agg[0]->text(), QString());
    EXPECT_EQ(w->agg[1]->text(), QString());
    EXPECT_EQ(w->conto[5]->text(), QString());
    EXPECT_EQ(w->agg[5]->text(), QString());
    // Rows 0 and 1 swap sides compared with A; the remaining rows have no stored side and fall to
    // Avere.
    EXPECT_EQ(lati(), QStringLiteral("adaaaaaaaaaaaa"));
    // Saved again, B is what it was.
    registra();
    const auto tutti = schemi();
    // Still two records: saving B under its own code replaced it instead of adding a third.
    ASSERT_EQ(tutti.size(), 2);
    EXPECT_EQ(tutti[1].second.riga[5].conto, QString());
    EXPECT_EQ(tutti[1].second.riga[0], (RigaAx { "Abbuoni su acquisti", "", "a" }));
}

TEST_F(FinestraRegxx, RegistraSostituisceLoSchemaInteroEPulisceLaFinestra)
{
    memorizza(QStringLiteral("STIPENDI"),
        schema(
            "Stipendi", { { 0, "Iva acquisti", "vecchia", "d" }, { 3, "Iva vendite", "", "a" } }));
    carica(QStringLiteral("STIPENDI"));
    // Emptying the account takes row 3 out of the schema, though its side stays chosen.
    digita(w->conto[3], QString());
    // No side is clicked for row 1: it already has Avere from the load, so the save accepts the
    // new account.
    digita(w->conto[1], QStringLiteral("Abbuoni su vendite"));
    digita(w->agg[1], QStringLiteral("nuova"));
    registra();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto tutti = schemi();
    ASSERT_EQ(tutti.size(), 1);
    EXPECT_EQ(tutti[0].first, QStringLiteral("STIPENDI"));
    RecAx atteso = schema("Stipendi",
        { { 0, "Iva acquisti", "vecchia", "d" }, { 1, "Abbuoni su vendite", "nuova", "a" } });
    // The load gave Avere to rows stored without a side, and saving writes what is on screen. Rows
    // 2 to 13 therefore come back with "a" and no account, including row 3.
    for (int i = 2; i < 14; ++i) atteso.riga[i].segno = QStringLiteral("a");
    EXPECT_EQ(tutti[0].second, atteso);
    // The window is emptied but for the sides, ready for the next code.
    EXPECT_EQ(w->TEXT1->text(), QString());
    EXPECT_EQ(w->text2->text(), QString());
    for (int i = 0; i < 14; ++i) EXPECT_EQ(w->conto[i]->text(), QString());
    EXPECT_EQ(lati(), QStringLiteral("daaaaaaaaaaaaa"));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_FALSE(w->Command2->isEnabled());
}

// Nothing is loaded here, so rows that are not touched keep no side and are stored entirely empty,
// as row 1 shows.
TEST_F(FinestraRegxx, UnoSchemaNuovoConRigheSenzaConto)
{
    digita(w->TEXT1, QStringLiteral("BANCA"));
    digita(w->text2, QStringLiteral("Spese bancarie"));
    digita(w->conto[0], QStringLiteral("Iva acquisti"));
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    // This side without an account supplies the Avere entry that the save requires; row 0 supplies
    // the Dare.
    QTest::mouseClick(w->Option2[4], Qt::LeftButton);
    registra();
    const auto tutti = schemi();
    ASSERT_EQ(tutti.size(), 1);
    EXPECT_EQ(tutti[0].second.riga[0], (RigaAx { "Iva acquisti", "", "d" }));
    EXPECT_EQ(tutti[0].second.riga[4], (RigaAx { "", "", "a" }));
    EXPECT_EQ(tutti[0].second.riga[1], RigaAx {});
    EXPECT_EQ(tutti[0].second.descrizione, QStringLiteral("Spese bancarie"));
}

// One input that the save must refuse, with the message expected and the place where the focus
// must end.
struct CasoControllo {
    const char* nome;
    const char* codice;
    std::vector<std::tuple<int, const char*, char>> righe; // row, account, side 'd' 'a' or 0
    const char* messaggio;
    int fuoco; // -1 the code, -2 unchanged, n the account of row n
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoControllo.
void PrintTo(const CasoControllo& c, std::ostream* os)
{
    *os << c.nome;
}

class ControlliRegxx : public FinestraRegxx,
                       public ::testing::WithParamInterface<CasoControllo> { };

TEST_P(ControlliRegxx, IlPrimoControlloCheFallisceFerma)
{
    const CasoControllo& c = GetParam();
    // setText fills the boxes without the focus passing through the accounts, so their own
    // validation does not run and the save's checks are tested alone.
    w->TEXT1->setText(QString::fromLatin1(c.codice));
    for (const auto& [i, conto, lato] : c.righe) {
        w->conto[i]->setText(QString::fromUtf8(conto));
        if (lato == 'd') w->Option1[i]->setChecked(true);
        if (lato == 'a') w->Option2[i]->setChecked(true);
    }
    // Leaving the code box looks the code up, but ax is empty and nothing is loaded. The focus now
    // rests where no check sends it, so "unchanged" can be recognised.
    w->text2->setFocus(Qt::TabFocusReason);
    // Called directly because a mouse click could move the focus to the button and spoil the check
    // below.
    w->Command1_Click();
    EXPECT_TRUE(schemi().isEmpty());
    // Exactly one box, even where several checks would fail: the first one stops the save.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QString::fromLatin1(c.messaggio));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.beeps(), 1);
    QWidget* fuoco = c.fuoco == -1 ? static_cast<QWidget*>(w->TEXT1)
        : c.fuoco == -2            ? static_cast<QWidget*>(w->text2)
                                   : static_cast<QWidget*>(w->conto[c.fuoco]);
    EXPECT_EQ(QApplication::focusWidget(), fuoco);
}

// Together the cases fix the order of the checks: code, a side for each row with an account, one
// Dare, one Avere. In contoSenzaLato rows 2 and 5 both lack a side and the focus goes to row 2,
// the first. The names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Casi, ControlliRegxx,
    ::testing::Values(CasoControllo { "codiceVuoto", "",
                          { { 0, "Iva acquisti", 'd' }, { 1, "Iva vendite", 'a' } },
                          "NON E' STATA INSERITA LA CAUSALE", -1 },
        CasoControllo { "codiceDiSoliSpazi", "   ",
            { { 0, "Iva acquisti", 'd' }, { 1, "Iva vendite", 'a' } },
            "NON E' STATA INSERITA LA CAUSALE", -1 },
        // The code comes first, even with a row without a side.
        CasoControllo { "codicePrimaDelleRighe", "", { { 2, "Iva acquisti", 0 } },
            "NON E' STATA INSERITA LA CAUSALE", -1 },
        CasoControllo { "contoSenzaLato", "X",
            { { 0, "Iva acquisti", 'd' }, { 2, "Iva vendite", 0 }, { 5, "Iva acquisti", 0 } },
            "NON E' STATA INSERITA LA SCELTA DARE/AVERE", 2 },
        CasoControllo { "nessunDare", "X", { { 0, "Iva acquisti", 'a' }, { 1, "", 'a' } },
            "NON E' STATA INSERITA NESSUNA VOCE IN DARE", -2 },
        // A side without an account counts.
        CasoControllo { "nessunAvere", "X", { { 0, "Iva acquisti", 'd' }, { 7, "", 'd' } },
            "NON E' STATA INSERITA NESSUNA VOCE IN AVERE", -2 }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FinestraRegxx, EliminaCancellaLoSchemaCaricato)
{
    memorizza(QStringLiteral("A"), schema("Primo", { { 0, "Iva acquisti", "", "d" } }));
    memorizza(QStringLiteral("B"), schema("Secondo", { { 0, "Iva vendite", "", "a" } }));
    carica(QStringLiteral("A"));
    // A click on a disabled button does nothing, so a failed load is caught here and not mistaken
    // for a failed deletion.
    ASSERT_TRUE(w->Command2->isEnabled());
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    const auto tutti = schemi();
    ASSERT_EQ(tutti.size(), 1);
    EXPECT_EQ(tutti[0].first, QStringLiteral("B"));
    EXPECT_EQ(w->TEXT1->text(), QString());
    EXPECT_EQ(w->conto[0]->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// A write or a deletion that failed is told, and the schema stays on screen to be tried again.
TEST_F(FinestraRegxx, UnaScritturaOCancellazioneFallitaTieneLoSchema)
{
    // One row in Dare and one in Avere pass the checks before saving, so the box expected later
    // can come from the failed write.
    memorizza(QStringLiteral("A"),
        schema("Primo", { { 0, "Iva acquisti", "", "d" }, { 1, "Iva vendite", "", "a" } }));
    carica(QStringLiteral("A"));
    vmx::prova::Fallisci(vmx::Chiamata::Delete, QStringLiteral("ax"), 14);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(schemi().size(), 1);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_EQ(w->TEXT1->text(), QStringLiteral("A"));
    EXPECT_EQ(w->conto[1]->text(), QStringLiteral("Iva vendite"));

    digita(w->agg[0], QStringLiteral("cambiata"));
    // The failed deletion has already left boxes, so the failed write is recognised by the count
    // growing.
    const int boxes = risponditore.boxes().size();
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ax"), 11);
    registra();
    EXPECT_GT(risponditore.boxes().size(), boxes);
    EXPECT_EQ(schemi()[0].second.riga[0].agg, QString());
    EXPECT_EQ(w->TEXT1->text(), QStringLiteral("A"));
    EXPECT_EQ(w->agg[0]->text(), QStringLiteral("cambiata"));
    // With the failure lifted, the same button saves the edit still on screen, with no reload or
    // retyping.
    vmx::prova::Azzera();
    registra();
    EXPECT_EQ(schemi()[0].second.riga[0].agg, QStringLiteral("cambiata"));
}

// A refused account costs one beep and the focus returns to it with the text kept, without a
// message box. An empty account is accepted, since a row may have none.
TEST_F(FinestraRegxx, IlContoAccettaSoloLeVociCheSiRegistrano)
{
    struct Caso {
        const char* testo;
        bool accettato;
    };
    for (const Caso& c : { Caso { "Iva acquisti", true }, Caso { "Crediti", false },
             Caso { "Crediti clienti", false }, Caso { "Nessuno", false }, Caso { "", true } }) {
        SCOPED_TRACE(c.testo);
        // Beeps add up across the cases, so each one is measured from its own starting count.
        const int beeps = risponditore.beeps();
        digita(w->conto[0], QString::fromUtf8(c.testo));
        w->agg[0]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(risponditore.beeps(), beeps + (c.accettato ? 0 : 1));
        EXPECT_EQ(QApplication::focusWidget(),
            c.accettato ? static_cast<QWidget*>(w->agg[0]) : w->conto[0]);
        EXPECT_EQ(w->conto[0]->text(), QString::fromUtf8(c.testo));
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The chart held by another workstation beyond the wait: the account typed is told as not read,
// once, and kept; it is not refused as if it were not in the chart.
TEST_F(FinestraRegxx, UnPianoTenutoNonRifiutaIlConto)
{
    vmx::prova::AttesaOccupato(100);
    // The account box is reached before the lock is taken, so that the lock covers just the typing
    // and leaving of the account.
    tastiera::tabFino(w->conto[0]);
    {
        // A second holder of the chart archive; the lock ends with this block.
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        tastiera::campo(QStringLiteral("Iva acquisti"));
    }
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList(QStringLiteral("lettura dati/piano conti/3305")));
    EXPECT_EQ(risponditore.beeps(), 1) << "the archive box's own";
    // The focus moves on, whereas a refused account would have pulled it back.
    EXPECT_EQ(QApplication::focusWidget(), w->agg[0]);
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Iva acquisti"));
}

TEST_F(FinestraRegxx, EscChiudeSenzaSalvare)
{
    digita(w->TEXT1, QStringLiteral("X"));
    QTest::keyClick(w->text2, Qt::Key_Escape);
    // Lets the closing finish, destruction of the window included, before the pointer is examined.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(schemi().isEmpty());
}

} // namespace
