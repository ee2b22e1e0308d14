#include "conti/VARPC.h"
#include "conti/piano.h"
#include "conti/ricerca2.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

const QString kAvviso = QStringLiteral(
    "Si sta variando un mastro o conto o sottoconto predefinito impostato dal programma. "
    "L'operazione è vivamente sconsigliata. In ogni caso se si cambia la descrizione si deve "
    "tenere presente che la voce del piano dei conti manterrà sempre la stessa funzione "
    "predefinita. L'impostazione originaria è: ");

class VariazionePiano : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        RecPc cliente = vocePiano("Rossi Mario", "c", "00001", "00005");
        cliente.progdare = 1000;
        cliente.progavere = 400;
        cliente.saldoiniz = 7;
        cliente.saldo = 607;
        scriviVoce("00051", cliente);
        scriviVoce("00030", vocePiano("Riservato", "s", "00004", "00010"));
        w = new VARPC;
        mostraAttiva(w);
    }
    void TearDown() override
    {
        delete w;
        AziendaScelta::TearDown();
    }

    // Types the entry's description and leaves the field, as the user does.
    void scegli(const QString& descrizione)
    {
        w->text7->setFocus();
        w->text7->clear();
        QTest::keyClicks(w->text7, descrizione);
        QTest::keyClick(w->text7, Qt::Key_Tab);
    }
    void registra(const QString& descrizione, const QString& saldo)
    {
        w->text1->setText(descrizione);
        w->text6->setText(saldo);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }

    VARPC* w = nullptr;
};

} // namespace

TEST_F(VariazionePiano, LeVociPredefiniteSiCaricanoDopoUnAvviso)
{
    struct Caso {
        const char* descrizione;
        const char* originaria; // nullptr: no warning
    };
    const Caso casi[] = {
        { "Crediti clienti", "Crediti clienti" },
        { "Imposta Valore Aggiunto", "Imposta valore aggiunto" },
        { "Crediti clienti ric. bancarie", "Crediti clienti ric. bancarie" },
        { "Riservato", "" },
        { "Rossi Mario", nullptr },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        RisponditoreProva box;
        scegli(QString::fromUtf8(c.descrizione));
        EXPECT_EQ(w->text1->text(), QString::fromUtf8(c.descrizione));
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        if (!c.originaria) {
            EXPECT_TRUE(box.boxes().isEmpty());
            EXPECT_EQ(w->text6->Value(), 7);
            continue;
        }
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.sequenza().first(), RisponditoreProva::kBeep);
        EXPECT_EQ(box.ultimo().prompt, kAvviso + QString::fromUtf8(c.originaria));
        EXPECT_EQ(box.ultimo().titolo, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
    }
}

TEST_F(VariazionePiano, IlSaldoSegueIlNuovoSaldoInizialeEIProgressivi)
{
    scegli(QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->text6->Value(), 7);
    // A posting made meanwhile enters the new balance.
    RecPc r = *voce(QStringLiteral("00051"));
    r.progdare += 2000;
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00051"), r, 2), 0);
    registra(QStringLiteral("Rossi Mario"), QStringLiteral("500"));
    r = *voce(QStringLiteral("00051"));
    EXPECT_EQ(r.saldoiniz, 500);
    EXPECT_EQ(r.progdare, 3000);
    EXPECT_EQ(r.saldo, 3100);
    EXPECT_EQ(r.livello, QStringLiteral("c"));
    EXPECT_EQ(r.codice, QStringLiteral("000010000500051"));
    EXPECT_EQ(w->text7->text(), QString());
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w->text7);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(VariazionePiano, CambiDiDescrizione)
{
    struct Caso {
        const char* nuova;
        const char* rifiuto; // nullptr: saved
    };
    const Caso casi[] = {
        { "Crediti", "Descrizione già registrata" },
        { "   ", "Non è stata inserita la descrizione" },
        { "", "Non è stata inserita la descrizione" },
        { "ROSSI MARIO", nullptr },
        { " Rossi Mario Srl ", nullptr },
    };
    QString attuale = QStringLiteral("Rossi Mario");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nuova);
        scegli(attuale);
        RisponditoreProva box;
        registra(QString::fromUtf8(c.nuova), QStringLiteral("7"));
        const RecPc r = *voce(QStringLiteral("00051"));
        if (c.rifiuto) {
            ASSERT_EQ(box.boxes().size(), 1);
            EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.rifiuto));
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_EQ(box.beeps(), 1);
            EXPECT_EQ(QApplication::focusWidget(), w->text1);
            EXPECT_EQ(r.descrizione, attuale);
            continue;
        }
        EXPECT_TRUE(box.boxes().isEmpty());
        attuale = QString::fromUtf8(c.nuova);
        EXPECT_EQ(r.descrizione, attuale);
        // The index keys follow the description, so the search windows list the new one.
        EXPECT_EQ(r.chiavetipo, QStringLiteral("c") + attuale);
        EXPECT_EQ(r.chiavegruppo, QStringLiteral("cf") + attuale);
    }
    gChiaveRicerca = QStringLiteral(" Rossi");
    rParam.maxricerca = 5;
    ricerca2 cerca;
    EXPECT_EQ(cerca.List1->Text().left(30), QStringLiteral(" Rossi Mario Srl ").leftJustified(30));
    rParam = RecParam();
}

