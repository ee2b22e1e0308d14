/*
 * Exercises the saving, revising and removing of collections and payments for two twins, passed as
 * a parameter, so that a shared rule is written once and a difference is read from g(). A test
 * fills the archives with rata(), types into the window w or hands a DatiSaldo straight to
 * RegistraSaldo, then reads the archives back. Snapshots such as istantanea() and segni(), taken
 * before and after, show that a refused or failed operation changed nothing. nuova() replaces the
 * window and keeps the archives, whereas TearDown() followed by SetUp() renews both. Where two
 * workstations compete, a second process runs SaldoFiglio.Salda on the same archives.
 */
#include "saldi.h"

#include "archivio/errori.h"
#include "piattaforma/runtime.h"
#include "primanota/registrazione.h"
#include "scadenzari/VARSCA.h"
#include "shell/ricerca.h"
#include "support/boxvero.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/tastiera.h"
#include "support/tenuta.h"
#include <QRadioButton>

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QThread>

#include <thread>

namespace {

using incassi::Campo;

// ---------------------------------------------------------------------------------------------
// The window.

TEST_P(FinestraSaldo, SiApreConLaMascheraELaDescrizioneProposta)
{
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(g().titolo));
    // The mask already holds the working year, 2001, so typing day and month is enough to complete
    // a date: 1506 becomes 15/06/2001.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/2001"));
    EXPECT_EQ(w->text4->text(), QString::fromUtf8(g().descrizione));
    EXPECT_EQ(w->Label5->text(), QString::fromUtf8(g().etichettaParte));
    EXPECT_TRUE(w->List1->isHidden());
    EXPECT_EQ(w->CodiceCliente, QString());
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
    // The row dates start with neither text nor mask, unlike Data reg.: a row's mask comes when
    // its box is entered and goes again if nothing is typed, so an unused row reads as empty.
    for (int i = 0; i < incassi::kRighe; ++i) {
        EXPECT_EQ(w->dfatt[i]->Text(), QString());
        EXPECT_EQ(w->dfatt[i]->maschera(), QString());
    }
}

// The leave rules of the date and number boxes, one row a rule.
TEST_P(FinestraSaldo, RegoleDiUscitaDalleCaselle)
{
    // One leave rule. azione moves the focus or types, verifica looks at the result, and boxes
    // holds the messages expected during the case, in order and with no others; an empty list
    // therefore also asserts silence.
    struct Caso {
        const char* nome;
        std::function<void()> azione;
        std::function<void()> verifica;
        QStringList boxes;
    };
    const QString nonValida = QStringLiteral("La data inserita non è valida");
    // Declared outside the table because the lambdas capture it by reference: the loop sets it
    // again for each case, and a verifica then reads the beep count from which its own case
    // started.
    int b0 = 0;
    const Caso casi[] = {
        { "Data reg. intatta diventa oggi",
            [&] {
                // Passing through the box without typing leaves the mask untouched, and that is
                // what makes it take today's date, which is gOggi here (15/06/2001) and not the
                // system clock.
                w->TEXT1->setFocus(Qt::TabFocusReason);
                w->text2->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001")); }, {} },
        { "Data reg. fuori dall'anno di lavoro",
            [&] {
                // A real calendar date can still be refused: 01/01/2002 lies outside the working
                // year 2001, so the focus goes back to the box that was being left.
                digita(w->TEXT1, QStringLiteral("01012002"));
                w->text2->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(QApplication::focusWidget(), w->TEXT1); }, { nonValida } },
        { "Data reg. intatta fuori dall'anno",
            [&] {
                // The default date is checked like a typed one: with today at 03/01/2002, the
                // untouched mask would give a date outside 2001. The mask is put back by hand
                // after the box is emptied, so that it counts as untouched, and gOggi is restored
                // at once because later cases rely on 15/06/2001.
                gOggi = QStringLiteral("03/01/2002");
                digita(w->TEXT1, QString());
                w->TEXT1->setText(gMascheraData);
                w->text2->setFocus(Qt::TabFocusReason);
                gOggi = QStringLiteral("15/06/2001");
            },
            [&] { EXPECT_EQ(QApplication::focusWidget(), w->TEXT1); }, { nonValida } },
        { "Data reg. del giornale stampato",
            [&] {
                // The journal is marked as printed up to 30/06/2001, so a registration of
                // 15/06/2001 falls in the printed period. That warns but does not refuse: the
                // focus moves on to the next box. An ASSERT that fails here leaves only the
                // lambda, and verifica still runs.
                ASSERT_EQ(VmxPut(hPr, QStringLiteral("giornale"),
                              RecPr { 0, QStringLiteral("20010630") }, 0),
                    0);
                digita(w->TEXT1, QStringLiteral("15062001"));
                w->text2->setFocus(Qt::TabFocusReason);
                // The printed date is blanked again because the archives outlive the window: the
                // cases below register on 12/06/2001, which is also before 30/06/2001, and would
                // otherwise raise the same warning.
                ASSERT_EQ(VmxPut(hPr, QStringLiteral("giornale"), RecPr { 0, QString() }, 0), 0);
            },
            [&] {
                EXPECT_EQ(QApplication::focusWidget(), w->text2);
                EXPECT_EQ(risponditore.boxes().last().titolo, QStringLiteral("ATTENZIONE"));
            },
            { QStringLiteral("Il giornale di contabilità è stato stampato al 30/06/2001") } },
        { "Data doc. intatta prende Data reg.",
            [&] {
                // On entry Data doc. shows the mask, not a date; the copy of Data reg. is made on
                // leaving. The intermediate check tells the two moments apart.
                digita(w->TEXT1, QStringLiteral("12062001"));
                w->text3->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
                w->text4->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(w->text3->Text(), QStringLiteral("12/06/2001")); }, {} },
        { "Data doc. rientrata perde la data",
            [&] {
                // Entering a filled date box puts the mask back, so what was typed is lost.
                // 01/03/2001 disappears on the second entry, and leaving without typing then gives
                // Data reg., 12/06/2001, as on a first visit.
                digita(w->TEXT1, QStringLiteral("12062001"));
                digita(w->text3, QStringLiteral("01032001"));
                w->text4->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(w->text3->Text(), QStringLiteral("01/03/2001"));
                w->text3->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(w->text3->Text(), QStringLiteral("__/__/2001"));
                w->text4->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(w->text3->Text(), QStringLiteral("12/06/2001")); }, {} },
        { "Data di riga intatta resta vuota senza maschera",
            [&] {
                w->dfatt[2]->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(w->dfatt[2]->Text(), QStringLiteral("__/__/2001"));
                w->impfatt[2]->setFocus(Qt::TabFocusReason);
            },
            [&] {
                EXPECT_EQ(w->dfatt[2]->Text(), QString());
                EXPECT_EQ(w->dfatt[2]->maschera(), QString());
            },
            {} },
        { "Data di riga non valida",
            [&] {
                // April has 30 days, so a date can be inside the working year and still be
                // refused, with the focus held on its own row.
                digita(w->dscad[4], QStringLiteral("31042001"));
                w->abbuono[4]->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(QApplication::focusWidget(), w->dscad[4]); }, { nonValida } },
        { "Data di riga rientrata perde la data",
            [&] {
                // The row boxes forget their date on re-entry just as Data doc. does, but they
                // have no other date to fall back on, so leaving again without typing ends with an
                // empty box instead of a default.
                digita(w->dscad[1], QStringLiteral("30062001"));
                w->abbuono[1]->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(w->dscad[1]->Text(), QStringLiteral("30/06/2001"));
                w->dscad[1]->setFocus(Qt::TabFocusReason);
                w->abbuono[1]->setFocus(Qt::TabFocusReason);
            },
            [&] { EXPECT_EQ(w->dscad[1]->Text(), QString()); }, {} },
        { "Cifre sole in N. doc. e N. fattura",
            [&] {
                // The letter is dropped while the digits around it are kept, so 1a2 gives 12 and
                // x34 gives 34. Each refused character beeps once: one per box makes the two beeps
                // counted below.
                digita(w->text2, QStringLiteral("1a2"));
                digita(w->nfatt[0], QStringLiteral("x34"));
                w->text4->setFocus(Qt::TabFocusReason);
            },
            [&] {
                EXPECT_EQ(w->text2->text(), QStringLiteral("12"));
                EXPECT_EQ(w->nfatt[0]->text(), QStringLiteral("34"));
                EXPECT_EQ(risponditore.beeps() - b0, 2);
            },
            {} },
    };
    // Each case gets a new window but shares the responder, whose boxes and beeps keep adding up.
    // Both counts are therefore read before azione, and only the messages from n0 onwards are
    // compared.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuova();
        b0 = risponditore.beeps();
        const qsizetype n0 = risponditore.boxes().size();
        c.azione();
        c.verifica();
        EXPECT_EQ(risponditore.testi().mid(n0), c.boxes);
    }
}

TEST_P(FinestraSaldo, DataDocSoloCifreNelGemelloCheLeFiltra)
{
    // Only the beep is compared: a letter in Data doc. beeps once for the twin whose
    // dataDocSoloCifre is set, and goes by in silence for the other.
    digita(w->TEXT1, QStringLiteral("12062001"));
    w->text3->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->text3, QStringLiteral("a"));
    EXPECT_EQ(risponditore.beeps(), g().dataDocSoloCifre ? 1 : 0);
}

