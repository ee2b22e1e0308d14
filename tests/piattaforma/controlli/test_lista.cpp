#include "piattaforma/controlli/lista.h"
#include "support/risponditore.h"
#include "support/tastiera.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// A field and, after it in the tab order, a list of three lines made one to pick from in one of
// the helper's ways.
class Maschera : public QWidget {
public:
    explicit Maschera(QListWidget* l)
        : List1(l)
    {
        auto* v = new QVBoxLayout(this);
        v->addWidget(text1);
        l->setParent(this);
        v->addWidget(l);
        for (const char* riga : { "Alfa", "Beta", "Gamma" }) l->addItem(QLatin1String(riga));
    }

    QLineEdit* text1 = new QLineEdit(this);
    QListWidget* List1;
};

struct Modo {
    const char* nome;
    std::function<QListWidget*(int& scelte)> crea;
};

void PrintTo(const Modo& m, std::ostream* os)
{
    *os << m.nome;
}

class ListaDaScegliere : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override
    {
        w.emplace(GetParam().crea(scelte));
        mostraAttiva(&*w);
        w->text1->setFocus();
    }
    QString scelta() const
    {
        const QList<QListWidgetItem*> s = w->List1->selectedItems();
        return s.isEmpty() ? QString() : s.first()->text();
    }

    int scelte = 0;
    std::optional<Maschera> w;
};

} // namespace

TEST_P(ListaDaScegliere, TabNonIncorniciaNullaEIlPrimoTastoScegliLaPrimaRiga)
{
    using namespace tastiera;
    tab();
    ASSERT_EQ(fuoco(), w->List1);
    EXPECT_EQ(w->List1->currentItem(), nullptr);
    EXPECT_EQ(scelta(), QString());
    tasto(Qt::Key_Down);
    EXPECT_EQ(scelta(), QStringLiteral("Alfa"));
    EXPECT_EQ(w->List1->currentRow(), 0);

    // A line chosen stays chosen, and outlined, when the list is entered again.
    tab(); // out, back to the field
    ASSERT_EQ(fuoco(), w->text1);
    tab();
    EXPECT_EQ(w->List1->currentRow(), 0);
    tasto(Qt::Key_Down);
    EXPECT_EQ(scelta(), QStringLiteral("Beta"));
    if (GetParam().nome == std::string("SuScelta")) {
        EXPECT_EQ(scelte, 2);
    }
}

// End from no line chooses the last one. Taken out after no choice is left, it leaves none
// chosen: the list does not choose the line before it.
TEST_P(ListaDaScegliere, LeRigheTolteDopoNessunaSceltaNonNeSceglonoAltre)
{
    using namespace tastiera;
    tab();
    tasto(Qt::Key_End);
    ASSERT_EQ(scelta(), QStringLiteral("Gamma"));
    lista::NessunaScelta(w->List1);
    delete w->List1->takeItem(2);
    EXPECT_EQ(scelta(), QString());
    EXPECT_EQ(w->List1->currentItem(), nullptr);
    tasto(Qt::Key_Down);
    EXPECT_EQ(scelta(), QStringLiteral("Alfa"));
}

INSTANTIATE_TEST_SUITE_P(Modi, ListaDaScegliere,
    ::testing::Values(Modo { "DaScegliere",
                          [](int&) {
                              auto* l = new QListWidget;
                              lista::DaScegliere(l);
                              return l;
                          } },
        Modo { "ListaOrdinata", [](int&) { return new ListaOrdinata; } },
        Modo { "SuScelta",
            [](int& scelte) {
                auto* l = new QListWidget;
                lista::SuScelta(l, [&scelte] { ++scelte; });
                return l;
            } }),
    [](const auto& info) { return std::string(info.param.nome); });

