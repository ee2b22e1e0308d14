/*
 * Exercises the opening of a new accounting year, from the APANNO window down to the archives left
 * on disk. The tests click OK on the window, answer its boxes through a recording responder, then
 * read the archives of 2002 and compare them with those of 2001. The expected accounts come from a
 * field table kept here, so a run in lire is checked without the program's own ContoNuovoAnno; the
 * Euro run leans on that function, whose figures have their own test. Later tests inject archive
 * faults and start child processes that hold, race for or are killed during the opening. They rely
 * on ct marking a year as open: without it, archives of that year count as leftovers to be
 * cleared.
 */
#include "archivio/euro.h"
#include "fineanno/APANNO.h"
#include "fineanno/ambiente.h"
#include "fineanno/nuovoanno.h"
#include "shell/SCELTA.h"
#include "support/figlio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cmath>
#include <csignal>
#include <memory>

namespace {

const QString kGiaAperti = QStringLiteral("Archivi già aperti");
const QString kNonEffettuata = QStringLiteral("L'apertura del nuovo anno non è stata effettuata");
// Compared whole with the box's text, so a change of a single blank in the window's wording fails
// the tests that use it.
const QString kDomandaEuro = QStringLiteral(
    "E' stata scelta l'opzione di conversione in Euro. Per operare nel nuovo anno contabile si "
    "dovrà utilizzare il programma Zelvo III Euro. Si vuole continuare?");

// Positions in the values of a RecPc, from 1 as the fields are numbered; a list's element e is
// at elenco(n, e).
constexpr int elenco(int lista, int elemento)
{
    // Three lists of 31 elements, counted from 0, follow one another from position 60: elenco(1,
    // 0) is 60, elenco(2, 0) is 91, elenco(3, 0) is 122 and the last element, elenco(3, 30), is
    // 152.
    return 60 + (lista - 1) * 31 + elemento;
}

// The new year's entry, field by field, from the working year's: what is not listed is copied.
struct RegolaCampo {
    // Counted from 1, so 1 is taken off before indexing the values.
    int campo;
    // Receives the whole old record because a new value may depend on another field: the balance
    // on natura, field 45 on the old field 44.
    QVariant (*valore)(const RecPc& vecchio);
};
QVariant saldoRiportato(const RecPc& v)
{
    // The match is on lower-case "e" alone. An empty natura or a capital "E" carries its balance
    // over, which the accounts 00103 and 00104 check below.
    return v.natura == QLatin1String("e") ? 0.0 : v.saldo;
}
// Fields 9 and 12 both start from the carried balance, while 10 and 11 restart from zero. The old
// 44 moves into 45 and 44 is cleared; the order of those two rows doesn't matter, as values are
// read from the old record and not from the one being built. Of each list just element 0 is
// emptied.
const RegolaCampo kCampiNuovoAnno[] = {
    { 9, saldoRiportato },
    { 10, [](const RecPc&) { return QVariant(0.0); } },
    { 11, [](const RecPc&) { return QVariant(0.0); } },
    { 12, saldoRiportato },
    { 36, [](const RecPc&) { return QVariant::fromValue(qint16(0)); } },
    { 44, [](const RecPc&) { return QVariant(0.0); } },
    { 45, [](const RecPc& v) { return QVariant(v.campo44); } },
    { elenco(1, 0), [](const RecPc&) { return QVariant(QString()); } },
    { elenco(2, 0), [](const RecPc&) { return QVariant(QString()); } },
    { elenco(3, 0), [](const RecPc&) { return QVariant(QString()); } },
};

vmx::Valori attesoNuovoAnno(const RecPc& vecchio)
{
    // Starting from a full copy means that a field changed by the program but absent from the
    // table shows up as a difference.
    vmx::Valori v = vmx::inValori(vecchio);
    for (const RegolaCampo& r : kCampiNuovoAnno) v[r.campo - 1] = r.valore(vecchio);
    return v;
}

} // namespace

