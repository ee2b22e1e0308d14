// An account box that could not read the chart keeps what was typed and lets the focus go on:
// the save then makes every check the box would have made, and refuses what the box refuses.
// The windows are driven from the keyboard; another workstation holds the chart while the
// account is typed and lets it go before the save.

#include "archivi.h"

#include "archivio/catalogo.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/spin.h"
#include "primanota/generici/MCMG.h"
#include "primanota/generici/MCMG2.h"
#include "primanota/generici/MCMG3.h"
#include "primanota/generici/MCXX.h"
#include "primanota/generici/movimento.h"
#include "primanota/generici/regxx.h"
#include "primanota/registrazione.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

using namespace tastiera;

namespace {

// An account no row may post to, and what the save says of it beyond the beep.
struct CasoConto {
    const char* nome;
    const char* conto;
    const char* messaggio; // nullptr: the beep alone, as the box gives it
};

const CasoConto kCasiConto[] = {
    { "conto", "Ricavi diversi", nullptr },
    { "mastro", "Ricavi", nullptr },
    { "assente", "Nessun conto",
        "Un conto (Nessun conto) non risulta più registrato nel piano dei conti" },
};

class ContiNonControllati : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
        gCambioEuro = 1936.27;
        vmx::prova::AttesaOccupato(100);
    }
    void TearDown() override
    {
        delete w.data();
        gRegistrazione.clear();
        gCambioEuro = 1;
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    // Typed and left with Tab while another workstation keeps the chart from being read: the
    // failed read is told once and the focus moves on.
    void campoSenzaPiano(const QString& testo, const char* posizione)
    {
        {
            Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
            campo(testo);
        }
        ASSERT_EQ(SegnalazioniArchivio(risponditore),
            QStringList(QStringLiteral("lettura dati/piano conti/") + QLatin1String(posizione)));
    }
    // What the save showed: its boxes' texts, and a beep as "<beep>".
    QStringList dalSalvataggio(qsizetype da) const { return risponditore.sequenza().mid(da); }

    QPointer<QWidget> w;
};

// ---- The generic movements: entry, revision, entry in euro ----

struct CasoFinestra {
    const char* nome;
    const char* finestra; // "MCMG", "MCMG2", "MCMG3"
};

class MovimentoNonControllato
    : public ContiNonControllati,
      public ::testing::WithParamInterface<std::tuple<CasoFinestra, CasoConto>> {
protected:
    // A registration of "Iva acquisti" 15 in debit and "Iva vendite" 15 in credit.
    static QString salvaGiroconto()
    {
        std::array<QString, generici::kVoci> conto, agg;
        std::array<double, generici::kVoci> dare {}, avere {};
        conto[0] = QStringLiteral("Iva acquisti");
        dare[0] = 15;
        conto[1] = QStringLiteral("Iva vendite");
        avere[1] = 15;
        const generici::Testata t { QStringLiteral("15/06/2001"), QStringLiteral("42"),
            QStringLiteral("10/06/2001"), QStringLiteral("Giroconto") };
        primanota::Registrazione r
            = generici::RegistrazioneGenerica(t, conto, agg, dare, avere, generici::kPosizioniMCMG);
        const primanota::Esito esito = primanota::Registra(r);
        EXPECT_TRUE(esito.riuscita);
        return QString::number(esito.numreg);
    }
};