// Cliente (or Fornitore) and Contropartita accept only their levels.
TEST_P(FinestraSaldo, LivelliDellaParteEDellaContropartita)
{
    const Gemello& t = GetParam();
    struct Caso {
        CampoTesto* campo;
        QString testo;
        bool accettato;
    };
    // The two boxes accept different accounts: a party is refused as Contropartita and Cassa is
    // refused as party. Accounts higher in the chart, such as Crediti, and the name Nessuno are
    // refused in both, so existing in the chart is not enough.
    const Caso casi[] = {
        { w->text5, QString::fromLatin1(t.parte), true },
        { w->text5, QString::fromLatin1(t.estranea), false },
        { w->text5, QStringLiteral("Cassa"), false },
        { w->text5, QStringLiteral("Nessuno"), false },
        { w->text5, QStringLiteral("Crediti clienti"), false },
        { w->text7, QStringLiteral("Cassa"), true },
        { w->text7, QStringLiteral("Abbuoni su vendite"), true },
        { w->text7, QString::fromLatin1(t.parte), false },
        { w->text7, QStringLiteral("Crediti"), false },
        { w->text7, QStringLiteral("Nessuno"), false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const int beep = risponditore.beeps();
        digita(c.campo, c.testo);
        w->text6->setFocus(Qt::TabFocusReason);
        // One comparison covers both outcomes: a refused name keeps the focus in its box, and an
        // accepted one lets it go to text6. A refusal is told by a single beep and no message,
        // which the last check of the test confirms.
        EXPECT_EQ(QApplication::focusWidget() == c.campo, !c.accettato);
        EXPECT_EQ(risponditore.beeps(), beep + (c.accettato ? 0 : 1));
        // The box is emptied because a refused text would hold the focus when the next case moves
        // to another box. An empty box can be left without a beep.
        digita(c.campo, QString());
    }
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_P(FinestraSaldo, ElencoDelleScadenzeAperteInOrdineDiScadenza)
{
    // Three of the six instalments belong in the list. The fourth has a settlement date, and the
    // fifth and sixth belong to parties 00052 and 00050, the neighbours of 00051 on either side,
    // which shows that the scan begins and ends at the party.
    rata("00000001", "100123", "20010105", "00051", 1500000, "20010430");
    rata("00000002", "000123", "20010105", "00051", 0, "20010331");
    rata("00000003", "123456", "20010210", "00051", 2000, "20010215");
    rata("00000004", "00007", "20010210", "00051", 3000, "20010301", "20010310");
    rata("00000005", "00008", "20010210", "00052", 4000, "20010101");
    rata("00000006", "00009", "20010210", "00050", 5000, "20011231");
    digita(w->text5, parte());
    w->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->CodiceCliente, QStringLiteral("00051"));
    EXPECT_TRUE(w->List1->isHidden());
    QStringList righe;
    for (int i = 0; i < w->List1->count(); ++i) righe << w->List1->item(i)->text();
    // The rows follow the due date, not the key. The number is cut to its last five digits and
    // loses its leading zeros, so 123456 shows as 23456 and 100123 as 123, like 000123. An amount
    // of zero is left blank.
    const QStringList attese = {
        QStringLiteral("23456   10/02/2001          2.000   15/02/2001          00000003"),
        QStringLiteral("123     05/01/2001                  31/03/2001          00000002"),
        QStringLiteral("123     05/01/2001      1.500.000   30/04/2001          00000001"),
    };
    EXPECT_EQ(righe, attese);
    // The columns have fixed places: each row is 64 characters long and its last eight are the key
    // of the instalment, so a change of width in one column moves the key.
    for (const QString& r : righe) EXPECT_EQ(r.size(), 64);

    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_TRUE(w->List1->isVisible());
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_TRUE(w->List1->isHidden());

    // Entering the box empties the list; a refused party leaves it empty.
    digita(w->text5, QString::fromLatin1(GetParam().estranea));
    EXPECT_EQ(w->List1->count(), 0);
    w->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->List1->count(), 0);
    // The code is that of the account just found even though its level is refused. A set
    // CodiceCliente therefore does not mean that the party was accepted.
    EXPECT_EQ(w->CodiceCliente, QStringLiteral("00053"));
}

TEST_P(FinestraSaldo, IlDoppioClicCopiaNellaPrimaRigaLibera)
{
    rata("00000001", "200045", "20010105", "00051", 1500000, "20010430");
    rata("00000002", "00046", "20010105", "00051", 0, "20010531");
    digita(w->text5, parte());
    w->text6->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w->List1->count(), 2);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    // Row 0 is taken because it has an amount. Row 1 has only an allowance, which does not count:
    // a row is free while its Importo is zero.
    riga(0, QStringLiteral("9"), QString(), 10, QString());
    digita(w->abbuono[1], QStringLiteral("300"));
    const auto doppio = [&](int r) {
        // The signal is emitted directly, after the current row is set, so that the item passed
        // and the current row of the list agree.
        w->List1->setCurrentRow(r);
        emit w->List1->itemDoubleClicked(w->List1->item(r));
    };
    // The second item of the list has no amount, and a double click on it copies nothing, not even
    // its number.
    doppio(1);
    EXPECT_EQ(w->impfatt[1]->Value(), 0);
    EXPECT_EQ(w->nfatt[1]->text(), QString());
    // The instalment goes to row 1, and the 300 already typed there as an allowance is kept. The
    // number arrives as the list shows it: 200045 gives 00045, then 45.
    doppio(0);
    EXPECT_EQ(w->nfatt[1]->text(), QStringLiteral("45"));
    EXPECT_EQ(w->dfatt[1]->Text(), QStringLiteral("05/01/2001"));
    EXPECT_EQ(w->impfatt[1]->Value(), 1500000);
    EXPECT_EQ(w->dscad[1]->Text(), QStringLiteral("30/04/2001"));
    EXPECT_EQ(w->abbuono[1]->Value(), 300);
    // A copied instalment stays in the list and may be copied again, to the next free row. The
    // total in text6 is not touched by a copy; it stays at 0 until it is typed or summed.
    doppio(0);
    EXPECT_EQ(w->nfatt[2]->text(), QStringLiteral("45"));
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(w->text6->Value(), 0);
    // With an amount in each remaining row there is no free one left. The double click is then
    // ignored without a message or a beep, and no row is overwritten.
    for (int i = 3; i < incassi::kRighe; ++i) digita(w->impfatt[i], QStringLiteral("1"));
    doppio(0);
    for (int i = 3; i < incassi::kRighe; ++i) EXPECT_EQ(w->nfatt[i]->text(), QString());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(risponditore.beeps(), 0);
}

TEST_P(FinestraSaldo, F6SommaGliImportiSenzaAbbuoniEIlTastierinoScriveLaVirgola)
{
    riga(0, QString(), QString(), 1000, QString(), 50);
    riga(3, QString(), QString(), 2500, QString(), 70);
    // F6 works from any of the row boxes tried here and writes the sum in text6: 1000 + 2500 =
    // 3500. The allowances of 50 and 70 stay out, because Importo is what is really collected or
    // paid.
    QTest::keyClick(w->abbuono[3], Qt::Key_F6);
    EXPECT_EQ(w->text6->Value(), 3500);
    w->text4->setFocus(Qt::TabFocusReason);
    w->text4->clear();
    // The keypad modifier is what counts: the decimal key of the keypad must write a comma, even
    // in a plain text box such as the description.
    QTest::keyClick(w->text4, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w->text4->text(), QStringLiteral(","));
}