// Puts a shown, active APANNO over the base fixture's data. The window is built after the base
// SetUp and destroyed before the base TearDown, so it doesn't outlive the environment it was
// opened in.
class NuovoAnno : public NuovoAnnoProva {
protected:
    void SetUp() override
    {
        NuovoAnnoProva::SetUp();
        finestra = std::make_unique<APANNO>();
        mostraAttiva(finestra.get());
    }
    void TearDown() override
    {
        finestra.reset();
        NuovoAnnoProva::TearDown();
    }
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }
    // A hidden window alone isn't proof of success: a refusal because the year exists hides it
    // too. The Accepted result tells the two apart, and chiusa() below is for tests where the
    // window closes, or must stay open, without a new year.
    bool aperto() const { return finestra->isHidden() && finestra->result() == QDialog::Accepted; }
    bool chiusa() const { return finestra->isHidden(); }

    // The new year complete: its thirteen archives, ct and si with their one record, the 70
    // counters, every entry of the working year and every most-used sub-account.
    void annoCompleto()
    {
        EXPECT_EQ(archiviDellAnno(kNuovo), tredici());
        const auto ct = records<RecCt>(catalogo::ct, kNuovo);
        // An ASSERT that fails here leaves just this helper, not the test that called it; it
        // protects the indexing of the first record that follows.
        ASSERT_EQ(ct.size(), 1);
        EXPECT_EQ(ct[0].first, QStringLiteral("1"));
        EXPECT_EQ(ct[0].second, RecCt {});
        const auto si = records<RecSi>(catalogo::si, kNuovo);
        ASSERT_EQ(si.size(), 1);
        EXPECT_EQ(si[0].first, QStringLiteral("1"));
        EXPECT_EQ(si[0].second, RecSi {});
        EXPECT_EQ(records<RecPr>(catalogo::pr, kNuovo).size(), 70);
        // Old and new accounts are paired by position, so the sizes are asserted equal first and
        // the keys are compared along with the values.
        const auto vecchi = records<RecPc>(catalogo::pc, kAnno);
        const auto nuovi = records<RecPc>(catalogo::pc, kNuovo);
        ASSERT_EQ(nuovi.size(), vecchi.size());
        for (qsizetype i = 0; i < nuovi.size(); ++i) {
            EXPECT_EQ(nuovi[i].first, vecchi[i].first);
            // Holds for an opening in lire only, since attesoNuovoAnno knows nothing of the
            // conversion. The Euro test therefore doesn't call this helper.
            EXPECT_EQ(vmx::inValori(nuovi[i].second), attesoNuovoAnno(vecchi[i].second))
                << vecchi[i].first.toStdString();
        }
        // Compares the number of records; the use counts themselves are checked in the lire test.
        EXPECT_EQ(records<RecFf>(catalogo::ff, kNuovo).size(),
            records<RecFf>(catalogo::ff, kAnno).size());
        // These eight with ct, si, pr, pc and ff make the thirteen. One record type serves to read
        // them all, as no record is expected.
        for (const Archivio* a : { &catalogo::iv, &catalogo::ia, &catalogo::ic, &catalogo::tt,
                 &catalogo::mc, &catalogo::sd, &catalogo::st, &catalogo::sf })
            EXPECT_TRUE(records<RecTt>(*a, kNuovo).isEmpty()) << a->codice;
    }

    std::unique_ptr<APANNO> finestra;
};

TEST_F(NuovoAnno, LaFinestraMostraIlNuovoAnno)
{
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Apertura archivi nuovo anno"));
    EXPECT_EQ(finestra->Label1->text(), QStringLiteral("Nuovo anno contabile 2002"));
    EXPECT_EQ(finestra->Check1->text(), QStringLiteral("Converti in Euro"));
    EXPECT_FALSE(finestra->Check1->isChecked());
    EXPECT_EQ(finestra->Command1->text(), QStringLiteral("OK"));
    EXPECT_EQ(finestra->Command2->text(), QStringLiteral("&Annulla"));
    EXPECT_FALSE(finestra->Command1->isDefault());
    EXPECT_FALSE(finestra->Command2->isDefault());
    // Qt reports a focus widget only for an active window, which is why the fixture shows it with
    // mostraAttiva. The Tab presses then walk the full cycle: OK, Annulla, the check box and back
    // to OK.
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), finestra->Check1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command1);
}

