#include "piattaforma/vmx/istantanea.h"

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/vmx.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace vmx {

namespace {

const char* const kLeggiSchema = "SELECT count(*) FROM sqlite_schema";

struct Connessione {
    sqlite3* db = nullptr;
    bool grezza = false; // a file SQLite cannot read: copied byte for byte
    Connessione() = default;
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    ~Connessione() { sqlite3_close(db); }
};

EsitoCopia fallita(int rc, EsitoCopia::Fase fase, const QString& file)
{
    EsitoCopia e;
    e.codice = CodiceSqlite(rc);
    if (e.codice == OK) e.codice = ERRORE_DOS;
    e.fase = fase;
    e.file = file;
    return e;
}

bool illeggibile(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The file SQLite holds open for the connection's main database.
sqlite3_file* fileAperto(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK)
        return nullptr;
    return f && f->pMethods ? f : nullptr;
}

// Begins a read transaction and takes its shared lock at once (a deferred BEGIN takes none). On a
// file SQLite cannot read, the same shared lock is taken on its file directly: no process writes
// it while its bytes are copied.
int iniziaLettura(Connessione& c)
{
    if (!c.grezza) {
        int rc = sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_exec(c.db, kLeggiSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return rc;
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!illeggibile(rc)) return rc;
        c.grezza = true;
    }
    sqlite3_file* f = fileAperto(c.db);
    return f ? f->pMethods->xLock(f, SQLITE_LOCK_SHARED) : SQLITE_IOERR;
}

void fineLettura(std::vector<Connessione>& origini, size_t quante)
{
    for (size_t i = 0; i < quante; ++i) {
        if (!origini[i].grezza) {
            sqlite3_exec(origini[i].db, "COMMIT", nullptr, nullptr, nullptr);
        } else if (sqlite3_file* f = fileAperto(origini[i].db)) {
            f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
        }
    }
}

// Copies the bytes of the connection's file as they are. They are read through the descriptor
// SQLite holds: another descriptor of the file, once closed, would drop SQLite's locks on it.
EsitoCopia copiaGrezza(sqlite3* db, const CopiaFile& c)
{
    sqlite3_file* f = fileAperto(db);
    sqlite3_int64 dimensione = 0;
    int rc = f ? f->pMethods->xFileSize(f, &dimensione) : SQLITE_IOERR;
    if (rc != SQLITE_OK) return fallita(rc, EsitoCopia::Fase::Lettura, c.origine);
    QFile copia(c.destinazione);
    if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fallita(SQLITE_CANTOPEN, EsitoCopia::Fase::Scrittura, c.destinazione);
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 letti = 0; letti < dimensione;) {
        const int n = int(std::min<sqlite3_int64>(blocco.size(), dimensione - letti));
        rc = f->pMethods->xRead(f, blocco.data(), n, letti);
        if (rc != SQLITE_OK) return fallita(rc, EsitoCopia::Fase::Lettura, c.origine);
        if (copia.write(blocco.constData(), n) != n) {
            rc = copia.error() == QFileDevice::ResourceError ? SQLITE_FULL : SQLITE_IOERR;
            return fallita(rc, EsitoCopia::Fase::Scrittura, c.destinazione);
        }
        letti += n;
    }
    if (!copia.flush()) return fallita(SQLITE_IOERR, EsitoCopia::Fase::Scrittura, c.destinazione);
    return {};
}

// A read transaction on every archive at once, or the code of the refusal that ended the wait
// (`prese`: the archive that refused). No busy handler: waiting on one file while holding
// another could wait on a writer that waits on us. Everything is let go and asked for again.
int iniziaLetture(std::vector<Connessione>& origini, size_t& prese)
{
    const Attesa attesa;
    for (;;) {
        int rc = SQLITE_OK;
        for (prese = 0; prese < origini.size(); ++prese) {
            rc = iniziaLettura(origini[prese]);
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) return rc;
        fineLettura(origini, prese);
        const bool occupato = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (!occupato || attesa.finita()) return rc;
        attesa.pausa();
    }
}

} // namespace

