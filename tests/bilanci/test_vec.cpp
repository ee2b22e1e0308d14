#include "bilanci/vec.h"

#include "bilanci/estratti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/ricerca.h"
#include "support/risponditore.h"
#include "support/tenuta.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EstrattoVideo : public ProvaEstratti {
protected:
    void TearDown() override
    {
        ricerca::Imposta(QStringLiteral("ricerca7"), {});
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        ProvaEstratti::TearDown();
    }

    vec* apri()
    {
        menu::Clic(QStringLiteral("mc3"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("vec"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        return qobject_cast<vec*>(sotto->widget());
    }
    // Chooses the mode, types the party over what the field shows and leaves the field.
    static void estratto(vec* w, bool storico, const QString& parte)
    {
        (storico ? w->Option2 : w->Option1)->setChecked(true);
        w->text1->setFocus();
        QTest::keyClick(w->text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->text1, parte);
        QTest::keyClick(w->text1, Qt::Key_Tab);
    }
    static QStringList righe(vec* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }
};

const QString kSeparatore = QStringLiteral(" ");

} // namespace

TEST_F(EstrattoVideo, SiApreDalMenuEDallaBarra)
{
    vec* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estratto Conto"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->Option1);
    EXPECT_EQ(w->Label1->text().size(), 83);
    EXPECT_EQ(w->Label1->text(),
        QStringLiteral(" N.doc. Data doc.   Descrizione movimento                        Dare  "
                       "       Avere"));
    ChiudiFinestra(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu::Voce(QStringLiteral("p7"))->trigger();
    EXPECT_NE(menu::Aperta(QStringLiteral("vec")), nullptr);
}

// Open items and history of one fixture: a settled partita only in the history, a partly paid
// one and a credit note in its invoice's partita shown whole, each after a blank line; the
// stored balance beside both; the supplier's last partita, last in the index, shown.
TEST_F(EstrattoVideo, PartiteAperteEStorico)
{
    partiteProva();
    const struct {
        const char* parte;
        bool storico;
        QStringList righe;
        const char* saldo;
    } casi[] = {
        { "Bianchi Srl", false,
            QStringList { kSeparatore } + partitaAcconto() + QStringList { kSeparatore }
                + partitaNota(),
            "507.000" },
        { "Bianchi Srl", true,
            QStringList { kSeparatore } + partitaSaldata() + QStringList { kSeparatore }
                + partitaAcconto() + QStringList { kSeparatore } + partitaNota(),
            "507.000" },
        { "Verdi Snc", false,
            { kSeparatore, linea(10, "20/01/2001", "Fattura fornitore", "", "800.000"),
                linea(10, "20/01/2001", "Pagamento parziale", "300.000", ""), kSeparatore,
                linea(11, "01/04/2001", "Fattura fornitore", "", "50.000") },
            "-700.000" },
        { "Neri agente", false, {}, "0" },
        { "Neri agente", true, {}, "0" },
    };
    vec* w = apri();
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.parte) + (c.storico ? " storico" : " aperte"));
        estratto(w, c.storico, QString::fromUtf8(c.parte));
        EXPECT_EQ(righe(w), c.righe);
        EXPECT_EQ(w->Label5->text(), QLatin1String(c.saldo));
        EXPECT_EQ(QApplication::focusWidget(), w->List1);
        // Entering the field again empties it, the balance and the list.
        w->text1->setFocus();
        EXPECT_EQ(w->text1->text(), QString());
        EXPECT_EQ(w->Label5->text(), QString());
        EXPECT_EQ(w->List1->count(), 0);
    }
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// Sub-accounts, conti, mastri and unknown names are refused with a beep, the focus back in the
// field, which still shows the name typed.
TEST_F(EstrattoVideo, SoloClientiFornitoriEAgenti)
{
    partiteProva();
    vec* w = apri();
    for (const char* parte : { "Banca Popolare", "Crediti clienti", "Nessuno" }) {
        SCOPED_TRACE(parte);
        const int beep = risponditore.beeps();
        estratto(w, true, QString::fromUtf8(parte));
        EXPECT_EQ(risponditore.beeps(), beep + 1);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        EXPECT_EQ(w->text1->text(), QString::fromUtf8(parte));
        EXPECT_EQ(w->List1->count(), 0);
        EXPECT_EQ(w->Label5->text(), QString());
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The chart held by another workstation longer than the program waits: the party typed cannot
// be read, which is told once and is not taken for a party the chart does not hold; nothing is
// listed and the field waits for the party again.
TEST_F(EstrattoVideo, UnPianoTenutoNonElencaNulla)
{
    partiteProva();
    vec* w = apri();
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        estratto(w, true, QStringLiteral("Bianchi Srl"));
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/piano conti/3260") });
    EXPECT_EQ(risponditore.beeps(), 1) << "the report's beep, not a refusal's after it";
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->Label5->text(), QString());
}

// 500 open partitas of two lines each: the history shows the 1000 lines read; the open items
// the partitas completed within the 1000 reads, never the one whose last line was the 1000th.
TEST_F(EstrattoVideo, AlPiuMilleLetture)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int p = 1; p <= 500; ++p) {
        const QByteArray numdoc = QByteArray::number(p).rightJustified(6, '0');
        for (int i = 0; i < 2; ++i) {
            Movimento m;
            m.datareg = QStringLiteral("20010301");
            m.numdoc = QLatin1String(numdoc);
            m.datadoc = QStringLiteral("20010301");
            m.dare = i == 0 ? 1000 : 0;
            m.avere = i == 0 ? 0 : 400;
            m.partita = QStringLiteral("00051") + m.datadoc + m.numdoc;
            movimento(QStringLiteral("00051"), m, false);
        }
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    vec* w = apri();
    estratto(w, true, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w->List1->count(), 1500);
    estratto(w, false, QStringLiteral("Bianchi Srl"));
    ASSERT_EQ(w->List1->count(), 499 * 3);
    EXPECT_EQ(w->List1->item(1497 - 2)->text(), linea(499, "01/03/2001", "Movimento", "1.000", ""));

    // A line more changes nothing: the reads stop at the 1000th.
    Movimento m;
    m.datareg = QStringLiteral("20010302");
    m.dare = 1;
    m.partita = QStringLiteral("0005120010302000999");
    movimento(QStringLiteral("00051"), m, false);
    estratto(w, true, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w->List1->count(), 1500);
    estratto(w, false, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w->List1->count(), 499 * 3);
}

