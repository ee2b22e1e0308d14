// The record manager's connections to SQLite: how each is opened and set up, the wait for an
// archive another connection keeps busy, and the codes SQLite's and the system's failures are
// given. Every connection to an archive, the record manager's or a layer's beside it, is set up
// here, so that each waits the same and writes the same way; the file layer is installed before the
// first opens.

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/codici.h"
#include "piattaforma/vmx/vfs.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <QThread>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace vmx::interno {

namespace {

[[maybe_unused]] const bool gStrato = vfs::Installa();

// A wait for a busy archive lasts so long on the monotonic clock, however long each pause
// takes on a loaded machine.
using Orologio = std::chrono::steady_clock;
constexpr int kPausaOccupatoMs = 2;
Orologio::time_point gFineAttesa; // of the wait under way
int gAttesePerChiamante = 0; // Attesa objects alive: the busy handler keeps to their end

Orologio::time_point fineDopo(int ms)
{
    return Orologio::now() + std::chrono::milliseconds(ms);
}

void pausaOccupato()
{
    ++gPauseFatte;
    QThread::msleep(kPausaOccupatoMs + gPausaAggiuntaMs);
}

// `limite`: the wait's length in ms, or null for the usual one. SQLite counts the tries of one
// statement from 0, so the first try starts the clock.
int occupato(void* limite, int volte)
{
    if (volte == 0 && gAttesePerChiamante == 0)
        gFineAttesa = fineDopo(
            limite ? int(reinterpret_cast<std::intptr_t>(limite)) : gAttesaOccupatoMaxMs);
    if (Orologio::now() >= gFineAttesa) return 0;
    pausaOccupato();
    return 1;
}

} // namespace

int gAttesaOccupatoMaxMs = 10000;
int gPausaAggiuntaMs = 0;
int gPauseFatte = 0;

void esegui(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int apriConnessione(const QString& percorso, sqlite3** db)
{
    const QByteArray p = percorso.toUtf8();
    const int rc
        = sqlite3_open_v2(p.constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int codice = CodiceSqlite(rc);
        sqlite3_close(*db);
        *db = nullptr;
        return codice;
    }
    ImpostaConnessione(*db);
    return OK;
}

quint32 numeroInsieme(const QList<int>& campi)
{
    static QHash<QList<int>, quint32> numeri;
    const auto it = numeri.constFind(campi);
    if (it != numeri.cend()) return *it;
    const quint32 n = quint32(numeri.size());
    numeri.insert(campi, n);
    return n;
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

int CodiceSqlite(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return OK;
    case SQLITE_FULL:
        return DISCO_PIENO;
    case SQLITE_NOMEM:
        return MEMORIA;
    case SQLITE_CANTOPEN:
        return CodiceErrno(errno);
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERRORE_DISCO;
    default:
        return ERRORE_DOS;
    }
}

int CodiceErrno(int errore)
{
    switch (errore) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERRORE_DOS;
    case ENOSPC:
    case EDQUOT:
        return DISCO_PIENO;
    case ENOMEM:
        return MEMORIA;
    case EMFILE:
    case ENFILE:
        return TROPPI_FILE;
    default:
        return ERRORE_DISCO;
    }
}

void ImpostaAttesa(sqlite3* db, int ms)
{
    sqlite3_busy_handler(
        db, occupato, ms > 0 ? reinterpret_cast<void*>(std::intptr_t(ms)) : nullptr);
}

Attesa::Attesa()
    : Attesa(gAttesaOccupatoMaxMs)
{
}

Attesa::Attesa(int ms)
{
    if (gAttesePerChiamante++ == 0) gFineAttesa = fineDopo(ms);
}

Attesa::~Attesa()
{
    --gAttesePerChiamante;
}

bool Attesa::finita() const
{
    return Orologio::now() >= gFineAttesa;
}

void Attesa::pausa() const
{
    pausaOccupato();
}

void ImpostaConnessione(sqlite3* db)
{
    ImpostaAttesa(db);
    sqlite3_extended_result_codes(db, 0);
    esegui(db, "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=EXTRA; PRAGMA cache_spill=OFF;");
}

} // namespace vmx
