#include "bilanci/STEC.h"

#include "bilanci/estratti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/menu.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString R = QString(87, QChar(0xAF));
const QString kSeparatore = QStringLiteral(" ");

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QStringList intestazione(const QString& parte, int pagina = 1)
{
    return { R,
        QStringLiteral("Data: 15/06/2001") + sp(20) + QStringLiteral("ESTRATTO CONTO  ") + sp(26)
            + QStringLiteral("Pag. ") + QString::number(pagina),
        QStringLiteral("Azienda di prova"), parte, R,
        QStringLiteral("  N. e data doc.   Descrizione movimento                         Dare     "
                       "    Avere"),
        kSeparatore };
}

QStringList chiusura(const char* iniziale, const char* dare, const char* avere, const char* finale)
{
    const auto riga = [](const char* etichetta, const char* importo) {
        return QLatin1String(etichetta) + QString::fromLatin1(importo).rightJustified(15);
    };
    return { R, riga("Saldo iniz. : ", iniziale), riga("Prog. dare  : ", dare),
        riga("Prog. Avere : ", avere), riga("Saldo Finale: ", finale), R };
}

class StampaEstratto : public ProvaEstratti {
protected:
    STEC* apri()
    {
        menu::Clic(QStringLiteral("mc5"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("STEC"));
        EXPECT_NE(sotto, nullptr);
        mostraAttiva(&principale);
        return qobject_cast<STEC*>(sotto->widget());
    }
    // Types the party, chooses the mode and the currency and presses OK.
    static void stampa(STEC* w, const QString& parte, bool storico, bool euro = false)
    {
        w->text1->setFocus();
        w->text1->clear();
        QTest::keyClicks(w->text1, parte);
        (storico ? w->Option2 : w->Option1)->setChecked(true);
        w->Check1->setChecked(euro);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        const VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }
    static QList<QStringList> stampata(STEC* w, const QString& parte, bool storico, bool euro)
    {
        stampa(w, parte, storico, euro);
        return pagine();
    }

    // `quante` lines of one partita of the agent, 1.000 lire each on the debit side.
    void partita(int numero, int quante)
    {
        const QByteArray numdoc = QByteArray::number(numero).rightJustified(6, '0');
        for (int i = 1; i <= quante; ++i) {
            Movimento m;
            m.datareg = QStringLiteral("20010301");
            m.numdoc = QLatin1String(numdoc);
            m.datadoc = QStringLiteral("20010301");
            m.descrizione = QStringLiteral("Riga %1").arg(i);
            m.dare = 1000;
            m.partita = QStringLiteral("00053") + m.datadoc + m.numdoc;
            movimento(QStringLiteral("00053"), m, false);
        }
    }
    static QString rigaAgente(int numero, int i)
    {
        return linea(numero, "01/03/2001", QStringLiteral("Riga %1").arg(i).toUtf8().constData(),
            "1.000", "");
    }
};

} // namespace

TEST_F(StampaEstratto, SiApreDalMenu)
{
    STEC* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stampa estratto conto"));
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(w->text1->maxLength(), 30);
}

