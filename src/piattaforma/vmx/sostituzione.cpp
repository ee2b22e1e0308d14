#include "piattaforma/vmx/sostituzione.h"

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/codici.h"
#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/vmx.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace sostituzione {

namespace {

const QString kEstensione = QStringLiteral(".isd");
// Endings no archive has: the checked copy, the original kept aside, a file being written.
const QString kCopia = QStringLiteral(".ripristino");
const QString kAccanto = QStringLiteral(".originale");
const QString kNuovo = QStringLiteral(".nuovo");
const QString kLista = QStringLiteral("ripristino.in-corso");
const QString kCompleto = QStringLiteral("completo");
// The record lock that stands for the folder's replacement: no archive has this name.
const QString kNomeBlocco = QStringLiteral("*ripristino");
// A connection that keeps an archive locked longer than this makes its replacement refused.
constexpr int kAttesaMs = 2000;
// Originals that do not go back at once are tried again for as long as a busy archive is waited
// for, pausing between two tries.
constexpr int kAttesaRimessaMs = 10000;
constexpr int kPausaMs = 50;
int gAttesaRimessaMs = kAttesaRimessaMs;

// What stood at a target's place before the set was replaced.
enum class Originale : char {
    Assente = 'N', // nothing: the archive comes with the set
    Sano = 'O', // a database, kept aside through SQLite
    Danneggiato = 'G', // a file SQLite cannot read, kept aside byte for byte
};

struct Voce {
    Originale originale;
    QString nome; // with its extension
};

QString conBarra(const QString& cartella)
{
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

QByteArray codificato(const QString& percorso)
{
    return QFile::encodeName(percorso);
}

bool sincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(codificato(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool riuscito = ::fsync(fd) == 0;
    ::close(fd);
    return riuscito;
}

// The code of a failed write of `f`: a full disk is told apart.
int codiceScrittura(const QFile& f)
{
    return f.error() == QFileDevice::ResourceError ? vmx::DISCO_PIENO : vmx::ERRORE_DISCO;
}

// Puts the finished file `provvisorio` in place of `file` so that a crash leaves one or the
// other, whole. Returns 0 or the record manager's code of the failure.
int rinominaDurevole(QFile& provvisorio, const QString& file)
{
    int codice = vmx::OK;
    if (!provvisorio.flush())
        codice = codiceScrittura(provvisorio);
    else if (::fsync(provvisorio.handle()) != 0)
        codice = vmx::CodiceErrno(errno);
    provvisorio.close();
    if (codice == vmx::OK
        && ::rename(codificato(provvisorio.fileName()).constData(), codificato(file).constData())
            != 0)
        codice = vmx::CodiceErrno(errno);
    if (codice != vmx::OK) {
        provvisorio.remove();
        return codice;
    }
    return sincronizzaCartella(QFileInfo(file).absolutePath()) ? vmx::OK : vmx::ERRORE_DISCO;
}

int copiaGrezza(const QString& da, const QString& a)
{
    QFile origine(da);
    QFile copia(a + kNuovo);
    if (!origine.open(QIODevice::ReadOnly)) return vmx::ERRORE_DISCO;
    if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate)) return vmx::CodiceErrno(errno);
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 letti = origine.read(blocco.data(), blocco.size());
        if (letti < 0 || (letti > 0 && copia.write(blocco.constData(), letti) != letti)) {
            const int codice = letti < 0 ? vmx::ERRORE_DISCO : codiceScrittura(copia);
            copia.close();
            copia.remove();
            return codice;
        }
        if (letti == 0) break;
    }
    return rinominaDurevole(copia, a);
}

