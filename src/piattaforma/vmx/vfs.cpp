/*
 * Wraps SQLite's default VFS in a layer that becomes the default itself, holding back the writes
 * of rollback journals and passing the other calls on to the system's methods. Installa fills and
 * registers the layer; apri then builds a File in the memory SQLite provides and gives it gMetodi,
 * whose functions recover the File and call the system's file behind it. Journals with bytes
 * waiting are linked in one list shared by all connections, so a write to any other file can flush
 * them first. Each path that depends on the order or contents of the disk flushes before it
 * forwards.
 */
#include "piattaforma/vmx/vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

namespace vfs {

namespace {

// Filled once by Installa. SQLite keeps a pointer to it after registration, so it must live as
// long as the program.
sqlite3_vfs gStrato;

sqlite3_vfs* sistema()
{
    return static_cast<sqlite3_vfs*>(gStrato.pAppData);
}

// A file of ours around the system's own, which lies right after it in the same allocation.
// A rollback journal is written a few bytes, a page, a few bytes at a time: its writes that
// follow one another wait here and go out as one. They go out before the journal is synced,
// read, measured, cut or closed, and before any database file is written, so the disk sees
// every write in the order SQLite made it wherever that order matters.
struct File {
    // Must stay the first member: SQLite holds a pointer to it, which di() casts back to the whole
    // File.
    sqlite3_file base;
    sqlite3_file* reale;
    bool giornale;
    char* attesa; // writes waiting, from `inizio`
    int usati;
    sqlite3_int64 inizio;
    File* prossimo; // the next journal with writes waiting
};

// The system's layer writes at most 128 KiB less one byte in a single call.
constexpr int kAttesaMax = 124 * 1024;
// Rounded up to a multiple of 8 so that the system's structure is aligned: a size of 52 gives 59 /
// 8 = 7, hence 56.
constexpr int kPosizioneReale = int((sizeof(File) + 7) / 8 * 8);

// Guards the list with its links and the pool of buffers. It is not recursive and is let go before
// any file is written: scaricaTutti releases it before scarica takes it again.
std::mutex gMutex;
File* gInAttesa = nullptr; // journals with writes waiting
// Buffers of journals closed, for the next ones: a journal is opened at every unit of work.
char* gLiberi[8] = {};
// The pool is a stack: entries below this count are free buffers, those from it on mean nothing.
int gNumeroLiberi = 0;

// May return null when memory runs out; scrivi then writes straight through.
char* prendiAttesa()
{
    {
        const std::lock_guard<std::mutex> l(gMutex);
        if (gNumeroLiberi > 0) return gLiberi[--gNumeroLiberi];
    }
    return static_cast<char*>(std::malloc(kAttesaMax));
}

void rendiAttesa(char* attesa)
{
    if (!attesa) return;
    {
        const std::lock_guard<std::mutex> l(gMutex);
        // Keeps at most 8 buffers, 992 KiB in all; a ninth is freed.
        if (gNumeroLiberi < int(std::size(gLiberi))) {
            gLiberi[gNumeroLiberi++] = attesa;
            return;
        }
    }
    std::free(attesa);
}

const sqlite3_io_methods* metodi(const File* f)
{
    return f->reale->pMethods;
}

void togliDallAttesa(File* f)
{
    // Walks the links themselves rather than the files, so the head needs no special case. A file
    // not in the list changes nothing. The caller holds gMutex.
    for (File** p = &gInAttesa; *p; p = &(*p)->prossimo) {
        if (*p == f) {
            *p = f->prossimo;
            f->prossimo = nullptr;
            return;
        }
    }
}

// Writes out what waits; a failure is reported by the call that needed it out.
int scarica(File* f)
{
    if (f->usati == 0) return SQLITE_OK;
    const int usati = f->usati;
    // Emptied and unlinked before the write, even if that then fails: the bytes are not tried
    // again, and the loop in scaricaTutti is sure to end.
    f->usati = 0;
    {
        const std::lock_guard<std::mutex> l(gMutex);
        togliDallAttesa(f);
    }
    return metodi(f)->xWrite(f->reale, f->attesa, usati, f->inizio);
}

int scaricaTutti()
{
    int rc = SQLITE_OK;
    // Takes the head each time, since scarica removes it. A failure does not stop the others from
    // going out; the first error is the one returned.
    for (;;) {
        File* f = nullptr;
        {
            const std::lock_guard<std::mutex> l(gMutex);
            f = gInAttesa;
        }
        if (!f) return rc;
        const int esito = scarica(f);
        if (rc == SQLITE_OK) rc = esito;
    }
}

// A journal needs only its own bytes out, while any other file needs those of every journal, so
// that no database change reaches the file ahead of the journal that can undo it.
int prima(File* f)
{
    return f->giornale ? scarica(f) : scaricaTutti();
}

File* di(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file);
}

int chiudi(sqlite3_file* file)
{
    File* f = di(file);
    // The buffer can be given back only after this flush has read it. The system's file is closed
    // even when the flush fails, and the flush's error wins over that of the close.
    const int scaricato = scarica(f);
    rendiAttesa(f->attesa);
    f->attesa = nullptr;
    const int rc = metodi(f)->xClose(f->reale);
    return scaricato != SQLITE_OK ? scaricato : rc;
}

int leggi(sqlite3_file* file, void* dati, int n, sqlite3_int64 da)
{
    File* f = di(file);
    if (f->giornale)
        if (const int rc = scarica(f)) return rc;
    return metodi(f)->xRead(f->reale, dati, n, da);
}

// Three pieces of 4, 4096 and 4 bytes from offset 512 become one run: the first sets inizio to
// 512, the others arrive at 516 and 4612, just where the run ends, and usati reaches 4104.
int scrivi(sqlite3_file* file, const void* dati, int n, sqlite3_int64 da)
{
    File* f = di(file);
    if (!f->giornale) {
        if (const int rc = scaricaTutti()) return rc;
        return metodi(f)->xWrite(f->reale, dati, n, da);
    }
    // A gap, a step back or a full buffer ends the run. With 126,000 bytes waiting, 976 more fit
    // exactly and 977 do not.
    if (f->usati > 0 && da == f->inizio + f->usati && f->usati + n <= kAttesaMax) {
        std::memcpy(f->attesa + f->usati, dati, size_t(n));
        f->usati += n;
        return SQLITE_OK;
    }
    if (const int rc = scarica(f)) return rc;
    // A piece that would fill the buffer by itself gains nothing from waiting; the run before it
    // is already out, so the order holds.
    if (n >= kAttesaMax) return metodi(f)->xWrite(f->reale, dati, n, da);
    if (!f->attesa) {
        f->attesa = prendiAttesa();
        if (!f->attesa) return metodi(f)->xWrite(f->reale, dati, n, da);
    }
    std::memcpy(f->attesa, dati, size_t(n));
    f->usati = n;
    f->inizio = da;
    // Only the first piece of a run links the file; those appended later find it in the list.
    const std::lock_guard<std::mutex> l(gMutex);
    f->prossimo = gInAttesa;
    gInAttesa = f;
    return SQLITE_OK;
}

int tronca(sqlite3_file* file, sqlite3_int64 misura)
{
    File* f = di(file);
    // Bytes written after the cut would lengthen the file again, and a journal emptied to commit
    // would no longer be empty.
    if (const int rc = prima(f)) return rc;
    return metodi(f)->xTruncate(f->reale, misura);
}

int sincronizza(sqlite3_file* file, int flags)
{
    File* f = di(file);
    if (const int rc = prima(f)) return rc;
    return metodi(f)->xSync(f->reale, flags);
}

int misura(sqlite3_file* file, sqlite3_int64* n)
{
    File* f = di(file);
    // Bytes still waiting would be missing from the size the system reports.
    if (f->giornale)
        if (const int rc = scarica(f)) return rc;
    return metodi(f)->xFileSize(f->reale, n);
}

int blocca(sqlite3_file* file, int livello)
{
    return metodi(di(file))->xLock(di(file)->reale, livello);
}

int sblocca(sqlite3_file* file, int livello)
{
    return metodi(di(file))->xUnlock(di(file)->reale, livello);
}

int riservato(sqlite3_file* file, int* esito)
{
    return metodi(di(file))->xCheckReservedLock(di(file)->reale, esito);
}

int controllo(sqlite3_file* file, int op, void* arg)
{
    File* f = di(file);
    if (f->giornale)
        if (const int rc = scarica(f)) return rc;
    return metodi(f)->xFileControl(f->reale, op, arg);
}

int settore(sqlite3_file* file)
{
    return metodi(di(file))->xSectorSize(di(file)->reale);
}

int caratteristiche(sqlite3_file* file)
{
    return metodi(di(file))->xDeviceCharacteristics(di(file)->reale);
}

int shmMappa(sqlite3_file* file, int regione, int misura, int estendi, void volatile** p)
{
    const sqlite3_io_methods* m = metodi(di(file));
    // gMetodi declares version 3 whatever the system's file offers, so each newer method checks
    // that the one beneath exists.
    if (m->iVersion < 2 || !m->xShmMap) return SQLITE_IOERR;
    return m->xShmMap(di(file)->reale, regione, misura, estendi, p);
}

int shmBlocca(sqlite3_file* file, int da, int n, int flags)
{
    const sqlite3_io_methods* m = metodi(di(file));
    if (m->iVersion < 2 || !m->xShmLock) return SQLITE_IOERR;
    return m->xShmLock(di(file)->reale, da, n, flags);
}

void shmBarriera(sqlite3_file* file)
{
    const sqlite3_io_methods* m = metodi(di(file));
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(di(file)->reale);
}

int shmLascia(sqlite3_file* file, int cancella)
{
    const sqlite3_io_methods* m = metodi(di(file));
    if (m->iVersion < 2 || !m->xShmUnmap) return SQLITE_OK;
    return m->xShmUnmap(di(file)->reale, cancella);
}

int prendi(sqlite3_file* file, sqlite3_int64 da, int n, void** p)
{
    File* f = di(file);
    const sqlite3_io_methods* m = metodi(f);
    *p = nullptr;
    // OK with a null pointer tells SQLite that no mapping is available, and it reads the page
    // through xRead.
    if (m->iVersion < 3 || !m->xFetch) return SQLITE_OK;
    if (const int rc = prima(f)) return rc;
    return m->xFetch(f->reale, da, n, p);
}

int rendi(sqlite3_file* file, sqlite3_int64 da, void* p)
{
    const sqlite3_io_methods* m = metodi(di(file));
    if (m->iVersion < 3 || !m->xUnfetch) return SQLITE_OK;
    return m->xUnfetch(di(file)->reale, da, p);
}

const sqlite3_io_methods gMetodi = {
    3,
    chiudi,
    leggi,
    scrivi,
    tronca,
    sincronizza,
    misura,
    blocca,
    sblocca,
    riservato,
    controllo,
    settore,
    caratteristiche,
    shmMappa,
    shmBlocca,
    shmBarriera,
    shmLascia,
    prendi,
    rendi,
};

// Without the create flag the system's layer does not take the journal for a new one. If the file
// disappears between stat and open, the second open runs with the flags as given.
int apriReale(sqlite3_filename nome, sqlite3_file* reale, int flags, int* uscita)
{
    sqlite3_vfs* s = sistema();
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && nome) {
        struct stat st { };
        if (::stat(nome, &st) == 0 && S_ISREG(st.st_mode)) {
            const int rc = s->xOpen(s, nome, reale, flags & ~SQLITE_OPEN_CREATE, uscita);
            // Removed meanwhile by another connection: created anew, folder synced.
            if (rc != SQLITE_CANTOPEN) return rc;
        }
    }
    return s->xOpen(s, nome, reale, flags, uscita);
}

int apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* file, int flags, int* uscita)
{
    auto* f = new (file) File {};
    f->reale = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kPosizioneReale);
    // Cleared first, so that after a failed open a null here means the system left nothing to
    // close.
    f->reale->pMethods = nullptr;
    // Only a main rollback journal is buffered. Super-journals, temporary files and write-ahead
    // logs are written at once, after the waiting journals.
    f->giornale = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    const int rc = apriReale(nome, f->reale, flags, uscita);
    // Without methods SQLite never closes the file: nothing of ours must be left to free.
    f->base.pMethods = f->reale->pMethods ? &gMetodi : nullptr;
    return rc;
}

// This and the functions below hand the system its own VFS, not ours, because its methods expect
// their own structure.
int cancella(sqlite3_vfs*, const char* nome, int syncCartella)
{
    return sistema()->xDelete(sistema(), nome, syncCartella);
}

int accesso(sqlite3_vfs*, const char* nome, int flags, int* esito)
{
    return sistema()->xAccess(sistema(), nome, flags, esito);
}

int percorsoPieno(sqlite3_vfs*, const char* nome, int n, char* uscita)
{
    return sistema()->xFullPathname(sistema(), nome, n, uscita);
}

void* apriLibreria(sqlite3_vfs*, const char* nome)
{
    return sistema()->xDlOpen(sistema(), nome);
}