// One fixture in both modes: the settled partita only in the history; the partly paid one and
// the credit note in its invoice's partita whole; the closing figures from the chart.
TEST_F(StampaEstratto, PartiteAperteEStorico)
{
    partiteProva();
    STEC* w = apri();
    const QStringList cliente = intestazione(QStringLiteral("Cliente: Bianchi Srl"));
    const QStringList fine = chiusura("0", "1.807.000", "1.300.000", "507.000");
    const QStringList aperte = QStringList { kSeparatore } + partitaAcconto()
        + QStringList { kSeparatore } + partitaNota();
    EXPECT_EQ(stampata(w, QStringLiteral("Bianchi Srl"), false, false),
        QList<QStringList>({ cliente + aperte + fine }));
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    EXPECT_EQ(stampata(w, QStringLiteral("Bianchi Srl"), true, false),
        QList<QStringList>(
            { cliente + QStringList { kSeparatore } + partitaSaldata() + aperte + fine }));
    EXPECT_EQ(casa.pdf().size(), 2) << "printed directly, twice: the window stays open";

    // A supplier with a credit opening balance, its last partita last in the index.
    EXPECT_EQ(stampata(w, QStringLiteral("Verdi Snc"), false, false),
        QList<QStringList>({ intestazione(QStringLiteral("Fornitore: Verdi Snc"))
            + QStringList { kSeparatore,
                linea(10, "20/01/2001", "Fattura fornitore", "", "800.000"),
                linea(10, "20/01/2001", "Pagamento parziale", "300.000", ""), kSeparatore,
                linea(11, "01/04/2001", "Fattura fornitore", "", "50.000") }
            + chiusura("-150.000", "300.000", "850.000", "-700.000") }));
    // A sub-account is printed as a supplier.
    EXPECT_EQ(stampata(w, QStringLiteral("Banca Popolare"), true, false),
        QList<QStringList>({ intestazione(QStringLiteral("Fornitore: Banca Popolare"))
            + QStringList { kSeparatore, linea(9, "03/01/2001", "Spese bancarie", "5.000", "") }
            + chiusura("0", "5.000", "0", "5.000") }));
    // A party without lines: the heading and the closing lines, in both modes.
    for (bool storico : { false, true }) {
        EXPECT_EQ(stampata(w, QStringLiteral("Neri agente"), storico, false),
            QList<QStringList>({ intestazione(QStringLiteral("Fornitore: Neri agente"))
                + chiusura("0", "0", "0", "0") }));
    }
    EXPECT_EQ(risponditore.beeps(), 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// Open items: three open partitas fill a page with 59 counted lines and three blank ones.
TEST_F(StampaEstratto, PaginaPienaDellePartiteAperte)
{
    gRighePagina = 20; // not used: the statement breaks at 65
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int p = 1; p <= 3; ++p) partita(p, 20);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    STEC* w = apri();
    const QList<QStringList> p = stampata(w, QStringLiteral("Neri agente"), false, false);
    ASSERT_EQ(p.size(), 2);
    QStringList corpo;
    for (int n = 1; n <= 3; ++n) {
        corpo << kSeparatore;
        for (int i = 1; i <= 20; ++i) corpo << rigaAgente(n, i);
    }
    const QStringList testa = intestazione(QStringLiteral("Fornitore: Neri agente"));
    EXPECT_EQ(p.at(0), testa + corpo.mid(0, 62) + QStringList { R });
    EXPECT_EQ(p.at(1),
        intestazione(QStringLiteral("Fornitore: Neri agente"), 2) + corpo.mid(62)
            + chiusura("0", "0", "0", "0"));
}

// History: a blank line takes the counter to 66 without a break; the next line breaks the page,
// which then holds 60 counted lines.
TEST_F(StampaEstratto, PaginaPienaDelloStorico)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    partita(1, 57);
    partita(2, 3);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    STEC* w = apri();
    const QList<QStringList> p = stampata(w, QStringLiteral("Neri agente"), true, false);
    ASSERT_EQ(p.size(), 2);
    QStringList corpo { kSeparatore };
    for (int i = 1; i <= 57; ++i) corpo << rigaAgente(1, i);
    corpo << kSeparatore;
    for (int i = 1; i <= 3; ++i) corpo << rigaAgente(2, i);
    EXPECT_EQ(p.at(0),
        intestazione(QStringLiteral("Fornitore: Neri agente")) + corpo.mid(0, 60)
            + QStringList { R });
    EXPECT_EQ(p.at(1),
        intestazione(QStringLiteral("Fornitore: Neri agente"), 2) + corpo.mid(60)
            + chiusura("0", "0", "0", "0"));
}

// Mastri, conti and unknown names are refused with a beep and the focus in the field, on
// leaving it and on OK; Enter presses OK without leaving the field and the check still runs.
TEST_F(StampaEstratto, ControlloDellaParte)
{
    partiteProva();
    STEC* w = apri();
    for (const char* parte : { "Crediti", "Crediti clienti", "Nessuno" }) {
        SCOPED_TRACE(parte);
        int beep = risponditore.beeps();
        w->text1->setFocus();
        w->text1->clear();
        QTest::keyClicks(w->text1, QString::fromUtf8(parte));
        QTest::keyClick(w->text1, Qt::Key_Tab);
        EXPECT_EQ(risponditore.beeps(), beep + 1);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
        beep = risponditore.beeps();
        QTest::keyClick(w->text1, Qt::Key_Return);
        EXPECT_EQ(risponditore.beeps(), beep + 1);
        EXPECT_EQ(QApplication::focusWidget(), w->text1);
    }
    EXPECT_EQ(ANTEP::Caricata(), nullptr) << "nothing printed";
    w->text1->clear();
    QTest::keyClick(w->text1, Qt::Key_Return);
    EXPECT_EQ(ANTEP::Caricata(), nullptr) << "an empty field prints nothing";

    QTest::keyClicks(w->text1, QStringLiteral("Bianchi Srl"));
    QTest::keyClick(w->text1, Qt::Key_Return);
    ASSERT_EQ(pagine().size(), 1);
    EXPECT_EQ(pagine().at(0).at(3), QStringLiteral("Cliente: Bianchi Srl"));
    EXPECT_EQ(casa.pdf().size(), 1);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
}