EsitoCopia CopiaIstantanea(const QList<CopiaFile>& copie)
{
    std::vector<Connessione> origini(size_t(copie.size()));
    for (qsizetype i = 0; i < copie.size(); ++i) {
        const QByteArray nome = QFile::encodeName(copie[i].origine);
        // Read-write, so that a journal left by a crash is rolled back and never read past.
        const int rc = sqlite3_open_v2(
            nome.constData(), &origini[size_t(i)].db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) return fallita(rc, EsitoCopia::Fase::Apertura, copie[i].origine);
    }

    size_t prese = 0;
    if (const int rc = iniziaLetture(origini, prese); rc != SQLITE_OK)
        return fallita(rc, EsitoCopia::Fase::Lettura, copie[qsizetype(prese)].origine);

    EsitoCopia esito;
    for (qsizetype i = 0; i < copie.size() && esito.codice == OK; ++i) {
        const QString& destinazione = copie[i].destinazione;
        QFile::remove(destinazione);
        sqlite3* origine = origini[size_t(i)].db;
        if (origini[size_t(i)].grezza) {
            esito = copiaGrezza(origine, copie[i]);
            continue;
        }
        Connessione copia;
        const QByteArray nome = QFile::encodeName(destinazione);
        int rc = sqlite3_open_v2(
            nome.constData(), &copia.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            esito = fallita(rc, EsitoCopia::Fase::Scrittura, destinazione);
            break;
        }
        sqlite3_backup* b = sqlite3_backup_init(copia.db, "main", origine, "main");
        if (!b) {
            esito = fallita(sqlite3_errcode(copia.db), EsitoCopia::Fase::Scrittura, destinazione);
            break;
        }
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) continue;
        // The archive's own pages, which the backup could not take whole, are copied as they are.
        if (illeggibile(rc)) {
            sqlite3_close(copia.db);
            copia.db = nullptr;
            esito = copiaGrezza(origine, copie[i]);
        } else {
            esito = fallita(rc, EsitoCopia::Fase::Scrittura, destinazione);
        }
    }
    fineLettura(origini, origini.size());
    if (esito.codice != OK) {
        for (const CopiaFile& c : copie) QFile::remove(c.destinazione);
    }
    return esito;
}

int Sostituisci(const QString& origine, const QString& archivio)
{
    Connessione sorgente;
    const QByteArray nomeOrigine = QFile::encodeName(origine);
    int rc = sqlite3_open_v2(nomeOrigine.constData(), &sorgente.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(sorgente.db, kLeggiSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return CodiceSqlite(rc);
    const QByteArray nome = QFile::encodeName(archivio);
    Connessione destinazione;
    for (int prova = 0; prova < 2; ++prova) {
        sqlite3_close(destinazione.db);
        destinazione.db = nullptr;
        rc = sqlite3_open_v2(nome.constData(), &destinazione.db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return CodiceSqlite(rc);
        ImpostaAttesa(destinazione.db);
        sqlite3_exec(destinazione.db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;",
            nullptr, nullptr, nullptr);
        // Rolls back a journal a crash left. A failure of the copy itself (the origine's pages,
        // a busy archive) then leaves the archive as it was.
        rc = sqlite3_exec(destinazione.db, kLeggiSchema, nullptr, nullptr, nullptr) & 0xff;
        if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) break;
        // Damaged beyond SQLite's reading: nothing of it can be kept.
        sqlite3_close(destinazione.db);
        destinazione.db = nullptr;
        if (prova > 0 || !QFile::resize(archivio, 0)) return ERRORE_DISCO;
    }
    sqlite3_backup* b = sqlite3_backup_init(destinazione.db, "main", sorgente.db, "main");
    if (!b) return CodiceSqlite(sqlite3_errcode(destinazione.db));
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? OK : CodiceSqlite(rc);
}

} // namespace vmx
