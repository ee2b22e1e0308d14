/*
 * Fills rows of the VAT table, deletes one, and checks how the vistiva window shows them: rates
 * with a decimal comma, a mark for some rows, blanks for a row without a code or one that cannot
 * be read.
 */
#include "conti/ivaprova.h"
#include "conti/vistiva.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class VediTabellaIva : public TabellaIvaProva { };

} // namespace

TEST_F(VediTabellaIva, MostraLeRigheConUnCodice)
{
    riga(0, { "20", 20, 0, "Ordinaria" });
    // 4.5 must appear as 4,5, and the 100 gives the X; the 50 of row 3 does not.
    riga(1, { "4", 4.5, 100, "Agricola" });
    riga(2, { "", 10, 100, "Senza codice" });
    riga(3, { "50", 0.5, 50, "Metà" });
    ASSERT_EQ(VmxDelete(hCiva, tabellaiva::Chiave(4)), 0);
    QPointer<vistiva> w = new vistiva;
    mostraAttiva(w);
    struct Attesa {
        const char* codice;
        const char* aliquota;
        bool x;
        const char* descrizione;
    };
    const Attesa attese[] = {
        { "20", "20", false, "Ordinaria" }, { "4", "4,5", true, "Agricola" }, { "", "", false, "" },
        { "50", "0,5", false, "Metà" },
        { "", "", false, "" }, // its read failed: not the row before it
    };
    for (int n = 0; n < int(std::size(attese)); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(w->Label1[n]->text(), QString::fromUtf8(attese[n].codice));
        EXPECT_EQ(w->Label2[n]->text(), QString::fromUtf8(attese[n].aliquota));
        EXPECT_EQ(w->Label3[n]->isVisible(), attese[n].x);
        // The X text is there in hidden rows too; only visibility tells them apart, which needs
        // the window to be shown already.
        EXPECT_EQ(w->Label3[n]->text(), QStringLiteral("X"));
        EXPECT_EQ(w->Label4[n]->text(), QString::fromUtf8(attese[n].descrizione));
    }
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("118")));

    QTest::keyClick(w, Qt::Key_A);
    EXPECT_FALSE(w.isNull());
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
