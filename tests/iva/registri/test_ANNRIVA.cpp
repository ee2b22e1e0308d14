/*
 * Checks the window that deletes VAT register lines by register and number: what it asks, which
 * lines go, and what stays after a refusal, a failure or a change made meanwhile. Each test writes
 * lines through separate handles, opens the window, queues the scripted answer and only then
 * presses the button, because the question is answered during the press. The outcome is read in
 * three places: the messages recorded by risponditore, the keys left in the archives, and the
 * finestra pointer, which turns null when the window has closed itself.
 */
#include "iva/registri/ANNRIVA.h"

#include "conti/ivaprova.h"
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/geometria.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kNessuna = u"Non è stata trovata nessuna registrazione corrispondente"_s;

// The expected question, with the count in it: domanda(2) gives "Sono state trovate n. 2
// registrazione/i. Si vogliono annullare?". Comparing it therefore also checks how many lines were
// found.
QString domanda(int n)
{
    return u"Sono state trovate n. "_s + QString::number(n)
        + u" registrazione/i. Si vogliono annullare?"_s;
}

// Runs an action when the confirmation is asked, then lets the scripted user answer it.
class AllaDomanda : public messaggi::Risponditore {
public:
    // The current responder is remembered before this one takes its place, and the destructor puts
    // it back. The object must therefore live in a scope that ends before another responder is
    // installed or the previous one destroyed.
    explicit AllaDomanda(std::function<void()> azione)
        : m_azione(std::move(azione))
        , m_precedente(messaggi::RisponditoreCorrente())
    {
        messaggi::ImpostaRisponditore(this);
    }
    ~AllaDomanda() override { messaggi::ImpostaRisponditore(m_precedente); }
    int msgBox(const QString& prompt, int stile, const QString& titolo) override
    {
        // The action runs before the answer is given, so what it writes lands after the lines were
        // counted and before they are deleted. Other messages pass straight through, and the
        // previous responder still records them.
        if (prompt.startsWith(u"Sono state trovate"_s)) m_azione();
        return m_precedente->msgBox(prompt, stile, titolo);
    }
    void beep() override { m_precedente->beep(); }
    QString inputBox(const QString& p, const QString& t, const QString& d) override
    {
        return m_precedente->inputBox(p, t, d);
    }

private:
    std::function<void()> m_azione;
    messaggi::Risponditore* m_precedente;
};

