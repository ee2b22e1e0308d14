/*
 * Exercises the window that revises or deletes a generic movement already in the accounts, by
 * driving its buttons and comparing the archives before and after. Most tests save a balanced
 * movement with salva, hand its number to the window through the global gRegistrazione, click a
 * button, let the deferred deletions run and then read back mc (posted rows), tt (typed rows) and
 * the account totals. Snapshots taken with istantanea must precede the action they judge. The
 * later tests spoil the typed rows by damage, a lock, deletion or an odd value, and check that a
 * movement which could not be read whole is neither replaced nor deleted.
 */
#include "archivi.h"
#include "finestra.h"

#include "piattaforma/controlli/spin.h"
#include "primanota/generici/MCMG2.h"
#include "primanota/generici/movimento.h"
#include "primanota/registrazione.h"
#include "shell/globali_shell.h"
#include "support/annorovinato.h"
#include "support/azienda.h"
#include "support/finestraanno.h"
#include "support/tenuta.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace {

using generici::kVoci;

// The helpers share w and the answerer risponditore with the tests. A null w is how a test sees
// that the window has closed and been destroyed, so chiudiEventi has to run before w is checked.
class FinestraMCMG2 : public FinestraDellAnno<MCMG2> {
protected:
    void TearDown() override
    {
        // gRegistrazione is a global that outlives the fixture; left filled, it would carry this
        // test's number into the next one.
        FinestraDellAnno::TearDown();
        gRegistrazione.clear();
    }

