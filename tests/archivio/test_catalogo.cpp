/*
 * Checks how archives are named, grouped, keyed, opened and closed, working through the global
 * path, company and year. The first tests need no disk: they compare built names and keys with
 * literal text and check that the three sets of the catalogue cover it without overlap. The others
 * create real archives in a data folder, then open them through the ApriXx and ChiudiXx procedures
 * or the Vmx calls. Failures are injected through vmx::prova, and the outcome is read from
 * gEsitoArchivio and from the message boxes that the test responder collected.
 */
#include "ambiente.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/vmx.h"
#include "support/danni.h"
#include "support/tenuta.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

TEST(Catalogo, NomiNelleTreForme)
{
    gPercorsoDati = QStringLiteral("/dati/");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("1999");
    // The three forms differ in what precedes the code: year and company for mc, company alone for
    // ax, nothing for dataz.
    EXPECT_EQ(nomeArchivio(catalogo::mc), QStringLiteral("/dati/1999ABmc"));
    EXPECT_EQ(nomeArchivio(catalogo::ax), QStringLiteral("/dati/ABax"));
    EXPECT_EQ(nomeArchivio(catalogo::dataz), QStringLiteral("/dati/dataz"));
    // Company and year passed as arguments replace the globals, which still hold AB and 1999 here.
    // A form without the year drops it even when it is passed, so ce gives ADce and not 2001ADce.
    EXPECT_EQ(nomeArchivio(catalogo::pc, QStringLiteral("AD"), QStringLiteral("2001")),
        QStringLiteral("/dati/2001ADpc"));
    EXPECT_EQ(nomeArchivio(catalogo::ce, QStringLiteral("AD"), QStringLiteral("2001")),
        QStringLiteral("/dati/ADce"));
}

TEST(Catalogo, GliInsiemiSpartisconoIlCatalogo)
{
    const std::pair<const QList<const Archivio*>*, FormaNome> insiemi[] = {
        { &catalogo::installazione(), FormaNome::Installazione },
        { &catalogo::azienda(), FormaNome::Azienda },
        { &catalogo::aziendaAnno(), FormaNome::AziendaAnno },
    };
    // Collects each archive met so far: an archive listed in two sets fails at its second
    // appearance, and the final comparison with tutti() fails if a set lacks an archive or has one
    // too many.
    QSet<const Archivio*> visti;
    for (const auto& [insieme, forma] : insiemi) {
        for (const Archivio* a : *insieme) {
            EXPECT_EQ(a->forma, forma) << a->codice;
            EXPECT_FALSE(visti.contains(a)) << a->codice;
            visti.insert(a);
        }
    }
    const QList<const Archivio*>& tutti = catalogo::tutti();
    EXPECT_EQ(visti, QSet<const Archivio*>(tutti.begin(), tutti.end()));
    EXPECT_EQ(catalogo::trova(QStringLiteral("sf")), &catalogo::sf);
    EXPECT_EQ(catalogo::trova(QStringLiteral("zz")), nullptr);
}

TEST(Catalogo, Chiavi)
{
    // Widths and padding are part of the stored keys, so changing one would leave existing records
    // unreachable. chiaveStr puts a space before the bare digits, while the others here pad with
    // zeros to a fixed width; chiaveGg appends the user name to eight digits.
    EXPECT_EQ(chiaveStr(17), QStringLiteral(" 17"));
    EXPECT_EQ(chiavePc(51), QStringLiteral("00051"));
    EXPECT_EQ(chiaveMc(1), QStringLiteral("00000001"));
    EXPECT_EQ(chiaveSf(123), QStringLiteral("00000123"));
    EXPECT_EQ(chiaveCe(7), QStringLiteral("007"));
    EXPECT_EQ(chiaveCpag(2000), QStringLiteral("2000"));
    EXPECT_EQ(chiaveGg(36526, QStringLiteral("amministratore")),
        QStringLiteral("00036526amministratore"));
}

using CatalogoSuDisco = CartellaDati;