class AnnullamentoRegistroIva : public TabellaIvaProva {
protected:
    // The window goes before the base fixture is taken down. If it has already closed itself the
    // pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete finestra.data();
        TabellaIvaProva::TearDown();
    }

    // A purchase line: register, protocol and the supplier's document number.
    static void acquisto(const char* chiave, const char* registro, const char* protocollo,
        const char* numdoc = "000001")
    {
        RecIa r;
        r.registro = QString::fromLatin1(registro);
        r.protocollo = QString::fromLatin1(protocollo);
        r.numdoc = QString::fromLatin1(numdoc);
        // Register and protocol joined, 1 and 00012 giving 100012; it has to agree with the two
        // fields above. The sales and receipts helpers do the same with regnum.
        r.regprot = r.registro + r.protocollo;
        scrivi(catalogo::ia, chiave, r);
    }
    static void vendita(const char* chiave, const char* registro, const char* numdoc)
    {
        RecIv r;
        r.registro = QString::fromLatin1(registro);
        r.numdoc = QString::fromLatin1(numdoc);
        r.regnum = r.registro + r.numdoc;
        scrivi(catalogo::iv, chiave, r);
    }
    static void corrispettivo(const char* chiave, const char* registro, const char* numdoc)
    {
        RecIc r;
        r.registro = QString::fromLatin1(registro);
        r.numdoc = QString::fromLatin1(numdoc);
        r.regnum = r.registro + r.numdoc;
        scrivi(catalogo::ic, chiave, r);
    }
    // Through a handle of its own, as another workstation writes.
    template <class R> static void scrivi(const Archivio& a, const char* chiave, const R& r)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        // Checked with EXPECT, not ASSERT, so that a failed write still reaches the close below.
        EXPECT_EQ(VmxPut(h, QString::fromLatin1(chiave), r, 1), 0) << chiave;
        VmxClose(h);
    }
    // The loop repeats the same request and deletes the key it gets; it is the deletion that moves
    // it on, and the first nonzero result ends it.
    static void svuota(const Archivio& a)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        QString valore, chiave;
        vmx::Valori r;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) VmxDelete(h, chiave);
        VmxClose(h);
    }
    // Gives the keys left for the current company and year, which is enough to tell which lines
    // survived.
    template <class R> static QStringList righe(const Archivio& a)
    {
        return chiavi<R>(a, gCodAzienda, gAnnoLavoro);
    }

    void apri()
    {
        // The test holds the window only through a QPointer: it either destroys itself after a
        // deletion or is deleted by the test or TearDown.
        finestra = new ANNRIVA;
        mostraAttiva(finestra);
    }
    // Selecting the old text first makes the typed register and number replace it. The number is
    // typed short, 12 for a stored 00012.
    void cerca(QRadioButton* opzione, const QString& registro, const QString& numero)
    {
        opzione->click();
        finestra->text1->setFocus(Qt::MouseFocusReason);
        finestra->text1->selectAll();
        QTest::keyClicks(finestra->text1, registro);
        finestra->text2->setFocus(Qt::MouseFocusReason);
        finestra->text2->selectAll();
        QTest::keyClicks(finestra->text2, numero);
        QTest::mouseClick(finestra->Command1, Qt::LeftButton);
        // Carries out a pending deleteLater, so that callers can tell from finestra whether the
        // window closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each line that must survive is a near miss. Purchases 1 and 2 match register 1 and number
    // 12; purchase 3 has another register, purchase 4 has 12 only as document number. Sale 1 and
    // receipt 1 carry the same register and number as the purchases, so searching the wrong
    // archive would show.
    void documentoDiProva()
    {
        acquisto(" 1", "1", "00012");
        acquisto(" 2", "1", "00012");
        acquisto(" 3", "2", "00012");
        acquisto(" 4", "1", "00013", "000012");
        acquisto(" 5", "1", "00014", "123456");
        vendita(" 1", "1", "00012");
        vendita(" 2", "3", "00007");
        vendita(" 3", "3", "00007");
        corrispettivo(" 1", "1", "00012");
        corrispettivo(" 2", "4", "00009");
    }

    QPointer<ANNRIVA> finestra;
};

TEST_F(AnnullamentoRegistroIva, OpensWithTheNoticeAndLabelsPerKind)
{
    apri();
    // The notice shown on opening is itself a recorded message, which is why other tests expect
    // one box before anything is asked.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        u"Vengono annullate le registrazioni solo nel registro iva"_s);
    EXPECT_EQ(risponditore.ultimo().stile, 64);
    EXPECT_EQ(risponditore.ultimo().titolo, u"ATTENZIONE"_s);
    EXPECT_TRUE(finestra->Option1->isChecked());
    EXPECT_EQ(finestra->text1->text(), u"1"_s);
    EXPECT_EQ(finestra->Label2->text(), u"Numero protocollo:"_s);
    finestra->Option2->click();
    EXPECT_EQ(finestra->Label2->text(), u"Numero fattura:"_s);
    finestra->Option3->click();
    EXPECT_EQ(finestra->Label2->text(), u"Numero documento:"_s);
    finestra->Option1->click();
    EXPECT_EQ(finestra->Label2->text(), u"Numero protocollo:"_s);
}

