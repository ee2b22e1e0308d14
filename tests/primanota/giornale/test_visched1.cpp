/*
 * Opens the account card window on one account and checks the journal lines it lists from a typed
 * start date, its four totals and what it refuses. The fixture stores two accounts; a test that
 * needs journal lines adds them before calling apri, which hands the account key to the window
 * through the global gChiaveConto. The date field is then driven by keystrokes, and leaving it
 * with Tab is what fills the list. Messages accumulate in risponditore, so a test can also prove
 * that nothing was reported.
 */
#include "primanota/giornale/visched1.h"

#include "giornale_prova.h"
#include "piattaforma/controlli/campi.h"
#include "shell/menu.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SchedaGiornale : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the accounts would be written on a setup that did not complete.
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), 1000000, 250000, 0);
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
    }

    // The key must be set before the window is shown. The checks are EXPECT because ASSERT cannot
    // be used in a function returning a value; a failed opening gives null, so callers assert the
    // result before using it.
    visched1* apri(const QString& chiave)
    {
        gChiaveConto = chiave;
        menu::MostraFinestra(QStringLiteral("visched1"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("visched1"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        auto* w = sotto ? qobject_cast<visched1*>(sotto->widget()) : nullptr;
        if (w) EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
        return w;
    }
    // Replaces the whole date: the old content is selected and deleted first, then the digits are
    // typed without separators, so "01032001" stands for 01/03/2001. The final Tab leaves the
    // field and triggers the check and the load.
    static void data(visched1* w, const QString& testo)
    {
        w->TEXT1->setFocus(Qt::TabFocusReason);
        w->TEXT1->selectAll();
        QTest::keyClick(w->TEXT1, Qt::Key_Backspace);
        QTest::keyClicks(w->TEXT1, testo);
        QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    }
    static QStringList righe(visched1* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }
    static QStringList valori(visched1* w)
    {
        return { w->Label8->text(), w->Label9->text(), w->Label10->text(), w->Label11->text() };
    }
    void movimento(const QString& datareg, const QString& chiave, double dare,
        const QString& descrizione = QStringLiteral("Movimento"))
    {
        RigaProva p;
        p.datareg = datareg;
        p.numreg = QString::number(numero + 1);
        p.conto = chiave;
        p.dare = dare;
        p.descrizione = descrizione;
        riga(p);
    }

    MDIForm1 principale;
};

} // namespace

TEST_F(SchedaGiornale, DalPrimoGennaioETotaliInArchivio)
{
    movimento(QStringLiteral("20010210"), QStringLiteral("00050"), 250000);
    // A line of the other account, inside the same period, which must not appear in the list.
    movimento(QStringLiteral("20010211"), QStringLiteral("00051"), 7);
    movimento(QStringLiteral("20010301"), QStringLiteral("00050"), 0, QStringLiteral("Zero"));
    visched1* w = apri(QStringLiteral("00050"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Scheda Contabile"));
    // The heading is as wide as a list line: 30 characters up to the description, 36 for the
    // description and 28 for the amounts make 94.
    EXPECT_EQ(w->Label3->text().size(), 94);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Banca Popolare"));
    // These are the amounts stored with the account, the last being 1,000,000 + 250,000 - 0. They
    // are not summed from the listed lines, so changing the start date must leave them alone.
    const QStringList totali { QStringLiteral("1.000.000"), QStringLiteral("250.000"),
        QStringLiteral("0"), QStringLiteral("1.250.000") };
    EXPECT_EQ(valori(w), totali);

    // The untouched field: from the first of January.
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/01/2001"));
    // A line with a zero amount is still listed, with its 28 amount characters blank.
    EXPECT_EQ(righe(w),
        QStringList({ QStringLiteral("10/02     12 05/01/2001       Movimento") + QString(27, u' ')
                + QStringLiteral("       250.000              "),
            QStringLiteral("01/03     12 05/01/2001       Zero") + QString(32, u' ')
                + QString(28, u' ') }));

    // From a later date: fewer lines, the same totals.
    data(w, QStringLiteral("01032001"));
    // The start date is included: the line of 01/03 stays and that of 10/02 drops out.
    EXPECT_EQ(w->List1->count(), 1);
    EXPECT_EQ(valori(w), totali);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(SchedaGiornale, AltroAnnoRifiutato)
{
    // A line that a load would list, so the empty list below shows that the refused date loaded
    // nothing.
    movimento(QStringLiteral("20010210"), QStringLiteral("00050"), 1);
    visched1* w = apri(QStringLiteral("00050"));
    ASSERT_NE(w, nullptr);
    data(w, QStringLiteral("01012002"));
    const QString rifiutata = QStringLiteral("La data inserita non è valida");
    EXPECT_EQ(risponditore.testi(), QStringList({ rifiutata }));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/01/2002"));
    EXPECT_EQ(w->List1->count(), 0);
    // Tab again refuses it again: the first of January, which the untouched field takes, does
    // not take its place.
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    EXPECT_EQ(risponditore.testi(), QStringList({ rifiutata, rifiutata }));
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("01/01/2002"));
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(SchedaGiornale, AlPiuCinquecentoRighe)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    movimento(QStringLiteral("20010101"), QStringLiteral("00050"), 1, QStringLiteral("Prima"));
    // Three lines a day: the last, i = 519, falls 173 days after the first of February, on 24
    // July, so all 520 stay within 2001 and exceed the limit of 500.
    for (int i = 0; i < 520; ++i)
        movimento(QDate(2001, 2, 1).addDays(i / 3).toString(QStringLiteral("yyyyMMdd")),
            QStringLiteral("00050"), 1, QStringLiteral("Riga %1").arg(i + 1));
    movimento(QStringLiteral("20010201"), QStringLiteral("00051"), 1);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    visched1* w = apri(QStringLiteral("00050"));
    ASSERT_NE(w, nullptr);
    // The line before the start date is read and passed over without being counted.
    data(w, QStringLiteral("01022001"));
    const QStringList r = righe(w);
    ASSERT_EQ(r.size(), 500);
    // The trailing space tells "Riga 1" from "Riga 10" or "Riga 100". Had the line of January been
    // counted towards the 500, the last one listed would be "Riga 499".
    EXPECT_TRUE(r.first().contains(QStringLiteral("Riga 1 ")));
    EXPECT_TRUE(r.last().contains(QStringLiteral("Riga 500 ")));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(SchedaGiornale, ContoIlleggibileCampiVuoti)
{
    visched1* w = apri(QStringLiteral("00099"));
    ASSERT_NE(w, nullptr);
    // The failed read is reported once and the window still opens, with its labels empty rather
    // than showing zeros.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  1096")));
    EXPECT_EQ(w->Label2->text(), QString());
    EXPECT_EQ(valori(w), QStringList({ QString(), QString(), QString(), QString() }));
}

TEST_F(SchedaGiornale, EscEVirgola)
{
    visched1* w = apri(QStringLiteral("00050"));
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->TEXT1, Qt::Key_Escape);
    // The closed window is destroyed through a deferred delete, which is flushed here because the
    // test does not return to an event loop; w must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu::Aperta(QStringLiteral("visched1")), nullptr);
}