TEST_P(FinestraSaldo, F5ConsegnaIlTestoEF9No)
{
    ModaleProva modale;
    const QString f5 = QString::fromLatin1(g().ricercaParte);
    // The real search windows are replaced by empty dialogs, so that the test looks only at what
    // passes between the box and the search: the key on the way in and the chosen text on the way
    // back.
    for (const QString& nome : { f5, QStringLiteral("ricerca5"), QStringLiteral("RICERCAF") })
        ricerca::Imposta(nome, [] { return new QDialog; });
    QString chiave, durante;
    CampoTesto* campo = w->text5;
    // Prepares the answer to the next search window. The handler runs later, while the key press
    // is still being handled, so scelta is copied; campo is captured by reference and follows the
    // box the test is working on.
    const auto sceglie = [&](const QString& scelta) {
        modale.quandoAperta([&, scelta](QWidget* f) {
            chiave = gChiaveRicerca;
            durante = campo->text();
            gRisultatoRicerca = scelta;
            qobject_cast<QDialog*>(f)->accept();
        });
    };
    // F5 moves the text out of the box into the search key: while the window is open the key is Ro
    // and the box is empty. The choice comes back as given, with its padding to 30 characters.
    digita(campo, QStringLiteral("Ro"));
    sceglie(parte().leftJustified(30));
    QTest::keyClick(campo, Qt::Key_F5);
    EXPECT_EQ(chiave, QStringLiteral("Ro"));
    EXPECT_EQ(durante, QString());
    EXPECT_EQ(campo->text(), parte().leftJustified(30));

    // A marker value shows that F9 leaves the search key alone: it is still there when the window
    // opens, and the box still holds Ca. An empty choice then empties the box, so closing without
    // choosing loses the typed text.
    gChiaveRicerca = QStringLiteral("niente");
    campo = w->text7;
    digita(campo, QStringLiteral("Ca"));
    sceglie(QString());
    QTest::keyClick(campo, Qt::Key_F9);
    EXPECT_EQ(chiave, QStringLiteral("niente"));
    EXPECT_EQ(durante, QStringLiteral("Ca"));
    EXPECT_EQ(campo->text(), QString());
    sceglie(QStringLiteral("Cassa"));
    QTest::keyClick(campo, Qt::Key_F5);
    EXPECT_EQ(campo->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(modale.finestre().size(), 3);
    // The replacements were registered through a free function and would outlive the test, so each
    // name is given an empty factory before leaving.
    for (const QString& nome : { f5, QStringLiteral("ricerca5"), QStringLiteral("RICERCAF") })
        ricerca::Imposta(nome, {});
}

TEST_P(FinestraSaldo, EscChiudeLaFinestra)
{
    riga(0, QStringLiteral("5"), QString(), 10, QString());
    QTest::keyClick(w->impfatt[0], Qt::Key_Escape);
    // The window is destroyed through a deferred deletion, which is carried out only when such
    // events are delivered. Without this line the pointer would still be set although the window
    // had closed. No question is asked about the row already typed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// A supplier's agent is a party of the payments, with its own due dates.
TEST_P(FinestraSaldo, AgenteAccettatoNeiPagamenti)
{
    conto(QStringLiteral("00054"), "Agente Neri", "ag");
    rata("00000001", "00045", "20010105", "00054", 700, "20010430");
    digita(w->text5, QStringLiteral("Agente Neri"));
    w->text6->setFocus(Qt::TabFocusReason);
    // The expectation comes from the levels of the twin, not from a fixed answer. The twin without
    // ag must refuse the same account in the ordinary way: one beep, an empty list and the focus
    // still on text5.
    const bool accettato = g().livelliParte.contains(QStringLiteral("ag"));
    EXPECT_EQ(risponditore.beeps(), accettato ? 0 : 1);
    EXPECT_EQ(w->List1->count(), accettato ? 1 : 0);
    EXPECT_EQ(QApplication::focusWidget(), accettato ? static_cast<QWidget*>(w->text6) : w->text5);
}

// ---------------------------------------------------------------------------------------------
// The save.

TEST_P(FinestraSaldo, ControlliInOrdine)
{
    // One refused save. prepara fills the window, messaggio and titolo are those of the single box
    // expected, and focus names the box to be corrected. It is a function because each case has
    // its own window, and the widget must be looked up in that one.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString messaggio;
        QString titolo;
        std::function<QWidget*()> focus; // nullptr: unchanged
    };
    const QString errore = QStringLiteral("Errore");
    // The cases follow the order of the controls. The first ones leave the rows empty, so they are
    // also out of balance, yet the missing field in the heading is what gets reported.
    const Caso casi[] = {
        { "parte mancante", [&] { testata(QString(), 1000, QStringLiteral("Cassa"), false); },
            QString::fromLatin1(g().parteMancante), errore, [&] { return w->text5; } },
        { "importo mancante", [&] { testata(parte(), 0, QStringLiteral("Cassa"), false); },
            QString::fromLatin1(g().importoMancante), errore, [&] { return w->text6; } },
        { "importo zero scritto",
            [&] {
                testata(parte(), 0, QStringLiteral("Cassa"), false);
                // A typed zero is treated as a missing amount, with the same message as a box left
                // empty.
                digita(w->text6, QStringLiteral("0"));
            },
            QString::fromLatin1(g().importoMancante), errore, [&] { return w->text6; } },
        { "contropartita mancante", [&] { testata(parte(), 1000, QString(), false); },
            QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"), errore,
            [&] { return w->text7; } },
        { "abbuono senza importo",
            [&] {
                testata(parte(), 1000, QStringLiteral("Cassa"), false);
                // Rows 3 and 5 both have an allowance without an amount, and the focus must land
                // on the first of them. Row 0 covers the whole 1000, so the balance cannot be the
                // cause of the refusal.
                riga(0, QString(), QString(), 1000, QString());
                riga(3, QString(), QString(), 0, QString(), 10);
                riga(5, QString(), QString(), 0, QString(), 20);
            },
            QStringLiteral("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO"), errore,
            [&] { return w->impfatt[3]; } },
        { "sbilancio in più",
            [&] {
                testata(parte(), 1000, QStringLiteral("Cassa"), false);
                // The rows add up to 1500 + 500 = 2000 against an amount of 1000, a difference of
                // 1000. The allowance of 10 is not part of the balance; counting it would change
                // the number in the message.
                riga(0, QString(), QString(), 1500, QString());
                riga(1, QString(), QString(), 500, QString(), 10);
            },
            QStringLiteral(" 1000"), QStringLiteral("SBILANCIO"), nullptr },
        { "sbilancio in meno",
            [&] {
                testata(parte(), 149000, QStringLiteral("Cassa"), false);
                riga(0, QString(), QString(), 100000, QString());
                riga(1, QString(), QString(), 50000, QString());
            },
            QStringLiteral(" 1000"), QStringLiteral("SBILANCIO"), nullptr },
    };
    // One snapshot serves the whole table, because no refused save may write: if a case did, its
    // own comparison and those of the cases after it would fail.
    const QStringList prima = istantanea();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuova();
        const qsizetype n0 = risponditore.boxes().size();
        c.prepara();
        registra();
        ASSERT_EQ(risponditore.boxes().size(), n0 + 1)
            << risponditore.testi().join('\n').toStdString();
        EXPECT_EQ(risponditore.ultimo().prompt, c.messaggio);
        EXPECT_EQ(risponditore.ultimo().titolo, c.titolo);
        EXPECT_EQ(risponditore.ultimo().stile, 48);
        const QStringList& seq = risponditore.sequenza();
        // The last entry of the sequence is the box itself, so the one before it must be the beep:
        // it sounds before the box opens, not after it is answered.
        EXPECT_EQ(seq.at(seq.size() - 2), RisponditoreProva::kBeep);
        // The button took the focus; a refusal without a box to correct leaves it there.
        EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus() : w->Command1);
        // Data doc. has taken Data reg. all the same.
        EXPECT_EQ(w->text3->Text(), QStringLiteral("15/06/2001"));
        EXPECT_EQ(istantanea(), prima);
    }
}