TEST_F(VariazionePiano, DopoUnSalvataggioOUnaRicercaFallitaNonSiRiscriveNulla)
{
    scegli(QStringLiteral("Rossi Mario"));
    registra(QStringLiteral("Rossi Mario"), QStringLiteral("1"));
    const RecPc salvato = *voce(QStringLiteral("00051"));
    {
        RisponditoreProva box;
        registra(QStringLiteral("Altro nome"), QStringLiteral("2"));
        ASSERT_EQ(box.boxes().size(), 1);
        EXPECT_EQ(box.ultimo().prompt, QStringLiteral("Non è stata scelta la voce da variare"));
        EXPECT_EQ(QApplication::focusWidget(), w->text7);
    }
    scegli(QStringLiteral("Rossi Mario"));
    {
        RisponditoreProva box;
        scegli(QStringLiteral("Nessuno"));
        EXPECT_EQ(box.beeps(), 1);
        EXPECT_TRUE(box.boxes().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w->text7);
    }
    {
        // The name refused stays refused: the button is not pressed, and the beep is said again.
        RisponditoreProva box;
        registra(QStringLiteral("Altro nome"), QStringLiteral("2"));
        EXPECT_TRUE(box.boxes().isEmpty());
        EXPECT_EQ(box.beeps(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w->text7);
    }
    EXPECT_EQ(*voce(QStringLiteral("00051")), salvato);
}

TEST_F(VariazionePiano, EntrareNelCampoDellaVoceSvuotaGliAltri)
{
    scegli(QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->text1->text(), QStringLiteral("Rossi Mario"));
    w->text7->setFocus();
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(w->text6->text(), QString());
}

namespace {

// Every press of "&Registra", then Enter, which presses no button of this window from a field and
// says nothing.
std::vector<tastiera::Pressione> pressioni(VARPC* w)
{
    std::vector<tastiera::Pressione> p = tastiera::pressioni(w->Command1, false, Qt::Key_R);
    p.push_back({ "Invio", [] { tastiera::invio(); } });
    return p;
}

bool dice(const tastiera::Pressione& p)
{
    return std::string(p.nome) != "Invio";
}

} // namespace

// A name the chart lacks, refused as "Mastro/Conto/Sottoconto" is left with Tab, is refused again
// by every press of "&Registra" with the field's own beep, and nothing is written; once an entry
// of the chart is typed there, the save goes through.
TEST_F(VariazionePiano, UnaVoceRifiutataNonPassaPerNessunaPressione)
{
    using namespace tastiera;
    const RecPc prima = *voce(QStringLiteral("00051"));
    ASSERT_EQ(fuoco(), w->text7);
    campo(QStringLiteral("Nessuno"));
    ASSERT_EQ(fuoco(), w->text7);
    ASSERT_EQ(risponditore.sequenza(), QStringList { RisponditoreProva::kBeep });
    for (const tastiera::Pressione& p : pressioni(w)) {
        SCOPED_TRACE(p.nome);
        RisponditoreProva box;
        p.premi();
        EXPECT_EQ(
            box.sequenza(), dice(p) ? QStringList { RisponditoreProva::kBeep } : QStringList());
        EXPECT_EQ(fuoco(), w->text7);
        EXPECT_EQ(w->text7->text(), QStringLiteral("Nessuno"));
        EXPECT_EQ(*voce(QStringLiteral("00051")), prima);
    }

    RisponditoreProva box;
    tasto(Qt::Key_A, Qt::ControlModifier);
    campo(QStringLiteral("Rossi Mario"));
    ASSERT_EQ(fuoco(), w->text1);
    tasto(Qt::Key_End);
    campo(QStringLiteral(" Srl"));
    ASSERT_EQ(fuoco(), w->text6);
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi(QStringLiteral("90"));
    alt(Qt::Key_R);
    EXPECT_TRUE(box.sequenza().isEmpty()) << box.sequenza().join('|').toStdString();
    const RecPc dopo = *voce(QStringLiteral("00051"));
    EXPECT_EQ(dopo.descrizione, QStringLiteral("Rossi Mario Srl"));
    EXPECT_EQ(dopo.saldoiniz, 90);
    EXPECT_EQ(dopo.saldo, 690);
    EXPECT_EQ(fuoco(), w->text7);
}

// What "&Registra" itself refuses (no entry chosen, no description, a description another entry
// has) stands as the field's refusal: every press says it again, box and beep, with the focus in
// that field, and writes nothing, until the user types there; then the save goes through.
TEST_F(VariazionePiano, UnRifiutoDiRegistraRestaFinoAQuandoSiScriveNelCampo)
{
    using namespace tastiera;
    const struct {
        const char* messaggio;
        const char* voce; // typed into "Mastro/Conto/Sottoconto" and left with Tab; "" none
        bool svuota; // the description loaded is emptied
        const char* descrizione; // typed into the description
        bool nelCampoVoce; // the refusal is of "Mastro/Conto/Sottoconto", else of the description
        const char* correzione; // typed over the refused field before the last press
    } casi[] = {
        { "Non è stata scelta la voce da variare", "", false, "", true, "Rossi Mario" },
        { "Non è stata inserita la descrizione", "Rossi Mario", true, "", false,
            "Rossi Mario Srl" },
        { "Descrizione già registrata", "Rossi Mario", true, "Crediti", false, "Rossi Mario Srl" },
    };
    const RecPc prima = *voce(QStringLiteral("00051"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        delete w;
        w = new VARPC;
        mostraAttiva(w);
        ASSERT_EQ(fuoco(), w->text7);
        if (*c.voce) campo(QString::fromUtf8(c.voce));
        if (c.svuota) {
            tasto(Qt::Key_A, Qt::ControlModifier);
            tasto(Qt::Key_Backspace);
        }
        scrivi(QString::fromUtf8(c.descrizione));
        QLineEdit* rifiutato = c.nelCampoVoce ? static_cast<QLineEdit*>(w->text7) : w->text1;
        const QString mostrato = rifiutato->text();
        for (const tastiera::Pressione& p : pressioni(w)) {
            SCOPED_TRACE(p.nome);
            RisponditoreProva box;
            p.premi();
            EXPECT_EQ(box.sequenza(),
                dice(p) ? QStringList({ RisponditoreProva::kBeep, QString::fromUtf8(c.messaggio) })
                        : QStringList());
            EXPECT_EQ(fuoco(), rifiutato);
            EXPECT_EQ(rifiutato->text(), mostrato);
            EXPECT_EQ(*voce(QStringLiteral("00051")), prima);
        }

        RisponditoreProva box;
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QString::fromUtf8(c.correzione));
        // The entry typed in its field is loaded as the field is left for the button.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        const RecPc dopo = *voce(QStringLiteral("00051"));
        EXPECT_EQ(dopo.descrizione,
            c.nelCampoVoce ? QStringLiteral("Rossi Mario") : QStringLiteral("Rossi Mario Srl"));
        EXPECT_EQ(fuoco(), w->text7);
        ASSERT_TRUE(VmxPut(hPc, QStringLiteral("00051"), prima, 2) == 0);
    }
}