TEST_F(AnnullamentoRegistroIva, DeletesOnlyTheMatchingLines)
{
    struct Caso {
        const char* nome;
        // Counts from 1 in the order of the three option buttons, hence the minus one where the
        // button is picked.
        int opzione;
        const char* registro;
        const char* numero;
        int trovate;
        QStringList ia, iv, ic;
    };
    const QStringList tutteIa { u" 1"_s, u" 2"_s, u" 3"_s, u" 4"_s, u" 5"_s };
    const QStringList tutteIv { u" 1"_s, u" 2"_s, u" 3"_s };
    const QStringList tutteIc { u" 1"_s, u" 2"_s };
    const Caso casi[] = {
        // The protocol, never the supplier's document number; other registers stay.
        { "purchases", 1, "1", "12", 2, { u" 3"_s, u" 4"_s, u" 5"_s }, tutteIv, tutteIc },
        { "sales", 2, "3", "7", 2, tutteIa, { u" 1"_s }, tutteIc },
        { "receipts", 3, "4", "9", 1, tutteIa, tutteIv, { u" 1"_s } },
        { "six digits", 1, "1", "123456", 0, tutteIa, tutteIv, tutteIc },
        { "other register", 2, "2", "12", 0, tutteIa, tutteIv, tutteIc },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The previous case may have deleted lines, so the archives are emptied and refilled; the
        // fixed keys can then be used again.
        svuota(catalogo::ia);
        svuota(catalogo::iv);
        svuota(catalogo::ic);
        documentoDiProva();
        apri();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (c.trovate) risponditore.rispondi(vbYes);
        QRadioButton* opzioni[] = { finestra->Option1, finestra->Option2, finestra->Option3 };
        cerca(
            opzioni[c.opzione - 1], QString::fromLatin1(c.registro), QString::fromLatin1(c.numero));
        if (c.trovate) {
            EXPECT_EQ(risponditore.ultimo().prompt, domanda(c.trovate));
            EXPECT_EQ(risponditore.ultimo().stile, 292);
            EXPECT_EQ(risponditore.ultimo().titolo, u"Attenzione"_s);
            EXPECT_TRUE(finestra.isNull());
        } else {
            EXPECT_EQ(risponditore.ultimo().prompt, kNessuna);
            EXPECT_EQ(risponditore.ultimo().stile, 48);
            EXPECT_EQ(risponditore.ultimo().titolo, u"Attenzione"_s);
            // The last entry is the message itself, so the one before it must be the beep. value
            // gives an empty string for an index out of range, which fails the check without
            // stopping the program.
            EXPECT_EQ(risponditore.sequenza().value(risponditore.sequenza().size() - 2),
                RisponditoreProva::kBeep);
            EXPECT_FALSE(finestra.isNull());
        }
        EXPECT_EQ(righe<RecIa>(catalogo::ia), c.ia);
        EXPECT_EQ(righe<RecIv>(catalogo::iv), c.iv);
        EXPECT_EQ(righe<RecIc>(catalogo::ic), c.ic);
        // After a search that found nothing the window is still open, and the next apri would
        // overwrite the only pointer to it.
        delete finestra.data();
    }
    EXPECT_TRUE(SegnalazioniArchivio(risponditore).isEmpty());
}

TEST_F(AnnullamentoRegistroIva, NoDeletesNothing)
{
    acquisto(" 1", "1", "00012");
    acquisto(" 2", "1", "00013");
    apri();
    // Answering No keeps the window open as well as the lines, so the user can search again.
    risponditore.rispondi(vbNo);
    cerca(finestra->Option1, u"1"_s, u"12"_s);
    EXPECT_EQ(risponditore.ultimo().prompt, domanda(1));
    EXPECT_FALSE(finestra.isNull());
    EXPECT_EQ(righe<RecIa>(catalogo::ia), (QStringList { u" 1"_s, u" 2"_s }));
}

TEST_F(AnnullamentoRegistroIva, EmptyRegisterOrZeroNumberOnlyBeeps)
{
    acquisto(" 1", "1", "00012");
    apri();
    finestra->text2->setFocus(Qt::MouseFocusReason);
    // The register keeps its initial 1 and no number is typed. The click must give one beep, leave
    // the focus on the number and add no box to the opening notice.
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), finestra->text2);
    EXPECT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 1"_s });
}

TEST_F(AnnullamentoRegistroIva, LineAddedAfterTheCountStays)
{
    acquisto(" 1", "1", "00012");
    acquisto(" 2", "1", "00012");
    apri();
    risponditore.rispondi(vbYes);
    {
        AllaDomanda altro([] { acquisto(" 3", "1", "00012"); });
        cerca(finestra->Option1, u"1"_s, u"12"_s);
    }
    EXPECT_EQ(risponditore.ultimo().prompt, domanda(2));
    EXPECT_TRUE(finestra.isNull());
    EXPECT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 3"_s });
}

TEST_F(AnnullamentoRegistroIva, FailedDeletionLeavesEveryLine)
{
    acquisto(" 1", "1", "00012");
    acquisto(" 2", "1", "00012");
    apri();
    risponditore.rispondi(vbYes);
    // The fault is planted after the lines are written and the window opened, so that it meets the
    // deletion. Both lines must remain and the window stay open, although Yes was answered.
    vmx::prova::Fallisci(vmx::Chiamata::Delete, u"ia"_s, vmx::ERRORE_DISCO, 1);
    cerca(finestra->Option1, u"1"_s, u"12"_s);
    ASSERT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
    EXPECT_TRUE(SegnalazioniArchivio(risponditore).first().endsWith(u"/1914"_s))
        << SegnalazioniArchivio(risponditore).first().toStdString();
    EXPECT_FALSE(finestra.isNull());
    EXPECT_EQ(righe<RecIa>(catalogo::ia), (QStringList { u" 1"_s, u" 2"_s }));
}

