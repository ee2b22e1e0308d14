/*
 * Checks the numbered counters kept in the pr archive: their starting values, how the next number
 * is taken, and how a typed protocol number moves its counter. The fixture creates the archive,
 * leaves it open under hPr and clears the shared buffers rPr and wPr. Most tests then set a
 * counter, call one procedure and read the stored value back. Numbers are taken either under a
 * lock the caller holds, such as that of BloccaRegistrazione, or by PrendiNumeroBloccato, which
 * handles its own. Two tests start child processes that compete for the same counters.
 */
#include "ambiente.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "piattaforma/vmx/vmx.h"

#include "support/figlio.h"
#include "support/registro.h"
#include <QFile>

#include <QProcess>
#include <QThread>
#include <set>

namespace {

// Positions to report when a counter fails: 900 for the reading, 901 for the writing. The tests on
// proposals pass 902, so that the source of an error can be told.
constexpr PosizioniContatore kPos { 900, 901 };

// A company-year's counters as a new company has them, open under hPr.
class Contatori : public CartellaDati {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines after it use the data folder.
        CartellaDati::SetUp();
        SegnaCartellaDati(gPercorsoDati);
        ASSERT_EQ(crea(catalogo::pr), 0);
        hPr = apri(catalogo::pr);
        for (const ContatoreIniziale& c : contatoriNuovaAzienda()) {
            const RecPr r { c.numero, QString() };
            ASSERT_EQ(VmxPut(hPr, QLatin1String(c.chiave), r, 1), 0) << c.chiave;
        }
        // Clears what the shared buffers may hold from an earlier test.
        rPr = wPr = RecPr {};
    }

    // Reads a counter straight from the archive into a local record, leaving rPr and wPr alone.
    // The record starts at -1, so a failed read cannot pass for a counter at 0.
    static qint32 memorizzato(const QString& chiave)
    {
        RecPr r { -1, QString() };
        QString valore, primaria;
        EXPECT_EQ(VmxGet(hPr, 0, 1, chiave, valore, primaria, r), 0) << qPrintable(chiave);
        return r.numero;
    }
    // Overwrites an existing counter and blanks its text. The last argument of VmxPut is 0 where
    // these tests rewrite a record and 1 where they add one.
    static void imposta(const QString& chiave, qint32 numero)
    {
        ASSERT_EQ(VmxPut(hPr, chiave, RecPr { numero, QString() }, 0), 0);
    }
};

TEST(ContatoriIniziali, SettantunoNomiConContoACinquantaEMagazAUno)
{
    const QList<ContatoreIniziale>& elenco = contatoriNuovaAzienda();
    ASSERT_EQ(elenco.size(), 71);
    // The set drops repeated names, so its size of 71 proves that no two counters share one.
    std::set<std::string> nomi;
    for (const ContatoreIniziale& c : elenco) {
        nomi.insert(c.chiave);
        const std::string k = c.chiave;
        // A counter holds the last number given out: conto at 50 makes the first new account 51.
        EXPECT_EQ(c.numero, k == "conto" ? 50 : k == "magaz" ? 1 : 0) << k;
        EXPECT_LE(k.size(), 10u);
    }
    EXPECT_EQ(nomi.size(), 71u);
    EXPECT_STREQ(elenco.first().chiave, "of");
    EXPECT_STREQ(elenco[11].chiave, "ic");
    EXPECT_STREQ(elenco[12].chiave, "iv");
    EXPECT_STREQ(elenco.last().chiave, "regia9");
    // Spot checks on the position that goes with each counter. Positions may repeat, as for regiv1
    // and regiv2.
    EXPECT_EQ(elenco[12].posizione, 719);
    EXPECT_EQ(elenco[13].posizione, 3003);
    EXPECT_EQ(elenco[42].posizione, 750); // prot8
    EXPECT_EQ(elenco[53].posizione, 752); // regiv1
    EXPECT_EQ(elenco[54].posizione, 752); // regiv2
}

TEST_F(Contatori, IlPrimoContoDiUnaNuovaAziendaE51)
{
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("conto"), kPos), 51);
    EXPECT_EQ(
        chiavePc(PrendiNumeroBloccato(QStringLiteral("conto"), kPos)), QStringLiteral("00052"));
    EXPECT_EQ(memorizzato(QStringLiteral("conto")), 52);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// Each counter keeps its own text, whatever another counter left in the write buffer.