    // A generic movement saved as the entry window saves it: rows alternate between a debit on
    // "Abbuoni su acquisti" and a credit on "Abbuoni su vendite" of 100 × the row's number, and
    // the last row balances them on the account of its side.
    QString salva(int righe, const char* numdoc = "42")
    {
        // Entries from righe onward stay blank strings and zero amounts, so righe must not exceed
        // kVoci. At least two rows are needed for the movement to have amounts other than zero.
        std::array<QString, kVoci> conto, agg;
        std::array<double, kVoci> dare {}, avere {};
        double saldo = 0;
        const QString acquisti = QStringLiteral("Abbuoni su acquisti");
        const QString vendite = QStringLiteral("Abbuoni su vendite");
        for (int e = 0; e < righe; ++e) {
            agg[e] = e == 0 ? QStringLiteral("rif.1") : QString();
            // The last row takes the running difference instead of 100 × its number, so debits and
            // credits agree for whatever count is asked. With 3 rows: debit 100, credit 200, saldo
            // -100, so the third row is a debit of 100 on "Abbuoni su acquisti".
            if (e + 1 == righe) {
                conto[e] = saldo > 0 ? vendite : acquisti;
                (saldo > 0 ? avere : dare)[e] = std::abs(saldo);
            } else if (e % 2 == 0) {
                conto[e] = acquisti;
                dare[e] = 100.0 * (e + 1);
                saldo += dare[e];
            } else {
                conto[e] = vendite;
                avere[e] = 100.0 * (e + 1);
                saldo -= avere[e];
            }
        }
        const generici::Testata t { QStringLiteral("15/06/2001"), QString::fromLatin1(numdoc),
            QStringLiteral("10/06/2001"), QStringLiteral("Pagamento") };
        primanota::Registrazione r
            = generici::RegistrazioneGenerica(t, conto, agg, dare, avere, generici::kPosizioniMCMG);
        // A failed save is only recorded as a test failure here; the number is still returned and
        // the caller goes on.
        const primanota::Esito esito = primanota::Registra(r);
        EXPECT_TRUE(esito.riuscita);
        return QString::number(esito.numreg);
    }
    void apri(const QString& numreg)
    {
        // The window's constructor takes no argument, so the number has to be in the global before
        // the window is created.
        gRegistrazione = numreg;
        w = new MCMG2;
        mostraAttiva(w);
    }
    static void chiudiEventi()
    {
        QApplication::processEvents();
        // processEvents alone can leave objects scheduled with deleteLater alive, so their
        // deletion is delivered explicitly; without this w could still be non-null after the
        // window has closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "&Registra" on a revision loaded in part: a beep and no box, nothing written, the window
    // still open.
    void registraRifiutato(const QStringList& prima)
    {
        // Counting the boxes first lets the check hold even when opening the window has already
        // shown an error box.
        const qsizetype boxes = risponditore.boxes().size();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        chiudiEventi();
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(risponditore.boxes().size(), boxes);
        EXPECT_EQ(risponditore.sequenza().last(), RisponditoreProva::kBeep);
        EXPECT_TRUE(istantanea() == prima);
    }
    // "&Elimina" clicked on a revision loaded in part: nothing deleted, and said so; the window
    // closes.
    void eliminaRifiutata(const QString& numreg, const QStringList& prima)
    {
        const qsizetype boxes = risponditore.boxes().size();
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chiudiEventi();
        EXPECT_TRUE(w.isNull());
        // Only the boxes added after the click are compared, so errors told while loading do not
        // disturb the expected text.
        EXPECT_EQ(risponditore.testi().mid(boxes),
            QStringList { QStringLiteral("La registrazione n. ") + numreg
                + QStringLiteral(" non si è potuta leggere: non è stata eliminata") });
        EXPECT_TRUE(istantanea() == prima);
    }
};

// Loading must be a pure read: the snapshot taken before opening has to match afterwards, with no
// box shown. The amounts follow from salva(3): debit 100, credit 200, balancing debit 100.
TEST_F(FinestraMCMG2, CaricaLaRegistrazioneSenzaToccareGliArchivi)
{
    const QString numreg = salva(3);
    const QStringList prima = istantanea();
    apri(numreg);
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione movimento generico"));
    EXPECT_EQ(w->LabelConto->text(), QStringLiteral("Conto"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Elimina"));
    EXPECT_FALSE(w->Command3->isVisible());
    EXPECT_FALSE(w->Command4->isVisible());
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("15/06/2001"));
    EXPECT_EQ(w->text2->text(), QStringLiteral("42"));
    EXPECT_EQ(w->text3->Text(), QStringLiteral("10/06/2001"));
    EXPECT_EQ(w->text4->text(), QStringLiteral("Pagamento"));
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Abbuoni su acquisti"));
    EXPECT_EQ(w->agg[0]->text(), QStringLiteral("rif.1"));
    EXPECT_EQ(w->dare[0]->Value(), 100);
    EXPECT_EQ(w->avere[1]->Value(), 200);
    EXPECT_EQ(w->dare[2]->Value(), 100);
    // Rows past the loaded ones hold a single space, not an empty string, both in the visible
    // controls and in the grid behind them.
    EXPECT_EQ(w->conto[3]->text(), QStringLiteral(" "));
    EXPECT_EQ(w->agg[3]->text(), QStringLiteral(" "));
    EXPECT_EQ(w->GrigliaConto[100], QStringLiteral(" "));
    EXPECT_EQ(gRegistrazione, numreg);
}

// Deleting removes the posted rows from mc and takes their amounts back out of the account totals,
// but leaves the three typed rows in tt.
TEST_F(FinestraMCMG2, EliminaToglieLeRigheEIProgressiviETieneLeRigheDigitate)
{
    const QString numreg = salva(3);
    const double mastro = contoPc(QStringLiteral("00003")).progdare;
    // The two debits of 100 from salva(3) give 200. Asserting it first proves that the zeros found
    // later come from the deletion and not from totals that were never written.
    ASSERT_EQ(mastro, 200);
    apri(numreg);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 3);
    for (const char* conto : { "00015", "00003", "00009", "00020", "00004", "00010" }) {
        const RecPc r = contoPc(QLatin1String(conto));
        EXPECT_EQ(r.progdare, 0) << conto;
        EXPECT_EQ(r.progavere, 0) << conto;
    }
    EXPECT_EQ(gRegistrazione, numreg);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Saving a revision replaces the posted rows instead of adding to them: mc still has three rows,
// now under new numbers, and the totals stay at 200 instead of doubling.
TEST_F(FinestraMCMG2, RegistraSenzaModificheScriveConNuoviNumeri)
{
    const QString numreg = salva(3);
    // Read after salva, so it is the last number used by the old registration; the rewritten one
    // must start at the next.
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    apri(numreg);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].first, chiaveMc(mc + 1));
    for (const auto& [k, m] : righe) {
        // All the rows share one registration number, which equals the key number of the first
        // row.
        EXPECT_EQ(m.numreg, QString::number(mc + 1));
        EXPECT_EQ(m.numdoc, QStringLiteral("000042"));
        EXPECT_EQ(m.datadoc, QStringLiteral("20010610"));
    }
    // The description does not grow with the first row's additional description.
    EXPECT_EQ(righe[0].second.descrizione, QStringLiteral("Pagamento rif.1"));
    EXPECT_EQ(righe[1].second.descrizione, QStringLiteral("Pagamento "));
    // The old typed rows stay beside the new ones, hence 3 + 3. Indexes 0 to 2 carry the old
    // number and 3 to 5 the new one.
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 6);
    EXPECT_EQ(digitate[0].second.numreg, numreg);
    EXPECT_EQ(digitate[3].second.numreg, QString::number(mc + 1));
    EXPECT_EQ(digitate[3].second.colonna3, QStringLiteral(" 100"));
    EXPECT_EQ(contoPc(QStringLiteral("00015")).progdare, 200);
    EXPECT_EQ(contoPc(QStringLiteral("00010")).progavere, 200);
    EXPECT_EQ(gRegistrazione, numreg);
}