void togli(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

int esegui(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xff;
}

// Whether the target can be replaced, and what stands there. An existing archive is locked
// for a moment: a journal a crash left beside it is rolled back, and a connection that keeps
// it busy shows.
bool esamina(const QString& file, Originale& originale)
{
    const QByteArray nome = codificato(file);
    struct stat st { };
    if (::lstat(nome.constData(), &st) != 0) {
        originale = Originale::Assente;
        return errno == ENOENT;
    }
    if (!S_ISREG(st.st_mode) || ::access(nome.constData(), W_OK) != 0) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(nome.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_db_readonly(db, "main") != 0) {
        sqlite3_close(db);
        return false;
    }
    vmx::ImpostaAttesa(db, kAttesaMs);
    int rc = esegui(db, "BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) {
        rc = esegui(db, "SELECT count(*) FROM sqlite_schema");
        esegui(db, "ROLLBACK");
    }
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
        originale = Originale::Sano;
        return true;
    }
    originale = Originale::Danneggiato;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool mettiDaParte(const QString& file, Originale originale)
{
    const QString accanto = file + kAccanto;
    togli(accanto);
    switch (originale) {
    case Originale::Assente:
        return true;
    case Originale::Sano:
        return vmx::Sostituisci(file, accanto) == vmx::OK;
    case Originale::Danneggiato:
        return copiaGrezza(file, accanto) == vmx::OK;
    }
    return false;
}

// Puts the original back in the target's place, whatever the target holds now. Returns 0 or the
// record manager's code of the failure.
int rimetti(const QString& file, Originale originale)
{
    const QString accanto = file + kAccanto;
    switch (originale) {
    case Originale::Assente: {
        const int esito = VmxKill(file.chopped(kEstensione.size()));
        return esito == vmx::ASSENTE ? vmx::OK : esito;
    }
    case Originale::Sano:
        return vmx::Sostituisci(accanto, file);
    case Originale::Danneggiato: {
        // A journal the replacement left is rolled back first: it would otherwise be played
        // over the bytes put back.
        if (QFileInfo::exists(file)) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(codificato(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
                == SQLITE_OK) {
                vmx::ImpostaAttesa(db, kAttesaMs);
                esegui(db, "SELECT count(*) FROM sqlite_schema");
            }
            sqlite3_close(db);
        }
        return vmx::GiornaleDaRiprendere(file) ? vmx::ERRORE_DISCO : copiaGrezza(accanto, file);
    }
    }
    return vmx::ERRORE_DISCO;
}

bool scriviLista(const QString& cartella, const QList<Voce>& voci, bool completo)
{
    QByteArray testo;
    for (const Voce& v : voci)
        testo += char(v.originale) + (QLatin1Char(' ') + v.nome).toUtf8() + '\n';
    if (completo) testo += kCompleto.toUtf8() + '\n';
    QFile nuova(cartella + kLista + kNuovo);
    if (!nuova.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || nuova.write(testo) != testo.size()) {
        nuova.close();
        nuova.remove();
        return false;
    }
    return rinominaDurevole(nuova, cartella + kLista) == vmx::OK;
}

// The set the list names; false when it cannot be read whole.
bool leggiLista(const QString& cartella, QList<Voce>& voci, bool& completo)
{
    QFile f(cartella + kLista);
    if (!f.open(QIODevice::ReadOnly)) return false;
    voci.clear();
    completo = false;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.isEmpty()) continue;
        const QString testo = QString::fromUtf8(riga);
        if (testo == kCompleto) {
            completo = true;
            continue;
        }
        const QChar tipo = testo.at(0);
        const QString nome = testo.mid(2);
        const bool valido = testo.size() > 2 && testo.at(1) == QLatin1Char(' ')
            && (tipo == QLatin1Char('N') || tipo == QLatin1Char('O') || tipo == QLatin1Char('G'))
            && nome.endsWith(kEstensione) && !nome.contains(QLatin1Char('/'));
        if (!valido) return false;
        voci.append({ Originale(tipo.toLatin1()), nome });
    }
    return true;
}

// Drops the originals kept aside and the list: the set stands as it is.
void chiudi(const QString& cartella, const QList<Voce>& voci)
{
    for (const Voce& v : voci) togli(cartella + v.nome + kAccanto);
    QFile::remove(cartella + kLista);
    sincronizzaCartella(cartella);
}

void spiega(QString* motivo, const QString& testo)
{
    if (motivo) *motivo = testo;
}

