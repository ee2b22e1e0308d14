// Units of work: every write between InizioTransazione and FineTransazione is committed at once or
// not at all, over however many archives it wrote. The unit's writes run on one connection of its
// own, with the other archives attached, so that one commit (through SQLite's super-journal) takes
// them all; the first failed write rolls the whole unit back. Record locks taken or given back
// inside a unit are let go only when it ends, so nobody reads what it may still undo. From the
// first write to the end no box waits for the user, and nothing is written into an archive whose
// original an unfinished restore may still put back.

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vmx::interno {

namespace {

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
        ImpostaConnessioneUnita(gUnita.db);
        gUnita.istruzioni = std::make_unique<Istruzioni>();
        gUnita.schemi.insert(a->id, 0);
        gUnita.allegati.insert(0, { a->id, a->percorso });
    } else {
        staccaSostituiti();
    }
    gUnita.scritti.insert(a->id);
    // From the first write to the end of the unit no box waits for the user.
    if (gAvvisi.inizio) gAvvisi.inizio();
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

} // namespace

Unita gUnita;
AvvisiScrittura gAvvisi;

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

void chiudiConnessioneUnita()
{
    gUnita.istruzioni.reset();
    if (gUnita.db) sqlite3_close(gUnita.db);
    gUnita.db = nullptr;
    gUnita.schemi.clear();
    gUnita.allegati.clear();
    gUnita.daImpostare.clear();
}

int fallisciUnita(int codice)
{
    if (gUnita.db) esegui(gUnita.db, "ROLLBACK");
    const bool scriveva = fineScrittura(false);
    for (const Rilascio& r : rilasciaBlocchiUnita(true)) ++gUnita.crediti[idBlocco(r)];
    gUnita.fallita = true;
    gUnita.codice = codice;
    if (scriveva && gAvvisi.fine) gAvvisi.fine();
    return codice;
}

Accesso accesso(Archivio* a)
{
    if (gUnita.livello > 0 && gUnita.scritti.contains(a->id))
        return { gUnita.db, gUnita.istruzioni.get(), gUnita.schemi.value(a->id) };
    return { a->db, a->istruzioni.get(), 0 };
}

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

int esitoScrittura(int codice)
{
    if (codice != OK && codice != DUPLICATO && codice != NON_TROVATO && gUnita.livello > 0
        && !gUnita.fallita)
        return fallisciUnita(codice);
    return codice;
}

bool inUnita(const Archivio* a)
{
    return gUnita.scritti.contains(a->id);
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

void ImpostaConnessioneUnita(sqlite3* db)
{
    // Several archives commit together through a super-journal, whose deletion with the folder
    // synced is the commit: each archive's own journal needs one sync, not two.
    esegui(db, "PRAGMA synchronous=NORMAL");
    esegui(db, (QStringLiteral("PRAGMA ") + kCacheUnita).toUtf8().constData());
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
    if (scriveva && gAvvisi.fine) gAvvisi.fine();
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

void ImpostaAvvisiScrittura(const AvvisiScrittura& avvisi)
{
    gAvvisi = avvisi;
}

bool DaSegnalare()
{
    if (gUnita.livello == 0 || !gUnita.fallita) return true;
    if (gUnita.segnalata) return false;
    gUnita.segnalata = true;
    return true;
}

} // namespace vmx
