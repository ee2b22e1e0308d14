#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/avanzi.h"
#include "support/figlio.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPrinter>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

namespace {

class Superficie : public ::testing::Test {
protected:
    void SetUp() override
    {
        orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30, 5)));
        vs.RighePagina(65);
    }
    void TearDown() override { orologio::Ripristina(); }

    // A document of `pagine` pages of one line each.
    void documento(int pagine)
    {
        vs.Azione(VsPrinter::InizioDoc);
        vs.NomeDocumento(QStringLiteral("Prova"));
        for (int n = 1; n <= pagine; ++n) {
            if (n > 1) vs.Azione(VsPrinter::NuovaPagina);
            vs.RigaTesto(QStringLiteral("pagina %1").arg(n));
        }
    }
    QString filePdf(const QString& nome) const { return casa.percorso() + QLatin1Char('/') + nome; }

    CasaProvvisoria casa;
    VsPrinter vs;
};

QString lunga(const QString& inizio, int larghezza, const QString& fine)
{
    return inizio + QString(larghezza - inizio.size() - fine.size(), QLatin1Char('.')) + fine;
}

} // namespace

TEST_F(Superficie, OgniRigaTieneIlSuoCarattereELaSuaDimensione)
{
    vs.Azione(VsPrinter::InizioDoc);
    vs.Carattere(QStringLiteral("Arial"));
    vs.Dimensione(12);
    vs.RigaTesto(QStringLiteral("uno"));
    vs.Carattere(QStringLiteral("Courier New"));
    vs.Dimensione(0); // not a size: the current one stays
    vs.RigaTesto(QString());
    vs.Azione(VsPrinter::NuovaPagina);
    vs.Dimensione(9);
    vs.RigaTesto(QStringLiteral("due"));

    ASSERT_EQ(vs.NumeroPagine(), 2);
    EXPECT_EQ(
        vs.Pagine().at(0), PaginaStampa({ { "uno", "Arial", 12 }, { "", "Courier New", 12 } }));
    EXPECT_EQ(vs.Pagine().at(1), PaginaStampa({ { "due", "Courier New", 9 } }));
    EXPECT_EQ(vs.TestoPagina(2), QStringList({ "due" }));
    EXPECT_TRUE(vs.TestoPagina(3).isEmpty());
}

// A page keeps its lines in one buffer, in Latin-1 with runs of a character shortened and the
// characters beyond it kept apart where they stand: whatever the lines hold, each comes back as it
// was written, with its font and size.
TEST_F(Superficie, OgniRigaTornaComeÈStataScritta)
{
    const QString surrogatoSolo(QChar(0xd83d)); // half an emoji, as a cut at a column leaves it
    const QStringList prima { QStringLiteral("Dare"), QString(97, QChar(0xaf)), QString(),
        QStringLiteral("Totale € 1.000"), QStringLiteral("àèìòù"), surrogatoSolo,
        QStringLiteral("漢字 😀 fine") };
    vs.Azione(VsPrinter::InizioDoc);
    for (qsizetype i = 0; i < prima.size(); ++i) {
        vs.Dimensione(8 + int(i % 3));
        vs.RigaTesto(prima.at(i));
    }
    const QStringList seconda { QString(300, QLatin1Char(' ')) + QStringLiteral("x"),
        QStringLiteral("aaa bbbb  ccccc"), QString(255, QLatin1Char('-')) };
    const QStringList terza { QStringLiteral("prima"), QStringLiteral("a") + QChar(0) + "b",
        QString(260, QChar(0xaf)) };
    const QStringList quarta { QString(300, QChar(0x2500)), QStringLiteral("a€b€€c"),
        QString(3, QChar(0)) + QStringLiteral("x") + QChar(0), QStringLiteral("ÿĀ"),
        QString(255, QChar(0x20ac)) + QString(256, QLatin1Char(' ')) + QStringLiteral("–"),
        QStringLiteral("€"), QString(4, QChar(0xff)) };
    for (const QStringList& pagina : { seconda, terza, quarta }) {
        vs.Azione(VsPrinter::NuovaPagina);
        for (const QString& riga : pagina) vs.RigaTesto(riga);
    }

    EXPECT_EQ(vs.TestoPagina(1), prima);
    EXPECT_EQ(vs.TestoPagina(2), seconda);
    EXPECT_EQ(vs.TestoPagina(3), terza);
    EXPECT_EQ(vs.TestoPagina(4), quarta);
    const PaginaStampa pagina = vs.Pagine().at(0);
    ASSERT_EQ(pagina.size(), prima.size());
    for (qsizetype i = 0; i < pagina.size(); ++i)
        EXPECT_EQ(pagina.at(i), (RigaStampa { prima.at(i), "Courier New", 8 + int(i % 3) })) << i;
}

