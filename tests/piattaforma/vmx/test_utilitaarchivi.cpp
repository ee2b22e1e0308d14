#include "piattaforma/vmx/utilitaarchivi.h"
#include "piattaforma/vmx/vmx.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/fileblocchi.h"
#include "support/registro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// Two indexed text fields (1 and 2), a number and an array.
struct RecProva {
    QString testo;
    QString sigla;
    double importo = 0;
    QString elenco[2];
    template <class V> void campi(V&& v)
    {
        v(testo);
        v(sigla);
        v(importo);
        for (auto& e : elenco) v(e);
    }
    bool operator==(const RecProva& o) const
    {
        return testo == o.testo && sigla == o.sigla && importo == o.importo
            && elenco[0] == o.elenco[0] && elenco[1] == o.elenco[1];
    }
};
const QString kSpec = QStringLiteral("x8$,X3$,#,A2$");
constexpr int kRecord = 800;

QString chiave(int i)
{
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

RecProva recordDi(int i)
{
    RecProva r;
    r.testo = QStringLiteral("N%1").arg((i * 37) % kRecord, 7, 10, QLatin1Char('0'));
    r.sigla = i % 5 == 0 ? QString() : QStringLiteral("S%1").arg(i % 7);
    r.importo = i * 1000.0;
    r.elenco[0] = QStringLiteral("riga di elenco %1 ").arg(i) + QString(60, QLatin1Char('x'));
    r.elenco[1] = QString::number(i);
    return r;
}

QList<int> gruppi(const QString& report)
{
    QList<int> out;
    static const QRegularExpression grp(QStringLiteral("Grp=(\\d+)$"));
    for (const QString& voce : report.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto m = grp.match(voce);
        if (m.hasMatch()) out << m.captured(1).toInt();
    }
    return out;
}

// A raw connection to a closed archive file, for what the test does to it behind the layer.
struct Grezzo {
    sqlite3* db = nullptr;
    explicit Grezzo(const QString& file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Grezzo() { sqlite3_close(db); }
    qint64 valore(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        const qint64 v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return v;
    }
};

QByteArray impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class Utilita : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SegnaCartellaDati(dir.path());
        nome = dir.path() + QStringLiteral("/1999ABzz");
        file = nome + QStringLiteral(".isd");
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpec), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = 1; i <= kRecord; ++i) ASSERT_EQ(VmxPut(h, chiave(i), recordDi(i), 1), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
        vmx::ChiudiTutto();
    }
    void TearDown() override { vmx::ChiudiTutto(); }

    int rovinaFoglia(const QString& albero) { return RovinaFoglia(file, albero); }

    int val(QString* report = nullptr, const QString& n = QString())
    {
        QString r;
        qint32 extra = 0;
        const int esito = VTVal(n.isNull() ? nome : n, r, 0, extra);
        if (report) *report = r;
        return esito;
    }

    // Every record as the record manager reads it, by primary key.
    QMap<QString, RecProva> leggiTutto()
    {
        QMap<QString, RecProva> out;
        qint32 h = 0;
        if (VmxOpen(nome, 0, 3, h) != 0) return out;
        RecProva r;
        QString vi, pk;
        while (VmxGet(h, 0, 2, QString(), vi, pk, r) == 0) out.insert(pk, r);
        VmxClose(h);
        return out;
    }

    // The record manager's reading rules hold on every index of the archive.
    void indiciCoerenti()
    {
        const QMap<QString, RecProva> tutti = leggiTutto();
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
        for (int indice : { 1, 2 }) {
            // Expected: non-blank values in value order, equal values in write order.
            QList<std::pair<QString, QString>> attesi;
            for (auto it = tutti.cbegin(); it != tutti.cend(); ++it) {
                const QString v = indice == 1 ? it->testo : it->sigla;
                if (!v.trimmed().isEmpty()) attesi.append({ v, it.key() });
            }
            std::stable_sort(attesi.begin(), attesi.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            QStringList visti, previsti;
            for (const auto& a : attesi) previsti << a.second;
            RecProva r;
            QString vi, pk;
            while (VmxGet(h, indice, 2, QString(), vi, pk, r) == 0) visti << pk;
            EXPECT_EQ(visti, previsti) << "index " << indice;
            for (const auto& a : attesi) {
                ASSERT_EQ(VmxGet(h, indice, 1, a.first, vi, pk, r), 0) << a.first.toStdString();
                EXPECT_EQ(r.testo, tutti.value(pk).testo);
            }
        }
        VmxClose(h);
    }

    QTemporaryDir dir;
    QString nome, file;
};

} // namespace