void erroreLibreria(sqlite3_vfs*, int n, char* testo)
{
    sistema()->xDlError(sistema(), n, testo);
}

void (*simbolo(sqlite3_vfs*, void* libreria, const char* nome))(void)
{
    return sistema()->xDlSym(sistema(), libreria, nome);
}

void chiudiLibreria(sqlite3_vfs*, void* libreria)
{
    sistema()->xDlClose(sistema(), libreria);
}

int casuale(sqlite3_vfs*, int n, char* uscita)
{
    return sistema()->xRandomness(sistema(), n, uscita);
}

int dormi(sqlite3_vfs*, int microsecondi)
{
    return sistema()->xSleep(sistema(), microsecondi);
}

int ora(sqlite3_vfs*, double* giorno)
{
    return sistema()->xCurrentTime(sistema(), giorno);
}

int ultimoErrore(sqlite3_vfs*, int n, char* testo)
{
    return sistema()->xGetLastError(sistema(), n, testo);
}

int ora64(sqlite3_vfs*, sqlite3_int64* ms)
{
    return sistema()->xCurrentTimeInt64(sistema(), ms);
}

} // namespace

// The static is initialised once, even with several threads calling, and its result is kept: a
// failure is not tried again.
bool Installa()
{
    static const bool installato = [] {
        // Nothing reads SQLite's memory statistics: without them its allocations take no lock.
        // Only before the library starts; later it is refused and changes nothing.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Must come before the registration below, or the layer would find itself and forward to
        // itself.
        sqlite3_vfs* s = sqlite3_vfs_find(nullptr);
        if (!s) return false;
        gStrato = sqlite3_vfs {};
        gStrato.iVersion = 2;
        // SQLite allocates this much per file: our File, rounded up, then the system's own.
        gStrato.szOsFile = kPosizioneReale + s->szOsFile;
        gStrato.mxPathname = s->mxPathname;
        gStrato.zName = "zelvo";
        gStrato.pAppData = s;
        gStrato.xOpen = apri;
        gStrato.xDelete = cancella;
        gStrato.xAccess = accesso;
        gStrato.xFullPathname = percorsoPieno;
        gStrato.xDlOpen = apriLibreria;
        gStrato.xDlError = erroreLibreria;
        gStrato.xDlSym = simbolo;
        gStrato.xDlClose = chiudiLibreria;
        gStrato.xRandomness = casuale;
        gStrato.xSleep = dormi;
        gStrato.xCurrentTime = ora;
        gStrato.xGetLastError = ultimoErrore;
        // Left null when the system lacks it, so that SQLite falls back on xCurrentTime and ora64
        // never calls a missing method.
        gStrato.xCurrentTimeInt64 = s->iVersion >= 2 && s->xCurrentTimeInt64 ? ora64 : nullptr;
        return sqlite3_vfs_register(&gStrato, 1) == SQLITE_OK;
    }();
    return installato;
}

} // namespace vfs