TEST_F(Contatori, UnNumeroPresoLasciaIlTestoDelSuoContatore)
{
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("prot1"), RecPr { 40, QStringLiteral("Acquisti") }, 0), 0);
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("co1"), RecPr { 7, QStringLiteral("Negozio") }, 0), 0);
    // Text left over from some other counter; it must not reach prot1 or co1 when their new
    // numbers are written.
    wPr.testo = QStringLiteral("Altro");
    EXPECT_EQ(PrendiNumero(QStringLiteral("prot1"), kPos), 41);
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("co1"), kPos), 8);
    for (const auto& [chiave, testo] :
        { std::pair { "prot1", "Acquisti" }, { "co1", "Negozio" } }) {
        RecPr r;
        QString valore, primaria;
        ASSERT_EQ(VmxGet(hPr, 0, 1, QLatin1String(chiave), valore, primaria, r), 0);
        EXPECT_EQ(r.testo, QLatin1String(testo)) << chiave;
    }
}

TEST_F(Contatori, IlContatoreDeiContiNonSuperaLeCinqueCifre)
{
    imposta(QStringLiteral("conto"), 99998);
    // The limit itself is still a valid number: 99998 gives 99999. The next call returns 0, warns
    // the user and leaves the counter at 99999.
    EXPECT_EQ(PrendiNumeroConto(kPos), 99999);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(PrendiNumeroConto(kPos), 0);
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Il numero non può superare 99999"));
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(memorizzato(QStringLiteral("conto")), 99999);
}

TEST_F(Contatori, LaRegistrazioneNumeraLeSueRigheSottoIlBloccoDiMc)
{
    // One lock covers the whole registration, so numbers of several counters can be taken with
    // PrendiNumero before it is released. Each counter advances by itself: iv gives 1 although mc
    // is already at 2.
    ASSERT_EQ(BloccaRegistrazione(), 0);
    EXPECT_EQ(chiaveMc(PrendiNumero(QStringLiteral("mc"), kPos)), QStringLiteral("00000001"));
    EXPECT_EQ(PrendiNumero(QStringLiteral("mc"), kPos), 2);
    EXPECT_EQ(chiaveStr(PrendiNumero(QStringLiteral("iv"), kPos)), QStringLiteral(" 1"));
    EXPECT_EQ(PrendiNumero(QStringLiteral("dati"), kPos), 1);
    SbloccaRegistrazione();
    EXPECT_EQ(memorizzato(QStringLiteral("mc")), 2);
}

TEST_F(Contatori, UnContatoreLettoMaleNonVieneScritto)
{
    // A successful call first, so that another counter's number has passed through the procedures.
    // If the failed read below were ignored, a number unrelated to mc could be written under its
    // key.
    ASSERT_EQ(PrendiNumeroBloccato(QStringLiteral("conto"), kPos), 51);
    // The failure strikes one call: the reading of mc a few lines below already succeeds.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    EXPECT_EQ(PrendiNumero(QStringLiteral("mc"), kPos), 0);
    EXPECT_EQ(gEsitoArchivio, 14);
    EXPECT_EQ(ultimaTerna(), terna(5, 4, 900));
    EXPECT_EQ(memorizzato(QStringLiteral("mc")), 0);

    // A name without a record returns 0 with outcome 1, and the last check shows that the attempt
    // did not create it.
    EXPECT_EQ(PrendiNumero(QStringLiteral("nessuno"), kPos), 0);
    EXPECT_EQ(gEsitoArchivio, 1);
    RecPr r;
    QString valore, primaria;
    EXPECT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("nessuno"), valore, primaria, r), 1);
}

TEST_F(Contatori, UnaScritturaFallitaNonDaNumero)
{
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("pr"), 11);
    // The number had been worked out when the write failed, but 0 is returned because the archive
    // does not hold it; handing it out would let the next caller receive it too.
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("scaclird"), kPos), 0);
    EXPECT_EQ(gEsitoArchivio, 11);
    EXPECT_EQ(ultimaTerna(), terna(4, 4, 901));
    EXPECT_EQ(memorizzato(QStringLiteral("scaclird")), 0);
    // The lock was released: the next taker gets its number.
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("scaclird"), kPos), 1);
}