TEST_F(CatalogoSuDisco, LaChiaveStrVaCercataColSuoSpazio)
{
    ASSERT_EQ(crea(catalogo::iv), 0);
    const qint32 h = apri(catalogo::iv);
    wIv = RecIv {};
    wIv.numdoc = QStringLiteral("00017");
    // The record goes in under " 17" although its numdoc says 00017: the key and the number shown
    // in the document are separate texts.
    ASSERT_EQ(VmxPut(h, chiaveStr(17), wIv, 1), 0);
    QString valore, primaria;
    // Neither the bare digits nor a zero-padded form finds the record; VmxGet answers 1 for a key
    // that is not there.
    for (const QString& chiave : { QStringLiteral("17"), QStringLiteral("00000017") })
        EXPECT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, rIv), 1) << qPrintable(chiave);
    EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral(" 17"), valore, primaria, rIv), 0);
    EXPECT_EQ(rIv.numdoc, QStringLiteral("00017"));
}

// The EEC scheme held exclusively by another workstation longer than the wait: its opening gives
// up after one wait, however many statements it runs, and is reported once.
TEST_F(CatalogoSuDisco, UnArchivioTenutoDaUnAltraPostazioneSiSegnalaUnaVolta)
{
    ASSERT_EQ(crea(catalogo::ce), 0);
    vmx::prova::AttesaOccupato(100);
    // Each pause outlasts the wait: an opening that waits once pauses once.
    vmx::prova::PausaAllungata(200);
    Tenuta altra(nomeArchivio(catalogo::ce), "BEGIN EXCLUSIVE");
    // The count is taken before the opening, so the difference below covers the pauses of ApriCe
    // alone.
    const int pause = vmx::prova::PauseFatte();
    ApriCe();
    EXPECT_EQ(gEsitoArchivio, vmx::ERRORE_DOS);
    EXPECT_EQ(vmx::prova::PauseFatte() - pause, 1);
    // One failure brings two boxes, the error text first, but a single triple of numbers.
    ASSERT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(risponditore.testi().first(), QStringLiteral("ERRORE DOS"));
    EXPECT_EQ(
        terne(), (std::vector<std::vector<std::string>> { terna(2, catalogo::ce.numero, 2322) }));
}

// One row per archive for the parameterised tests. posApri and posChiudi are the third number of
// the triple reported when that opening or closing fails.
struct CoppiaApriChiudi {
    const char* nome;
    void (*apri)();
    void (*chiudi)();
    const Archivio* archivio;
    int posApri;
    int posChiudi;
};

// Positions need not be unique: closing ff and closing ia both report 42, and the archive number
// in the triple tells them apart.
const CoppiaApriChiudi kCoppie[] = {
    { "ax", ApriAx, ChiudiAx, &catalogo::ax, 20, 39 },
    { "ce", ApriCe, ChiudiCe, &catalogo::ce, 2322, 2321 },
    { "cpag", ApriCpag, ChiudiCpag, &catalogo::cpag, 21, 40 },
    { "param", ApriParam, ChiudiParam, &catalogo::param, 1310, 1313 },
    { "ff", ApriFf, ChiudiFf, &catalogo::ff, 19, 42 },
    { "ia", ApriIa, ChiudiIa, &catalogo::ia, 23, 42 },
    { "ic", ApriIc, ChiudiIc, &catalogo::ic, 24, 43 },
    { "iv", ApriIv, ChiudiIv, &catalogo::iv, 25, 44 },
    { "mc", ApriMc, ChiudiMc, &catalogo::mc, 27, 46 },
    { "sd", ApriSd, ChiudiSd, &catalogo::sd, 32, 50 },
    { "sf", ApriSf, ChiudiSf, &catalogo::sf, 33, 51 },
    { "si", ApriSi, ChiudiSi, &catalogo::si, 34, 52 },
    { "st", ApriSt, ChiudiSt, &catalogo::st, 35, 53 },
    { "tt", ApriTt, ChiudiTt, &catalogo::tt, 36, 54 },
};

class ApriChiudi : public CartellaDati, public ::testing::WithParamInterface<CoppiaApriChiudi> { };