TEST_F(FinestraMCMG2, EscEChiusuraLascianoTuttoComEra)
{
    const QString numreg = salva(3);
    const QStringList prima = istantanea();
    apri(numreg);
    // An edit left unsaved on the first row, so that Esc has something to discard.
    digitaRiga(w, 0, QStringLiteral("Iva acquisti"), QString(), 5, 0);
    QTest::keyClick(w, Qt::Key_Escape);
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(istantanea() == prima);
    // The first window is already destroyed, so a second one is opened to try the other way out,
    // closing it directly.
    apri(numreg);
    w->close();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(istantanea() == prima);
}

// A page shows 20 rows, so 25 rows spill onto a second page, where row index 24 appears at control
// 4 and the controls after it are blank.
TEST_F(FinestraMCMG2, VenticinqueRigheSuDuePagine)
{
    const QString numreg = salva(25);
    apri(numreg);
    EXPECT_EQ(w->conto[19]->text(), QStringLiteral("Abbuoni su vendite"));
    EXPECT_EQ(w->LabelX[19]->text(), QStringLiteral("20"));
    QTest::mouseClick(w->Spin1->su(), Qt::LeftButton);
    EXPECT_EQ(w->LabelX[0]->text(), QStringLiteral("21"));
    EXPECT_EQ(w->conto[4]->text(), QStringLiteral("Abbuoni su acquisti"));
    // The balancing row: the debits of the first 24 rows add up to 14400 and the credits to 15600,
    // which leaves a debit of 1200.
    EXPECT_EQ(w->dare[4]->Value(), 1200);
    EXPECT_EQ(w->conto[5]->text(), QStringLiteral(" "));
    // Clicked while the second page is showing: the deletion must cover all 25 posted rows, not
    // just the visible ones.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    chiudiEventi();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), 25);
}

// A write failing midway must leave the archives as they were, old registration included, and keep
// the window open with its rows so that the user can try again.
TEST_F(FinestraMCMG2, UnSalvataggioFallitoTieneLaRegistrazione)
{
    const QString numreg = salva(3);
    const QStringList prima = istantanea();
    apri(numreg);
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("mc"), 11, 2);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The simulated failure is lifted before the checks, so that it affects only the save.
    vmx::prova::Azzera();
    chiudiEventi();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral("Abbuoni su acquisti"));
}

TEST_F(FinestraMCMG2, UnaRegistrazioneSparitaSiSegnalaESiRifiutaDiSalvare)
{
    // No registration has this number: opening tells the error once and leaves the fields at their
    // blank state.
    apri(QStringLiteral("999"));
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  458")))
        << risponditore.ultimo().prompt.toStdString();
    EXPECT_EQ(w->TEXT1->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->text4->text(), QString());
    // The grids are filled by hand with a dated, balanced movement (5 against 5), so the refusal
    // can only come from the registration being gone, not from an imbalance or a missing date.
    w->GrigliaConto[0] = QStringLiteral("Iva acquisti");
    w->GrigliaDare[0] = 5;
    w->GrigliaConto[1] = QStringLiteral("Iva vendite");
    w->GrigliaAvere[1] = 5;
    w->TEXT1->setText(QStringLiteral("15/06/2001"));
    const QStringList prima = istantanea();
    w->Command1_Click();
    chiudiEventi();
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("La registrazione n. 999 non risulta più registrata nella prima nota"));
    EXPECT_FALSE(w.isNull());
}