namespace {

struct Passo {
    Qt::Key tasto;
    Qt::KeyboardModifiers modi = Qt::NoModifier;
};

struct Sequenza {
    const char* nome;
    std::vector<Passo> passi;
    QList<int> scelte; // the rows chosen afterwards, in order
    int riga; // the row outlined afterwards
};

void PrintTo(const Sequenza& s, std::ostream* os)
{
    *os << s.nome;
}

// Five lines where several may be chosen, entered by Tab with none outlined.
class MolteScelte : public ::testing::TestWithParam<Sequenza> {
protected:
    void SetUp() override
    {
        auto* l = new QListWidget;
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        lista::DaScegliere(l);
        w.emplace(l);
        w->List1->addItems({ QStringLiteral("Delta"), QStringLiteral("Epsilon") });
        mostraAttiva(&*w);
        w->text1->setFocus();
        tastiera::tab();
        ASSERT_EQ(tastiera::fuoco(), w->List1);
    }

    std::optional<Maschera> w;
};

QList<int> righeScelte(const QListWidget* l)
{
    QList<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) out << i;
    return out;
}

} // namespace

// Only Space takes a line in or out; every other key moves the outline, or does nothing.
TEST_P(MolteScelte, SoloLoSpazioSceglie)
{
    for (const Passo& p : GetParam().passi) tastiera::tasto(p.tasto, p.modi);
    EXPECT_EQ(righeScelte(w->List1), GetParam().scelte);
    EXPECT_EQ(w->List1->currentRow(), GetParam().riga);
    EXPECT_EQ(tastiera::fuoco(), w->List1);
}

INSTANTIATE_TEST_SUITE_P(Tasti, MolteScelte,
    ::testing::Values(Sequenza { "Fine", { { Qt::Key_End } }, {}, 4 },
        Sequenza { "FineSpazio", { { Qt::Key_End }, { Qt::Key_Space } }, { 4 }, 4 },
        Sequenza { "FineSuSuSpazio",
            { { Qt::Key_End }, { Qt::Key_Up }, { Qt::Key_Up }, { Qt::Key_Space } }, { 2 }, 2 },
        Sequenza { "Inizio", { { Qt::Key_Home } }, {}, 0 },
        Sequenza { "InizioSpazio", { { Qt::Key_Home }, { Qt::Key_Space } }, { 0 }, 0 },
        Sequenza { "Giu", { { Qt::Key_Down }, { Qt::Key_Down } }, {}, 1 },
        Sequenza { "PaginaGiuSpazio",
            { { Qt::Key_PageDown }, { Qt::Key_PageDown }, { Qt::Key_Space } }, { 4 }, 4 },
        Sequenza { "PaginaSuSpazio", { { Qt::Key_End }, { Qt::Key_PageUp }, { Qt::Key_Space } },
            { 0 }, 0 },
        Sequenza {
            "SpazioDueVolte", { { Qt::Key_Down }, { Qt::Key_Space }, { Qt::Key_Space } }, {}, 0 },
        Sequenza { "LeMosseNonLascianoAndare",
            { { Qt::Key_Home }, { Qt::Key_Space }, { Qt::Key_Down }, { Qt::Key_Down },
                { Qt::Key_Space }, { Qt::Key_Up }, { Qt::Key_End }, { Qt::Key_PageUp },
                { Qt::Key_PageDown }, { Qt::Key_Home }, { Qt::Key_End, Qt::ShiftModifier },
                { Qt::Key_Home, Qt::ControlModifier }, { Qt::Key_Down, Qt::ShiftModifier } },
            { 0, 2 }, 1 },
        Sequenza { "CtrlANonSceglieTutto",
            { { Qt::Key_Home }, { Qt::Key_Space }, { Qt::Key_A, Qt::ControlModifier } }, { 0 }, 0 },
        Sequenza { "LaLetteraSpostaSoltanto", { { Qt::Key_G } }, {}, 2 },
        Sequenza { "LaLetteraPoiSpazio", { { Qt::Key_G }, { Qt::Key_Space } }, { 2 }, 2 }),
    [](const auto& info) { return std::string(info.param.nome); });