TEST(AnnoSuccessivo, IlValoreDellAnnoPiùUnoNelleUltimeQuattroCifre)
{
    const struct {
        const char* anno;
        // The last case is the wrap: 9999 + 1 = 10000, whose last four digits are 0000.
        const char* nuovo;
    } casi[] = { { "2001", "2002" }, { "1999", "2000" }, { "2030", "2031" }, { "9999", "0000" } };
    for (const auto& c : casi)
        EXPECT_EQ(AnnoSuccessivo(QString::fromLatin1(c.anno)), QString::fromLatin1(c.nuovo))
            << c.anno;
}

TEST_F(NuovoAnno, InLireCreaLAnnoERiportaContatoriPianoEPiuUsati)
{
    fixture();
    // Taken before the click and compared at the end, to prove that opening the new year writes
    // nothing into the old one.
    const Istantanea prima = annoDiLavoro();
    ok();
    EXPECT_TRUE(aperto());
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    annoCompleto();

    QStringList chiavi;
    // The expected keys come from the program's own list, so the count of 70 is asserted
    // separately below; otherwise a key dropped from that list would go unseen.
    for (const ContatoreNuovoAnno& c : ContatoriNuovoAnno())
        chiavi << QString::fromLatin1(c.chiave);
    QStringList scritte;
    for (const auto& [chiave, r] : records<RecPr>(catalogo::pr, kNuovo)) {
        scritte << chiave;
        EXPECT_TRUE(r.testo.isEmpty()) << chiave.toStdString();
        // Three counters have a value to carry from the fixture's data; the others must be present
        // with 0, not left out.
        const qint32 atteso = chiave == QLatin1String("conto") ? 273
            : chiave == QLatin1String("destinaz")              ? 5
            : chiave == QLatin1String("magaz")                 ? 1
                                                               : 0;
        EXPECT_EQ(r.numero, atteso) << chiave.toStdString();
    }
    // The records are read in key order, whereas the list of counters may have its own. Comparing
    // whole lists also rules out extra and repeated keys.
    chiavi.sort();
    EXPECT_EQ(scritte, chiavi) << "exactly the 70 keys: no codpag, no zz";
    EXPECT_EQ(chiavi.size(), 70);

    const auto pc = records<RecPc>(catalogo::pc, kNuovo);
    // A missing key records a failure and yields an empty record, so the test fails even where the
    // expected value is 0.
    const auto trova = [&](const char* chiave) {
        for (const auto& [k, r] : pc)
            if (k == QLatin1String(chiave)) return r;
        ADD_FAILURE() << chiave;
        return RecPc {};
    };
    // One account followed through the whole table: the balance of -2000000 becomes both opening
    // and current balance, the progressives restart at 0, and the 1000 that stood in campo44 is
    // now in campo45.
    const RecPc p = trova("00101");
    EXPECT_EQ(p.saldoiniz, -2000000);
    EXPECT_EQ(p.saldo, -2000000);
    EXPECT_EQ(p.progdare, 0);
    EXPECT_EQ(p.progavere, 0);
    EXPECT_EQ(p.campo44, 0);
    EXPECT_EQ(p.campo45, 1000);
    EXPECT_EQ(p.campo36, 0);
    // Element 0 is emptied while its neighbour and the very last element, 30, stay, which marks
    // both ends of what must be kept.
    EXPECT_TRUE(p.elenco1[0].isEmpty());
    EXPECT_FALSE(p.elenco1[1].isEmpty());
    EXPECT_FALSE(p.elenco3[30].isEmpty());
    EXPECT_EQ(trova("00102").saldo, 0) << "income entry";
    EXPECT_EQ(trova("00103").saldo, 400) << "natura empty";
    EXPECT_EQ(trova("00104").saldo, 700) << "natura E";
    EXPECT_EQ(trova("00107").saldoiniz, 0) << "an agent of nature e";
    EXPECT_EQ(trova("00108").saldoiniz, 88) << "a mastro";

    const auto ff = records<RecFf>(catalogo::ff, kNuovo);
    ASSERT_EQ(ff.size(), 2);
    EXPECT_EQ(ff[0].first, QStringLiteral("00101"));
    EXPECT_EQ(ff[0].second.utilizzi, 17);
    EXPECT_TRUE(ff[0].second.riserva1.isEmpty());
    EXPECT_EQ(ff[1].second.utilizzi, 0);

    EXPECT_TRUE(annoDiLavoro() == prima) << "the working year is only read";

    // Built after the opening, so that its list of years is filled from the archives as they now
    // are.
    SCELTA scelta;
    QStringList anni;
    for (int i = 0; i < scelta.Combo2->count(); ++i) anni << scelta.Combo2->itemText(i);
    EXPECT_TRUE(anni.contains(kNuovo)) << anni.join(',').toStdString();
}

