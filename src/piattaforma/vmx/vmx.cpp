#include "piattaforma/vmx/vmx.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/codici.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/ordinearchivio.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/tracciato.h"
#include "piattaforma/vmx/vfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vmx {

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

namespace {

constexpr const char* kEstensione = ".isd";
[[maybe_unused]] const bool gStrato = vfs::Installa();
constexpr int kLottoLettura = 1024; // records of a read of chosen fields per batch
constexpr int kLottoVisitaSottoBlocco = 65536; // of a visit under a read lock already held

// ---- test seam ---------------------------------------------------------------------

struct Guasto {
    Chiamata chiamata;
    QString archivio;
    int codice;
    int dopo;
    int volte;
};
QList<Guasto> gGuasti;

int guasto(Chiamata c, const QString& archivio)
{
    for (qsizetype i = 0; i < gGuasti.size(); ++i) {
        Guasto& g = gGuasti[i];
        if (g.chiamata != c || !archivio.endsWith(g.archivio)) continue;
        if (g.dopo > 0) {
            --g.dopo;
            continue;
        }
        const int codice = g.codice;
        if (g.volte > 0 && --g.volte == 0) gGuasti.removeAt(i);
        return codice;
    }
    return OK;
}

// ---- connections -------------------------------------------------------------------

// A wait for a busy archive lasts so long on the monotonic clock, however long each pause
// takes on a loaded machine.
using Orologio = std::chrono::steady_clock;
constexpr int kPausaOccupatoMs = 2;
int gAttesaOccupatoMaxMs = 10000;
int gPausaAggiuntaMs = 0;
int gPauseFatte = 0;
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

// Prepared statements of one connection, kept for its whole life and found by a small key
// (kind, index, schema number), so that no SQL text is built on the hot path.
struct Istruzioni {
    QHash<quint32, sqlite3_stmt*> cache;
    QHash<QString, sqlite3_stmt*> perTesto; // the reads of chosen fields
    ~Istruzioni()
    {
        for (sqlite3_stmt* s : std::as_const(cache)) sqlite3_finalize(s);
        for (sqlite3_stmt* s : std::as_const(perTesto)) sqlite3_finalize(s);
    }
    sqlite3_stmt* prepara(sqlite3* db, const QString& sql)
    {
        auto it = perTesto.find(sql);
        if (it != perTesto.end()) return *it;
        sqlite3_stmt* s = compila(db, sql);
        if (s) perTesto.insert(sql, s);
        return s;
    }
    template <class F> sqlite3_stmt* prepara(sqlite3* db, quint32 chiave, F&& sql)
    {
        auto it = cache.find(chiave);
        if (it != cache.end()) return *it;
        sqlite3_stmt* s = compila(db, sql());
        if (s) cache.insert(chiave, s);
        return s;
    }
    static sqlite3_stmt* compila(sqlite3* db, const QString& sql)
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v3(
                db, t.constData(), int(t.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK)
            return nullptr;
        return s;
    }
};

enum Istruzione : quint32 {
    LeggiUguale,
    LeggiPrimo,
    LeggiDopo,
    LeggiDopoSeq,
    LeggiUltimo,
    LeggiPrima,
    LeggiPrimaSeq,
    Inserisci,
    Sostituisci,
    InserisciOSostituisci,
    Cancella,
    LeggiUgualeDopoSeq,
    LeggiUgualePrimaSeq,
    LeggiDa,
    VerificaTabelle,
    LeggiIndicizzati,
    SostituisciValori, // a rewrite that leaves every indexed field as it was
    SostituisciCampi, // a rewrite of some fields, by their set's number
    LeggiUgualeCampi, // an exact read of some fields, by index and their set's number
};

// A number for each set of fields read or rewritten on their own, so that their statements are
// found by key.
quint32 numeroInsieme(const QList<int>& campi)
{
    static QHash<QList<int>, quint32> numeri;
    const auto it = numeri.constFind(campi);
    if (it != numeri.cend()) return *it;
    const quint32 n = quint32(numeri.size());
    numeri.insert(campi, n);
    return n;
}

quint32 chiaveIstruzione(Istruzione i, int indice, int schema)
{
    return (quint32(i) << 24) | (quint32(indice) << 8) | quint32(schema);
}

// Resets its statement on every way out, so no read lock outlives a call.
struct Passo {
    sqlite3_stmt* s;
    explicit Passo(sqlite3_stmt* st)
        : s(st)
    {
    }
    Passo(const Passo&) = delete;
    Passo& operator=(const Passo&) = delete;
    ~Passo() { chiudi(); }
    // Before a failed write rolls its unit back: the rollback finalizes the unit's statements.
    void chiudi()
    {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            s = nullptr;
        }
    }
};

// ---- archives ----------------------------------------------------------------------

struct Archivio {
    QString percorso; // file path with extension
    QString cartella; // with trailing "/"
    QString nome; // file name without extension: the lock and seam identity
    dev_t dev = 0;
    ino_t ino = 0;
    QString id; // "dev:ino"
    QString colonne; // the value columns, comma-separated
    Valori vuoto; // a record of empty texts and zeros, what most fields of a read hold
    sqlite3* db = nullptr;
    std::unique_ptr<Istruzioni> istruzioni;
    Spec spec;
    QString testoSpec;
    QString testoTabella; // the table's definition as read at opening
    int lunghezzaChiave = 0;
    int handle = 0; // open handles
    quint64 generazione = 0; // moves at every write of this process
    // The fields of the last rewrite of chosen fields, by place and from 1, and their set: a job
    // rewrites the same fields of thousands of records in a row.
    QList<int> postiRiscritti, campiRiscritti;
    quint32 insiemeRiscritto = 0;
};

enum class Stato { Inizio, Su, Mancato, Fine };

struct Posizione {
    Stato stato = Stato::Inizio;
    QString valore; // normalised index value
    qint64 seq = 0;
};

// Records read ahead by a scan, served while the archive is unchanged: one read transaction
// then serves many mode-2 or mode-4 reads.
struct Riga {
    qint64 seq = 0;
    QString chiave;
    Valori rec;
    bool discorde = false; // its index value is not its field's
};

struct Anticipo {
    QList<Riga> righe;
    qsizetype prossima = 0;
    int modo = 0;
    int lotto = 0;
    quint64 generazione = 0;
    quint32 contatore = 0;
};

struct Handle {
    Archivio* archivio;
    QHash<int, Posizione> posizioni;
    QHash<int, Anticipo> anticipi;
    QHash<int, QString> limiti; // by index: the normalised value mode-2 reads end at
};

QHash<QString, Archivio*> gArchivi; // by "dev:ino"
// Archives that every handle closed keep their connection for a while, most recent last: one
// opened and closed at each save is not set up anew each time. Their open descriptor keeps the
// file's inode from being reused, so "dev:ino" still names the same file when they wake up.
QList<Archivio*> gDormienti;
constexpr int kDormientiMax = 16;
SpecCatalogo gCatalogo = nullptr;
QHash<qint32, Handle> gHandle;
qint32 gProssimoHandle = 0;

QString idFile(dev_t dev, ino_t ino)
{
    return QString::number(quint64(dev)) + QLatin1Char(':') + QString::number(quint64(ino));
}

QString percorsoDi(const QString& nome)
{
    return nome + QLatin1String(kEstensione);
}

// The first `n` characters of a text. A character outside the Basic Multilingual Plane takes
// two code units and counts as one: a cut never splits it. `contati` gets the characters kept.
QString taglia(const QString& testo, int n, int* contati = nullptr)
{
    qsizetype i = 0;
    int c = 0;
    for (; c < n && i < testo.size(); ++c) {
        const bool coppia = testo.at(i).isHighSurrogate() && i + 1 < testo.size()
            && testo.at(i + 1).isLowSurrogate();
        i += coppia ? 2 : 1;
    }
    if (contati) *contati = c;
    return testo.left(i);
}

// Keys compare at their length: cut, then filled with blanks.
QString normalizza(const QString& chiave, int lunghezza)
{
    int caratteri = 0;
    QString k = taglia(chiave, lunghezza, &caratteri);
    if (caratteri < lunghezza) k += QString(lunghezza - caratteri, QLatin1Char(' '));
    return k;
}

