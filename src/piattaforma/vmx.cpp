/*
 * Keeps keyed, indexed archives as SQLite files behind calls that take handles and return numeric
 * codes. An open file has one Archivio, found by device and inode and shared by its handles; each
 * handle has its own position and read-ahead per index. Writes outside a unit of work commit one
 * by one. Inside a unit the first write opens a separate connection, further archives are attached
 * to it, and the outermost FineTransazione commits them together, while a failed write undoes the
 * whole unit at once. State is in plain globals without a mutex, so calls must not overlap between
 * threads.
 */
#include "piattaforma/vmx.h"

#include "piattaforma/avanzi.h"
#include "piattaforma/blocchi.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/tracciato.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vmx {

// Only the low byte is looked at, so an extended code falls under its primary one. Busy, locked
// and the other codes not listed become ERRORE_DOS. For SQLITE_CANTOPEN the answer depends on
// errno, so call it before anything that may change errno, such as sqlite3_close.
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
        return errno == EMFILE || errno == ENFILE ? TROPPI_FILE : ERRORE_DISCO;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERRORE_DISCO;
    default:
        return ERRORE_DOS;
    }
}

namespace {

constexpr const char* kEstensione = ".isd";
constexpr int kAttesaOccupatoMs = 2;
int gAttesaOccupatoMaxMs = 10000;

// ---- test seam ---------------------------------------------------------------------

struct Guasto {
    Chiamata chiamata;
    QString archivio;
    int codice;
    int dopo;
    int volte;
};
QList<Guasto> gGuasti;

// The first queued fault that matches the call and the end of the archive's name answers. With
// dopo 2 and volte 1 two calls pass, the third gets the code and the entry is removed; with volte
// 0 it stays until Azzera. An entry still counting down lets later entries be tried.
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

int occupato(void*, int volte)
{
    // SQLite passes the number of earlier calls for this wait: at 2 ms a try and a limit of 10000,
    // the call with volte 5000 returns 0 and the statement ends with SQLITE_BUSY.
    if (volte * kAttesaOccupatoMs >= gAttesaOccupatoMaxMs) return 0;
    QThread::msleep(kAttesaOccupatoMs);
    return 1;
}

void esegui(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Without the create flag a missing file is an error instead of a new empty database. SQLite's
// mutexes are off for the connection, so two threads must not use it at the same time. On failure
// *db is null again.
int apriConnessione(const QString& percorso, sqlite3** db)
{
    const QByteArray p = percorso.toUtf8();
    const int rc
        = sqlite3_open_v2(p.constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Worked out before sqlite3_close, which may change the errno that CodiceSqlite reads.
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
    ~Istruzioni()
    {
        for (sqlite3_stmt* s : std::as_const(cache)) sqlite3_finalize(s);
    }
    // sql is called only when the key is not in the cache yet, so the key alone must determine the
    // text. A failed prepare is not kept: the caller gets null and reads the reason from
    // sqlite3_errcode.
    template <class F> sqlite3_stmt* prepara(sqlite3* db, quint32 chiave, F&& sql)
    {
        auto it = cache.find(chiave);
        if (it != cache.end()) return *it;
        sqlite3_stmt* s = nullptr;
        const QByteArray t = sql().toUtf8();
        if (sqlite3_prepare_v3(
                db, t.constData(), int(t.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK)
            return nullptr;
        cache.insert(chiave, s);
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
};

quint32 chiaveIstruzione(Istruzione i, int indice, int schema)
{
    // The kind takes the bits from 24 up, the index 8 to 23 and the schema 0 to 7: LeggiDopo on
    // index 3 of schema 1 is 0x02000301. SQLite attaches at most 125 databases, so a schema number
    // fits its byte.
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
    int lunghezzaChiave = 0;
    int handle = 0; // open handles
    quint64 generazione = 0; // moves at every write of this process
};

// Inizio is before the first record and Fine past the last; Su is on a record; Mancato is at a
// value that an exact read did not find, from which reading goes on to its neighbours.
enum class Stato { Inizio, Su, Mancato, Fine };

// The place is a value and a seq, not a row, so reading can go on from a record that has been
// deleted since. seq tells apart records with the same value; in states other than Su it is 0.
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
};

// prossima is the next row to serve and lotto the size of the last batch asked for. The rows may
// be served only while modo, generazione and contatore match the present read, and modo 0 marks a
// batch that must not be reused.
struct Anticipo {
    QList<Riga> righe;
    qsizetype prossima = 0;
    int modo = 0;
    int lotto = 0;
    quint64 generazione = 0;
    quint32 contatore = 0;
};

// archivio is not owned: the handles to an archive must be gone from gHandle before chiudiArchivio
// deletes it. Both tables are by index number, 0 being the primary key.
struct Handle {
    Archivio* archivio;
    QHash<int, Posizione> posizioni;
    QHash<int, Anticipo> anticipi;
};

QHash<QString, Archivio*> gArchivi; // by "dev:ino"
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
    // Filled by characters and not by code units: "AB" at length 5 gets three blanks.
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
};

struct Unita {
    int livello = 0;
    // Null until the unit's first write, so a unit that only reads opens no connection.
    sqlite3* db = nullptr;
    std::unique_ptr<Istruzioni> istruzioni;
    QHash<QString, int> schemi; // file id -> schema number on the unit's connection (0 main)
    bool fallita = false;
    int codice = OK;
    // The failure has been reported once, or the caller undid the unit itself; see DaSegnalare.
    bool segnalata = false;
    QList<Rilascio> presi; // locks taken inside the unit
    QList<Rilascio> rilasci; // unlocks that wait for the end of the unit
    // After a failure: locks the caller still believes it holds (given back by the failure,
    // or granted without locking since), so that its unlocks leave other holds alone.
    QHash<QString, int> crediti;
};

QString idBlocco(const QString& cartella, const QString& archivio, const QString& chiave)
{
    // The NUL between the parts keeps "a" + "bc" apart from "ab" + "c".
    return cartella + QChar(0) + archivio + QChar(0) + chiave;
}
Unita gUnita;

// True when the unit had written, and so held write locks until now.
bool chiudiConnessioneUnita()
{
    // The statements go first: sqlite3_close does not close a connection that still has some.
    gUnita.istruzioni.reset();
    const bool aperta = gUnita.db != nullptr;
    if (aperta) sqlite3_close(gUnita.db);
    gUnita.db = nullptr;
    gUnita.schemi.clear();
    return aperta;
}

// Returns the locks taken inside the unit that were released without the caller's unlock.
QList<Rilascio> rilasciaBlocchiUnita(bool ancheIPresi)
{
    QList<Rilascio> senzaSblocco;
    QList<Rilascio> daRilasciare = gUnita.rilasci;
    if (ancheIPresi) {
        // A lock both taken and released inside the unit is released once.
        QList<Rilascio> giaInLista = gUnita.rilasci;
        // Matched one to one: a key taken twice and unlocked once gives one pair, and the second
        // hold is added, so the key is released twice and returned once as not unlocked by the
        // caller.
        for (const Rilascio& r : std::as_const(gUnita.presi)) {
            const auto uguale = [&r](const Rilascio& q) {
                return q.cartella == r.cartella && q.archivio == r.archivio && q.chiave == r.chiave;
            };
            const auto it = std::find_if(giaInLista.begin(), giaInLista.end(), uguale);
            if (it != giaInLista.end()) {
                giaInLista.erase(it);
            } else {
                daRilasciare.append(r);
                senzaSblocco.append(r);
            }
        }
    }
    for (const Rilascio& r : std::as_const(daRilasciare))
        blocchi::Sblocca(r.cartella, r.archivio, r.chiave);
    gUnita.rilasci.clear();
    gUnita.presi.clear();
    return senzaSblocco;
}

// The first failed write undoes the whole unit at once.
int fallisciUnita(int codice)
{
    // The rollback and the close come before the locks go, so whoever gets a record lock next no
    // longer meets the unit's hold on the database files. livello is left alone: the unit stays
    // open but failed until its outermost end, and writes in it return this code.
    if (gUnita.db) esegui(gUnita.db, "ROLLBACK");
    const bool scriveva = chiudiConnessioneUnita();
    for (const Rilascio& r : rilasciaBlocchiUnita(true))
        ++gUnita.crediti[idBlocco(r.cartella, r.archivio, r.chiave)];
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
    QString nomeSchema() const
    {
        return schema == 0 ? QStringLiteral("main") : QStringLiteral("a") + QString::number(schema);
    }
};

Accesso accesso(Archivio* a)
{
    // Once the unit has written an archive, reads must use its connection too, or they would miss
    // the unit's own uncommitted changes. An archive the unit has not written is still read
    // through its own connection.
    if (gUnita.livello > 0 && gUnita.db) {
        auto it = gUnita.schemi.find(a->id);
        if (it != gUnita.schemi.end()) return { gUnita.db, gUnita.istruzioni.get(), *it };
    }
    return { a->db, a->istruzioni.get(), 0 };
}

// Brings the archive into the unit before its first write.
int accessoScrittura(Archivio* a, Accesso& acc)
{
    if (gUnita.livello == 0) {
        acc = accesso(a);
        return OK;
    }
    if (gUnita.fallita) return gUnita.codice;
    const QString& id = a->id;
    if (!gUnita.schemi.contains(id)) {
        if (!gUnita.db) {
            // The first archive written becomes schema main of the unit's connection; the later
            // ones are attached as a1, a2 and so on.
            const int c = apriConnessione(a->percorso, &gUnita.db);
            if (c != OK) return fallisciUnita(c);
            // From the first write to the end of the unit no box waits for the user.
            messaggi::Trattieni();
            gUnita.istruzioni = std::make_unique<Istruzioni>();
            // A plain BEGIN takes no file lock yet; that waits for the statements that read or
            // write. ATTACH is allowed inside the open transaction.
            const int rc = sqlite3_exec(gUnita.db, "BEGIN", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fallisciUnita(CodiceSqlite(rc));
            gUnita.schemi.insert(id, 0);
        } else {
            // Passing -1 only reads the limit. main is not counted in it: with SQLite's default of
            // 10 a unit can write eleven archives, and the next one fails it.
            if (gUnita.schemi.size() >= 1 + sqlite3_limit(gUnita.db, SQLITE_LIMIT_ATTACHED, -1))
                return fallisciUnita(TROPPI_FILE);
            const int numero = int(gUnita.schemi.size());
            const QString schema = QStringLiteral("a") + QString::number(numero);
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
                QStringLiteral("PRAGMA %1.synchronous=EXTRA; PRAGMA %1.journal_mode=DELETE;")
                    .arg(schema)
                    .toUtf8()
                    .constData());
            gUnita.schemi.insert(id, numero);
        }
    }
    acc = { gUnita.db, gUnita.istruzioni.get(), gUnita.schemi.value(id) };
    return OK;
}

// After a write: a failure inside a unit rolls the unit back.
int esitoScrittura(int codice)
{
    // A duplicate or missing key is an answer to the caller and not a fault, so the unit goes on
    // after it.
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

void legaValore(sqlite3_stmt* s, int pos, QChar tipo, const QVariant& v)
{
    if (tipo == QLatin1Char('$')) {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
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
        // 17 significant digits bring back the same double. Minus zero is not taken for empty, so
        // its sign survives.
        return d == 0 && !std::signbit(d) ? QString() : QString::number(d, 'g', 17);
    }
    const qint64 n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

void legaElenco(sqlite3_stmt* s, int pos, const CampoSpec& c, const Valori& record)
{
    QString testo;
    bool vuoto = true;
    for (int e = 0; e < c.elementi; ++e) {
        const int i = c.primaColonna + e;
        const QString t = testoElemento(c.tipo, i < record.size() ? record[i] : QVariant());
        if (!t.isEmpty()) vuoto = false;
        // The elements "AB", "" and "C" become "2:AB0:1:C". Lengths count UTF-16 units, as
        // leggiElenco does, so an element may itself contain ":".
        testo += QString::number(t.size()) + QLatin1Char(':') + t;
    }
    if (vuoto) {
        sqlite3_bind_null(s, pos);
        return;
    }
    const QByteArray b = testo.toUtf8();
    sqlite3_bind_text(s, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Sets only the elements that have text; the others keep the zero already in the record. In
// "2:AB0:1:C" the elements start at 0, 4 and 6. A text that ends early or lacks a ":" ends the
// reading there, and the elements set so far stay.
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

// Selects seq, the primary key as given, then every value.
QString selezione(const Archivio* a, const QString& schema)
{
    return QStringLiteral("SELECT seq,chiavet,%1 FROM \"%2\".dati ").arg(a->colonne, schema);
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

// Refuses a file whose spec does not parse, whose key length is out of range, or that differs from
// what the catalogue expects for its name. False does not carry the reason; VmxOpen looks at
// sqlite3_errcode for it.
bool leggiMeta(Archivio* a)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(a->db, "SELECT spec,lunghezza FROM meta", -1, &s, nullptr) != SQLITE_OK)
        return false;
    bool ok = false;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        a->testoSpec = QString::fromUtf8(t ? t : "");
        a->lunghezzaChiave = sqlite3_column_int(s, 1);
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
    int indicizzati = 0;
    for (const CampoSpec& c : a->spec.campi)
        if (c.lunghezzaIndice > 0) ++indicizzati;
    int colonne = 0;
    if (sqlite3_prepare_v2(a->db, "SELECT count(*) FROM pragma_table_info('dati')", -1, &s, nullptr)
        != SQLITE_OK)
        return false;
    if (sqlite3_step(s) == SQLITE_ROW) colonne = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    // The 3 are seq, chiave and chiavet: 5 fields, 2 of them indexed, ask for 10 columns.
    return colonne == 3 + int(a->spec.campi.size()) + indicizzati;
}

// Every handle to the archive must already be out of gHandle, or it would point to freed memory.
// The statements are finalized before the connection closes, and the id is used before the delete.
void chiudiArchivio(Archivio* a)
{
    a->istruzioni.reset();
    if (a->db) sqlite3_close(a->db);
    blocchi::SegnaChiuso(a->cartella, a->nome);
    gArchivi.remove(a->id);
    delete a;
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

// The query of each reading kind on one index.
QString sqlLettura(Istruzione tipo, int indice)
{
    // In the texts below ?1 is the value, ?2 the seq and ?3 the batch size; interroga binds those
    // that the kind uses. seq breaks ties in both directions, so a forward and a backward scan
    // visit equal values in exactly opposite order.
    const QString k = indice == 0 ? QStringLiteral("chiave") : colonnaIndice(indice);
    // Only the primary key is unique; equal values of an index come in write order.
    const QString dove = indice == 0 ? QStringLiteral("WHERE ")
                                     : QStringLiteral("WHERE %1 IS NOT NULL AND ").arg(k);
    // Records with a blank index value hold NULL there. Without this test they would come first in
    // a forward scan, since SQLite sorts NULL lowest.
    const QString tutti = indice == 0 ? QString() : QStringLiteral("WHERE %1 IS NOT NULL").arg(k);
    const QString avanti = QStringLiteral(" ORDER BY %1,seq LIMIT ?3").arg(k);
    const QString indietro = QStringLiteral(" ORDER BY %1 DESC,seq DESC LIMIT ?3").arg(k);
    switch (tipo) {
    case LeggiUguale:
        return dove + k + QStringLiteral("=?1 ORDER BY %1,seq LIMIT 1").arg(k);
    case LeggiPrimo:
        return tutti + avanti;
    case LeggiDopo:
        return dove + k + QStringLiteral(">?1") + avanti;
    case LeggiUgualeDopoSeq:
        return dove + k + QStringLiteral("=?1 AND seq>?2 ORDER BY seq LIMIT ?3");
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
    // A second descriptor opened here and then closed would drop the POSIX locks the process holds
    // on the file; using SQLite's own avoids that.
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || !f->pMethods)
        return 0;
    unsigned char b[4] = {};
    // Bytes 24 to 27 of the header, high byte first: 0, 0, 1, 2 give 258. In rollback-journal
    // mode, which ImpostaConnessione sets, each commit that changes the file moves this number.
    if (f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK) return 0;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

bool inUnita(const Archivio* a)
{
    return gUnita.db && gUnita.schemi.contains(a->id);
}

void posiziona(const Archivio* a, int indice, Riga& r, Posizione& pos, QString& valoreIndice,
    QString& chiavePrimaria, Valori& rec)
{
    // The values are moved out, so a row can be served once only, and the index field below is
    // read from rec.
    rec = std::move(r.rec);
    chiavePrimaria = r.chiave;
    pos.stato = Stato::Su;
    pos.seq = r.seq;
    if (indice == 0) {
        valoreIndice = r.chiave;
        pos.valore = normalizza(r.chiave, a->lunghezzaChiave);
    } else {
        const CampoSpec& c = a->spec.campi[indice - 1];
        const QString campo = testoCampo(rec[c.primaColonna]);
        // The caller gets the value cut but not filled; pos keeps it filled with blanks, as the
        // index columns store it, because the next query compares with those.
        valoreIndice = taglia(campo, c.lunghezzaIndice);
        pos.valore = normalizza(campo, c.lunghezzaIndice);
    }
}

// Runs one reading query for up to `lotto` records in index order.
int interroga(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe)
{
    const Accesso acc = accesso(a);
    sqlite3_stmt* s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(tipo, indice, acc.schema),
        [&] { return selezione(a, acc.nomeSchema()) + sqlLettura(tipo, indice); });
    if (!s) return CodiceSqlite(sqlite3_errcode(acc.db));
    Passo passo(s);
    if (tipo != LeggiPrimo && tipo != LeggiUltimo) {
        const QByteArray t = v1.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    if (tipo == LeggiUgualeDopoSeq || tipo == LeggiUgualePrimaSeq) sqlite3_bind_int64(s, 2, seq);
    if (tipo != LeggiUguale) sqlite3_bind_int(s, 3, lotto);
    righe.clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Riga r;
        r.seq = sqlite3_column_int64(s, 0);
        const auto* pk = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        r.chiave = QString::fromUtf8(pk ? pk : "", sqlite3_column_bytes(s, 1));
        leggiRecord(a, s, r.rec);
        righe.append(std::move(r));
    }
    if (rc != SQLITE_DONE) return CodiceSqlite(rc);
    return righe.isEmpty() ? NON_TROVATO : OK;
}

// Up to `lotto` records in index order. Reading on from a record goes first through the records
// of its own value, then past it: asked as one range on (value, seq), SQLite would walk every
// record of that value again at each batch.
int cerca(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe)
{
    if (tipo != LeggiDopoSeq && tipo != LeggiPrimaSeq)
        return interroga(a, indice, tipo, v1, seq, lotto, righe);
    const bool avanti = tipo == LeggiDopoSeq;
    int esito = interroga(
        a, indice, avanti ? LeggiUgualeDopoSeq : LeggiUgualePrimaSeq, v1, seq, lotto, righe);
    if (esito != OK && esito != NON_TROVATO) return esito;
    if (righe.size() >= lotto) return OK;
    QList<Riga> oltre;
    // With a batch of 4 and two more records of the same value, the first query gives 2 and this
    // one asks for the 2 that follow that value.
    esito = interroga(
        a, indice, avanti ? LeggiDopo : LeggiPrima, v1, 0, lotto - int(righe.size()), oltre);
    if (esito != OK && esito != NON_TROVATO) return esito;
    righe.append(std::move(oltre));
    return righe.isEmpty() ? NON_TROVATO : OK;
}

// A mode-2 or mode-4 read: from the records read ahead while they are still current.
int scorri(Handle& h, int indice, int modo, Istruzione tipo, Posizione& pos, QString& valoreIndice,
    QString& chiavePrimaria, Valori& rec)
{
    Archivio* a = h.archivio;
    // Batches grow 1, 4, 16, 64, 256 and stay there; a turn of direction or a change in the
    // archive goes back to 1. A lone read thus fetches a single record.
    Anticipo& an = h.anticipi[indice];
    // True while the archive is read through its own connection. One the unit has written gets no
    // read-ahead: its batches are of one record.
    const bool inUso = !inUnita(a);
    const bool seguito = inUso && an.modo == modo && an.generazione == a->generazione
        && an.contatore == contatoreModifiche(a->db);
    if (seguito && an.prossima < an.righe.size()) {
        posiziona(a, indice, an.righe[an.prossima++], pos, valoreIndice, chiavePrimaria, rec);
        return OK;
    }
    // A scan that keeps going reads further ahead each time.
    an.lotto = seguito && !an.righe.isEmpty() ? qMin(an.lotto * 4, 256) : 1;
    an.modo = modo;
    an.generazione = a->generazione;
    // A commit that lands between this and the query makes the batch look outdated, and it is read
    // again; taken afterwards, the counter would pass old rows off as current.
    an.contatore = inUso ? contatoreModifiche(a->db) : 0;
    an.prossima = 0;
    const int esito = cerca(a, indice, tipo, pos.valore, pos.seq, an.lotto, an.righe);
    // 0 matches no reading mode, so this batch is not served once the unit is over.
    if (!inUso) an.modo = 0;
    if (esito != OK) {
        an.righe.clear();
        return esito;
    }
    posiziona(a, indice, an.righe[an.prossima++], pos, valoreIndice, chiavePrimaria, rec);
    return OK;
}

// ---- leftovers of creations -------------------------------------------------------

// A creation killed half-way leaves its file (and its journal) under a provisional name that
// nothing else ever removes. Those of this host whose process no longer runs are removed.
void rimuoviProvvisoriMorti(const QString& cartella)
{
    // Must keep step with the name VmxCreate builds. "x.isd.tmp-812-7ffd10-pc1-journal" gives
    // process 812 and host pc1; the host is matched lazily, and "-journal" is left to the last
    // group.
    static const QRegularExpression forma(
        QStringLiteral("\\.isd\\.tmp-([0-9]+)-[0-9a-f]+-([A-Za-z0-9._]+?)(-journal)?$"));
    const QDir dir(cartella);
    for (const QString& f : dir.entryList({ QStringLiteral("*.isd.tmp-*") }, QDir::Files)) {
        const QRegularExpressionMatch m = forma.match(f);
        if (m.hasMatch() && avanzi::Finito(m.captured(1), m.captured(2)))
            QFile::remove(dir.filePath(f));
    }
}

} // namespace

// ---- public interface ------------------------------------------------------------------

void ImpostaCatalogo(SpecCatalogo catalogo)
{
    gCatalogo = catalogo;
}

int BloccaRecord(qint32 handle, const QString& chiave)
{
    // Waits without a limit while the lock answers ERRORE_DOS, one try every 5 ms, and returns at
    // the first other result. In a failed unit VmxLock grants the key without locking, so the loop
    // does not wait there.
    for (;;) {
        const int esito = VmxLock(handle, chiave);
        if (esito != ERRORE_DOS) return esito;
        QThread::msleep(5);
    }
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

// An inner end commits nothing and only reports whether the unit has failed. The outermost end
// commits what was written, closes the unit's connection, releases the waiting locks and lets held
// messages out, in that order.
int FineTransazione()
{
    if (gUnita.livello == 0) return OK;
    if (--gUnita.livello > 0) return gUnita.fallita ? gUnita.codice : OK;
    int esito = gUnita.fallita ? gUnita.codice : OK;
    if (!gUnita.fallita && gUnita.db) {
        int rc = guasto(Chiamata::Commit, QString()) ? SQLITE_IOERR : SQLITE_OK;
        if (rc == SQLITE_OK) {
            // A reader that never lets go gets the same wait as any busy archive, not one per try.
            QElapsedTimer attesa;
            attesa.start();
            for (;;) {
                // After SQLITE_BUSY the transaction is still open, so the same COMMIT can be tried
                // again.
                rc = sqlite3_exec(gUnita.db, "COMMIT", nullptr, nullptr, nullptr);
                if (rc != SQLITE_BUSY || attesa.elapsed() >= gAttesaOccupatoMaxMs) break;
                QThread::msleep(kAttesaOccupatoMs);
            }
        }
        if (rc != SQLITE_OK) {
            esito = CodiceSqlite(rc);
            esegui(gUnita.db, "ROLLBACK");
        }
    }
    const bool scriveva = chiudiConnessioneUnita();
    // After a commit only the unlocks asked for inside the unit are carried out, and locks taken
    // but not unlocked stay with the caller. After a failed commit the locks taken in the unit go
    // too.
    rilasciaBlocchiUnita(esito != OK);
    gUnita.fallita = false;
    gUnita.crediti.clear();
    if (scriveva) messaggi::Rilascia();
    return esito;
}

// Undoes all levels at once, even from an inner one: the outer levels go on in a failed unit,
// where their writes are refused with its code, and the outermost FineTransazione returns that
// code too.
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
    return gUnita.db != nullptr;
}

// Outside a failed unit every error is to be reported. In a failed one the first call gives true
// and the following ones false, so a run of refused writes makes one message.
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

bool InUsoAltrove(const QString& nome)
{
    return blocchi::InUsoAltrove(cartellaDi(nome), nomeDi(nome));
}

bool ApertoQui(const QString& nome)
{
    struct stat st { };
    if (::stat(percorsoDi(nome).toLocal8Bit().constData(), &st) != 0) return false;
    return gArchivi.contains(idFile(st.st_dev, st.st_ino));
}

void ImpostaConnessione(sqlite3* db)
{
    sqlite3_busy_handler(db, occupato, nullptr);
    // The code compares with primary codes such as SQLITE_BUSY and SQLITE_CONSTRAINT, which
    // extended codes would not equal.
    sqlite3_extended_result_codes(db, 0);
    // Rollback journals let SQLite commit several attached files as one even across a crash, which
    // WAL does not. EXTRA also syncs the folder once the journal is deleted. Without cache
    // spilling SQLite does not write changed pages, under an exclusive lock, in the middle of a
    // transaction.
    esegui(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_spill=OFF;");
}

void ChiudiTutto()
{
    if (gUnita.livello > 0) {
        messaggi::Scarta();
        fallisciUnita(ERRORE_DOS);
        gUnita = Unita {};
    }
    // The handles go first, as they point to the archives deleted below. The loop runs over a copy
    // of the list, because chiudiArchivio removes each archive from gArchivi.
    gHandle.clear();
    const auto archivi = gArchivi.values();
    for (Archivio* a : archivi) chiudiArchivio(a);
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
}
void AttesaOccupato(int ms)
{
    gAttesaOccupatoMaxMs = ms;
}
} // namespace prova

} // namespace vmx

using namespace vmx;

// Returns DUPLICATO both for a file there at the start and for one that appears while this one is
// being built. The three unnamed numbers have no effect.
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
    // The process number and the address of a local variable keep two creations running at once
    // apart; a file already under this name is a leftover.
    QFile::remove(provvisorio);
    sqlite3* db = nullptr;
    const QByteArray p = provvisorio.toUtf8();
    int rc
        = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const int c = CodiceSqlite(rc);
        sqlite3_close(db);
        QFile::remove(provvisorio);
        // In a folder that is missing or cannot be written SQLite cannot open the file; this is
        // answered as ASSENTE and not as a disk error.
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
    // link fails when the name exists, where a rename would replace the other file. errno is saved
    // at once because removing the provisional name may change it; that removal leaves the archive
    // under its real name.
    const int collegato = ::link(p.constData(), f.constData());
    const int errore = errno;
    QFile::remove(provvisorio);
    if (collegato != 0)
        return errore == EEXIST ? DUPLICATO : (errore == ENOSPC ? DISCO_PIENO : ERRORE_DISCO);
    return OK;
}

// A file already open is shared: its Archivio gets one more handle and no second connection. A new
// one enters gArchivi only when its spec and layout have been accepted, and handle is set on
// success only.
int VmxOpen(const QString& nome, int, int, qint32& handle)
{
    if (const int g = guasto(Chiamata::Open, nome)) return g;
    const QString percorso = percorsoDi(nome);
    struct stat st { };
    if (::stat(percorso.toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return ASSENTE;
    const QString id = idFile(st.st_dev, st.st_ino);
    Archivio* a = gArchivi.value(id);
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
            // SQLite answers a missing table with SQLITE_ERROR, and a spec that was read but
            // refused can leave no error at all; both become ERRORE_DISCO.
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
    gHandle.insert(handle, Handle { a, {}, {} });
    return OK;
}

// An unknown handle, or one already closed, gives OK. The connection closes with the last handle;
// an injected fault answers before anything is changed and leaves the handle open.
int VmxClose(qint32 handle)
{
    auto it = gHandle.find(handle);
    if (it == gHandle.end()) return OK;
    Archivio* a = it->archivio;
    if (const int g = guasto(Chiamata::Close, a->nome)) return g;
    gHandle.erase(it);
    if (--a->handle == 0) {
        // A unit still writing the archive keeps its own connection to it.
        chiudiArchivio(a);
    }
    return OK;
}

// First drops every handle this process has to the file, under whatever path it was opened. The
// journal is removed too, because SQLite could take one left behind for that of a new archive with
// the same name.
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
    bool esisteva = false;
    for (const QString& f : { percorso, percorso + QStringLiteral("-journal") }) {
        if (!QFileInfo::exists(f)) continue;
        esisteva = true;
        if (!QFile::remove(f)) return ERRORE_DOS;
    }
    return esisteva ? OK : ASSENTE;
}

// Mode 1 reads the first record of an exact value, 2 the next and 4 the previous in index order,
// each index of a handle keeping its own position. With B and D stored, mode 1 on C finds nothing
// but leaves the position there: mode 2 then gives D, mode 4 gives B. The results are set only
// with OK.
int VmxGet(qint32 handle, int indice, int modo, const QString& chiave, QString& valoreIndice,
    QString& chiavePrimaria, Valori& record)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    Archivio* a = ih->archivio;
    if (const int g = guasto(Chiamata::Get, a->nome)) return g;
    int lunghezza = a->lunghezzaChiave;
    if (indice != 0) {
        const CampoSpec* c = campoIndice(a, indice);
        if (!c) return ASSENTE;
        lunghezza = c->lunghezzaIndice;
    }
    Posizione& pos = ih->posizioni[indice];
    int esito = NON_TROVATO;
    switch (modo) {
    case 1: {
        // Rows read ahead belong to the old position.
        ih->anticipi.remove(indice);
        const QString v = normalizza(chiave, lunghezza);
        // Blank index values are stored as NULL, so there is nothing to look for; the position is
        // still set.
        if (indice != 0 && vuota(v)) {
            pos = { Stato::Mancato, v, 0 };
            return NON_TROVATO;
        }
        QList<Riga> righe;
        esito = cerca(a, indice, LeggiUguale, v, 0, 1, righe);
        if (esito == OK)
            posiziona(a, indice, righe.first(), pos, valoreIndice, chiavePrimaria, record);
        else if (esito == NON_TROVATO)
            pos = { Stato::Mancato, v, 0 };
        break;
    }
    case 2:
        if (pos.stato == Stato::Fine) return NON_TROVATO;
        esito = scorri(*ih, indice, modo,
            pos.stato == Stato::Inizio        ? LeggiPrimo
                : pos.stato == Stato::Mancato ? LeggiDopo
                                              : LeggiDopoSeq,
            pos, valoreIndice, chiavePrimaria, record);
        if (esito == NON_TROVATO) pos = { Stato::Fine, QString(), 0 };
        break;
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

int VmxBOF(qint32 handle, int indice)
{
    auto ih = gHandle.find(handle);
    if (ih == gHandle.end()) return NON_TROVATO;
    if (indice != 0 && !campoIndice(ih->archivio, indice)) return ASSENTE;
    // Same as a handle just opened: mode 2 starts at the first record, mode 4 finds nothing.
    ih->posizioni[indice] = Posizione {};
    ih->anticipi.remove(indice);
    return OK;
}

// Mode 1 only inserts, 2 only replaces, 0 does whichever applies. A duplicate or missing key
// leaves a unit alive; another failure undoes it, and the following writes are refused with that
// code until the unit ends.
int VmxPut(qint32 handle, const QString& chiave, const Valori& record, int modo)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (modo != 0 && modo != 1 && modo != 2) return ASSENTE;
    if (gUnita.livello > 0 && gUnita.fallita) return gUnita.codice;
    if (const int g = guasto(Chiamata::Put, a->nome)) return esitoScrittura(g);
    Accesso acc {};
    if (const int c = accessoScrittura(a, acc)) return c;
    // Moved whatever the outcome of the write, so that rows read ahead by any handle to this
    // archive are dropped.
    ++a->generazione;

    const Spec& spec = a->spec;
    const Istruzione tipo = modo == 1 ? Inserisci : modo == 2 ? Sostituisci : InserisciOSostituisci;
    sqlite3_stmt* s = acc.istruzioni->prepara(acc.db, chiaveIstruzione(tipo, 0, acc.schema), [&] {
        // This order fixes the parameter numbers and must match the binding below: with three
        // fields, the second indexed, ?1 is the filled key, ?2 the key as given, ?3 to ?5 the
        // fields and ?6 the index column.
        QStringList campi { QStringLiteral("chiave"), QStringLiteral("chiavet") };
        for (int f = 0; f < spec.campi.size(); ++f) campi << colonna(f);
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
        if (tipo == Sostituisci)
            return QStringLiteral("UPDATE %1 SET %2 WHERE chiave=?1")
                .arg(tabella, assegna.join(QLatin1Char(',')));
        // An update on conflict keeps the row and its seq, so a record written again keeps its
        // place among equal index values; INSERT OR REPLACE would give it a new seq.
        return inserisci + QStringLiteral(" ON CONFLICT(chiave) DO UPDATE SET ")
            + assegna.join(QLatin1Char(','));
    });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);

    const QString k = normalizza(chiave, a->lunghezzaChiave);
    const QByteArray kb = k.toUtf8();
    // Cut but without added blanks: this is the key that reads hand back.
    const QByteArray kt = taglia(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, kb.constData(), int(kb.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kt.constData(), int(kt.size()), SQLITE_TRANSIENT);
    int p = 3;
    for (const CampoSpec& c : spec.campi) {
        if (c.elementi > 1)
            legaElenco(s, p++, c, record);
        else
            legaValore(s, p++, c.tipo,
                c.primaColonna < record.size() ? record[c.primaColonna] : QVariant());
    }
    for (const CampoSpec& c : spec.campi) {
        if (c.lunghezzaIndice == 0) continue;
        const QVariant v = c.primaColonna < record.size() ? record[c.primaColonna] : QVariant();
        const QString n = normalizza(testoCampo(v), c.lunghezzaIndice);
        // An empty field indexed at length 4 becomes four blanks and is stored as NULL, which
        // hides the record from this index only.
        if (vuota(n)) {
            sqlite3_bind_null(s, p++);
        } else {
            const QByteArray t = n.toUtf8();
            sqlite3_bind_text(s, p++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(s);
    const int cambiati = sqlite3_changes(acc.db);
    passo.chiudi();
    // The key is already there. SQLite undoes only this statement, so a unit keeps its earlier
    // writes.
    if (rc == SQLITE_CONSTRAINT) return DUPLICATO;
    if (rc != SQLITE_DONE) return esitoScrittura(CodiceSqlite(rc));
    if (modo == 2 && cambiati == 0) return NON_TROVATO;
    return OK;
}

// Finds the record by its filled key, so trailing blanks in the key make no difference. An absent
// key gives NON_TROVATO and does not fail the unit.
int VmxDelete(qint32 handle, const QString& chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (gUnita.livello > 0 && gUnita.fallita) return gUnita.codice;
    if (const int g = guasto(Chiamata::Delete, a->nome)) return esitoScrittura(g);
    Accesso acc {};
    if (const int c = accessoScrittura(a, acc)) return c;
    ++a->generazione;
    sqlite3_stmt* s = acc.istruzioni->prepara(
        acc.db, chiaveIstruzione(Cancella, 0, acc.schema), [&] {
            return QStringLiteral("DELETE FROM \"%1\".dati WHERE chiave=?1").arg(acc.nomeSchema());
        });
    if (!s) return esitoScrittura(CodiceSqlite(sqlite3_errcode(acc.db)));
    Passo passo(s);
    const QByteArray k = normalizza(chiave, a->lunghezzaChiave).toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    const int cambiati = sqlite3_changes(acc.db);
    passo.chiudi();
    if (rc != SQLITE_DONE) return esitoScrittura(CodiceSqlite(rc));
    return cambiati == 0 ? NON_TROVATO : OK;
}

int VmxLock(qint32 handle, const QString& chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Lock, a->nome)) return g;
    const QString k = normalizza(chiave, a->lunghezzaChiave);
    // A unit that has failed has already given its locks back: it asks for none.
    if (gUnita.livello > 0 && gUnita.fallita) {
        ++gUnita.crediti[idBlocco(a->cartella, a->nome, k)];
        return OK;
    }
    const int esito = blocchi::Blocca(a->cartella, a->nome, k);
    // Remembered so that a failure of the unit can give it back. A lock taken before the unit is
    // not in this list and outlives the failure, unless it was unlocked inside the unit.
    if (esito == OK && gUnita.livello > 0) gUnita.presi.append({ a->cartella, a->nome, k });
    return esito;
}

int VmxUnlock(qint32 handle, const QString& chiave)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Unlock, a->nome)) return g;
    const QString k = normalizza(chiave, a->lunghezzaChiave);
    // A failed unit has given back what it took; what was taken before it goes now.
    if (gUnita.livello > 0 && gUnita.fallita) {
        // With a key locked before the unit and again inside it, the failure gives back the inner
        // hold and leaves one credit: the first unlock uses up the credit, the second releases the
        // outer hold.
        auto it = gUnita.crediti.find(idBlocco(a->cartella, a->nome, k));
        if (it != gUnita.crediti.end()) {
            if (--*it == 0) gUnita.crediti.erase(it);
        } else {
            blocchi::Sblocca(a->cartella, a->nome, k);
        }
        return OK;
    }
    // Released for real when the unit ends, so nobody reads what the unit may still undo.
    if (gUnita.livello > 0)
        gUnita.rilasci.append({ a->cartella, a->nome, k });
    else
        blocchi::Sblocca(a->cartella, a->nome, k);
    return OK;
}

// Only checks the handle, as nothing waits to be written: outside a unit VmxPut and VmxDelete have
// committed on return, and inside one the commit belongs to FineTransazione.
int VmxFlush(qint32 handle)
{
    Archivio* a = daHandle(handle);
    if (!a) return ASSENTE;
    if (const int g = guasto(Chiamata::Flush, a->nome)) return g;
    return OK;
}