TEST(ContoNuovoAnno, InEuroConverteSaldoCampo38ECampo44SuCopie)
{
    gCambioEuro = 1936.27;
    // Amounts are divided by the rate and rounded to cents: 1000000 / 1936.27 = 516.457 gives
    // 516.46, and 968 gives 0.49993, hence 0.5. The case of -9 gives -0.0046, which rounds to zero
    // and must lose its sign.
    struct Caso {
        double lire;
        double euro;
    } casi[] = { { 1000000, 516.46 }, { -1000000, -516.46 }, { 968, 0.5 }, { 100, 0.05 }, { 0, 0 },
        { -9, 0 }, { 12345678, 6376.01 }, { 250000, 129.11 } };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.lire);
        RecPc v = valoriDistinti<RecPc>(10);
        v.natura = QStringLiteral("p");
        v.saldo = c.lire;
        v.campo38 = c.lire;
        v.campo44 = c.lire;
        const RecPc copia = v;
        const RecPc n = ContoNuovoAnno(v, true);
        EXPECT_TRUE(v == copia) << "the entry read is untouched";
        // The first two come from saldo and campo45 from the old campo44, so converting and moving
        // the amount are checked together.
        for (double importo : { n.saldoiniz, n.saldo, n.campo38, n.campo45 }) {
            EXPECT_EQ(importo, c.euro);
            // Negative zero compares equal to 0, so the comparison above can't see it; the sign
            // bit can.
            EXPECT_FALSE(std::signbit(importo) && importo == 0) << "no negative zero";
        }
        EXPECT_EQ(n.progdare, 0);
        EXPECT_EQ(n.progavere, 0);
        EXPECT_EQ(n.campo44, 0);
        // The test record gives these amounts a fraction of .25, and finding it intact shows that
        // they came through without division and rounding.
        for (double altro : { n.campo29, n.campo41, n.campo48, n.campo56, n.campo57 })
            EXPECT_EQ(altro - std::floor(altro), 0.25) << "other amounts are not converted";
        // The income nature clears the balance but has no say over the other two amounts, which
        // are still carried and converted.
        v.natura = QStringLiteral("e");
        const RecPc e = ContoNuovoAnno(v, true);
        EXPECT_EQ(e.saldo, 0);
        EXPECT_EQ(e.saldoiniz, 0);
        EXPECT_EQ(e.campo38, c.euro) << "converted also for an income entry";
        EXPECT_EQ(e.campo45, c.euro);
    }
    // With a rate of 0 the function sets the global itself to 1 before dividing, so 1234 stays
    // 1234 and no division by zero occurs.
    gCambioEuro = 0;
    RecPc v;
    v.saldo = 1234;
    EXPECT_EQ(ContoNuovoAnno(v, true).saldo, 1234) << "a rate of 0 counts as 1";
    EXPECT_EQ(gCambioEuro, 1);
}