TEST_F(Contatori, IlProtocolloDigitatoMuoveIlContatoreSoloInAvanti)
{
    struct Caso {
        qint32 memorizzato;
        qint32 digitato;
        qint32 atteso;
    };
    // With 9 stored, typing 7 or 9 leaves 9, while 10 and 12 become the new value. A number typed
    // below the counter is accepted, but the counter does not go back.
    const Caso casi[] = { { 9, 7, 9 }, { 9, 9, 9 }, { 9, 10, 10 }, { 9, 12, 12 } };
    gChiaveProtocollo = QStringLiteral("prot1");
    for (const Caso& c : casi) {
        imposta(gChiaveProtocollo, c.memorizzato);
        ASSERT_EQ(BloccaProtocollo(), 0);
        // The proposal is the stored number plus one and gUltimoProtocollo keeps the stored one.
        // The counter itself moves in RegistraProtocollo.
        EXPECT_EQ(ProponiProtocollo(902), c.memorizzato + 1);
        EXPECT_EQ(gUltimoProtocollo, c.memorizzato);
        // Stands for the user typing over the proposal.
        gNumeroProtocollo = c.digitato;
        EXPECT_TRUE(RegistraProtocollo(kPos));
        SbloccaProtocollo();
        EXPECT_EQ(memorizzato(gChiaveProtocollo), c.atteso) << c.digitato;
    }
}

TEST_F(Contatori, IlProtocolloSiConfrontaColValoreRilettoSottoIlBlocco)
{
    gChiaveProtocollo = QStringLiteral("co3");
    imposta(gChiaveProtocollo, 5);
    // Proposed without the lock, so the counter may change before the save.
    EXPECT_EQ(ProponiProtocollo(902), 6);
    imposta(gChiaveProtocollo, 9); // another workstation saved meanwhile
    ASSERT_EQ(BloccaProtocollo(), 0);
    gNumeroProtocollo = 7;
    // The 7 is compared with the 9 now stored, not with the 5 seen at the proposal; compared with
    // 5 it would take the counter back to 7, and 8 and 9 would be proposed again.
    EXPECT_TRUE(RegistraProtocollo(kPos));
    SbloccaProtocollo();
    EXPECT_EQ(memorizzato(gChiaveProtocollo), 9);
}

// The write starts from the counter as read: what another counter left in the shared write
// buffer does not go with it.
TEST_F(Contatori, IlProtocolloScrittoTieneIlSuoTesto)
{
    gChiaveProtocollo = QStringLiteral("prot4");
    ASSERT_EQ(VmxPut(hPr, gChiaveProtocollo, RecPr { 3, QStringLiteral("proprio") }, 0), 0);
    wPr = RecPr { 0, QStringLiteral("altrui") };
    ASSERT_EQ(BloccaProtocollo(), 0);
    // Greater than the stored 3, so that a write really takes place.
    gNumeroProtocollo = 8;
    EXPECT_TRUE(RegistraProtocollo(kPos));
    SbloccaProtocollo();
    RecPr r;
    QString valore, primaria;
    ASSERT_EQ(VmxGet(hPr, 0, 1, gChiaveProtocollo, valore, primaria, r), 0);
    EXPECT_EQ(r.numero, 8);
    EXPECT_EQ(r.testo, QStringLiteral("proprio"));
}

// A counter at the largest number the register keys hold proposes nothing; the user is told
// unless a save has just told them.
TEST_F(Contatori, IlProtocolloPienoNonSiPropone)
{
    gChiaveProtocollo = QStringLiteral("co2");
    imposta(gChiaveProtocollo, kMassimoProtocollo);
    for (const bool avvisa : { true, false }) {
        SCOPED_TRACE(avvisa);
        // Boxes add up over both rounds, so each round looks at those after this count.
        const qsizetype n = risponditore.boxes().size();
        gNumeroProtocollo = 77;
        // The return of 0 means no proposal, with or without the warning. The number on the form
        // stays at 77, while gUltimoProtocollo is still updated.
        EXPECT_EQ(ProponiProtocollo(902, avvisa), 0);
        EXPECT_EQ(gUltimoProtocollo, kMassimoProtocollo);
        EXPECT_EQ(gNumeroProtocollo, 77);
        const QStringList attesi = avvisa
            ? QStringList { QStringLiteral("Il numero non può superare 99999") }
            : QStringList {};
        EXPECT_EQ(risponditore.testi().mid(n), attesi);
    }
    EXPECT_EQ(memorizzato(gChiaveProtocollo), kMassimoProtocollo);
}

TEST_F(Contatori, ProtocolloNonLeggibile)
{
    gChiaveProtocollo = QStringLiteral("prot2");
    imposta(gChiaveProtocollo, 4);
    gUltimoProtocollo = gNumeroProtocollo = 77;
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    EXPECT_EQ(ProponiProtocollo(902), 0);
    // After a failed reading the number already on the form is kept.
    EXPECT_EQ(gNumeroProtocollo, 77);
    EXPECT_EQ(ultimaTerna(), terna(5, 4, 902));

    // Armed again, because the first failure was used up by the proposal.
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 14);
    gNumeroProtocollo = 12;
    // The typed 12 exceeds the stored 4 and would have moved the counter; without a good reading
    // nothing is written and the caller is told by false.
    EXPECT_FALSE(RegistraProtocollo(kPos));
    EXPECT_EQ(memorizzato(gChiaveProtocollo), 4);
}

