#include "bilanci/BIL.h"
#include "bilanci/STEC.h"
#include "bilanci/STSCHED.h"
#include "bilanci/schede.h"
#include "bilanci/vec.h"
#include "bilanci/visched.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "shell/menu.h"
#include "support/annorovinato.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kLettura = QStringLiteral("lettura dati/mov. contabili/");

// The windows of the reports that read the journal, as the user opens them.
class StampeDalGiornale : public ProvaSchede {
protected:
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
    // The card of the account described (empty: of every sub-account) from `dal` to `al`
    // ("ddmm"), straight to the printer or in the preview; then the window is closed.
    void schede(const QString& conto, const QString& dal, const QString& al, bool anteprima)
    {
        QPointer<STSCHED> w = apri<STSCHED>("mc2", "STSCHED");
        ASSERT_TRUE(w);
        if (!conto.isEmpty()) {
            w->text1->setFocus();
            QTest::keyClicks(w->text1, conto);
        } else {
            QTest::mouseClick(w->Option2, Qt::LeftButton);
        }
        w->text2->setFocus();
        QTest::keyClicks(w->text2, dal);
        QTest::keyClick(w->text2, Qt::Key_Tab);
        QTest::keyClicks(w->text3, al);
        QTest::keyClick(w->text3, Qt::Key_Tab);
        scegli(w->Check2, anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
    }
    // The history statement of the party described; then the window is closed.
    void estratto(const QString& parte, bool anteprima)
    {
        QPointer<STEC> w = apri<STEC>("mc5", "STEC");
        ASSERT_TRUE(w);
        w->text1->setFocus();
        QTest::keyClicks(w->text1, parte);
        QTest::mouseClick(w->Option2, Qt::LeftButton);
        scegli(w->Check2, anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
    }
};

// 300 journal lines between a customer and the bank, one page of their records damaged.
class BilanciRovinati : public StampeDalGiornale {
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
};

// A customer with three journal lines and a supplier after it with hundreds, saved by the
// registration writer; on the journal's account-and-date index and on its partita index, one
// leaf page that holds only the supplier's lines is damaged.
class RigheDiAltriRovinate : public StampeDalGiornale {
protected:
    void SetUp() override
    {
        ProvaSchede::SetUp();
        if (HasFatalFailure()) return;
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), QStringLiteral("s"));
        conto(QStringLiteral("00051"), QStringLiteral("Bianchi Luigi spa"), QStringLiteral("c"));
        conto(QStringLiteral("00052"), QStringLiteral("Verdi Forniture"), QStringLiteral("f"));
        RegistraGiroconti(3, QStringLiteral("Bianchi Luigi spa"), QStringLiteral("Banca Popolare"));
        RegistraGiroconti(600, QStringLiteral("Banca Popolare"), QStringLiteral("Verdi Forniture"));
        if (HasFatalFailure()) return;
        const QString file = nomeArchivio(catalogo::mc) + QStringLiteral(".isd");
        const auto diVerdi = [](const QString& v) { return v.startsWith(QLatin1String("00052")); };
        for (const char* albero : { "ix11", "ix10" })
            ASSERT_FALSE(RovinaFogliaDi(file, QLatin1String(albero), diVerdi).isEmpty());
        EXPECT_TRUE(EseguiSql(file, "PRAGMA user_version=1"));
    }

    // The lines of a journal movement among texts, as the report shows them.
    static QStringList giroconti(const QStringList& testi)
    {
        QStringList trovati;
        static const QRegularExpression giroconto(QStringLiteral("Giroconto [0-9]+"));
        for (const QString& t : testi) {
            const QRegularExpressionMatch m = giroconto.match(t);
            if (m.hasMatch()) trovati << m.captured();
        }
        return trovati;
    }
    // What the direct print of a report put in a PDF, the file removed afterwards.
    QStringList stampato()
    {
        QStringList testi;
        for (const QString& f : casa.pdf()) {
            const QString file = casa.percorso() + QLatin1Char('/') + f;
            for (const QString& pagina : paginePdf(file)) testi << pagina.split(QLatin1Char('\n'));
            QFile::remove(file);
        }
        return testi;
    }
    static QStringList elenco(const QListWidget* lista)
    {
        QStringList testi;
        for (int i = 0; i < lista->count(); ++i) testi << lista->item(i)->text();
        return testi;
    }
};

} // namespace

