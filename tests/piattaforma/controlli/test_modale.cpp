/*
 * Drives modal windows and the common dialogs with nobody at the screen. A test creates a
 * ModaleProva, queues callbacks for windows about to open or the choices that dialogs are to
 * return, then calls the function under test. Callbacks run inside that call, while the window is
 * open, so they pass their findings out through variables captured by reference. A window or
 * dialog with nothing queued fails the test and counts as cancelled, and a file choice never used
 * is reported when the ModaleProva is destroyed.
 */
#include "piattaforma/controlli/modale.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A small window asking for a code: OK accepts it, Annulla gives up.
class Richiesta : public QDialog {
public:
    Richiesta()
    {
        setWindowTitle(QStringLiteral("Codice"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(text1);
        l->addWidget(Command1);
        l->addWidget(Command2);
        connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
        connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    }
    // These initialisers run before the constructor's body, which can therefore lay the widgets
    // out and connect them. The dialog is their parent and deletes them.
    QLineEdit* text1 = new QLineEdit(this);
    QPushButton* Command1 = new QPushButton(QStringLiteral("OK"), this);
    QPushButton* Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
};

} // namespace

TEST(MostraModale, UnaFinestraGuidataDalTestRestituisceComeExec)
{
    ModaleProva m;
    bool eraModaleEAttiva = false;
    m.quandoAperta([&](QWidget* w) {
        auto* r = static_cast<Richiesta*>(w);
        // Has to be read here: once MostraModale returns, the window is hidden and no longer
        // active.
        eraModaleEAttiva = r->isModal() && QApplication::activeWindow() == r;
        QTest::keyClicks(r->text1, QStringLiteral("00042"));
        QTest::mouseClick(r->Command1, Qt::LeftButton);
    });
    Richiesta r;
    EXPECT_EQ(MostraModale(&r), QDialog::Accepted);
    EXPECT_TRUE(eraModaleEAttiva);
    // The dialog is hidden but not destroyed, so its fields can still be read after the call.
    EXPECT_EQ(r.text1->text(), QStringLiteral("00042"));
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(m.finestre(), QStringList({ "Codice" }));
}

TEST(MostraModale, UnaFinestraLasciataApertaVieneChiusa)
{
    ModaleProva m;
    // Leaves the window open on purpose; the helper then closes it as rejected, so a forgetful
    // callback cannot hang the run.
    m.quandoAperta([](QWidget*) {});
    Richiesta r;
    EXPECT_EQ(MostraModale(&r), QDialog::Rejected);
    EXPECT_FALSE(r.isVisible());
}

TEST(MostraModale, UnaFinestraInattesaFallisceIlTestENonBlocca)
{
    ModaleProva m;
    Richiesta r;
    // Neither Rejected (0) nor Accepted (1), so the last check shows that the call did return a
    // result.
    int esito = -1;
    EXPECT_NONFATAL_FAILURE(esito = MostraModale(&r), "finestra modale inattesa: Codice");
    EXPECT_EQ(esito, QDialog::Rejected);
}

TEST(MostraModale, UnaFinestraSempliceRestaModaleFinoAQuandoSiChiude)
{
    ModaleProva m;
    // A plain widget has no exec() or result code: MostraModale must wait for it to close, return
    // 0 and leave it non-modal again afterwards.
    QWidget w;
    w.setWindowTitle(QStringLiteral("Scelta"));
    auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), &w);
    QObject::connect(chiudi, &QPushButton::clicked, &w, &QWidget::close);
    bool modale = false;
    m.quandoAperta([&](QWidget* f) {
        modale = f->isModal() && f->isVisible();
        QTest::mouseClick(chiudi, Qt::LeftButton);
    });
    EXPECT_EQ(MostraModale(&w), 0);
    EXPECT_TRUE(modale);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isModal());
}