// F5 hands the text to the customers' and suppliers' search, F9 opens the most-used accounts
// and the whole chosen line is found by its description; after either, entering the field keeps
// its text and the balance.
TEST_F(EstrattoVideo, RicercheF5EF9)
{
    partiteProva();
    RicercheProva ricerche { "ricerca7", "RICERCAF" };
    const auto sceglie = [&](const QString& scelta) { ricerche.sceglie(scelta); };
    vec* w = apri();
    w->text1->setFocus();
    QTest::keyClicks(w->text1, QStringLiteral("Ver"));
    sceglie(QStringLiteral("Verdi Snc"));
    QTest::keyClick(w->text1, Qt::Key_F5);
    mostraAttiva(&principale);
    ASSERT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(gChiaveRicerca, QStringLiteral("Ver"));
    EXPECT_EQ(w->text1->text(), QStringLiteral("Verdi Snc"));
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("-700.000"));
    EXPECT_EQ(w->List1->count(), 5);
    w->text1->setFocus();
    EXPECT_EQ(w->text1->text(), QStringLiteral("Verdi Snc"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("-700.000"));
    EXPECT_EQ(w->List1->count(), 0);

    w->text1->clear();
    sceglie(QStringLiteral("Bianchi Srl").leftJustified(40) + QStringLiteral("00051"));
    QTest::keyClick(w->text1, Qt::Key_F9);
    mostraAttiva(&principale);
    QTest::keyClick(w->text1, Qt::Key_Tab);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("507.000"));
    EXPECT_EQ(w->List1->count(), 6);
    EXPECT_EQ(ricerche.modali.finestre(),
        QStringList({ QStringLiteral("ricerca7"), QStringLiteral("RICERCAF") }));
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_F(EstrattoVideo, EscChiude)
{
    QPointer<vec> w = apri();
    QTest::keyClick(w->Option1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