bool vuota(const QString& k)
{
    for (const QChar c : k)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

// ---- units of work -----------------------------------------------------------------

struct Rilascio {
    QString cartella, archivio, chiave;
    bool intero = false; // the archive whole, not one record
};

struct Unita {
    int livello = 0;
    // The unit's connection stays open from one unit to the next, with its attachments and
    // prepared statements. Its main schema is the first archive a unit writes: the super-journal
    // of a commit over several archives is named after it and guarded by its write lock.
    sqlite3* db = nullptr;
    std::unique_ptr<Istruzioni> istruzioni;
    QHash<QString, int> schemi; // file id -> schema number on the unit's connection (0 main)
    struct Allegato {
        QString id; // file id, as the archive table keys it
        QString percorso;
    };
    QHash<int, Allegato> allegati; // by schema number
    QSet<QString> scritti; // the archives the current unit wrote
    QSet<QString> cartelle; // and their folders
    QList<int> daImpostare; // attached during the unit, synchronous level still the default
    bool fallita = false;
    int codice = OK;
    bool segnalata = false;
    QList<Rilascio> presi; // locks taken inside the unit
    QList<Rilascio> rilasci; // unlocks that wait for the end of the unit
    // After a failure: locks the caller still believes it holds (given back by the failure,
    // or granted without locking since), so that its unlocks leave other holds alone.
    QHash<QString, int> crediti;
};

QString testoSchema(int schema)
{
    return schema == 0 ? QStringLiteral("main") : QStringLiteral("a") + QString::number(schema);
}

QString idBlocco(const Rilascio& r)
{
    return r.cartella + QChar(0) + r.archivio + QChar(r.intero ? 1 : 0) + r.chiave;
}

void rilascia(const Rilascio& r)
{
    if (r.intero)
        blocchi::SbloccaArchivio(r.cartella, r.archivio);
    else
        blocchi::Sblocca(r.cartella, r.archivio, r.chiave);
}
Unita gUnita;

void chiudiConnessioneUnita()
{
    gUnita.istruzioni.reset();
    if (gUnita.db) sqlite3_close(gUnita.db);
    gUnita.db = nullptr;
    gUnita.schemi.clear();
    gUnita.allegati.clear();
    gUnita.daImpostare.clear();
}

// Ends the unit's writing; true when it had written, and so held write locks until now. The
// connection is kept for the next unit only after a commit.
bool fineScrittura(bool tieniConnessione)
{
    const bool scriveva = !gUnita.scritti.isEmpty();
    gUnita.scritti.clear();
    gUnita.cartelle.clear();
    if (!tieniConnessione) {
        chiudiConnessioneUnita();
    } else {
        // The pages a large unit read stay on disk, not in the kept connection's memory.
        if (gUnita.db) sqlite3_db_release_memory(gUnita.db);
        for (const int schema : std::as_const(gUnita.daImpostare)) {
            if (gUnita.allegati.contains(schema))
                esegui(gUnita.db,
                    QStringLiteral("PRAGMA %1.synchronous=NORMAL")
                        .arg(testoSchema(schema))
                        .toUtf8()
                        .constData());
        }
    }
    gUnita.daImpostare.clear();
    return scriveva;
}

// Returns the locks taken inside the unit that were released without the caller's unlock.
QList<Rilascio> rilasciaBlocchiUnita(bool ancheIPresi)
{
    QList<Rilascio> senzaSblocco;
    QList<Rilascio> daRilasciare = gUnita.rilasci;
    if (ancheIPresi) {
        // A lock both taken and released inside the unit is released once.
        QHash<QString, int> giaInLista;
        for (const Rilascio& r : std::as_const(gUnita.rilasci)) ++giaInLista[idBlocco(r)];
        for (const Rilascio& r : std::as_const(gUnita.presi)) {
            const auto it = giaInLista.find(idBlocco(r));
            if (it != giaInLista.end()) {
                if (--*it == 0) giaInLista.erase(it);
            } else {
                daRilasciare.append(r);
                senzaSblocco.append(r);
            }
        }
    }
    // The records before their archives: a record still held when its archive is let go would
    // have to take its own lock first.
    for (const bool intero : { false, true })
        for (const Rilascio& r : std::as_const(daRilasciare))
            if (r.intero == intero) rilascia(r);
    gUnita.rilasci.clear();
    gUnita.presi.clear();
    return senzaSblocco;
}

// A failure here is not the unit's: it is committed and every reader sees it.
void sincronizzaGiornale(const QString& archivio)
{
    const QByteArray p = (archivio + QStringLiteral("-journal")).toLocal8Bit();
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::close(fd);
}

// The first failed write undoes the whole unit at once.
int fallisciUnita(int codice)
{
    if (gUnita.db) esegui(gUnita.db, "ROLLBACK");
    const bool scriveva = fineScrittura(false);
    for (const Rilascio& r : rilasciaBlocchiUnita(true)) ++gUnita.crediti[idBlocco(r)];
    gUnita.fallita = true;
    gUnita.codice = codice;
    if (scriveva) messaggi::Rilascia();
    return codice;
}

// Where a call on an archive runs: its own connection, or the unit's once the unit wrote it.
struct Accesso {
    sqlite3* db;
    Istruzioni* istruzioni;
    int schema;
    QString nomeSchema() const { return testoSchema(schema); }
};

Accesso accesso(Archivio* a)
{
    if (gUnita.livello > 0 && gUnita.scritti.contains(a->id))
        return { gUnita.db, gUnita.istruzioni.get(), gUnita.schemi.value(a->id) };
    return { a->db, a->istruzioni.get(), 0 };
}

// Drops an attached archive and the statements prepared on it.
void stacca(int schema)
{
    esegui(gUnita.db, ("DETACH " + testoSchema(schema).toUtf8()).constData());
    auto& cache = gUnita.istruzioni->cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if ((it.key() & 0xff) == quint32(schema)) {
            sqlite3_finalize(*it);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    auto& perTesto = gUnita.istruzioni->perTesto;
    const QString nome = QLatin1Char('"') + testoSchema(schema) + QLatin1Char('"');
    for (auto it = perTesto.begin(); it != perTesto.end();) {
        if (it.key().contains(nome)) {
            sqlite3_finalize(*it);
            it = perTesto.erase(it);
        } else {
            ++it;
        }
    }
    gUnita.schemi.remove(gUnita.allegati.take(schema).id);
}

// An attached file that was deleted or replaced since is no archive of ours any more.
void staccaSostituiti()
{
    const QList<int> schemi = gUnita.allegati.keys();
    for (const int schema : schemi) {
        if (schema == 0) continue;
        struct stat st { };
        const Unita::Allegato& allegato = gUnita.allegati[schema];
        const QByteArray p = allegato.percorso.toLocal8Bit();
        if (::stat(p.constData(), &st) != 0 || idFile(st.st_dev, st.st_ino) != allegato.id)
            stacca(schema);
    }
}

// A job over a whole archive reads and writes it through the unit: room for the pages of a chart
// of tens of thousands of entries (some 12 MB at 50,000), where the default 2 MB would read each
// page again from the file at every visit. Taken only as pages are used.
const QString kCacheUnita = QStringLiteral("cache_size=-32768");

// The unit's first write: its connection, kept from the last unit when that was opened on the
// same archive, and its transaction.
int iniziaScrittura(Archivio* a)
{
    if (gUnita.db && gUnita.allegati.value(0).id != a->id) chiudiConnessioneUnita();
    if (!gUnita.db) {
        const int c = apriConnessione(a->percorso, &gUnita.db);
        if (c != OK) return fallisciUnita(c);
        // Several archives commit together through a super-journal, whose deletion with the
        // folder synced is the commit: each archive's own journal needs one sync, not two.
        esegui(gUnita.db, "PRAGMA synchronous=NORMAL");
        esegui(gUnita.db, (QStringLiteral("PRAGMA ") + kCacheUnita).toUtf8().constData());
        gUnita.istruzioni = std::make_unique<Istruzioni>();
        gUnita.schemi.insert(a->id, 0);
        gUnita.allegati.insert(0, { a->id, a->percorso });
    } else {
        staccaSostituiti();
    }
    gUnita.scritti.insert(a->id);
    // From the first write to the end of the unit no box waits for the user.
    messaggi::Trattieni();
    const int rc = sqlite3_exec(gUnita.db, "BEGIN", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OK : fallisciUnita(CodiceSqlite(rc));
}

int allega(Archivio* a)
{
    int numero = 1;
    while (gUnita.allegati.contains(numero)) ++numero;
    if (numero > sqlite3_limit(gUnita.db, SQLITE_LIMIT_ATTACHED, -1)) {
        // A slot kept from an earlier unit makes room.
        numero = 0;
        for (auto it = gUnita.allegati.cbegin(); it != gUnita.allegati.cend() && !numero; ++it)
            if (it.key() != 0 && !gUnita.scritti.contains(it->id)) numero = it.key();
        if (!numero) return fallisciUnita(TROPPI_FILE);
        stacca(numero);
    }
    const QString schema = testoSchema(numero);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH ?1 AS %1").arg(schema).toUtf8();
    int rc = sqlite3_prepare_v2(gUnita.db, sql.constData(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray p = a->percorso.toUtf8();
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return fallisciUnita(CodiceSqlite(rc));
    esegui(gUnita.db,
        QStringLiteral("PRAGMA %1.journal_mode=TRUNCATE; PRAGMA %1.%2")
            .arg(schema, kCacheUnita)
            .toUtf8()
            .constData());
    // Its safety level can change only between transactions: set after this unit's commit.
    gUnita.daImpostare << numero;
    gUnita.schemi.insert(a->id, numero);
    gUnita.allegati.insert(numero, { a->id, a->percorso });
    return OK;
}

// Takes the write lock of an archive the unit is about to write, before the unit reads anything
// of it: SQLite does not wait for a read lock to become a write lock (two connections could wait
// for each other), it refuses at once, so a rewrite that reads its record first would give up
// while another workstation ends its own write.
int prendiScrittura(int schema)
{
    const QByteArray sql = QStringLiteral("UPDATE \"%1\".meta SET lunghezza=lunghezza WHERE 0")
                               .arg(testoSchema(schema))
                               .toUtf8();
    const int rc = sqlite3_exec(gUnita.db, sql.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OK : fallisciUnita(CodiceSqlite(rc));
}

// True when a restore cut short may still put the archive's original back, or take away the
// archive it added: asked once per write outside a unit, once per archive in a unit.
bool originaleDaRimettere(const Archivio* a)
{
    return sostituzione::OriginaleDaRimettere(a->cartella, a->nome + QStringLiteral(".isd"));
}

// Brings the archive into the unit before its first write.
int accessoScrittura(Archivio* a, Accesso& acc)
{
    if (gUnita.livello == 0) {
        if (originaleDaRimettere(a)) return ORIGINALE_DA_RIMETTERE;
        acc = accesso(a);
        return OK;
    }
    if (gUnita.fallita) return gUnita.codice;
    const QString& id = a->id;
    if (!gUnita.scritti.contains(id)) {
        if (originaleDaRimettere(a)) return fallisciUnita(ORIGINALE_DA_RIMETTERE);
        if (gUnita.scritti.isEmpty()) {
            if (const int c = iniziaScrittura(a)) return c;
        } else {
            if (!gUnita.schemi.contains(id)) {
                if (const int c = allega(a)) return c;
            }
            gUnita.scritti.insert(id);
        }
        gUnita.cartelle.insert(a->cartella);
        if (const int c = prendiScrittura(gUnita.schemi.value(id))) return c;
    }
    acc = { gUnita.db, gUnita.istruzioni.get(), gUnita.schemi.value(id) };
    return OK;
}

// After a write: a failure inside a unit rolls the unit back.
int esitoScrittura(int codice)
{
    if (codice != OK && codice != DUPLICATO && codice != NON_TROVATO && gUnita.livello > 0
        && !gUnita.fallita)
        return fallisciUnita(codice);
    return codice;
}

// ---- records -----------------------------------------------------------------------

QString testoCampo(const QVariant& v)
{
    return v.toString();
}

// The texts bound to a write, kept until its statement is reset: SQLite reads them in place.
using Testi = std::vector<QByteArray>;

void legaTesto(sqlite3_stmt* s, int pos, QByteArray&& t, Testi& testi)
{
    testi.push_back(std::move(t));
    sqlite3_bind_text(s, pos, testi.back().constData(), int(testi.back().size()), SQLITE_STATIC);
}

void legaValore(sqlite3_stmt* s, int pos, QChar tipo, const QVariant& v, Testi& testi)
{
    if (tipo == QLatin1Char('$')) {
        const QString t = v.toString();
        // Most text fields are empty.
        if (t.isEmpty())
            sqlite3_bind_text(s, pos, "", 0, SQLITE_STATIC);
        else
            legaTesto(s, pos, t.toUtf8(), testi);
    } else if (tipo == QLatin1Char('#')) {
        sqlite3_bind_double(s, pos, v.toDouble());
    } else {
        sqlite3_bind_int64(s, pos, v.toLongLong());
    }
}

QString elencoColonne(const Spec& spec)
{
    QStringList c;
    for (int f = 0; f < spec.campi.size(); ++f) c << colonna(f);
    return c.join(QLatin1Char(','));
}

// An array is kept as one text: each element as its length, ":" and its text. An array of
// empty elements is kept as NULL, so that reading it costs nothing.
QString testoElemento(QChar tipo, const QVariant& v)
{
    if (tipo == QLatin1Char('$')) return v.toString();
    if (tipo == QLatin1Char('#')) {
        const double d = v.toDouble();
        return d == 0 && !std::signbit(d) ? QString() : QString::number(d, 'g', 17);
    }
    const qint64 n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

void legaElenco(sqlite3_stmt* s, int pos, const CampoSpec& c, const Valori& record, Testi& testi)
{
    QByteArray testo;
    testo.reserve(c.elementi * 4);
    bool vuoto = true;
    for (int e = 0; e < c.elementi; ++e) {
        const int i = c.primaColonna + e;
        const QString t = i < record.size() ? testoElemento(c.tipo, record[i]) : QString();
        if (t.isEmpty()) {
            testo.append("0:", 2);
            continue;
        }
        vuoto = false;
        // The length counts the text's UTF-16 units, as it is read back.
        testo.append(QByteArray::number(t.size())).append(':').append(t.toUtf8());
    }
    if (vuoto) {
        sqlite3_bind_null(s, pos);
        return;
    }
    legaTesto(s, pos, std::move(testo), testi);
}

void leggiElenco(const QString& testo, const CampoSpec& c, QVariant* v)
{
    qsizetype p = 0;
    for (int e = 0; e < c.elementi && p < testo.size(); ++e) {
        const qsizetype due = testo.indexOf(QLatin1Char(':'), p);
        if (due < 0) return;
        const int n = QStringView(testo).mid(p, due - p).toInt();
        const QString t = testo.mid(due + 1, n);
        p = due + 1 + n;
        if (t.isEmpty()) continue;
        QVariant& dest = v[c.primaColonna + e];
        if (c.tipo == QLatin1Char('$'))
            dest = t;
        else if (c.tipo == QLatin1Char('#'))
            dest = t.toDouble();
        else if (c.tipo == QLatin1Char('%'))
            dest = QVariant::fromValue(qint16(t.toInt()));
        else
            dest = QVariant::fromValue(qint32(t.toInt()));
    }
}

// Selects seq, the primary key as given, every value, then the value stored in the index read.
QString selezione(const Archivio* a, const QString& schema, int indice)
{
    return QStringLiteral("SELECT seq,chiavet,%1,%2 FROM \"%3\".dati ")
        .arg(a->colonne, indice == 0 ? QStringLiteral("chiave") : colonnaIndice(indice), schema);
}

void leggiRecord(const Archivio* a, sqlite3_stmt* s, Valori& rec)
{
    // Most fields are empty: start from the empty record and set only the others.
    rec = a->vuoto;
    QVariant* v = rec.data();
    for (int f = 0; f < a->spec.campi.size(); ++f) {
        const CampoSpec& c = a->spec.campi[f];
        const int col = 2 + f;
        if (sqlite3_column_type(s, col) == SQLITE_NULL) continue;
        if (c.elementi > 1 || c.tipo == QLatin1Char('$')) {
            const int n = sqlite3_column_bytes(s, col);
            if (n == 0) continue;
            const QString t
                = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), n);
            if (c.elementi > 1)
                leggiElenco(t, c, v);
            else
                v[c.primaColonna] = t;
        } else if (c.tipo == QLatin1Char('#')) {
            const double d = sqlite3_column_double(s, col);
            if (d != 0 || std::signbit(d)) v[c.primaColonna] = d;
        } else if (const int n = sqlite3_column_int(s, col)) {
            v[c.primaColonna] = c.tipo == QLatin1Char('%') ? QVariant::fromValue(qint16(n))
                                                           : QVariant::fromValue(qint32(n));
        }
    }
}

// ---- archive table -----------------------------------------------------------------

Archivio* daHandle(qint32 h)
{
    auto it = gHandle.find(h);
    return it == gHandle.end() ? nullptr : it->archivio;
}

// seq, key, typed key, one column per field and one per indexed field
int colonneAttese(const Spec& spec)
{
    int colonne = 3 + int(spec.campi.size());
    for (const CampoSpec& c : spec.campi)
        if (c.lunghezzaIndice > 0) ++colonne;
    return colonne;
}

QString testoColonna(sqlite3_stmt* s, int col);

// An archive's create spec, key length and table definition, then its columns counted.
constexpr const char* kSqlTabelle
    = "SELECT spec,lunghezza,(SELECT sql FROM sqlite_master WHERE type='table' AND name='dati'),"
      "(SELECT count(*) FROM pragma_table_info('dati')) FROM meta";
// The same but the count: a definition unchanged since opening has the columns counted then.
constexpr const char* kSqlTabelleRivedute
    = "SELECT spec,lunghezza,(SELECT sql FROM sqlite_master WHERE type='table' AND name='dati') "
      "FROM meta";

bool leggiMeta(Archivio* a)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(a->db, kSqlTabelle, -1, &s, nullptr) != SQLITE_OK) return false;
    bool ok = false;
    int colonne = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        a->testoSpec = QString::fromUtf8(t ? t : "");
        a->lunghezzaChiave = sqlite3_column_int(s, 1);
        a->testoTabella = testoColonna(s, 2);
        colonne = sqlite3_column_int(s, 3);
        ok = AnalizzaSpec(a->testoSpec, a->spec) && a->lunghezzaChiave > 0
            && a->lunghezzaChiave <= kLunghezzaChiaveMax;
    }
    sqlite3_finalize(s);
    if (!ok) return false;
    QString specAttesa;
    int lunghezzaAttesa = 0;
    if (gCatalogo && gCatalogo(a->nome, specAttesa, lunghezzaAttesa)
        && (a->testoSpec != specAttesa || a->lunghezzaChiave != lunghezzaAttesa))
        return false;
    // A table laid out otherwise than its spec asks (another layout of the file) would be
    // read field by field into the wrong places.
    return colonne == colonneAttese(a->spec);
}

void chiudiConnessione(Archivio* a)
{
    a->istruzioni.reset();
    if (a->db) sqlite3_close(a->db);
    delete a;
}

void chiudiArchivio(Archivio* a)
{
    blocchi::SegnaChiuso(a->cartella, a->nome);
    gArchivi.remove(a->id);
    chiudiConnessione(a);
}

// Whether the file still holds the tables its connection read when it was opened: a file
// written over in place is opened anew, and so reported as it is now.
bool tabelleInvariate(Archivio* a)
{
    sqlite3_stmt* s = a->istruzioni->prepara(a->db, chiaveIstruzione(VerificaTabelle, 0, 0),
        [] { return QString::fromLatin1(kSqlTabelleRivedute); });
    if (!s) return false;
    Passo passo(s);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    return testoColonna(s, 0) == a->testoSpec && sqlite3_column_int(s, 1) == a->lunghezzaChiave
        && testoColonna(s, 2) == a->testoTabella;
}

// The last handle of an archive was closed: to everyone it is closed, its connection waits.
void addormenta(Archivio* a)
{
    blocchi::SegnaChiuso(a->cartella, a->nome);
    gArchivi.remove(a->id);
    gDormienti.append(a);
    while (gDormienti.size() > kDormientiMax) chiudiConnessione(gDormienti.takeFirst());
}

// Connections left to a file that was replaced or removed meanwhile.
void chiudiDormienti(const QString& percorso)
{
    for (qsizetype i = gDormienti.size(); i-- > 0;)
        if (gDormienti[i]->percorso == percorso) chiudiConnessione(gDormienti.takeAt(i));
}

// The waiting connection to the file `id` at `percorso`, if its tables still are what it read.
Archivio* risveglia(const QString& percorso, const QString& id)
{
    for (qsizetype i = 0; i < gDormienti.size(); ++i) {
        Archivio* a = gDormienti[i];
        if (a->percorso != percorso || a->id != id) continue;
        gDormienti.removeAt(i);
        if (!tabelleInvariate(a)) {
            chiudiConnessione(a);
            break;
        }
        blocchi::SegnaAperto(a->cartella, a->nome);
        gArchivi.insert(id, a);
        return a;
    }
    chiudiDormienti(percorso);
    return nullptr;
}

QString cartellaDi(const QString& nome)
{
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QStringLiteral("./") : nome.left(barra + 1);
}

QString nomeDi(const QString& nome)
{
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    return nome.mid(barra + 1);
}

// ---- reading in index order --------------------------------------------------------

// Field ordinal (1-based) -> the spec field, or nullptr for an index that does not exist.
const CampoSpec* campoIndice(const Archivio* a, int indice)
{
    if (indice < 1 || indice > a->spec.campi.size()) return nullptr;
    const CampoSpec& c = a->spec.campi[indice - 1];
    return c.lunghezzaIndice > 0 ? &c : nullptr;
}

// The length values of an index (0: the primary key) compare at; -1 for no such index.
int lunghezzaValore(const Archivio* a, int indice)
{
    if (indice == 0) return a->lunghezzaChiave;
    const CampoSpec* c = campoIndice(a, indice);
    return c ? c->lunghezzaIndice : -1;
}

// A reading kind's statement with a bound: its kind with this bit.
constexpr quint32 kLimitata = 0x80;

// The query of each reading kind on one index. `fino`: a forward read ends at the value bound to
// ?4, so that SQLite reads nothing past it.
QString sqlLettura(Istruzione tipo, int indice, bool fino = false)
{
    // The archive's own order: a batch goes on after the last record's place.
    if (indice == kOrdineArchivio)
        return tipo == LeggiPrimo ? QStringLiteral("ORDER BY seq LIMIT ?3")
                                  : QStringLiteral("WHERE seq>?2 ORDER BY seq LIMIT ?3");
    const QString k = indice == 0 ? QStringLiteral("chiave") : colonnaIndice(indice);
    const QString limite = fino ? QStringLiteral(" AND %1<=?4").arg(k) : QString();
    // Only the primary key is unique; equal values of an index come in write order.
    const QString dove = indice == 0 ? QStringLiteral("WHERE ")
                                     : QStringLiteral("WHERE %1 IS NOT NULL AND ").arg(k);
    const QString tutti = indice != 0 ? QStringLiteral("WHERE %1 IS NOT NULL").arg(k) + limite
        : fino                        ? QStringLiteral("WHERE chiave<=?4")
                                      : QString();
    const QString avanti = QStringLiteral(" ORDER BY %1,seq LIMIT ?3").arg(k);
    const QString indietro = QStringLiteral(" ORDER BY %1 DESC,seq DESC LIMIT ?3").arg(k);
    switch (tipo) {
    case LeggiUguale:
        return dove + k + QStringLiteral("=?1 ORDER BY %1,seq LIMIT 1").arg(k);
    case LeggiPrimo:
        return tutti + avanti;
    case LeggiDopo:
        return dove + k + QStringLiteral(">?1") + limite + avanti;
    case LeggiDa:
        return dove + k + QStringLiteral(">=?1") + limite + avanti;
    case LeggiUgualeDopoSeq:
        return dove + k + QStringLiteral("=?1") + limite
            + QStringLiteral(" AND seq>?2 ORDER BY seq LIMIT ?3");
    case LeggiUltimo:
        return tutti + indietro;
    case LeggiPrima:
        return dove + k + QStringLiteral("<?1") + indietro;
    default:
        return dove + k + QStringLiteral("=?1 AND seq<?2 ORDER BY seq DESC LIMIT ?3");
    }
}

// The database's change counter, read through SQLite's own descriptor: a commit of any
// process moves it.
quint32 contatoreModifiche(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || !f->pMethods)
        return 0;
    unsigned char b[4] = {};
    if (f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK) return 0;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

bool inUnita(const Archivio* a)
{
    return gUnita.scritti.contains(a->id);
}

// The place a record read on an index leaves: its value as the index compares it.
QString valoreRiga(const Archivio* a, int indice, const Riga& r)
{
    if (indice == 0) return normalizza(r.chiave, a->lunghezzaChiave);
    const CampoSpec& c = a->spec.campi[indice - 1];
    return normalizza(testoCampo(r.rec[c.primaColonna]), c.lunghezzaIndice);
}

void posiziona(const Archivio* a, int indice, Riga& r, QString&& valore, Posizione& pos,
    QString& valoreIndice, QString& chiavePrimaria, Valori& rec)
{
    rec = std::move(r.rec);
    chiavePrimaria = r.chiave;
    pos.stato = Stato::Su;
    pos.seq = r.seq;
    pos.valore = std::move(valore);
    if (indice == 0) {
        valoreIndice = r.chiave;
    } else {
        const CampoSpec& c = a->spec.campi[indice - 1];
        valoreIndice = taglia(testoCampo(rec[c.primaColonna]), c.lunghezzaIndice);
    }
}

// Whether a record of value `valore` comes after the place in mode 2, before it in mode 4. A walk
// that met it anyway would read a record again, or skip some: its index is damaged.
bool oltre(const Posizione& pos, int modo, const QString& valore, qint64 seq)
{
    if (pos.stato != Stato::Su && pos.stato != Stato::Mancato) return true;
    int c = confrontaTesti(valore, pos.valore);
    if (c == 0 && pos.stato == Stato::Su) c = seq < pos.seq ? -1 : seq > pos.seq ? 1 : 0;
    return modo == 2 ? c > 0 : c < 0;
}

// Whether a stored index value is the one a write gives a text (both in UTF-8): its first
// `lunghezza` characters filled with blanks, blank only for a primary key. A character is a lead
// byte and the continuation bytes after it, as a write cuts it.
bool indiceDelTesto(const char* indice, int nIndice, const char* campo, int nCampo, int lunghezza,
    bool chiavePrimaria)
{
    // Most values are as long as their index, in one-byte characters: the index holds them as
    // they are.
    if (nCampo == lunghezza && nIndice == nCampo) {
        bool unByte = true;
        bool pienoSubito = chiavePrimaria;
        for (int j = 0; j < nCampo; ++j) {
            unByte &= uchar(campo[j]) < 0x80;
            pienoSubito |= campo[j] != ' ';
        }
        if (unByte) return pienoSubito && std::memcmp(indice, campo, size_t(nCampo)) == 0;
    }
    int caratteri = 0;
    int i = 0;
    bool pieno = false;
    while (i < nCampo && caratteri < lunghezza) {
        pieno = pieno || campo[i] != ' ';
        ++caratteri;
        ++i;
        while (i < nCampo && (uchar(campo[i]) & 0xc0) == 0x80) ++i;
    }
    if ((!pieno && !chiavePrimaria) || nIndice != i + (lunghezza - caratteri)) return false;
    if (i > 0 && std::memcmp(indice, campo, size_t(i)) != 0) return false;
    for (int j = i; j < nIndice; ++j)
        if (indice[j] != ' ') return false;
    return true;
}

// A value's text as UTF-8, its length from sqlite3_value_bytes. Read as bytes, a text stored in
// the row is given where it lies; read as text, SQLite would first copy it to end it with a nul.
// A number is given as its text either way.
const void* testoSenzaCopia(sqlite3_value* v)
{
    return sqlite3_value_blob(v);
}

// Whether the value of index `indice` in column `colIndice` of a query's row is the one a write
// gives the field in column `colCampo` (the primary key as given, for index 0), the index value
// already fetched: `valore`, `nValore`.
bool indiceConcorde(
    const Archivio* a, int indice, const char* valore, int nValore, sqlite3_stmt* s, int colCampo)
{
    const auto testo = [&](int lunghezza) {
        sqlite3_value* v = sqlite3_column_value(s, colCampo);
        const auto* campo = reinterpret_cast<const char*>(testoSenzaCopia(v));
        return indiceDelTesto(
            valore, nValore, campo, sqlite3_value_bytes(v), lunghezza, indice == 0);
    };
    if (indice == 0) return testo(a->lunghezzaChiave);
    const CampoSpec& c = a->spec.campi[indice - 1];
    if (c.tipo == QLatin1Char('$')) return testo(c.lunghezzaIndice);
    // A number is indexed as its text as the record gives it.
    QVariant v;
    if (c.tipo == QLatin1Char('#'))
        v = sqlite3_column_double(s, colCampo);
    else if (c.tipo == QLatin1Char('%'))
        v = QVariant::fromValue(qint16(sqlite3_column_int(s, colCampo)));
    else
        v = QVariant::fromValue(qint32(sqlite3_column_int(s, colCampo)));
    return ValoreIndicizzato(v, c.lunghezzaIndice).toUtf8() == QByteArray(valore, nValore);
}

// The same with the index value in column `colIndice`.
bool indiceConcorde(const Archivio* a, int indice, sqlite3_stmt* s, int colIndice, int colCampo)
{
    // A value of another type sorts apart from every text.
    if (sqlite3_column_type(s, colIndice) != SQLITE_TEXT) return false;
    const auto* valore = reinterpret_cast<const char*>(sqlite3_column_text(s, colIndice));
    return indiceConcorde(a, indice, valore, sqlite3_column_bytes(s, colIndice), s, colCampo);
}

QString testoColonna(sqlite3_stmt* s, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(s, col));
}

// The place and the primary key of a reading query's current row (its first two columns).
Riga rigaLetta(sqlite3_stmt* s)
{
    Riga r;
    r.seq = sqlite3_column_int64(s, 0);
    r.chiave = testoColonna(s, 1);
    return r;
}

// The records of a read of chosen fields as SQLite gives them, their texts left in UTF-8 in one
// buffer: a batch allocates nothing per record once its buffers have grown, and a record's text
// is decoded only where it is wanted. Each record: its primary key, its index value, the fields.
struct Lotto {
    QString tipi; // of the fields asked, one character each
    std::string testi;
    // Plain vectors: a batch appends to them thousands of times, with no sharing to look after.
    std::vector<qint64> seq;
    std::vector<Cella> celle;
    qsizetype discorde = -1; // the first record whose index value is not its field's
    bool chiave = true; // whether the primary keys are read
    // A visit is given each record as it is read, which the batch then drops: it holds one record
    // at a time. The visit answers whether to go on.
    const std::function<bool()>* visita = nullptr;
    qsizetype visitati = 0; // in this batch
    bool fermata = false;

    qsizetype righe() const { return qsizetype(seq.size()); }
    // The records this batch has read, given to a visit or held.
    qsizetype contati() const { return visita ? visitati : righe(); }
    // Empties the batch and keeps its buffers (a list's clear() gives its memory back, and the
    // next batch would grow it again one reallocation after another).
    void svuota()
    {
        testi.clear();
        seq.resize(0);
        celle.resize(0);
        discorde = -1;
    }
    const Cella* riga(qsizetype r) const { return celle.data() + r * (2 + tipi.size()); }
    QString testo(const Cella& c) const
    {
        return QString::fromUtf8(testi.data() + c.inizio, c.lunghezza);
    }
    // A column's text through its value: one call into the statement instead of two. The
    // connections take no mutex, so the value needs none of the column calls' guarding.
    void testoDa(sqlite3_value* v, Cella& c)
    {
        const auto* t = reinterpret_cast<const char*>(testoSenzaCopia(v));
        const int n = sqlite3_value_bytes(v);
        c.inizio = qint32(testi.size());
        c.lunghezza = n;
        if (n > 0) testi.append(t, size_t(n));
    }
    // A query's current row: its place and primary key (its first two columns), its index value
    // and the fields asked (from its fourth column on; the indexed field may follow them).
    // Whether the index value is a text, as stored.
    bool leggi(sqlite3_stmt* s)
    {
        seq.push_back(sqlite3_column_int64(s, 0));
        // The row's cells at once: a batch reads thousands of rows of a few cells each.
        const size_t inizio = celle.size();
        celle.resize(inizio + 2 + size_t(tipi.size()));
        Cella* riga = celle.data() + inizio;
        if (chiave) testoDa(sqlite3_column_value(s, 1), riga[0]);
        sqlite3_value* indice = sqlite3_column_value(s, 2);
        // Asked before the value is read as text, which would convert it.
        const bool testo = sqlite3_value_type(indice) == SQLITE_TEXT;
        testoDa(indice, riga[1]);
        const QChar* tipo = tipi.constData();
        for (qsizetype i = 0; i < tipi.size(); ++i) {
            const int col = 3 + int(i);
            Cella& c = riga[2 + i];
            if (tipo[i] == QLatin1Char('$')) {
                testoDa(sqlite3_column_value(s, col), c);
            } else if (tipo[i] == QLatin1Char('#')) {
                c.numero = sqlite3_column_double(s, col);
            } else {
                c.intero = tipo[i] == QLatin1Char('%') ? qint16(sqlite3_column_int(s, col))
                                                       : qint32(sqlite3_column_int(s, col));
                c.numero = double(c.intero);
            }
        }
        return testo;
    }
    // The fields of record `r` as they cross the interface.
    void valori(qsizetype r, Valori& out) const
    {
        const Cella* c = riga(r) + 2;
        out.resize(0);
        out.reserve(tipi.size());
        for (qsizetype i = 0; i < tipi.size(); ++i) {
            const QChar tipo = tipi[i];
            if (tipo == QLatin1Char('$'))
                out.emplaceBack(c[i].lunghezza == 0 ? QString() : testo(c[i]));
            else if (tipo == QLatin1Char('#'))
                out.emplaceBack(c[i].numero);
            else if (tipo == QLatin1Char('%'))
                out.append(QVariant::fromValue(qint16(c[i].intero)));
            else
                out.append(QVariant::fromValue(qint32(c[i].intero)));
        }
    }
};

// Runs one reading query for up to `lotto` records in index order, appending them to `righe`,
// or with `campi` (the fields of a read of chosen fields) to `letti`. `fino`: the normalised
// value a forward read ends at.
int interroga(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe, const QList<int>* campi = nullptr, Lotto* letti = nullptr,
    const QString* fino = nullptr)
{
    const Accesso acc = accesso(a);
    // A walk checks each record's index value against its field: a record out of its place would
    // make it read records again or skip them. The archive's own order has no index to check.
    const bool ordineArchivio = indice == kOrdineArchivio;
    const bool verifica = tipo != LeggiUguale && !ordineArchivio;
    sqlite3_stmt* s = nullptr;
    if (campi) {
        const auto testo = [&] {
            QStringList colonne { ordineArchivio ? QStringLiteral("NULL")
                    : indice == 0                ? QStringLiteral("chiave")
                                                 : colonnaIndice(indice) };
            for (const int c : *campi) colonne << colonna(c - 1);
            if (verifica && indice != 0) colonne << colonna(indice - 1);
            // The key of a record of index 0 is also its index's field.
            const bool chiave = letti->chiave || indice == 0;
            return QStringLiteral("SELECT seq,%3,%1 FROM \"%2\".dati ")
                       .arg(colonne.join(QLatin1Char(',')), acc.nomeSchema(),
                           chiave ? QStringLiteral("chiavet") : QStringLiteral("NULL"))
                + sqlLettura(tipo, indice, fino);
        };
        // A single record's read is not worth building its text each time.
        const quint32 insieme = tipo == LeggiUguale ? numeroInsieme(*campi) : 0x100;
        s = insieme < 0x100 && indice < 0x100 ? acc.istruzioni->prepara(acc.db,
                chiaveIstruzione(LeggiUgualeCampi, int(insieme << 8) | indice, acc.schema), testo)
                                              : acc.istruzioni->prepara(acc.db, testo());
    } else {
        const Istruzione chiave = fino ? Istruzione(tipo | kLimitata) : tipo;
        s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(chiave, indice, acc.schema), [&] {
            return selezione(a, acc.nomeSchema(), indice) + sqlLettura(tipo, indice, fino);
        });
    }
    if (!s) {
        // A statement that could not be prepared read nothing: never a batch, nor the end.
        const int codice = CodiceSqlite(sqlite3_errcode(acc.db));
        return codice == OK ? ERRORE_DOS : codice;
    }
    Passo passo(s);
    if (tipo != LeggiPrimo && tipo != LeggiUltimo && !ordineArchivio) {
        const QByteArray t = v1.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    if (tipo == LeggiUgualeDopoSeq || tipo == LeggiUgualePrimaSeq || ordineArchivio)
        sqlite3_bind_int64(s, 2, seq);
    if (tipo != LeggiUguale) sqlite3_bind_int(s, 3, lotto);
    if (fino) {
        const QByteArray t = fino->toUtf8();
        sqlite3_bind_text(s, 4, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    const qsizetype prima = campi ? letti->contati() : righe.size();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (campi) {
            const bool testo = letti->leggi(s);
            if (verifica && letti->discorde < 0) {
                const Cella& v = letti->riga(letti->righe() - 1)[1];
                if (!testo
                    || !indiceConcorde(a, indice, letti->testi.data() + v.inizio, v.lunghezza, s,
                        indice == 0 ? 1 : 3 + int(campi->size())))
                    letti->discorde = letti->righe() - 1;
            }
            if (letti->visita) {
                ++letti->visitati;
                const bool avanti = (*letti->visita)();
                letti->svuota();
                if (!avanti) {
                    letti->fermata = true;
                    return OK;
                }
            }
        } else {
            Riga& r = righe.emplaceBack(rigaLetta(s));
            leggiRecord(a, s, r.rec);
            if (verifica)
                r.discorde = !indiceConcorde(
                    a, indice, s, 2 + int(a->spec.campi.size()), indice == 0 ? 1 : 1 + indice);
        }
    }
    if (rc != SQLITE_DONE) return CodiceSqlite(rc);
    return (campi ? letti->contati() : righe.size()) == prima ? NON_TROVATO : OK;
}

// Up to `lotto` records in index order. Reading on from a record goes first through the records
// of its own value, then past it: asked as one range on (value, seq), SQLite would walk every
// record of that value again at each batch.
// `campi`, `letti`, `fino`: as for interroga.
int cerca(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe, const QList<int>* campi = nullptr, Lotto* letti = nullptr,
    const QString* fino = nullptr)
{
    righe.clear();
    if (letti) {
        letti->svuota();
        letti->visitati = 0;
        letti->fermata = false;
        letti->tipi.resize(0);
        for (const int c : *campi) letti->tipi += a->spec.campi[c - 1].tipo;
    } else {
        righe.reserve(lotto);
    }
    const auto contati = [&] { return letti ? letti->contati() : righe.size(); };
    if ((tipo != LeggiDopoSeq && tipo != LeggiPrimaSeq) || indice == kOrdineArchivio)
        return interroga(a, indice, tipo, v1, seq, lotto, righe, campi, letti, fino);
    const bool avanti = tipo == LeggiDopoSeq;
    int esito = interroga(a, indice, avanti ? LeggiUgualeDopoSeq : LeggiUgualePrimaSeq, v1, seq,
        lotto, righe, campi, letti, fino);
    if (esito != OK && esito != NON_TROVATO) return esito;
    if (contati() >= lotto || (letti && letti->fermata)) return OK;
    esito = interroga(a, indice, avanti ? LeggiDopo : LeggiPrima, v1, 0, lotto - int(contati()),
        righe, campi, letti, fino);
    if (esito != OK && esito != NON_TROVATO) return esito;
    return contati() == 0 ? NON_TROVATO : OK;
}

// A mode-2 or mode-4 read: from the records read ahead while they are still current. `fino`: the
// bound of a mode-2 read (normalised), past which nothing is read ahead.
int scorri(Handle& h, int indice, int modo, Istruzione tipo, Posizione& pos, QString& valoreIndice,
    QString& chiavePrimaria, Valori& rec, const QString* fino = nullptr)
{
    Archivio* a = h.archivio;
    Anticipo& an = h.anticipi[indice];
    const bool inUso = !inUnita(a);
    // Every read sees what other processes committed since the records were read ahead.
    const quint32 contatore = inUso ? contatoreModifiche(a->db) : 0;
    const bool seguito
        = inUso && an.modo == modo && an.generazione == a->generazione && an.contatore == contatore;
    // The place moves only onto a record past it that is where its index says.
    const auto passo = [&]() -> int {
        Riga& r = an.righe[an.prossima];
        QString valore = valoreRiga(a, indice, r);
        if (r.discorde || !oltre(pos, modo, valore, r.seq)) {
            an.righe.clear();
            an.modo = 0;
            return ERRORE_DISCO;
        }
        ++an.prossima;
        posiziona(a, indice, r, std::move(valore), pos, valoreIndice, chiavePrimaria, rec);
        return OK;
    };
    if (seguito && an.prossima < an.righe.size()) return passo();
    // A scan that keeps going reads further ahead each time.
    an.lotto = seguito && !an.righe.isEmpty() ? qMin(an.lotto * 4, 256) : 1;
    an.modo = modo;
    an.generazione = a->generazione;
    an.contatore = contatore;
    an.prossima = 0;
    const int esito
        = cerca(a, indice, tipo, pos.valore, pos.seq, an.lotto, an.righe, nullptr, nullptr, fino);
    if (!inUso) an.modo = 0;
    if (esito != OK) {
        an.righe.clear();
        return esito;
    }
    return passo();
}

// The fields (from 1) at these places among a record's values; none when a place is not the
// start of a field or is in an array.
QList<int> campiAiPosti(const Spec& spec, const QList<int>& posti)
{
    QList<int> campi;
    for (const int posto : posti) {
        qsizetype f = 0;
        while (f < spec.campi.size() && spec.campi[f].primaColonna != posto) ++f;
        if (f == spec.campi.size() || spec.campi[f].elementi > 1) return {};
        campi << int(f) + 1;
    }
    return campi;
}

// ---- end of a unit -----------------------------------------------------------------

// 0, or the code of the failed commit (the unit is still to be rolled back).
int commitUnita()
{
    if (guasto(Chiamata::Commit, QString())) return ERRORE_DISCO;
    // A record lock lost while the lock file was replaced: the unit may have read what another
    // process has changed since.
    for (const QString& cartella : std::as_const(gUnita.cartelle))
        if (const int c = blocchi::TenuteIntatte(cartella)) return c;
    // A job over an archive whole relies on every process of its directory knowing that lock: one
    // of another version that came while it ran may have read what it rewrites, to write it back.
    for (const Rilascio& r : std::as_const(gUnita.presi))
        if (r.intero && blocchi::AltroProtocollo(r.cartella)) return ALTRA_VERSIONE;
    // A reader that never lets go gets the same wait as any busy archive, not one per try.
    const Attesa attesa;
    for (;;) {
        const int rc = sqlite3_exec(gUnita.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_BUSY || attesa.finita()) return CodiceSqlite(rc);
        attesa.pausa();
    }
}

// ---- leftovers of creations -------------------------------------------------------

// A creation killed half-way leaves its file (and its journal) under a provisional name that
// nothing else ever removes. Those of this host whose process no longer runs are removed.
void rimuoviProvvisoriMorti(const QString& cartella)
{
    static const QRegularExpression forma(
        QStringLiteral("\\.isd\\.tmp-([0-9]+)-[0-9a-f]+-([A-Za-z0-9._]+?)(-journal)?$"));
    const QDir dir(cartella);
    for (const QString& f : dir.entryList({ QStringLiteral("*.isd.tmp-*") }, QDir::Files)) {
        const QRegularExpressionMatch m = forma.match(f);
        if (m.hasMatch() && avanzi::Finito(m.captured(1), m.captured(2)))
            QFile::remove(dir.filePath(f));
    }
}

// A record lock, or with no key the lock of the archive whole; `altrove` is set when another
// process holds it, the one refusal that asking again can end.
int blocca(qint32 handle, const QString* chiave, bool* altrove)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Lock, a->nome)) return g;
    const Rilascio r { a->cartella, a->nome,
        chiave ? normalizza(*chiave, a->lunghezzaChiave) : QString(), !chiave };
    // A unit that has failed has already given its locks back: it asks for none.
    if (gUnita.livello > 0 && gUnita.fallita) {
        ++gUnita.crediti[idBlocco(r)];
        return OK;
    }
    const int esito = r.intero ? blocchi::BloccaArchivio(r.cartella, r.archivio, altrove)
                               : blocchi::Blocca(r.cartella, r.archivio, r.chiave, altrove);
    if (esito == OK && gUnita.livello > 0) gUnita.presi.append(r);
    return esito;
}