TEST_F(Utilita, LaVerificaDiceCodiceEGruppiDiOgniDanno)
{
    struct Caso {
        const char* nome;
        std::function<void(Utilita&)> danno;
        int codice;
        QList<int> gruppi;
    };
    const Caso casi[] = {
        { "sano", [](Utilita&) {}, 0, {} },
        { "mancante", [](Utilita& u) { QFile::remove(u.file); }, 1, {} },
        { "testo",
            [](Utilita& u) {
                QFile f(u.file);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write("questo non è un archivio\n");
            },
            2, {} },
        { "pagina di indice", [](Utilita& u) { u.rovinaFoglia(QStringLiteral("ix1")); }, 4, { 1 } },
        { "indice tolto",
            [](Utilita& u) {
                Grezzo g(u.file);
                sqlite3_exec(g.db, "DROP INDEX ix2", nullptr, nullptr, nullptr);
            },
            4, { 2 } },
        { "pagina di record", [](Utilita& u) { u.rovinaFoglia(QStringLiteral("dati")); }, 3,
            { 0 } },
        { "indice estraneo",
            [](Utilita& u) {
                Grezzo g(u.file);
                sqlite3_exec(g.db, "CREATE INDEX altro ON dati(c3)", nullptr, nullptr, nullptr);
            },
            4, { 0 } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TearDown();
        QFile::remove(file);
        SetUp();
        c.danno(*this);
        QString report;
        EXPECT_EQ(val(&report), c.codice) << report.toStdString();
        EXPECT_EQ(gruppi(report), c.gruppi) << report.toStdString();
        EXPECT_TRUE(report.endsWith(QLatin1Char(','))) << report.toStdString();
        EXPECT_FALSE(report.contains(dir.path())) << "the base name, not the path";
        EXPECT_TRUE(report.startsWith(QStringLiteral("1999ABzz.isd: "))) << report.toStdString();
    }
}

TEST_F(Utilita, UnNomeConOSenzaEstensioneENessunFileCreato)
{
    EXPECT_EQ(val(nullptr, file), 0);
    const QString altro = dir.path() + QStringLiteral("/1999ABqq");
    QString report, r2;
    qint32 e1 = 0, e2 = 0;
    EXPECT_EQ(val(&report, altro), 1);
    EXPECT_EQ(report, QStringLiteral("1999ABqq.isd: archivio mancante o non apribile,"));
    EXPECT_EQ(val(nullptr, altro + QStringLiteral(".isd")), 1);
    EXPECT_EQ(VTRebuild(altro, r2, 0, e1, e2), 1);
    EXPECT_EQ(VTRepair(altro, r2, 0, 0), 1);
    EXPECT_EQ(VTRepair(altro, r2, 0, 1), 1);
    qint32 extra = 0;
    EXPECT_EQ(VTVal(QString(), report, 0, extra), 1);
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("1999ABqq*") }, QDir::AllEntries),
        QStringList {});
}

