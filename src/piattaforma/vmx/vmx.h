#pragma once
// Keyed record archives over SQLite, with the calling conventions the windows use:
// every call returns a code (0 success, 1 not found / no more, 2 key exists, 3 no such
// archive or handle, 11/12/13/14/18 disk full, memory, system, disk, too many files).

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

struct sqlite3;

namespace vmx {

enum Codice : int {
    OK = 0,
    NON_TROVATO = 1,
    DUPLICATO = 2,
    ASSENTE = 3, // archive missing, handle closed or unknown, bad arguments
    SPEC_ERRATA = 4, // malformed create spec
    DISCO_PIENO = 11,
    MEMORIA = 12,
    ERRORE_DOS = 13, // busy, locked, refused lock, other system errors
    ERRORE_DISCO = 14, // I/O and corruption
    TROPPI_FILE = 18,
    // A restore cut short keeps the archive's original aside, to be put back in its place: a
    // write there would be lost with the generation it replaces, so nothing is written.
    ORIGINALE_DA_RIMETTERE = 20,
};

// One field value as it crosses the interface: QString ("$"), double ("#"),
// qint16 ("%"), qint32 ("&"). Array fields ("A31$") are expanded element by element.
using Valori = QList<QVariant>;

// Turns a record structure into field values and back. A record type exposes
//   template <class V> void campi(V&& v) { v(campo1); v(campo2); ... }
// visiting its fields in create-spec order (array elements one by one).
template <class R> Valori inValori(const R& r)
{
    Valori out;
    const_cast<R&>(r).campi([&out](auto& f) { out.append(QVariant::fromValue(f)); });
    return out;
}

// Some fields of a record, given by address, each with its place among the record's values.
using Campi = QList<std::pair<int, QVariant>>;
template <class R> Campi CampiDi(const R& r, std::initializer_list<const void*> scelti)
{
    Campi out;
    int posto = 0;
    const_cast<R&>(r).campi([&](auto& f) {
        for (const void* s : scelti) {
            if (s == &f) {
                out.append({ posto, QVariant::fromValue(f) });
                break;
            }
        }
        ++posto;
    });
    return out;
}

template <class R> void daValori(const Valori& in, R& r)
{
    qsizetype i = 0;
    r.campi([&](auto& f) {
        using T = std::remove_reference_t<decltype(f)>;
        f = i < in.size() ? in[i].template value<T>() : T {};
        ++i;
    });
}

} // namespace vmx

int VmxCreate(const QString& nome, int lunghezzaChiave, int, int, int, const QString& spec);
int VmxOpen(const QString& nome, int, int, qint32& handle);
int VmxClose(qint32 handle);
int VmxKill(const QString& nome);
int VmxGet(qint32 handle, int indice, int modo, const QString& chiave, QString& valoreIndice,
    QString& chiavePrimaria, vmx::Valori& record);
int VmxBOF(qint32 handle, int indice);
int VmxPut(qint32 handle, const QString& chiave, const vmx::Valori& record, int modo);
// Reads some fields of the record whose value of index `indice` is `chiave`, as mode 1 of
// VmxGet would, but leaves the handle's place on that index where it was. `posti`: the fields'
// places among a record's values, none in an array; the values come in that order.
int VmxGetCampi(qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria,
    const QList<int>& posti, vmx::Valori& valori);
// Rewrites some fields of a record (as mode 2 of VmxPut would with the others as they are
// stored): none of them indexed nor an array. A posting moves three amounts of a record some
// kilobytes long.
int VmxPutCampi(qint32 handle, const QString& chiave, const vmx::Campi& campi);
int VmxDelete(qint32 handle, const QString& chiave);
int VmxLock(qint32 handle, const QString& chiave);
int VmxUnlock(qint32 handle, const QString& chiave);
int VmxFlush(qint32 handle);

// A miss leaves the record untouched, so the typed overload only converts on success.
template <class R>
int VmxGet(qint32 handle, int indice, int modo, const QString& chiave, QString& valoreIndice,
    QString& chiavePrimaria, R& record)
{
    vmx::Valori v;
    QString vi, pk;
    const int esito = VmxGet(handle, indice, modo, chiave, vi, pk, v);
    if (esito == vmx::OK) {
        vmx::daValori(v, record);
        valoreIndice = vi;
        chiavePrimaria = pk;
    }
    return esito;
}

template <class R> int VmxPut(qint32 handle, const QString& chiave, const R& record, int modo)
{
    return VmxPut(handle, chiave, vmx::inValori(record), modo);
}

// The same into a record, given its fields by address: only those are set, and only on success.
template <class R>
int VmxGetCampi(qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria,
    R& record, std::initializer_list<const void*> campi)
{
    QList<int> posti;
    int posto = 0;
    record.campi([&](auto& f) {
        for (const void* c : campi) {
            if (c == &f) {
                posti.append(posto);
                break;
            }
        }
        ++posto;
    });
    vmx::Valori valori;
    QString pk;
    const int esito = VmxGetCampi(handle, indice, chiave, pk, posti, valori);
    if (esito != vmx::OK) return esito;
    qsizetype i = 0;
    posto = 0;
    record.campi([&](auto& f) {
        using T = std::remove_reference_t<decltype(f)>;
        if (i < posti.size() && posti[i] == posto) f = valori[i++].template value<T>();
        ++posto;
    });
    chiavePrimaria = pk;
    return esito;
}

