#include "piattaforma/blocchi.h"

#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vmx::blocchi {

namespace {

constexpr qint64 kBaseArchivi = qint64(1) << 32;
constexpr qint64 kBaseRecord = qint64(1) << 33;
constexpr qint64 kAmpiezza = qint64(1) << 31;

struct FileBlocchi {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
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

QHash<QString, FileBlocchi> gDescrittori; // lock file of each data directory
QHash<Tenuta, int> gTenuteChiavi; // holds of each (directory, archive, key)
QHash<Byte, int> gTenuteByte; // holds of each byte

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

FileBlocchi apri(const QByteArray& nome)
{
    FileBlocchi f;
    f.fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    struct stat st { };
    if (f.fd >= 0 && ::fstat(f.fd, &st) == 0) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
    }
    return f;
}

// The lock file of a data directory. When it was deleted or replaced since it was opened, the
// programs started since then lock the new file: this one moves there too, with its holds.
int descrittore(const QString& cartella)
{
    const QByteArray nome = (cartella + QStringLiteral("zelvo.lck")).toLocal8Bit();
    auto it = gDescrittori.find(cartella);
    if (it != gDescrittori.end()) {
        struct stat st { };
        if (::stat(nome.constData(), &st) == 0 && st.st_dev == it->dev && st.st_ino == it->ino)
            return it->fd;
    }
    const FileBlocchi f = apri(nome);
    if (it == gDescrittori.end()) {
        if (f.fd >= 0) gDescrittori.insert(cartella, f);
        return f.fd;
    }
    if (f.fd < 0) return it->fd;
    for (auto ib = gTenuteByte.cbegin(); ib != gTenuteByte.cend(); ++ib) {
        if (ib.key().first != cartella) continue;
        const qint64 posizione = ib.key().second;
        imposta(f.fd, posizione >= kBaseRecord ? F_WRLCK : F_RDLCK, posizione);
    }
    ::close(it->fd);
    *it = f;
    return f.fd;
}

qint64 byteRecord(const QString& archivio, const QString& chiave)
{
    // The hash of archive, NUL and key, taken piece by piece.
    const quint64 h = fnv(chiave, fnv(QByteArrayView("\0", 1), fnv(archivio)));
    return kBaseRecord + qint64(h % quint64(kAmpiezza));
}

qint64 byteArchivio(const QString& archivio)
{
    return kBaseArchivi + qint64(fnv(archivio) % quint64(kAmpiezza));
}

// Drops one hold of a byte; the last one releases it.
void lascia(const QString& cartella, qint64 posizione)
{
    auto ib = gTenuteByte.find(Byte(cartella, posizione));
    if (ib == gTenuteByte.end()) return;
    if (--*ib == 0) {
        gTenuteByte.erase(ib);
        // A lock file replaced meanwhile gets only the holds still kept, so this one can be let
        // go where it was taken.
        const auto it = gDescrittori.constFind(cartella);
        if (it != gDescrittori.cend()) imposta(it->fd, F_UNLCK, posizione);
    }
}

} // namespace

int Blocca(const QString& cartella, const QString& archivio, const QString& chiave)
{
    const qint64 pos = byteRecord(archivio, chiave);
    const Byte b(cartella, pos);
    if (gTenuteByte.value(b) == 0) {
        const int fd = descrittore(cartella);
        if (fd < 0) return 14;
        if (!imposta(fd, F_WRLCK, pos)) return 13;
    }
    ++gTenuteByte[b];
    ++gTenuteChiavi[Tenuta { cartella, archivio, chiave }];
    return 0;
}

void Sblocca(const QString& cartella, const QString& archivio, const QString& chiave)
{
    auto it = gTenuteChiavi.find(Tenuta { cartella, archivio, chiave });
    if (it == gTenuteChiavi.end()) return;
    if (--*it == 0) gTenuteChiavi.erase(it);
    lascia(cartella, byteRecord(archivio, chiave));
}

bool Bloccato(const QString& cartella, const QString& archivio, const QString& chiave)
{
    return gTenuteChiavi.value(Tenuta { cartella, archivio, chiave }) > 0;
}

void SegnaAperto(const QString& cartella, const QString& archivio)
{
    const qint64 pos = byteArchivio(archivio);
    const Byte b(cartella, pos);
    if (gTenuteByte.value(b) == 0) {
        const int fd = descrittore(cartella);
        // A mark that cannot be taken only weakens the in-use check; the open goes on.
        if (fd >= 0) imposta(fd, F_RDLCK, pos);
    }
    ++gTenuteByte[b];
}

void SegnaChiuso(const QString& cartella, const QString& archivio)
{
    lascia(cartella, byteArchivio(archivio));
}

bool InUsoAltrove(const QString& cartella, const QString& archivio)
{
    const int fd = descrittore(cartella);
    if (fd < 0) return false;
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byteArchivio(archivio);
    fl.l_len = 1;
    // Locks of this process's own descriptor never conflict, so only others' show up.
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

} // namespace vmx::blocchi
