/*
 * Puts a thin layer over SQLite's default file system that changes only how an existing rollback
 * journal is opened and passes the other calls on unchanged. Installa copies the sizes of the
 * system layer, keeps a pointer to it in pAppData and registers the new one as the default;
 * sistema() reads that pointer back at each call. The system layer fills in the file object
 * itself, so reads, writes and locks on an open file do not come through here. A connection uses
 * this layer only when it is opened after Installa.
 */
#include "piattaforma/vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace vfs {

namespace {

sqlite3_vfs gStrato;

sqlite3_vfs* sistema()
{
    return static_cast<sqlite3_vfs*>(gStrato.pAppData);
}

int apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* file, int flags, int* uscita)
{
    sqlite3_vfs* s = sistema();
    // SQLite's unix layer takes a journal opened with the create flag for a new one and syncs its
    // folder too; for a file already there the flag is dropped, which spares that sync.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && nome) {
        struct stat st { };
        if (::stat(nome, &st) == 0 && S_ISREG(st.st_mode)) {
            const int rc = s->xOpen(s, nome, file, flags & ~SQLITE_OPEN_CREATE, uscita);
            // Removed meanwhile by another connection: created anew, folder synced.
            if (rc != SQLITE_CANTOPEN) return rc;
        }
    }
    return s->xOpen(s, nome, file, flags, uscita);
}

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

bool Installa()
{
    static const bool installato = [] {
        sqlite3_vfs* s = sqlite3_vfs_find(nullptr);
        if (!s) return false;
        gStrato = sqlite3_vfs {};
        gStrato.iVersion = 2;
        // SQLite allocates the file object by this size and the system layer's xOpen fills it, so
        // it must be that layer's own.
        gStrato.szOsFile = s->szOsFile;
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
        // A version 1 layer has no such member; left null, SQLite falls back to xCurrentTime.
        gStrato.xCurrentTimeInt64 = s->iVersion >= 2 && s->xCurrentTimeInt64 ? ora64 : nullptr;
        return sqlite3_vfs_register(&gStrato, 1) == SQLITE_OK;
    }();
    return installato;
}

} // namespace vfs