// The first row's account typed while the chart is held; the second row and the amounts typed
// once it is free again. The save beeps (and names an account that is not in the chart), writes
// nothing, moves no counter nor progressive, and leaves the focus in the refused account's box
// with everything typed; the account put right, the same window saves.
TEST_P(MovimentoNonControllato, IlSalvataggioRifiutaCioCheLaCasellaRifiuta)
{
    const auto& [f, c] = GetParam();
    const QString finestra = QLatin1String(f.finestra);
    const bool revisione = finestra == QLatin1String("MCMG2");
    const bool euro = finestra == QLatin1String("MCMG3");
    MCMG* m = nullptr;
    if (revisione) {
        gRegistrazione = salvaGiroconto();
        m = new MCMG2;
    } else {
        m = euro ? new MCMG3 : new MCMG;
    }
    w = m;
    mostraAttiva(m);
    ASSERT_EQ(fuoco(), m->TEXT1);
    if (revisione) {
        tab(4);
    } else {
        campo(QStringLiteral("15062001"));
        campo(QStringLiteral("42"));
        campo(QStringLiteral("10062001"));
        campo(QStringLiteral("Giroconto"));
    }
    ASSERT_EQ(fuoco(), m->conto[0]);
    campoSenzaPiano(QLatin1String(c.conto), "3304");
    if (HasFatalFailure()) return;
    ASSERT_EQ(fuoco(), m->agg[0]);
    if (!revisione) {
        tab();
        campo(QStringLiteral("15"));
        tab();
        campo(QStringLiteral("Iva vendite"));
        tab(2);
        scrivi(QStringLiteral("15"));
        if (euro) alt(Qt::Key_C);
    }
    const QStringList prima = istantanea();
    const qsizetype da = risponditore.sequenza().size();
    alt(Qt::Key_R);
    QApplication::processEvents();

    QStringList attesa { RisponditoreProva::kBeep };
    if (c.messaggio) attesa << QString::fromUtf8(c.messaggio);
    EXPECT_EQ(dalSalvataggio(da), attesa) << dalSalvataggio(da).join('|').toStdString();
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(fuoco(), m->conto[0]);
    EXPECT_EQ(m->conto[0]->text(), QLatin1String(c.conto));
    EXPECT_EQ(m->conto[1]->text(), QStringLiteral("Iva vendite"));
    EXPECT_EQ(m->GrigliaAvere[1], euro ? 29044 : 15);

    // Put right in the box the save pointed at, the registration goes in.
    tasto(Qt::Key_A, Qt::ControlModifier);
    campo(QStringLiteral("Iva acquisti"));
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    alt(Qt::Key_R);
    QApplication::processEvents();
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 2);
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].second.conto, QStringLiteral("00011"));
    EXPECT_EQ(righe[1].second.conto, QStringLiteral("00012"));
}

INSTANTIATE_TEST_SUITE_P(Casi, MovimentoNonControllato,
    ::testing::Combine(::testing::Values(CasoFinestra { "entrata", "MCMG" },
                           CasoFinestra { "revisione", "MCMG2" }, CasoFinestra { "euro", "MCMG3" }),
        ::testing::ValuesIn(kCasiConto)),
    [](const auto& i) {
        return std::string(std::get<0>(i.param).nome) + "_" + std::get<1>(i.param).nome;
    });

// A refused account typed on the third page, the first page shown when saving: the save shows
// the third page again, with the focus in the refused account's box.
TEST_F(ContiNonControllati, IlContoRifiutatoSiMostraAllaSuaPagina)
{
    auto* m = new MCMG;
    w = m;
    mostraAttiva(m);
    const auto pagina = [m](bool su) {
        QTest::mouseClick(su ? m->Spin1->su() : m->Spin1->giu(), Qt::LeftButton);
    };
    campo(QStringLiteral("15062001"));
    tab(3);
    campo(QStringLiteral("Iva acquisti"));
    tab();
    campo(QStringLiteral("10"));
    pagina(true);
    pagina(true);
    ASSERT_EQ(fuoco(), m->conto[0]);
    tab(20);
    ASSERT_EQ(fuoco(), m->conto[5]);
    campoSenzaPiano(QStringLiteral("Ricavi diversi"), "3304");
    if (HasFatalFailure()) return;
    tab(2);
    scrivi(QStringLiteral("10"));
    pagina(false);
    pagina(false);
    ASSERT_EQ(m->pagina(), 0);
    const QStringList prima = istantanea();
    alt(Qt::Key_R);
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(m->pagina(), 2);
    EXPECT_EQ(m->LabelX[5]->text(), QStringLiteral("46"));
    EXPECT_EQ(fuoco(), m->conto[5]);
    EXPECT_EQ(m->conto[5]->text(), QStringLiteral("Ricavi diversi"));
    EXPECT_EQ(m->avere[5]->Value(), 10);
}

// ---- The causal schema editor ----

class SchemaNonControllato : public ContiNonControllati,
                             public ::testing::WithParamInterface<CasoConto> { };