// True when another connection keeps the archive file busy, as a try without waiting shows.
bool tenutoAltrove(const QString& file)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(codificato(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        rc = esegui(db, "BEGIN EXCLUSIVE");
        if (rc == SQLITE_OK) esegui(db, "ROLLBACK");
    }
    sqlite3_close(db);
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Puts back the originals of the first `quante` targets; the set is closed when all went back.
bool annulla(const QString& cartella, const QList<Voce>& voci, qsizetype quante, QString* motivo)
{
    const Voce* rimasta = nullptr;
    int codice = vmx::OK;
    for (qsizetype i = 0; i < quante; ++i) {
        const int esito = rimetti(cartella + voci[i].nome, voci[i].originale);
        if (esito != vmx::OK && !rimasta) {
            rimasta = &voci[i];
            codice = esito;
        }
    }
    if (!rimasta) {
        chiudi(cartella, voci);
        return true;
    }
    const QString& nome = rimasta->nome;
    if (tenutoAltrove(cartella + nome)) {
        spiega(motivo,
            QStringLiteral("L'archivio ") + nome.chopped(kEstensione.size())
                + QStringLiteral(" è in uso su un'altra postazione."));
    } else if (codice == vmx::DISCO_PIENO) {
        spiega(motivo, DiscoPieno());
    } else if (rimasta->originale == Originale::Assente) {
        spiega(motivo,
            QStringLiteral("Il file ") + nome
                + QStringLiteral(", che il ripristino ha aggiunto, non può essere tolto."));
    } else {
        spiega(motivo,
            QStringLiteral("Il file ") + nome + kAccanto
                + QStringLiteral(" non può essere rimesso al posto di ") + nome + QLatin1Char('.'));
    }
    return false;
}

// A set cut short whose originals did not all go back leaves archives of two generations.
Esito rimettiOriginali(const QString& cartella, QString* motivo)
{
    const vmx::Attesa attesa;
    const QDeadlineTimer scadenza(gAttesaRimessaMs);
    while (!CompletaInterrotta(cartella, motivo)) {
        if (scadenza.hasExpired()) return Esito::DaCompletare;
        QThread::msleep(kPausaMs);
    }
    return Esito::NonFatta;
}

} // namespace

QString Copia(const QString& file)
{
    return file + kCopia;
}

bool FileDiLavoro(const QString& nome)
{
    if (nome == kLista || nome == kLista + kNuovo) return true;
    for (const QString& fine :
        { kCopia, kAccanto, kNuovo, kAccanto + kNuovo, kAccanto + QStringLiteral("-journal") }) {
        if (nome.endsWith(kEstensione + fine)) return true;
    }
    return false;
}

QString NonScrivibile(const QString& percorso)
{
    return QStringLiteral("La cartella dei dati non può essere scritta: «") + percorso
        + QStringLiteral("».");
}

QString DiscoPieno()
{
    return QStringLiteral("Lo spazio libero sul disco non basta.");
}

Blocco::Blocco(const QString& cartella)
    : m_cartella(conBarra(cartella))
{
    m_preso = vmx::blocchi::Blocca(m_cartella, kNomeBlocco, QString(), &m_altrove) == 0;
}

QString Blocco::motivo() const
{
    if (m_preso) return QString();
    // Only a lock another process holds means a restore there. A lock file this process cannot
    // open is named with its reason, unless the folder itself cannot be written.
    if (m_altrove)
        return QStringLiteral("Un ripristino degli archivi è in corso su un'altra postazione.");
    const QString illeggibile = vmx::blocchi::FileIlleggibile(m_cartella);
    return illeggibile.isEmpty() || ::access(codificato(m_cartella).constData(), W_OK) != 0
        ? NonScrivibile(m_cartella)
        : illeggibile;
}

Blocco::~Blocco()
{
    if (m_preso) vmx::blocchi::Sblocca(m_cartella, kNomeBlocco, QString());
}