// One invoice with an allowance (a collection of 1,000,000 with 50,000, a payment of 100,000 with
// 2,000), read back whole.
TEST_P(FinestraSaldo, QuattroRigheLetteTutte)
{
    const double importo = GetParam().importo;
    const double sconto = GetParam().abbuono;
    // The invoice is owed for amount and allowance together: 1,050,000 for a collection, 102,000
    // for a payment. A second instalment of the same invoice, with another due date, is there to
    // stay open.
    rata("00000001", "200045", "20010105", "00051", importo + sconto, "20010430");
    rata("00000002", "200045", "20010105", "00051", 500, "20010531");
    // The counters are read before the save so that the expected keys are relative to them: the
    // first line takes mc + 1, which also becomes the number of the whole registration.
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    const qint32 dati = contatore(QStringLiteral("dati")).numero;
    testata(parte(), importo);
    digita(w->text4, QStringLiteral("Saldo fattura"));
    riga(0, QStringLiteral("45"), QStringLiteral("05012001"), importo, QStringLiteral("30042001"),
        sconto);
    registra();
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const bool pag = pagamento();
    const QString numreg = QString::number(mc + 1);
    const QString abbuono = QString::fromLatin1(g().contoAbbuono);
    const QString coda = pag ? QStringLiteral("999999") : QStringLiteral("000077");
    struct Attesa {
        QString conto;
        double dare;
        double avere;
        QString descrizione;
        QString partita;
    };
    const double cassaDare = pag ? 0 : importo;
    // Gives an amount its side. In a payment the party is in dare and cash in avere; in a
    // collection it is the other way round. With comeCassa the amount goes to the side of cash,
    // which is where the allowance account belongs.
    const auto lati = [pag](double importo, bool comeCassa) {
        return (pag != comeCassa) ? std::pair { importo, 0.0 } : std::pair { 0.0, importo };
    };
    const auto [pd, pa] = lati(importo, false);
    const auto [ad, aa] = lati(sconto, false);
    const auto [xd, xa] = lati(sconto, true);
    // Cash first, then the party for the amount, the party for the allowance, and the allowance
    // account. A partita is account, date and six-digit number: cash and allowance account refer
    // to the document (14/06/2001, 77), the party lines to the invoice they settle (05/01/2001,
    // 45).
    const Attesa attese[] = {
        { QStringLiteral("00060"), cassaDare, importo - cassaDare, QStringLiteral("Saldo fattura"),
            QStringLiteral("0006020010614000077") },
        { QStringLiteral("00051"), pd, pa, QStringLiteral("Saldo fattura"),
            QStringLiteral("0005120010105000045") },
        { QStringLiteral("00051"), ad, aa, QStringLiteral("Saldo fattura (abbuono)"),
            QStringLiteral("0005120010105000045") },
        { abbuono, xd, xa, QStringLiteral("Saldo fattura"),
            abbuono + QStringLiteral("20010614000077") },
    };
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    double dare = 0, avere = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const RecMc& m = righe[i].second;
        // Each line has its own consecutive key, mc + 1 to mc + 4, while numreg is the same in all
        // four. That shared number is what a later removal or revision looks for.
        EXPECT_EQ(righe[i].first, chiaveMc(mc + 1 + i));
        EXPECT_EQ(m.numreg, numreg);
        EXPECT_EQ(m.datareg, QStringLiteral("20010615"));
        EXPECT_EQ(m.numdoc, QStringLiteral("000077"));
        EXPECT_EQ(m.datadoc, QStringLiteral("20010614"));
        EXPECT_EQ(m.protocollo, QString());
        EXPECT_EQ(m.conto, attese[i].conto);
        EXPECT_EQ(m.dare, attese[i].dare);
        EXPECT_EQ(m.avere, attese[i].avere);
        EXPECT_EQ(m.descrizione, attese[i].descrizione);
        EXPECT_EQ(m.partita, attese[i].partita);
        EXPECT_EQ(m.contodata, attese[i].conto + QStringLiteral("20010615"));
        EXPECT_EQ(m.datanumero, QStringLiteral("20010615") + coda);
        EXPECT_EQ(m.tipo, QString::fromLatin1(g().tipo));
        EXPECT_EQ(m.registro, QString());
        EXPECT_EQ(m.riserva, QString());
        EXPECT_EQ(m.origine, 0);
        dare += m.dare;
        avere += m.avere;
    }
    // In a collection both sides come to 1,050,000: cash 1,000,000 plus allowance 50,000 against
    // the two lines of the party. In a payment they come to 102,000.
    EXPECT_EQ(dare, avere);
    // The rows are also kept as they were typed, text and not numbers, under a key from their own
    // counter and tied to the registration by numreg.
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 1);
    EXPECT_EQ(digitate[0].first, chiaveStr(dati + 1));
    EXPECT_EQ(digitate[0].second,
        (RecTt { numreg, "45", "05/01/2001", GetParam().importoTesto, GetParam().abbuonoTesto }));

    // The party and its two upper levels carry both of its lines.
    for (const char* c : { "00051", "00005", "00001" }) {
        SCOPED_TRACE(c);
        const RecPc p = contoPc(QLatin1String(c));
        EXPECT_EQ(p.progdare, pd + ad);
        EXPECT_EQ(p.progavere, pa + aa);
    }
    const RecPc conto = contoPc(abbuono);
    // The allowance moves only its own account, on one side. The accounts above it are reached
    // through the mastro and conto fields of its record, and must carry the same progressives.
    EXPECT_EQ(conto.progdare, xd);
    EXPECT_EQ(conto.progavere, xa);
    EXPECT_EQ(contoPc(conto.mastro).progdare, xd);
    EXPECT_EQ(contoPc(conto.conto).progavere, xa);

    // An instalment is chosen by its due date as well as by its invoice: the one of 30/04 takes
    // the registration date and number, the one of 31/05 is left as it was.
    const QList<Segno> attesi = { { "00000001", "20010615", numreg }, { "00000002", "", "" } };
    EXPECT_EQ(segni(), attesi);
    if (g().scadenzario == Scadenzario::Sd) {
        const auto sd = records<RecSd>(catalogo::sd);
        // Marking rewrites the record, so the fields that have nothing to do with the settlement
        // must come back unchanged. The amount too stays at its full value and is not reduced by
        // what was paid.
        EXPECT_EQ(sd[0].second.riserva2, QStringLiteral("x2"));
        EXPECT_EQ(sd[0].second.riserva5, 5);
        EXPECT_EQ(sd[0].second.importo, importo + sconto);
    } else {
        const auto sf = records<RecSf>(catalogo::sf);
        EXPECT_EQ(sf[0].second.tipo, QStringLiteral("rd"));
        EXPECT_EQ(sf[0].second.importo, importo + sconto);
    }

    // The window is ready for the next one.
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(w->text4->text(), QStringLiteral("Saldo fattura"));
    for (QLineEdit* c : std::initializer_list<QLineEdit*> { w->text2, w->text3, w->text5, w->text6,
             w->text7, w->nfatt[0], w->dfatt[0], w->impfatt[0], w->dscad[0], w->abbuono[0] })
        EXPECT_EQ(c->text(), QString());
    EXPECT_EQ(w->dfatt[0]->maschera(), QString());
    EXPECT_EQ(w->CodiceCliente, QStringLiteral("00051"));
    EXPECT_TRUE(w->List1->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w->TEXT1);
}

// Discounts on rows 2 and 5 come after every party line, each with its account line; a row whose
// Importo reads 0 is kept as typed with no line; a row without a number refers to "000000".
TEST_P(FinestraSaldo, AbbuoniInOrdineRigheAZeroESenzaNumero)
{
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    // The amount of 3000 is the sum of rows 0, 2 and 5. Rows 1 and 4 are left empty in between to
    // show that gaps do not stop the reading of the rows.
    testata(parte(), 3000);
    riga(0, QString(), QStringLiteral("05012001"), 1000, QString());
    riga(2, QStringLiteral("12"), QString(), 1000, QString(), 20);
    digita(w->impfatt[3], QStringLiteral("0"));
    riga(5, QStringLiteral("15"), QString(), 1000, QString(), 50);
    registra();
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 8);
    const QString abbuono = QString::fromLatin1(g().contoAbbuono);
    const QStringList conti
        = { "00060", "00051", "00051", "00051", "00051", abbuono, "00051", abbuono };
    // Eight lines: cash 3000, three party lines of 1000, then a pair of 20 for row 2 and a pair of
    // 50 for row 5. Adding dare and avere works for both twins, since one of the two is zero in
    // each line.
    const QList<double> importi = { 3000, 1000, 1000, 1000, 20, 20, 50, 50 };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i].first, chiaveMc(mc + 1 + i));
        EXPECT_EQ(righe[i].second.conto, conti[i]);
        EXPECT_EQ(righe[i].second.dare + righe[i].second.avere, importi[i]);
    }
    EXPECT_EQ(righe[1].second.partita, QStringLiteral("0005120010105000000"));
    EXPECT_EQ(righe[2].second.partita, QStringLiteral("00051000012"));
    EXPECT_EQ(righe[6].second.partita, QStringLiteral("00051000015"));
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    // The third typed row is the one with Importo 0. It is stored with its 0 as text even though
    // none of the eight lines comes from it.
    EXPECT_EQ(digitate[2].second.colonna3, QStringLiteral("0"));
    EXPECT_EQ(digitate[2].second.colonna4, QString());
}