// Home, End, PageUp and PageDown pass by the lines that are not enabled, such as blank lines
// between blocks; where one line is chosen the outline chooses, where several may be it does not.
TEST(ListaSalti, OltrepassanoLeRigheSpente)
{
    using namespace tastiera;
    for (const auto modo :
        { QAbstractItemView::SingleSelection, QAbstractItemView::MultiSelection }) {
        auto* l = new QListWidget;
        l->setSelectionMode(modo);
        lista::DaScegliere(l);
        Maschera w(l);
        l->clear();
        for (const char* riga : { " ", "Alfa", "Beta", " ", "Gamma", " " }) {
            auto* i = new QListWidgetItem(QLatin1String(riga), l);
            if (riga[0] == ' ') i->setFlags(Qt::NoItemFlags);
        }
        mostraAttiva(&w);
        w.text1->setFocus();
        tab();
        ASSERT_EQ(fuoco(), l);
        const struct {
            Qt::Key tasto;
            int riga;
        } passi[] = { { Qt::Key_End, 4 }, { Qt::Key_Home, 1 }, { Qt::Key_PageDown, 4 },
            { Qt::Key_PageUp, 1 }, { Qt::Key_Down, 2 }, { Qt::Key_End, 4 } };
        for (const auto& p : passi) {
            tasto(p.tasto);
            EXPECT_EQ(l->currentRow(), p.riga) << modo << " " << p.tasto;
            EXPECT_EQ(righeScelte(l),
                modo == QAbstractItemView::SingleSelection ? QList<int> { p.riga } : QList<int> {})
                << modo << " " << p.tasto;
        }
    }
}

// In a list longer than it shows, PageDown moves the outline by less than a screenful, into
// sight, and PageUp brings it back.
TEST(ListaSalti, UnaPaginaAllaVolta)
{
    using namespace tastiera;
    auto* l = new QListWidget;
    lista::DaScegliere(l);
    Maschera w(l);
    for (int i = 0; i < 60; ++i)
        l->addItem(QStringLiteral("Riga %1").arg(i, 2, 10, QLatin1Char('0')));
    mostraAttiva(&w);
    w.text1->setFocus();
    tab();
    tasto(Qt::Key_Down);
    ASSERT_EQ(l->currentRow(), 0);
    const int visibili = l->viewport()->height() / l->sizeHintForRow(0);
    ASSERT_LT(visibili, 40);
    tasto(Qt::Key_PageDown);
    const int giu = l->currentRow();
    EXPECT_GT(giu, 0);
    EXPECT_LT(giu, visibili);
    tasto(Qt::Key_PageDown);
    EXPECT_GT(l->currentRow(), giu);
    EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->currentItem())));
    tasto(Qt::Key_PageUp);
    EXPECT_EQ(l->currentRow(), giu);
    tasto(Qt::Key_PageUp);
    EXPECT_EQ(l->currentRow(), 0);
}

// A sorted list orders its lines as the archive's indexes do; one that stands for an index keeps
// the lines that index holds as equal in the order they came.
TEST(ListaOrdinataOrdine, ComeGliIndiciDellArchivio)
{
    const QString zeta = QStringLiteral("Zeta \uFF21\uFF22 Larga"),
                  sorriso = QStringLiteral("Zeta \U0001F600 Sorriso");
    struct Caso {
        const char* caso;
        int lunghezza;
        QStringList aggiunte;
        QStringList righe;
    } casi[] = {
        { "code point order", -1, { sorriso, zeta, QStringLiteral("Zeta") },
            { QStringLiteral("Zeta"), zeta, sorriso } },
        { "accented after unaccented, case counts", -1,
            { QStringLiteral("Citt\u00E0"), QStringLiteral("citta"), QStringLiteral("Citta") },
            { QStringLiteral("Citta"), QStringLiteral("Citt\u00E0"), QStringLiteral("citta") } },
        { "whole lines: a blank at the end counts", -1,
            { QStringLiteral("Rossi "), QStringLiteral("Rossi") },
            { QStringLiteral("Rossi"), QStringLiteral("Rossi ") } },
        { "as an index: equal keys in the order added", 5,
            { QStringLiteral("Rossi Roma"), QStringLiteral("Bianchi"), QStringLiteral("Rossi "),
                QStringLiteral("Rossi Asti") },
            { QStringLiteral("Bianchi"), QStringLiteral("Rossi Roma"), QStringLiteral("Rossi "),
                QStringLiteral("Rossi Asti") } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        ListaOrdinata l;
        l.ordinaComeIndice(c.lunghezza);
        for (const QString& r : c.aggiunte) l.AddItem(r);
        EXPECT_EQ(l.righe(), c.righe);
    }
}