TEST_F(NuovoAnno, InEuroDopoIlSìRiportaGliImportiConvertiti)
{
    fixture();
    const Istantanea prima = annoDiLavoro();
    finestra->Check1->setChecked(true);
    // Queued before the click, because the question is asked and answered while ok() is still
    // running.
    risponditore.rispondi(vbYes);
    ok();
    EXPECT_TRUE(aperto());
    ASSERT_EQ(risponditore.testi(), QStringList { kDomandaEuro });
    EXPECT_EQ(risponditore.ultimo().stile, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Attenzione"));
    EXPECT_EQ(archiviDellAnno(kNuovo), tredici());
    EXPECT_EQ(records<RecPr>(catalogo::pr, kNuovo).size(), 70);
    const auto pc = records<RecPc>(catalogo::pc, kNuovo);
    const auto vecchi = records<RecPc>(catalogo::pc, kAnno);
    ASSERT_EQ(pc.size(), vecchi.size());
    // The field table covers lire alone, so here the stored accounts are compared with the
    // conversion function, whose figures the preceding test fixes.
    for (qsizetype i = 0; i < pc.size(); ++i)
        EXPECT_TRUE(pc[i].second == ContoNuovoAnno(vecchi[i].second, true));
    // A figure worked independently of that function: -2000000 / 1936.27 = -1032.914, stored as
    // -1032.91.
    for (const auto& [k, r] : pc)
        if (k == QLatin1String("00101")) EXPECT_EQ(r.saldo, -1032.91);
    // A use count is not an amount, so 17 stays 17 under conversion.
    EXPECT_EQ(records<RecFf>(catalogo::ff, kNuovo)[0].second.utilizzi, 17);
    EXPECT_TRUE(annoDiLavoro() == prima);
}

TEST_F(NuovoAnno, AnnoGiàApertoRifiutaSenzaDomanda)
{
    // An empty ct is enough for the year to count as open, with none of the other twelve archives
    // there.
    ASSERT_EQ(VmxCreate(nomeArchivio(catalogo::ct, kAz, kNuovo), 1, 0, 0, 0,
                  QLatin1String(catalogo::ct.spec)),
        0);
    // Ticked to show the order of the checks: the refusal comes before the Euro question, so the
    // sequence holds the beep and one message.
    finestra->Check1->setChecked(true);
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.sequenza(), (QStringList { RisponditoreProva::kBeep, kGiaAperti }));
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(archiviDellAnno(kNuovo), QSet<QString> { "ct" });
}

TEST_F(NuovoAnno, UnNoAllaDomandaNonFaNulla)
{
    finestra->Check1->setChecked(true);
    // The second round shows that a No leaves the window usable, with its choice still ticked, and
    // that the question is asked again.
    for (int i = 0; i < 2; ++i) {
        risponditore.rispondi(vbNo);
        ok();
        EXPECT_FALSE(chiusa());
        EXPECT_TRUE(finestra->Check1->isChecked());
        EXPECT_TRUE(archiviDellAnno(kNuovo).isEmpty());
    }
    EXPECT_EQ(risponditore.testi(), (QStringList { kDomandaEuro, kDomandaEuro }));
    // Enter gives the default answer of the box, the second button: No.
    EXPECT_EQ(messaggi::Risposte(risponditore.ultimo().stile).value(1), vbNo);
}

