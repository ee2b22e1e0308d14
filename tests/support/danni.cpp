/*
 * Damages archive files at the level of SQLite's pages, and puts obstacles in their place or in
 * their way. SQLite itself tells, through its dbstat table, which pages a b-tree uses, and how big
 * a page is; the connection is then closed and the bytes are overwritten with plain file writes.
 * For an index the tree is also walked from its root, to match the entries read in index order
 * with the leaf that holds them, so that a leaf can be picked by its contents. Connections last
 * for one call, except the one a Scrittura obstacle holds until it is destroyed.
 */
#include "support/danni.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

// Overwrites one page of the file, as a disk fault would leave it.
void rovinaPagina(const QString& file, qint64 pagina, qint64 dimensione, char riempimento)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1: with pages of 4096 bytes, page 3 starts at byte 8192.
    f.seek((pagina - 1) * dimensione);
    f.write(QByteArray(int(dimensione), riempimento));
}

qint64 dimensionePagina(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    qint64 dimensione = 0;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) dimensione = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return dimensione;
}

// What dbstat tells of one page; the map that holds these is keyed by the page's path from the
// root.
struct Pagina {
    qint64 numero = 0;
    bool foglia = false;
    int celle = 0;
};

// The leaves under the page at `percorso`, their values taken in order from `valori`: in an
// index b-tree each cell of an inner page is itself an entry, between its two children.
void visita(const QMap<QString, Pagina>& pagine, const QString& percorso, const QStringList& valori,
    qsizetype& prossimo, QList<FogliaIndice>& foglie)
{
    const Pagina p = pagine.value(percorso);
    if (p.foglia) {
        foglie.append({ p.numero, valori.mid(prossimo, p.celle) });
        prossimo += p.celle;
        return;
    }
    // An inner page with n cells has n+1 children. With 2 cells over three leaves of 3 entries
    // each, the leaves take values 0-2, 4-6 and 8-10, while 3 and 7 belong to the inner page and
    // are stepped over.
    for (int figlio = 0; figlio <= p.celle; ++figlio) {
        // dbstat names a child by its position in three hexadecimal digits, so child 26 of the
        // root is "/01a/".
        visita(pagine, percorso + QStringLiteral("%1/").arg(figlio, 3, 16, QLatin1Char('0')),
            valori, prossimo, foglie);
        if (figlio < p.celle) ++prossimo;
    }
}

} // namespace

int RovinaFoglia(const QString& file, const QString& albero, char riempimento)
{
    QList<std::pair<qint64, int>> foglie;
    qint64 dimensione = 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT pageno,ncell FROM dbstat WHERE name=?1 AND pagetype='leaf' ORDER BY pageno", -1, &s,
        nullptr);
    const QByteArray a = albero.toUtf8();
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW)
        foglie.append({ sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1) });
    sqlite3_finalize(s);
    dimensione = dimensionePagina(db);
    sqlite3_close(db);

    EXPECT_GE(foglie.size(), 3) << albero.toStdString();
    if (foglie.size() < 3 || dimensione <= 0) return 0;
    // The middle is taken in page number order, which need not be key order: of five leaves, the
    // third.
    const auto [pagina, celle] = foglie[foglie.size() / 2];
    rovinaPagina(file, pagina, dimensione, riempimento);
    return celle;
}

void AzzeraPagina(const QString& file, qint64 pagina)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const qint64 dimensione = dimensionePagina(db);
    sqlite3_close(db);
    ASSERT_GT(dimensione, 0) << file.toStdString();
    rovinaPagina(file, pagina, dimensione, '\0');
}