// Which instalments a row settles, one case a row.
TEST_P(FinestraSaldo, MarcaturaDelleScadenze)
{
    struct Riga {
        const char* nfatt;
        const char* dfatt;
        double importo;
        const char* dscad;
    };
    struct Caso {
        const char* nome;
        QList<Riga> righe;
        QStringList saldate; // keys of 00000001..00000006 settled by the save
    };
    // The stored number is compared by its last five digits: 123 settles 100123, whereas 100123
    // typed in full settles nothing. The amount plays no part, so 10 out of 5000, or even 0,
    // closes the whole instalment. Two identical open instalments are both marked, and a row that
    // matches none is saved without a message.
    const Caso casi[] = {
        { "123 contro 100123", { { "123", "05012001", 1000, "30042001" } }, { "00000001" } },
        { "parziale", { { "00123", "05012001", 10, "30042001" } }, { "00000001" } },
        { "importo zero", { { "9", "", 1000, "" }, { "123", "05012001", 0, "30042001" } },
            { "00000001" } },
        { "nominata due volte",
            { { "123", "05012001", 500, "30042001" }, { "123", "05012001", 500, "30042001" } },
            { "00000001" } },
        { "due uguali", { { "77", "05022001", 1000, "31032001" } }, { "00000002", "00000003" } },
        { "saldata e aperta", { { "88", "06022001", 1000, "30062001" } }, { "00000005" } },
        { "di un'altra parte", { { "99", "07022001", 1000, "31072001" } }, {} },
        { "senza scadenza", { { "123", "05012001", 1000, "" } }, {} },
        { "sei cifre", { { "100123", "05012001", 1000, "30042001" } }, {} },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A save marks instalments and uses up numbers, so a new window would not be enough here:
        // each case starts again from new archives.
        TearDown();
        SetUp();
        rata("00000001", "100123", "20010105", "00051", 5000, "20010430");
        rata("00000002", "00077", "20010205", "00051", 5000, "20010331");
        rata("00000003", "00077", "20010205", "00051", 5000, "20010331");
        rata("00000004", "00088", "20010206", "00051", 5000, "20010630", "20010601");
        rata("00000005", "00088", "20010206", "00051", 5000, "20010630");
        rata("00000006", "00099", "20010207", "00052", 5000, "20010731");
        // The heading amount is worked out from the rows, because otherwise the balance control
        // would refuse the save before any instalment was looked at.
        double somma = 0;
        for (const Riga& r : c.righe) somma += r.importo;
        testata(parte(), somma);
        for (int i = 0; i < c.righe.size(); ++i) {
            const Riga& r = c.righe[i];
            riga(i, QLatin1String(r.nfatt), QLatin1String(r.dfatt), r.importo,
                QLatin1String(r.dscad));
        }
        registra();
        ASSERT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
        ASSERT_FALSE(records<RecMc>(catalogo::mc).isEmpty());
        const QString numreg = records<RecMc>(catalogo::mc).first().second.numreg;
        for (const Segno& s : segni()) {
            SCOPED_TRACE(s.chiave.toStdString());
            if (c.saldate.contains(s.chiave)) {
                EXPECT_EQ(s, (Segno { s.chiave, "20010615", numreg }));
            } else if (s.chiave == QLatin1String("00000004")) {
                // This one was settled before the test began. It must keep its earlier date and
                // its empty number, even when a row names its invoice and the open twin beside it
                // gets marked.
                EXPECT_EQ(s, (Segno { s.chiave, "20010601", "" }));
            } else {
                EXPECT_EQ(s, (Segno { s.chiave, "", "" }));
            }
        }
    }
}

