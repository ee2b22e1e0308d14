// The payment terms of a customer's or a supplier's card, in the registration and in the change
// windows, chosen with the keys of the list or the mouse and read back from the saved card.

#include "conti/RCLIENTE.h"
#include "conti/VARCLI.h"
#include "conti/piano.h"
#include "conti/regforn.h"
#include "conti/varforn.h"
#include "piattaforma/controlli/campi.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

const QString kSecondo = QStringLiteral("Ric. bancaria 60 gg f.m.");

struct Finestra {
    const char* nome;
    QWidget* (*crea)();
    const char* livello;
    const char* mastro;
    const char* conto;
    bool variazione;
};

void PrintTo(const Finestra& f, std::ostream* os)
{
    *os << f.nome;
}

class CondizioniDiPagamento : public AziendaScelta, public ::testing::WithParamInterface<Finestra> {
protected:
    void TearDown() override
    {
        finestra.reset();
        AziendaScelta::TearDown();
    }

    // Opens the window on the card of `nome`: typed as a new party's name, or, in a change
    // window, typed to load the stored party. The focus is left in the card's first field.
    SchedaParte* apri(const QString& nome)
    {
        QWidget* w = GetParam().crea();
        finestra.reset(w);
        mostraAttiva(w);
        if (GetParam().variazione) {
            tastiera::campo(nome);
        } else {
            tastiera::scrivi(nome);
        }
        return dynamic_cast<SchedaParte*>(w);
    }
    void scriviParte(const QString& numero, const QString& nome, const QString& pagamento)
    {
        RecPc r = vocePiano(nome, QLatin1String(GetParam().livello),
            QLatin1String(GetParam().mastro), QLatin1String(GetParam().conto));
        r.pagamento = pagamento;
        scriviVoce(numero, r);
    }

    std::unique_ptr<QWidget> finestra;
};

} // namespace

// Entered by Tab the list outlines nothing, or the term the card holds; the first Down chooses
// the first term, or the one after the held one; what is saved is what the list shows chosen.
TEST_P(CondizioniDiPagamento, SiRegistraIlTermineCheSiVedeScelto)
{
    using namespace tastiera;
    const struct {
        const char* nome;
        int memorizzato; // the row of the term the stored card holds; -1 none
        std::initializer_list<Qt::Key> tasti;
        int registrato; // -1: no term
    } casi[] = {
        { "Parte senza tasti", -1, {}, -1 },
        { "Parte con un Giu", -1, { Qt::Key_Down }, 0 },
        { "Parte con due Giu", -1, { Qt::Key_Down, Qt::Key_Down }, 1 },
        { "Parte con Giu e Su", -1, { Qt::Key_Down, Qt::Key_Up }, 0 },
        { "Parte con un termine", 1, { Qt::Key_Down }, 2 },
    };
    QStringList termini;
    for (const auto& c : casi) {
        if (c.memorizzato >= 0 && !GetParam().variazione) continue;
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        const int numero = 60 + int(&c - casi);
        if (GetParam().variazione)
            scriviParte(QStringLiteral("000%1").arg(numero), nome,
                c.memorizzato >= 0 ? kSecondo : QString());
        SchedaParte* s = apri(nome);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(fuoco(), s->text1);
        if (termini.isEmpty())
            for (int i = 0; i < s->List1->count(); ++i) termini << s->List1->item(i)->text();
        ASSERT_EQ(termini.size(), 3) << "the installation's payment terms";
        ASSERT_EQ(termini[1], kSecondo);

        tabFino(s->List1);
        EXPECT_EQ(s->List1->currentRow(), c.memorizzato);
        for (Qt::Key k : c.tasti) tasto(k);
        const QList<QListWidgetItem*> scelti = s->List1->selectedItems();
        EXPECT_EQ(scelti.isEmpty() ? -1 : s->List1->row(scelti.first()), c.registrato);
        EXPECT_EQ(s->List1->currentRow(), c.registrato) << "what is outlined is what is chosen";
        alt(Qt::Key_R);
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

        const std::optional<RecPc> r = voce(numeroDi(nome));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->livello, QLatin1String(GetParam().livello));
        EXPECT_EQ(r->pagamento, c.registrato < 0 ? QString() : termini[c.registrato]);
    }
}