int sblocca(qint32 handle, const QString* chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Unlock, a->nome)) return g;
    const Rilascio r { a->cartella, a->nome,
        chiave ? normalizza(*chiave, a->lunghezzaChiave) : QString(), !chiave };
    // A failed unit has given back what it took; what was taken before it goes now.
    if (gUnita.livello > 0 && gUnita.fallita) {
        auto it = gUnita.crediti.find(idBlocco(r));
        if (it != gUnita.crediti.end()) {
            if (--*it == 0) gUnita.crediti.erase(it);
        } else {
            rilascia(r);
        }
        return OK;
    }
    // Released for real when the unit ends, so nobody reads what the unit may still undo.
    if (gUnita.livello > 0)
        gUnita.rilasci.append(r);
    else
        rilascia(r);
    return OK;
}

// Asks for a lock until it is granted, pausing a few milliseconds between tries.
int bloccaFinoAlPermesso(qint32 handle, const QString* chiave)
{
    for (;;) {
        bool altrove = false;
        const int esito = blocca(handle, chiave, &altrove);
        if (!altrove) return esito;
        QThread::msleep(5);
    }
}

} // namespace

// ---- public interface ------------------------------------------------------------------

QString ValoreIndicizzato(const QVariant& campo, int lunghezza)
{
    const QString n = normalizza(testoCampo(campo), lunghezza);
    return vuota(n) ? QString() : n;
}