// A row that names only settled instalments refuses the save before anything is written.
TEST_P(FinestraSaldo, UnaScadenzaGiaSaldataNonSiSaldaDueVolte)
{
    rata("00000001", "00045", "20010105", "00051", 1000, "20010430", "20010601");
    rata("00000002", "00046", "20010105", "00051", 1000, "20010531");
    const QStringList prima = istantanea();
    const auto segniPrima = segni();
    testata(parte(), 2000);
    // The good row comes first on purpose: its instalment could have been marked before the
    // settled one was met on row 1. The unchanged marks below show that all the rows are checked
    // before the first write.
    riga(0, QStringLiteral("46"), QStringLiteral("05012001"), 1000, QStringLiteral("31052001"));
    riga(1, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"));
    registra();
    ASSERT_EQ(risponditore.testi(), QStringList(QStringLiteral("La scadenza è già stata saldata")));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(QApplication::focusWidget(), w->nfatt[1]);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(segni(), segniPrima);
    EXPECT_EQ(w->impfatt[1]->Value(), 1000);
}

// The accounts are found again under the lock: one gone since its box was left, or of another
// level, refuses the save with the focus on its box.
TEST_P(FinestraSaldo, ContiRisoltiPrimaDelPrimoNumero)
{
    const QStringList prima = istantanea();
    testata(parte(), 1000);
    riga(0, QString(), QString(), 1000, QString());
    // The record is kept so that the account can be put back exactly as it was; the snapshot could
    // not match otherwise.
    RecPc cassa = contoPc(QStringLiteral("00060"));
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00060")), 0);
    registra();
    EXPECT_EQ(risponditore.testi(),
        QStringList(
            QStringLiteral("Un conto (Cassa) non risulta più registrato nel piano dei conti")));
    EXPECT_EQ(QApplication::focusWidget(), w->text7);
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00060"), cassa, 1), 0);
    EXPECT_EQ(istantanea(), prima);
    // Registered again meanwhile: the refusal is over with its cause, and the next press saves.
    const qsizetype n = risponditore.boxes().size();
    registra();
    EXPECT_EQ(risponditore.boxes().size(), n);
    EXPECT_NE(istantanea(), prima);

    // The successful save emptied party, amount and rows, so they are typed again before the
    // second part.
    testata(parte(), 1000);
    riga(0, QString(), QString(), 1000, QString());
    RecPc p = contoPc(QStringLiteral("00051"));
    // The account still exists but its level no longer suits a party. The refusal takes the form
    // it has when leaving the box, one beep and no message, whereas a missing account is told with
    // a box.
    p.livello = QStringLiteral("s");
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00051"), p, 2), 0);
    // A new snapshot is needed: the save above and the rewritten account have both changed the
    // archives since the first one.
    const QStringList ancora = istantanea();
    const qsizetype n0 = risponditore.boxes().size();
    const int b0 = risponditore.beeps();
    registra();
    EXPECT_EQ(risponditore.boxes().size(), n0);
    EXPECT_EQ(risponditore.beeps(), b0 + 1);
    EXPECT_EQ(QApplication::focusWidget(), w->text5);
    EXPECT_EQ(istantanea(), ancora);
}

// A date refused when its box was left, by the click on "&Registra" itself, stops the save: it
// never reaches the books.
TEST_P(FinestraSaldo, UnaDataRifiutataNonArrivaAllArchivio)
{
    const QStringList prima = istantanea();
    struct Caso {
        const char* nome;
        std::function<CampoTesto*()> campo;
        const char* data;
    };
    // The box is given as a function because nuova() destroys the window at each turn; a pointer
    // taken while building the table would refer to a window that is gone. Each date fails for its
    // own reason, from a year outside 2001 to a month 13.
    const Caso casi[] = {
        { "Data reg.", [&] { return w->TEXT1; }, "01012002" },
        { "Data doc.", [&] { return w->text3; }, "31042001" },
        { "Data fattura", [&] { return w->dfatt[1]; }, "30022001" },
        { "Scadenza", [&] { return w->dscad[0]; }, "32132001" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nuova();
        testata(parte(), 1000);
        riga(0, QString(), QString(), 1000, QString());
        // The date is typed last and the focus stays in its box, so the click on the button is
        // what makes it leave. One message is expected in all: the save must not report the same
        // date a second time.
        digita(c.campo(), QLatin1String(c.data));
        const qsizetype n0 = risponditore.boxes().size();
        registra();
        EXPECT_EQ(risponditore.testi().mid(n0),
            QStringList(1, QStringLiteral("La data inserita non è valida")));
        EXPECT_EQ(QApplication::focusWidget(), c.campo());
        EXPECT_EQ(istantanea(), prima);
    }
}

// A failed rewrite of a mark undoes the whole registration.
TEST_P(FinestraSaldo, UnSegnoNonScrittoNonLasciaNulla)
{
    rata("00000001", "00045", "20010105", "00051", 1000, "20010430");
    const QStringList prima = istantanea();
    const auto segniPrima = segni();
    testata(parte(), 1000);
    riga(0, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"));
    // Makes the rewrite of the due dates fail. The mark is one part of a registration that also
    // writes lines, typed rows and progressives, so its failure shows whether the parts stand or
    // fall together.
    vmx::prova::Fallisci(vmx::Chiamata::Put,
        QString::fromLatin1(g().scadenzario == Scadenzario::Sf ? "sf" : "sd"), 14);
    registra();
    ASSERT_EQ(risponditore.testi().first(), QStringLiteral("ERRORE DISCO"));
    // A disk error shows two boxes: the first says what kind it is, the second has the details,
    // among them the position that identifies the step that failed.
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(
        QStringLiteral("Posizione: ") + Str(g().posizioni.marcatura)));
    vmx::prova::Azzera();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(segni(), segniPrima);
    EXPECT_EQ(w->impfatt[0]->Value(), 1000);
    EXPECT_EQ(w->text5->text(), parte());
}

// Another workstation writing the due dates while the save runs. One that keeps them past the
// wait leaves nothing written and is reported once, the window keeping what was typed; one that
// lets go within the wait leaves the save to go through and settle the instalment.
TEST_P(FinestraSaldo, ScadenzeTenuteDaUnAltraPostazione)
{
    const Archivio& scadenze = g().scadenzario == Scadenzario::Sf ? catalogo::sf : catalogo::sd;
    rata("00000001", "00045", "20010105", "00051", 1000, "20010430");
    const QStringList prima = istantanea();
    testata(parte(), 1000);
    riga(0, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"));
    // The wait is shortened so that the refusal comes quickly. Azzera() puts the usual wait back,
    // and the second half depends on it: with the short one, a lock held for 1.5 seconds would
    // make the save fail.
    vmx::prova::AttesaOccupato(100);
    {
        // An immediate transaction takes the write lock at once, so the other workstation holds
        // the due dates before the save starts. The braces end the lock before the archives are
        // compared.
        Tenuta altra(nomeArchivio(scadenze), "BEGIN IMMEDIATE");
        registra();
    }
    vmx::prova::Azzera();
    ASSERT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(risponditore.testi().first(), QStringLiteral("ERRORE DOS"));
    EXPECT_TRUE(risponditore.ultimo().prompt.startsWith(QStringLiteral("Errore:  13")));
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(w->impfatt[0]->Value(), 1000);
    EXPECT_EQ(w->text5->text(), parte());

    {
        Tenuta altra(nomeArchivio(scadenze), "BEGIN IMMEDIATE");
        // The lock is released from another thread because registra() keeps this one busy waiting.
        // The thread uses altra by reference, so it is joined before the braces destroy it.
        std::thread lascia([&altra] {
            QThread::msleep(1500); // well within the usual wait
            altra.lascia();
        });
        registra();
        lascia.join();
    }
    // Still the two boxes of the first attempt: a wait that ends well is not reported.
    EXPECT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('|').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(segni(), (QList<Segno> { { "00000001", "20010615", righe[0].second.numreg } }));
}

// ---------------------------------------------------------------------------------------------
// Removing a collection or a payment.

incassi::DatiSaldo saldoConteso(const char* parte);

// The removal the revision window of the twin makes.
const incassi::Revisione& revisione(const incassi::Gemello& g)
{
    // The twin is recognised by its address, not by its content, so g must be one of the two
    // constants themselves: a copy of kPagamento would be taken for a collection.
    return &g == &incassi::kPagamento ? incassi::kRevisionePagamento : incassi::kRevisioneIncasso;
}

primanota::Rimozione rimozioneSaldo(const incassi::Gemello& g, const QString& numreg)
{
    return incassi::RimozioneRevisione(revisione(g), numreg);
}

// Removing the registration reopens exactly the instalments it settled, every other field as
// read; one settled by another registration, and one of another party, stay as they are.
TEST_P(FinestraSaldo, LaRimozioneRiapreLeScadenzeSaldate)
{
    dueRate();
    // Two instalments already settled elsewhere. The second has the number and due date of one
    // that is about to be settled but belongs to party 00052, so a removal that went by the
    // invoice alone would reopen it.
    rata("00000003", "00047", "20010105", "00051", 1000, "20010531", "20010601");
    rata("00000004", "00045", "20010105", "00052", 1000, "20010430", "20010601");
    const QStringList ratePrima = rate(g());
    const QStringList pianoPrima = piano();
    // Two of them settled by another registration than the one removed.
    for (const char* k : { "00000003", "00000004" }) {
        if (g().scadenzario == Scadenzario::Sf)
            collega<RecSf>(catalogo::sf, QLatin1String(k));
        else
            collega<RecSd>(catalogo::sd, QLatin1String(k));
    }
    // Taken after the links to another registration are written, because this is the state the
    // removal must give back for all four. For the first two it must also equal the state before
    // the links.
    const QStringList rateAltrui = rate(g());
    const QString numreg = saldaDue();
    ASSERT_FALSE(numreg.isEmpty());
    ASSERT_EQ(segni().first(), (Segno { "00000001", "20010615", numreg }));

    EXPECT_EQ(primanota::RimuoviRegistrazione(rimozioneSaldo(g(), numreg), 7),
        primanota::EsitoRimozione::Rimossa);
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(rate(g()), rateAltrui);
    EXPECT_EQ(rate(g()).mid(0, 2), ratePrima.mid(0, 2));
    // The progressives of the chart go back too, so the removal subtracts what the registration
    // had added at each level.
    EXPECT_EQ(piano(), pianoPrima);
}

// A failed rewrite of a reopened instalment leaves the registration and its marks whole.
TEST_P(FinestraSaldo, UnaRiaperturaNonScrittaNonToglieNulla)
{
    dueRate();
    const QString numreg = saldaDue();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    // The failure falls on the rewrite of the instalments being reopened. Lines, progressives and
    // marks must all be as they were before the removal, and the position in the message must be
    // that of the reopening.
    vmx::prova::Fallisci(vmx::Chiamata::Put,
        QString::fromLatin1(g().scadenzario == Scadenzario::Sf ? "sf" : "sd"), 14, 1);
    EXPECT_EQ(primanota::RimuoviRegistrazione(rimozioneSaldo(g(), numreg), 7),
        primanota::EsitoRimozione::Fallita);
    vmx::prova::Azzera();
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(
        QStringLiteral("Posizione: ") + Str(revisione(g()).riapertura)))
        << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
}

// A revision settles again the instalments the replaced registration settled and its rows still
// name (the invoice date only when the row shows one); a dropped row leaves its invoice open.
TEST_P(FinestraSaldo, LaRevisioneRisaldaLeScadenzeAncoraNominate)
{
    // righe are the rows as the revision gives them back, and risaldate the keys expected to be
    // settled under the new number; an instalment of the old registration that is not listed must
    // end up open.
    struct Caso {
        const char* nome;
        QList<std::pair<const char*, const char*>> righe; // number, invoice date
        QStringList risaldate;
    };
    const Caso casi[] = {
        { "invariata", { { "45", "05/01/2001" }, { "46", "05/01/2001" } },
            { "00000001", "00000002" } },
        { "una riga tolta", { { "46", "05/01/2001" } }, { "00000002" } },
        { "data non mostrata", { { "45", "" } }, { "00000001" } },
        { "altra data", { { "45", "06/01/2001" } }, {} },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        dueRate();
        const QStringList pianoPrima = piano();
        const QString vecchia = saldaDue();
        ASSERT_FALSE(vecchia.isEmpty());
        incassi::DatiSaldo d = saldoConteso(GetParam().parte);
        d.datareg = QStringLiteral("20/06/2001");
        d.importo = 1000 * c.righe.size();
        d.importoTesto = Str(d.importo);
        // Drops the row set by saldoConteso(). The rows built below have no due date, and by that
        // alone they would settle nothing; their instalments are found among those the replaced
        // registration had settled.
        d.righe[0] = {};
        for (int i = 0; i < c.righe.size(); ++i)
            d.righe[i] = { QLatin1String(c.righe[i].first), QLatin1String(c.righe[i].second),
                QStringLiteral("1.000"), 1000, QString(), 0, QString() };
        // Handing the removal to RegistraSaldo makes the old registration go and the new one come
        // in a single operation. The new one gets its own number and the date of 20/06/2001, which
        // is how its marks are told from the old ones.
        const primanota::Rimozione rimozione = rimozioneSaldo(g(), vecchia);
        ASSERT_TRUE(incassi::RegistraSaldo(g(), d, &rimozione).riuscita)
            << risponditore.testi().join('\n').toStdString();
        const auto righe = records<RecMc>(catalogo::mc);
        ASSERT_FALSE(righe.isEmpty());
        const QString nuova = righe.first().second.numreg;
        EXPECT_NE(nuova, vecchia);
        // All the remaining lines bear the new number, so nothing of the replaced registration is
        // left.
        for (const auto& [k, r] : righe) EXPECT_EQ(r.numreg, nuova);
        for (const Segno& s : segni()) {
            SCOPED_TRACE(s.chiave.toStdString());
            if (c.risaldate.contains(s.chiave))
                EXPECT_EQ(s, (Segno { s.chiave, "20010620", nuova }));
            else
                EXPECT_EQ(s, (Segno { s.chiave, "", "" }));
        }
        if (c.righe.size() == 2) {
            // Both invoices collected again for the same amounts: the progressives as before the
            // revision.
            EXPECT_EQ(primanota::RimuoviRegistrazione(rimozioneSaldo(g(), nuova), 7),
                primanota::EsitoRimozione::Rimossa);
            EXPECT_EQ(piano(), pianoPrima);
        }
    }
}

// A revision of a registration already gone writes nothing.
TEST_P(FinestraSaldo, LaRevisioneDiUnaRegistrazioneTolta)
{
    dueRate();
    const QString vecchia = saldaDue();
    ASSERT_FALSE(vecchia.isEmpty());
    ASSERT_EQ(primanota::RimuoviRegistrazione(rimozioneSaldo(g(), vecchia), 7),
        primanota::EsitoRimozione::Rimossa);
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    incassi::DatiSaldo d = saldoConteso(GetParam().parte);
    // The number is that of a registration removed just above. The data for the new one are
    // complete, so the only reason for the refusal is that there is nothing to replace, and the
    // result says so with Mancante.
    const primanota::Rimozione rimozione = rimozioneSaldo(g(), vecchia);
    const incassi::EsitoSaldo esito = incassi::RegistraSaldo(g(), d, &rimozione);
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.rimozione, primanota::EsitoRimozione::Mancante);
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(
        QStringLiteral("Posizione: ") + Str(revisione(g()).testata)))
        << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
}

// ---------------------------------------------------------------------------------------------
// Two workstations collecting the same instalment.

