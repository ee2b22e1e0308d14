// The record manager against the same statements issued straight through SQLite.

#include "piattaforma/vmx/vmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Sixteen fields, matched one for one by the values of rigaMc: a double where the field ends in #,
// a qint16 where it ends in %, a string where it ends in $. The fields marked x (1, 8, 10, 11 and
// 12) are the ones BM_SqlitePut indexes as k1 to k12.
const QString kSpecMc = QStringLiteral("x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$");
const QString kSpecPc = QStringLiteral(
    "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,$,"
    "#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$");

// Only the sixth and eighth values change with n. The other indexed fields repeat in every record,
// so their indexes hold long runs of equal keys.
vmx::Valori rigaMc(int n)
{
    const QString num = QStringLiteral("%1").arg(n, 8, 10, QChar('0'));
    return { QStringLiteral("19990315"), QStringLiteral("000123"), QStringLiteral("19990310"),
        QString(), QStringLiteral("00012"), double(n), 0.0, QString::number(n),
        QStringLiteral("Fattura di vendita"), QString(), QStringLiteral("0001219990315"),
        QStringLiteral("19990315000123"), QStringLiteral("fv"), QStringLiteral("1"),
        QVariant::fromValue(qint16(0)), QString() };
}

vmx::Valori rigaPc(int n)
{
    vmx::Valori v;
    const QString d = QStringLiteral("Conto numero %1").arg(n);
    // The 59 plain fields of kSpecPc take one value each and its three A31$ fields 31 each: 59 +
    // 93 = 152. All start as empty strings, and the numeric positions are overwritten below.
    for (int i = 0; i < 152; ++i) v.append(QString());
    v[0] = d;
    v[6] = QStringLiteral("s");
    v[8] = 0.0;
    v[9] = 1000.0 * n;
    v[10] = 0.0;
    v[11] = 1000.0 * n;
    v[17] = QStringLiteral("000010002100022");
    v[57] = QStringLiteral("s") + d;
    v[58] = QStringLiteral("ss") + d;
    // Positions count from 0 and follow kSpecPc: these, with 8 to 11 above, are its # fields, and
    // the next list its % fields. A change to the spec must be carried over here.
    for (int i : { 28, 37, 40, 43, 44, 47, 55, 56 }) v[i] = 0.0;
    for (int i : { 29, 30, 31, 32, 33, 34, 35, 41, 45, 48, 51 })
        v[i] = QVariant::fromValue(qint16(0));
    return v;
}

// Each benchmark declares it first and closes its archives before returning, so the directory is
// removed only once nothing in it is open.
struct Cartella {
    QTemporaryDir dir;
    QString nome(const char* n) const { return dir.path() + QLatin1Char('/') + QLatin1String(n); }
};

void BM_VmxPut(benchmark::State& st)
{
    Cartella c;
    VmxCreate(c.nome("mc"), 8, 0, 0, 0, kSpecMc);
    qint32 h = 0;
    VmxOpen(c.nome("mc"), 0, 3, h);
    int n = 0;
    for (auto _ : st) {
        // n never restarts, so each put inserts a new key: "00000001", "00000002" and so on. No
        // unit of work is open, which makes every put stand alone like the autocommitted inserts
        // of BM_SqlitePut.
        ++n;
        if (VmxPut(h, QStringLiteral("%1").arg(n, 8, 10, QChar('0')), rigaMc(n), 1) != 0)
            st.SkipWithError("put");
    }
    st.SetItemsProcessed(n);
    vmx::ChiudiTutto();
}
BENCHMARK(BM_VmxPut)->Unit(benchmark::kMicrosecond);

