#include "piattaforma/vmx/utilitaarchivi.h"

#include "piattaforma/runtime.h"
#include "piattaforma/vmx/tracciato.h"
#include "piattaforma/vmx/vmx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace utilita {

namespace {

const QString kEstensione = QStringLiteral(".isd");
const QString kChiavePrimaria = QStringLiteral("sqlite_autoindex_dati_1");
// Past a damaged stretch of the table, rowids are tried one by one up to this many before the
// search jumps to the next rowid an index knows.
constexpr int kSondeMassime = 20000;

SpecDelCatalogo gCatalogo;

// ---- connections and statements --------------------------------------------------------

struct Connessione {
    sqlite3* db = nullptr;
    Connessione() = default;
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    ~Connessione() { chiudi(); }
    void chiudi()
    {
        if (db) sqlite3_close(db);
        db = nullptr;
    }
};

class Istruzione {
public:
    Istruzione(sqlite3* db, const QString& sql)
    {
        const QByteArray t = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, t.constData(), int(t.size()), &m_s, nullptr);
    }
    ~Istruzione() { sqlite3_finalize(m_s); }
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    bool pronta() const { return m_s != nullptr; }
    int rcPreparazione() const { return m_rc; }
    sqlite3_stmt* s() const { return m_s; }
    int passo() { return m_s ? sqlite3_step(m_s) : m_rc; }
    void azzera() { sqlite3_reset(m_s); }
    void lega(int pos, qint64 v) { sqlite3_bind_int64(m_s, pos, v); }
    void lega(int pos, const QString& v)
    {
        const QByteArray t = v.toUtf8();
        sqlite3_bind_text(m_s, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    qint64 intero(int col) const { return sqlite3_column_int64(m_s, col); }
    QString testo(int col) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_s, col));
        return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(m_s, col));
    }
    bool nullo(int col) const { return sqlite3_column_type(m_s, col) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_s = nullptr;
    int m_rc = SQLITE_OK;
};

int esegui(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) & 0xff;
}

// The code of a SQLite failure while working on an archive.
int codiceDa(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OCCUPATO;
    case SQLITE_CORRUPT:
        return RECORD_DANNEGGIATI;
    case SQLITE_NOTADB:
        return ESTRANEO;
    default:
        return vmx::CodiceSqlite(rc);
    }
}

QString percorsoFile(const QString& nome)
{
    return nome.endsWith(kEstensione) ? nome : nome + kEstensione;
}

QString senzaEstensione(const QString& percorso)
{
    return percorso.left(percorso.size() - kEstensione.size());
}

// ---- report ------------------------------------------------------------------------------

class Rapporto {
public:
    explicit Rapporto(const QString& percorso)
        : m_nome(pulito(QFileInfo(percorso).fileName()))
    {
    }
    void voce(const QString& testo) { m_voci << m_nome + QStringLiteral(": ") + pulito(testo); }
    void gruppo(const QString& testo, int gruppo)
    {
        voce(testo + QStringLiteral(" Grp=") + QString::number(gruppo));
    }
    void aggiungi(const Rapporto& altro) { m_voci << altro.m_voci; }
    QString testo() const
    {
        QString t;
        for (const QString& v : m_voci) t += v + QLatin1Char(',');
        return t;
    }

private:
    // A comma ends an item: none may stand inside one.
    static QString pulito(QString t) { return t.replace(QLatin1Char(','), QLatin1Char(' ')); }
    QString m_nome;
    QStringList m_voci;
};

// True when the archive (a path without its extension) is open here or elsewhere, or nobody can
// tell: then the report says why.
bool inUso(const QString& nome, Rapporto& rapporto)
{
    QString ignoto;
    const bool inUso = vmx::InUsoAltrove(nome, &ignoto) || vmx::ApertoQui(nome);
    if (!ignoto.isEmpty()) rapporto.voce(ignoto);
    return inUso;
}

QString testoEsito(int codice)
{
    switch (codice) {
    case SANO:
        return QStringLiteral("archivio corretto");
    case MANCANTE:
        return QStringLiteral("archivio mancante o non apribile");
    case ESTRANEO:
        return QStringLiteral("il file non è un archivio");
    case OCCUPATO:
        return QStringLiteral("archivio occupato");
    case GRUPPO_ASSENTE:
        return QStringLiteral("gruppo inesistente");
    case IN_USO:
        return QStringLiteral("archivio in uso");
    case RECORD_DANNEGGIATI:
        return QStringLiteral("record danneggiati");
    case ALTRO_TIPO:
        return QStringLiteral("non è del tipo che il suo nome indica");
    default:
        return QStringLiteral("errore ") + QString::number(codice);
    }
}

// ---- opening -----------------------------------------------------------------------------

// The database header through SQLite's own descriptor, before anything reads the file: a file
// in WAL mode would otherwise get its side files.
bool intestazione(sqlite3* db, unsigned char (&b)[100])
{
    std::memset(b, 0, sizeof b);
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || !f->pMethods)
        return false;
    const int rc = f->pMethods->xRead(f, b, sizeof b, 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
}

// 0: an SQLite database in rollback-journal mode; 1: not one; 2: cannot tell yet.
int esameIntestazione(sqlite3* db)
{
    unsigned char b[100];
    if (!intestazione(db, b)) return 2;
    if (std::memcmp(b, "SQLite format 3", 16) != 0) return 1;
    return b[18] == 2 || b[19] == 2 ? 1 : 0;
}