Esito Sostituisci(const QString& cartellaDati, const QStringList& file,
    const std::function<void()>& fatto, QString* motivo)
{
    const QString cartella = conBarra(cartellaDati);
    Blocco blocco(cartella);
    if (!blocco.preso() || !CompletaInterrotta(cartella)
        || ::access(codificato(cartella).constData(), W_OK) != 0)
        return Esito::NonFatta;

    QList<Voce> voci;
    for (const QString& f : file) {
        Voce v { Originale::Assente, f };
        if (!esamina(cartella + f, v.originale)) return Esito::NonFatta;
        voci.append(v);
    }
    for (const Voce& v : std::as_const(voci)) {
        if (!mettiDaParte(cartella + v.nome, v.originale)) {
            chiudi(cartella, voci);
            return Esito::NonFatta;
        }
    }
    if (!scriviLista(cartella, voci, false)) {
        chiudi(cartella, voci);
        return Esito::NonFatta;
    }

    for (qsizetype i = 0; i < voci.size(); ++i) {
        const QString bersaglio = cartella + voci[i].nome;
        if (vmx::Sostituisci(Copia(bersaglio), bersaglio) != vmx::OK) {
            // A failed write leaves a sound archive as it was; any other target may be touched.
            const qsizetype toccate = voci[i].originale == Originale::Sano ? i : i + 1;
            return annulla(cartella, voci, toccate, nullptr) ? Esito::NonFatta
                                                             : rimettiOriginali(cartella, motivo);
        }
        if (fatto) fatto();
    }
    if (!scriviLista(cartella, voci, true)) {
        return annulla(cartella, voci, voci.size(), nullptr) ? Esito::NonFatta
                                                             : rimettiOriginali(cartella, motivo);
    }
    chiudi(cartella, voci);
    return Esito::Riuscita;
}

bool CompletaInterrotta(const QString& cartellaDati, QString* motivo)
{
    const QString cartella = conBarra(cartellaDati);
    Blocco blocco(cartella);
    if (!blocco.preso()) {
        spiega(motivo, blocco.motivo());
        return false;
    }
    if (!QFileInfo::exists(cartella + kLista)) return true;
    // However many archives are busy, the user waits once.
    const vmx::Attesa attesa;
    QList<Voce> voci;
    bool completo = false;
    if (!leggiLista(cartella, voci, completo)) {
        spiega(motivo,
            QStringLiteral("L'elenco degli archivi da rimettere al loro posto (") + kLista
                + QStringLiteral(") non può essere letto."));
        return false;
    }
    if (completo) {
        chiudi(cartella, voci);
        return true;
    }
    for (const Voce& v : std::as_const(voci)) {
        const QString archivio = v.nome.chopped(kEstensione.size());
        QString ignoto;
        if (vmx::InUsoAltrove(cartella + archivio, &ignoto)) {
            spiega(motivo,
                !ignoto.isEmpty() ? ignoto
                                  : QStringLiteral("L'archivio ") + archivio
                        + QStringLiteral(" è in uso su un'altra postazione."));
            return false;
        }
    }
    return annulla(cartella, voci, voci.size(), motivo);
}

bool OriginaleDaRimettere(const QString& cartellaDati, const QString& nome)
{
    const QString cartella = conBarra(cartellaDati);
    const QString lista = cartella + kLista;
    struct stat st { };
    if (::stat(codificato(lista).constData(), &st) != 0) return false;
    QList<Voce> voci;
    bool completo = false;
    // A list closed meanwhile leaves nothing pending.
    if (!leggiLista(cartella, voci, completo)) return QFileInfo::exists(lista);
    return !completo
        && std::any_of(voci.cbegin(), voci.cend(), [&](const Voce& v) { return v.nome == nome; });
}

std::optional<QStringList> InSospeso(const QString& cartellaDati)
{
    const QString cartella = conBarra(cartellaDati);
    if (!QFileInfo::exists(cartella + kLista)) return std::nullopt;
    QList<Voce> voci;
    bool completo = false;
    QStringList file;
    if (leggiLista(cartella, voci, completo)) {
        for (const Voce& v : std::as_const(voci)) file << v.nome;
    }
    return file;
}

namespace prova {
void AttesaRimessa(int ms)
{
    gAttesaRimessaMs = ms > 0 ? ms : kAttesaRimessaMs;
}
} // namespace prova

} // namespace sostituzione
