#include "piattaforma/lista.h"
#include "support/risponditore.h"
#include "support/tastiera.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