TEST_P(ApriChiudi, UnArchivioMancanteVieneSegnalatoConLaSuaTerna)
{
    const CoppiaApriChiudi& c = GetParam();
    // Nothing has been created in the data folder, so the opening has no file to find.
    c.apri();
    EXPECT_NE(gEsitoArchivio, 0);
    // The first number of a triple tells the operation: in these tests 2 goes with opening, 3 with
    // closing, 4 with writing and 5 with reading.
    EXPECT_EQ(ultimaTerna(), terna(2, c.archivio->numero, c.posApri));
}

TEST_P(ApriChiudi, ApreSulNomeDelCatalogoEUnaChiusuraFallitaVieneSegnalata)
{
    const CoppiaApriChiudi& c = GetParam();
    // Set before the archive is created, because the opening procedure takes no argument and must
    // arrive at the same name from these globals.
    gCodAzienda = QStringLiteral("AD");
    gAnnoLavoro = QStringLiteral("2001");
    ASSERT_EQ(crea(*c.archivio), 0);
    c.apri();
    EXPECT_EQ(gEsitoArchivio, 0);
    EXPECT_TRUE(risponditore.boxes().isEmpty());

    // The failure is armed after a good opening, so code 13 can come from the closing alone.
    vmx::prova::Fallisci(vmx::Chiamata::Close, QLatin1String(c.archivio->codice), 13);
    c.chiudi();
    EXPECT_EQ(gEsitoArchivio, 13);
    EXPECT_EQ(ultimaTerna(), terna(3, c.archivio->numero, c.posChiudi));
}

INSTANTIATE_TEST_SUITE_P(Procedure, ApriChiudi, ::testing::ValuesIn(kCoppie),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace

namespace {

TEST(Catalogo, UnArchivioDiAltroTipoOConChiaveImpossibileNonSiApre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates a file under a free name with the key length and spec of any archive type, so that
    // name and content can disagree.
    const auto crea = [&](const QString& nome, const Archivio& tipo) {
        return VmxCreate(dir.path() + QLatin1Char('/') + nome, tipo.lunghezzaChiave, 0, 0, 0,
            QLatin1String(tipo.spec));
    };
    // Returns the outcome of the opening; the handle starts at 0 and goes to VmxClose even when
    // the opening failed.
    const auto apre = [&](const QString& nome) {
        qint32 h = 0;
        const int esito = VmxOpen(dir.path() + QLatin1Char('/') + nome, 0, 3, h);
        VmxClose(h);
        return esito;
    };
    ASSERT_EQ(crea(QStringLiteral("1999ABmc"), catalogo::pc), 0)
        << "a chart under a journal's name";
    // The name ends in mc, so the content is held against that type, and the layout of pc is
    // refused as a disk error.
    EXPECT_EQ(apre(QStringLiteral("1999ABmc")), vmx::ERRORE_DISCO);
    ASSERT_EQ(crea(QStringLiteral("1999ABiv"), catalogo::iv), 0);
    EXPECT_EQ(apre(QStringLiteral("1999ABiv")), 0);
    ASSERT_EQ(crea(QStringLiteral("prova"), catalogo::iv), 0)
        << "a name the catalogue does not know";
    // With no catalogue entry for the name there is no type to compare with, and the file opens.
    EXPECT_EQ(apre(QStringLiteral("prova")), 0);
    for (const char* nome : { "1999ABiv", "prova" }) {
        SCOPED_TRACE(nome);
        const QString file = dir.path() + QLatin1Char('/') + QLatin1String(nome);
        // Overwrites the key length stored in the file itself. Both names opened a moment ago, so
        // the refusal below comes from this value, whether or not the catalogue knows the name.
        ASSERT_TRUE(
            EseguiSql(file + QStringLiteral(".isd"), "UPDATE meta SET lunghezza=2147483647"));
        EXPECT_EQ(apre(QLatin1String(nome)), vmx::ERRORE_DISCO);
    }
    // The same length is refused at creation too, with the code for a wrong spec rather than a
    // disk error.
    EXPECT_EQ(VmxCreate(dir.path() + QStringLiteral("/altro"), 2147483647, 0, 0, 0,
                  QLatin1String(catalogo::iv.spec)),
        vmx::SPEC_ERRATA);
}

} // namespace