// The preview shows the pages; the window stays open with the focus in the field.
TEST_F(StampaEstratto, AnteprimaEdEsc)
{
    partiteProva();
    ModaleProva modale;
    QStringList mostrata;
    modale.quandoAperta([&](QWidget* f) {
        auto* a = qobject_cast<ANTEP*>(f);
        mostrata = a->vsPrinter->TestoPagina(1);
        QTest::mouseClick(a->Command3, Qt::LeftButton);
    });
    QPointer<STEC> w = apri();
    w->Check2->setChecked(true);
    stampa(w, QStringLiteral("Bianchi Srl"), false);
    EXPECT_EQ(mostrata.value(3), QStringLiteral("Cliente: Bianchi Srl"));
    EXPECT_TRUE(casa.pdf().isEmpty());
    ASSERT_FALSE(w.isNull());
    mostraAttiva(&principale);
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    QTest::keyClick(w->text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// In euro the pages differ from the lire ones only in the amount columns; the partita whose
// lire cancel is left out, the one of a few lire is listed with blank amounts; the final
// balance is the sum of the three figures above it.
TEST_F(StampaEstratto, InEuro)
{
    partiteProva();
    riga("00051", "20010401", "000020", "20010401", "Arrotondamento", 3, 0);
    STEC* w = apri();
    for (bool storico : { false, true }) {
        SCOPED_TRACE(storico ? "storico" : "aperte");
        const QList<QStringList> lire = stampata(w, QStringLiteral("Bianchi Srl"), storico, false);
        const QList<QStringList> euro = stampata(w, QStringLiteral("Bianchi Srl"), storico, true);
        ASSERT_EQ(lire.size(), 1);
        ASSERT_EQ(euro.size(), 1);
        ASSERT_EQ(lire.at(0).size(), euro.at(0).size());
        for (qsizetype i = 0; i < lire.at(0).size(); ++i) {
            const QString& l = lire.at(0).at(i);
            const QString& e = euro.at(0).at(i);
            const qsizetype inizio
                = l.startsWith(QLatin1String("Saldo")) || l.startsWith(QLatin1String("Prog.")) ? 14
                                                                                               : 55;
            EXPECT_EQ(l.left(inizio), e.left(inizio)) << i;
            EXPECT_EQ(l.size(), e.size()) << i;
        }
        const QStringList& p = euro.at(0);
        EXPECT_EQ(p.contains(linea(1, "05/01/2001", "Fattura 1", "516,46", "")), storico);
        EXPECT_TRUE(p.contains(linea(2, "10/02/2001", "Fattura 2", "258,23", "")));
        EXPECT_TRUE(p.contains(linea(4, "20/03/2001", "Nota di credito", "", "51,65")));
        EXPECT_TRUE(p.contains(linea(20, "01/04/2001", "Arrotondamento", "", "")));
        EXPECT_EQ(p.mid(p.size() - 6), chiusura("0,00", "933,24", "671,39", "261,85"));
    }
}

// A journal that does not open gives no statement: it would show every partita as settled.
TEST_F(StampaEstratto, UnGiornaleCheNonSiApreNonStampaNulla)
{
    partiteProva();
    STEC* w = apri();
    vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("mc"), 14);
    stampa(w, QStringLiteral("Bianchi Srl"), false);
    ASSERT_EQ(risponditore.testi().size(), 2);
    EXPECT_EQ(risponditore.testi().at(0), QStringLiteral("ERRORE DISCO"));
    EXPECT_TRUE(risponditore.testi().at(1).contains(QStringLiteral("Archivio: mov. contabili")));
    EXPECT_EQ(ANTEP::Caricata(), nullptr);
    EXPECT_TRUE(casa.pdf().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
}