// The size the pages need, worked out without measuring every line, is the one measuring every
// line gives: fixed-pitch and proportional fonts, fonts and sizes mixed on a page, and characters
// a fixed-pitch font has not got or draws at another width.
TEST_F(Superficie, LIngombroÈQuelloDiOgniRigaMisurata)
{
    struct Riga {
        const char* carattere;
        int dimensione;
        QString testo; // "\f" breaks the page
    };
    const QString cento(100, QLatin1Char('x'));
    const QString centoUno(101, QLatin1Char('y'));
    const struct {
        const char* nome;
        QList<Riga> righe;
    } casi[] = {
        { "righe corte", { { "Courier New", 10, "uno" }, { "Courier New", 10, "due" } } },
        { "nessuna riga", {} },
        { "la più lunga a passo fisso",
            { { "Courier New", 10, cento }, { "Courier New", 10, centoUno },
                { "Courier New", 10, "corta" } } },
        { "più corta ma con l'euro",
            { { "Courier New", 10, centoUno }, { "Courier New", 10, QString(101, QChar(0x20ac)) },
                { "Courier New", 10, cento + QStringLiteral("€") } } },
        { "caratteri presi da un altro font",
            { { "Courier New", 10, cento },
                { "Courier New", 10, QString(60, QChar(0x6f22)) + QStringLiteral("😀") },
                { "Courier New", 10, QStringLiteral("e\u0301") + cento },
                { "Courier New", 10, QStringLiteral("\t") + cento },
                { "Courier New", 10, QString(QChar(0xad)) + cento },
                { "Courier New", 10, QString(QChar(0x85)) + cento } } },
        { "caratteri e dimensioni mescolati",
            { { "Arial", 12, cento }, { "Courier New", 14, QString(99, QLatin1Char('0')) },
                { "Times New Roman", 8, centoUno }, { "Courier New", 9, centoUno },
                { "Liberation Mono", 11, cento }, { "Courier New", 14, "\f" },
                { "Arial", 20, QStringLiteral("WWWW") }, { "Carattere Inesistente", 10, cento },
                { "Courier New", 7, QString(140, QChar(0xaf)) } } },
        { "pagine alte",
            { { "Courier New", 10, "\f" }, { "Arial", 13, "a" }, { "Arial", 13, "b" },
                { "Courier New", 12, "c" }, { "Courier New", 10, "\f" },
                { "Courier New", 16, "d" } } },
    };
    vs.RighePagina(3);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        vs.Azione(VsPrinter::InizioDoc);
        for (const Riga& r : c.righe) {
            vs.Carattere(QString::fromUtf8(r.carattere));
            vs.Dimensione(r.dimensione);
            if (r.testo == QLatin1String("\f"))
                vs.Azione(VsPrinter::NuovaPagina);
            else
                vs.RigaTesto(r.testo);
        }
        EXPECT_TRUE(IngombroComeMisurandoOgniRiga(vs));
    }
}

