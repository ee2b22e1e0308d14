/*
 * Drives the agg window through its Command1 button and checks how the opening balances of 2001
 * are taken from the closing balances of 2000. A test first writes the charts it needs, then opens
 * the window, clicks, and compares the stored records with their state before the click. Messages
 * are read from the responder of the base fixture, or from a local one in the damaged page test.
 * Injected faults are set before the click and cleared before the checks read the archives again.
 */
#include "chiusure.h"

#include "archivio/creazione.h"
#include "fineanno/agg.h"
#include "fineanno/annoprecedente.h"
#include "primanota/archivi.h"
#include "support/tenuta.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kNonPresenti = QStringLiteral("Archivi anno precedente non presenti");
const QString kApertura
    = QStringLiteral("Operazione non effettuabile. Bilancio apertura già effettuato.");
const QString kNonEffettuato
    = QStringLiteral("L'aggiornamento dei saldi iniziali non è stato effettuato");

} // namespace

// Tests that need a previous year call fixture() or annoPrecedente() before apri(); without them
// 2000 is absent and the run is refused. The window object is kept after it closes, because
// chiusa() still has to ask it.
class SaldiIniziali : public ChiusureProva {
protected:
    void TearDown() override
    {
        // Window and injected faults go before the base TearDown, so that neither is still active
        // while the archives are taken down.
        finestra.reset();
        vmx::prova::Azzera();
        ChiusureProva::TearDown();
    }

    // The year 2000 of AB with these entries in its chart.
    static void annoPrecedente(const QList<VocePiano>& voci)
    {
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(CreaAnnoAzienda(
            QStringLiteral("AB"), QStringLiteral("2000"), false, [] { return true; }));
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivioPrecedente(catalogo::pc), 0, 3, h), 0);
        for (const VocePiano& v : voci) {
            RecPc r;
            r.descrizione = QString::fromUtf8(v.descrizione);
            r.livello = QLatin1String(v.livello);
            r.natura = QLatin1String(v.natura);
            r.saldoiniz = v.saldoiniz;
            r.progdare = v.progdare;
            r.progavere = v.progavere;
            // The closing balance is what the update carries over, so it has to agree with its
            // parts: Banca with -100, 0 and 50 closes at -150.
            r.saldo = v.saldoiniz + v.progdare - v.progavere;
            ASSERT_EQ(VmxPut(h, QLatin1String(v.chiave), r, 0), 0);
        }
        VmxClose(h);
    }

    // Opening balances given to 2001: Banca −150, Cassa's number 300 under another name in
    // 2000, Crediti 1234, Fitti attivi (nature "e") left, and an entry 2001 no longer has.
    void fixture()
    {
        annoPrecedente({
            { "00060", "Banca", "s", "p", "", "", -100, 0, 50 },
            { "00061", "Vecchia cassa", "s", "p", "", "", 300, 0, 0 },
            { "00001", "Crediti", "m", "p", "", "", 1234, 0, 0 },
            { "00064", "Fitti attivi", "s", "e", "", "", 0, 0, 999 },
            { "00099", "Conto cancellato", "s", "p", "", "", 10, 0, 0 },
        });
        // Banca starts 2001 at 100, so a copied -150 cannot be mistaken for the old value. The 77
        // on 00072 has no counterpart in 2000 and must survive.
        scriviVoce({ "00060", "Banca", "s", "p", "00001", "00005", 100, 20, 5 });
        scriviVoce({ "00072", "Bilancio di apertura", "s", "p", "00002", "00006", 77, 0, 0 });
    }

    void apri()
    {
        // On a second call the new window is built before the assignment destroys the old one.
        finestra = std::make_unique<agg>();
        mostraAttiva(finestra.get());
    }
    // The click is handled before mouseClick returns, so checks can follow at once.
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }
    bool chiusa() const { return finestra->isHidden(); }

    std::unique_ptr<agg> finestra;
};

// A plain TEST, because inside SaldiIniziali the static member of the same name would hide the
// free function called here. The 10000 case shows that the result loses a digit and gets no
// leading zero.
TEST(AnnoPrecedente, IlValoreMenoUnoNelleUltimeQuattroCifre)
{
    EXPECT_EQ(annoPrecedente(QStringLiteral("1999")), QStringLiteral("1998"));
    EXPECT_EQ(annoPrecedente(QStringLiteral("2000")), QStringLiteral("1999"));
    EXPECT_EQ(annoPrecedente(QStringLiteral("10000")), QStringLiteral("9999"));
}

