#include "bilanci/STSCHED.h"
#include "bilanci/schede.h"
#include "bilanci/visched.h"
#include "piattaforma/controlli/campi.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/geometria.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SchedaVideo : public ProvaSchede {
protected:
    void SetUp() override
    {
        ProvaSchede::SetUp();
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), QStringLiteral("s"),
            1000000);
        conto(QStringLiteral("00051"), QStringLiteral("Bianchi Srl"), QStringLiteral("c"));
        conto(QStringLiteral("00052"), QStringLiteral("Verdi Snc"), QStringLiteral("f"));
        conto(QStringLiteral("00053"), QStringLiteral("Neri agente"), QStringLiteral("ag"));
    }
    void TearDown() override
    {
        ricerca::Imposta(QStringLiteral("ricerca6"), {});
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        ProvaSchede::TearDown();
    }

    visched* apri()
    {
        menu::Clic(QStringLiteral("mc1"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("visched"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        auto* w = qobject_cast<visched*>(sotto->widget());
        EXPECT_EQ(QApplication::focusWidget(), w->text2);
        return w;
    }
    // Types the account over what the field shows and leaves the field, then types the date
    // (nothing: the preset one) and leaves it.
    static void conto_(visched* w, const QString& descrizione)
    {
        w->text2->setFocus();
        QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->text2, descrizione);
        QTest::keyClick(w->text2, Qt::Key_Tab);
    }
    static void data(visched* w, const QString& giornoMese)
    {
        ASSERT_EQ(QApplication::focusWidget(), w->text1);
        QTest::keyClicks(w->text1, giornoMese);
        QTest::keyClick(w->text1, Qt::Key_Tab);
    }
    static QStringList righe(visched* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }
    static QStringList valori(visched* w)
    {
        return { w->Label8->text(), w->Label9->text(), w->Label10->text(), w->Label11->text() };
    }
};

} // namespace

TEST_F(SchedaVideo, LivelliAccettatiERifiutati)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    m.dare = 250000;
    movimento(QStringLiteral("00050"), m);
    const struct {
        const char* descrizione;
        bool accettato;
    } casi[] = {
        { "Banca Popolare", true },
        { "Bianchi Srl", true },
        { "Verdi Snc", true },
        { "Neri agente", true },
        { "Crediti", false }, // mastro
        { "Crediti clienti", false }, // conto
        { "Nessuno", false },
    };
    visched* w = apri();
    EXPECT_EQ(w->Label3->text().size(), 94);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.descrizione);
        const int beep = risponditore.beeps();
        conto_(w, QLatin1String(c.descrizione));
        EXPECT_EQ(risponditore.beeps(), beep + (c.accettato ? 0 : 1));
        EXPECT_TRUE(risponditore.boxes().isEmpty());
        if (c.accettato) {
            EXPECT_EQ(QApplication::focusWidget(), w->text1);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), w->text2);
            EXPECT_EQ(w->text2->text(), QLatin1String(c.descrizione));
        }
    }
    conto_(w, QStringLiteral("Banca Popolare"));
    EXPECT_EQ(valori(w),
        QStringList({ QStringLiteral("1.000.000"), QStringLiteral("250.000"), QStringLiteral("0"),
            QStringLiteral("1.250.000") }));
    // The preset date: the first day of the year.
    EXPECT_EQ(w->text1->Text(), QStringLiteral("__/__/2001"));
    data(w, QString());
    EXPECT_EQ(w->text1->Text(), QStringLiteral("01/01/2001"));
    EXPECT_EQ(righe(w),
        QStringList({ QStringLiteral("10/02     12 05/01/2001       Movimento") + QString(27, u' ')
            + QStringLiteral("       250.000              ") }));

    // Entering the account again empties everything.
    w->text2->setFocus();
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(valori(w), QStringList({ QString(), QString(), QString(), QString() }));
    EXPECT_EQ(w->List1->count(), 0);
}