// Characters beyond Latin-1, tabs and soft hyphens, in the fixed-pitch print font, in a
// proportional one and in a fixed-pitch one that holds scripts whose letters join: those the font
// draws at its pitch count by the line's length, the others are measured, and either way the size
// is the one measuring every line gives. Each line with such a text comes once before and once
// after a plain line as long as it, so that a text counted by its length although it is narrower
// or wider than that tells.
TEST_F(Superficie, LIngombroConSimboliETabulazioniÈQuelloDiOgniRigaMisurata)
{
    const QString cento(100, QLatin1Char('x'));
    const QString surrogatoAlto(QChar(0xd83d));
    const QString surrogatoBasso(QChar(0xde00));
    const QString testi[] = {
        QStringLiteral("Totale – € 1.000 «saldo» dell’anno Ω"),
        QString(40, QChar(0x20ac)),
        QString(30, QChar(0x2013)) + QStringLiteral("«»’") + QString(20, QChar(0x2500)),
        QStringLiteral("Ωмега"),
        QStringLiteral("Ω\u0301\u0301 e\u0301 €\u20dd"),
        QStringLiteral("😀😀 € 😀"),
        QStringLiteral("漢字 € 漢字"),
        surrogatoAlto + QStringLiteral("€") + surrogatoAlto,
        surrogatoBasso + surrogatoBasso + QStringLiteral("–"),
        QStringLiteral("\t\t\t\t\t"),
        QStringLiteral("\t\t–\t\t€"),
        QString(5, QChar(0xad)),
        QString(QChar(0xad)) + QStringLiteral("€") + QChar(0xad) + QChar(0xad),
        QStringLiteral("€\u200b\u200b\u200b\u200b"),
        QStringLiteral("–\ufffc\ufffc"),
        QStringLiteral("אב €"),
        QStringLiteral("لا €"),
    };
    for (const char* carattere : { "Courier New", "Arial", "DejaVu Sans Mono" }) {
        for (const QString& testo : testi) {
            const QString riga = testo + cento;
            const QString piana(riga.size(), QLatin1Char('y'));
            for (const QStringList& righe : { QStringList { riga, piana }, { piana, riga } }) {
                SCOPED_TRACE(
                    testing::Message() << carattere << ": " << righe.constFirst().toStdString());
                vs.Azione(VsPrinter::InizioDoc);
                vs.Carattere(QString::fromLatin1(carattere));
                for (const QString& r : righe) vs.RigaTesto(r);
                EXPECT_TRUE(IngombroComeMisurandoOgniRiga(vs));
            }
        }
    }
}

TEST_F(Superficie, InizioDocScartaLePagineDelDocumentoPrecedente)
{
    documento(3);
    vs.Azione(VsPrinter::InizioDoc);
    EXPECT_EQ(vs.NumeroPagine(), 1);
    EXPECT_TRUE(vs.TestoPagina(1).isEmpty());
    EXPECT_EQ(vs.NomeDocumento(), QStringLiteral("Stampa"));
}

TEST_F(Superficie, UnaRigaOltreLaCapacitaApreLaPaginaSeguente)
{
    vs.RighePagina(20);
    EXPECT_EQ(vs.Capacita(), 69) << "the setting waits for the next document";
    vs.Azione(VsPrinter::InizioDoc);
    ASSERT_EQ(vs.Capacita(), 24);
    for (int n = 1; n <= 50; ++n) vs.RigaTesto(QString::number(n));
    vs.Azione(VsPrinter::NuovaPagina);
    vs.RigaTesto(QStringLiteral("dopo"));

    ASSERT_EQ(vs.NumeroPagine(), 4);
    EXPECT_EQ(vs.TestoPagina(1).size(), 24);
    EXPECT_EQ(vs.TestoPagina(2).constFirst(), QStringLiteral("25"));
    EXPECT_EQ(vs.TestoPagina(3), QStringList({ "49", "50" }));
    EXPECT_EQ(vs.TestoPagina(4), QStringList({ "dopo" }));
}

TEST_F(Superficie, LoZoomRestaFraDieciEQuattrocento)
{
    const struct {
        int chiesto, tenuto;
    } casi[] = { { 80, 80 }, { 10, 10 }, { 9, 10 }, { -5, 10 }, { 400, 400 }, { 405, 400 } };
    for (const auto& c : casi) {
        vs.Zoom(c.chiesto);
        EXPECT_EQ(vs.Zoom(), c.tenuto) << c.chiesto;
    }
}