void ImpostaCatalogo(SpecCatalogo catalogo)
{
    gCatalogo = catalogo;
}

Limite::Limite(qint32 handle, int indice, const QString& valore)
    : m_handle(handle)
    , m_indice(indice)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return;
    const int lunghezza = lunghezzaValore(ih->archivio, indice);
    if (lunghezza < 0) return;
    const auto prima = ih->limiti.constFind(indice);
    if (prima != ih->limiti.cend()) m_prima = *prima;
    ih->limiti.insert(indice, normalizza(valore, lunghezza));
    // What was read ahead may lie past the bound.
    ih->anticipi.remove(indice);
}

Limite::~Limite()
{
    auto ih = gHandle.find(m_handle);
    if (ih == gHandle.end()) return;
    if (m_prima)
        ih->limiti.insert(m_indice, *m_prima);
    else
        ih->limiti.remove(m_indice);
    ih->anticipi.remove(m_indice);
}

int BloccaRecord(qint32 handle, const QString& chiave)
{
    return bloccaFinoAlPermesso(handle, &chiave);
}

int BloccaArchivio(qint32 handle)
{
    const int esito = bloccaFinoAlPermesso(handle, nullptr);
    if (esito != OK || gUnita.livello == 0) return esito;
    // Taken whole to be written: the unit takes its write lock now, and the job's reads go
    // through the unit instead of taking a read lock of their own one by one.
    Accesso acc {};
    return accessoScrittura(daHandle(handle), acc);
}