// Child: begins a large rewrite of the archive, lets SQLite write pages into the file, then
// waits to be killed in the middle.
TEST(UtilitaFiglio, MuoreAMetaScrittura)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    Grezzo g(qEnvironmentVariable("ZELVO_ARCHIVIO"));
    ASSERT_EQ(sqlite3_exec(g.db,
                  "PRAGMA journal_mode=DELETE; PRAGMA cache_size=5; BEGIN;"
                  "UPDATE dati SET c1='XXXXXXXX', k1='XXXXXXXX', c3=-1;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::printf("SCRITTO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

TEST_F(Utilita, UnGiornaleLasciatoDaUnCrolloVieneAnnullato)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), file);
    auto figlio = avviaFiglio(QStringLiteral("UtilitaFiglio.MuoreAMetaScrittura"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "SCRITTO"));
    ::kill(pid_t(figlio->processId()), SIGKILL);
    figlio->waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-journal")));

    QString report;
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    EXPECT_EQ(report, QStringLiteral("1999ABzz.isd: archivio corretto,"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    const auto tutti = leggiTutto();
    ASSERT_EQ(tutti.size(), kRecord);
    EXPECT_EQ(tutti.value(chiave(17)), recordDi(17));
}

TEST_F(Utilita, LaRicostruzioneRimetteGliIndici)
{
    const QMap<QString, RecProva> prima = leggiTutto();
    vmx::ChiudiTutto();
    struct Caso {
        const char* nome;
        std::function<void(Utilita&)> danno;
    } casi[] = {
        { "pagina di indice", [](Utilita& u) { u.rovinaFoglia(QStringLiteral("ix1")); } },
        { "indice tolto",
            [](Utilita& u) {
                Grezzo g(u.file);
                sqlite3_exec(g.db, "DROP INDEX ix2", nullptr, nullptr, nullptr);
            } },
        { "pagina della chiave",
            [](Utilita& u) { u.rovinaFoglia(QStringLiteral("sqlite_autoindex_dati_1")); } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.danno(*this);
        QString report;
        qint32 e1 = 0, e2 = 0;
        const int esito = VTRebuild(nome, report, 0, e1, e2);
        if (std::string(c.nome) == "pagina della chiave") {
            // The primary key's index goes with the records: a repair of group 0 mends it.
            EXPECT_EQ(esito, 3);
            EXPECT_EQ(VTRepair(nome, report, 0, 0), 0) << report.toStdString();
        } else {
            EXPECT_EQ(esito, 0) << report.toStdString();
            EXPECT_EQ(report, QStringLiteral("1999ABzz.isd: indici ricostruiti,"));
        }
        EXPECT_EQ(val(&report), 0) << report.toStdString();
        EXPECT_EQ(leggiTutto(), prima);
        indiciCoerenti();
        vmx::ChiudiTutto();
    }

    rovinaFoglia(QStringLiteral("dati"));
    QString report;
    qint32 e1 = 0, e2 = 0;
    EXPECT_EQ(VTRebuild(nome, report, 0, e1, e2), 3) << report.toStdString();
}

TEST_F(Utilita, LaRiparazioneDiUnIndiceLoRendeSano)
{
    rovinaFoglia(QStringLiteral("ix2"));
    QString report;
    EXPECT_EQ(val(&report), 4);
    EXPECT_EQ(gruppi(report), QList<int> { 2 });
    EXPECT_EQ(VTRepair(nome, report, 0, 2), 0) << report.toStdString();
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    indiciCoerenti();
    vmx::ChiudiTutto();

    EXPECT_EQ(VTRepair(nome, report, 0, 3), 6) << "field 3 has no index";
    EXPECT_EQ(VTRepair(nome, report, 0, 9), 6);
    EXPECT_EQ(VTRepair(nome, report, 0, -1), 6);
}

// Stored keys and index values another program wrote over, each record's own key and fields
// intact: the verification names the group, and both the index rebuild and the repair of that
// group give every record back its own values, so that every walk is whole again.
TEST_F(Utilita, ChiaviEValoriFuoriPostoTornanoQuelliDeiCampi)
{
    const QMap<QString, RecProva> prima = leggiTutto();
    vmx::ChiudiTutto();
    struct Caso {
        const char* nome;
        const char* sql;
        int gruppo;
    } casi[] = {
        { "due chiavi scambiate",
            "UPDATE dati SET chiave='x' WHERE seq=10; UPDATE dati SET chiave='00010' WHERE seq=20;"
            "UPDATE dati SET chiave='00020' WHERE seq=10;",
            0 },
        { "tre chiavi in giro",
            "UPDATE dati SET chiave='x' WHERE seq=10; UPDATE dati SET chiave='00010' WHERE seq=30;"
            "UPDATE dati SET chiave='00030' WHERE seq=20; UPDATE dati SET chiave='00020' WHERE "
            "seq=10;",
            0 },
        { "una chiave spostata dove nessuno sta", "UPDATE dati SET chiave='99990' WHERE seq=10",
            0 },
        { "due valori scambiati",
            "UPDATE dati SET k1=(SELECT c1 FROM dati WHERE seq=20) WHERE seq=10;"
            "UPDATE dati SET k1=(SELECT c1 FROM dati WHERE seq=10) WHERE seq=20;",
            1 },
        { "tre valori in giro, uno dentro l'indice e uno fuori",
            "UPDATE dati SET k2=CASE seq WHEN 10 THEN 'S4 ' WHEN 11 THEN 'S5 ' ELSE NULL END "
            "WHERE seq IN (10,11,12)",
            2 },
    };
    for (const Caso& c : casi) {
        for (const bool ripara : { false, true }) {
            SCOPED_TRACE(std::string(c.nome) + (ripara ? ", riparazione" : ", ricostruzione"));
            TearDown();
            QFile::remove(file);
            SetUp();
            ASSERT_TRUE(EseguiSql(file, c.sql));
            QString report;
            EXPECT_EQ(val(&report), 4) << report.toStdString();
            EXPECT_EQ(gruppi(report), QList<int> { c.gruppo }) << report.toStdString();

            qint32 e1 = 0, e2 = 0;
            if (ripara) {
                EXPECT_EQ(VTRepair(nome, report, 0, c.gruppo), 0) << report.toStdString();
                EXPECT_TRUE(report.endsWith(
                    QStringLiteral("1999ABzz.isd: gruppo %1 riparato,").arg(c.gruppo)))
                    << report.toStdString();
            } else {
                EXPECT_EQ(VTRebuild(nome, report, 0, e1, e2), 0) << report.toStdString();
                EXPECT_EQ(report, QStringLiteral("1999ABzz.isd: indici ricostruiti,"));
            }
            EXPECT_EQ(val(&report), 0) << report.toStdString();
            EXPECT_EQ(leggiTutto(), prima);
            indiciCoerenti();
            vmx::ChiudiTutto();
        }
    }
}

// Two records that another program gave one key: no index rebuild can keep both, so it writes
// nothing and says so; a repair of an index leaves that damage and does not call the archive
// mended; the copy of the records keeps the first and says one was lost.
TEST_F(Utilita, DueRecordConUnaChiaveNonSiDiconoRiparati)
{
    ASSERT_TRUE(EseguiSql(file, "UPDATE dati SET chiavet='00010' WHERE seq=20"));
    const QByteArray rovinato = impronta(file);
    QString report;
    EXPECT_EQ(val(&report), 3) << report.toStdString();
    EXPECT_EQ(report, QStringLiteral("1999ABzz.isd: record con la stessa chiave Grp=0,"));

    qint32 e1 = 0, e2 = 0;
    EXPECT_EQ(VTRebuild(nome, report, 0, e1, e2), 3);
    EXPECT_EQ(report,
        QStringLiteral("1999ABzz.isd: indici non ricostruiti,"
                       "1999ABzz.isd: record con la stessa chiave Grp=0,"));
    EXPECT_EQ(impronta(file), rovinato);

    EXPECT_EQ(VTRepair(nome, report, 0, 1), 3);
    EXPECT_EQ(report,
        QStringLiteral("1999ABzz.isd: archivio ancora danneggiato,"
                       "1999ABzz.isd: record con la stessa chiave Grp=0,"));
    EXPECT_EQ(val(&report), 3) << report.toStdString();

    EXPECT_EQ(VTRepair(nome, report, 0, 0), 7) << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("gruppo 0 riparato con perdita di record,")))
        << report.toStdString();
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    const QMap<QString, RecProva> dopo = leggiTutto();
    EXPECT_EQ(dopo.size(), kRecord - 1);
    EXPECT_EQ(dopo.value(chiave(10)), recordDi(10));
    EXPECT_FALSE(dopo.contains(chiave(20)));
    indiciCoerenti();
}

