#include "archivio/originali.h"
#include "conti/RCLIENTE.h"
#include "conti/piano.h"
#include "conti/regforn.h"
#include "piattaforma/controlli/campi.h"
#include "support/azienda.h"
#include "support/ripristinosospeso.h"
#include "support/tastiera.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// What tells the customer and the supplier registration apart in the archive.
struct Parte {
    const char* nome;
    Anagrafica* (*crea)();
    const char* livello;
    const char* codice; // of the first entry, 00051
};

void PrintTo(const Parte& p, std::ostream* os)
{
    *os << p.nome;
}

template <class F> Anagrafica* nuova()
{
    return new F;
}

class AnagraficaDaTastiera : public AziendaScelta, public ::testing::WithParamInterface<Parte> {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        w = GetParam().crea();
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w.data();
        AziendaScelta::TearDown();
    }

    QPointer<Anagrafica> w;
};

} // namespace

// The keyboard alone, from the name to the save: every box typed and left with Tab in its tab
// order, the payment term chosen with the keys of the list, "&Registra" by its access key.
TEST_P(AnagraficaDaTastiera, DalNomeAlSalvataggio)
{
    using namespace tastiera;
    ASSERT_GT(w->List1->count(), 0) << "the installation's payment terms";
    const QString termine = w->List1->item(0)->text();
    // Each box in its tab order, what is typed into it and the field that stores it.
    const struct {
        QLineEdit* casella;
        const char* testo;
        QString RecPc::*campo;
    } caselle[] = {
        { w->text1, "Rossi Mario", &RecPc::descrizione },
        { w->text2, "di Rossi Luigi", &RecPc::ragsoc2 },
        { w->text3, "Via Roma 1", &RecPc::indirizzo },
        { w->text5, "Milano", &RecPc::citta },
        { w->text6, "MI", &RecPc::provincia },
        { w->text4, "20100", &RecPc::cap },
        { w->TEXT7, "01234567890", &RecPc::partitaiva },
        { w->text9, "RSSMRA70A01F205X", &RecPc::codfiscale },
    };
    for (const auto& c : caselle) {
        ASSERT_EQ(fuoco(), c.casella) << c.testo;
        campo(QString::fromUtf8(c.testo));
    }
    ASSERT_EQ(fuoco(), w->List1);
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Up);
    ASSERT_EQ(w->List1->selectedItems().size(), 1);
    tab();
    ASSERT_EQ(fuoco(), w->text13);
    campo(QStringLiteral("02 123456"));
    campo(QStringLiteral("02 654321"));
    ASSERT_EQ(fuoco(), w->saldoiniz);
    scrivi(QStringLiteral("-150000"));
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    const std::optional<RecPc> r = voce(QStringLiteral("00051"));
    ASSERT_TRUE(r);
    for (const auto& c : caselle) EXPECT_EQ((*r).*c.campo, QString::fromUtf8(c.testo)) << c.testo;
    EXPECT_EQ(r->telefono, QStringLiteral("02 123456"));
    EXPECT_EQ(r->fax, QStringLiteral("02 654321"));
    EXPECT_EQ(r->pagamento, termine);
    EXPECT_EQ(r->saldoiniz, -150000);
    EXPECT_EQ(r->livello, QLatin1String(GetParam().livello));
    EXPECT_EQ(r->codice, QLatin1String(GetParam().codice));
    EXPECT_EQ(fuoco(), w->text1);
}