TEST(MostraModale, UnaFinestraAncheDaUnaFinestraModale)
{
    ModaleProva m;
    Richiesta esterna;
    Richiesta interna;
    interna.setWindowTitle(QStringLiteral("Dettaglio"));
    int esitoInterna = -1;
    // Drops the connection to accept(). Otherwise the click that opens the inner window would also
    // accept the outer one, and the Rejected expected below could not come from Command2.
    esterna.Command1->disconnect(&esterna);
    QObject::connect(esterna.Command1, &QPushButton::clicked, &esterna,
        [&] { esitoInterna = MostraModale(&interna); });
    // Taken by the outer window, which opens first. Its click on Command1 does not return until
    // the inner window has closed, and the second callback runs meanwhile; only then does Command2
    // reject the outer one.
    m.quandoAperta([&](QWidget*) {
        QTest::mouseClick(esterna.Command1, Qt::LeftButton);
        QTest::mouseClick(esterna.Command2, Qt::LeftButton);
    });
    m.quandoAperta([&](QWidget*) {
        QTest::keyClicks(interna.text1, QStringLiteral("x"));
        QTest::mouseClick(interna.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(MostraModale(&esterna), QDialog::Rejected);
    EXPECT_EQ(esitoInterna, QDialog::Accepted);
    EXPECT_EQ(m.finestre(), QStringList({ "Codice", "Dettaglio" }));
}

TEST(DialoghiComuni, RestituisconoLaSceltaPreparataOLAnnullamento)
{
    ModaleProva m;
    // Opening and saving draw on the same file choices, in order: the open dialog gets the path
    // and the save dialog the nullopt, which stands for Annulla.
    m.sceglieFile(QStringLiteral("/tmp/copia.zip"));
    m.sceglieFile(std::nullopt);
    m.sceglieColore(QColor(Qt::red));
    m.sceglieColore(std::nullopt);
    QFont corsivo(QStringLiteral("Liberation Serif"), 12);
    corsivo.setItalic(true);
    m.sceglieCarattere(FontColore { corsivo, QColor(Qt::blue) });
    m.sceglieCarattere(std::nullopt);
    m.sceglieStampante(true, [](QPrinter* p) { p->setCopyCount(2); });
    // The change to 5 copies belongs to a cancelled dialog and must not reach the printer, so the
    // count stays at the 2 set by the accepted one.
    m.sceglieStampante(false, [](QPrinter* p) { p->setCopyCount(5); });

    EXPECT_EQ(ScegliFileDaAprire(nullptr, QStringLiteral("Ripristino"), QStringLiteral("/dati"),
                  QStringLiteral("Backup(*.zip)|*.zip")),
        QStringLiteral("/tmp/copia.zip"));
    EXPECT_EQ(
        ScegliFileDaSalvare(nullptr, QStringLiteral("Salva"), QStringLiteral("/tmp/f"), QString()),
        std::nullopt);
    ASSERT_EQ(m.richiesteFile().size(), 2);
    EXPECT_EQ(m.richiesteFile().at(0).tipo, modale::TipoFile::Apri);
    EXPECT_EQ(m.richiesteFile().at(0).cartella, QStringLiteral("/dati"));
    // The request is recorded in the toolkit's own form, before any conversion to Qt's.
    EXPECT_EQ(m.richiesteFile().at(0).filtro, QStringLiteral("Backup(*.zip)|*.zip"));
    EXPECT_EQ(m.richiesteFile().at(1).tipo, modale::TipoFile::Salva);

    EXPECT_EQ(ScegliColore(nullptr), QColor(Qt::red));
    // Cancelling returns nothing, not the green passed as the starting colour.
    EXPECT_EQ(ScegliColore(nullptr, Qt::green), std::nullopt);

    const auto c = ScegliCarattere(nullptr, FontColore {});
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->font.italic());
    EXPECT_EQ(c->colore, QColor(Qt::blue));
    EXPECT_EQ(ScegliCarattere(nullptr, FontColore {}), std::nullopt);

    QPrinter p;
    EXPECT_TRUE(ScegliStampante(nullptr, &p));
    EXPECT_EQ(p.copyCount(), 2);
    EXPECT_FALSE(ScegliStampante(nullptr, &p));
    EXPECT_EQ(p.copyCount(), 2);
}

// The real font dialog: Esc pressed where the user types, in the font part, closes the whole
// dialog as Annulla does, every time; OK still gives the font and the colour.
TEST(DialoghiComuni, EscChiudeIlDialogoDeiCaratteriComeAnnulla)
{
    ModaleProva m;
    // Size, slant and colour are set explicitly so that the values returned on OK can be checked
    // against the ones the dialog started from.
    QFont serif(QStringLiteral("Liberation Serif"), 14);
    serif.setItalic(true);
    const FontColore iniziale { serif, QColor(Qt::blue) };
    const auto pulsante = [](QWidget* w, const QString& testo) {
        for (auto* p : w->findChildren<QPushButton*>())
            if (p->isVisible() && p->text() == testo) return p;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QPushButton*>(nullptr);
    };
    enum class Tasto { Esc, Annulla, Ok };
    // Esc comes both first and after an Annulla, to show that it works on repeated openings; OK
    // comes last, to show that a choice still gets through afterwards.
    for (const Tasto t : { Tasto::Esc, Tasto::Annulla, Tasto::Esc, Tasto::Ok }) {
        SCOPED_TRACE(int(t));
        bool chiusoDalTasto = false;
        // Asks for the real dialog instead of a prepared choice. It is queued again on each pass,
        // together with the callback that drives it.
        m.sceglieCarattereDalDialogo();
        m.quandoAperta([&](QWidget* w) {
            auto* font = w->findChild<QFontDialog*>();
            ASSERT_TRUE(font);
            QWidget* fuoco = QApplication::focusWidget();
            // The key must start from a widget inside the font part, where the user types; sent
            // straight to the outer window, it would not test that Esc gets out from there.
            ASSERT_TRUE(fuoco && font->isAncestorOf(fuoco));
            if (t == Tasto::Esc)
                QTest::keyClick(fuoco, Qt::Key_Escape);
            else
                QTest::mouseClick(
                    pulsante(w, t == Tasto::Ok ? QStringLiteral("OK") : QStringLiteral("Annulla")),
                    Qt::LeftButton);
            // Read before the callback ends, because the helper closes a window left open:
            // afterwards a key that did nothing would look the same as one that worked.
            chiusoDalTasto = !w->isVisible();
        });
        const std::optional<FontColore> scelto = ScegliCarattere(nullptr, iniziale);
        EXPECT_TRUE(chiusoDalTasto);
        if (t != Tasto::Ok) {
            EXPECT_EQ(scelto, std::nullopt);
            continue;
        }
        ASSERT_TRUE(scelto);
        EXPECT_EQ(scelto->font.family(), serif.family());
        EXPECT_EQ(scelto->font.pointSize(), 14);
        EXPECT_TRUE(scelto->font.italic());
        EXPECT_EQ(scelto->colore, QColor(Qt::blue));
    }
    EXPECT_EQ(m.finestre(), QStringList(4, QStringLiteral("Carattere")));
}

TEST(DialoghiComuni, UnDialogoInattesoFallisceIlTestEValeComeAnnullato)
{
    ModaleProva m;
    // Starts with a value, so the nullopt checked below can only come from the call.
    std::optional<QColor> c = Qt::red;
    EXPECT_NONFATAL_FAILURE(c = ScegliColore(nullptr), "colori inatteso");
    EXPECT_EQ(c, std::nullopt);
    bool scelta = true;
    QPrinter p;
    EXPECT_NONFATAL_FAILURE(scelta = ScegliStampante(nullptr, &p), "stampante inattesa");
    EXPECT_FALSE(scelta);
}

TEST(DialoghiComuni, LeScelteNonUsateFallisconoIlTest)
{
    // As the choices are checked at destruction, the braces end m's life inside the statement that
    // the macro watches.
    EXPECT_NONFATAL_FAILURE(
        {
            ModaleProva m;
            m.sceglieFile(QStringLiteral("a"));
        },
        "mai mostrati");
}

TEST(DialoghiComuni, IlFiltroDelToolkitDiventaQuelloDiQt)
{
    // The toolkit alternates description and patterns, split by bars; Qt wants the patterns in
    // parentheses and ";;" between filters. A description that already shows its patterns is kept
    // as it is, otherwise they are appended with spaces for semicolons: "Testi|*.txt;*.doc"
    // becomes "Testi (*.txt *.doc)". An empty filter stays empty.
    const QList<std::pair<QString, QString>> casi = {
        { "Backup(*.zip)|*.zip", "Backup(*.zip)" },
        { "Archivio(*.isd)|*.isd", "Archivio(*.isd)" },
        { "Cartella di lavoro Excel (*.xlsx)|*.xlsx|Testo CSV (*.csv)|*.csv|Tutti i file|*.*",
            "Cartella di lavoro Excel (*.xlsx);;Testo CSV (*.csv);;Tutti i file (*.*)" },
        { "Testi|*.txt;*.doc|Tutti|*.*", "Testi (*.txt *.doc);;Tutti (*.*)" },
        { "", "" },
    };
    for (const auto& [toolkit, qt] : casi)
        EXPECT_EQ(modale::FiltroQt(toolkit), qt) << toolkit.toStdString();
}