// The prints that read the journal stop at the damaged page, in the preview or straight to the
// printer: the failed read is told, and nothing of the print is printed or shown.
TEST_F(BilanciRovinati, LeStampeDalGiornaleNonEscono)
{
    // The card of the bank, or the cards of every sub-account, of the whole year.
    const auto schedeFino = [this](bool una) {
        return [this, una](bool anteprima) {
            schede(una ? QStringLiteral("Banca Popolare") : QString(), QStringLiteral("0101"),
                QStringLiteral("1506"), anteprima);
        };
    };
    const auto estrattoStorico
        = [this](bool anteprima) { estratto(QStringLiteral("Bianchi Srl"), anteprima); };
    const StampaRovinata casi[] = {
        { "scheda di un conto", schedeFino(true), kLettura + QStringLiteral("3150") },
        { "schede dei sottoconti", schedeFino(false), kLettura + QStringLiteral("3150") },
        { "bilancio dai movimenti", bilancio(true), kLettura + QStringLiteral("3148") },
        { "estratto conto storico", estrattoStorico, kLettura + QStringLiteral("3152") },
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

// A report of one account reads that account's lines alone: a damaged page that holds only
// another account's lines stops neither the card nor the statement of this one, on paper or on
// the screen, while the other account's own card or statement tells the failed read once and
// shows nothing.
TEST_F(RigheDiAltriRovinate, UnaSchedaOUnEstrattoLeggeSoloLeRigheDelConto)
{
    const auto schedaStampata = [this](const QString& parte) {
        schede(parte, QStringLiteral("0101"), QStringLiteral("3112"), false);
        return stampato();
    };
    const auto estrattoStampato = [this](const QString& parte) {
        estratto(parte, false);
        return stampato();
    };
    const auto estrattoAVideo = [this](const QString& parte) {
        vec* w = apri<vec>("mc3", "vec");
        EXPECT_NE(w, nullptr);
        if (!w) return QStringList();
        QTest::mouseClick(w->Option2, Qt::LeftButton);
        w->text1->setFocus();
        QTest::keyClicks(w->text1, parte);
        QTest::keyClick(w->text1, Qt::Key_Tab);
        const QStringList testi = elenco(w->List1);
        ChiudiFinestra(w);
        return testi;
    };
    const auto schedaDal = [this](const QString& parte, const QString& dal) {
        visched* w = apri<visched>("mc1", "visched");
        EXPECT_NE(w, nullptr);
        if (!w) return QStringList();
        w->text2->setFocus();
        QTest::keyClicks(w->text2, parte);
        QTest::keyClick(w->text2, Qt::Key_Tab);
        QTest::keyClicks(w->text1, dal);
        QTest::keyClick(w->text1, Qt::Key_Tab);
        const QStringList testi = elenco(w->List1);
        ChiudiFinestra(w);
        return testi;
    };
    const auto schedaAVideo
        = [&](const QString& parte) { return schedaDal(parte, QStringLiteral("0101")); };
    const struct {
        const char* nome;
        std::function<QStringList(const QString&)> mostra;
        QString segnalazione;
    } casi[] = {
        { "scheda stampata", schedaStampata, kLettura + QStringLiteral("3150") },
        { "estratto conto stampato", estrattoStampato, kLettura + QStringLiteral("3152") },
        { "estratto conto a video", estrattoAVideo, kLettura + QStringLiteral("3153") },
        { "scheda a video", schedaAVideo, kLettura + QStringLiteral("2242") },
    };
    const QStringList bianchi = { QStringLiteral("Giroconto 1"), QStringLiteral("Giroconto 2"),
        QStringLiteral("Giroconto 3") };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        {
            RisponditoreProva r;
            EXPECT_EQ(giroconti(c.mostra(QStringLiteral("Bianchi Luigi spa"))), bianchi);
            EXPECT_TRUE(r.testi().isEmpty()) << righe(r.testi());
        }
        {
            RisponditoreProva r;
            EXPECT_EQ(c.mostra(QStringLiteral("Verdi Forniture")), QStringList());
            EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
            EXPECT_EQ(r.testi().size(), 2) << righe(r.testi());
        }
    }

    // The card on the screen reads ahead of the lines it lists: the bank's last lines, which come
    // just before the customer's and the supplier's, are all listed.
    int dalNove = 0;
    for (int n = 1; n <= 600; ++n)
        if (QDate(2001, 1, 2).addDays(n % 150) >= QDate(2001, 5, 9)) ++dalNove;
    RisponditoreProva r;
    EXPECT_EQ(giroconti(schedaDal(QStringLiteral("Banca Popolare"), QStringLiteral("0905"))).size(),
        dalNove);
    EXPECT_TRUE(r.testi().isEmpty()) << righe(r.testi());
}