TEST_F(NuovoAnno, EscChiudeSenzaFareNulla)
{
    finestra->Check1->setFocus();
    // Sent to the check box rather than to Annulla, so the closing doesn't depend on that button
    // having the focus.
    QTest::keyClick(finestra->Check1, Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(finestra->result(), QDialog::Rejected);
    EXPECT_TRUE(archiviDellAnno(kNuovo).isEmpty());
    EXPECT_TRUE(risponditore.sequenza().isEmpty());
}

TEST_F(NuovoAnno, UnGuastoNonLasciaNullaEIlSecondoOkApreLAnno)
{
    fixture();
    // Accounts enough for the hundredth write.
    for (int n = 200; n < 300; ++n) scriviConto(chiavePc(n), conto(n, "s", "p", n));
    const Istantanea prima = annoDiLavoro();
    struct Caso {
        vmx::Chiamata chiamata;
        const char* archivio;
        // Calls that succeed before the failing one: 0 fails the first, 99 the hundredth.
        int dopo;
        int codice;
        // Operation, archive and position expected in the report: "4 1 952" is operation 4 on
        // archive 1 at position 952.
        const char* terna;
    } casi[] = {
        { vmx::Chiamata::Create, "2002ABmc", 0, vmx::DISCO_PIENO, "1 8 872" },
        { vmx::Chiamata::Put, "2002ABpr", 36, vmx::DISCO_PIENO, "4 4 925" },
        { vmx::Chiamata::Get, "2001ABpr", 0, vmx::ERRORE_DISCO, "5 4 900" },
        { vmx::Chiamata::Put, "2002ABpc", 99, vmx::DISCO_PIENO, "4 1 952" },
        { vmx::Chiamata::Get, "2001ABpc", 50, vmx::ERRORE_DISCO, "5 1 952" },
        { vmx::Chiamata::Create, "2002ABct", 0, vmx::DISCO_PIENO, "1 2 863" },
    };
    // The cases stop the opening at different depths, on writes to the new year and reads of the
    // old. The last one fails the creation of ct, the archive that makes the year count as open,
    // so what was already built must still be taken away.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.terna);
        // A responder of its own for each case, so the three boxes counted below belong to this
        // click alone.
        RisponditoreProva r;
        vmx::prova::Fallisci(c.chiamata, QString::fromLatin1(c.archivio), c.codice, c.dopo);
        ok();
        // Cleared at once, so that the injected fault can't reach the archive reads of the checks.
        vmx::prova::Azzera();
        EXPECT_FALSE(chiusa());
        ASSERT_EQ(r.boxes().size(), 3) << r.testi().join('|').toStdString();
        const QStringList terna = QString::fromLatin1(c.terna).split(' ');
        const QString atteso
            = QStringLiteral("Operazione: ") + TestoOperazioneArchivio(terna[0].toInt());
        EXPECT_TRUE(r.boxes()[1].prompt.contains(atteso)) << r.boxes()[1].prompt.toStdString();
        EXPECT_TRUE(r.boxes()[1].prompt.contains(
            QStringLiteral("Archivio: ") + NomeArchivioErrore(terna[1].toInt())));
        EXPECT_TRUE(r.boxes()[1].prompt.endsWith(QStringLiteral("Posizione:  ") + terna[2]))
            << r.boxes()[1].prompt.toStdString();
        EXPECT_EQ(r.boxes()[2].prompt, kNonEffettuata);
        EXPECT_EQ(r.boxes()[2].stile, vbExclamation);
        EXPECT_EQ(r.boxes()[2].titolo, QStringLiteral("Errore"));
        // Also what lets the next case start from nothing: a ct left behind would turn it into a
        // refusal.
        EXPECT_TRUE(archiviDellAnno(kNuovo).isEmpty());
    }
    // The same window, after six failed attempts, must still be able to open the year.
    ok();
    EXPECT_TRUE(aperto());
    annoCompleto();
    EXPECT_TRUE(annoDiLavoro() == prima);
}

TEST_F(NuovoAnno, UnPiuUsatiDellAnnoCheNonSiApreDàUnNuovoFfVuoto)
{
    fixture();
    // Deletes the working year's ff. Its absence is reported but doesn't stop the opening, unlike
    // the faults of the preceding test.
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::ff)), 0);
    ok();
    EXPECT_TRUE(aperto());
    EXPECT_TRUE(records<RecFf>(catalogo::ff, kNuovo).isEmpty());
    EXPECT_EQ(archiviDellAnno(kNuovo), tredici());
    QStringList posizioni;
    // Picks the archive reports by title and keeps the last word of each, the position. Comparing
    // the whole list proves there was exactly one.
    for (const BoxRegistrato& b : risponditore.boxes())
        if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
            posizioni << b.prompt.section(QLatin1Char(' '), -1);
    EXPECT_EQ(posizioni, QStringList { "19" }) << "the open of the old ff";
}