// A repair of an index whose archive has its keys out of place mends that index only: it answers
// what is left, and the walk along the keys still stops.
TEST_F(Utilita, LaRiparazioneDiUnIndiceNonCopreIlRestoDellArchivio)
{
    ASSERT_TRUE(EseguiSql(file,
        "UPDATE dati SET chiave='x' WHERE seq=10; UPDATE dati SET chiave='00010' WHERE seq=20;"
        "UPDATE dati SET chiave='00020' WHERE seq=10; DROP INDEX ix1;"));
    QString report;
    EXPECT_EQ(val(&report), 4) << report.toStdString();
    EXPECT_EQ(gruppi(report), (QList<int> { 0, 1 })) << report.toStdString();

    EXPECT_EQ(VTRepair(nome, report, 0, 1), 4);
    EXPECT_EQ(report,
        QStringLiteral("1999ABzz.isd: archivio ancora danneggiato,"
                       "1999ABzz.isd: chiavi registrate diverse dalle chiavi dei record Grp=0,"));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    RecProva r;
    QString vi, pk;
    int esito = 0, letti = 0;
    while ((esito = VmxGet(h, 0, 2, QString(), vi, pk, r)) == 0) ++letti;
    EXPECT_EQ(esito, vmx::ERRORE_DISCO);
    EXPECT_LT(letti, kRecord);
    vmx::ChiudiTutto();

    EXPECT_EQ(VTRepair(nome, report, 0, 0), 0) << report.toStdString();
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    EXPECT_EQ(leggiTutto().size(), kRecord);
    indiciCoerenti();
}