// A restore cut short keeps the chart's original aside while the window is open: the save writes
// nothing into the chart that putting the original back would throw away, says why, and the
// window keeps what was typed. Once the original is back the save goes into it.
TEST_P(AnagraficaDaTastiera, UnPianoDaRimettereNonRiceveIlSalvataggio)
{
    using namespace tastiera;
    const QString pc = QFileInfo(nomeArchivio(catalogo::pc)).fileName() + QStringLiteral(".isd");
    RipristinoUcciso(installazione->cartella(), { pc });
    const QStringList prima = chiavi<RecPc>(catalogo::pc, gCodAzienda, gAnnoLavoro);
    campo(QStringLiteral("Rossi Mario"));
    alt(Qt::Key_R);
    EXPECT_EQ(risponditore.sequenza(),
        (QStringList { RisponditoreProva::kBeep,
            QStringLiteral("I dati non sono stati registrati: alcuni archivi originali, messi da "
                           "parte da un ripristino non riuscito, non sono ancora stati rimessi al "
                           "loro posto (")
                + pc
                + QStringLiteral("). Scegliere di nuovo l'azienda per rimetterli al loro "
                                 "posto.") }));
    EXPECT_EQ(chiavi<RecPc>(catalogo::pc, gCodAzienda, gAnnoLavoro), prima);
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Mario"));

    ASSERT_TRUE(RimettiOriginali(gCodAzienda));
    RisponditoreProva dopo;
    alt(Qt::Key_R);
    EXPECT_TRUE(dopo.boxes().isEmpty()) << dopo.testi().join('|').toStdString();
    const QStringList salvate = chiavi<RecPc>(catalogo::pc, gCodAzienda, gAnnoLavoro);
    ASSERT_EQ(salvate.size(), prima.size()) << "the original has one entry fewer, the new one more";
    EXPECT_FALSE(salvate.contains(QStringLiteral("Z")));
}

// A name registered at another workstation after the field was left is refused by "&Registra"
// as the field's own: every press says "Già registrato" again, once, with the focus in the name,
// and takes no number, until the user types there; then the save goes through.
TEST_P(AnagraficaDaTastiera, UnNomeRegistratoNelFrattempoRestaRifiutato)
{
    using namespace tastiera;
    campo(QStringLiteral("Rossi Mario"));
    ASSERT_NE(fuoco(), w->text1);
    scriviVoce(
        QStringLiteral("00090"), vocePiano(QStringLiteral("Rossi Mario"), "s", "00004", "00010"));
    const qint32 conto = contatore(QStringLiteral("conto")).numero;
    for (const tastiera::Pressione& p : tastiera::pressioni(w->Command1, false, Qt::Key_R)) {
        SCOPED_TRACE(p.nome);
        RisponditoreProva box;
        p.premi();
        EXPECT_EQ(box.sequenza(),
            QStringList({ RisponditoreProva::kBeep, QStringLiteral("Già registrato") }));
        EXPECT_EQ(fuoco(), w->text1);
        EXPECT_EQ(w->SSTab1->currentIndex(), 0);
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
    }

    RisponditoreProva box;
    tasto(Qt::Key_End);
    scrivi(QStringLiteral(" Srl"));
    alt(Qt::Key_R);
    EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join('|').toStdString();
    EXPECT_EQ(numeroDi(QStringLiteral("Rossi Mario Srl")), QStringLiteral("00051"));
    EXPECT_EQ(fuoco(), w->text1);
}

// A chart that could not be read as "&Registra" looks for the name refuses nothing: the failure
// is told, and the next press, the chart read again, registers the name.
TEST_P(AnagraficaDaTastiera, UnaLetturaFallitaNonRifiutaIlNome)
{
    using namespace tastiera;
    campo(QStringLiteral("Rossi Mario"));
    {
        RisponditoreProva box;
        vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pc"), 14);
        alt(Qt::Key_R);
        EXPECT_EQ(SegnalazioniArchivio(box),
            QStringList { QStringLiteral("lettura dati/piano conti/3422") });
        EXPECT_EQ(fuoco(), w->text1);
        EXPECT_TRUE(numeroDi(QStringLiteral("Rossi Mario")).isEmpty());
    }
    RisponditoreProva box;
    alt(Qt::Key_R);
    EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join('|').toStdString();
    EXPECT_EQ(numeroDi(QStringLiteral("Rossi Mario")), QStringLiteral("00051"));
    vmx::prova::Azzera();
}

INSTANTIATE_TEST_SUITE_P(Finestre, AnagraficaDaTastiera,
    ::testing::Values(Parte { "RCLIENTE", nuova<RCLIENTE>, "c", "000010000500051" },
        Parte { "regforn", nuova<regforn>, "f", "000020000600051" }),
    [](const auto& info) { return std::string(info.param.nome); });