int SbloccaArchivio(qint32 handle)
{
    return sblocca(handle, nullptr);
}

bool AltraVersione(const QString& cartella)
{
    return blocchi::AltroProtocollo(cartella);
}

QString FileBlocchiIlleggibile(const QString& cartella)
{
    return blocchi::FileIlleggibile(cartella);
}

LetturaUnica::LetturaUnica(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a || inUnita(a) || !sqlite3_get_autocommit(a->db)) return;
    if (sqlite3_exec(a->db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) m_db = a->db;
}

LetturaUnica::~LetturaUnica()
{
    if (m_db && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

// The character of a text at `i`, as SQLite holds it in UTF-8; `i` moves past it.
char32_t carattereArchiviato(QStringView v, qsizetype& i)
{
    const QChar c = v[i++];
    if (c.isHighSurrogate() && i < v.size() && v[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, v[i++]);
    return c.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : char32_t(c.unicode());
}

} // namespace

int confrontaTesti(QStringView a, QStringView b)
{
    // Equal units are equal characters: only from the first difference on are characters made.
    // A high surrogate always begins a character, so a pair split there is read whole.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (i > 0 && a[i - 1].isHighSurrogate()) --i;
    qsizetype j = i;
    while (i < a.size() && j < b.size()) {
        const char32_t x = carattereArchiviato(a, i);
        const char32_t y = carattereArchiviato(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

int confrontaChiavi(QStringView a, QStringView b, int lunghezza)
{
    qsizetype i = 0, j = 0;
    for (int n = 0; n < lunghezza && (i < a.size() || j < b.size()); ++n) {
        const char32_t x = i < a.size() ? carattereArchiviato(a, i) : U' ';
        const char32_t y = j < b.size() ? carattereArchiviato(b, j) : U' ';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int lunghezzaChiaveIndice(qint32 handle, int indice)
{
    const Archivio* a = daHandle(handle);
    return a ? lunghezzaValore(a, indice) : -1;
}

std::optional<Versione> VersioneDi(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a) return std::nullopt;
    const quint32 contatore = contatoreModifiche(a->db);
    if (contatore == 0) return std::nullopt;
    return Versione { contatore, a->generazione };
}

int InizioTransazione()
{
    if (gUnita.livello++ > 0) return OK;
    gUnita.fallita = false;
    gUnita.codice = OK;
    gUnita.segnalata = false;
    gUnita.presi.clear();
    gUnita.rilasci.clear();
    gUnita.crediti.clear();
    return OK;
}

int FineTransazione()
{
    if (gUnita.livello == 0) return OK;
    if (--gUnita.livello > 0) return gUnita.fallita ? gUnita.codice : OK;
    int esito = gUnita.fallita ? gUnita.codice : OK;
    const bool scrive = !gUnita.fallita && !gUnita.scritti.isEmpty();
    if (scrive) {
        esito = commitUnita();
        if (esito != OK) {
            esegui(gUnita.db, "ROLLBACK");
        } else if (gUnita.scritti.size() == 1) {
            // One archive alone commits by emptying its journal, which the unit's connection
            // does not sync: synced here, the unit survives a power loss once it returns.
            sincronizzaGiornale(
                gUnita.allegati.value(gUnita.schemi.value(*gUnita.scritti.cbegin())).percorso);
        }
    }
    const bool scriveva = fineScrittura(esito == OK);
    rilasciaBlocchiUnita(esito != OK);
    gUnita.fallita = false;
    gUnita.crediti.clear();
    if (scriveva) messaggi::Rilascia();
    return esito;
}

void AnnullaTransazione()
{
    if (gUnita.livello == 0) return;
    if (!gUnita.fallita) fallisciUnita(ERRORE_DOS);
    gUnita.segnalata = true;
    if (--gUnita.livello == 0) gUnita.fallita = false;
}

bool InTransazione()
{
    return gUnita.livello > 0;
}

bool UnitaInScrittura()
{
    return !gUnita.scritti.isEmpty();
}

bool DaSegnalare()
{
    if (gUnita.livello == 0 || !gUnita.fallita) return true;
    if (gUnita.segnalata) return false;
    gUnita.segnalata = true;
    return true;
}

bool Esiste(const QString& nome)
{
    return QFileInfo::exists(percorsoDi(nome));
}

bool GiornaleDaRiprendere(const QString& file)
{
    return QFileInfo(file + QStringLiteral("-journal")).size() > 0;
}

bool InUsoAltrove(const QString& nome, QString* motivo)
{
    const QString cartella = cartellaDi(nome);
    const QString ignoto = blocchi::FileIlleggibile(cartella);
    if (motivo) *motivo = ignoto;
    return !ignoto.isEmpty() || blocchi::InUsoAltrove(cartella, nomeDi(nome));
}

bool ApertoQui(const QString& nome)
{
    struct stat st { };
    if (::stat(percorsoDi(nome).toLocal8Bit().constData(), &st) != 0) return false;
    return gArchivi.contains(idFile(st.st_dev, st.st_ino));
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

void ChiudiTutto()
{
    if (gUnita.livello > 0) {
        messaggi::Scarta();
        fallisciUnita(ERRORE_DOS);
        gUnita = Unita {};
    }
    chiudiConnessioneUnita();
    gHandle.clear();
    const auto archivi = gArchivi.values();
    for (Archivio* a : archivi) chiudiArchivio(a);
    for (Archivio* a : std::as_const(gDormienti)) chiudiConnessione(a);
    gDormienti.clear();
}

namespace prova {
void Fallisci(Chiamata chiamata, const QString& archivio, int codice, int dopo, int volte)
{
    gGuasti.append({ chiamata, archivio, codice, dopo, volte });
}
void Azzera()
{
    gGuasti.clear();
    gAttesaOccupatoMaxMs = 10000;
    gPausaAggiuntaMs = 0;
}
void AttesaOccupato(int ms)
{
    gAttesaOccupatoMaxMs = ms;
}
void PausaAllungata(int ms)
{
    gPausaAggiuntaMs = ms;
}
int PauseFatte()
{
    return gPauseFatte;
}
} // namespace prova

// ---- reading chosen fields -------------------------------------------------------

// A reading takes no lock between its batches, so another process may commit while it goes on.
// What it commits where the reading has yet to pass is met, as single reads meet it: once the
// system's coarse clock has moved on since it last looked (a few milliseconds at most), and at the
// end of each batch, the reading looks whether the archive moved, and if so goes on from a new
// batch after the last record given. The coarse clock costs a fraction of the precise one, which a
// walk over a year's lines would ask once a line.
namespace {
std::chrono::nanoseconds adessoGrossolano()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
} // namespace

struct Lettura::Stato {
    qint32 handle = 0;
    int indice = 0;
    QList<int> campi;
    enum class Fase { Inizio, Da, Dopo, Fine } fase = Fase::Inizio;
    QString valore; // normalised index value: the start, then the record the next batch follows
    qint64 seq = 0;
    std::optional<QString> fino; // the value reading ends at, normalised once the archive is known
    QList<Riga> righe; // none: the batch is read into `letti`
    Lotto letti;
    qsizetype prossima = 0;
    std::optional<Versione> versione; // where the archive stood when the batch was read
    std::chrono::nanoseconds guardato {}; // when it was last looked at, on the coarse clock
    std::string ultimo; // the index value of the last record given, as stored
    qint64 ultimoSeq = 0;
    bool conUltimo = false;

    // Where the next batch starts: after record `r` of this one.
    void dopo(qsizetype r)
    {
        fase = Fase::Dopo;
        valore = letti.testo(letti.riga(r)[1]);
        seq = letti.seq[size_t(r)];
    }

    // Where the next batch starts when the batch holds nothing: after the last record given.
    void dopoUltimo()
    {
        fase = Fase::Dopo;
        valore = QString::fromUtf8(ultimo.data(), qsizetype(ultimo.size()));
        seq = ultimoSeq;
    }

    // The rest of the batch dropped: reading goes on from a new batch after the last record
    // given.
    void riprendi()
    {
        if (prossima > 0) dopo(prossima - 1);
        letti.svuota();
        prossima = 0;
    }

    int lotto(Archivio* a)
    {
        prossima = 0;
        const Istruzione tipo = fase == Fase::Inizio ? LeggiPrimo
            : fase == Fase::Da                       ? LeggiDa
                                                     : LeggiDopoSeq;
        // Taken before the query, so that a commit between the two shows as a move.
        versione = VersioneDi(handle);
        guardato = adessoGrossolano();
        // A visit keeps no records, and under a read lock its caller holds the lock lasts the
        // whole pass anyway: it goes on in longer batches, each a query started again.
        const int misura = letti.visita && !sqlite3_get_autocommit(accesso(a).db)
            ? kLottoVisitaSottoBlocco
            : kLottoLettura;
        const int esito = cerca(
            a, indice, tipo, valore, seq, misura, righe, &campi, &letti, fino ? &*fino : nullptr);
        if (esito == NON_TROVATO) fase = Fase::Fine;
        if (esito != OK) {
            letti.svuota();
            return esito;
        }
        if (letti.fermata) {
            if (conUltimo) dopoUltimo();
        } else if (letti.contati() < misura) {
            fase = Fase::Fine;
        } else if (letti.visita) {
            dopoUltimo();
        } else {
            dopo(letti.righe() - 1);
        }
        return OK;
    }

    // Once the archive has moved, the records of the batch not given yet may be stale, and
    // records may have come after its last one.
    void guarda()
    {
        if (prossima == 0) return;
        const auto adesso = adessoGrossolano();
        if (prossima < letti.righe() && adesso == guardato) return;
        guardato = adesso;
        if (VersioneDi(handle) == versione) return;
        riprendi();
    }

    // Whether record `r` of the batch is where its index says and past the last one given; if so
    // it becomes the last one given. Otherwise the reading would give records again or skip some.
    bool passa(qsizetype r)
    {
        if (r == letti.discorde) return false;
        const Cella& c = letti.riga(r)[1];
        const char* valore = letti.testi.data() + c.inizio;
        const qint64 s = letti.seq[size_t(r)];
        if (conUltimo) {
            const int d = std::string_view(valore, size_t(c.lunghezza)).compare(ultimo);
            if (d < 0 || (d == 0 && s <= ultimoSeq)) return false;
        }
        ultimo.assign(valore, size_t(c.lunghezza));
        ultimoSeq = s;
        conUltimo = true;
        return true;
    }
};

namespace {
// A text cell into a string of UTF-16 characters: plain ASCII widened in place, into the string's
// own buffer when it is large enough, anything else decoded.
template <class S> void assegnaTesto(S& campo, const char* testi, const Cella& cella)
{
    const qsizetype n = cella.lunghezza;
    const char* t = testi + cella.inizio;
    for (qsizetype i = 0; i < n; ++i) {
        if (uchar(t[i]) >= 0x80) {
            const QString decodificato = QString::fromUtf8(t, n);
            if constexpr (std::is_same_v<S, QString>)
                campo = decodificato;
            else
                campo.assign(reinterpret_cast<const char16_t*>(decodificato.constData()),
                    size_t(decodificato.size()));
            return;
        }
    }
    campo.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(campo.data());
    for (qsizetype i = 0; i < n; ++i) d[i] = uchar(t[i]);
}
} // namespace

void Assegna(QString& campo, const char* testi, const Cella& cella)
{
    if (cella.lunghezza == 0) {
        campo = QString();
        return;
    }
    assegnaTesto(campo, testi, cella);
}

void Assegna(std::u16string& campo, const char* testi, const Cella& cella)
{
    assegnaTesto(campo, testi, cella);
}

Lettura::Lettura(qint32 handle, int indice, QList<int> campi)
    : m_stato(std::make_unique<Stato>())
{
    for (qsizetype i = 0; i < campi.size(); ++i) {
        if (campi[i] < 1) continue;
        if (m_posti.size() < campi[i]) m_posti.resize(campi[i], -1);
        m_posti[campi[i] - 1] = i;
    }
    m_stato->handle = handle;
    m_stato->indice = indice;
    m_stato->campi = std::move(campi);
}

Lettura::~Lettura() = default;

void Lettura::da(const QString& valore)
{
    m_stato->fase = Stato::Fase::Da;
    m_stato->valore = valore;
    m_stato->letti.svuota();
    m_stato->prossima = 0;
    m_stato->conUltimo = false;
}

void Lettura::fino(const QString& valore)
{
    Stato& st = *m_stato;
    st.fino = valore;
    // Records of the batch not given yet may lie past the new end.
    st.riprendi();
}

int Lettura::nuovoLotto(bool chiavi)
{
    Stato& st = *m_stato;
    if (st.fase == Stato::Fase::Fine) return NON_TROVATO;
    Archivio* a = daHandle(st.handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const bool ordineArchivio = st.indice == kOrdineArchivio;
    const int lunghezza = ordineArchivio ? 0 : lunghezzaValore(a, st.indice);
    if (lunghezza < 0 || (ordineArchivio && (st.fase == Stato::Fase::Da || st.fino)))
        return ASSENTE;
    for (const int c : std::as_const(st.campi))
        if (c < 1 || c > a->spec.campi.size() || a->spec.campi[c - 1].elementi > 1) return ASSENTE;
    if (st.fase == Stato::Fase::Da) st.valore = normalizza(st.valore, lunghezza);
    if (st.fino) st.fino = normalizza(*st.fino, lunghezza);
    // A pass that does not ask for the keys does not read them.
    st.letti.chiave = chiavi;
    return st.lotto(a);
}

int Lettura::visita(bool chiavi, const Visita& visita)
{
    Stato& st = *m_stato;
    // What a reading record by record has read ahead and not given yet comes first, unless it
    // was read without the keys now asked for.
    st.guarda();
    if (chiavi && !st.letti.chiave) st.riprendi();
    while (st.prossima < st.letti.righe()) {
        if (!st.passa(st.prossima)) return ERRORE_DISCO;
        const Cella* riga = st.letti.riga(st.prossima++);
        if (!visita(chiavi ? riga : nullptr, riga + 2, st.letti.testi.data())) return OK;
    }
    st.letti.svuota();
    st.prossima = 0;
    int esito = OK;
    bool avanti = true;
    const std::function<bool()> passo = [&] {
        if (!st.passa(0)) {
            esito = ERRORE_DISCO;
            return false;
        }
        const Cella* riga = st.letti.riga(0);
        avanti = visita(chiavi ? riga : nullptr, riga + 2, st.letti.testi.data());
        return avanti;
    };
    st.letti.visita = &passo;
    int letto = OK;
    while (esito == OK && avanti && letto == OK) letto = nuovoLotto(chiavi);
    st.letti.visita = nullptr;
    st.letti.svuota();
    if (esito != OK) return esito;
    return avanti ? letto : OK;
}

int Lettura::avanza(QString* chiavePrimaria, const Cella*& celle, const char*& testi)
{
    Stato& st = *m_stato;
    st.guarda();
    // A batch read without the keys goes on from a new one once a key is asked.
    if (chiavePrimaria && !st.letti.chiave && st.prossima < st.letti.righe()) st.riprendi();
    if (st.prossima >= st.letti.righe()) {
        if (const int esito = nuovoLotto(chiavePrimaria != nullptr)) return esito;
    }
    if (!st.passa(st.prossima)) return ERRORE_DISCO;
    const Cella* riga = st.letti.riga(st.prossima++);
    testi = st.letti.testi.data();
    if (chiavePrimaria) Assegna(*chiavePrimaria, testi, riga[0]);
    celle = riga + 2;
    return OK;
}

int Lettura::prossimo(QString& chiavePrimaria, Valori& valori)
{
    const Cella* celle = nullptr;
    const char* testi = nullptr;
    const int esito = avanza(&chiavePrimaria, celle, testi);
    if (esito != OK) return esito;
    m_stato->letti.valori(m_stato->prossima - 1, valori);
    return OK;
}

} // namespace vmx

using namespace vmx;

int VmxCreate(const QString& nome, int lunghezzaChiave, int, int, int, const QString& testoSpec)
{
    if (const int g = guasto(Chiamata::Create, nome)) return g;
    Spec spec;
    if (!AnalizzaSpec(testoSpec, spec) || lunghezzaChiave < 1
        || lunghezzaChiave > kLunghezzaChiaveMax)
        return SPEC_ERRATA;
    const QString finale = percorsoDi(nome);
    if (QFileInfo::exists(finale)) return DUPLICATO;

    rimuoviProvvisoriMorti(cartellaDi(nome));
    // Built aside and linked into place, so a half-made archive never shows and two
    // processes creating the same archive cannot both succeed.
    const QString provvisorio = finale + QStringLiteral(".tmp-") + QString::number(::getpid())
        + QLatin1Char('-') + QString::number(quintptr(&spec), 16) + QLatin1Char('-')
        + avanzi::QuestoHost();
    QFile::remove(provvisorio);
    sqlite3* db = nullptr;
    const QByteArray p = provvisorio.toUtf8();
    int rc
        = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const int c = CodiceSqlite(rc);
        sqlite3_close(db);
        QFile::remove(provvisorio);
        return c == ERRORE_DISCO ? ASSENTE : c;
    }
    QStringList colonne;
    QStringList indici;
    for (const ColonnaTracciato& c : ColonneTracciato(spec))
        colonne << c.nome + QLatin1Char(' ') + c.tipo;
    for (int f = 0; f < spec.campi.size(); ++f) {
        if (spec.campi[f].lunghezzaIndice > 0) indici << SqlIndice(f + 1) + QLatin1Char(';');
    }
    const QString sql = QStringLiteral(
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN;"
        "CREATE TABLE meta(spec TEXT NOT NULL, lunghezza INTEGER NOT NULL);"
        "CREATE TABLE dati(seq INTEGER PRIMARY KEY AUTOINCREMENT, chiave TEXT NOT NULL UNIQUE,"
        " chiavet TEXT NOT NULL, %1);"
        "%2 COMMIT;")
                            .arg(colonne.join(QLatin1Char(',')), indici.join(QString()));
    rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO meta VALUES(?1,?2)", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray t = testoSpec.toUtf8();
            sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, lunghezzaChiave);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    const int chiusura = sqlite3_close(db);
    if (rc == SQLITE_OK) rc = chiusura;
    if (rc != SQLITE_OK) {
        QFile::remove(provvisorio);
        return CodiceSqlite(rc);
    }
    const QByteArray f = finale.toUtf8();
    const int collegato = ::link(p.constData(), f.constData());
    const int errore = errno;
    QFile::remove(provvisorio);
    if (collegato != 0) return errore == EEXIST ? DUPLICATO : CodiceErrno(errore);
    return OK;
}

int VmxOpen(const QString& nome, int, int, qint32& handle)
{
    if (const int g = guasto(Chiamata::Open, nome)) return g;
    // However many statements a call runs, a busy archive is waited for once.
    const Attesa attesa;
    const QString percorso = percorsoDi(nome);
    struct stat st { };
    if (::stat(percorso.toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return ASSENTE;
    const QString id = idFile(st.st_dev, st.st_ino);
    Archivio* a = gArchivi.value(id);
    if (!a) a = risveglia(percorso, id);
    if (!a) {
        auto nuovo = std::make_unique<Archivio>();
        nuovo->percorso = percorso;
        nuovo->cartella = cartellaDi(nome);
        nuovo->nome = nomeDi(nome);
        nuovo->dev = st.st_dev;
        nuovo->ino = st.st_ino;
        nuovo->id = id;
        if (const int c = apriConnessione(percorso, &nuovo->db)) return c;
        if (!leggiMeta(nuovo.get())) {
            // A file without the archive's tables (an empty one, say) is a damaged archive.
            const int rc = sqlite3_errcode(nuovo->db);
            const int c = rc == SQLITE_ERROR ? ERRORE_DISCO : CodiceSqlite(rc);
            sqlite3_close(nuovo->db);
            return c == OK ? ERRORE_DISCO : c;
        }
        nuovo->istruzioni = std::make_unique<Istruzioni>();
        nuovo->colonne = elencoColonne(nuovo->spec);
        for (const CampoSpec& c : std::as_const(nuovo->spec.campi)) {
            const QVariant zero = c.tipo == QLatin1Char('$') ? QVariant(QString())
                : c.tipo == QLatin1Char('#')                 ? QVariant(0.0)
                : c.tipo == QLatin1Char('%')                 ? QVariant::fromValue(qint16(0))
                                                             : QVariant::fromValue(qint32(0));
            for (int e = 0; e < c.elementi; ++e) nuovo->vuoto.append(zero);
        }
        blocchi::SegnaAperto(nuovo->cartella, nuovo->nome);
        a = nuovo.release();
        gArchivi.insert(id, a);
    }
    ++a->handle;
    handle = ++gProssimoHandle;
    gHandle.insert(handle, Handle { a, {}, {}, {} });
    return OK;
}

int VmxClose(qint32 handle)
{
    auto it = gHandle.find(handle);
    if (it == gHandle.end()) return OK;
    Archivio* a = it->archivio;
    if (const int g = guasto(Chiamata::Close, a->nome)) return g;
    gHandle.erase(it);
    // A unit still writing the archive keeps its own connection to it.
    if (--a->handle == 0) addormenta(a);
    return OK;
}

int VmxKill(const QString& nome)
{
    if (const int g = guasto(Chiamata::Kill, nome)) return g;
    const QString percorso = percorsoDi(nome);
    struct stat st { };
    if (::stat(percorso.toLocal8Bit().constData(), &st) == 0) {
        if (Archivio* a = gArchivi.value(idFile(st.st_dev, st.st_ino))) {
            for (auto it = gHandle.begin(); it != gHandle.end();)
                it = it->archivio == a ? gHandle.erase(it) : std::next(it);
            chiudiArchivio(a);
        }
    }
    chiudiDormienti(percorso);
    bool esisteva = false;
    for (const QString& f : { percorso, percorso + QStringLiteral("-journal") }) {
        if (!QFileInfo::exists(f)) continue;
        esisteva = true;
        if (!QFile::remove(f)) return ERRORE_DOS;
    }
    return esisteva ? OK : ASSENTE;
}

int VmxGet(qint32 handle, int indice, int modo, const QString& chiave, QString& valoreIndice,
    QString& chiavePrimaria, Valori& record)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    Archivio* a = ih->archivio;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const int lunghezza = lunghezzaValore(a, indice);
    if (lunghezza < 0) return ASSENTE;
    const Attesa attesa;
    Posizione& pos = ih->posizioni[indice];
    int esito = NON_TROVATO;
    switch (modo) {
    case 1: {
        ih->anticipi.remove(indice);
        const QString v = normalizza(chiave, lunghezza);
        if (indice != 0 && vuota(v)) {
            pos = { Stato::Mancato, v, 0 };
            return NON_TROVATO;
        }
        QList<Riga> righe;
        esito = cerca(a, indice, LeggiUguale, v, 0, 1, righe);
        // The place is the value found, which a record out of its place does not hold.
        if (esito == OK)
            posiziona(
                a, indice, righe.first(), QString(v), pos, valoreIndice, chiavePrimaria, record);
        else if (esito == NON_TROVATO)
            pos = { Stato::Mancato, v, 0 };
        break;
    }
    case 2: {
        if (pos.stato == Stato::Fine) return NON_TROVATO;
        const auto limite = ih->limiti.constFind(indice);
        const QString* fino = limite == ih->limiti.cend() ? nullptr : &*limite;
        esito = scorri(*ih, indice, modo,
            pos.stato == Stato::Inizio        ? LeggiPrimo
                : pos.stato == Stato::Mancato ? LeggiDopo
                                              : LeggiDopoSeq,
            pos, valoreIndice, chiavePrimaria, record, fino);
        // A bound is no end of the archive: the place stays on the last record read.
        if (esito == NON_TROVATO && !fino) pos = { Stato::Fine, QString(), 0 };
        break;
    }
    case 4:
        if (pos.stato == Stato::Inizio) return NON_TROVATO;
        esito = scorri(*ih, indice, modo,
            pos.stato == Stato::Fine          ? LeggiUltimo
                : pos.stato == Stato::Mancato ? LeggiPrima
                                              : LeggiPrimaSeq,
            pos, valoreIndice, chiavePrimaria, record);
        if (esito == NON_TROVATO) pos = { Stato::Inizio, QString(), 0 };
        break;
    default:
        return ASSENTE;
    }
    return esito;
}

int VmxGetCampi(qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria,
    const QList<int>& posti, Valori& valori)
{
    Archivio* a = daHandle(handle);
    if (!a) return NON_TROVATO;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    const int lunghezza = lunghezzaValore(a, indice);
    if (lunghezza < 0) return ASSENTE;
    const QList<int> campi = campiAiPosti(a->spec, posti);
    if (campi.isEmpty()) return ASSENTE;
    const QString v = normalizza(chiave, lunghezza);
    if (indice != 0 && vuota(v)) return NON_TROVATO;
    const Attesa attesa;
    QList<Riga> righe;
    Lotto letti;
    const int esito = cerca(a, indice, LeggiUguale, v, 0, 1, righe, &campi, &letti);
    if (esito != OK) return esito;
    chiavePrimaria = letti.testo(letti.riga(0)[0]);
    letti.valori(0, valori);
    return OK;
}

int VmxBOF(qint32 handle, int indice)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    if (indice != 0 && !campoIndice(ih->archivio, indice)) return ASSENTE;
    ih->posizioni[indice] = Posizione {};
    ih->anticipi.remove(indice);
    return OK;
}

// Everything a write asks before its statement: a unit that failed answers with its code, a
// write injected to fail fails, the archive is brought into the unit.
int primaDiScrivere(Archivio* a, Chiamata chiamata, Accesso& acc)
{
    if (gUnita.livello > 0 && gUnita.fallita) return gUnita.codice;
    if (const int g = guasto(chiamata, a->nome)) return esitoScrittura(g);
    // Nothing is written under a record lock lost with a replaced lock file; a unit is refused
    // at its commit.
    if (gUnita.livello == 0)
        if (const int c = blocchi::TenuteIntatte(a->cartella)) return c;
    if (const int c = accessoScrittura(a, acc)) return c;
    ++a->generazione;
    return OK;
}

// Runs a write's statement: DUPLICATO on a key taken, the code of a failure (which undoes a
// unit), or OK with the records it changed in `cambiati`.
int scriviPasso(Passo& passo, sqlite3* db, int& cambiati)
{
    const int rc = sqlite3_step(passo.s);
    cambiati = sqlite3_changes(db);
    passo.chiudi();
    if (rc == SQLITE_CONSTRAINT) return DUPLICATO;
    if (rc != SQLITE_DONE) return esitoScrittura(CodiceSqlite(rc));
    return OK;
}

// The primary key as it is compared, then as it was given.
void legaChiave(sqlite3_stmt* s, const Archivio* a, const QString& chiave, Testi& testi)
{
    // A key of plain characters no longer than the key's length: both forms from one buffer,
    // copied by SQLite.
    const qsizetype n = chiave.size();
    if (n <= a->lunghezzaChiave && a->lunghezzaChiave <= 64) {
        char k[64];
        bool semplice = true;
        for (qsizetype i = 0; i < n && semplice; ++i) {
            semplice = chiave.at(i).unicode() < 0x80;
            k[i] = char(chiave.at(i).unicode());
        }
        if (semplice) {
            std::memset(k + n, ' ', size_t(a->lunghezzaChiave - n));
            sqlite3_bind_text(s, 1, k, a->lunghezzaChiave, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, k, int(n), SQLITE_TRANSIENT);
            return;
        }
    }
    legaTesto(s, 1, normalizza(chiave, a->lunghezzaChiave).toUtf8(), testi);
    legaTesto(s, 2, taglia(chiave, a->lunghezzaChiave).toUtf8(), testi);
}

// Whether the record under `chiave` already holds these values of its indexed fields: a rewrite
// that keeps them need not take its entries out of every index and put them back.
bool indiciInvariati(
    Archivio* a, const Accesso& acc, const QString& chiave, const QList<QByteArray>& indicizzati)
{
    sqlite3_stmt* s
        = acc.istruzioni->prepara(acc.db, chiaveIstruzione(LeggiIndicizzati, 0, acc.schema), [&] {
              QStringList colonne;
              for (int f = 0; f < a->spec.campi.size(); ++f)
                  if (a->spec.campi[f].lunghezzaIndice > 0) colonne << colonnaIndice(f + 1);
              return QStringLiteral("SELECT %1 FROM \"%2\".dati WHERE chiave=?1")
                  .arg(colonne.join(QLatin1Char(',')), acc.nomeSchema());
          });
    if (!s) return false;
    Passo passo(s);
    const QByteArray k = normalizza(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    for (int i = 0; i < indicizzati.size(); ++i) {
        const QByteArray& n = indicizzati[i];
        if (sqlite3_column_type(s, i) == SQLITE_NULL) {
            if (!n.isNull()) return false;
            continue;
        }
        const int lunghezza = sqlite3_column_bytes(s, i);
        if (n.isNull() || lunghezza != n.size()
            || std::memcmp(sqlite3_column_text(s, i), n.constData(), size_t(lunghezza)) != 0)
            return false;
    }
    return true;
}

int VmxPut(qint32 handle, const QString& chiave, const Valori& record, int modo)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (modo != 0 && modo != 1 && modo != 2) return ASSENTE;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Put, acc)) return c;

    const Spec& spec = a->spec;
    // The indexed fields' values as the index keeps them: NULL for a blank one.
    QList<QByteArray> indicizzati;
    for (const CampoSpec& c : spec.campi) {
        if (c.lunghezzaIndice == 0) continue;
        const QString n = ValoreIndicizzato(
            c.primaColonna < record.size() ? record[c.primaColonna] : QVariant(),
            c.lunghezzaIndice);
        indicizzati.append(n.isNull() ? QByteArray() : n.toUtf8());
    }
    Istruzione tipo = modo == 1 ? Inserisci : modo == 2 ? Sostituisci : InserisciOSostituisci;
    if (tipo == Sostituisci && !indicizzati.isEmpty()
        && indiciInvariati(a, acc, chiave, indicizzati))
        tipo = SostituisciValori;
    sqlite3_stmt* s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(tipo, 0, acc.schema), [&] {
        QStringList campi { QStringLiteral("chiave"), QStringLiteral("chiavet") };
        for (int f = 0; f < spec.campi.size(); ++f) campi << colonna(f);
        if (tipo != SostituisciValori)
            for (int f = 0; f < spec.campi.size(); ++f)
                if (spec.campi[f].lunghezzaIndice > 0) campi << colonnaIndice(f + 1);
        QStringList segnaposto;
        for (int i = 0; i < campi.size(); ++i) segnaposto << QStringLiteral("?%1").arg(i + 1);
        QStringList assegna;
        for (int i = 1; i < campi.size(); ++i)
            assegna << QStringLiteral("%1=?%2").arg(campi[i]).arg(i + 1);
        const QString tabella = QStringLiteral("\"%1\".dati").arg(acc.nomeSchema());
        const QString inserisci
            = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(tabella, campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(',')));
        if (tipo == Inserisci) return inserisci;
        if (tipo == Sostituisci || tipo == SostituisciValori)
            return QStringLiteral("UPDATE %1 SET %2 WHERE chiave=?1")
                .arg(tabella, assegna.join(QLatin1Char(',')));
        return inserisci + QStringLiteral(" ON CONFLICT(chiave) DO UPDATE SET ")
            + assegna.join(QLatin1Char(','));
    });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);

    Testi testi;
    testi.reserve(size_t(2 * spec.campi.size() + 2));
    legaChiave(s, a, chiave, testi);
    int p = 3;
    for (const CampoSpec& c : spec.campi) {
        if (c.elementi > 1)
            legaElenco(s, p++, c, record, testi);
        else
            legaValore(s, p++, c.tipo,
                c.primaColonna < record.size() ? record[c.primaColonna] : QVariant(), testi);
    }
    if (tipo != SostituisciValori) {
        for (QByteArray& n : indicizzati) {
            if (n.isNull())
                sqlite3_bind_null(s, p++);
            else
                legaTesto(s, p++, std::move(n), testi);
        }
    }
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return modo == 2 && cambiati == 0 ? NON_TROVATO : OK;
}