TEST_F(Utilita, LaRiparazioneDeiRecordSalvaQuelliLeggibili)
{
    const QMap<QString, RecProva> prima = leggiTutto();
    vmx::ChiudiTutto();
    const int persi = rovinaFoglia(QStringLiteral("dati"));
    ASSERT_GT(persi, 0);
    const QByteArray rovinato = impronta(file);

    QString report;
    EXPECT_EQ(VTRepair(nome, report, 0, 0), 7) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("con perdita di record"))) << report.toStdString();
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    const QMap<QString, RecProva> dopo = leggiTutto();
    EXPECT_EQ(dopo.size(), prima.size() - persi);
    for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
        EXPECT_EQ(it.value(), prima.value(it.key())) << it.key().toStdString();
    indiciCoerenti();

    // New records come after every one ever written, lost ones included.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    RecProva nuovo = recordDi(1);
    ASSERT_EQ(VmxPut(h, QStringLiteral("99999"), nuovo, 1), 0);
    vmx::ChiudiTutto();
    {
        Grezzo g(file);
        EXPECT_EQ(g.valore("SELECT seq FROM dati WHERE chiave='99999'"), kRecord + 1);
    }

    // The damaged original is kept, outside what a backup of the directory takes.
    const QDir danneggiati(utilita::CartellaDanneggiati(dir.path() + QLatin1Char('/')));
    const QStringList cartelle = danneggiati.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(cartelle.size(), 1);
    EXPECT_EQ(
        impronta(danneggiati.filePath(cartelle[0] + QStringLiteral("/1999ABzz.isd"))), rovinato);
    // Beside the repaired archive, only the journal its commits keep there, empty.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("1999ABzz*") }, QDir::Files),
        (QStringList { QStringLiteral("1999ABzz.isd"), QStringLiteral("1999ABzz.isd-journal") }));
    EXPECT_FALSE(vmx::GiornaleDaRiprendere(file));

    EXPECT_EQ(VTRepair(nome, report, 0, 0), 0) << "nothing more to lose";
    EXPECT_EQ(leggiTutto().size(), prima.size() - persi + 1);
}