TEST_F(AnnullamentoRegistroIva, FailedCountIsReportedAndDeletesNothing)
{
    acquisto(" 1", "1", "00012");
    acquisto(" 2", "1", "00012");
    apri();
    // Here the reading fails, before there is a count to ask about: the report ends in 1911
    // instead of 1914 and the question must not appear.
    vmx::prova::Fallisci(vmx::Chiamata::Get, u"ia"_s, vmx::ERRORE_DISCO, 1);
    cerca(finestra->Option1, u"1"_s, u"12"_s);
    ASSERT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
    EXPECT_TRUE(SegnalazioniArchivio(risponditore).first().endsWith(u"/1911"_s));
    EXPECT_FALSE(risponditore.testi().join(u"\n"_s).contains(u"Sono state trovate"_s));
    EXPECT_FALSE(finestra.isNull());
    EXPECT_EQ(righe<RecIa>(catalogo::ia), (QStringList { u" 1"_s, u" 2"_s }));
}

} // namespace

// The window is wider than its controls need, for its caption: the separator and the buttons
// still stand across it, as far as its right side.
TEST_F(AnnullamentoRegistroIva, SeparatoreEPulsantiFinoAlBordoDestro)
{
    // The window is opened from the menu, inside a main window local to the test, so finestra
    // stays null and TearDown has nothing to delete.
    MDIForm1 principale;
    mostraAttiva(&principale);
    menu::Clic(u"me16"_s);
    QMdiSubWindow* sotto = menu::Aperta(u"ANNRIVA"_s);
    ASSERT_NE(sotto, nullptr);
    mostraAttiva(&principale);
    auto* w = qobject_cast<ANNRIVA*>(sotto->widget());
    ASSERT_NE(w, nullptr);
    for (const QWidget* linea : { w->Line1, w->Line2 }) geometria::attraversa(w, linea);
    geometria::aDestra(w, w->Command2);
    // Strict comparisons: the first button must end before the second begins, and the frame must
    // end above the separator.
    EXPECT_LT(w->Command1->geometry().right(), w->Command2->geometry().left());
    EXPECT_LT(w->Frame1->geometry().bottom(), w->Line1->geometry().top());
}

// The register and number typed from the first field; Enter on "&Elimina" and on "&Annulla",
// each reached with Tab, presses neither: nothing asked, nothing deleted, the window open. Space
// on "&Elimina" asks, and No deletes nothing.
TEST_F(AnnullamentoRegistroIva, InvioNonPremeNessunPulsante)
{
    using namespace tastiera;
    acquisto(" 1", "1", "00012");
    apri();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    ASSERT_EQ(fuoco(), finestra->Option1);
    // Two steps from the first option pass through text1 and stop on text2, so the register keeps
    // its initial 1.
    tab(2);
    ASSERT_EQ(fuoco(), finestra->text2);
    EXPECT_EQ(finestra->text1->text(), u"1"_s);
    // The qualified name is needed: inside the fixture a plain scrivi finds the member that writes
    // archive lines, and the using directive does not change that.
    tastiera::scrivi(u"12"_s);
    EXPECT_EQ(invioSuiPulsanti(finestra, { finestra->Command1, finestra->Command2 }), 0);
    ASSERT_FALSE(finestra.isNull());
    // The sequence holds beeps as well as boxes, so a size of 1 means that nothing followed the
    // opening notice.
    EXPECT_EQ(risponditore.sequenza().size(), 1)
        << risponditore.sequenza().join(u"\n"_s).toStdString();
    EXPECT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 1"_s });

    // The focus was left on the second button, so one step back reaches the first.
    tasto(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(fuoco(), finestra->Command1);
    risponditore.rispondi(vbNo);
    tasto(Qt::Key_Space);
    EXPECT_EQ(risponditore.testi(),
        (QStringList {
            u"Vengono annullate le registrazioni solo nel registro iva"_s, domanda(1) }));
    ASSERT_FALSE(finestra.isNull());
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(righe<RecIa>(catalogo::ia), QStringList { u" 1"_s });
}