TEST_F(Contatori, DentroUnaTransazioneINumeriSeguonoLaSuaSorte)
{
    // Here the lock is taken before the transaction and in the second half after it; both orders
    // must work.
    ASSERT_EQ(BloccaRegistrazione(), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    EXPECT_EQ(PrendiNumero(QStringLiteral("mc"), kPos), 1);
    EXPECT_EQ(PrendiNumero(QStringLiteral("mc"), kPos), 2);
    // PrendiNumeroBloccato releases its own lock at once, yet its number still belongs to the open
    // transaction.
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("conto"), kPos), 51);
    SbloccaRegistrazione();
    vmx::AnnullaTransazione();
    // Cancelling takes both counters back to 0 and 50, so the numbers 1 and 51 are given again
    // below. A number taken inside a transaction is final after the commit.
    EXPECT_EQ(memorizzato(QStringLiteral("mc")), 0);
    EXPECT_EQ(memorizzato(QStringLiteral("conto")), 50);

    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(BloccaRegistrazione(), 0);
    EXPECT_EQ(PrendiNumero(QStringLiteral("mc"), kPos), 1);
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("conto"), kPos), 51);
    SbloccaRegistrazione();
    EXPECT_EQ(vmx::FineTransazione(), 0);
    EXPECT_EQ(memorizzato(QStringLiteral("mc")), 1);
    EXPECT_EQ(memorizzato(QStringLiteral("conto")), 51);
}

// Two workstations: the test binary runs itself twice as a child (ContatoriFiglio below),
// both children start together and write every number they got to a file of their own.
constexpr int kVolte = 60;

std::vector<qint32> numeriDi(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<qint32> numeri;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        // Each number ends with a newline, so the split leaves an empty last piece to skip.
        if (!riga.isEmpty()) numeri.push_back(riga.toInt());
    }
    return numeri;
}

// Runs two children in the given mode and returns the numbers of both, sorted. Sorting removes the
// order in which the stations took turns, so callers can look for gaps and duplicates in one pass.
std::vector<qint32> dueStazioni(const QString& cartella, const char* modo)
{
    // Closes the archives of this process before the children open them. Afterwards hPr is no
    // longer usable, and callers reopen pr before reading a counter.
    vmx::ChiudiTutto();
    const QString via = cartella + QStringLiteral("via");
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_FIGLIO_DATI"), cartella);
        env.insert(QStringLiteral("ZELVO_FIGLIO_MODO"), QLatin1String(modo));
        env.insert(
            QStringLiteral("ZELVO_FIGLIO_ESITO"), cartella + QStringLiteral("esito%1").arg(i));
        env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
        auto p = avviaFiglio(QStringLiteral("ContatoriFiglio.*"), env);
        figli.push_back(std::move(p));
    }
    // Creating this file is the starting signal for both children, which wait for it after opening
    // their archives.
    QFile(via).open(QIODevice::WriteOnly);
    std::vector<qint32> tutti;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(figlioRiuscito(*figli[i]));
        const auto numeri = numeriDi(cartella + QStringLiteral("esito%1").arg(i));
        EXPECT_FALSE(numeri.empty());
        tutti.insert(tutti.end(), numeri.begin(), numeri.end());
    }
    std::sort(tutti.begin(), tutti.end());
    return tutti;
}

TEST_F(Contatori, DueStazioniNonPrendonoMaiLoStessoConto)
{
    const auto numeri = dueStazioni(gPercorsoDati, "conto");
    ASSERT_EQ(numeri.size(), 2u * kVolte);
    // One comparison finds both faults: the 120 sorted numbers must run from 51 to 170, so a
    // duplicate or a gap shifts what follows.
    for (std::size_t i = 0; i < numeri.size(); ++i) EXPECT_EQ(numeri[i], 51 + qint32(i));
    hPr = apri(catalogo::pr);
    EXPECT_EQ(memorizzato(QStringLiteral("conto")), 50 + 2 * kVolte);
}