// The right button on a term (a click, a press released on another term, a double click)
// chooses nothing: the focus stays in the name and the card keeps the term it had. The left
// button chooses the term clicked.
TEST_P(CondizioniDiPagamento, IlTastoDestroNonSceglieIlSinistroSi)
{
    using namespace tastiera;
    const auto centro = [](QListWidget* l, int riga) {
        const QRect r = l->visualItemRect(l->item(riga));
        EXPECT_TRUE(l->viewport()->rect().contains(r)) << riga;
        return r.center();
    };
    const struct {
        const char* nome;
        std::function<void(QListWidget*)> usa;
    } usi[] = {
        { "Parte clic destro", [&](QListWidget* l) { clicDestro(l->viewport(), centro(l, 2)); } },
        { "Parte destro premuto altrove",
            [&](QListWidget* l) {
                clicDestro(l->viewport(), centro(l, 2), QTest::MousePress);
                clicDestro(l->viewport(), centro(l, 0), QTest::MouseRelease);
            } },
        { "Parte doppio clic destro",
            [&](QListWidget* l) { clicDestro(l->viewport(), centro(l, 2), QTest::MouseDClick); } },
    };
    const QString tenuto = GetParam().variazione ? kSecondo : QString();
    for (const auto& u : usi) {
        SCOPED_TRACE(u.nome);
        const QString nome = QString::fromUtf8(u.nome);
        if (GetParam().variazione)
            scriviParte(QStringLiteral("000%1").arg(70 + int(&u - usi)), nome, kSecondo);
        SchedaParte* s = apri(nome);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(fuoco(), s->text1);
        const int contorno = s->List1->currentRow();
        const QList<QListWidgetItem*> scelti = s->List1->selectedItems();
        u.usa(s->List1);
        EXPECT_EQ(fuoco(), s->text1);
        EXPECT_EQ(s->List1->currentRow(), contorno);
        EXPECT_EQ(s->List1->selectedItems(), scelti);
        alt(Qt::Key_R);
        EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
        const std::optional<RecPc> r = voce(numeroDi(nome));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->pagamento, tenuto);
    }

    const QString nome = QStringLiteral("Parte clic sinistro");
    if (GetParam().variazione) scriviParte(QStringLiteral("00079"), nome, kSecondo);
    SchedaParte* s = apri(nome);
    ASSERT_NE(s, nullptr);
    const QString terzo = s->List1->item(2)->text();
    QWindow* finestra = s->List1->window()->windowHandle();
    QTest::mouseClick(finestra, Qt::LeftButton, Qt::NoModifier,
        finestra->mapFromGlobal(s->List1->viewport()->mapToGlobal(centro(s->List1, 2))));
    EXPECT_EQ(fuoco(), s->List1);
    EXPECT_EQ(s->List1->currentRow(), 2);
    QPushButton* registra = nullptr;
    for (QPushButton* b : s->List1->window()->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("&Registra")) registra = b;
    ASSERT_NE(registra, nullptr);
    QTest::mouseClick(registra, Qt::LeftButton);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    const std::optional<RecPc> r = voce(numeroDi(nome));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pagamento, terzo);
}

INSTANTIATE_TEST_SUITE_P(Finestre, CondizioniDiPagamento,
    ::testing::Values(Finestra { "RCLIENTE", [] { return static_cast<QWidget*>(new RCLIENTE); },
                          "c", "00001", "00005", false },
        Finestra { "regforn", [] { return static_cast<QWidget*>(new regforn); }, "f", "00002",
            "00006", false },
        Finestra { "VARCLI", [] { return static_cast<QWidget*>(new VARCLI); }, "c", "00001",
            "00005", true },
        Finestra { "varforn", [] { return static_cast<QWidget*>(new varforn); }, "f", "00002",
            "00006", true }),
    [](const auto& info) { return std::string(info.param.nome); });
