// The creation of an archive: its file is built aside under a provisional name and linked into
// place, so that a half-made archive never shows and of two processes creating the same archive
// only one succeeds (the other gets 2). A creation killed half-way leaves its provisional file
// behind; the next creation in the folder removes those of this host whose process has ended.

#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/codici.h"
#include "piattaforma/vmx/vmx_interno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <unistd.h>

namespace vmx::interno {

namespace {

// A creation killed half-way leaves its file (and its journal) under a provisional name that
// nothing else ever removes. Those of this host whose process no longer runs are removed.
void rimuoviProvvisoriMorti(const QString& cartella)
{
    static const QRegularExpression forma(
        QStringLiteral("\\.isd\\.tmp-([0-9]+)-[0-9a-f]+-([A-Za-z0-9._]+?)(-journal)?$"));
    const QDir dir(cartella);
    for (const QString& f : dir.entryList({ QStringLiteral("*.isd.tmp-*") }, QDir::Files)) {
        const QRegularExpressionMatch m = forma.match(f);
        if (m.hasMatch() && avanzi::Finito(m.captured(1), m.captured(2)))
            QFile::remove(dir.filePath(f));
    }
}

} // namespace

} // namespace vmx::interno

using namespace vmx;
using namespace vmx::interno;

int VmxCreate(const QString& nome, int lunghezzaChiave, int, int, int, const QString& testoSpec)
{
    if (const int g = guasto(Chiamata::Create, nome)) return g;
    Spec spec;
    if (!AnalizzaSpec(testoSpec, spec) || lunghezzaChiave < 1
        || lunghezzaChiave > kLunghezzaChiaveMax)
        return SPEC_ERRATA;
    const QString finale = percorsoDi(nome);
    if (QFileInfo::exists(finale)) return DUPLICATO;

    rimuoviProvvisoriMorti(cartellaDi(nome));
    // Built aside and linked into place, so a half-made archive never shows and two
    // processes creating the same archive cannot both succeed.
    const QString provvisorio = finale + QStringLiteral(".tmp-") + QString::number(::getpid())
        + QLatin1Char('-') + QString::number(quintptr(&spec), 16) + QLatin1Char('-')
        + avanzi::QuestoHost();
    QFile::remove(provvisorio);
    sqlite3* db = nullptr;
    const QByteArray p = provvisorio.toUtf8();
    int rc
        = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const int c = CodiceSqlite(rc);
        sqlite3_close(db);
        QFile::remove(provvisorio);
        return c == ERRORE_DISCO ? ASSENTE : c;
    }
    QStringList colonne;
    QStringList indici;
    for (const ColonnaTracciato& c : ColonneTracciato(spec))
        colonne << c.nome + QLatin1Char(' ') + c.tipo;
    for (int f = 0; f < spec.campi.size(); ++f) {
        if (spec.campi[f].lunghezzaIndice > 0) indici << SqlIndice(f + 1) + QLatin1Char(';');
    }
    const QString sql = QStringLiteral(
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN;"
        "CREATE TABLE meta(spec TEXT NOT NULL, lunghezza INTEGER NOT NULL);"
        "CREATE TABLE dati(seq INTEGER PRIMARY KEY AUTOINCREMENT, chiave TEXT NOT NULL UNIQUE,"
        " chiavet TEXT NOT NULL, %1);"
        "%2 COMMIT;")
                            .arg(colonne.join(QLatin1Char(',')), indici.join(QString()));
    rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO meta VALUES(?1,?2)", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray t = testoSpec.toUtf8();
            sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, lunghezzaChiave);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    const int chiusura = sqlite3_close(db);
    if (rc == SQLITE_OK) rc = chiusura;
    if (rc != SQLITE_OK) {
        QFile::remove(provvisorio);
        return CodiceSqlite(rc);
    }
    const QByteArray f = finale.toUtf8();
    const int collegato = ::link(p.constData(), f.constData());
    const int errore = errno;
    QFile::remove(provvisorio);
    if (collegato != 0) return errore == EEXIST ? DUPLICATO : CodiceErrno(errore);
    return OK;
}