TEST_F(Superficie, LaStampaDirettaSulPdfScriveUnFileNellaCasa)
{
    documento(2);
    vs.Azione(VsPrinter::FineDoc);
    EXPECT_TRUE(vs.Stampato());
    documento(1);
    EXPECT_FALSE(vs.Stampato()) << "a new document has not been printed yet";
    vs.Azione(VsPrinter::FineDoc);
    EXPECT_TRUE(vs.Stampato());

    ASSERT_EQ(
        casa.pdf(), QStringList({ "Prova_20260114-093005.pdf", "Prova_20260114-093005_2.pdf" }));
    const QStringList pagine = paginePdf(filePdf(casa.pdf().at(0)));
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(pagine.at(0).contains(QStringLiteral("pagina 1")));
    EXPECT_TRUE(pagine.at(1).contains(QStringLiteral("pagina 2")));
}

// A print written to a file gets the permissions the user's new files get, so that others
// sharing the installation can open it as the user allows.
TEST_F(Superficie, LaStampaSuFileHaIPermessiDellUtente)
{
    const mode_t prima = ::umask(022);
    documento(1);
    vs.Azione(VsPrinter::FineDoc);
    ::umask(prima);
    ASSERT_EQ(casa.pdf().size(), 1);
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(filePdf(casa.pdf().at(0))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The file written without a dialog is named in the main window's status bar, for a while and
// without a box.
TEST_F(Superficie, LaStampaSulPdfDiceNellaBarraDiStatoDoveÈIlFile)
{
    RisponditoreProva r;
    QMainWindow principale;
    auto* barra = new BarraStato({ 1, 1 }, &principale);
    principale.setStatusBar(barra);
    principale.show();
    documento(1);
    vs.Azione(VsPrinter::FineDoc);
    ASSERT_EQ(casa.pdf().size(), 1);
    EXPECT_EQ(barra->currentMessage(),
        QStringLiteral("Stampa salvata nel file ") + filePdf(casa.pdf().at(0)));
    EXPECT_TRUE(r.boxes().isEmpty());
}

TEST_F(Superficie, InAnteprimaIlDocumentoAttendeStampaDoc)
{
    vs.Anteprima(true);
    documento(3);
    vs.Azione(VsPrinter::FineDoc);
    EXPECT_TRUE(casa.pdf().isEmpty());
    EXPECT_FALSE(vs.Stampato());

    vs.Azione(VsPrinter::StampaDoc);
    EXPECT_TRUE(vs.Stampato());
    ASSERT_EQ(casa.pdf().size(), 1);
    EXPECT_EQ(paginePdf(filePdf(casa.pdf().at(0))).size(), 3);
}

TEST_F(Superficie, UnaStampaNonRiuscitaNonRisultaStampata)
{
    RisponditoreProva r;
    const QString senzaCasa = casa.percorso() + QStringLiteral("/manca");
    qputenv("HOME", senzaCasa.toUtf8());
    documento(1);
    vs.Azione(VsPrinter::FineDoc);
    EXPECT_FALSE(vs.Stampato());
    ASSERT_EQ(r.boxes().size(), 1);
    EXPECT_TRUE(r.ultimo().prompt.startsWith(
        QStringLiteral("Impossibile scrivere il file ") + senzaCasa + QLatin1Char('/')));
    EXPECT_EQ(r.ultimo().stile, vbExclamation);
}

// Child: a print of many pages straight to the PDF printer, in the home directory its parent gives
// it, as long as a year's final journal; the parent kills it half way.
TEST(StampaFiglio, GiornaleLungo)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qputenv("HOME", qgetenv("ZELVO_CASA"));
    orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30, 5)));
    stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
    VsPrinter vs;
    vs.RighePagina(65);
    vs.Azione(VsPrinter::InizioDoc);
    vs.NomeDocumento(QStringLiteral("Giornale"));
    for (int n = 1; n <= 10000; ++n) {
        if (n > 1) vs.Azione(VsPrinter::NuovaPagina);
        for (int r = 1; r <= 60; ++r)
            vs.RigaTesto(QStringLiteral("pagina %1 riga %2 Registrazione di prova").arg(n).arg(r));
    }
    std::printf("PRONTO\n");
    std::fflush(stdout);
    vs.Azione(VsPrinter::FineDoc);
}

