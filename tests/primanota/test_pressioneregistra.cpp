// "&Registra" of the journal-entry windows pressed as a user presses it: a value a field refuses
// is said once for one press and nothing is written; values brought in every way the window
// offers are written exactly as the screen shows them, with no box on the way.

#include "archivi.h"

#include "archivio/date.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/runtime.h"
#include "primanota/acquisti/MCFA.h"
#include "primanota/generici/MCMG.h"
#include "primanota/incassi/MCIF.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/boxvero.h"
#include "support/finestraanno.h"
#include "support/tastiera.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

using namespace tastiera;

namespace {

using PressioneRegistra = FinestraDellAnno<QWidget>;

// A window of the test as the user sees it: its registration date, its account box and its
// "&Registra".
struct Finestra {
    const char* nome;
    std::function<QWidget*()> crea;
    std::function<QLineEdit*(QWidget*)> data;
    std::function<QLineEdit*(QWidget*)> conto;
    std::function<QPushButton*(QWidget*)> registra;
};

const Finestra kFinestre[] = {
    { "MCMG", [] { return new MCMG; }, [](QWidget* f) { return static_cast<MCMG*>(f)->TEXT1; },
        [](QWidget* f) { return static_cast<MCMG*>(f)->conto[0]; },
        [](QWidget* f) { return static_cast<MCMG*>(f)->Command1; } },
    { "MCFA", [] { return new MCFA; }, [](QWidget* f) { return static_cast<MCFA*>(f)->text1; },
        [](QWidget* f) { return static_cast<MCFA*>(f)->text5; },
        [](QWidget* f) { return static_cast<MCFA*>(f)->Command1; } },
    { "MCIF", [] { return new MCIF; }, [](QWidget* f) { return static_cast<MCIF*>(f)->TEXT1; },
        [](QWidget* f) { return static_cast<MCIF*>(f)->text5; },
        [](QWidget* f) { return static_cast<MCIF*>(f)->Command1; } },
};

struct Pressione {
    const char* nome;
    std::function<void(QPushButton*)> premi;
};

const Pressione kPressioni[] = {
    { "clic", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); } },
    { "Alt+R", [](QPushButton*) { alt(Qt::Key_R); } },
};

// A refused value in one of the window's boxes.
struct Rifiuto {
    const char* nome;
    std::function<QLineEdit*(const Finestra&, QWidget*)> casella;
    const char* digitato;
    const char* mostrato;
    // The refusal's box, shown for real and answered with Enter; none: the refusal only beeps.
    const char* box;
};

const Rifiuto kRifiuti[] = {
    { "data inesistente", [](const Finestra& f, QWidget* w) { return f.data(w); }, "31022001",
        "31/02/2001", "La data inserita non è valida" },
    { "conto sconosciuto", [](const Finestra& f, QWidget* w) { return f.conto(w); }, "Nessuno",
        "Nessuno", nullptr },
};

// A refused value, then one press: the refusal is said once, the focus stays in the box with what
// was typed, and nothing reaches the archives.
TEST_F(PressioneRegistra, UnRifiutoSiDiceUnaVoltaPerPressione)
{
    for (const Rifiuto& r : kRifiuti) {
        for (const Finestra& f : kFinestre) {
            for (const Pressione& p : kPressioni) {
                SCOPED_TRACE(std::string(r.nome) + ", " + f.nome + ", " + p.nome);
                QWidget* finestra = f.crea();
                w = finestra;
                mostraAttiva(finestra);
                QLineEdit* casella = r.casella(f, finestra);
                if (fuoco() != casella) QTest::mouseClick(casella, Qt::LeftButton);
                ASSERT_EQ(fuoco(), casella);
                scrivi(QString::fromUtf8(r.digitato));
                const QStringList prima = istantanea();
                const int beep = risponditore.beeps();
                const auto premi = [&] { p.premi(f.registra(finestra)); };
                if (r.box) {
                    EXPECT_EQ(
                        conBoxVero(finestra, premi), QStringList { QString::fromUtf8(r.box) });
                } else {
                    premi();
                    EXPECT_EQ(risponditore.beeps(), beep + 1);
                }
                EXPECT_TRUE(risponditore.boxes().isEmpty())
                    << risponditore.testi().join('\n').toStdString();
                EXPECT_EQ(fuoco(), casella);
                EXPECT_EQ(casella->text(), QString::fromUtf8(r.mostrato));
                EXPECT_EQ(istantanea(), prima);
                delete finestra;
            }
        }
    }
}

struct ModoMovimento {
    const char* nome;
    bool ricerca; // the accounts picked in the search windows (F5, F9) rather than typed
    Pressione pressione;
};

void PrintTo(const ModoMovimento& m, std::ostream* os)
{
    *os << m.nome;
}