template <class R>
int VmxPutCampi(
    qint32 handle, const QString& chiave, const R& record, std::initializer_list<const void*> campi)
{
    return VmxPutCampi(handle, chiave, vmx::CampiDi(record, campi));
}

namespace vmx {

// A run of single-record reads of one archive seen as one snapshot, under one read lock taken at
// the first of them and given back when this ends. Between them nothing may wait (for a record
// lock, the user, a box) nor write, or another process's commit could wait on this lock. A read
// through a unit that wrote the archive already needs none: then this does nothing.
class LetturaUnica {
public:
    explicit LetturaUnica(qint32 handle);
    ~LetturaUnica();
    LetturaUnica(const LetturaUnica&) = delete;
    LetturaUnica& operator=(const LetturaUnica&) = delete;

private:
    sqlite3* m_db = nullptr;
};

// A value of a record read in batches, as the archive holds it: a number, or a text as its UTF-8
// bytes at `inizio` in the batch's buffer.
struct Cella {
    double numero = 0;
    qint64 intero = 0;
    qint32 inizio = 0;
    qint32 lunghezza = 0;
};

// Sets a text field from a cell, into the field's own buffer when it is not shared and large
// enough: a report reading a year's records into one record then allocates nothing per value.
void Assegna(QString& campo, const char* testi, const Cella& cella);
// The same into a string of characters of its own, for a job that holds many texts of a pass.
void Assegna(std::u16string& campo, const char* testi, const Cella& cella);

// Reads an archive on in the order of one index for a report that goes through many records
// for a few of their values: only the fields asked are read and decoded. The records come in
// batches, each one read of its own, so no lock outlives a batch.
class Lettura {
public:
    // `campi`: the fields wanted, by their place in the create spec (from 1), none an array.
    Lettura(qint32 handle, int indice, QList<int> campi);
    ~Lettura();
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;
    // Reading starts at the first record whose index value is at or past `valore` (compared
    // as every key is); without this, at the first record.
    void da(const QString& valore);
    // Reading ends (NON_TROVATO) after the last record whose index value is at or before
    // `valore`, compared as every key is; nothing past it is read, so a damaged page there does
    // not stop it.
    void fino(const QString& valore);
    // The next record: its primary key and the fields asked, in the order asked. NON_TROVATO
    // past the last record, or the code of a failed read.
    int prossimo(QString& chiavePrimaria, Valori& valori);
    // The same into a record whose fields the spec's fields match one to one up to the last
    // field asked: only the fields asked are set.
    template <class R> int prossimo(QString& chiavePrimaria, R& record)
    {
        return prossimo(&chiavePrimaria, record);
    }
    // The same without the primary key, for a pass over many records that needs only the fields.
    template <class R> int prossimo(R& record) { return prossimo(nullptr, record); }

    // The records from here on, each given to a visit as it is read, with no copy kept: its
    // primary key (null unless `chiavi`), the fields asked in the order asked, and the buffer
    // their texts lie in, all valid during the call only. The visit answers whether to go on; it
    // must not call the record manager. NON_TROVATO once every record is given, OK when the visit
    // stopped, or the code of a failed read (the records given before it stay given).
    using Visita = std::function<bool(const Cella* chiave, const Cella* campi, const char* testi)>;
    int visita(bool chiavi, const Visita& visita);

private:
    template <class R> int prossimo(QString* chiavePrimaria, R& record)
    {
        const Cella* celle = nullptr;
        const char* testi = nullptr;
        const int esito = avanza(chiavePrimaria, celle, testi);
        if (esito != OK) return esito;
        qsizetype campo = 0;
        record.campi([&](auto& f) {
            using T = std::remove_reference_t<decltype(f)>;
            if (campo < m_posti.size() && m_posti[campo] >= 0) {
                const Cella& c = celle[m_posti[campo]];
                if constexpr (std::is_same_v<T, QString>)
                    Assegna(f, testi, c);
                else if constexpr (std::is_floating_point_v<T>)
                    f = T(c.numero);
                else
                    f = T(c.intero);
            }
            ++campo;
        });
        return OK;
    }

    // Moves to the next record: its primary key (when asked), and its values in the order asked
    // (valid until the next call) with the buffer their texts lie in.
    int avanza(QString* chiavePrimaria, const Cella*& celle, const char*& testi);
    // Reads the next batch, or gives it to a visit.
    int nuovoLotto(bool chiavi);

