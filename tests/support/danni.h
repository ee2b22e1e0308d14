#pragma once
// Damage a test does to a closed archive file behind the record manager, as a disk fault or a
// careless tool would.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// Overwrites the middle leaf page of one b-tree of the file ("dati", "ix1",
// "sqlite_autoindex_dati_1") with bytes `riempimento` (0xff as a careless write leaves it, zeros as
// a block the disk lost); returns the records the page held, 0 (and fails the test) when the tree
// has fewer than three leaves.
int RovinaFoglia(const QString& file, const QString& albero, char riempimento = char(0xff));

// Zeroes page `pagina` (from 1) of the file, as a block the disk lost leaves it.
void AzzeraPagina(const QString& file, qint64 pagina);

// The values each leaf page of an index of the archive's table ("ix11",
// "sqlite_autoindex_dati_1") holds, leaf by leaf in index order, with the page's number.
struct FogliaIndice {
    qint64 pagina = 0;
    QStringList valori;
};
QList<FogliaIndice> FoglieIndice(const QString& file, const QString& albero);

// Overwrites the first leaf page of an index whose values all satisfy `scelta`; returns them, none
// (and fails the test) when no leaf holds only such values.
QStringList RovinaFogliaDi(
    const QString& file, const QString& albero, const std::function<bool(const QString&)>& scelta);

// Runs SQL statements on the file through a connection of its own.
bool EseguiSql(const QString& file, const char* sql);

// Puts in the place of the file a sound SQLite database of a table of its own, as another program
// leaves one.
void DatabaseEstraneo(const QString& file);

// The bytes of a file; empty when it cannot be read.
QByteArray LeggiFile(const QString& percorso);
// Writes a file whole (created or replaced).
void ScriviFile(const QString& percorso, const QByteArray& contenuto);

// Something that keeps an archive file from being replaced, as another program or a careless
// user would leave it, taken away again when the object ends.
class Ostacolo {
public:
    enum class Tipo {
        Cartella, // the file moved away and a folder made in its place
        Scrittura, // another connection holding the archive in a write transaction
        Collegamento, // the file moved away and a symbolic link to it in its place
    };
    Ostacolo(const QString& file, Tipo tipo);
    ~Ostacolo();
    Ostacolo(const Ostacolo&) = delete;
    Ostacolo& operator=(const Ostacolo&) = delete;

private:
    QString m_file;
    QString m_via;
    Tipo m_tipo;
    sqlite3* m_altra = nullptr;
};
