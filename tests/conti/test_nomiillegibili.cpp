// The windows that look an entry of the chart up by the name the user typed, when the chart
// cannot be read: a damaged page, or another workstation holding the chart longer than the
// program waits. The failed read is told once with the archive box, never taken for "no such
// account" or "name free"; nothing is written and what was typed stays.

#include "conti/RCLIENTE.h"
#include "conti/REGFACIL.h"
#include "conti/RPC.h"
#include "conti/VARCLI.h"
#include "conti/VARPC.h"
#include "conti/VISCLI.h"
#include "conti/VISPC.h"
#include "conti/anpc.h"
#include "conti/piano.h"
#include "conti/regforn.h"
#include "iva/registri/RMIVA.h"
#include "piattaforma/controlli/campi.h"
#include "scadenzari/REGSCA.h"
#include "scadenzari/scadenzari.h"
#include "shell/MDIForm1.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

const QString kLettura = QStringLiteral("lettura dati/piano conti/");

// A window that reads the chart by a name: how it is opened, the box the name is typed into
// (reached from the keyboard when the window does not start there), the keys that make it look
// the name up, and where the failed read is told.
struct Finestra {
    const char* nome;
    std::function<QWidget*()> apri;
    std::function<QLineEdit*(QWidget*)> campo;
    std::function<void()> conferma;
    int posizione;
};

template <class W> QWidget* crea()
{
    return new W;
}

template <class W, class M> std::function<QLineEdit*(QWidget*)> campo(M membro)
{
    return [membro](QWidget* w) { return static_cast<QLineEdit*>(qobject_cast<W*>(w)->*membro); };
}

const std::function<void()> kTab = [] { tastiera::tab(); };
const std::function<void()> kInvio = [] { tastiera::invio(); };
const std::function<void()> kRegistra = [] { tastiera::alt(Qt::Key_R); };

const Finestra kFinestre[] = {
    { "RCLIENTE", crea<RCLIENTE>, campo<RCLIENTE>(&RCLIENTE::text1), kRegistra, 3421 },
    { "regforn", crea<regforn>, campo<regforn>(&regforn::text1), kRegistra, 3421 },
    { "RPC", crea<RPC>, campo<RPC>(&RPC::text1), kRegistra, 3423 },
    { "VARPC", crea<VARPC>, campo<VARPC>(&VARPC::text7), kTab, 3424 },
    { "VARCLI", crea<VARCLI>, campo<VARCLI>(&VARCLI::text17), kTab, 3426 },
    { "VISCLI", crea<VISCLI>, campo<VISCLI>(&VISCLI::text1), kInvio, 3428 },
    { "VISPC", crea<VISPC>, campo<VISPC>(&VISPC::text1), kInvio, 3429 },
    { "anpc", crea<anpc>, campo<anpc>(&anpc::text1), kTab, 3430 },
    { "REGFACIL", crea<REGFACIL>, campo<REGFACIL>(&REGFACIL::text1), kTab, 3433 },
    { "RMIVA", crea<RMIVA>, campo<RMIVA>(&RMIVA::text5), kTab, 3441 },
    { "REGSCA", crea<REGSCA>, campo<REGSCA>(&REGSCA::text1), kTab, 3443 },
};

// A chart with 400 customers more, "Cliente 1200" to "Cliente 1599" under the numbers 01200 to
// 01599, written as the program writes them.
class NomiIllegibili : public ScadenzeProva {
protected:
    void SetUp() override
    {
        ScadenzeProva::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int n = 1200; n < 1600; ++n)
            scriviVoce(chiavePc(n), vocePiano(cliente(n), QStringLiteral("c"), "00001", "00005"));
        ASSERT_EQ(vmx::FineTransazione(), 0);
    }
    void TearDown() override
    {
        delete w.data();
        vmx::prova::Azzera();
        ScadenzeProva::TearDown();
    }

    static QString cliente(int n) { return QStringLiteral("Cliente %1").arg(n); }

    // Damages a page of the chart; the name of a customer on it, empty when none is found.
    QString rovinaUnCliente()
    {
        if (rovinaFoglia(catalogo::pc) <= 0) {
            ADD_FAILURE() << "no page damaged";
            return QString();
        }
        for (int n = 1200; n < 1600; ++n) {
            RecPc r;
            QString valore, chiave;
            if (VmxGet(hPc, 0, 1, chiavePc(n), valore, chiave, r) == vmx::ERRORE_DISCO)
                return cliente(n);
        }
        return QString();
    }

    // Everything the chart and the counters hold, byte by byte.
    static QByteArray archivi()
    {
        return LeggiFile(nomeArchivio(catalogo::pc) + QStringLiteral(".isd"))
            + LeggiFile(nomeArchivio(catalogo::pr) + QStringLiteral(".isd"));
    }

    // Opens the window and types the name into its box, reached as a user reaches it.
    QLineEdit* scrivi(const Finestra& f, const QString& nome)
    {
        delete w.data();
        w = f.apri();
        mostraAttiva(w);
        QLineEdit* c = f.campo(w);
        tastiera::tabFino(c);
        tastiera::scrivi(nome);
        return c;
    }

    // The one failed read told at the window's position, the name still in its box and the box
    // still holding the focus.
    void segnalataUnaVolta(const RisponditoreProva& box, const Finestra& f, QLineEdit* c,
        const QString& nome, int posizione)
    {
        EXPECT_EQ(SegnalazioniArchivio(box), QStringList { kLettura + QString::number(posizione) });
        EXPECT_EQ(box.testi().size(), 2) << box.testi().join('|').toStdString();
        ASSERT_TRUE(w) << f.nome;
        EXPECT_EQ(c->text(), nome);
        EXPECT_EQ(tastiera::fuoco(), c);
    }

    QPointer<QWidget> w;
};

} // namespace