    struct Stato;
    std::unique_ptr<Stato> m_stato;
    QList<qsizetype> m_posti; // by field (from 0): its place among the values asked, or -1
};

// While it lives, the mode-2 reads of one index of a handle end (NON_TROVATO) after the last
// record whose index value is at or before `valore`, compared as every key is, and read nothing
// ahead past it. Such an end is not the archive's: the place stays on the last record read, and
// once the bound is gone mode 2 goes on from there.
class Limite {
public:
    Limite(qint32 handle, int indice, const QString& valore);
    ~Limite();
    Limite(const Limite&) = delete;
    Limite& operator=(const Limite&) = delete;

private:
    qint32 m_handle;
    int m_indice;
    std::optional<QString> m_prima; // the bound it replaced
};

// Asks for a record lock until it is granted, pausing a few milliseconds between tries.
// Returns 0, or the code of a failure that asking again cannot mend (a closed handle).
int BloccaRecord(qint32 handle, const QString& chiave);

// Where an archive stands, as far as this process can tell without reading it: it moves at every
// commit of any process to the file and at every write of this process. Taken before a read and
// found again once a record is locked, it says the record read is still the one on disk.
struct Versione {
    quint32 contatore = 0;
    quint64 generazione = 0;
    bool operator==(const Versione&) const = default;
};
std::optional<Versione> VersioneDi(qint32 handle);

// Units of work: every write between the two calls is committed at once or not at all.
// A unit begun inside a unit joins it. FineTransazione returns 0 or the code of the first
// failed write (the unit has then already been rolled back).
int InizioTransazione();
int FineTransazione();
void AnnullaTransazione();
bool InTransazione();
// True from a unit's first write to its end: it holds write locks on the archives it wrote, and
// no box may wait for the user meanwhile.
bool UnitaInScrittura();
// False for every failure of a unit after the first: the error reporter says it once.
bool DaSegnalare();
// Whom a unit tells when it starts writing and when it ends, committed or not: meanwhile no box may
// wait for the user, so the layer of the boxes holds them. `scarta`: everything is being closed
// with a unit still writing, and what is held is dropped. The boxes' layer sets it as it loads.
struct AvvisiScrittura {
    void (*inizio)() = nullptr;
    void (*fine)() = nullptr;
    void (*scarta)() = nullptr;
};
void ImpostaAvvisiScrittura(const AvvisiScrittura& avvisi);

// True when another process has the archive open, or when nobody can tell because the data
// directory's lock file cannot be opened (deletion, restore and repair refuse it either way). In
// that case `motivo` names the file and says why, in the user's words; otherwise it is emptied.
// A lock file made a moment ago makes it wait a few seconds for the processes that used the file
// it replaced, so a job asks just before it replaces or deletes.
bool InUsoAltrove(const QString& nome, QString* motivo = nullptr);
// True when this process has the archive open on some handle.
bool ApertoQui(const QString& nome);

// Sets up a connection as every connection to an archive: the busy handler, a rollback journal
// emptied at each commit and kept for the next one, synchronous writes, no cache spill.
void ImpostaConnessione(sqlite3* db);
// Then sets up a connection that writes whole archives as a unit of work's own is: one sync per
// archive at commit, and room in its page cache for a large chart of accounts.
void ImpostaConnessioneUnita(sqlite3* db);

// The code of a SQLite result code, for the layers beside the record manager.
int CodiceSqlite(int rc);

// What an archive file must hold, by its name (file name without folder and extension): the
// create spec and primary-key length the catalogue gives it. False for a name it does not know.
using SpecCatalogo = bool (*)(const QString& nome, QString& spec, int& lunghezzaChiave);
// Installed by the catalogue: an open refuses (14) a file whose stored spec or key length is
// not the catalogue's, so that an archive of another kind is never read as this one.
void ImpostaCatalogo(SpecCatalogo catalogo);

// The longest primary key an archive can have.
inline constexpr int kLunghezzaChiaveMax = 255;

// True when a journal beside the archive file (path with extension) still holds what a crash
// left to roll back; an archive's journal otherwise stays there, empty, between commits.
bool GiornaleDaRiprendere(const QString& file);

// True when the archive's file exists (used where a year's presence is tested).
bool Esiste(const QString& nome);

// Closes every handle and connection of the process (end of the program, test teardown).
void ChiudiTutto();

// Test seam: makes a chosen call fail with a chosen code.
enum class Chiamata { Create, Open, Close, Kill, Get, Put, Delete, Lock, Unlock, Flush, Commit };
namespace prova {
// The next call of kind `chiamata` on an archive whose name ends with `archivio` (empty:
// any archive; a commit has no archive) fails with `codice`, after `dopo` such calls have gone
// through; `volte` calls fail in all (0 = every one from then on).
void Fallisci(Chiamata chiamata, const QString& archivio, int codice, int dopo = 0, int volte = 1);
void Azzera();
// How long a busy archive is waited for (Azzera restores the 10 s), so that a test can hold a
// lock longer than the program waits without waiting that long itself.
void AttesaOccupato(int ms);
} // namespace prova

} // namespace vmx
