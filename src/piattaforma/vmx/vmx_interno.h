#pragma once
// What the record manager's own files share and nobody else includes: the connections' prepared
// statements, the archives open in this process and their handles, the unit of work, a record's
// texts and a batch of chosen fields, with the few calls one part makes into another. Nothing here
// is safe to call outside the record manager: each call assumes the state its part keeps.

#include "piattaforma/vmx/tracciato.h"
#include "piattaforma/vmx/vmx.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <sqlite3.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vmx::interno {

// ---- connections (vmx_connessioni.cpp) ----------------------------------------------

void esegui(sqlite3* db, const char* sql);
int apriConnessione(const QString& percorso, sqlite3** db);

// The busy wait's settings, which the test seam changes.
extern int gAttesaOccupatoMaxMs;
extern int gPausaAggiuntaMs;
extern int gPauseFatte;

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
quint32 numeroInsieme(const QList<int>& campi);

inline quint32 chiaveIstruzione(Istruzione i, int indice, int schema)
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

// ---- test seam (vmx_guasti.cpp) -------------------------------------------------------

// The code a call injected to fail gives, or OK.
int guasto(Chiamata c, const QString& archivio);

// ---- archives (vmx_archivi.cpp) -----------------------------------------------------------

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

extern QHash<qint32, Handle> gHandle;

QString idFile(dev_t dev, ino_t ino);
// The archive's file: the name with its extension.
QString percorsoDi(const QString& nome);
// The folder of an archive's name, with its trailing "/".
QString cartellaDi(const QString& nome);
Archivio* daHandle(qint32 h);

// ---- records (vmx_record.cpp) -----------------------------------------------------------

// The first `n` characters of a text. A character outside the Basic Multilingual Plane takes
// two code units and counts as one: a cut never splits it. `contati` gets the characters kept.
QString taglia(const QString& testo, int n, int* contati = nullptr);
// Keys compare at their length: cut, then filled with blanks.
QString normalizza(const QString& chiave, int lunghezza);
bool vuota(const QString& k);
QString testoCampo(const QVariant& v);

// The texts bound to a write, kept until its statement is reset: SQLite reads them in place.
using Testi = std::vector<QByteArray>;

void legaTesto(sqlite3_stmt* s, int pos, QByteArray&& t, Testi& testi);
void legaValore(sqlite3_stmt* s, int pos, QChar tipo, const QVariant& v, Testi& testi);
// An array field as one text, NULL when every element is empty.
void legaElenco(sqlite3_stmt* s, int pos, const CampoSpec& c, const Valori& record, Testi& testi);
// The value columns, comma-separated.
QString elencoColonne(const Spec& spec);
// Selects seq, the primary key as given, every value, then the value stored in the index read.
QString selezione(const Archivio* a, const QString& schema, int indice);
void leggiRecord(const Archivio* a, sqlite3_stmt* s, Valori& rec);
QString testoColonna(sqlite3_stmt* s, int col);

// ---- units of work (vmx_unita.cpp) ---------------------------------------------------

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

extern Unita gUnita;
extern AvvisiScrittura gAvvisi;

QString testoSchema(int schema);
QString idBlocco(const Rilascio& r);
void rilascia(const Rilascio& r);
void chiudiConnessioneUnita();
// The first failed write undoes the whole unit at once.
int fallisciUnita(int codice);

// Where a call on an archive runs: its own connection, or the unit's once the unit wrote it.
struct Accesso {
    sqlite3* db;
    Istruzioni* istruzioni;
    int schema;
    QString nomeSchema() const { return testoSchema(schema); }
};

Accesso accesso(Archivio* a);
// Whether the current unit wrote the archive, and so reads it through its own connection.
bool inUnita(const Archivio* a);
// Brings the archive into the unit before its first write.
int accessoScrittura(Archivio* a, Accesso& acc);
// After a write: a failure inside a unit rolls the unit back.
int esitoScrittura(int codice);

// ---- reading in index order (vmx_lettura.cpp) --------------------------------------------

// A value's text as UTF-8, its length from sqlite3_value_bytes. Read as bytes, a text stored in
// the row is given where it lies; read as text, SQLite would first copy it to end it with a nul.
// A number is given as its text either way.
inline const void* testoSenzaCopia(sqlite3_value* v)
{
    return sqlite3_value_blob(v);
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

// The length values of an index (0: the primary key) compare at; -1 for no such index.
int lunghezzaValore(const Archivio* a, int indice);
// Up to `lotto` records in index order, into `righe`, or with `campi` (the fields of a read of
// chosen fields) into `letti`. `fino`: the normalised value a forward read ends at.
int cerca(Archivio* a, int indice, Istruzione tipo, const QString& v1, qint64 seq, int lotto,
    QList<Riga>& righe, const QList<int>* campi = nullptr, Lotto* letti = nullptr,
    const QString* fino = nullptr);
// The fields (from 1) at these places among a record's values; none when a place is not the
// start of a field or is in an array.
QList<int> campiAiPosti(const Spec& spec, const QList<int>& posti);

} // namespace vmx::interno