TEST_F(SaldiIniziali, LaFinestraMostraIDueAnniEOkPerPrimo)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Aggiornamento saldi iniziali"));
    EXPECT_EQ(finestra->Label1->text() + finestra->Label2->text() + QLatin1Char(' ')
            + finestra->Label3->text() + finestra->Label4->text(),
        QStringLiteral("Aggiornamento saldi dall'anno 2000 all'anno 2001"));
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command1);
    QTest::keyClick(finestra->Command1, Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
}

TEST_F(SaldiIniziali, PrimoAnnoDellAziendaNonCambiaNulla)
{
    // fixture() is left out on purpose: with no year 2000 the click must give one beep and one
    // message and leave the archives as they were.
    const QStringList prima = istantanea();
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.sequenza(), (QStringList { RisponditoreProva::kBeep, kNonPresenti }));
    EXPECT_EQ(istantanea(), prima);
}

TEST_F(SaldiIniziali, CopiaISaldiPatrimonialiPerNumeroEUnAvvisoPerIlContoMancante)
{
    fixture();
    const auto primaPc = records<RecPc>(catalogo::pc);
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    // One message in total: Fitti attivi, skipped for its nature "e", must not produce a notice of
    // its own.
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("Il conto Conto cancellato non è registrato") });
    EXPECT_EQ(risponditore.ultimo().stile, vbInformation);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("ATTENZIONE"));

    const RecPc banca = contoPc(QStringLiteral("00060"));
    EXPECT_EQ(banca.saldoiniz, -150);
    // The balance is worked out again from the new opening value and the movements of 2001: -150 +
    // 20 - 5 = -135.
    EXPECT_EQ(banca.saldo, -135);
    EXPECT_EQ(banca.progdare, 20);
    EXPECT_EQ(banca.progavere, 5);
    EXPECT_EQ(contoPc(QStringLiteral("00061")).saldoiniz, 300);
    // Accounts are matched by number, so 00061 gets the 300 of "Vecchia cassa" and keeps its own
    // name.
    EXPECT_EQ(contoPc(QStringLiteral("00061")).descrizione, QStringLiteral("Cassa"));
    EXPECT_EQ(contoPc(QStringLiteral("00001")).saldoiniz, 1234);
    EXPECT_EQ(contoPc(QStringLiteral("00001")).saldo, 1234);
    // Every other field as it was; the entries not named in 2000 untouched.
    for (const auto& [k, r] : primaPc) {
        SCOPED_TRACE(k.toStdString());
        RecPc atteso = r;
        const RecPc dopo = contoPc(k);
        // The opening value is taken from the result itself, so this comparison proves that saldo
        // agrees with it and that the remaining fields are unchanged. The amounts are pinned by
        // the checks above.
        atteso.saldoiniz = dopo.saldoiniz;
        atteso.saldo = dopo.saldoiniz + r.progdare - r.progavere;
        EXPECT_EQ(campiDi(dopo), campiDi(atteso));
        if (k != "00060" && k != "00061" && k != "00001") EXPECT_EQ(campiDi(dopo), campiDi(r));
    }
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());

    // A second run writes the same values.
    const QStringList dopoUno = istantanea();
    // The opening balance is replaced and not added to: Banca stays at -150 instead of reaching
    // -300. The missing account is told again, hence two boxes.
    apri();
    ok();
    EXPECT_EQ(istantanea(), dopoUno);
    EXPECT_EQ(risponditore.boxes().size(), 2);
}

TEST_F(SaldiIniziali, ConLAperturaPostataRifiutaPoiDopoLaCancellazioneRiparte)
{
    fixture();
    RecCt ct = stato();
    ct.apertura = QStringLiteral("n");
    ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
    const QStringList prima = istantanea();
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.sequenza(), (QStringList { RisponditoreProva::kBeep, kApertura }));
    EXPECT_EQ(istantanea(), prima);

    // With the mark emptied the same data goes through, so the mark alone caused the refusal.
    ct.apertura.clear();
    ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
    apri();
    ok();
    EXPECT_EQ(contoPc(QStringLiteral("00060")).saldoiniz, -150);
}

TEST_F(SaldiIniziali, UnGuastoNonLasciaNullaELaFinestraRestaAperta)
{
    fixture();
    const QStringList prima = istantanea();
    apri();
    // std::tuple turns the literals of different length into const char*, which gives the braced
    // list one element type. The fault on pc is set past the first write, so a balance already
    // rewritten must be undone too.
    for (const auto& [chiamata, archivio, dopo] :
        { std::tuple { vmx::Chiamata::Get, "ct", 0 }, std::tuple { vmx::Chiamata::Put, "pc", 1 },
            std::tuple { vmx::Chiamata::Get, "2000ABpc", 0 } }) {
        SCOPED_TRACE(archivio);
        vmx::prova::Fallisci(chiamata, QLatin1String(archivio), 14, dopo);
        ok();
        // Cleared here so that istantanea() does not run into the fault itself.
        vmx::prova::Azzera();
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(risponditore.testi().last(), kNonEffettuato);
        EXPECT_EQ(istantanea(), prima);
    }
    // The same window, still open after three failures, completes the update once the faults are
    // gone.
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(contoPc(QStringLiteral("00060")).saldoiniz, -150);
}

