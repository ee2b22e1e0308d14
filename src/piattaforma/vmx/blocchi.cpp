#include "piattaforma/vmx/blocchi.h"

#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/codici.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vmx::blocchi {

namespace {

// The version of the lock protocol. Every process shows it, from its first use of a data
// directory on, with a shared lock on the byte of that number among the file's first kVersioni:
// whoever meets a lock on another of them meets a process of another protocol.
constexpr qint64 kVersione = 1;
constexpr qint64 kVersioni = qint64(1) << 16;
constexpr qint64 kBaseRecord = qint64(1) << 33;
constexpr qint64 kAmpiezza = qint64(1) << 31;
// The builds before the versions marked their open archives here, and always have one open while
// they work in a directory: a mark here is theirs, since this protocol marks right after.
constexpr qint64 kBaseAntichi = qint64(1) << 32;
constexpr qint64 kBaseArchivi = kBaseAntichi + kAmpiezza;
// One byte per archive after the record bytes. A job that keeps everybody else off an archive's
// records holds it exclusive; a process holds it shared while it holds any record of the
// archive. One lock instead of one per record: the kernel checks each new lock against every
// lock the file holds, so thousands of record locks cost time growing with their square.
constexpr qint64 kBaseInteri = kBaseRecord + kAmpiezza;

constexpr int kNessunFile = -2; // a folder that is no data directory: holds stay in the process
// How often a process looks whether its lock files were deleted or replaced, whatever its event
// loop is doing (waiting for the user, or stopped by a long print), and moves to the new ones: so
// the others see it there.
constexpr int kGiroMs = 1000;
// How long a lock file must have stood before a job that finds nobody else on it trusts that:
// every process that used the file it replaced, however idle, has looked more than once by then.
constexpr int kAssestamentoMs = 3 * kGiroMs;
// The pause of a job that waits for them, between two looks.
constexpr int kPausaAssestamentoMs = 50;
const QString kFileBlocchi = QStringLiteral("zelvo.lck");
const QString kRegistro = QStringLiteral("dataz.isd");

struct FileBlocchi {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    // Record locks this process held while the lock file was replaced; each stays here until
    // the last hold of it is let go.
    QSet<qint64> persi;
    // Files this one replaced, where a record lock is taken too: the first this process opened,
    // for its whole life, so that every process started before a replacement meets the others
    // there; the others while a process that has not moved yet may hold a record lock there.
    int primo = -1;
    QList<int> vecchi;
    QElapsedTimer aperto; // since this process opened it
};
// What stood where a lock file could not be opened: the user hears of each once.
struct Intralcio {
    dev_t dev = 0;
    ino_t ino = 0;
    int errore = 0;
    bool operator==(const Intralcio&) const = default;
};
struct Tenuta {
    QString cartella, archivio, chiave;
    bool operator==(const Tenuta&) const = default;
};
size_t qHash(const Tenuta& t, size_t seme)
{
    return qHashMulti(seme, t.cartella, t.archivio, t.chiave);
}
using Byte = std::pair<QString, qint64>; // (directory, byte)
using Archivio = std::pair<QString, QString>; // (directory, archive)

struct TenutaByte {
    int tenute = 0;
    // Taken while this process held its archive whole, when nobody else can hold a record of
    // it: not on the file.
    bool coperto = false;
};
// This process's holds on one archive: of its records, and of the archive whole.
struct Intero {
    int record = 0;
    int intero = 0;
    bool suFile = true; // the archive's byte is held on every file as these holds want it
    QList<qint64> coperti; // record bytes taken while the archive was held whole
};

// Everything below, and the locks on the lock files, are this process's main thread's and the
// look's: one mutex guards them all, never held while anybody waits for a lock.
std::mutex gMutex;
QHash<QString, FileBlocchi> gDescrittori; // lock file of each data directory
QHash<Tenuta, int> gTenuteChiavi; // holds of each (directory, archive, key)
QHash<Byte, TenutaByte> gTenuteByte; // holds of each byte
QHash<QString, int> gByteRecord; // record bytes and whole archives held in each directory
QHash<Archivio, Intero> gInteri;
// Data directories whose new lock file this process could not open, and what stood in its way
// when the user was told.
QHash<QString, Intralcio> gDetti;
void (*gAvviso)(const QString& testo) = nullptr;

// Lives in the thread of the application's event loop, where the boxes are: a warning the look
// finds on its own thread reaches the user through it. It goes with the application.
class Ponte : public QObject {
public:
    using QObject::QObject;
    ~Ponte() override;
};
Ponte* gPonte = nullptr;
Ponte::~Ponte()
{
    const std::lock_guard blocco(gMutex);
    gPonte = nullptr;
}
thread_local bool tlGiro = false; // true on the look's thread

constexpr quint64 kFnvInizio = 1469598103934665603ULL;

// FNV-1a of bytes, on from `h`.
quint64 fnv(QByteArrayView dati, quint64 h = kFnvInizio)
{
    for (const char c : dati) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The same over a text's UTF-8: a text all ASCII is its own bytes, hashed without encoding it.
quint64 fnv(QStringView testo, quint64 h = kFnvInizio)
{
    for (const QChar c : testo)
        if (c.unicode() >= 0x80) return fnv(QByteArrayView(testo.toUtf8()), h);
    for (const QChar c : testo) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

bool imposta(int fd, short tipo, qint64 posizione)
{
    struct flock fl { };
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = posizione;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

qint64 byteIntero(const QString& archivio)
{
    return kBaseInteri + qint64(fnv(archivio) % quint64(kAmpiezza));
}

// What the archive's byte holds for this process's holds on the archive.
short voluto(const Intero& in)
{
    return in.intero > 0 ? F_WRLCK : in.record > 0 ? F_RDLCK : F_UNLCK;
}

// Made by this process with the permissions of the folder's registry, whatever the umask: those who
// may open the archives may open it too. A file somebody else made keeps the permissions given
// it, which may have been given on purpose.
int apriOFai(const QByteArray& nome, const QString& cartella)
{
    for (int prova = 0;; ++prova) {
        int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat st { };
            if (::stat(QFile::encodeName(cartella + kRegistro).constData(), &st) == 0)
                ::fchmod(fd, st.st_mode & 0666);
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        // Deleted between the two calls: made once more. A link to nowhere stays a failure.
        if (fd >= 0 || errno != ENOENT || prova > 0) return fd;
    }
}

FileBlocchi apri(const QByteArray& nome, const QString& cartella)
{
    FileBlocchi f;
    f.fd = apriOFai(nome, cartella);
    struct stat st { };
    if (f.fd >= 0 && ::fstat(f.fd, &st) == 0) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
    }
    if (f.fd >= 0) imposta(f.fd, F_RDLCK, kVersione);
    f.aperto.start();
    return f;
}

void giro();

// The look of every kGiroMs, on a thread of its own from the first lock file opened on, so that a
// workstation whose event loop does not run for a while is seen like an idle one. It ends before
// the state it looks at goes, at the process's exit.
class Giro {
public:
    ~Giro()
    {
        {
            const std::lock_guard blocco(gMutex);
            m_fine = true;
        }
        m_sveglia.notify_all();
        if (m_filo.joinable()) m_filo.join();
    }
    // Under gMutex.
    void avvia()
    {
        if (m_filo.joinable() || m_fine) return;
        try {
            m_filo = std::thread(&Giro::esegui, this);
        } catch (const std::system_error&) {
            // No thread to be had: the process moves at its next lock or mark, as it can.
        }
    }

private:
    void esegui()
    {
        tlGiro = true;
        std::unique_lock blocco(gMutex);
        while (!m_sveglia.wait_for(
            blocco, std::chrono::milliseconds(kGiroMs), [this] { return m_fine; }))
            giro();
    }

    std::condition_variable m_sveglia;
    std::thread m_filo;
    bool m_fine = false;
};

// Last of this file's state, so that the look ends before the rest goes.
Giro gGiro;

// Made the first time this process works in a data directory from the event loop's thread.
void preparaPonte()
{
    if (gPonte || tlGiro) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) gPonte = new Ponte(app);
}

// True when this process holds anything in the folder: a mark, a record or an archive.
bool tieneQualcosa(const QString& cartella)
{
    for (auto ib = gTenuteByte.cbegin(); ib != gTenuteByte.cend(); ++ib)
        if (ib.key().first == cartella) return true;
    return false;
}

void daDire(const QString& cartella);

// This process could not move to the new lock file of a directory where it holds something: the
// others no longer see it. Its user is told once for what stands in the way, in the event loop's
// thread.
void nonVisto(const QString& cartella, const QByteArray& nome, int errore)
{
    if (!tieneQualcosa(cartella)) return;
    Intralcio in { 0, 0, errore };
    struct stat st { };
    if (::lstat(nome.constData(), &st) == 0) {
        in.dev = st.st_dev;
        in.ino = st.st_ino;
    }
    const auto d = gDetti.constFind(cartella);
    if (d != gDetti.cend() && *d == in) return;
    gDetti.insert(cartella, in);
    if (gPonte)
        QMetaObject::invokeMethod(
            gPonte, [cartella] { daDire(cartella); }, Qt::QueuedConnection);
}

// The lock file of a data directory. When it was deleted or replaced since it was opened, the
// programs started since then lock the new file: this one moves there too, with its holds. Each
// record lock it held is lost all the same: on another file, another process may have held it
// meanwhile, and even let it go again. After a failed open, errno says why, and so does `errore`
// (0 when the file opened), also when the file opened before is kept.
int descrittore(const QString& cartella, int* errore = nullptr)
{
    if (errore) *errore = 0;
    preparaPonte();
    const QByteArray nome = QFile::encodeName(cartella + kFileBlocchi);
    auto it = gDescrittori.find(cartella);
    if (it != gDescrittori.end()) {
        struct stat st { };
        if (::stat(nome.constData(), &st) == 0 && st.st_dev == it->dev && st.st_ino == it->ino)
            return it->fd;
    }
    if (!CartellaDati(cartella)) return it != gDescrittori.end() ? it->fd : kNessunFile;
    FileBlocchi f = apri(nome, cartella);
    if (f.fd < 0) {
        const int motivo = errno;
        if (errore) *errore = motivo;
        if (it != gDescrittori.end()) nonVisto(cartella, nome, motivo);
        errno = motivo;
        return it != gDescrittori.end() ? it->fd : f.fd;
    }
    gDetti.remove(cartella);
    // Holds taken while the folder was no data directory were this process's alone, too.
    if (it == gDescrittori.end()) it = gDescrittori.insert(cartella, FileBlocchi {});
    f.persi = it->persi;
    for (auto ib = gTenuteByte.cbegin(); ib != gTenuteByte.cend(); ++ib) {
        if (ib.key().first != cartella || ib->coperto) continue;
        const qint64 posizione = ib.key().second;
        const bool record = posizione >= kBaseRecord;
        // Taken again all the same, so that the others wait for it from now on.
        imposta(f.fd, record ? F_WRLCK : F_RDLCK, posizione);
        if (record) f.persi.insert(posizione);
    }
    for (auto ii = gInteri.begin(); ii != gInteri.end(); ++ii) {
        if (ii.key().first != cartella) continue;
        const qint64 posizione = byteIntero(ii.key().second);
        const short tipo = voluto(*ii);
        // An archive held whole is lost as a record lock is. The shared hold only keeps such a
        // job off: when a job holds the archive on the new file, the next record lock asks again.
        if (!imposta(f.fd, tipo, posizione)) ii->suFile = false;
        if (tipo == F_WRLCK) f.persi.insert(posizione);
    }
    f.primo = it->primo >= 0 ? it->primo : f.fd;
    f.vecchi = it->vecchi;
    if (it->fd >= 0 && it->fd != it->primo) f.vecchi.append(it->fd);
    *it = f;
    gGiro.avvia();
    return f.fd;
}

// The lock file and the replaced ones still open.
QList<int> tuttiIFile(const FileBlocchi& f)
{
    QList<int> file { f.fd };
    if (f.primo != f.fd) file << f.primo;
    return file + f.vecchi;
}

// True when another process holds a lock on a byte of the range; locks of this process's own
// descriptor never conflict, so only others' show up. Also true when the file cannot be asked.
bool tenutoAltrove(int fd, qint64 inizio, qint64 lunghezza)
{
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = lunghezza;
    return ::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

// True when another process holds a record lock or an archive on the file.
bool altriTengono(int fd)
{
    return tenutoAltrove(fd, kBaseRecord, 2 * kAmpiezza);
}

// True when a process of another protocol works on the lock file, or on one it replaced.
bool altroProtocollo(const FileBlocchi& f)
{
    for (const int fd : tuttiIFile(f)) {
        if (tenutoAltrove(fd, 0, kVersione)
            || tenutoAltrove(fd, kVersione + 1, kVersioni - kVersione - 1)
            || tenutoAltrove(fd, kBaseAntichi, kAmpiezza))
            return true;
    }
    return false;
}

// While this process holds no record lock, closes each replaced file (but the first) where nobody
// else holds one: whoever locks from now on moves to the new file before.
void chiudiVecchi(const QString& cartella, FileBlocchi& f)
{
    if (gByteRecord.contains(cartella)) return;
    for (qsizetype i = f.vecchi.size(); i-- > 0;) {
        if (altriTengono(f.vecchi[i])) continue;
        ::close(f.vecchi[i]);
        f.vecchi.removeAt(i);
    }
}

// Sets a byte to `tipo` on the lock file and on each replaced one still open; false when another
// process holds it on any of them, and then the files already set go back to `prima`. Replaced
// files nobody needs are closed first.
bool prendi(const QString& cartella, FileBlocchi& f, qint64 posizione, short tipo, short prima)
{
    chiudiVecchi(cartella, f);
    const QList<int> file = tuttiIFile(f);
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (imposta(file[i], tipo, posizione)) continue;
        for (qsizetype j = 0; j < i; ++j) imposta(file[j], prima, posizione);
        return false;
    }
    return true;
}

// Sets the archive's byte on every file as this process's holds on it now want: letting go and
// going from exclusive to shared never fail.
void adegua(const QString& cartella, const QString& archivio, Intero& in)
{
    const auto it = gDescrittori.constFind(cartella);
    if (it == gDescrittori.cend() || it->fd < 0) return;
    const short tipo = voluto(in);
    for (const int fd : tuttiIFile(*it)) imposta(fd, tipo, byteIntero(archivio));
    in.suFile = true;
}

// Drops the entry of an archive once this process holds nothing of it.
void dimentica(const Archivio& a)
{
    const auto ii = gInteri.constFind(a);
    if (ii != gInteri.cend() && ii->record == 0 && ii->intero == 0) gInteri.erase(ii);
}

void menoUnaTenuta(const QString& cartella)
{
    if (--gByteRecord[cartella] == 0) gByteRecord.remove(cartella);
}

qint64 byteRecord(const QString& archivio, const QString& chiave)
{
    // The hash of archive, NUL and key, taken piece by piece.
    const quint64 h = fnv(chiave, fnv(QByteArrayView("\0", 1), fnv(archivio)));
    return kBaseRecord + qint64(h % quint64(kAmpiezza));
}

qint64 byteArchivio(const QString& archivio, qint64 base = kBaseArchivi)
{
    return base + qint64(fnv(archivio) % quint64(kAmpiezza));
}

// Drops one hold of a byte; the last one releases it.
void lascia(const QString& cartella, qint64 posizione)
{
    auto ib = gTenuteByte.find(Byte(cartella, posizione));
    if (ib == gTenuteByte.end()) return;
    if (--ib->tenute == 0) {
        const bool coperto = ib->coperto;
        gTenuteByte.erase(ib);
        if (posizione >= kBaseRecord) menoUnaTenuta(cartella);
        if (coperto) return;
        // Let go on every file it may have been taken on.
        const auto it = gDescrittori.find(cartella);
        if (it != gDescrittori.end()) {
            it->persi.remove(posizione);
            for (const int fd : tuttiIFile(*it)) imposta(fd, F_UNLCK, posizione);
        }
    }
}

// The reason of a failed open, in the user's words.
QString perche(int errore)
{
    switch (errore) {
    case EISDIR:
        return QStringLiteral("al suo posto c'è una cartella");
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case ELOOP:
        return QStringLiteral("troppi collegamenti simbolici");
    case ENOENT:
        return QStringLiteral("percorso inesistente");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EROFS:
        return QStringLiteral("disco di sola lettura");
    case ENOSPC:
        return QStringLiteral("disco pieno");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    default:
        return QStringLiteral("errore di sistema ") + QString::number(errore);
    }
}

// Each data directory whose lock file was deleted or replaced moves to the new file, as at its next
// lock: with its marks and holds, the record locks held counting as lost.
void giro()
{
    const QStringList cartelle = gDescrittori.keys();
    for (const QString& cartella : cartelle) {
        descrittore(cartella);
        const auto it = gDescrittori.find(cartella);
        if (it != gDescrittori.end()) chiudiVecchi(cartella, *it);
    }
}

// How long the lock file has still to stand before every process that used the file it replaced
// has moved to it: nothing once it has stood kAssestamentoMs, by its change time or since this
// process opened it (a change time ahead of this machine's clock tells nothing).
qint64 daAssestare(const FileBlocchi& f)
{
    qint64 resta = kAssestamentoMs - f.aperto.elapsed();
    struct stat st { };
    struct timespec ora { };
    if (resta > 0 && ::fstat(f.fd, &st) == 0 && ::clock_gettime(CLOCK_REALTIME, &ora) == 0) {
        const qint64 eta = (qint64(ora.tv_sec) - st.st_ctim.tv_sec) * 1000
            + (qint64(ora.tv_nsec) - st.st_ctim.tv_nsec) / 1000000;
        if (eta >= 0) resta = std::min(resta, kAssestamentoMs - eta);
    }
    return std::max<qint64>(resta, 0);
}

// In the event loop's thread: tells the user that the other workstations no longer see this one,
// if that still holds now that the box can be shown.
void daDire(const QString& cartella)
{
    QString testo;
    {
        const std::lock_guard blocco(gMutex);
        int errore = 0;
        descrittore(cartella, &errore);
        if (errore != 0 && tieneQualcosa(cartella))
            testo = QStringLiteral("Il file dei blocchi «") + cartella + kFileBlocchi
                + QStringLiteral(
                    "» è stato sostituito e questa postazione non può aprire il nuovo (")
                + perche(errore)
                + QStringLiteral("): le altre postazioni non la vedono più e potrebbero "
                                 "ripristinare, riparare o cancellare gli archivi che sta usando. "
                                 "Chiudere il programma.");
        else
            gDetti.remove(cartella);
    }
    // The box waits for the user: nothing is held meanwhile.
    if (!testo.isEmpty() && gAvviso) gAvviso(testo);
}

bool altroProtocolloIn(const QString& cartella)
{
    descrittore(cartella);
    const auto it = gDescrittori.constFind(cartella);
    return it != gDescrittori.cend() && it->fd >= 0 && altroProtocollo(*it);
}

void sbloccaArchivio(const QString& cartella, const QString& archivio)
{
    const Archivio a(cartella, archivio);
    const auto ii = gInteri.find(a);
    if (ii == gInteri.end() || ii->intero == 0 || --ii->intero > 0) return;
    const auto it = gDescrittori.find(cartella);
    const bool suFile = it != gDescrittori.end() && it->fd >= 0;
    const bool perso = suFile && it->persi.remove(byteIntero(archivio));
    // The records this process still holds take their own bytes before the others may ask for
    // them; under a lost hold they count as lost too.
    for (const qint64 pos : std::as_const(ii->coperti)) {
        const auto ib = gTenuteByte.find(Byte(cartella, pos));
        if (ib == gTenuteByte.end() || !ib->coperto) continue;
        ib->coperto = false;
        if (suFile && (!prendi(cartella, *it, pos, F_WRLCK, F_UNLCK) || perso))
            it->persi.insert(pos);
    }
    ii->coperti.clear();
    adegua(cartella, archivio, *ii);
    menoUnaTenuta(cartella);
    dimentica(a);
}

} // namespace

bool CartellaDati(const QString& cartella)
{
    struct stat st { };
    const QString barra = cartella.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return ::stat(QFile::encodeName(cartella + barra + kRegistro).constData(), &st) == 0
        && S_ISREG(st.st_mode);
}

int Blocca(const QString& cartella, const QString& archivio, const QString& chiave, bool* altrove)
{
    const std::lock_guard blocco(gMutex);
    const qint64 pos = byteRecord(archivio, chiave);
    const Byte b(cartella, pos);
    const Archivio a(cartella, archivio);
    Intero& in = gInteri[a];
    auto ib = gTenuteByte.find(b);
    if (in.intero > 0) {
        // Under this process's hold on the whole archive nobody else holds any of its records:
        // the lock file is not even looked at.
        if (ib == gTenuteByte.end()) {
            ib = gTenuteByte.insert(b, TenutaByte { 0, true });
            in.coperti.append(pos);
        }
    } else {
        const auto it = gDescrittori.constFind(cartella);
        const bool nuova = ib == gTenuteByte.end() || ib->coperto;
        // A lost lock is asked for again as one never held: the file it is on now may be another
        // process's to grant.
        const bool daPrendere = nuova || (it != gDescrittori.cend() && it->persi.contains(pos));
        if (daPrendere || in.record == 0 || !in.suFile) {
            const int fd = descrittore(cartella);
            if (fd < 0 && fd != kNessunFile) {
                dimentica(a);
                return CodiceErrno(errno);
            }
            if (fd >= 0) {
                FileBlocchi& f = gDescrittori[cartella];
                const qint64 posIntero = byteIntero(archivio);
                const bool condiviso = (in.record > 0 && in.suFile)
                    || prendi(cartella, f, posIntero, F_RDLCK, voluto(in));
                const bool preso = condiviso
                    && (!daPrendere
                        || prendi(cartella, f, pos, F_WRLCK, nuova ? F_UNLCK : F_WRLCK));
                if (!preso) {
                    if (condiviso) adegua(cartella, archivio, in);
                    dimentica(a);
                    if (altrove) *altrove = true;
                    return 13;
                }
                in.suFile = true;
            }
            if (ib == gTenuteByte.end())
                ib = gTenuteByte.insert(b, TenutaByte {});
            else
                ib->coperto = false;
        }
    }
    if (ib->tenute++ == 0) ++gByteRecord[cartella];
    ++in.record;
    ++gTenuteChiavi[Tenuta { cartella, archivio, chiave }];
    return 0;
}

void Sblocca(const QString& cartella, const QString& archivio, const QString& chiave)
{
    const std::lock_guard blocco(gMutex);
    auto it = gTenuteChiavi.find(Tenuta { cartella, archivio, chiave });
    if (it == gTenuteChiavi.end()) return;
    if (--*it == 0) gTenuteChiavi.erase(it);
    lascia(cartella, byteRecord(archivio, chiave));
    const Archivio a(cartella, archivio);
    const auto ii = gInteri.find(a);
    if (ii == gInteri.end()) return;
    if (--ii->record == 0 && ii->intero == 0) adegua(cartella, archivio, *ii);
    dimentica(a);
}

int BloccaArchivio(const QString& cartella, const QString& archivio, bool* altrove)
{
    const std::lock_guard blocco(gMutex);
    const Archivio a(cartella, archivio);
    Intero& in = gInteri[a];
    const qint64 pos = byteIntero(archivio);
    const auto it = gDescrittori.constFind(cartella);
    if (in.intero == 0 || (it != gDescrittori.cend() && it->persi.contains(pos))) {
        const int fd = descrittore(cartella);
        if (fd < 0 && fd != kNessunFile) {
            dimentica(a);
            return CodiceErrno(errno);
        }
        if (fd >= 0) {
            if (!prendi(cartella, gDescrittori[cartella], pos, F_WRLCK, voluto(in))) {
                dimentica(a);
                if (altrove) *altrove = true;
                return 13;
            }
            in.suFile = true;
        }
        if (in.intero == 0) ++gByteRecord[cartella];
    }
    ++in.intero;
    // Asked once held, so that a process that came while this one waited is seen too.
    if (altroProtocolloIn(cartella)) {
        sbloccaArchivio(cartella, archivio);
        return ALTRA_VERSIONE;
    }
    return 0;
}

void SbloccaArchivio(const QString& cartella, const QString& archivio)
{
    const std::lock_guard blocco(gMutex);
    sbloccaArchivio(cartella, archivio);
}

bool Bloccato(const QString& cartella, const QString& archivio, const QString& chiave)
{
    const std::lock_guard blocco(gMutex);
    return gTenuteChiavi.value(Tenuta { cartella, archivio, chiave }) > 0;
}

int TenuteIntatte(const QString& cartella)
{
    const std::lock_guard blocco(gMutex);
    if (!gByteRecord.contains(cartella)) return 0;
    descrittore(cartella);
    const auto it = gDescrittori.constFind(cartella);
    return it != gDescrittori.cend() && !it->persi.isEmpty() ? 13 : 0;
}

void SegnaAperto(const QString& cartella, const QString& archivio)
{
    const std::lock_guard blocco(gMutex);
    const qint64 pos = byteArchivio(archivio);
    const Byte b(cartella, pos);
    if (gTenuteByte.value(b).tenute == 0) {
        const int fd = descrittore(cartella);
        // A mark that cannot be taken only weakens the in-use check; the open goes on.
        if (fd >= 0) imposta(fd, F_RDLCK, pos);
    }
    ++gTenuteByte[b].tenute;
}

void SegnaChiuso(const QString& cartella, const QString& archivio)
{
    const std::lock_guard blocco(gMutex);
    lascia(cartella, byteArchivio(archivio));
}

bool InUsoAltrove(const QString& cartella, const QString& archivio)
{
    const QDeadlineTimer scadenza(kAssestamentoMs);
    for (;;) {
        qint64 resta = 0;
        {
            const std::lock_guard blocco(gMutex);
            int errore = 0;
            const int fd = descrittore(cartella, &errore);
            // Those who took the file's place since may be using it: only the file can tell.
            if (errore != 0) return true;
            if (fd < 0) return false;
            if (tenutoAltrove(fd, byteArchivio(archivio), 1)
                || tenutoAltrove(fd, byteArchivio(archivio, kBaseAntichi), 1))
                return true;
            // On a file made a moment ago, a process that used the one it replaced, idle or busy,
            // has its marks there only once it has looked: nobody is trusted before then.
            const auto it = gDescrittori.constFind(cartella);
            resta = it != gDescrittori.cend() ? daAssestare(*it) : 0;
        }
        if (resta == 0 || scadenza.hasExpired()) return false;
        QThread::msleep(ulong(std::min<qint64>(resta, kPausaAssestamentoMs)));
    }
}

QString FileIlleggibile(const QString& cartella)
{
    const std::lock_guard blocco(gMutex);
    int errore = 0;
    descrittore(cartella, &errore);
    if (errore == 0) return QString();
    return QStringLiteral("Il file dei blocchi «") + cartella + kFileBlocchi
        + QStringLiteral("» non può essere aperto (") + perche(errore)
        + QStringLiteral("): non si può sapere chi altro usa gli archivi.");
}

bool AltroProtocollo(const QString& cartella)
{
    const std::lock_guard blocco(gMutex);
    return altroProtocolloIn(cartella);
}

void ImpostaAvviso(void (*avviso)(const QString& testo))
{
    gAvviso = avviso;
}

} // namespace vmx::blocchi