bool haTabella(sqlite3* db, const char* nome)
{
    Istruzione s(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1"));
    s.lega(1, QString::fromLatin1(nome));
    return s.passo() == SQLITE_ROW;
}

// Opens an archive file read-write, so that a journal left by a crash is rolled back, and
// checks that it is one of ours. Never creates the file.
int apri(const QString& percorso, Connessione& c)
{
    struct stat st { };
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return MANCANTE;
    const QByteArray p = QFile::encodeName(percorso);
    if (sqlite3_open_v2(p.constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const int errore = errno;
        c.chiudi();
        return errore == EMFILE || errore == ENFILE ? int(vmx::TROPPI_FILE) : int(MANCANTE);
    }
    // A damaged header may still be mended by the journal beside it.
    const int prima = esameIntestazione(c.db);
    if (prima == 1 && !vmx::GiornaleDaRiprendere(percorso)) return ESTRANEO;
    vmx::ImpostaConnessione(c.db);
    const int rc = esegui(c.db, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (rc != SQLITE_OK) return codiceDa(rc);
    if (esameIntestazione(c.db) != 0) return ESTRANEO;
    if (!haTabella(c.db, "dati") || !haTabella(c.db, "meta")) return ESTRANEO;
    return SANO;
}

// The create spec and key length stored in the file; false when unreadable.
bool specArchiviata(sqlite3* db, QString& testo, int& lunghezza, vmx::Spec& spec)
{
    Istruzione s(db, QStringLiteral("SELECT spec,lunghezza FROM meta"));
    if (s.passo() != SQLITE_ROW) return false;
    testo = s.testo(0);
    lunghezza = int(s.intero(1));
    return vmx::AnalizzaSpec(testo, spec) && lunghezza > 0;
}

// What the create spec and key length stored in the file make of it, against those of the
// archive it should be; `letta` gets the stored spec.
enum class Tipo { Illeggibile, Altro, Giusto };
Tipo tipoArchivio(sqlite3* db, const QString& spec, int lunghezzaChiave, vmx::Spec& letta)
{
    QString testo;
    int lunghezza = 0;
    if (!specArchiviata(db, testo, lunghezza, letta)) return Tipo::Illeggibile;
    return testo == spec && lunghezza == lunghezzaChiave ? Tipo::Giusto : Tipo::Altro;
}

// True when the catalogue gives the file's name another archive than the one the file keeps.
bool diAltroTipo(sqlite3* db, const QString& percorso)
{
    QString spec;
    int lunghezza = 0;
    if (!gCatalogo || !gCatalogo(QFileInfo(percorso).completeBaseName(), spec, lunghezza))
        return false;
    vmx::Spec letta;
    return tipoArchivio(db, spec, lunghezza, letta) == Tipo::Altro;
}

// True when the table's columns are those the spec asks for, in its order.
bool tracciatoCorretto(sqlite3* db, const vmx::Spec& spec)
{
    QStringList attese { QStringLiteral("seq INTEGER"), QStringLiteral("chiave TEXT"),
        QStringLiteral("chiavet TEXT") };
    for (const vmx::ColonnaTracciato& c : vmx::ColonneTracciato(spec))
        attese << c.nome + QLatin1Char(' ') + c.tipo;
    QStringList presenti;
    Istruzione ti(db, QStringLiteral("SELECT name,type FROM pragma_table_info('dati')"));
    while (ti.passo() == SQLITE_ROW) presenti << ti.testo(0) + QLatin1Char(' ') + ti.testo(1);
    return presenti == attese;
}

// ---- structure -----------------------------------------------------------------------------

struct Oggetto {
    QString nome;
    QString tipo;
    qint64 radice = 0;
    QString sql;
    QString tabella;
};

QList<Oggetto> oggetti(sqlite3* db)
{
    QList<Oggetto> out { { QStringLiteral("sqlite_schema"), QStringLiteral("table"), 1, {}, {} } };
    Istruzione s(db, QStringLiteral("SELECT name,type,rootpage,sql,tbl_name FROM sqlite_schema"));
    while (s.passo() == SQLITE_ROW)
        out.append({ s.testo(0), s.testo(1), s.intero(2), s.testo(3), s.testo(4) });
    return out;
}

QList<Oggetto> indiciDati(const QList<Oggetto>& tutti)
{
    QList<Oggetto> out;
    for (const Oggetto& o : tutti)
        if (o.tipo == QLatin1String("index") && o.tabella == QLatin1String("dati")) out.append(o);
    return out;
}

// The b-trees whose pages are damaged, found by walking each one with dbstat; `pagine` gets
// the tree each page belongs to.
QSet<QString> alberiDanneggiati(
    sqlite3* db, const QList<Oggetto>& tutti, QHash<qint64, QString>* pagine = nullptr)
{
    QSet<QString> danneggiati;
    Istruzione s(db, QStringLiteral("SELECT pageno,pagetype FROM dbstat WHERE name=?1"));
    for (const Oggetto& o : tutti) {
        if (o.radice <= 0) continue;
        s.azzera();
        s.lega(1, o.nome);
        int rc;
        while ((rc = s.passo()) == SQLITE_ROW) {
            if (s.testo(1) == QLatin1String("corrupted")) danneggiati.insert(o.nome);
            if (pagine) pagine->insert(s.intero(0), o.nome);
        }
        if (rc != SQLITE_DONE) danneggiati.insert(o.nome);
    }
    return danneggiati;
}

// Runs an integrity pragma. The messages, split into lines; nullopt when the check itself
// fails on a damaged page.
std::optional<QStringList> controllo(sqlite3* db, const QString& pragma)
{
    Istruzione s(db, pragma);
    QStringList righe;
    int rc;
    while ((rc = s.passo()) == SQLITE_ROW) {
        for (const QString& r : s.testo(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (r != QLatin1String("ok") && !r.startsWith(QLatin1String("***"))) righe << r;
        }
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return righe;
}

// A page that belongs nowhere: a leak, not a damage.
bool inutilizzata(const QString& messaggio)
{
    return messaggio.contains(QLatin1String("is never used"));
}
const QString kInutilizzate = QStringLiteral(" inutilizzate");

// The trees a message of the integrity check names, directly or through a page; none when it
// cannot be traced.
QSet<QString> alberiDelMessaggio(
    const QString& messaggio, const QList<Oggetto>& tutti, const QHash<qint64, QString>& pagine)
{
    QSet<QString> out;
    if (inutilizzata(messaggio)) return { kInutilizzate };
    static const QRegularExpression indice(QStringLiteral("index (\\S+)"));
    static const QRegularExpression albero(QStringLiteral("Tree (\\d+)"));
    static const QRegularExpression pagina(QStringLiteral("[Pp]age (\\d+)"));
    static const QRegularExpression tabella(QStringLiteral("value in (\\w+)\\."));
    if (const auto m = indice.match(messaggio); m.hasMatch()) out.insert(m.captured(1));
    if (const auto m = tabella.match(messaggio); m.hasMatch()) out.insert(m.captured(1));
    if (const auto m = albero.match(messaggio); m.hasMatch()) {
        for (const Oggetto& o : tutti)
            if (o.radice == m.captured(1).toLongLong()) out.insert(o.nome);
    } else {
        auto it = pagina.globalMatch(messaggio);
        while (it.hasNext()) {
            const qint64 p = it.next().captured(1).toLongLong();
            if (pagine.contains(p)) out.insert(pagine.value(p));
        }
    }
    return out;
}

// ---- diagnosis -----------------------------------------------------------------------------

// The field number of an index of ours on an indexed field of the spec; 0 otherwise.
int campoDellIndice(const QString& nome, const vmx::Spec* spec)
{
    static const QRegularExpression forma(QStringLiteral("^ix([1-9]\\d*)$"));
    const auto m = forma.match(nome);
    if (!m.hasMatch() || !spec) return 0;
    const int n = m.captured(1).toInt();
    return n <= spec->campi.size() && spec->campi[n - 1].lunghezzaIndice > 0 ? n : 0;
}

QString normalizzaSql(QString sql)
{
    return sql.simplified();
}

// The value of field `c` in column `col`, as the record manager reads it.
QVariant valoreCampo(sqlite3_stmt* s, int col, const vmx::CampoSpec& c)
{
    if (c.tipo == QLatin1Char('$')) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(s, col));
    }
    if (c.tipo == QLatin1Char('#')) return sqlite3_column_double(s, col);
    if (c.tipo == QLatin1Char('%')) return QVariant::fromValue(qint16(sqlite3_column_int(s, col)));
    return QVariant::fromValue(qint32(sqlite3_column_int(s, col)));
}

// The primary key as a field: the key as given, compared at the key's length.
vmx::CampoSpec campoChiave(int lunghezzaChiave)
{
    return { QLatin1Char('$'), lunghezzaChiave, 1, 0 };
}

// What a write stores in the column an index orders by, for the field `c` in column `col` (the
// key as given for the primary key): null when the record is in no index.
QString valoreDerivato(sqlite3_stmt* s, int col, const vmx::CampoSpec& c, bool primaria)
{
    const QString v = vmx::ValoreIndicizzato(valoreCampo(s, col, c), c.lunghezzaIndice);
    // A blank primary key is still a key.
    return primaria && v.isNull() ? QString(c.lunghezzaIndice, QLatin1Char(' ')) : v;
}

// A record whose stored value of an index is not the one a write gives its field, and that value
// (null: the record is in no index).
struct ValoreErrato {
    qint64 seq;
    QString valore;
};

struct Confronto {
    QList<ValoreErrato> errati;
    bool chiaviRipetute = false; // two records whose own keys are one key
};

// The column the index of field `f` orders by: the primary key's for 0.
QString colonnaOrdine(int f)
{
    return f == 0 ? QStringLiteral("chiave") : vmx::colonnaIndice(f);
}

// The records whose stored value of the index of field `f` (1-based; 0 the primary key, whose
// field is the key as given) is wrong: written outside the record manager, they stand out of
// their place and a walk along the index would read records again or skip some. nullopt when the
// table cannot be read.
std::optional<Confronto> valoriErrati(
    sqlite3* db, const vmx::Spec& spec, int lunghezzaChiave, int f)
{
    const vmx::CampoSpec chiave = campoChiave(lunghezzaChiave);
    const vmx::CampoSpec& c = f == 0 ? chiave : spec.campi[f - 1];
    Istruzione s(db,
        QStringLiteral("SELECT seq,%1,%2 FROM dati NOT INDEXED")
            .arg(f == 0 ? QStringLiteral("chiavet") : vmx::colonna(f - 1), colonnaOrdine(f)));
    Confronto out;
    QSet<QString> chiavi;
    int rc;
    while ((rc = s.passo()) == SQLITE_ROW) {
        const QString atteso = valoreDerivato(s.s(), 1, c, f == 0);
        const bool giusto = atteso.isNull()
            ? s.nullo(2)
            : sqlite3_column_type(s.s(), 2) == SQLITE_TEXT && s.testo(2) == atteso;
        if (!giusto) out.errati.append({ s.intero(0), atteso });
        if (f == 0) {
            const qsizetype prima = chiavi.size();
            chiavi.insert(atteso);
            out.chiaviRipetute = out.chiaviRipetute || chiavi.size() == prima;
        }
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return out;
}

// Writes again the stored values of the indexes of `campi` (0: the primary key) that are not
// their fields', whatever their places: swapped, rotated or moved. SQLITE_CONSTRAINT when two
// records would then share a primary key.
int correggiValori(sqlite3* db, const vmx::Spec& spec, int lunghezzaChiave, const QList<int>& campi)
{
    for (const int f : campi) {
        const std::optional<Confronto> confronto = valoriErrati(db, spec, lunghezzaChiave, f);
        if (!confronto) return SQLITE_CORRUPT;
        if (confronto->chiaviRipetute) return SQLITE_CONSTRAINT;
        Istruzione scrivi(
            db, QStringLiteral("UPDATE dati SET %1=?1 WHERE seq=?2").arg(colonnaOrdine(f)));
        const auto scrivere = [&](const ValoreErrato& e, const QString& valore) {
            scrivi.azzera();
            if (valore.isNull())
                sqlite3_bind_null(scrivi.s(), 1);
            else
                scrivi.lega(1, valore);
            scrivi.lega(2, e.seq);
            return scrivi.passo();
        };
        // The primary key is unique at every step: the wrong keys first make room, each taking a
        // value longer than any key, so that none stands on a key another record is given back.
        if (f == 0) {
            for (const ValoreErrato& e : confronto->errati) {
                const int rc = scrivere(
                    e, QString(lunghezzaChiave, QLatin1Char('\x01')) + QString::number(e.seq));
                if (rc != SQLITE_DONE) return rc;
            }
        }
        for (const ValoreErrato& e : confronto->errati) {
            const int rc = scrivere(e, e.valore);
            if (rc != SQLITE_DONE) return rc;
        }
    }
    return SQLITE_OK;
}

struct Diagnosi {
    QString cause0; // the first fault of group 0
    bool record = false; // group 0 needs the records copied again (code 3)
    QMap<int, QString> indici; // group n -> its fault
};

void segnala0(Diagnosi& d, const QString& causa, bool record)
{
    if (d.cause0.isEmpty()) d.cause0 = causa;
    d.record = d.record || record;
}

void diagnostica(sqlite3* db, Diagnosi& d)
{
    QString testoSpec;
    int lunghezza = 0;
    vmx::Spec spec;
    const bool conSpec = specArchiviata(db, testoSpec, lunghezza, spec);
    if (!conSpec) segnala0(d, QStringLiteral("tracciato illeggibile"), true);
    const vmx::Spec* s = conSpec ? &spec : nullptr;

    const QList<Oggetto> tutti = oggetti(db);
    QHash<qint64, QString> pagine;
    QSet<QString> danni = alberiDanneggiati(db, tutti, &pagine);
    bool nonTracciato = false;
    const auto traccia = [&](const std::optional<QStringList>& messaggi) {
        if (!messaggi) {
            nonTracciato = danni.isEmpty();
            return;
        }
        for (const QString& m : *messaggi) {
            const QSet<QString> alberi = alberiDelMessaggio(m, tutti, pagine);
            if (alberi.isEmpty()) nonTracciato = true;
            danni.unite(alberi);
        }
    };
    traccia(controllo(db, QStringLiteral("PRAGMA quick_check")));
    // Whether every index holds exactly the table's rows is worth asking of sound pages only.
    if (danni.isEmpty() && !nonTracciato)
        traccia(controllo(db, QStringLiteral("PRAGMA integrity_check")));
    if (nonTracciato) danni.insert(QStringLiteral("dati"));

    for (const QString& nome : std::as_const(danni)) {
        if (nome == kInutilizzate) {
            segnala0(d, QStringLiteral("pagine non utilizzate"), false);
        } else if (nome == kChiavePrimaria) {
            segnala0(d, QStringLiteral("indice della chiave danneggiato"), true);
        } else if (const int n = campoDellIndice(nome, s)) {
            d.indici.insert(n, QStringLiteral("indice del campo %1 danneggiato").arg(n));
        } else if (!nome.startsWith(QLatin1String("ix"))) {
            segnala0(d, QStringLiteral("record danneggiati"), true);
        }
    }
    // The record-damage fault comes first whatever order the set gave.
    if (danni.contains(QStringLiteral("dati")) || danni.contains(QStringLiteral("meta"))
        || danni.contains(QStringLiteral("sqlite_schema"))
        || danni.contains(QStringLiteral("sqlite_sequence")))
        d.cause0 = QStringLiteral("record danneggiati");

    if (conSpec) {
        if (!tracciatoCorretto(db, spec))
            segnala0(d, QStringLiteral("tracciato dei record errato"), true);

        QHash<int, QString> sqlPresente;
        for (const Oggetto& o : indiciDati(tutti)) {
            if (o.nome == kChiavePrimaria) continue;
            if (const int n = campoDellIndice(o.nome, s))
                sqlPresente.insert(n, o.sql);
            else
                segnala0(d, QStringLiteral("indice estraneo"), false);
        }
        for (int f = 1; f <= spec.campi.size(); ++f) {
            if (spec.campi[f - 1].lunghezzaIndice == 0 || d.indici.contains(f)) continue;
            if (!sqlPresente.contains(f))
                d.indici.insert(f, QStringLiteral("indice del campo %1 mancante").arg(f));
            else if (normalizzaSql(sqlPresente.value(f)) != normalizzaSql(vmx::SqlIndice(f)))
                d.indici.insert(f, QStringLiteral("indice del campo %1 errato").arg(f));
        }
        for (int f = 0; !d.record && f <= spec.campi.size(); ++f) {
            if (f > 0 && (spec.campi[f - 1].lunghezzaIndice == 0 || d.indici.contains(f))) continue;
            const std::optional<Confronto> confronto = valoriErrati(db, spec, lunghezza, f);
            if (!confronto)
                segnala0(d, QStringLiteral("record danneggiati"), true);
            else if (confronto->chiaviRipetute)
                // Only a copy of the records can leave one of them out.
                segnala0(d, QStringLiteral("record con la stessa chiave"), true);
            else if (confronto->errati.isEmpty())
                continue;
            else if (f == 0)
                segnala0(
                    d, QStringLiteral("chiavi registrate diverse dalle chiavi dei record"), false);
            else
                d.indici.insert(
                    f, QStringLiteral("valori dell'indice del campo %1 diversi dal campo").arg(f));
        }
    }

    if (!d.record) {
        Istruzione vuote(db,
            QStringLiteral("SELECT count(*) FROM dati NOT INDEXED WHERE chiave IS NULL OR "
                           "chiave='' OR chiavet IS NULL"));
        Istruzione doppie(db,
            QStringLiteral("SELECT count(*) FROM (SELECT chiave FROM dati NOT INDEXED GROUP BY "
                           "chiave HAVING count(*)>1)"));
        for (Istruzione* q : { &vuote, &doppie }) {
            const int rc = q->passo();
            if (rc != SQLITE_ROW)
                segnala0(d, QStringLiteral("record danneggiati"), true);
            else if (q->intero(0) > 0)
                segnala0(d, QStringLiteral("chiavi vuote o ripetute"), true);
        }
    }
}

// ---- rebuilding indexes -----------------------------------------------------------------

// What to drop and which fields' indexes to create.
struct Indici {
    QStringList togli;
    QList<int> crea;
};

// Drops the indexes, writes again the stored values of the indexes of `valori` (fields of
// `spec`, 0 the primary key) that are not their fields', creates the spec's indexes, then, with
// `reindex`, rebuilds every index of the table, in one transaction. An index whose pages are
// damaged cannot be dropped: then the indexes of `forzati` leave the schema instead, are created
// again, and a VACUUM gives their old pages back.
int ricreaIndici(sqlite3* db, const vmx::Spec& spec, int lunghezzaChiave, const QList<int>& valori,
    const Indici& normali, const Indici& forzati, bool reindex)
{
    const auto prova = [&](bool forzato) -> int {
        int rc = esegui(db, QStringLiteral("BEGIN IMMEDIATE"));
        if (rc != SQLITE_OK) return rc;
        const Indici& scelti = forzato ? forzati : normali;
        if (forzato) {
            esegui(db, QStringLiteral("PRAGMA writable_schema=ON"));
            Istruzione via(
                db, QStringLiteral("DELETE FROM sqlite_schema WHERE type='index' AND name=?1"));
            for (const QString& nome : scelti.togli) {
                via.azzera();
                via.lega(1, nome);
                rc = via.passo();
                if (rc != SQLITE_DONE) break;
            }
            esegui(db, QStringLiteral("PRAGMA writable_schema=RESET"));
            rc = rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
        } else {
            for (const QString& nome : scelti.togli) {
                rc = esegui(db, QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(nome));
                if (rc != SQLITE_OK) break;
            }
        }
        if (rc == SQLITE_OK) rc = correggiValori(db, spec, lunghezzaChiave, valori);
        for (int i = 0; rc == SQLITE_OK && i < scelti.crea.size(); ++i)
            rc = esegui(db, vmx::SqlIndice(scelti.crea[i]));
        if (rc == SQLITE_OK && reindex) rc = esegui(db, QStringLiteral("REINDEX dati"));
        if (rc == SQLITE_OK) rc = esegui(db, QStringLiteral("COMMIT"));
        if (rc != SQLITE_OK) esegui(db, QStringLiteral("ROLLBACK"));
        return rc;
    };
    int rc = prova(false) & 0xff;
    if (rc == SQLITE_CORRUPT) {
        rc = prova(true) & 0xff;
        if (rc == SQLITE_OK) rc = esegui(db, QStringLiteral("VACUUM"));
    }
    // Records that would share a primary key are for a copy of the records to sort out.
    if (rc == SQLITE_CONSTRAINT) return RECORD_DANNEGGIATI;
    return rc == SQLITE_OK ? SANO : codiceDa(rc);
}

// ---- salvage -------------------------------------------------------------------------------

// The folder that keeps one repair's damaged file with its journal, named after the file and
// the moment.
QString cartellaConservazione(const QString& percorso)
{
    const QFileInfo fi(percorso);
    const QString base = CartellaDanneggiati(fi.absolutePath() + QLatin1Char('/'))
        + fi.completeBaseName() + QLatin1Char('-')
        + orologio::Adesso().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString cartella = base;
    for (int n = 2; QFileInfo::exists(cartella); ++n)
        cartella = base + QLatin1Char('-') + QString::number(n);
    return cartella + QLatin1Char('/');
}

// A column of the fresh table that the record's own fields determine: the primary key from the
// key as given, an index's value from its field.
struct Derivata {
    int colonna;
    int campo; // the column it comes from
    vmx::CampoSpec spec;
    bool primaria;
};

struct Copia {
    sqlite3* vecchio;
    sqlite3* nuovo;
    QStringList colonne; // of the fresh table, seq first
    QList<Derivata> derivate;
    bool perso = false;
    int errore = SQLITE_OK; // a failure that stops the salvage
    QSet<qint64> copiati;
};

// The columns of the fresh table the copy computes again rather than takes as stored.
QList<Derivata> colonneDerivate(const QStringList& colonne, const vmx::Spec& spec, int lunghezza)
{
    QList<Derivata> out { { int(colonne.indexOf(QStringLiteral("chiave"))),
        int(colonne.indexOf(QStringLiteral("chiavet"))), campoChiave(lunghezza), true } };
    for (int f = 1; f <= spec.campi.size(); ++f) {
        if (spec.campi[f - 1].lunghezzaIndice > 0)
            out.append({ int(colonne.indexOf(vmx::colonnaIndice(f))),
                int(colonne.indexOf(vmx::colonna(f - 1))), spec.campi[f - 1], false });
    }
    return out;
}

// Inserts the row the statement stands on, its keys and index values as its fields give them; a
// row the fresh table refuses (a key another record took) counts as lost.
void inserisci(Copia& c, Istruzione& da, Istruzione& in)
{
    in.azzera();
    for (int i = 0; i < c.colonne.size(); ++i)
        sqlite3_bind_value(in.s(), i + 1, sqlite3_column_value(da.s(), i));
    for (const Derivata& d : std::as_const(c.derivate)) {
        const QString v = valoreDerivato(da.s(), d.campo, d.spec, d.primaria);
        if (v.isNull())
            sqlite3_bind_null(in.s(), d.colonna + 1);
        else
            in.lega(d.colonna + 1, v);
    }
    const int rc = in.passo();
    if (rc == SQLITE_CONSTRAINT) {
        c.perso = true;
    } else if (rc != SQLITE_DONE) {
        c.errore = rc;
    } else {
        c.copiati.insert(da.intero(0));
    }
}

// The rowids the table's indexes know: past a damaged page they say which records remain.
QList<qint64> rowidNoti(sqlite3* db, const QList<Oggetto>& indici)
{
    QSet<qint64> noti;
    for (const Oggetto& o : indici) {
        const QString colonna = o.nome == kChiavePrimaria ? QStringLiteral("chiave")
                                                          : QStringLiteral("k") + o.nome.mid(2);
        Istruzione s(db,
            QStringLiteral("SELECT seq FROM dati INDEXED BY \"%1\" WHERE \"%2\" IS NOT NULL")
                .arg(o.nome, colonna));
        while (s.pronta() && s.passo() == SQLITE_ROW) noti.insert(s.intero(0));
    }
    QList<qint64> out(noti.begin(), noti.end());
    std::sort(out.begin(), out.end());
    return out;
}

void copiaRecord(Copia& c, const QStringList& colonneVecchie, const QList<Oggetto>& indici)
{
    QStringList scelte;
    for (const QString& col : std::as_const(c.colonne)) {
        if (colonneVecchie.contains(col)) {
            scelte << QLatin1Char('"') + col + QLatin1Char('"');
        } else {
            scelte << QStringLiteral("NULL");
            c.perso = true;
        }
    }
    const QString elenco = scelte.join(QLatin1Char(','));
    Istruzione avanti(
        c.vecchio, QStringLiteral("SELECT %1 FROM dati WHERE seq>=?1 ORDER BY seq").arg(elenco));
    Istruzione uno(c.vecchio, QStringLiteral("SELECT %1 FROM dati WHERE seq=?1").arg(elenco));
    Istruzione sonda(
        c.vecchio, QStringLiteral("SELECT seq FROM dati WHERE seq>=?1 ORDER BY seq LIMIT 1"));
    QStringList segnaposto;
    for (int i = 1; i <= c.colonne.size(); ++i) segnaposto << QStringLiteral("?%1").arg(i);
    Istruzione in(c.nuovo,
        QStringLiteral("INSERT INTO dati(%1) VALUES(%2)")
            .arg(c.colonne.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))));
    if (!avanti.pronta() || !uno.pronta() || !sonda.pronta() || !in.pronta()) {
        c.errore = SQLITE_CORRUPT;
        return;
    }

    const QList<qint64> noti = rowidNoti(c.vecchio, indici);
    qint64 massimo = noti.isEmpty() ? 0 : noti.last();
    {
        Istruzione ultimo(c.vecchio, QStringLiteral("SELECT max(seq) FROM dati"));
        if (ultimo.passo() == SQLITE_ROW) massimo = std::max(massimo, ultimo.intero(0));
        Istruzione sequenza(
            c.vecchio, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='dati'"));
        if (sequenza.passo() == SQLITE_ROW) massimo = std::max(massimo, sequenza.intero(0));
    }

    // Rowid order; a damaged stretch is stepped over by looking for the first rowid past it.
    qint64 da = LLONG_MIN;
    for (;;) {
        avanti.azzera();
        avanti.lega(1, da);
        int rc;
        while ((rc = avanti.passo()) == SQLITE_ROW && c.errore == SQLITE_OK) {
            inserisci(c, avanti, in);
            da = avanti.intero(0) + 1;
        }
        if (c.errore != SQLITE_OK || rc == SQLITE_DONE) break;
        if ((rc & 0xff) != SQLITE_CORRUPT) {
            c.errore = rc;
            break;
        }
        c.perso = true;
        std::optional<qint64> ripresa;
        qint64 candidato = da == LLONG_MIN ? 1 : da;
        int sonde = 0;
        while (!ripresa && candidato <= massimo) {
            sonda.azzera();
            sonda.lega(1, candidato);
            const int r = sonda.passo();
            if (r == SQLITE_ROW) {
                ripresa = sonda.intero(0);
            } else if (r == SQLITE_DONE) {
                break;
            } else if (++sonde < kSondeMassime) {
                ++candidato;
            } else {
                const auto it = std::upper_bound(noti.begin(), noti.end(), candidato);
                if (it == noti.end()) break;
                candidato = *it;
                sonde = 0;
            }
        }
        if (!ripresa) break;
        da = *ripresa;
    }
    avanti.azzera();
    if (c.errore != SQLITE_OK) return;

    // Records an index knows that the walk did not reach.
    for (const qint64 seq : noti) {
        if (c.copiati.contains(seq)) continue;
        uno.azzera();
        uno.lega(1, seq);
        const int rc = uno.passo();
        if (rc == SQLITE_ROW)
            inserisci(c, uno, in);
        else
            c.perso = true;
        if (c.errore != SQLITE_OK) return;
    }

    // New records keep coming after every one ever written.
    Istruzione seq(
        c.nuovo, QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,?1) WHERE name='dati'"));
    seq.lega(1, massimo);
    int rc = seq.passo();
    if (rc == SQLITE_DONE && sqlite3_changes(c.nuovo) == 0) {
        Istruzione nuovaSeq(
            c.nuovo, QStringLiteral("INSERT INTO sqlite_sequence(name,seq) VALUES('dati',?1)"));
        nuovaSeq.lega(1, massimo);
        rc = nuovaSeq.passo();
    }
    if (rc != SQLITE_DONE) c.errore = rc;
}

bool spostaFile(const QString& da, const QString& a)
{
    return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

int codiceFile(int errore)
{
    return errore == ENOSPC ? vmx::DISCO_PIENO : vmx::ERRORE_DISCO;
}

int salva(const QString& percorso, Rapporto& rapporto)
{
    Connessione vecchio;
    if (const int c = apri(percorso, vecchio)) return c;
    // No other connection writes while the records are copied.
    if (const int rc = esegui(vecchio.db, QStringLiteral("BEGIN IMMEDIATE")); rc != SQLITE_OK)
        return codiceDa(rc);

    QString testoSpec;
    int lunghezza = 0;
    vmx::Spec spec;
    if (!specArchiviata(vecchio.db, testoSpec, lunghezza, spec)) {
        const QString nome = QFileInfo(percorso).completeBaseName();
        if (!gCatalogo || !gCatalogo(nome, testoSpec, lunghezza)
            || !vmx::AnalizzaSpec(testoSpec, spec)) {
            rapporto.voce(QStringLiteral("tracciato illeggibile e sconosciuto"));
            return RECORD_DANNEGGIATI;
        }
    }
    QStringList colonneVecchie;
    {
        Istruzione ti(vecchio.db, QStringLiteral("SELECT name FROM pragma_table_info('dati')"));
        while (ti.passo() == SQLITE_ROW) colonneVecchie << ti.testo(0);
    }

    const QString conserva = cartellaConservazione(percorso);
    if (!QDir().mkpath(conserva)) return vmx::ERRORE_DISCO;
    const QString stem = QFileInfo(percorso).completeBaseName();
    const QString nuovoNome = conserva + stem + QStringLiteral("-nuovo");
    const QString nuovoFile = nuovoNome + kEstensione;
    const auto annulla = [&](int codice) {
        QFile::remove(nuovoFile);
        QDir().rmdir(conserva);
        QDir().rmdir(CartellaDanneggiati(QFileInfo(percorso).absolutePath() + QLatin1Char('/')));
        return codice;
    };
    if (const int c = VmxCreate(nuovoNome, lunghezza, 0, 0, 0, testoSpec)) return annulla(c);

    Copia copia { vecchio.db, nullptr, {}, {}, false, SQLITE_OK, {} };
    {
        Connessione nuovo;
        const QByteArray p = QFile::encodeName(nuovoFile);
        if (sqlite3_open_v2(p.constData(), &nuovo.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return annulla(vmx::ERRORE_DISCO);
        vmx::ImpostaConnessione(nuovo.db);
        copia.nuovo = nuovo.db;
        copia.colonne << QStringLiteral("seq") << QStringLiteral("chiave")
                      << QStringLiteral("chiavet");
        for (const vmx::ColonnaTracciato& c : vmx::ColonneTracciato(spec)) copia.colonne << c.nome;
        copia.derivate = colonneDerivate(copia.colonne, spec, lunghezza);
        int rc = esegui(nuovo.db, QStringLiteral("BEGIN"));
        if (rc == SQLITE_OK) {
            copiaRecord(copia, colonneVecchie, indiciDati(oggetti(vecchio.db)));
            rc = copia.errore;
        }
        if (rc == SQLITE_OK) rc = esegui(nuovo.db, QStringLiteral("COMMIT"));
        if (rc != SQLITE_OK) {
            esegui(nuovo.db, QStringLiteral("ROLLBACK"));
            nuovo.chiudi();
            return annulla(codiceDa(rc));
        }
    }

    if (inUso(senzaEstensione(percorso), rapporto)) return annulla(IN_USO);
    vecchio.chiudi();

    // The damaged file goes aside with its journal, the fresh one takes its name at once.
    const QString conservato = conserva + QFileInfo(percorso).fileName();
    const QString giornale = percorso + QStringLiteral("-journal");
    if (QFileInfo::exists(giornale)
        && !spostaFile(giornale, conservato + QStringLiteral("-journal")))
        return annulla(codiceFile(errno));
    const QByteArray da = QFile::encodeName(percorso);
    if (::link(da.constData(), QFile::encodeName(conservato).constData()) != 0) {
        const int errore = errno;
        spostaFile(conservato + QStringLiteral("-journal"), giornale);
        return annulla(codiceFile(errore));
    }
    if (!spostaFile(nuovoFile, percorso)) {
        const int errore = errno;
        QFile::remove(conservato);
        spostaFile(conservato + QStringLiteral("-journal"), giornale);
        return annulla(codiceFile(errore));
    }
    rapporto.voce(QStringLiteral("originale conservato in ")
        + QDir(QFileInfo(percorso).absolutePath()).relativeFilePath(conserva));
    return copia.perso ? RIPARATO_CON_PERDITE : SANO;
}

// Opens an archive file for a rebuild, reading the create spec and key length stored in it.
int apriConSpec(const QString& percorso, Connessione& c, vmx::Spec& spec, int& lunghezza)
{
    QString testo;
    const int codice = apri(percorso, c);
    if (codice != SANO) return codice;
    return specArchiviata(c.db, testo, lunghezza, spec) ? SANO : int(RECORD_DANNEGGIATI);
}

// Verifies the file as VTVal does, adding an item for each fault found; nothing when sound.
int verificaFile(const QString& percorso, Rapporto& rapporto)
{
    Connessione c;
    int codice = apri(percorso, c);
    // One read transaction, so that every check sees the same file.
    if (codice == SANO) {
        const int rc = esegui(c.db, QStringLiteral("BEGIN"));
        if (rc != SQLITE_OK) codice = codiceDa(rc);
    }
    if (codice == SANO) {
        // No repair makes a file the archive its name stands for: another's is not looked into.
        if (diAltroTipo(c.db, percorso)) {
            esegui(c.db, QStringLiteral("COMMIT"));
            rapporto.voce(testoEsito(ALTRO_TIPO));
            return ALTRO_TIPO;
        }
        Diagnosi d;
        diagnostica(c.db, d);
        esegui(c.db, QStringLiteral("COMMIT"));
        if (!d.cause0.isEmpty()) rapporto.gruppo(d.cause0, 0);
        for (auto it = d.indici.cbegin(); it != d.indici.cend(); ++it)
            rapporto.gruppo(it.value(), it.key());
        return d.record                                  ? RECORD_DANNEGGIATI
            : !d.cause0.isEmpty() || !d.indici.isEmpty() ? INDICI_DANNEGGIATI
                                                         : SANO;
    }
    if (codice == RECORD_DANNEGGIATI)
        rapporto.gruppo(testoEsito(codice), 0);
    else
        rapporto.voce(testoEsito(codice));
    return codice;
}

// The answer of a rebuild or repair whose work ended with `codice`: when the work was done, 0 (or
// the loss of records) only if a verification of the result calls the archive sound, and `fatto`
// in the report; otherwise the verification's code. A failed work keeps its code. Either way, past
// a damage, the report lists what the verification still finds.
int concludi(const QString& percorso, int codice, const QString& fatto, const QString& nonFatto,
    Rapporto& rapporto)
{
    const bool eseguito = codice == SANO || codice == RIPARATO_CON_PERDITE;
    if (!eseguito && codice != RECORD_DANNEGGIATI && codice != INDICI_DANNEGGIATI) {
        rapporto.voce(testoEsito(codice));
        return codice;
    }
    Rapporto resto(percorso);
    const int verifica = verificaFile(percorso, resto);
    if (eseguito && verifica == SANO) {
        rapporto.voce(fatto);
        return codice;
    }
    rapporto.voce(eseguito ? QStringLiteral("archivio ancora danneggiato") : nonFatto);
    rapporto.aggiungi(resto);
    return eseguito ? verifica : codice;
}

} // namespace

SpecDelCatalogo ImpostaCatalogo(SpecDelCatalogo catalogo)
{
    std::swap(gCatalogo, catalogo);
    return catalogo;
}

QString CartellaDanneggiati(const QString& cartellaDati)
{
    return cartellaDati + QStringLiteral("danneggiati/");
}

bool ArchivioConforme(const QString& file, const QString& spec, int lunghezzaChiave)
{
    Connessione c;
    if (apri(file, c) != SANO) return false;
    vmx::Spec letta;
    if (tipoArchivio(c.db, spec, lunghezzaChiave, letta) != Tipo::Giusto) return false;
    const std::optional<QStringList> difetti
        = controllo(c.db, QStringLiteral("PRAGMA quick_check"));
    return difetti && difetti->isEmpty() && tracciatoCorretto(c.db, letta);
}

bool Integro(const QString& file)
{
    Connessione c;
    const QByteArray p = QFile::encodeName(file);
    if (sqlite3_open_v2(p.constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return false;
    const std::optional<QStringList> difetti
        = controllo(c.db, QStringLiteral("PRAGMA quick_check"));
    return difetti && difetti->isEmpty();
}

} // namespace utilita

using namespace utilita;

int VTVal(const QString& nome, QString& report, int, qint32&)
{
    const QString percorso = percorsoFile(nome);
    Rapporto rapporto(percorso);
    const int codice = verificaFile(percorso, rapporto);
    if (codice == SANO) rapporto.voce(testoEsito(SANO));
    report = rapporto.testo();
    return codice;
}

int VTRebuild(const QString& nome, QString& report, int, qint32&, qint32&)
{
    const QString percorso = percorsoFile(nome);
    Rapporto rapporto(percorso);
    int codice;
    {
        Connessione c;
        int lunghezza = 0;
        vmx::Spec spec;
        codice = apriConSpec(percorso, c, spec, lunghezza);
        if (codice == SANO) {
            // Normally only a stray or wrong index goes; when an index's pages are damaged every
            // one is made again.
            Indici normali, forzati;
            QSet<int> buoni;
            for (const Oggetto& o : indiciDati(oggetti(c.db))) {
                if (o.nome == kChiavePrimaria) continue;
                forzati.togli << o.nome;
                const int n = campoDellIndice(o.nome, &spec);
                if (n && normalizzaSql(o.sql) == normalizzaSql(vmx::SqlIndice(n)))
                    buoni.insert(n);
                else
                    normali.togli << o.nome;
            }
            for (int f = 1; f <= spec.campi.size(); ++f) {
                if (spec.campi[f - 1].lunghezzaIndice == 0) continue;
                forzati.crea << f;
                if (!buoni.contains(f)) normali.crea << f;
            }
            codice = ricreaIndici(
                c.db, spec, lunghezza, QList<int> { 0 } + forzati.crea, normali, forzati, true);
        }
        if (codice == SANO) {
            const auto esito = controllo(c.db, QStringLiteral("PRAGMA quick_check"));
            // Pages an earlier repair left unused are given back.
            if (esito && !esito->isEmpty()
                && std::all_of(esito->begin(), esito->end(), inutilizzata)) {
                const int rc = esegui(c.db, QStringLiteral("VACUUM"));
                if (rc != SQLITE_OK) codice = codiceDa(rc);
            }
        }
    }
    codice = concludi(percorso, codice, QStringLiteral("indici ricostruiti"),
        QStringLiteral("indici non ricostruiti"), rapporto);
    report = rapporto.testo();
    return codice;
}

int VTRepair(const QString& nome, QString& report, int, qint32 gruppo)
{
    const QString percorso = percorsoFile(nome);
    Rapporto rapporto(percorso);
    const auto fine = [&](int codice) {
        codice = concludi(percorso, codice,
            codice == RIPARATO_CON_PERDITE
                ? QStringLiteral("gruppo %1 riparato con perdita di record").arg(gruppo)
                : QStringLiteral("gruppo %1 riparato").arg(gruppo),
            QStringLiteral("gruppo %1 non riparato").arg(gruppo), rapporto);
        report = rapporto.testo();
        return codice;
    };
    struct stat st { };
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return fine(MANCANTE);
    if (inUso(senzaEstensione(percorso), rapporto)) return fine(IN_USO);
    if (gruppo < 0) return fine(GRUPPO_ASSENTE);
    if (gruppo == 0) return fine(salva(percorso, rapporto));

    int codice;
    {
        Connessione c;
        int lunghezza = 0;
        vmx::Spec spec;
        codice = apriConSpec(percorso, c, spec, lunghezza);
        if (codice == SANO
            && (gruppo > spec.campi.size() || spec.campi[gruppo - 1].lunghezzaIndice == 0))
            codice = GRUPPO_ASSENTE;
        if (codice == SANO) {
            const Indici uno { { vmx::NomeIndice(gruppo) }, { gruppo } };
            codice = ricreaIndici(c.db, spec, lunghezza, { gruppo }, uno, uno, false);
        }
    }
    return fine(codice);
}