TEST_F(Contatori, DueStazioniRegistranoConNumeriConsecutiviESenzaDoppioni)
{
    // Created here because the children just open it.
    ASSERT_EQ(crea(catalogo::mc), 0);
    const auto numeri = dueStazioni(gPercorsoDati, "registrazione");
    ASSERT_EQ(numeri.size(), 4u * kVolte);
    for (std::size_t i = 0; i < numeri.size(); ++i) EXPECT_EQ(numeri[i], 1 + qint32(i));

    hPr = apri(catalogo::pr);
    EXPECT_EQ(memorizzato(QStringLiteral("mc")), 4 * kVolte);
    // Every line lies under its number and names the first line of its registration, whose
    // lines are consecutive.
    const qint32 hMcProva = apri(catalogo::mc);
    RecMc r;
    QString valore, primaria;
    for (qint32 n = 1; n <= 4 * kVolte; ++n) {
        ASSERT_EQ(VmxGet(hMcProva, 0, 1, chiaveMc(n), valore, primaria, r), 0) << n;
        // Lines go in pairs, so 7 and 8 both carry 7. A line of the other station slipping in
        // between would break this pattern.
        EXPECT_EQ(r.numreg.toInt(), n % 2 ? n : n - 1) << n;
    }
}

// One workstation of the tests above; runs only when a parent started it.
TEST(ContatoriFiglio, Stazione)
{
    const QString cartella = qEnvironmentVariable("ZELVO_FIGLIO_DATI");
    // In a normal run of the whole binary the variable is absent and the test steps aside.
    if (cartella.isEmpty()) {
        GTEST_SKIP() << "runs only as the child of a counter test";
    }
    gPercorsoDati = cartella;
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("1999");
    RisponditoreProva risponditore;
    // Opened directly into the global handle that the counter procedures use, since this test has
    // no fixture.
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    const bool registrazione = qEnvironmentVariable("ZELVO_FIGLIO_MODO") == "registrazione";
    if (registrazione) {
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMc), 0);
    }

    QFile esito(qEnvironmentVariable("ZELVO_FIGLIO_ESITO"));
    ASSERT_TRUE(esito.open(QIODevice::WriteOnly));
    // Waiting for this file after the setup keeps one child from finishing before the other has
    // begun, which would leave nothing to compete for.
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);

    for (int i = 0; i < kVolte; ++i) {
        if (!registrazione) {
            const qint32 n = PrendiNumeroBloccato(QStringLiteral("conto"), kPos);
            ASSERT_NE(n, 0);
            esito.write(QByteArray::number(n) + '\n');
            continue;
        }
        // The lock is held across both lines, which keeps their numbers consecutive.
        ASSERT_EQ(BloccaRegistrazione(), 0);
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        QList<qint32> righe;
        for (int riga = 0; riga < 2; ++riga) {
            const qint32 n = PrendiNumero(QStringLiteral("mc"), kPos);
            ASSERT_NE(n, 0);
            righe << n;
            wMc = RecMc {};
            // Both lines carry the number of the first, which the parent checks afterwards.
            wMc.numreg = QString::number(righe.first());
            ASSERT_EQ(VmxPut(hMc, chiaveMc(n), wMc, 1), 0);
        }
        // Released while the transaction is still open, so the parent's search for duplicates also
        // covers the stretch up to the commit.
        SbloccaRegistrazione();
        ASSERT_EQ(vmx::FineTransazione(), 0);
        // Written after the commit, so the file lists numbers that really were stored.
        for (qint32 n : righe) esito.write(QByteArray::number(n) + '\n');
    }
    esito.close();
    vmx::ChiudiTutto();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

} // namespace

// A counter whose numbers fill a key of fixed width stops at the widest number.
TEST_F(Contatori, UnNumeroOltreLaChiaveERifiutato)
{
    // One below the limit given as third argument, which is itself allowed: the first call gives
    // 99999999, the eight digits of the key, and the second returns 0, warns once and leaves the
    // counter there.
    imposta(QStringLiteral("scaclird"), 99999998);
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("scaclird"), kPos, 99999999), 99999999);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("scaclird"), kPos, 99999999), 0);
    EXPECT_EQ(risponditore.testi(),
        QStringList { QStringLiteral("Il numero non può superare 99999999") });
    EXPECT_EQ(risponditore.ultimo().stile, 48);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risponditore.beeps(), 1);
    EXPECT_EQ(memorizzato(QStringLiteral("scaclird")), 99999999);
    // The lock was released.
    imposta(QStringLiteral("scaclird"), 5);
    EXPECT_EQ(PrendiNumeroBloccato(QStringLiteral("scaclird"), kPos, 99999999), 6);
}