// Row 1 in debit on the account typed while the chart is held, row 2 in credit on "Iva vendite":
// "&Registra" beeps with the focus back in row 1's account, as the box would, and stores nothing.
TEST_P(SchemaNonControllato, NonSiMemorizza)
{
    const CasoConto& c = GetParam();
    auto* r = new regxx;
    w = r;
    mostraAttiva(r);
    ASSERT_EQ(fuoco(), r->TEXT1);
    campo(QStringLiteral("GIRO"));
    campo(QStringLiteral("Giroconto"));
    ASSERT_EQ(fuoco(), r->conto[0]);
    campoSenzaPiano(QLatin1String(c.conto), "3305");
    if (HasFatalFailure()) return;
    tab();
    tasto(Qt::Key_Space);
    ASSERT_TRUE(r->Option1[0]->isChecked());
    tab();
    campo(QStringLiteral("Iva vendite"));
    tab();
    tasto(Qt::Key_Down);
    ASSERT_TRUE(r->Option2[1]->isChecked());
    const qsizetype da = risponditore.sequenza().size();
    alt(Qt::Key_R);

    EXPECT_EQ(dalSalvataggio(da), QStringList { RisponditoreProva::kBeep });
    EXPECT_TRUE(records<RecAx>(catalogo::ax).isEmpty());
    EXPECT_EQ(fuoco(), r->conto[0]);
    EXPECT_EQ(r->conto[0]->text(), QLatin1String(c.conto));
    EXPECT_EQ(r->TEXT1->text(), QStringLiteral("GIRO"));

    tasto(Qt::Key_A, Qt::ControlModifier);
    campo(QStringLiteral("Iva acquisti"));
    alt(Qt::Key_R);
    const auto schemi = records<RecAx>(catalogo::ax);
    ASSERT_EQ(schemi.size(), 1);
    EXPECT_EQ(schemi[0].second.riga[0].conto, QStringLiteral("Iva acquisti"));
}

INSTANTIATE_TEST_SUITE_P(Casi, SchemaNonControllato, ::testing::ValuesIn(kCasiConto),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- The entry through a causal ----

class CausaleNonRegistrabile : public ContiNonControllati,
                               public ::testing::WithParamInterface<CasoConto> { };

// A stored schema whose first row names a mastro or a conto: the save says which, writes nothing
// and keeps the entry; the window stays open.
TEST_P(CausaleNonRegistrabile, NonSiRegistra)
{
    const CasoConto& c = GetParam();
    RecAx schema;
    schema.descrizione = QStringLiteral("Giroconto");
    schema.riga[0] = { QLatin1String(c.conto), QString(), QStringLiteral("d") };
    schema.riga[1] = { QStringLiteral("Iva vendite"), QString(), QStringLiteral("a") };
    ApriAx();
    ASSERT_EQ(VmxPut(hAx, QStringLiteral("GIRO"), schema, 0), 0);
    ChiudiAx();
    auto* x = new MCXX;
    w = x;
    mostraAttiva(x);
    ASSERT_EQ(fuoco(), x->Combo1);
    tasto(Qt::Key_Down);
    tab();
    campo(QStringLiteral("15062001"));
    campo(QStringLiteral("42"));
    campo(QStringLiteral("10062001"));
    tab(2);
    campo(QStringLiteral("7"));
    tab();
    scrivi(QStringLiteral("7"));
    const QStringList prima = istantanea();
    const qsizetype da = risponditore.sequenza().size();
    alt(Qt::Key_R);
    QApplication::processEvents();

    EXPECT_EQ(dalSalvataggio(da),
        (QStringList { RisponditoreProva::kBeep,
            QStringLiteral("La voce (") + QLatin1String(c.conto)
                + QStringLiteral(") è un mastro o un conto e non può essere movimentata") }));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(istantanea() == prima);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(x->dare[0]->Value(), 7);
    EXPECT_EQ(x->avere[1]->Value(), 7);
    EXPECT_FALSE(x->Combo1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Casi, CausaleNonRegistrabile,
    ::testing::Values(kCasiConto[0], kCasiConto[1]),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
