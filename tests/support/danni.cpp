#include "support/danni.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

int RovinaFoglia(const QString& file, const QString& albero)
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
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) dimensione = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);

    EXPECT_GE(foglie.size(), 3) << albero.toStdString();
    if (foglie.size() < 3 || dimensione <= 0) return 0;
    const auto [pagina, celle] = foglie[foglie.size() / 2];
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((pagina - 1) * dimensione);
    f.write(QByteArray(int(dimensione), char(0xff)));
    return celle;
}

bool EseguiSql(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QByteArray LeggiFile(const QString& percorso)
{
    QFile f(percorso);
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