incassi::DatiSaldo saldoConteso(const char* parte)
{
    // A ready-made registration for use without the window: each amount is given both as text and
    // as a number, and the two must agree. Its row names invoice 45 due on 30/04/2001, the
    // instalment the tests create with number 00045.
    incassi::DatiSaldo d;
    d.datareg = QStringLiteral("15/06/2001");
    d.numdoc = QStringLiteral("1");
    d.datadoc = d.datareg;
    d.descrizione = QStringLiteral("Saldo");
    d.parte = QString::fromLatin1(parte);
    d.importoTesto = QStringLiteral("1.000");
    d.importo = 1000;
    d.contropartita = QStringLiteral("Cassa");
    d.righe[0] = { QStringLiteral("45"), QStringLiteral("05/01/2001"), QStringLiteral("1.000"),
        1000, QString(), 0, QStringLiteral("30/04/2001") };
    return d;
}

const incassi::Gemello& gemelloDi(const QString& nome)
{
    // Turns the name passed to the child process back into a twin. It returns the constant itself
    // and not a copy; any name other than MCPF means the collection.
    return nome == QLatin1String("MCPF") ? incassi::kPagamento : incassi::kIncasso;
}

// True when registered; a refusal must be the one of a settled instalment.
bool salda(RisponditoreProva& risponditore, const incassi::Gemello& g, const char* parte)
{
    if (incassi::RegistraSaldo(g, saldoConteso(parte)).riuscita) return true;
    // The whole list of messages is compared, so the responder must be empty on entry: a message
    // left from an earlier step would make a correct refusal look wrong.
    EXPECT_EQ(risponditore.testi(), QStringList(QStringLiteral("La scadenza è già stata saldata")));
    return false;
}

TEST(SaldoFiglio, Salda)
{
    // This is the body of the second workstation, not a test in its own right: it runs only in a
    // child process, which receives archives, twin and party through the environment.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    apriAnnoScelto();
    // The archives are opened before waiting for this file to appear, so that once the signal is
    // given only the save itself remains and the two processes really meet.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    const bool fatto = salda(risponditore, gemelloDi(qEnvironmentVariable("ZELVO_GEMELLO")),
        qPrintable(qEnvironmentVariable("ZELVO_PARTE")));
    // The outcome goes to the parent as a line on standard output. It is flushed at once because
    // the parent may be waiting for it while this process is still running.
    std::printf("%s\n", fatto ? "registrato" : "rifiutato");
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

TEST_P(FinestraSaldo, DuePostazioniLaStessaScadenzaUnaVoltaSola)
{
    rata("00000001", "00045", "20010105", "00051", 1000, "20010430");
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    env.insert(QStringLiteral("ZELVO_GEMELLO"), QString::fromLatin1(g().nome));
    env.insert(QStringLiteral("ZELVO_PARTE"), parte());
    auto figlio = avviaFiglio(QStringLiteral("SaldoFiglio.Salda"), env);
    // Creating the file is the starting signal for the child. The parent then saves at once, so
    // either of the two may come first.
    QFile(via).open(QIODevice::WriteOnly);
    const bool fatto = salda(risponditore, g(), GetParam().parte);
    ASSERT_TRUE(figlioRiuscito(*figlio));

    const auto righe = records<RecMc>(catalogo::mc);
    // One registration of two lines, whoever won. The counter has advanced by exactly two, so the
    // refused save used up no number, and cash has moved by 1000 and not by 2000.
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(contatore(QStringLiteral("mc")).numero, mc + 2);
    EXPECT_EQ(segni(), (QList<Segno> { { "00000001", "20010615", righe[0].second.numreg } }));
    EXPECT_EQ(
        contoPc(QStringLiteral("00060")).progdare + contoPc(QStringLiteral("00060")).progavere,
        1000);
    // If the parent was the one refused, it has shown exactly one message; if it won, none.
    EXPECT_EQ(risponditore.boxes().size(), fatto ? 0 : 1);
}

// The due-date change window has the instalment listed while another workstation settles it:
// neither "&Varia" nor "&Elimina" undoes the settlement.
TEST_P(FinestraSaldo, LaVariazioneScadenzeNonDisfaUnSaldoDiUnAltraPostazione)
{
    // The first turn tries the change and the second the removal, each on its own instalment. Both
    // have the same invoice and due date, so in the second turn the settled one is also there, and
    // the window must not list it.
    const char* chiavi[] = { "00000001", "00000002" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        rata(chiavi[i], "00045", "20010105", "00051", 1000, "20010430");
        QPointer<VARSCA> v = new VARSCA;
        mostraAttiva(v);
        QRadioButton* opzione = g().scadenzario == Scadenzario::Sf ? v->Option3 : v->Option1;
        // The click is aimed near the left edge, on the round mark, because the middle of a wide
        // radio button may lie beyond its text and would not select it.
        QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(8, opzione->height() / 2));
        v->TEXT1->setFocus();
        QTest::keyClicks(v->TEXT1, QStringLiteral("0101"));
        QTest::keyClick(v->TEXT1, Qt::Key_Tab);
        ASSERT_EQ(v->List1->count(), 1);
        const QRect r = v->List1->visualItemRect(v->List1->item(0));
        // The mouse event goes to the viewport, which is the widget that receives clicks in a Qt
        // list; sent to the list itself it would select nothing.
        QTest::mouseClick(v->List1->viewport(), Qt::LeftButton, {}, r.center());

        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
        // Each turn has its own signal file: the one of the first turn still exists and would let
        // the second child start before it is told to.
        const QString via = gPercorsoDati + QStringLiteral("via") + QString::number(i);
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        env.insert(QStringLiteral("ZELVO_GEMELLO"), QString::fromLatin1(g().nome));
        env.insert(QStringLiteral("ZELVO_PARTE"), parte());
        auto figlio = avviaFiglio(QStringLiteral("SaldoFiglio.Salda"), env);
        QFile(via).open(QIODevice::WriteOnly);
        // The window must already show the instalment as open when the child settles it. Waiting
        // for this line makes sure that the settlement is written before the button is pressed.
        ASSERT_TRUE(attendiRiga(figlio.get(), "registrato"));
        ASSERT_TRUE(figlioRiuscito(*figlio));
        const auto saldate = segni();
        ASSERT_EQ(saldate.size(), i + 1);
        ASSERT_EQ(saldate[i].datasaldo, QStringLiteral("20010615"));

        const qsizetype prima = risponditore.boxes().size();
        QTest::mouseClick(i == 0 ? v->Command1 : v->Command2, Qt::LeftButton);
        ASSERT_EQ(risponditore.boxes().size(), prima + 1);
        EXPECT_EQ(
            risponditore.ultimo().prompt, QStringLiteral("L'operazione non è stata effettuata"));
        // All the marks are compared, so neither the changed nor the deleted instalment may differ
        // from what the other workstation left.
        EXPECT_EQ(segni(), saldate);
        delete v.data();
    }
}

// The twin's name becomes the ending of each test name, so it must be made of letters, digits or
// underscores and differ between the two. The tests further down are included as well: GoogleTest
// combines tests and values at start-up, whatever their order.
INSTANTIATE_TEST_SUITE_P(Gemelli, FinestraSaldo, ::testing::Values(kCollezione, kPagamentoFatture),
    [](const ::testing::TestParamInfo<Gemello>& i) { return std::string(i.param.g->nome); });

} // namespace

// The keyboard alone, from the registration date to the save: text typed, Tab from box to box,
// the dates as digits over their masks, "&Registra" by its access key; both invoices settled.
// After the refusal of a date, the date typed as digits into the box is taken.
TEST_P(FinestraSaldo, DallaTastieraSoltanto)
{
    using namespace tastiera;
    dueRate();
    // Checks that the Tab of the previous step arrived at the expected box before typing, so a
    // wrong tab order shows up at the box where it happens. A failed ASSERT leaves only this
    // lambda and the test goes on.
    const auto passa = [](QWidget* atteso, const QString& testo) {
        ASSERT_EQ(fuoco(), atteso);
        campo(testo);
    };
    // Dates refused by a real box, answered with Enter: the date typed next into the box is taken.
    dataRifiutataPoiPresa(w, w->TEXT1, QStringLiteral("3106"), QStringLiteral("1506"));
    passa(w->text2, QStringLiteral("77"));
    dataRifiutataPoiPresa(w, w->text3, QStringLiteral("3102"), QStringLiteral("1406"));
    passa(w->text4, QStringLiteral("Saldo fatture"));
    passa(w->text5, parte());
    passa(w->text6, QStringLiteral("2000"));
    passa(w->text7, QStringLiteral("Cassa"));
    // Number, invoice date and due date of the two open instalments, the dates as day and month
    // only. Both rows must match their instalment on all three to be settled.
    const char* fatture[][3] = { { "45", "0501", "3004" }, { "46", "0501", "3105" } };
    for (int i = 0; i < 2; ++i) {
        passa(w->nfatt[i], QLatin1String(fatture[i][0]));
        if (i == 0)
            dataRifiutataPoiPresa(
                w, w->dfatt[i], QStringLiteral("3102"), QLatin1String(fatture[i][1]));
        else
            passa(w->dfatt[i], QLatin1String(fatture[i][1]));
        passa(w->impfatt[i], QStringLiteral("1000"));
        passa(w->dscad[i], QLatin1String(fatture[i][2]));
        passa(w->abbuono[i], QString());
    }
    alt(Qt::Key_R);
    // The refusals of the dates were answered in real boxes and are not counted by the responder,
    // so any message here would come from the save.
    EXPECT_TRUE(risponditore.boxes().isEmpty())
        << risponditore.testi().join(QLatin1Char('\n')).toStdString();
    // One line an invoice for the party, one for the counter-entry.
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    const QString numreg = righe.first().second.numreg;
    double dare = 0;
    double avere = 0;
    for (const auto& [k, r] : righe) {
        EXPECT_EQ(r.numreg, numreg);
        EXPECT_EQ(r.datareg, QStringLiteral("20010615"));
        EXPECT_EQ(r.descrizione, QStringLiteral("Saldo fatture"));
        dare += r.dare;
        avere += r.avere;
    }
    EXPECT_EQ(dare, 2000);
    EXPECT_EQ(avere, 2000);
    EXPECT_EQ(segni(),
        (QList<Segno> { { "00000001", "20010615", numreg }, { "00000002", "20010615", numreg } }));
    EXPECT_EQ(fuoco(), w->TEXT1);
}