// The same insert, one autocommitted statement each, same journal mode and sync level.
void BM_SqlitePut(benchmark::State& st)
{
    Cartella c;
    const QString p = c.nome("raw.db");
    sqlite3* db = nullptr;
    sqlite3_open(p.toUtf8().constData(), &db);
    // The indexes are partial: a row whose k column is NULL adds no entry to that index. The
    // inserts below always leave k10 NULL, so ix10 stays empty, as the tenth value of rigaMc is.
    sqlite3_exec(db,
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_spill=OFF;"
        "CREATE TABLE dati(seq INTEGER PRIMARY KEY AUTOINCREMENT, chiave TEXT NOT NULL UNIQUE,"
        "chiavet TEXT, c1 TEXT,c2 TEXT,c3 TEXT,c4 TEXT,c5 TEXT,c6 REAL,c7 REAL,c8 TEXT,c9 TEXT,"
        "c10 TEXT,c11 TEXT,c12 TEXT,c13 TEXT,c14 TEXT,c15 INTEGER,c16 TEXT,k1 TEXT,k8 TEXT,"
        "k10 TEXT,k11 TEXT,k12 TEXT);"
        "CREATE INDEX ix1 ON dati(k1,seq) WHERE k1 IS NOT NULL;"
        "CREATE INDEX ix8 ON dati(k8,seq) WHERE k8 IS NOT NULL;"
        "CREATE INDEX ix10 ON dati(k10,seq) WHERE k10 IS NOT NULL;"
        "CREATE INDEX ix11 ON dati(k11,seq) WHERE k11 IS NOT NULL;"
        "CREATE INDEX ix12 ON dati(k12,seq) WHERE k12 IS NOT NULL;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    // ?1 is the key, stored twice, and column cN takes ?(N+1). The k columns reuse those
    // parameters: k8 takes ?9, the value of c8, and k12 takes ?13, that of c12.
    sqlite3_prepare_v2(db,
        "INSERT INTO dati(chiave,chiavet,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,"
        "k1,k8,k10,k11,k12) VALUES(?1,?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,"
        "?2,?9,NULL,?12,?13)",
        -1, &s, nullptr);
    int n = 0;
    for (auto _ : st) {
        ++n;
        // Row and key are built inside the timed loop, as in BM_VmxPut, so both sides carry the
        // same preparation cost.
        const vmx::Valori v = rigaMc(n);
        const QByteArray k = QStringLiteral("%1").arg(n, 8, 10, QChar('0')).toUtf8();
        sqlite3_bind_text(s, 1, k.constData(), -1, SQLITE_TRANSIENT);
        // Value i goes to parameter i + 2: i = 5 binds ?7, the REAL column c6, and i = 14 binds
        // ?16, the INTEGER column c15. SQLITE_TRANSIENT makes SQLite copy the text, whose
        // temporary buffer is gone when the call ends.
        for (int i = 0; i < 16; ++i) {
            if (i == 5 || i == 6)
                sqlite3_bind_double(s, i + 2, v[i].toDouble());
            else if (i == 14)
                sqlite3_bind_int(s, i + 2, v[i].toInt());
            else
                sqlite3_bind_text(
                    s, i + 2, v[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(s) != SQLITE_DONE) st.SkipWithError("step");
        // The statement must be reset before its parameters can be bound again. The old bindings
        // survive the reset, but the next pass replaces all seventeen.
        sqlite3_reset(s);
    }
    // Finalized before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(s);
    sqlite3_close(db);
    st.SetItemsProcessed(n);
}
BENCHMARK(BM_SqlitePut)->Unit(benchmark::kMicrosecond);

constexpr int kRecord = 20000;

// Fills the archive for both exact-read benchmarks, so they look up the same records. A single
// unit of work spares a commit for each of the 20,000 puts.
void riempiMc(const QString& nome)
{
    VmxCreate(nome, 8, 0, 0, 0, kSpecMc);
    qint32 h = 0;
    VmxOpen(nome, 0, 3, h);
    vmx::InizioTransazione();
    for (int n = 1; n <= kRecord; ++n)
        VmxPut(h, QStringLiteral("%1").arg(n, 8, 10, QChar('0')), rigaMc(n), 1);
    vmx::FineTransazione();
    VmxClose(h);
}

void BM_VmxGetEsatto(benchmark::State& st)
{
    Cartella c;
    riempiMc(c.nome("mc"));
    qint32 h = 0;
    VmxOpen(c.nome("mc"), 0, 3, h);
    vmx::Valori r;
    QString vi, pk;
    int n = 0;
    for (auto _ : st) {
        // Cycles through 1 to kRecord: 0 gives 1, and 20,000 goes back to 1, so every key looked
        // up exists.
        n = n % kRecord + 1;
        if (VmxGet(h, 0, 1, QStringLiteral("%1").arg(n, 8, 10, QChar('0')), vi, pk, r) != 0)
            st.SkipWithError("get");
    }
    st.SetItemsProcessed(st.iterations());
    vmx::ChiudiTutto();
}
BENCHMARK(BM_VmxGetEsatto)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetEsatto(benchmark::State& st)
{
    Cartella c;
    riempiMc(c.nome("mc"));
    // The manager lets go of the file before a second connection opens it. The archive created as
    // "mc" is the SQLite file "mc.isd".
    vmx::ChiudiTutto();
    sqlite3* db = nullptr;
    sqlite3_open(c.nome("mc.isd").toUtf8().constData(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_spill=OFF;", nullptr,
        nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT seq,chiavet,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16 FROM dati "
        "WHERE chiave=?1",
        -1, &s, nullptr);
    int n = 0;
    for (auto _ : st) {
        n = n % kRecord + 1;
        const QByteArray k = QStringLiteral("%1").arg(n, 8, 10, QChar('0')).toUtf8();
        sqlite3_bind_text(s, 1, k.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_ROW) st.SkipWithError("step");
        vmx::Valori r;
        // seq and chiavet are columns 0 and 1, so value i is read from column i + 2. The texts are
        // copied into QStrings before the reset, which invalidates the column pointers.
        for (int i = 0; i < 16; ++i) {
            if (i == 5 || i == 6)
                r.append(sqlite3_column_double(s, 2 + i));
            else if (i == 14)
                r.append(sqlite3_column_int(s, 2 + i));
            else
                r.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 2 + i))));
        }
        benchmark::DoNotOptimize(r);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SqliteGetEsatto)->Unit(benchmark::kMicrosecond);

// A mode-2 scan of the chart record: 62 fields, 152 values.
void BM_VmxScansionePc(benchmark::State& st)
{
    Cartella c;
    VmxCreate(c.nome("pc"), 5, 0, 0, 0, kSpecPc);
    qint32 h = 0;
    VmxOpen(c.nome("pc"), 0, 3, h);
    vmx::InizioTransazione();
    for (int n = 1; n <= 5000; ++n)
        VmxPut(h, QStringLiteral("%1").arg(n, 5, 10, QChar('0')), rigaPc(n), 1);
    vmx::FineTransazione();
    vmx::Valori r;
    QString vi, pk;
    for (auto _ : st) {
        // A non-zero result, as after the last record, rewinds the scan to the start. That pass of
        // the loop counts as an item though it reads no record.
        if (VmxGet(h, 1, 2, QString(), vi, pk, r) != 0) VmxBOF(h, 1);
    }
    st.SetItemsProcessed(st.iterations());
    vmx::ChiudiTutto();
}
BENCHMARK(BM_VmxScansionePc)->Unit(benchmark::kMicrosecond);

// A registration: 40 puts over 6 archives in one unit, committed.
void BM_VmxUnitaRegistrazione(benchmark::State& st)
{
    Cartella c;
    const char* nomi[] = { "mc", "m2", "m3", "m4", "m5", "m6" };
    qint32 h[6];
    // All six archives share the journal spec, so the cost differs from single puts by the unit of
    // work and the number of files, not by the record.
    for (int i = 0; i < 6; ++i) {
        VmxCreate(c.nome(nomi[i]), 8, 0, 0, 0, kSpecMc);
        VmxOpen(c.nome(nomi[i]), 0, 3, h[i]);
    }
    int n = 0;
    for (auto _ : st) {
        vmx::InizioTransazione();
        for (int j = 0; j < 40; ++j) {
            ++n;
            // The puts rotate over the archives: of 40, the first four receive 7 each and the last
            // two 6. n runs on across units, so no key comes twice.
            VmxPut(h[j % 6], QStringLiteral("%1").arg(n, 8, 10, QChar('0')), rigaMc(n), 1);
        }
        // The commit is part of the timed work, and one iteration is one whole registration.
        if (vmx::FineTransazione() != 0) st.SkipWithError("commit");
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_VmxUnitaRegistrazione)->Unit(benchmark::kMillisecond);

} // namespace