QList<FogliaIndice> FoglieIndice(const QString& file, const QString& albero)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray a = albero.toUtf8();
    QMap<QString, Pagina> pagine;
    sqlite3_stmt* s = nullptr;
    // Overflow pages carry the tail of a long entry and no entries of their own, so they would
    // only disturb the walk.
    sqlite3_prepare_v2(db,
        "SELECT path,pageno,pagetype,ncell FROM dbstat WHERE name=?1 AND pagetype!='overflow'", -1,
        &s, nullptr);
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString percorso = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        pagine.insert(percorso,
            { sqlite3_column_int64(s, 1),
                qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), "leaf") == 0,
                sqlite3_column_int(s, 3) });
    }
    sqlite3_finalize(s);
    // The index's first column, and its entries in the index's own order.
    QString colonna;
    // The name comes from the index itself and is then put into the SQL text, because a column
    // name cannot be a bound parameter.
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_info(?1) WHERE seqno=0", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW)
        colonna = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    // Rows with NULL in the column are left out, so the count checked after the walk agrees only
    // for an index without entries for them.
    QStringList valori;
    const QByteArray sql
        = QStringLiteral("SELECT %1 FROM dati WHERE %1 IS NOT NULL ORDER BY %1,seq")
              .arg(colonna)
              .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        valori << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);

    QList<FogliaIndice> foglie;
    qsizetype prossimo = 0;
    // The root's path is "/"; when dbstat gave no such page, the list stays empty.
    if (pagine.contains(QStringLiteral("/")))
        visita(pagine, QStringLiteral("/"), valori, prossimo, foglie);
    EXPECT_EQ(prossimo, valori.size()) << albero.toStdString() << ": every entry on a page";
    return foglie;
}

QStringList RovinaFogliaDi(
    const QString& file, const QString& albero, const std::function<bool(const QString&)>& scelta)
{
    for (const FogliaIndice& f : FoglieIndice(file, albero)) {
        // An empty leaf is passed over explicitly, as all_of is true for an empty range.
        if (f.valori.isEmpty() || !std::all_of(f.valori.cbegin(), f.valori.cend(), scelta))
            continue;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const qint64 dimensione = dimensionePagina(db);
        sqlite3_close(db);
        rovinaPagina(file, f.pagina, dimensione, char(0xff));
        return f.valori;
    }
    ADD_FAILURE() << albero.toStdString() << ": no leaf holds only the values chosen";
    return {};
}

bool EseguiSql(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // sqlite3_exec stops at the first statement that fails; those before it keep their effect
    // unless the SQL opened a transaction.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void DatabaseEstraneo(const QString& file)
{
    // Without this an existing database would be opened and the table added to it.
    QFile::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db,
        "CREATE TABLE clienti(nome TEXT, citta TEXT);"
        "INSERT INTO clienti VALUES('Rossi','Torino')",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rc, SQLITE_OK);
}

QByteArray LeggiFile(const QString& percorso)
{
    QFile f(percorso);
    // An empty file and one that cannot be opened give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ScriviFile(const QString& percorso, const QByteArray& contenuto)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

Ostacolo::Ostacolo(const QString& file, Tipo tipo)
    : m_file(file)
    , m_via(file + QStringLiteral(".via"))
    , m_tipo(tipo)
{
    // The file must be moved away first, since neither a folder nor a link can be made under a
    // name in use. BEGIN IMMEDIATE takes the write lock at once, without waiting for a first
    // write, and m_altra keeps it.
    switch (tipo) {
    case Tipo::Cartella:
        EXPECT_TRUE(QFile::rename(m_file, m_via));
        EXPECT_TRUE(QDir().mkdir(m_file));
        break;
    case Tipo::Collegamento:
        EXPECT_TRUE(QFile::rename(m_file, m_via));
        EXPECT_TRUE(QFile::link(m_via, m_file));
        break;
    case Tipo::Scrittura:
        EXPECT_EQ(sqlite3_open(QFile::encodeName(m_file).constData(), &m_altra), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    }
}

Ostacolo::~Ostacolo()
{
    // The obstacle goes before the file comes back, because QFile::rename does not replace an
    // existing name. Removing the link leaves its target untouched, and rmdir takes away only an
    // empty folder.
    switch (m_tipo) {
    case Tipo::Cartella:
        QDir().rmdir(m_file);
        QFile::rename(m_via, m_file);
        break;
    case Tipo::Collegamento:
        QFile::remove(m_file);
        QFile::rename(m_via, m_file);
        break;
    case Tipo::Scrittura:
        sqlite3_exec(m_altra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_altra);
        break;
    }
}
