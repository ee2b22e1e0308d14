#include "archivio/APRIAZ.h"
#include "piattaforma/campi.h"
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/menu.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

namespace {

template <class R> QStringList chiavi(qint32 handle)
{
    QStringList out;
    R r;
    QString valore, chiave;
    VmxBOF(handle, 0);
    while (VmxGet(handle, 0, 2, QString(), valore, chiave, r) == 0) out << chiave;
    return out;
}

} // namespace

class PercorsoNuovaAzienda : public ProvaShell { };

// From a new installation: start-up, "Nuova azienda" from the menu, and the new company, with the
// year given, in the company choice.
TEST_F(PercorsoNuovaAzienda, LaNuovaAziendaSiSceglieConIlSuoPrimoAnno)
{
    MDIForm1 f;
    modali.quandoAperta([](QWidget* scelta) { QTest::keyClick(scelta, Qt::Key_Return); });
    f.MDIForm_Load();
    ASSERT_EQ(gCodAzienda, QStringLiteral("AB"));

    modali.quandoAperta([](QWidget* w) {
        auto* nuova = qobject_cast<APRIAZ*>(w);
        ASSERT_NE(nuova, nullptr);
        nuova->text5->selectAll();
        QTest::keyClicks(nuova->text5, QStringLiteral("2024"));
        nuova->text1->setFocus();
        QTest::keyClicks(nuova->text1, QStringLiteral("Nuova Ditta Srl"));
        QTest::keyClicks(nuova->text3, QStringLiteral("Bologna"));
        QTest::keyClick(nuova->text1, Qt::Key_Return);
        EXPECT_FALSE(nuova->isVisible());
    });
    menu::Voce(QStringLiteral("ma3"))->trigger();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB")) << "the company in use stays";
    EXPECT_EQ(f.Pannello(8), kProva);

    QStringList aziende, anni;
    modali.quandoAperta([&](QWidget* w) {
        auto* scelta = qobject_cast<SCELTA*>(w);
        ASSERT_NE(scelta, nullptr);
        for (int i = 0; i < scelta->Combo1->count(); ++i) aziende << scelta->Combo1->itemText(i);
        scelta->Combo1->setFocus();
        QTest::keyClick(scelta->Combo1, Qt::Key_End);
        for (int i = 0; i < scelta->Combo2->count(); ++i) anni << scelta->Combo2->itemText(i);
        scelta->Combo2->setFocus();
        QTest::keyClick(scelta->Combo2, Qt::Key_Home);
        QTest::keyClick(scelta, Qt::Key_Return);
    });
    menu::Voce(QStringLiteral("ma1"))->trigger();
    EXPECT_EQ(aziende, (QStringList { kAltra, kProva, QStringLiteral("Nuova Ditta Srl") }));
    EXPECT_EQ(anni, QStringList { QStringLiteral("2024") });
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();

    EXPECT_EQ(gCodAzienda, QStringLiteral("AD"));
    EXPECT_EQ(gAnnoLavoro, QStringLiteral("2024"));
    EXPECT_EQ(rDataz.ragsoc, QStringLiteral("Nuova Ditta Srl"));
    EXPECT_EQ(rDataz.citta, QStringLiteral("Bologna"));
    EXPECT_EQ(f.Pannello(8), QStringLiteral("Nuova Ditta Srl"));
    EXPECT_EQ(chiavi<RecPc>(hPc).size(), 22);
    EXPECT_EQ(chiavi<RecPr>(hPr).size(), 71);
    EXPECT_EQ(chiavi<RecCt>(hCt), QStringList { QStringLiteral("1") });
}