int VmxPutCampi(qint32 handle, const QString& chiave, const Campi& campi)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    const Spec& spec = a->spec;
    const auto stessiPosti = [&] {
        if (a->postiRiscritti.size() != campi.size()) return false;
        for (qsizetype i = 0; i < campi.size(); ++i)
            if (a->postiRiscritti[i] != campi[i].first) return false;
        return true;
    };
    if (a->campiRiscritti.isEmpty() || !stessiPosti()) {
        QList<int> posti;
        for (const auto& c : campi) posti << c.first;
        const QList<int> scelti = campiAiPosti(spec, posti); // from 1
        if (scelti.isEmpty()) return ASSENTE;
        for (const int f : scelti)
            if (spec.campi[f - 1].lunghezzaIndice > 0) return ASSENTE;
        a->postiRiscritti = posti;
        a->campiRiscritti = scelti;
        a->insiemeRiscritto = numeroInsieme(scelti);
    }
    const QList<int>& scelti = a->campiRiscritti;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Put, acc)) return c;
    const quint32 insieme = a->insiemeRiscritto;
    // The key has 16 bits for it; past that (never seen) the text finds the statement.
    const auto testo = [&] {
        QString sql = QStringLiteral("UPDATE \"%1\".dati SET chiavet=?2").arg(acc.nomeSchema());
        for (int i = 0; i < scelti.size(); ++i)
            sql += QLatin1Char(',') + colonna(scelti[i] - 1) + QStringLiteral("=?")
                + QString::number(i + 3);
        return sql + QStringLiteral(" WHERE chiave=?1");
    };
    sqlite3_stmt* s = insieme <= 0xffff ? acc.istruzioni->prepara(acc.db,
                          chiaveIstruzione(SostituisciCampi, int(insieme), acc.schema), testo)
                                        : acc.istruzioni->prepara(acc.db, testo());
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);
    Testi testi;
    legaChiave(s, a, chiave, testi);
    for (int i = 0; i < scelti.size(); ++i)
        legaValore(s, i + 3, spec.campi[scelti[i] - 1].tipo, campi[i].second, testi);
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return cambiati == 0 ? NON_TROVATO : OK;
}

int VmxDelete(qint32 handle, const QString& chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    const Attesa attesa;
    Accesso acc {};
    if (const int c = primaDiScrivere(a, Chiamata::Delete, acc)) return c;
    sqlite3_stmt* s = acc.istruzioni->prepara(
        acc.db, chiaveIstruzione(Cancella, 0, acc.schema), [&] {
            return QStringLiteral("DELETE FROM \"%1\".dati WHERE chiave=?1").arg(acc.nomeSchema());
        });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);
    const QByteArray k = normalizza(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    int cambiati = 0;
    if (const int c = scriviPasso(passo, acc.db, cambiati)) return c;
    return cambiati == 0 ? NON_TROVATO : OK;
}

int VmxLock(qint32 handle, const QString& chiave)
{
    return blocca(handle, &chiave, nullptr);
}

int VmxUnlock(qint32 handle, const QString& chiave)
{
    return sblocca(handle, &chiave);
}

int VmxFlush(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Flush, a->nome)) return g;
    return OK;
}