// A registration whose typed rows lie on a damaged page of tt: the failed read is told once, no
// row of it is shown, and "&Registra" does not replace it with part of its rows.
TEST_F(FinestraMCMG2, RigheDigitateSuUnaPaginaRovinataNonSiOffrono)
{
    QStringList numeri;
    // Four registrations of 100 rows spread tt over enough data that the damage falls on the rows
    // of some of them; which one is found by reading.
    for (int i = 0; i < 4; ++i) numeri << salva(100);
    ASSERT_GT(RovinaArchivio(catalogo::tt), 0);
    // The registration whose rows reach the damaged page.
    QString rovinata;
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
    for (const QString& numreg : std::as_const(numeri)) {
        RecTt r;
        QString valore, chiave;
        // Walks the rows of one registration in key order. The loop ends on a row of another
        // number, on NON_TROVATO, or on a higher code, which is a real read error and marks the
        // registration as damaged.
        int esito = VmxGet(h, 1, 1, numreg, valore, chiave, r);
        while (esito == 0 && r.numreg == numreg) esito = VmxGet(h, 1, 2, numreg, valore, chiave, r);
        if (esito > vmx::NON_TROVATO && rovinata.isEmpty()) rovinata = numreg;
    }
    VmxClose(h);
    ASSERT_FALSE(rovinata.isEmpty());
    const QStringList prima = istantanea();

    apri(rovinata);
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList(QStringLiteral("lettura dati/tt/3306")));
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral(" "));
    EXPECT_EQ(w->conto[1]->text(), QStringLiteral(" "));
    // The refused save comes first because it leaves the window open, while the refused deletion
    // closes it.
    registraRifiutato(prima);
    eliminaRifiutata(rovinata, prima);
}

// The typed rows' archive held by another workstation beyond the wait as the window opens: the
// failure is told, the registration is not said to have no typed rows, and nothing is offered to
// save over it.
TEST_F(FinestraMCMG2, UnArchivioDelleRigheTenutoNonSembraVuoto)
{
    const QString numreg = salva(2);
    const QStringList prima = istantanea();
    vmx::prova::AttesaOccupato(100);
    {
        // The exclusive hold lasts only for this block, so the window loads against a busy archive
        // while the later checks can read it again.
        Tenuta altra(nomeArchivio(catalogo::tt), "BEGIN EXCLUSIVE");
        apri(numreg);
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risponditore).size(), 1)
        << SegnalazioniArchivio(risponditore).join('|').toStdString();
    EXPECT_FALSE(risponditore.testi().join('|').contains(QStringLiteral("non ha le righe")));
    chiudiEventi();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->conto[0]->text(), QStringLiteral(" "));
    // The archive is free by now, yet the save is still refused: what counts is that the rows were
    // not read when the window opened.
    registraRifiutato(prima);
    eliminaRifiutata(numreg, prima);
}

// The posted rows are still in mc, but revision starts from the typed rows; with none in tt the
// window explains why and closes by itself.
TEST_F(FinestraMCMG2, SenzaRigheDigitateNonSiRivede)
{
    const QString numreg = salva(2);
    for (const auto& [k, r] : records<RecTt>(catalogo::tt)) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
        ASSERT_EQ(VmxDelete(h, k), 0);
        VmxClose(h);
    }
    const QStringList prima = istantanea();
    gRegistrazione = numreg;
    w = new MCMG2;
    w->show();
    chiudiEventi();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(risponditore.testi(),
        QStringList(QStringLiteral("La registrazione n. ") + numreg
            + QStringLiteral(" non ha le righe inserite a mano: non si può rivedere")));
    EXPECT_TRUE(istantanea() == prima);
}

TEST_F(FinestraMCMG2, NumeroZeroELoZeroNegativoTornanoComeErano)
{
    const QString numreg = salva(2, "");
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
        auto digitate = records<RecTt>(catalogo::tt);
        RecTt r = digitate[0].second;
        // Row 0 is a debit of 100, so its credit is zero; here it is stored with a minus sign to
        // check that loading drops the sign.
        r.colonna4 = QStringLiteral("-0");
        ASSERT_EQ(VmxPut(h, digitate[0].first, r, 2), 0);
        VmxClose(h);
    }
    apri(numreg);
    EXPECT_EQ(w->text2->text(), QString());
    EXPECT_EQ(w->avere[0]->text(), QString());
    EXPECT_EQ(w->GrigliaAvere[0], 0);
    // Negative zero compares equal to 0, so the previous check would miss it; signbit tells the
    // two apart.
    EXPECT_FALSE(std::signbit(w->GrigliaAvere[0]));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    chiudiEventi();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].second.numdoc, QStringLiteral("000000"));
    // Index 2 is the first row of the new registration, after the two old typed rows. The zero is
    // written back with a leading space where the minus was.
    EXPECT_EQ(records<RecTt>(catalogo::tt)[2].second.colonna4, QStringLiteral(" 0"));
}

} // namespace