// A print killed half way leaves nothing under the name of a print, only its unfinished file,
// hidden and named as such; the next print into that folder removes it, but not the unfinished
// file of a print on another host, which may still be running.
TEST_F(Superficie, UnaStampaUccisaAMetaNonLasciaNullaColNomeDiUnaStampa)
{
    const QString altrui = QStringLiteral(".Altra.pdf.1-") + avanzi::QuestoHost()
        + QStringLiteral("_altro.parziale");
    {
        QFile f(filePdf(altrui));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CASA"), casa.percorso());
    auto figlio = avviaFiglio(QStringLiteral("StampaFiglio.GiornaleLungo"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    // Half way: the file it writes, whatever its name, already holds pages.
    QString parziale;
    const QDeadlineTimer limite(kAttesaMassimaMs);
    while (parziale.isEmpty() && figlio->state() == QProcess::Running && !limite.hasExpired()) {
        const QFileInfoList file
            = QDir(casa.percorso())
                  .entryInfoList({ QStringLiteral("*Giornale_*") }, QDir::Files | QDir::Hidden);
        for (const QFileInfo& f : file)
            if (f.size() > 256 * 1024) parziale = f.fileName();
        QThread::msleep(10);
    }
    ::kill(pid_t(figlio->processId()), SIGKILL);
    figlio->waitForFinished();
    ASSERT_FALSE(parziale.isEmpty()) << "the print never got half way";
    EXPECT_TRUE(casa.pdf().isEmpty()) << casa.pdf().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(parziale.startsWith(QStringLiteral(".Giornale_20260114-093005.pdf.")))
        << parziale.toStdString();
    EXPECT_TRUE(parziale.endsWith(QStringLiteral(".parziale"))) << parziale.toStdString();

    documento(1);
    vs.Azione(VsPrinter::FineDoc);
    EXPECT_TRUE(vs.Stampato());
    EXPECT_EQ(casa.pdf(), QStringList { QStringLiteral("Prova_20260114-093005.pdf") });
    const QStringList nascosti
        = QDir(casa.percorso()).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    EXPECT_EQ(nascosti, QStringList { altrui }) << nascosti.join(QLatin1Char(' ')).toStdString();
}

// Full pages of long lines in a large font, and a line far wider than the paper: every
// character lands inside the page (pdftotext drops what falls outside it).
TEST_F(Superficie, NessunaRigaVieneTagliata)
{
    vs.Azione(VsPrinter::InizioDoc);
    vs.Dimensione(14);
    ASSERT_EQ(vs.Capacita(), 69);
    for (int n = 1; n <= vs.Capacita(); ++n)
        vs.RigaTesto(lunga(QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0')), 98,
            QStringLiteral("F%1").arg(n, 2, 10, QLatin1Char('0'))));
    vs.RigaTesto(lunga(QStringLiteral("INIZIO"), 254, QStringLiteral("CODA")));
    vs.Azione(VsPrinter::FineDoc);
    ASSERT_TRUE(vs.Stampato());

    ASSERT_EQ(casa.pdf().size(), 1);
    const QStringList pagine = paginePdf(filePdf(casa.pdf().at(0)));
    ASSERT_EQ(pagine.size(), 2);
    for (int n = 1; n <= 69; ++n) {
        const QString numero = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(pagine.at(0).contains(QLatin1Char('R') + numero)) << n;
        EXPECT_TRUE(pagine.at(0).contains(QLatin1Char('F') + numero)) << n;
    }
    EXPECT_TRUE(pagine.at(1).contains(QStringLiteral("INIZIO")));
    EXPECT_TRUE(pagine.at(1).contains(QStringLiteral("CODA")));
}

TEST_F(Superficie, LaStampanteSceltaRiceveIlDocumento)
{
    ModaleProva m;
    documento(2);
    const QString file = filePdf(QStringLiteral("scelto.pdf"));
    m.sceglieStampante(true, [&](QPrinter* p) { p->setOutputFileName(file); });
    vs.Azione(VsPrinter::ScegliStampante);
    EXPECT_TRUE(vs.Stampato());
    EXPECT_EQ(casa.pdf(), QStringList({ "scelto.pdf" }));
    EXPECT_EQ(paginePdf(file).size(), 2);
    EXPECT_EQ(stampanti::InUso(), stampanti::kStampantePdf);
}

TEST_F(Superficie, LeSoleStampeDellIntervalloScelto)
{
    const struct {
        int da, a;
        bool stampato;
        int fogli;
    } casi[] = { { 2, 5, true, 1 }, { 3, 4, false, 0 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.da << "-" << c.a);
        ModaleProva m;
        RisponditoreProva r;
        documento(2);
        const QString file = filePdf(QStringLiteral("intervallo%1.pdf").arg(c.da));
        m.sceglieStampante(true, [&](QPrinter* p) {
            p->setOutputFileName(file);
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(c.da, c.a);
        });
        vs.Azione(VsPrinter::ScegliStampante);
        EXPECT_EQ(vs.Stampato(), c.stampato);
        EXPECT_EQ(QFileInfo::exists(file), c.fogli > 0);
        if (c.fogli == 0) continue;
        const QStringList pagine = paginePdf(file);
        ASSERT_EQ(pagine.size(), c.fogli);
        EXPECT_TRUE(pagine.at(0).contains(QStringLiteral("pagina 2")));
    }
}

TEST_F(Superficie, UnaSceltaAnnullataNonStampa)
{
    ModaleProva m;
    documento(1);
    m.sceglieStampante(false);
    vs.Azione(VsPrinter::ScegliStampante);
    EXPECT_FALSE(vs.Stampato());

    // A PDF printer left without a file asks for one; giving up prints nothing.
    m.sceglieStampante(true, [](QPrinter* p) { p->setOutputFileName(QString()); });
    m.sceglieFile(std::nullopt);
    vs.Azione(VsPrinter::ScegliStampante);
    EXPECT_FALSE(vs.Stampato());
    EXPECT_TRUE(casa.pdf().isEmpty());
    ASSERT_EQ(m.richiesteFile().size(), 1);
    EXPECT_EQ(m.richiesteFile().at(0).tipo, modale::TipoFile::Salva);
    EXPECT_EQ(
        m.richiesteFile().at(0).cartella, filePdf(QStringLiteral("Prova_20260114-093005.pdf")));

    const QString file = filePdf(QStringLiteral("altrove.pdf"));
    m.sceglieStampante(true, [](QPrinter* p) { p->setOutputFileName(QString()); });
    m.sceglieFile(file);
    vs.Azione(VsPrinter::ScegliStampante);
    EXPECT_TRUE(vs.Stampato());
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(Stampanti, LaStampantePdfCeSempre)
{
    const QStringList elenco = stampanti::Elenco();
    ASSERT_FALSE(elenco.isEmpty());
    EXPECT_EQ(elenco.constLast(), stampanti::kStampantePdf);

    stampanti::prova::ImpostaElenco({});
    EXPECT_TRUE(stampanti::Elenco().isEmpty());
    stampanti::prova::ImpostaElenco({ QStringLiteral("Ufficio"), stampanti::kStampantePdf });
    EXPECT_EQ(stampanti::InUso(), stampanti::kStampantePdf);
    stampanti::ImpostaInUso(QStringLiteral("Ufficio"));
    EXPECT_EQ(stampanti::InUso(), QStringLiteral("Ufficio"));
    stampanti::ImpostaInUso(QStringLiteral("Sparita"));
    EXPECT_EQ(stampanti::InUso(), stampanti::kStampantePdf);
    stampanti::prova::Ripristina();
}

TEST(Stampanti, IlGemelloLiberationValeComeIlCarattere)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Liberation Mono")));
    for (const char* nome : { "Courier New", "Arial", "Times New Roman", "Liberation Mono" }) {
        const QString famiglia = QString::fromLatin1(nome);
        EXPECT_TRUE(stampanti::CaratterePresente(famiglia)) << nome;
        EXPECT_TRUE(QFontDatabase::hasFamily(stampanti::FamigliaDaDisegnare(famiglia))) << nome;
    }
    EXPECT_FALSE(stampanti::CaratterePresente(QStringLiteral("Carattere Inesistente")));
}