TEST_F(Utilita, IlTracciatoIlleggibileVieneDalCatalogo)
{
    {
        Grezzo g(file);
        ASSERT_EQ(sqlite3_exec(g.db, "DELETE FROM meta", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    QString report;
    EXPECT_EQ(val(&report), 3);
    EXPECT_EQ(gruppi(report), QList<int> { 0 });
    const auto programma
        = utilita::ImpostaCatalogo([](const QString& n, QString& spec, int& lunghezza) {
              if (n != QStringLiteral("1999ABzz")) return false;
              spec = kSpec;
              lunghezza = 5;
              return true;
          });
    EXPECT_EQ(VTRepair(nome, report, 0, 0), 0) << report.toStdString();
    utilita::ImpostaCatalogo(programma);
    EXPECT_EQ(val(&report), 0) << report.toStdString();
    EXPECT_EQ(leggiTutto().size(), kRecord);
}

// Child: keeps the archive open until it is killed.
TEST(UtilitaFiglio, TieneAperto)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    std::printf("APERTO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

TEST_F(Utilita, UnArchivioApertoAltroveNonSiRipara)
{
    rovinaFoglia(QStringLiteral("ix1"));
    const QByteArray prima = impronta(file);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    auto figlio = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "APERTO"));
    QString report;
    EXPECT_EQ(VTRepair(nome, report, 0, 0), 8);
    EXPECT_EQ(VTRepair(nome, report, 0, 1), 8);
    EXPECT_EQ(report, QStringLiteral("1999ABzz.isd: archivio in uso,"));
    EXPECT_EQ(impronta(file), prima);
    figlio->kill();
    figlio->waitForFinished();

    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    EXPECT_EQ(VTRepair(nome, report, 0, 1), 8) << "open in this process too";
    vmx::ChiudiTutto();
    EXPECT_EQ(VTRepair(nome, report, 0, 1), 0);
}

// Another workstation has the archive open while the lock file cannot be opened: the repair
// cannot see it, takes the archive as in use and says why, and leaves the file where that
// workstation writes into it. Once the lock file opens again, the repair goes on.
TEST_F(Utilita, UnFileDeiBlocchiCheNonSiApreNonLasciaRiparare)
{
    rovinaFoglia(QStringLiteral("ix1"));
    const QByteArray prima = impronta(file);
    const QString lck = dir.path() + QStringLiteral("/zelvo.lck");
    for (const OstacoloFileBlocchi& c : kOstacoliFileBlocchi) {
        SCOPED_TRACE(c.nome);
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
        auto figlio = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "APERTO"));
        ASSERT_TRUE(MettiOstacolo(c, lck));
        QString report;
        EXPECT_EQ(VTRepair(nome, report, 0, 0), 8);
        EXPECT_EQ(report,
            QStringLiteral("1999ABzz.isd: ") + FileBlocchiIlleggibile(lck, c.perche)
                + QStringLiteral(",1999ABzz.isd: archivio in uso,"));
        EXPECT_EQ(VTRepair(nome, report, 0, 1), 8);
        EXPECT_EQ(impronta(file), prima);
        EXPECT_FALSE(QFileInfo::exists(utilita::CartellaDanneggiati(dir.path() + '/')));
        figlio->kill();
        figlio->waitForFinished();
        ASSERT_TRUE(TogliOstacolo(lck));
    }
    QString report;
    EXPECT_EQ(VTRepair(nome, report, 0, 0), 0) << report.toStdString();
}
