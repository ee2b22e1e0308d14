// The right button on the lines of the lists: it chooses nothing and moves neither the choice
// nor the outline, while the list's context menu still opens and the left button chooses.

#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/lista.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A field holding the focus and, below it, the view a case is about.
class ConVista : public QWidget {
public:
    explicit ConVista(const std::function<QAbstractItemView*(QWidget*)>& crea)
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(primo);
        // The factory runs in the constructor's body, when primo already exists, and gets this
        // widget as parent, so the view is owned and deleted here.
        vista = crea(this);
        l->addWidget(vista);
    }

    QLineEdit* primo = new QLineEdit(this);
    QAbstractItemView* vista = nullptr;
};

// What a view shows chosen: the selected cells, the current one, which nodes are open.
struct Stato {
    // Each cell is its row plus 100 times its parent's row, then the column. A top-level index has
    // an invalid parent whose row is -1, so top-level row 1 is kept as -99, while child 1 of node
    // 0 is kept as 1. The two levels stay apart as long as a parent has no more than 100 rows.
    QList<std::pair<int, int>> scelte;
    std::pair<int, int> corrente;
    QList<bool> aperti;

    explicit Stato(const QAbstractItemView* v)
    {
        for (const QModelIndex& i : v->selectionModel()->selectedIndexes())
            scelte << std::pair { i.row() + 100 * i.parent().row(), i.column() };
        std::sort(scelte.begin(), scelte.end());
        const QModelIndex c = v->currentIndex();
        corrente = { c.row() + 100 * c.parent().row(), c.column() };
        // Other views leave aperti empty, which compares equal. For a tree it records the
        // top-level nodes, since a double click normally opens or closes one.
        if (auto* albero = qobject_cast<const QTreeWidget*>(v)) {
            for (int i = 0; i < albero->topLevelItemCount(); ++i)
                aperti << albero->topLevelItem(i)->isExpanded();
        }
    }
    bool operator==(const Stato&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Stato.
// The rows come out in their stored form: a view with no current cell prints -101,-1.
void PrintTo(const Stato& s, std::ostream* os)
{
    *os << "scelte";
    for (const auto& [r, c] : s.scelte) *os << " " << r << "," << c;
    *os << " corrente " << s.corrente.first << "," << s.corrente.second;
}

void clicSinistro(QWidget* w, QPoint punto)
{
    // The click goes to the native window and Qt finds the widget under the point, as with a real
    // mouse. The window must have been shown, because windowHandle() is null before it is created;
    // for an open drop-down list it is the popup's own window.
    QWindow* finestra = w->window()->windowHandle();
    QTest::mouseClick(
        finestra, Qt::LeftButton, Qt::NoModifier, finestra->mapFromGlobal(w->mapToGlobal(punto)));
}

QListWidget* righe(QListWidget* l)
{
    l->addItems({ "Alfa", "Beta", "Gamma", "Delta" });
    return l;
}

// The right button used on a cell of the view: a click, a press there released on the first
// line, a double click.
const struct {
    const char* nome;
    std::function<void(QAbstractItemView*, const QModelIndex&)> usa;
} kUsiDestro[] = {
    { "clic",
        [](QAbstractItemView* v, const QModelIndex& i) {
            clicDestro(v->viewport(), v->visualRect(i).center());
        } },
    { "premuto e rilasciato altrove",
        [](QAbstractItemView* v, const QModelIndex& i) {
            clicDestro(v->viewport(), v->visualRect(i).center(), QTest::MousePress);
            clicDestro(v->viewport(), v->visualRect(v->model()->index(0, 0)).center(),
                QTest::MouseRelease);
        } },
    { "doppio clic",
        [](QAbstractItemView* v, const QModelIndex& i) {
            clicDestro(v->viewport(), v->visualRect(i).center(), QTest::MouseDClick);
        } },
};

} // namespace

TEST(TastoDestro, NessunaListaSceglieEIlSinistroSceglie)
{
    const struct {
        const char* nome;
        // The view with its choice made; returns the cell to click on, one not chosen.
        std::function<QAbstractItemView*(QWidget*)> crea;
        std::function<QModelIndex(QAbstractItemView*)> bersaglio;
    } casi[] = {
        { "lista da scegliere",
            [](QWidget* f) {
                auto* l = new ListaOrdinata(f);
                for (const char* r : { "Alfa", "Beta", "Gamma", "Delta" })
                    l->AddItem(QLatin1String(r));
                l->setCurrentRow(0);
                return l;
            },
            [](QAbstractItemView* v) { return v->model()->index(2, 0); } },
        { "lista di molte scelte",
            [](QWidget* f) {
                auto* l = righe(new QListWidget(f));
                l->setSelectionMode(QAbstractItemView::MultiSelection);
                lista::DaScegliere(l);
                l->item(0)->setSelected(true);
                // The current line (row 3) differs from the one selected by hand (row 0), and the
                // target (row 1) is neither, so a move of the outline shows apart from a change of
                // the choice.
                l->setCurrentRow(3);
                return l;
            },
            [](QAbstractItemView* v) { return v->model()->index(1, 0); } },
        { "lista senza scelta", [](QWidget* f) { return righe(new QListWidget(f)); },
            [](QAbstractItemView* v) { return v->model()->index(1, 0); } },
        { "albero",
            [](QWidget* f) {
                auto* a = new QTreeWidget(f);
                a->setHeaderHidden(true);
                for (const char* nodo : { "Attività", "Passività" }) {
                    auto* n = new QTreeWidgetItem(a, { QString::fromUtf8(nodo) });
                    new QTreeWidgetItem(n, { QStringLiteral("Cassa") });
                    new QTreeWidgetItem(n, { QStringLiteral("Banca") });
                }
                // One node is open and the other, the target, is closed with children under it, so
                // aperti starts as true, false and a toggle of the target would be seen.
                a->topLevelItem(0)->setExpanded(true);
                a->setCurrentItem(a->topLevelItem(0)->child(1));
                return a;
            },
            [](QAbstractItemView* v) {
                return static_cast<QTreeWidget*>(v)->indexFromItem(
                    static_cast<QTreeWidget*>(v)->topLevelItem(1));
            } },
        { "tabella a righe",
            [](QWidget* f) {
                auto* t = new QTableWidget(4, 2, f);
                t->setSelectionBehavior(QAbstractItemView::SelectRows);
                t->setSelectionMode(QAbstractItemView::SingleSelection);
                t->selectRow(0);
                return t;
            },
            [](QAbstractItemView* v) { return v->model()->index(2, 1); } },
        { "vista su un modello",
            [](QWidget* f) {
                auto* l = new QListView(f);
                l->setModel(new QStringListModel({ "Alfa", "Beta", "Gamma", "Delta" }, l));
                l->setCurrentIndex(l->model()->index(1, 0));
                return l;
            },
            [](QAbstractItemView* v) { return v->model()->index(3, 0); } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ConVista f(c.crea);
        QAbstractItemView* v = f.vista;
        // With this policy the view emits a signal in place of opening a menu, so the requests can
        // be counted without a popup taking over the mouse.
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        int menu = 0;
        QStringList segnali;
        QObject::connect(v, &QWidget::customContextMenuRequested, [&menu] { ++menu; });
        // These signals are what the program would hear of a choice, even if nothing on screen
        // changed. The name is copied into each lambda because the loop's binding is gone by the
        // time a signal comes.
        for (const auto& [segnale, nome] : { std::pair { &QAbstractItemView::pressed, "pressed" },
                 std::pair { &QAbstractItemView::clicked, "clicked" },
                 std::pair { &QAbstractItemView::doubleClicked, "doubleClicked" },
                 std::pair { &QAbstractItemView::activated, "activated" } })
            QObject::connect(v, segnale, [&segnali, nome = nome] { segnali << nome; });
        mostraAttiva(&f);
        f.primo->setFocus();
        const QModelIndex bersaglio = c.bersaglio(v);
        const Stato prima(v);
        ASSERT_FALSE(v->selectionModel()->isSelected(bersaglio));
        for (const auto& uso : kUsiDestro) {
            SCOPED_TRACE(uso.nome);
            // Only the menu count starts afresh. The list of signals is not cleared, since it has
            // to stay empty through all three uses.
            menu = 0;
            uso.usa(v, bersaglio);
            EXPECT_EQ(Stato(v), prima);
            EXPECT_EQ(QApplication::focusWidget(), f.primo);
            EXPECT_GT(menu, 0) << "the context menu still opens";
            EXPECT_EQ(segnali, QStringList());
        }

        // The left button on the same target is the counter-check: it shows that clicks reach the
        // line and that the line can be chosen at all.
        clicSinistro(v->viewport(), v->visualRect(bersaglio).center());
        EXPECT_EQ(v->currentIndex(), bersaglio);
        EXPECT_TRUE(v->selectionModel()->isSelected(bersaglio));
        EXPECT_EQ(QApplication::focusWidget(), v);
    }
}

// The open list of a drop-down list: the right button picks no entry, the left one does.
TEST(TastoDestro, LElencoADiscesaNonSceglieColDestro)
{
    QComboBox lista;
    lista.addItems({ "Alfa", "Beta", "Gamma", "Delta" });
    // The first entry added to an empty combo box becomes current, so the index starts at 0. The
    // activated signal comes only from a choice by the user, which is what is counted here.
    int attivate = 0;
    QObject::connect(&lista, &QComboBox::activated, [&attivate] { ++attivate; });
    mostraAttiva(&lista);
    QAbstractItemView* v = lista.view();
    const QModelIndex gamma = v->model()->index(2, 0);
    for (const auto& uso : kUsiDestro) {
        SCOPED_TRACE(uso.nome);
        // The list is opened again for each use: the place of its lines is reliable only once the
        // popup is exposed, and it is closed after each use.
        lista.showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
        uso.usa(v, gamma);
        EXPECT_EQ(lista.currentIndex(), 0);
        EXPECT_EQ(attivate, 0);
        lista.hidePopup();
    }
    lista.showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
    clicSinistro(v->viewport(), v->visualRect(gamma).center());
    EXPECT_EQ(lista.currentIndex(), 2);
    EXPECT_EQ(attivate, 1);
}

// A grid without a menu of its own (the EEC scheme's) is a list like the others. The sheet's
// cells are no lines to choose: there the right button picks the cell the sheet's menu then acts
// on, as in every spreadsheet, and leaves a selection it falls in as it is.
TEST(TastoDestro, LaGrigliaPrendeLaCellaSoloDoveIlMenuAgisceSuDiEssa)
{
    QWidget f;
    auto* primo = new QLineEdit(&f);
    auto* g = new Griglia(&f);
    auto* l = new QVBoxLayout(&f);
    l->addWidget(primo);
    l->addWidget(g);
    f.resize(600, 400);
    mostraAttiva(&f);
    primo->setFocus();
    // The grid counts rows and columns from 1 and the model from 0: cella(4, 3) is the model's
    // index (3, 2).
    const auto cella = [g](int riga, int colonna) {
        return g->visualRect(g->model()->index(riga - 1, colonna - 1)).center();
    };
    const auto zona = [g] {
        const Griglia::Zona z = g->LeggiSelezione();
        return std::tuple(z.riga1, z.colonna1, z.riga2, z.colonna2);
    };
    g->SelezionaArea(1, 1, 2, 2);
    // Until focus::CellaColTastoDestro is called, the right button changes nothing here either:
    // row 4, column 3 lies outside the range 1,1 to 2,2, and the range stays.
    clicDestro(g->viewport(), cella(4, 3));
    EXPECT_EQ(zona(), std::tuple(1, 1, 2, 2));

    focus::CellaColTastoDestro(g);
    // Row 2, column 1 falls within the range, so the range is kept and the menu can act on all
    // four cells.
    clicDestro(g->viewport(), cella(2, 1));
    EXPECT_EQ(zona(), std::tuple(1, 1, 2, 2));

    // Outside the range the selection shrinks to the one cell clicked, and the active cell moves
    // with it. The focus still stays in the field, even where the button picks a cell.
    clicDestro(g->viewport(), cella(4, 3));
    EXPECT_EQ(zona(), std::tuple(4, 3, 4, 3));
    int riga = 0, colonna = 0;
    g->LeggiCellaAttiva(riga, colonna);
    EXPECT_EQ(std::pair(riga, colonna), std::pair(4, 3));
    EXPECT_EQ(QApplication::focusWidget(), primo);
}
