// The registration writer: one generic movement of 10 lines saved as one unit of work with the
// archives' durable settings, timed over 1,000 saves into one company year, beside what the disk
// alone asks of such a save; and the fill of a year with 100,000 journal lines that the journal
// benchmarks start from.

#include "giornale_prova.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vfs.h"
#include "piattaforma/vmx/vmx.h"

#include <QTemporaryDir>

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

void BM_RegistrazioneGenerica(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    QTemporaryDir dir;
    if (!giornale_prova::PreparaAzienda(dir)) {
        st.SkipWithError("the company could not be prepared");
        return;
    }
    int n = 0;
    for (auto _ : st) {
        if (!giornale_prova::RegistraMovimento(n, n % 12 + 1)) {
            st.SkipWithError("the registration was not saved");
            break;
        }
        n += giornale_prova::kRigheRegistrazione;
    }
    vmx::ChiudiTutto();
}
BENCHMARK(BM_RegistrazioneGenerica)->Iterations(1000)->Unit(benchmark::kMillisecond);

// What the disk alone asks of such a save: SQLite by itself committing, as one unit over four
// files in rollback mode with the same settings, as many scattered pages as a save of the
// benchmark above writes to the counters, the journal, the chart and the typed lines.
void BM_CommitQuattroFileSoloSqlite(benchmark::State& st)
{
    vfs::Installa();
    QTemporaryDir dir;
    constexpr std::array<int, 4> kPagine { 3, 17, 12, 8 };
    constexpr int kRighe = 400; // about four to a page
    sqlite3* db = nullptr;
    const QByteArray primo = (dir.path() + QStringLiteral("/f0.db")).toUtf8();
    if (sqlite3_open(primo.constData(), &db) != SQLITE_OK) {
        st.SkipWithError("no database");
        return;
    }
    const auto esegui = [db](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    bool ok = true;
    for (int f = 0; f < 4; ++f) {
        const QString schema = f == 0 ? QStringLiteral("main") : QStringLiteral("f%1").arg(f);
        if (f > 0)
            ok = ok && esegui(QStringLiteral("ATTACH '%1/f%2.db' AS f%2").arg(dir.path()).arg(f));
        ok = ok
            && esegui(QStringLiteral("PRAGMA %1.journal_mode=TRUNCATE; PRAGMA %1.synchronous=NORMAL;"
                                     "CREATE TABLE %1.t(k INTEGER PRIMARY KEY, v TEXT);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                     "WHERE i<%2) INSERT INTO %1.t SELECT i, printf('%.900c','x') "
                                     "FROM n;")
                    .arg(schema)
                    .arg(kRighe));
    }
    std::array<sqlite3_stmt*, 4> scrivi {};
    for (int f = 0; f < 4; ++f) {
        const QByteArray sql = QStringLiteral("UPDATE %1.t SET v=printf('%.900c', ?1) WHERE k=?2")
                                   .arg(f == 0 ? QStringLiteral("main") : QStringLiteral("f%1").arg(f))
                                   .toUtf8();
        ok = ok && sqlite3_prepare_v2(db, sql.constData(), -1, &scrivi[f], nullptr) == SQLITE_OK;
    }
    if (!ok) st.SkipWithError(sqlite3_errmsg(db));
    int giro = 0;
    for (auto _ : st) {
        if (!ok) break;
        esegui(QStringLiteral("BEGIN"));
        for (int f = 0; f < 4; ++f) {
            for (int p = 0; p < kPagine[f]; ++p) {
                // Rows eight apart sit on different pages; each save moves on.
                const int riga = (giro * 8 + p * 23) % kRighe + 1;
                sqlite3_bind_text(scrivi[f], 1, giro % 2 ? "y" : "z", 1, SQLITE_STATIC);
                sqlite3_bind_int(scrivi[f], 2, riga);
                sqlite3_step(scrivi[f]);
                sqlite3_reset(scrivi[f]);
            }
        }
        if (!esegui(QStringLiteral("COMMIT"))) {
            st.SkipWithError("commit failed");
            break;
        }
        ++giro;
    }
    for (sqlite3_stmt* s : scrivi) sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_CommitQuattroFileSoloSqlite)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_Giornale100000Righe(benchmark::State& st)
{
    giornale_prova::NessunBox silenzio;
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const bool pronta = giornale_prova::PreparaAzienda(dir);
        st.ResumeTiming();
        if (!pronta || !giornale_prova::RiempiGiornale(100000)) {
            st.SkipWithError("the journal could not be filled");
            break;
        }
        st.PauseTiming();
        vmx::ChiudiTutto();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Giornale100000Righe)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