// The posting-account search and the most-used list are the program's own: the user picks with
// Enter the line each offers.
class MovimentoComeSiVede : public PressioneRegistra,
                            public ::testing::WithParamInterface<ModoMovimento> {
protected:
    void SetUp() override
    {
        PressioneRegistra::SetUp();
        rParam.maxricerca = 10;
        rParam.descrprec = 0;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ff), 0, 3, h), 0);
        RecFf usato;
        usato.utilizzi = 3;
        ASSERT_EQ(VmxPut(h, QStringLiteral("00012"), usato, 0), 0);
        VmxClose(h);
    }
    void TearDown() override
    {
        rParam = RecParam();
        PressioneRegistra::TearDown();
    }

    // The next search window opened takes the line it offers, with Enter.
    void sceglieInvio()
    {
        m_modale.quandoAperta([this](QWidget* ricerca) {
            m_ricerche << ricerca->metaObject()->className();
            ASSERT_TRUE(ricerca->isAncestorOf(fuoco()));
            tasto(Qt::Key_Return);
        });
    }
    // The account of the row the focus is in: typed, or handed to the search window (F5) or
    // picked from the most-used list (F9), and the box left with Tab.
    void contoRiga(MCMG* f, const QString& digitato, const QString& iniziale, Qt::Key tasto)
    {
        if (!GetParam().ricerca) {
            campo(digitato);
            return;
        }
        if (tasto == Qt::Key_F5) scrivi(iniziale);
        sceglieInvio();
        tastiera::tasto(tasto);
        mostraAttiva(f);
        tab();
    }

    ModaleProva m_modale;
    QStringList m_ricerche;
};

// A generic movement filled every way the window offers, then "&Registra" pressed straight from
// the last amount typed: the registration read back holds what the boxes showed at the press, and
// no box came up on the way.
TEST_P(MovimentoComeSiVede, LaRegistrazioneELoSchermo)
{
    const ModoMovimento& modo = GetParam();
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    auto* f = new MCMG;
    w = f;
    mostraAttiva(f);
    ASSERT_EQ(fuoco(), f->TEXT1);
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("42"));
    campo(QStringLiteral("10062001"));
    campo(QStringLiteral("Giroconto"));
    ASSERT_EQ(fuoco(), f->conto[0]);
    contoRiga(f, QStringLiteral("Iva acquisti"), QStringLiteral("Iva acq"), Qt::Key_F5);
    campo(QStringLiteral("rif"));
    campo(QStringLiteral("1500"));
    tab();
    ASSERT_EQ(fuoco(), f->conto[1]);
    contoRiga(f, QStringLiteral("Iva vendite"), QString(), Qt::Key_F9);
    tab(2);
    ASSERT_EQ(fuoco(), f->avere[1]);
    scrivi(QStringLiteral("1500"));
    if (modo.ricerca) {
        EXPECT_EQ(m_ricerche, QStringList({ "ricerca6", "RICERCAF" }));
        EXPECT_EQ(f->conto[0]->text().trimmed(), QStringLiteral("Iva acquisti"));
        EXPECT_EQ(f->conto[1]->text().trimmed(), QStringLiteral("Iva vendite"));
    }

    // What the screen shows at the press.
    const QString datareg = f->TEXT1->Text(), numdoc = f->text2->text(), datadoc = f->text3->Text(),
                  descrizione = f->text4->text();
    std::vector<RecTt> righe;
    for (int r = 0; r < 2; ++r)
        righe.push_back({ QString::number(mc + 1), f->conto[r]->text(), f->agg[r]->text(),
            Str(f->dare[r]->Value()), Str(f->avere[r]->Value()) });
    modo.pressione.premi(f->Command1);

    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    QList<RecMc> scritte;
    for (const auto& [chiave, m] : records<RecMc>(catalogo::mc))
        if (m.numreg == QString::number(mc + 1)) scritte << m;
    ASSERT_EQ(scritte.size(), 2);
    const char* conti[] = { "00011", "00012" };
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const RecMc& m = scritte[r];
        EXPECT_EQ(m.datareg, DataInArchivio(datareg));
        EXPECT_EQ(m.datadoc, DataInArchivio(datadoc));
        EXPECT_EQ(m.numdoc, numdoc.rightJustified(6, QLatin1Char('0')));
        EXPECT_EQ(m.descrizione, descrizione + QLatin1Char(' ') + righe[r].colonna2);
        EXPECT_EQ(m.conto, QLatin1String(conti[r]));
        EXPECT_EQ(m.dare, Val(righe[r].colonna3));
        EXPECT_EQ(m.avere, Val(righe[r].colonna4));
    }
    QList<RecTt> digitate;
    for (const auto& [chiave, t] : records<RecTt>(catalogo::tt))
        if (t.numreg == QString::number(mc + 1)) digitate << t;
    ASSERT_EQ(digitate.size(), 2);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(digitate[r], righe[r]) << r;
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 2);
}

INSTANTIATE_TEST_SUITE_P(Modi, MovimentoComeSiVede,
    ::testing::Values(ModoMovimento { "digitato_clic", false, kPressioni[0] },
        ModoMovimento { "digitato_AltR", false, kPressioni[1] },
        ModoMovimento { "ricerca_clic", true, kPressioni[0] },
        ModoMovimento { "ricerca_AltR", true, kPressioni[1] },
        ModoMovimento { "ricerca_Spazio", true,
            { "Spazio",
                [](QPushButton* b) {
                    tabFino(b, 100);
                    tasto(Qt::Key_Space);
                } } }),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