TEST_F(NuovoAnno, GliAvanziDiUnAperturaInterrottaSonoRimossi)
{
    fixture();
    // No ct among them, so the year isn't taken as open and these count as leftovers.
    for (const Archivio* a : { &catalogo::pc, &catalogo::mc, &catalogo::pr })
        ASSERT_EQ(VmxCreate(nomeArchivio(*a, kAz, kNuovo), a->lunghezzaChiave, 0, 0, 0,
                      QLatin1String(a->spec)),
            0);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc, kAz, kNuovo), 0, 3, h), 0);
    // A record that the working year lacks: were the old pc reused rather than replaced,
    // annoCompleto would find one account too many.
    ASSERT_EQ(VmxPut(h, QStringLiteral("99999"), RecPc {}, 0), 0);
    VmxClose(h);
    ok();
    EXPECT_TRUE(aperto());
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    annoCompleto();
}

// Child: holds a leftover archive of 2002 open until it is killed.
TEST(NuovoAnnoFiglio, TieneAperto)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    // Printed after the open has succeeded, and flushed because output to a pipe is buffered; the
    // parent waits for this word before it clicks.
    std::printf("APERTO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

TEST_F(NuovoAnno, AvanziInUsoAltroveNonSonoToccati)
{
    const QString avanzo = nomeArchivio(catalogo::mc, kAz, kNuovo);
    ASSERT_EQ(VmxCreate(avanzo, 8, 0, 0, 0, QLatin1String(catalogo::mc.spec)), 0);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), avanzo);
    auto figlio = avviaFiglio(QStringLiteral("NuovoAnnoFiglio.TieneAperto"), env);
    // Without this wait the click could come before the child holds the archive, and the leftover
    // would simply be removed.
    ASSERT_TRUE(attendiRiga(figlio.get(), "APERTO"));
    ok();
    EXPECT_FALSE(chiusa());
    EXPECT_EQ(risponditore.sequenza(),
        (QStringList { RisponditoreProva::kBeep,
            QStringLiteral("Un'altra postazione tiene aperti gli archivi rimasti da un'apertura "
                           "interrotta del nuovo anno ")
                + kNuovo
                + QStringLiteral(": chiuderli su quella postazione, poi ripetere l'apertura.") }));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    // The refusal must come before anything is deleted or created: the held archive is still
    // there, alone.
    EXPECT_EQ(archiviDellAnno(kNuovo), QSet<QString> { "mc" });
    figlio->kill();
    // Waits until the process is really gone, and its hold on the archive with it, before trying
    // again.
    figlio->waitForFinished();
    ok();
    EXPECT_TRUE(aperto());
    annoCompleto();
}

// Child: a workstation on the data directory of its parent that opens 2002 with the window.
// It tells what it saw on its output.
TEST(NuovoAnnoFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    if (cartella.isEmpty()) GTEST_SKIP() << "runs only as the child of a new-year test";
    // A new process has none of the parent's state, so the data path, company and year are set
    // before the archives are opened.
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    RisponditoreProva risponditore;
    ASSERT_NO_FATAL_FAILURE(apriAnnoScelto());
    // Names a file used as a starting gate: the child polls for it every 2 ms. With no name given
    // it goes on at once.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!via.isEmpty() && !QFile::exists(via)) QThread::msleep(2);
    APANNO finestra;
    // Marks the moment just before the opening; the parent measures and times its kills from here,
    // leaving out the start of the process.
    std::printf("VIA\n");
    std::fflush(stdout);
    finestra.Command1_Click();
    // The outcome for the parent: 1 for Accepted or 0, then the texts of the boxes shown, joined
    // by a bar.
    std::printf(
        "ESITO %d %s\n", finestra.result(), risponditore.testi().join('|').toUtf8().constData());
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

TEST_F(NuovoAnno, DueStazioniInsiemeUnAnnoCompletoEUnRifiuto)
{
    fixture();
    // The parent lets go of its own archives so that the two children contend just with each
    // other.
    vmx::ChiudiTutto();
    const QString via = gPercorsoDati + QStringLiteral("via");
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        figli.push_back(avviaFiglio(QStringLiteral("NuovoAnnoFiglio.Stazione"), env));
    }
    // Creating the file releases both children at nearly the same time; a child that gets there
    // late finds it and doesn't wait.
    QFile(via).open(QIODevice::WriteOnly);
    QStringList esiti;
    for (auto& f : figli) esiti << esitoFiglio(*f);
    // Either child may win, so the outcomes are sorted; the refusal, starting with 0, comes first.
    esiti.sort();
    EXPECT_EQ(esiti, (QStringList { "0 " + kGiaAperti, "1" }));
    // Reopens the accounts closed by ChiudiTutto before the year is checked.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    annoCompleto();
}

