#pragma once
// Another workstation's hold on an archive file, taken through a SQLite connection of its own:
// a write lock that still lets reads through ("BEGIN IMMEDIATE"), or a read transaction that
// keeps every commit out ("BEGIN; SELECT * FROM dati").

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

class Tenuta {
public:
    // `archivio`: the archive's name without extension.
    explicit Tenuta(const QString& archivio, const char* inizio = "BEGIN IMMEDIATE")
    {
        const QByteArray p = (archivio + QStringLiteral(".isd")).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, inizio, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Tenuta() { lascia(); }
    Tenuta(const Tenuta&) = delete;
    Tenuta& operator=(const Tenuta&) = delete;

    void lascia()
    {
        if (!m_db) return;
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};
