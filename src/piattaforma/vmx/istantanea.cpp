#include "piattaforma/vmx/istantanea.h"

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/vmx.h"

#include <QFile>

#include <sqlite3.h>

#include <vector>

namespace vmx {

namespace {

const char* const kLeggiSchema = "SELECT count(*) FROM sqlite_schema";

struct Connessione {
    sqlite3* db = nullptr;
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

// Begins a read transaction and takes its shared lock at once (a deferred BEGIN takes none).
int iniziaLettura(sqlite3* db)
{
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void fineLettura(std::vector<Connessione>& origini, size_t quante)
{
    for (size_t i = 0; i < quante; ++i)
        sqlite3_exec(origini[i].db, "COMMIT", nullptr, nullptr, nullptr);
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
            rc = iniziaLettura(origini[prese].db);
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
        Connessione copia;
        const QByteArray nome = QFile::encodeName(destinazione);
        int rc = sqlite3_open_v2(
            nome.constData(), &copia.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            esito = fallita(rc, EsitoCopia::Fase::Scrittura, destinazione);
            break;
        }
        sqlite3_backup* b = sqlite3_backup_init(copia.db, "main", origini[size_t(i)].db, "main");
        if (!b) {
            esito = fallita(sqlite3_errcode(copia.db), EsitoCopia::Fase::Scrittura, destinazione);
            break;
        }
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            // A fault of the archive's own pages is a read failure; the rest is the copy's.
            const int base = rc & 0xff;
            const bool lettura = base == SQLITE_CORRUPT || base == SQLITE_NOTADB;
            esito = lettura ? fallita(rc, EsitoCopia::Fase::Lettura, copie[i].origine)
                            : fallita(rc, EsitoCopia::Fase::Scrittura, destinazione);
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
