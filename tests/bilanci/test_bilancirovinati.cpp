#include "bilanci/BIL.h"
#include "bilanci/STEC.h"
#include "bilanci/STSCHED.h"
#include "bilanci/schede.h"
#include "bilanci/vec.h"
#include "piattaforma/campi.h"
#include "shell/menu.h"
#include "support/annorovinato.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kLettura = QStringLiteral("lettura dati/mov. contabili/");

// 300 journal lines between a customer and the bank, one page of their records damaged.
class BilanciRovinati : public ProvaSchede {
protected:
    void SetUp() override
    {
        ProvaSchede::SetUp();
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), QStringLiteral("s"));
        conto(QStringLiteral("00051"), QStringLiteral("Bianchi Srl"), QStringLiteral("c"));
        RegistraGiroconti(150, QStringLiteral("Bianchi Srl"), QStringLiteral("Banca Popolare"));
        if (HasFatalFailure()) return;
        ASSERT_GT(RovinaArchivio(catalogo::mc), 0);
    }

    template <class W> W* apri(const char* voce, const char* nome)
    {
        menu::Clic(QString::fromLatin1(voce));
        QMdiSubWindow* sotto = menu::Aperta(QString::fromLatin1(nome));
        EXPECT_NE(sotto, nullptr);
        if (!sotto) return nullptr;
        mostraAttiva(&principale);
        return qobject_cast<W*>(sotto->widget());
    }
    static void scegli(QAbstractButton* casella, bool spuntata)
    {
        if (casella->isChecked() != spuntata) QTest::mouseClick(casella, Qt::LeftButton);
    }
    // The balance sheet from the journal lines or from the chart's balances.
    std::function<void(bool)> bilancio(bool movimenti)
    {
        return [this, movimenti](bool anteprima) {
            QPointer<BIL> w = BIL::Apri();
            ASSERT_TRUE(w);
            mostraAttiva(&principale);
            QTest::mouseClick(movimenti ? w->Option2 : w->Option1, Qt::LeftButton);
            scegli(w->Check2, anteprima);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        };
    }
};

} // namespace

// The prints that read the journal stop at the damaged page, in the preview or straight to the
// printer: the failed read is told, and nothing of the print is printed or shown.
TEST_F(BilanciRovinati, LeStampeDalGiornaleNonEscono)
{
    // The card of the bank, or the cards of every sub-account, of the whole year.
    const auto schede = [this](bool una) {
        return [this, una](bool anteprima) {
            QPointer<STSCHED> w = apri<STSCHED>("mc2", "STSCHED");
            ASSERT_TRUE(w);
            if (una) {
                w->text1->setFocus();
                QTest::keyClicks(w->text1, QStringLiteral("Banca Popolare"));
            } else {
                QTest::mouseClick(w->Option2, Qt::LeftButton);
            }
            w->text2->setFocus();
            QTest::keyClicks(w->text2, QStringLiteral("0101"));
            QTest::keyClick(w->text2, Qt::Key_Tab);
            QTest::keyClicks(w->text3, QStringLiteral("1506"));
            QTest::keyClick(w->text3, Qt::Key_Tab);
            scegli(w->Check2, anteprima);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
        };
    };
    const auto estratto = [this](bool anteprima) {
        QPointer<STEC> w = apri<STEC>("mc5", "STEC");
        ASSERT_TRUE(w);
        w->text1->setFocus();
        QTest::keyClicks(w->text1, QStringLiteral("Bianchi Srl"));
        QTest::mouseClick(w->Option2, Qt::LeftButton);
        scegli(w->Check2, anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
    };
    const StampaRovinata casi[] = {
        { "scheda di un conto", schede(true), kLettura + QStringLiteral("3150") },
        { "schede dei sottoconti", schede(false), kLettura + QStringLiteral("3150") },
        { "bilancio dai movimenti", bilancio(true), kLettura + QStringLiteral("3148") },
        { "estratto conto storico", estratto, kLettura + QStringLiteral("3152") },
    };
    for (const StampaRovinata& c : casi) NessunaStampaEsce(c, casa);
}

// The chart held by another workstation longer than the program waits: the balance sheet from the
// chart tells the failed read of the customers' conto once and prints nothing, so no page goes out
// without "Crediti clienti" and with a result made of what could be read.
TEST_F(BilanciRovinati, IlBilancioDalPianoTenutoNonEsce)
{
    vmx::prova::AttesaOccupato(100);
    Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
    NessunaStampaEsce(
        { "bilancio dal piano", bilancio(false), QStringLiteral("lettura dati/piano conti/1028") },
        casa);
    altra.lascia();
    vmx::prova::Azzera();
}

// The statement on the screen lists nothing of a party whose lines cannot all be read.
TEST_F(BilanciRovinati, LEstrattoAVideoRestaVuoto)
{
    vec* w = apri<vec>("mc3", "vec");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Bianchi Srl"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList { kLettura + QStringLiteral("3153") });
    EXPECT_EQ(w->List1->count(), 0);
}