// Typed from the keyboard into a new window: the document of 15 June numbered 77, the registration
// of 14 June, then the party.
static void finoAllaParte(const MCIF* w, const QString& parte)
{
    using namespace tastiera;
    // The first box of a new window is Data reg., so 1506 is the registration date; 77 is the
    // document number and 1406 the document date. The Tab alone then passes over the description,
    // leaving the proposed text.
    campo(QStringLiteral("1506"));
    campo(QStringLiteral("77"));
    campo(QStringLiteral("1406"));
    tab();
    // A failed ASSERT returns only from this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(fuoco(), w->text5);
    campo(parte);
}

// The party's 403 open instalments, one page of the schedule damaged: the failed read is told
// once and the list shows none of them; a collection or payment typed by hand is not saved from
// a schedule that cannot be read, and nothing is written.
TEST_P(FinestraSaldo, UnoScadenzarioRovinatoNonElencaNulla)
{
    using namespace tastiera;
    // The due dates run one per day from 02/01/2001, so the first instalment is number 1, due on
    // the date typed further down as 0201. The byte arrays are kept in variables because rata()
    // receives pointers into them.
    for (int n = 1; n <= 403; ++n) {
        const QByteArray chiave = QString::number(n).rightJustified(8, QLatin1Char('0')).toLatin1();
        const QByteArray nfatt = QString::number(n).rightJustified(5, QLatin1Char('0')).toLatin1();
        const QByteArray dscad
            = QDate(2001, 1, 1).addDays(n).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        rata(chiave.constData(), nfatt.constData(), "20010105", "00051", 1000, dscad.constData());
    }
    const Archivio& a = pagamento() ? catalogo::sf : catalogo::sd;
    ASSERT_GT(rovinaFoglia(a), 0);
    // The window is opened again only after the damage, so that its reads meet the damaged page.
    nuova();
    const QString file = nomeArchivio(a) + QStringLiteral(".isd");
    // The bytes of the archive are compared as well as its records, since a file that cannot be
    // read in full could have changed where the snapshot does not look.
    const QByteArray bytePrima = LeggiFile(file);
    const QStringList prima = istantanea();
    const QString lettura = QStringLiteral("lettura dati/")
        + NomeArchivioErrore(g().archivioScadenze) + QLatin1Char('/')
        + QString::number(g().posizioni.marcatura);

    ASSERT_NO_FATAL_FAILURE(finoAllaParte(w, parte()));
    // Part of the schedule is still readable, but a partial list would pass for a complete one.
    // One failed read therefore gives one report and an empty list, while the party is accepted
    // and the focus goes on.
    EXPECT_EQ(SegnalazioniArchivio(risponditore), QStringList { lettura });
    // The reporter's two boxes of a disk error, and nothing else.
    EXPECT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('\n').toStdString();
    // The first instalment typed as it stands in the schedule.
    ASSERT_EQ(fuoco(), w->text6);
    campo(QStringLiteral("1000"));
    campo(QStringLiteral("Cassa"));
    campo(QStringLiteral("1"));
    campo(QStringLiteral("0501"));
    campo(QStringLiteral("1000"));
    campo(QStringLiteral("0201"));
    alt(Qt::Key_R);
    // The save reads the schedule again to find the instalment and fails in the same place, so
    // there is a second report with its two boxes. What was typed stays in the window.
    EXPECT_EQ(SegnalazioniArchivio(risponditore), (QStringList { lettura, lettura }));
    EXPECT_EQ(risponditore.boxes().size(), 4) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(w->text5->text(), parte());
    EXPECT_EQ(w->impfatt[0]->text(), QStringLiteral("1.000"));
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(LeggiFile(file), bytePrima);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_TRUE(w->List1->isVisible());
    EXPECT_EQ(w->List1->count(), 0);
}

// An instalment of the party that another program moved in the party's index past its last due
// date, its own due date as it was: the list of open instalments is told the failed read once,
// at once, and lists none, instead of going round the party's instalments without end.
TEST_P(FinestraSaldo, UnaRataFuoriPostoNellIndiceNonElencaNulla)
{
    rata("00000001", "100123", "20010105", "00051", 1500000, "20010430");
    rata("00000002", "000123", "20010105", "00051", 1000, "20010331");
    rata("00000003", "123456", "20010210", "00051", 2000, "20010215");
    const Archivio& a = pagamento() ? catalogo::sf : catalogo::sd;
    // The third instalment now sits in the index under party 00051 and 31/12/2001, while its
    // record still says 15/02/2001. A scan that used the record's date to go on would jump back
    // and meet the same instalments again.
    ASSERT_TRUE(EseguiSql(nomeArchivio(a) + QStringLiteral(".isd"),
        "UPDATE dati SET k7='0005120011231' WHERE chiave='00000003'"));
    // Were the list to go round, a read far past those it needs fails in another way, so the test
    // ends.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QString::fromLatin1(a.codice), vmx::ERRORE_DOS, 1000);
    nuova();
    ASSERT_NO_FATAL_FAILURE(finoAllaParte(w, parte()));
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/") + NomeArchivioErrore(g().archivioScadenze)
            + QLatin1Char('/') + QString::number(g().posizioni.marcatura) });
    // The title tells the two endings apart: this one comes from the disorder found in the index,
    // while the failure planted after a thousand reads would appear as a DOS error.
    EXPECT_EQ(risponditore.testi().value(0), QStringLiteral("ERRORE DISCO"));
    EXPECT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(tastiera::fuoco(), w->text6);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_TRUE(w->List1->isVisible());
    EXPECT_EQ(w->List1->count(), 0);
}

// The chart held by another workstation beyond the wait: a party or a contropartita typed is not
// taken for an account that does not exist. The failed read is told once, without a beep, and
// the box keeps the focus and the text, to be tried again.
TEST_P(FinestraSaldo, UnPianoTenutoNonRifiutaIlConto)
{
    using namespace tastiera;
    vmx::prova::AttesaOccupato(100);
    const struct {
        const char* nome;
        // A pointer to member and not to a widget: nuova() changes the window at each case, and
        // the box is looked up in the current one through w.
        CampoTesto* MCIF::*casella;
        QString testo;
        int posizione;
    } casi[] = {
        { "parte", &MCIF::text5, parte(), g().posizioni.contoParte },
        { "contropartita", &MCIF::text7, QStringLiteral("Cassa"),
            g().posizioni.contoContropartita },
    };
    const QStringList prima = istantanea();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        nuova();
        // A responder for each case, so its messages and beeps start from zero and can be compared
        // without subtracting earlier ones.
        RisponditoreProva r;
        CampoTesto* casella = w->*c.casella;
        tabFino(casella);
        {
            // The lock is exclusive because here even reading must fail; a mere write lock would
            // leave the search for the account free to succeed. It lasts only while the text is
            // typed and the box is left.
            Tenuta tenuta(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
            campo(c.testo);
        }
        EXPECT_EQ(SegnalazioniArchivio(r),
            QStringList {
                QStringLiteral("lettura dati/piano conti/") + QString::number(c.posizione) });
        EXPECT_EQ(r.testi().size(), 2) << r.testi().join('\n').toStdString();
        // The reporter's beep alone: not the one of an account not found.
        EXPECT_EQ(r.beeps(), 1);
        EXPECT_EQ(fuoco(), casella);
        EXPECT_EQ(casella->text(), c.testo);
        // Free again, the same text is taken.
        tab();
        EXPECT_NE(fuoco(), casella);
        EXPECT_EQ(r.testi().size(), 2) << r.testi().join('\n').toStdString();
    }
    EXPECT_EQ(istantanea(), prima);
}