// A name whose entry lies on a damaged page of the chart, in every window that looks a typed
// name up: the box, nothing written (no second "Cliente" beside the stored one, no number
// taken), the name kept; the customer's card shows no card as if the customer had none.
TEST_F(NomiIllegibili, UnaPaginaRovinataSiSegnalaENonSiScriveNulla)
{
    const QString rovinato = rovinaUnCliente();
    ASSERT_FALSE(rovinato.isEmpty()) << "a customer on the damaged page";
    const qint32 conto = contatore(QStringLiteral("conto")).numero;

    for (const Finestra& f : kFinestre) {
        SCOPED_TRACE(f.nome);
        RisponditoreProva box;
        QLineEdit* c = scrivi(f, rovinato);
        const QByteArray prima = archivi();
        f.conferma();
        segnalataUnaVolta(box, f, c, rovinato, f.posizione);
        EXPECT_TRUE(archivi() == prima) << "nothing written";
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
        EXPECT_FALSE(voce(chiavePc(conto + 1)));
        if (auto* scheda = qobject_cast<VISCLI*>(w)) {
            EXPECT_EQ(scheda->Label1->text(), QString());
            EXPECT_EQ(scheda->Label83->text(), QString());
        }
        if (auto* scheda = qobject_cast<VARCLI*>(w)) {
            EXPECT_FALSE(scheda->SSTab1->isEnabled());
        }
    }

    // The save's own check, and the click that leaves the name's box: one box each time.
    for (const bool clic : { false, true }) {
        SCOPED_TRACE(clic ? "clic" : "Alt+R");
        auto* r = new RCLIENTE;
        delete w.data();
        w = r;
        mostraAttiva(r);
        RisponditoreProva box;
        tastiera::scrivi(rovinato);
        if (clic) {
            QTest::mouseClick(r->Command1, Qt::LeftButton);
        } else {
            tastiera::alt(Qt::Key_R);
        }
        segnalataUnaVolta(box, kFinestre[0], r->text1, rovinato, 3421);
        EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
    }
}

// The same name in the supplier registration in the main window's area: "&Annulla" pressed and
// let go of off it, then Tab round the window onto the tab strip. The failed read is told as the
// name is left, and "&Registra" writes nothing past it.
TEST_F(NomiIllegibili, UnaPaginaRovinataSiSegnalaAncheGirandoSulleSchede)
{
    const QString rovinato = rovinaUnCliente();
    ASSERT_FALSE(rovinato.isEmpty()) << "a customer on the damaged page";
    MDIForm1 principale;
    auto* f = new regforn;
    w = f;
    principale.area()->addSubWindow(f);
    mostraAttiva(&principale);
    RisponditoreProva box;
    const QByteArray prima = archivi();
    tastiera::scrivi(rovinato);
    tastiera::premiELasciaFuori(f->Command2);
    EXPECT_TRUE(box.testi().isEmpty());
    tastiera::tab();
    segnalataUnaVolta(box, kFinestre[1], f->text1, rovinato, 3421);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(SegnalazioniArchivio(box).size(), 2);
    EXPECT_EQ(tastiera::fuoco(), f->text1);
    EXPECT_TRUE(archivi() == prima) << "nothing written";
}

// The chart held by another workstation longer than the program waits: an account typed in any
// of these windows gets the archive box, not a refusal as if it did not exist; once the chart is
// free again the same window goes on with what was typed.
TEST_F(NomiIllegibili, UnPianoTenutoDaUnAltraPostazioneSiSegnala)
{
    vmx::prova::AttesaOccupato(100);
    const QString nome = cliente(1595);
    for (const Finestra& f : kFinestre) {
        SCOPED_TRACE(f.nome);
        RisponditoreProva box;
        QLineEdit* c = scrivi(f, nome);
        const QByteArray prima = archivi();
        {
            Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
            f.conferma();
        }
        segnalataUnaVolta(box, f, c, nome, f.posizione);
        EXPECT_TRUE(box.testi().last().startsWith(QStringLiteral("Errore:  13")));
        EXPECT_TRUE(archivi() == prima) << "nothing written";
    }

    // A new customer's name checked when its box was left, the chart held when "&Registra" is
    // pressed: the save's own check is told, and the customer is saved once the chart is free.
    auto* r = new RCLIENTE;
    delete w.data();
    w = r;
    mostraAttiva(r);
    const qint32 conto = contatore(QStringLiteral("conto")).numero;
    RisponditoreProva box;
    tastiera::scrivi(QStringLiteral("Rossi Mario"));
    tastiera::tab();
    ASSERT_EQ(tastiera::fuoco(), r->text2);
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        tastiera::alt(Qt::Key_R);
    }
    EXPECT_EQ(SegnalazioniArchivio(box), QStringList { kLettura + QStringLiteral("3422") });
    EXPECT_EQ(r->text1->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(tastiera::fuoco(), r->text1);
    EXPECT_EQ(contatore(QStringLiteral("conto")).numero, conto);
    tastiera::alt(Qt::Key_R);
    EXPECT_EQ(numeroDi(QStringLiteral("Rossi Mario")), chiavePc(conto + 1));
    EXPECT_EQ(SegnalazioniArchivio(box).size(), 1);
}
