#include "archivio/originali.h"
#include "conti/rtiva.h"
#include "manutenzione/BACK1.h"
#include "manutenzione/cancella.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/vmx/attesa.h"
#include "shell/MDIForm1.h"
#include "shell/Parges.h"
#include "shell/REGDATI.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/globali_shell.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QStringList kComuni { QStringLiteral("dataz.isd"), QStringLiteral("civa.isd"),
    QStringLiteral("cpag.isd"), QStringLiteral("param.isd"), QStringLiteral("gg.isd") };

// How long the tests let a busy archive be waited for, and how long each pause lasts: a wait
// makes at most kAttesaMs / kPausaMs pauses, however many archives it covers.
constexpr int kAttesaMs = 400;
constexpr int kPausaMs = 40;

// The company AB chosen, as in a session, and the main window shown; each test has a restore cut
// short keep originals aside and another workstation hold the archives.
class OriginaliTenuti : public ProvaShell {
protected:
    void SetUp() override
    {
        ProvaShell::SetUp();
        sessioneAB();
        // A restore replaces only what it holds: the agenda gets a note to be replaced.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h), 0);
        RecGg nota;
        nota.testo = QStringLiteral("Riunione");
        ASSERT_EQ(VmxPut(h, chiaveGg(DataSeriale(orologio::Oggi()), gUtente), nota, 0), 0);
        VmxClose(h);
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        tenute.clear();
        principale.reset();
        ProvaShell::TearDown();
    }

public:
    // Another workstation's write lock on each archive (names with their extension).
    void tieni(const QStringList& file)
    {
        for (const QString& f : file)
            tenute.push_back(std::make_unique<Tenuta>(inst.cartella() + f.chopped(4)));
    }

    QWidget* nellArea(QWidget* w)
    {
        principale->area()->addSubWindow(w)->show();
        return w;
    }

    std::optional<MDIForm1> principale;
    std::vector<std::unique_ptr<Tenuta>> tenute;
};

// Counts the keys that reach a field.
class TastiRicevuti : public QObject {
public:
    int tasti = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) ++tasti;
        return false;
    }
};

struct Operazione {
    const char* rifiuto; // what the box says is not done
    QStringList insieme; // the archives the restore replaced
    std::function<QWidget*(OriginaliTenuti&)> esegui; // the window, once the user asked for it
};

} // namespace

// However many of the archives a restore kept aside another workstation holds, an operation that
// must put them back waits once, within the program's bound, and tells once which one is held.
TEST_F(OriginaliTenuti, UnaSolaAttesaEUnSoloAvviso)
{
    const QStringList conCt = QStringList(kComuni.mid(1)) << kAnno + QStringLiteral("ABct.isd");
    const Operazione casi[] = {
        { "La tabella IVA non può essere aperta", kComuni,
            [](OriginaliTenuti&) {
                auto* w = new rtiva;
                w->show();
                return w;
            } },
        { "I parametri non possono essere aperti", kComuni,
            [](OriginaliTenuti& t) { return t.nellArea(new Parges); } },
        { "I dati dell'azienda non possono essere aperti", kComuni,
            [](OriginaliTenuti& t) { return t.nellArea(new REGDATI); } },
        { "Le aziende non possono essere elencate", kComuni,
            [](OriginaliTenuti&) { return new BACK1; } },
        { "Le aziende non possono essere elencate", kComuni,
            [](OriginaliTenuti&) { return new cancella; } },
        { "Le aziende non possono essere elencate", kComuni,
            [](OriginaliTenuti&) {
                auto* s = new SCELTA;
                s->show();
                return s;
            } },
        { "L'azienda non può essere aperta", conCt,
            [](OriginaliTenuti&) {
                auto* s = new SCELTA;
                mostraAttiva(s);
                QTest::keyClick(s->Combo1, Qt::Key_Return);
                return s;
            } },
    };
    vmx::prova::AttesaOccupato(kAttesaMs);
    vmx::prova::PausaAllungata(kPausaMs);
    for (const Operazione& c : casi) {
        SCOPED_TRACE(c.rifiuto);
        ripristinoUcciso(c.insieme);
        tieni(c.insieme);
        RisponditoreProva box;
        const int prima = vmx::prova::PauseFatte();
        QPointer<QWidget> w = c.esegui(*this);
        QCoreApplication::processEvents();
        EXPECT_LE(vmx::prova::PauseFatte() - prima, kAttesaMs / kPausaMs + 1) << "one wait";
        EXPECT_EQ(box.sequenza(),
            RifiutoPerArchivioInUso(QString::fromUtf8(c.rifiuto), c.insieme.first().chopped(4)));
        for (const QString& f : c.insieme) EXPECT_TRUE(conCopia(f.chopped(4))) << f.toStdString();
        delete w;
        tenute.clear();
        ASSERT_TRUE(RimettiOriginali(QString()));
    }
}

// Keys typed while the program waits for the originals go nowhere when the window that was
// opening is refused: not into its fields before it closes.
TEST_F(OriginaliTenuti, ITastiBattutiNellAttesaNonFinisconoNellaFinestraRifiutata)
{
    const struct {
        const char* finestra;
        std::function<QWidget*()> crea;
        std::function<QWidget*(QWidget*)> campo; // the field that has the focus when it opens
        std::function<void(OriginaliTenuti&, QWidget*)> mostra;
    } casi[] = {
        { "rtiva", [] { return new rtiva; },
            [](QWidget* w) -> QWidget* { return static_cast<rtiva*>(w)->Text1[0]; },
            [](OriginaliTenuti&, QWidget* w) { w->show(); } },
        { "REGDATI", [] { return new REGDATI; },
            [](QWidget* w) -> QWidget* { return static_cast<REGDATI*>(w)->text1; },
            [](OriginaliTenuti& t, QWidget* w) { t.nellArea(w); } },
    };
    vmx::prova::AttesaOccupato(kAttesaMs);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.finestra);
        ripristinoUcciso(kComuni);
        tieni(kComuni);
        RisponditoreProva box;
        QPointer<QWidget> w = c.crea();
        TastiRicevuti spia;
        QWidget* campo = c.campo(w);
        campo->installEventFilter(&spia);
        for (const Qt::Key k : { Qt::Key_X, Qt::Key_Return }) {
            QCoreApplication::postEvent(campo,
                new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier,
                    k == Qt::Key_X ? QStringLiteral("x") : QStringLiteral("\r")));
        }
        c.mostra(*this, w);
        QCoreApplication::processEvents();
        EXPECT_EQ(spia.tasti, 0);
        EXPECT_EQ(box.boxes().size(), 1) << box.testi().join('|').toStdString();
        EXPECT_TRUE(!w || !w->isVisible()) << "the window closed";
        delete w;
        tenute.clear();
        ASSERT_TRUE(RimettiOriginali(QString()));
    }
}
