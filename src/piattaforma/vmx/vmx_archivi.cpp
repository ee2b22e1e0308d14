// The archives this process has open and their handles. One connection per archive file, whatever
// the number of handles and of names it is opened by: a file is known by its device and inode.
// An open checks that the file holds the tables of the archive the catalogue says it is, so that
// an archive of another kind or layout is never read as this one (14). The last handle's close
// keeps the connection a while, for the archive opened again at the next save, and an open finds
// it only while the file still holds the tables it read.

#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace vmx::interno {

namespace {

constexpr const char* kEstensione = ".isd";
QHash<QString, Archivio*> gArchivi; // by "dev:ino"
// Archives that every handle closed keep their connection for a while, most recent last: one
// opened and closed at each save is not set up anew each time. Their open descriptor keeps the
// file's inode from being reused, so "dev:ino" still names the same file when they wake up.
QList<Archivio*> gDormienti;
constexpr int kDormientiMax = 16;
SpecCatalogo gCatalogo = nullptr;
qint32 gProssimoHandle = 0;

// seq, key, typed key, one column per field and one per indexed field
int colonneAttese(const Spec& spec)
{
    int colonne = 3 + int(spec.campi.size());
    for (const CampoSpec& c : spec.campi)
        if (c.lunghezzaIndice > 0) ++colonne;
    return colonne;
}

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

QString nomeDi(const QString& nome)
{
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    return nome.mid(barra + 1);
}

} // namespace

QHash<qint32, Handle> gHandle;

QString idFile(dev_t dev, ino_t ino)
{
    return QString::number(quint64(dev)) + QLatin1Char(':') + QString::number(quint64(ino));
}

QString percorsoDi(const QString& nome)
{
    return nome + QLatin1String(kEstensione);
}

QString cartellaDi(const QString& nome)
{
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QStringLiteral("./") : nome.left(barra + 1);
}

Archivio* daHandle(qint32 h)
{
    auto it = gHandle.find(h);
    return it == gHandle.end() ? nullptr : it->archivio;
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

void ImpostaCatalogo(SpecCatalogo catalogo)
{
    gCatalogo = catalogo;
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

void ChiudiTutto()
{
    if (gUnita.livello > 0) {
        if (gAvvisi.scarta) gAvvisi.scarta();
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

} // namespace vmx

using namespace vmx;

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