// The card minimised and restored from its title bar, with the focus on the list it shows:
// nothing is emptied and the focus is back on the list. Going back to the date afterwards
// prepares it as ever.
TEST_F(SchedaVideo, RidottaAIconaERipristinataTieneLeRighe)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    m.dare = 250000;
    movimento(QStringLiteral("00050"), m);
    visched* w = apri();
    conto_(w, QStringLiteral("Banca Popolare"));
    data(w, QString());
    ASSERT_EQ(QApplication::focusWidget(), w->List1);
    const QStringList prima = righe(w);
    ASSERT_EQ(prima.size(), 1);
    const QStringList totali = valori(w);

    auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sotto, nullptr);
    geometria::clicSulTitolo(sotto, QStyle::SC_TitleBarMinButton);
    ASSERT_TRUE(sotto->isMinimized());
    geometria::clicSulTitolo(sotto, QStyle::SC_TitleBarNormalButton);
    ASSERT_FALSE(sotto->isMinimized());

    EXPECT_EQ(righe(w), prima);
    EXPECT_EQ(valori(w), totali);
    EXPECT_EQ(w->text2->text(), QStringLiteral("Banca Popolare"));
    EXPECT_EQ(w->text1->Text(), QStringLiteral("01/01/2001"));
    EXPECT_EQ(QApplication::focusWidget(), w->List1);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    QTest::keyClick(w->List1, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(SchedaVideo, AlPiuCinquecentoRighe)
{
    // Three lines a day from 1 March; one line before it.
    Movimento prima;
    prima.datareg = QStringLiteral("20010215");
    movimento(QStringLiteral("00051"), prima, false);
    molti(QStringLiteral("00051"), QDate(2001, 3, 1), 600);
    Movimento altro;
    altro.datareg = QStringLiteral("20010301");
    movimento(QStringLiteral("00052"), altro, false);

    visched* w = apri();
    conto_(w, QStringLiteral("Bianchi Srl"));
    data(w, QStringLiteral("0103"));
    // The line on the start date is not counted; the other two of that day are.
    QStringList r = righe(w);
    ASSERT_EQ(r.size(), 501);
    EXPECT_TRUE(r[0].contains(QStringLiteral("Riga 1 ")));
    EXPECT_TRUE(r[1].contains(QStringLiteral("Riga 2 ")));
    EXPECT_TRUE(r[2].contains(QStringLiteral("Riga 3 ")));
    EXPECT_TRUE(r[500].contains(QStringLiteral("Riga 501 ")));

    conto_(w, QStringLiteral("Bianchi Srl"));
    data(w, QStringLiteral("2002"));
    r = righe(w);
    ASSERT_EQ(r.size(), 500);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("01/03")));
    EXPECT_TRUE(r[0].contains(QStringLiteral("Riga 1 ")));

    // From a later day the lines before it are passed over.
    conto_(w, QStringLiteral("Bianchi Srl"));
    data(w, QStringLiteral("0207"));
    r = righe(w);
    ASSERT_EQ(r.size(), 600 - 3 * 123);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("02/07")));
    EXPECT_TRUE(r.last().contains(QStringLiteral("Riga 600 ")));
}