// A chart with a damaged page, of the working year or of the previous one: the failed read is
// told first, then the update's own refusal, and no opening balance is stored.
TEST_F(SaldiIniziali, UnaPaginaRovinataDelPianoNonLasciaNulla)
{
    QList<VocePiano> voci;
    QList<QByteArray> numeri, descrizioni;
    // Numbers run from 00100 to 00399. n = 100 gives "Conto 000 numero 100", n = 399 gives "Conto
    // 001 numero 399" and n = 250 gives "Conto 150 numero 250", so sorting by description
    // alternates between low and high numbers.
    for (int n = 100; n < 400; ++n) {
        numeri << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')).toLatin1();
        // The walk by description goes from both ends of the chart towards its middle, where
        // the damage lies, so that entries are rewritten before it is met.
        descrizioni << QStringLiteral("Conto %1 numero %2")
                           .arg(150 - std::abs(n - 250), 3, 10, QLatin1Char('0'))
                           .arg(n)
                           .toUtf8();
    }
    // The entries are filled with pointers from constData(), so numeri and descrizioni must
    // outlive voci.
    for (qsizetype i = 0; i < numeri.size(); ++i) {
        // Balances of one size in both years: a rewrite moves no record to another page.
        const VocePiano v { numeri[i].constData(), descrizioni[i].constData(), "s", "p", "00001",
            "00005", 2000.0 + i, 0, 0 };
        scriviVoce(v);
        voci << VocePiano { v.chiave, v.descrizione, "s", "p", "", "", 1000.0 + i, 0, 0 };
    }
    annoPrecedente(voci);
    const QString pcAnno = nomeArchivio(catalogo::pc) + QStringLiteral(".isd");
    const QString pcPrecedente = nomeArchivioPrecedente(catalogo::pc) + QStringLiteral(".isd");
    struct Caso {
        const char* nome;
        QString file;
        QString segnalazione;
    };
    // The closing number differs between the two reports, which shows which year's chart failed to
    // be read.
    const Caso casi[] = {
        { "anno di lavoro", pcAnno, QStringLiteral("lettura dati/piano conti/972") },
        { "anno precedente", pcPrecedente, QStringLiteral("lettura dati/piano conti/969") },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The sound bytes are kept to restore the file at the end of the round; otherwise the
        // second case would start with both charts damaged.
        const QByteArray sano = LeggiFile(c.file);
        vmx::ChiudiTutto();
        ASSERT_GT(RovinaFoglia(c.file, QStringLiteral("dati")), 0);
        apriAnnoScelto();
        // This is the working chart in both cases, damaged in the first and sound in the second,
        // since a failed read of 2000 must not alter 2001 either.
        const QByteArray rovinato = LeggiFile(pcAnno);
        RisponditoreProva box;
        apri();
        ok();
        EXPECT_EQ(SegnalazioniArchivio(box), QStringList { c.segnalazione });
        ASSERT_FALSE(box.sequenza().isEmpty());
        EXPECT_EQ(box.sequenza().mid(box.sequenza().size() - 2),
            (QStringList { RisponditoreProva::kBeep, kNonEffettuato }))
            << "the archive box comes before the update's own message";
        EXPECT_FALSE(chiusa());
        // Window and archives are closed before the file is compared byte by byte and then
        // overwritten.
        finestra.reset();
        vmx::ChiudiTutto();
        EXPECT_EQ(LeggiFile(pcAnno), rovinato) << "no opening balance stored";
        ScriviFile(c.file, sano);
        apriAnnoScelto();
    }
}

// The previous year's ct held by another workstation beyond the wait: the year is there, so the
// failed open is told instead of "Archivi anno precedente non presenti", and nothing is written.
TEST_F(SaldiIniziali, UnAnnoPrecedenteTenutoAltroveNonEMancante)
{
    fixture();
    const QStringList prima = istantanea();
    vmx::prova::AttesaOccupato(100);
    {
        // The lock object lives for this block alone, so it is gone when istantanea() reads the
        // archives.
        Tenuta altra(nomeArchivioPrecedente(catalogo::ct), "BEGIN EXCLUSIVE");
        apri();
        ok();
    }
    vmx::prova::Azzera();
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList { QStringLiteral("apertura file/ct/974") });
    EXPECT_FALSE(risponditore.testi().contains(kNonPresenti));
    // Unlike the failed reads and writes tested above, a failed open of the previous year closes
    // the window.
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(istantanea(), prima);
}