TEST_F(NuovoAnno, UnProcessoUccisoNonLasciaMaiUnAnnoAMetà)
{
    fixture();
    // 500 more accounts and 100 more most-used records lengthen the run, giving the kills more
    // places to land. With the fixture's two, ff reaches the 102 expected below.
    for (int n = 200; n < 700; ++n) scriviConto(chiavePc(n), conto(n, "s", "p", n));
    for (int n = 200; n < 300; ++n) scriviFf(chiavePc(n), n);
    vmx::ChiudiTutto();
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), gPercorsoDati);

    // A first run, not stopped, tells how long a run lasts; it is then undone.
    QElapsedTimer tempo;
    auto primo = avviaFiglio(QStringLiteral("NuovoAnnoFiglio.Stazione"), env);
    ASSERT_TRUE(attendiRiga(primo.get(), "VIA"));
    tempo.start();
    EXPECT_EQ(esitoFiglio(*primo), QStringLiteral("1"));
    // At least 20 ms, so that the random delay keeps a usable range even if the run was very
    // quick.
    const int durata = int(std::max<qint64>(tempo.elapsed(), 20));
    RimuoviArchiviAnno(kAz, kNuovo, false);

    auto* caso = QRandomGenerator::global();
    int completi = 0, interrotti = 0;
    for (int giro = 0; giro < 6; ++giro) {
        SCOPED_TRACE(giro);
        auto figlio = avviaFiglio(QStringLiteral("NuovoAnnoFiglio.Stazione"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "VIA"));
        // A delay from 0 to durata - 1 ms spreads the kills over the whole opening. SIGKILL can't
        // be caught, so the child gets no chance to tidy up.
        QThread::msleep(caso->bounded(durata));
        ::kill(pid_t(figlio->processId()), SIGKILL);
        figlio->waitForFinished();

        // The year is listed only when its ct exists, and then all the rest is there.
        if (vmx::Esiste(nomeArchivio(catalogo::ct, kAz, kNuovo))) {
            ++completi;
            EXPECT_EQ(records<RecPr>(catalogo::pr, kNuovo).size(), 70);
            EXPECT_EQ(records<RecPc>(catalogo::pc, kNuovo).size(),
                records<RecPc>(catalogo::pc, kAnno).size());
            EXPECT_EQ(records<RecFf>(catalogo::ff, kNuovo).size(), 102);
            EXPECT_EQ(records<RecSi>(catalogo::si, kNuovo).size(), 1);
        } else {
            // A kill that lands before the first archive is created leaves nothing behind and
            // isn't counted as an interruption.
            if (EsisteQualcheArchivioAnno(kAz, kNuovo, false)) ++interrotti;
            // The window now runs in this process, whose handles on the working year were closed
            // earlier, so they are opened again first.
            ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
            ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
            ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
            RisponditoreProva r;
            APANNO f;
            // The opening after a kill must succeed without a single box: what the dead process
            // left is cleared silently.
            f.Command1_Click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_TRUE(r.sequenza().isEmpty()) << r.testi().join('|').toStdString();
            annoCompleto();
        }
        // Closes what this round opened before the new year is removed, so the next child starts
        // with no 2002 and no archive held by the parent.
        vmx::ChiudiTutto();
        RimuoviArchiviAnno(kAz, kNuovo, false);
    }
    // Recorded in the test report rather than asserted, because how many runs finish before the
    // kill depends on chance.
    RecordProperty("completi", completi);
    RecordProperty("interrotti", interrotti);
}