TEST_F(SchedaVideo, DataNonValida)
{
    visched* w = apri();
    conto_(w, QStringLiteral("Banca Popolare"));
    data(w, QStringLiteral("3102"));
    EXPECT_EQ(
        risponditore.testi(), QStringList({ QStringLiteral("La data inserita non è valida") }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(w->text1->Text(), QStringLiteral("31/02/2001"));
}

TEST_F(SchedaVideo, NienteSenzaUnaRicercaAccettata)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    movimento(QStringLiteral("00050"), m, false);
    gChiaveLetta = QStringLiteral("00050");
    visched* w = apri();
    QTest::keyClick(w->text2, Qt::Key_Tab);
    data(w, QString());
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(SchedaVideo, UnaRicercaAltroveNonCambiaLElenco)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    m.descrizione = QStringLiteral("Della banca");
    movimento(QStringLiteral("00050"), m, false);
    m.descrizione = QStringLiteral("Del cliente");
    movimento(QStringLiteral("00051"), m, false);

    visched* w = apri();
    conto_(w, QStringLiteral("Banca Popolare"));
    data(w, QString());
    ASSERT_EQ(w->List1->count(), 1);

    menu::Clic(QStringLiteral("mc2"));
    auto* s = qobject_cast<STSCHED*>(menu::Aperta(QStringLiteral("STSCHED"))->widget());
    s->text1->setFocus();
    QTest::keyClicks(s->text1, QStringLiteral("Bianchi Srl"));
    QTest::keyClick(s->text1, Qt::Key_Tab);
    EXPECT_EQ(gChiaveLetta, QStringLiteral("00051"));

    menu::Aperta(QStringLiteral("visched"))->setFocus();
    w->text1->setFocus();
    EXPECT_EQ(w->List1->count(), 0);
    data(w, QString());
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_TRUE(w->List1->item(0)->text().contains(QStringLiteral("Della banca")));
}

TEST_F(SchedaVideo, F5PoiEscEF9)
{
    RicercheProva ricerche { "ricerca6", "RICERCAF" };
    const auto sceglie = [&](const QString& scelta) { ricerche.sceglie(scelta); };

    visched* w = apri();
    QTest::keyClicks(w->text2, QStringLiteral("Ban"));
    sceglie(QString());
    QTest::keyClick(w->text2, Qt::Key_F5);
    mostraAttiva(&principale);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(gChiaveRicerca, QStringLiteral("Ban"));
    EXPECT_EQ(w->text2->text(), QString());
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_EQ(w->Label8->text(), QString());

    // F9 hands back the padded description and the number.
    w->text2->setFocus();
    sceglie(QStringLiteral("Banca Popolare").leftJustified(40) + QStringLiteral("00050"));
    QTest::keyClick(w->text2, Qt::Key_F9);
    mostraAttiva(&principale);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_EQ(w->Label8->text(), QStringLiteral("1.000.000"));
    EXPECT_EQ(ricerche.modali.finestre(),
        QStringList({ QStringLiteral("ricerca6"), QStringLiteral("RICERCAF") }));

    // After a search, entering the field keeps what it holds.
    w->text2->setFocus();
    EXPECT_EQ(w->Label8->text(), QStringLiteral("1.000.000"));
    EXPECT_FALSE(w->text2->text().isEmpty());
}

TEST_F(SchedaVideo, EscChiudeLaFinestra)
{
    QPointer<visched> w = apri();
    QTest::keyClick(w->text2, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(principale.Pannello(2), QString());
}

// A customer listed, then a conto typed in "Sottoconto:" and left for another window of the main
// window: coming back with a click straight into "Dalla data:" checks the account first. The
// refusal beeps once and puts the focus back in "Sottoconto:", which keeps the refused name, and
// the customer's lines are never shown beside it, neither then nor after a Tab, which refuses it
// again. Whether the customer was typed or picked with F5 (which keeps the field's text when it is
// entered again) makes no difference.
TEST_F(SchedaVideo, UnContoRifiutatoAltroveNonElencaIlClientePrecedente)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    m.descrizione = QStringLiteral("Del cliente");
    movimento(QStringLiteral("00051"), m);
    const QString rifiutato = QStringLiteral("Crediti clienti");

    for (const bool conF5 : { false, true }) {
        SCOPED_TRACE(conF5 ? "customer picked with F5" : "customer typed");
        RicercheProva ricerche { "ricerca6" };
        visched* w = apri();
        if (conF5) {
            ricerche.sceglie(QStringLiteral("Bianchi Srl"));
            QTest::keyClick(w->text2, Qt::Key_F5);
            mostraAttiva(&principale);
            QTest::keyClick(w->text2, Qt::Key_Tab);
        } else {
            conto_(w, QStringLiteral("Bianchi Srl"));
        }
        data(w, QString());
        ASSERT_EQ(righe(w).size(), 1);
        ASSERT_TRUE(righe(w).first().contains(QStringLiteral("Del cliente")));

        menu::Clic(QStringLiteral("mc2"));
        auto* stampa = qobject_cast<STSCHED*>(menu::Aperta(QStringLiteral("STSCHED"))->widget());
        ASSERT_NE(stampa, nullptr);
        principale.area()->setActiveSubWindow(menu::Aperta(QStringLiteral("visched")));
        mostraAttiva(&principale);

        QTest::mouseClick(w->text2, Qt::LeftButton, {}, QPoint(4, w->text2->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), w->text2);
        QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->text2, rifiutato);
        RisponditoreProva box;
        QTest::mouseClick(
            stampa->text3, Qt::LeftButton, {}, QPoint(4, stampa->text3->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), stampa->text3);
        EXPECT_TRUE(box.sequenza().isEmpty());

        QTest::mouseClick(w->text1, Qt::LeftButton, {}, QPoint(4, w->text1->height() / 2));
        EXPECT_EQ(box.sequenza(), QStringList { RisponditoreProva::kBeep });
        EXPECT_EQ(QApplication::focusWidget(), w->text2);
        EXPECT_EQ(w->text2->text(), rifiutato);
        EXPECT_EQ(w->List1->count(), 0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w->List1->count(), 0);
        // Still refused: the Tab beeps again and stays.
        EXPECT_EQ(box.beeps(), 2);
        EXPECT_EQ(QApplication::focusWidget(), w->text2);
        EXPECT_EQ(w->text2->text(), rifiutato);
        EXPECT_TRUE(box.boxes().isEmpty());
        principale.area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A customer listed, then a conto refused in "Sottoconto:" with Tab: whatever way the user goes on
// to "Dalla data:" and leaves it, no line is listed beside a field that names no account.
TEST_F(SchedaVideo, UnContoRifiutatoNonLasciaElencareIlContoDiPrima)
{
    Movimento m;
    m.datareg = QStringLiteral("20010210");
    m.descrizione = QStringLiteral("Del cliente");
    movimento(QStringLiteral("00051"), m);

    visched* w = apri();
    conto_(w, QStringLiteral("Bianchi Srl"));
    data(w, QString());
    ASSERT_EQ(righe(w).size(), 1);

    w->text2->setFocus();
    QTest::keyClicks(w->text2, QStringLiteral("Crediti clienti"));
    const int beep = risponditore.beeps();
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), beep + 1);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(w->text2->text(), QStringLiteral("Crediti clienti"));

    // Tab again refuses the name again; on with the field emptied, then the date typed and left.
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(risponditore.beeps(), beep + 2);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    QTest::keyClick(w->text2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->text2, Qt::Key_Backspace);
    QTest::keyClick(w->text2, Qt::Key_Tab);
    data(w, QStringLiteral("0101"));
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(valori(w), QStringList({ QString(), QString(), QString(), QString() }));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}
