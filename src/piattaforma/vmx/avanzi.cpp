#include "piattaforma/vmx/avanzi.h"

#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace avanzi {

namespace {

const QString kPrefissoBackup = QStringLiteral("zelvo-backup-");
const QString kPrefissoNota = QStringLiteral("backup-");
const QString kFineNota = QStringLiteral(".in-corso");

bool finito(const QRegularExpressionMatch& firma)
{
    return Finito(firma.captured(1), firma.captured(2));
}

constexpr QDir::Filters kOgniFile = QDir::Files | QDir::Hidden | QDir::System;

// Copies, originals kept aside and a list of a replacement that no process has under way.
void rimuoviFileDiLavoro(const QString& cartella)
{
    sostituzione::Blocco blocco(cartella);
    if (!blocco.preso() || !sostituzione::CompletaInterrotta(cartella)) return;
    QDir dir(cartella);
    for (const QString& f : dir.entryList(kOgniFile)) {
        if (sostituzione::FileDiLavoro(f)) dir.remove(f);
    }
}

// True while a process may be committing a unit whose main archive is `archivio`: it then
// holds its write lock. An archive this process has open is left alone.
bool inScrittura(const QString& archivio)
{
    if (!QFileInfo::exists(archivio)) return false;
    if (vmx::ApertoQui(archivio.chopped(4))) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        QFile::encodeName(archivio).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

bool nominatoDaUnJournal(const QDir& dir, const QString& superJournal)
{
    const QByteArray nome = QFile::encodeName(superJournal);
    for (const QString& j : dir.entryList({ QStringLiteral("*-journal") }, kOgniFile)) {
        QFile f(dir.filePath(j));
        if (!f.open(QIODevice::ReadOnly) || f.readAll().contains(nome)) return true;
    }
    return false;
}

// A super-journal lists the journals of a unit that writes several archives. A kill between its
// creation and its removal can leave it with no journal naming it, and then nothing removes it.
// It is needed while a journal names it or its unit is still committing.
void rimuoviSuperJournalOrfani(const QString& cartella)
{
    static const QRegularExpression forma(QStringLiteral("^(.+\\.isd)-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    const QDir dir(cartella);
    for (const QString& f : dir.entryList({ QStringLiteral("*-mj*") }, kOgniFile)) {
        const QRegularExpressionMatch m = forma.match(f);
        // The unit's lock is tested before the journals are read: a unit that held it when the
        // super-journal was listed would still hold it.
        if (!m.hasMatch() || inScrittura(dir.filePath(m.captured(1)))
            || nominatoDaUnJournal(dir, f))
            continue;
        QFile::remove(dir.filePath(f));
    }
}

// A killed backup's unfinished zip file (and the zip library's temporary file beside it), found
// through its note.
void rimuoviBackupInterrotti(const QString& cartella)
{
    static const QRegularExpression formaNota(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kPrefissoNota) + FormaFirma()
            + QRegularExpression::escape(kFineNota)));
    const QDir dir(cartella);
    for (const QString& n :
        dir.entryList({ kPrefissoNota + QLatin1Char('*') + kFineNota }, kOgniFile)) {
        const QRegularExpressionMatch m = formaNota.match(n);
        if (!m.hasMatch() || !finito(m)) continue;
        QFile nota(dir.filePath(n));
        if (nota.open(QIODevice::ReadOnly)) {
            const QFileInfo parziale(QString::fromUtf8(nota.readAll()).trimmed());
            const QString nome = parziale.fileName();
            const QString firma = m.captured(1) + QLatin1Char('-') + m.captured(2);
            // Only names signed by that process.
            if (nome.contains(QLatin1Char('.') + firma + QLatin1Char('.'))) {
                QDir accanto = parziale.absoluteDir();
                for (const QString& f : accanto.entryList({ nome + QLatin1Char('*') }, kOgniFile))
                    accanto.remove(f);
            }
            nota.close();
        }
        QFile::remove(dir.filePath(n));
    }

    static const QRegularExpression formaCartella(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kPrefissoBackup)
            + FormaFirma() + QStringLiteral("-[A-Za-z0-9]+")));
    const QDir temporanea = QDir::temp();
    for (const QString& c : temporanea.entryList(
             { kPrefissoBackup + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = formaCartella.match(c);
        if (m.hasMatch() && finito(m)) QDir(temporanea.filePath(c)).removeRecursively();
    }
}

} // namespace

QString QuestoHost()
{
    QString h = QSysInfo::machineHostName();
    for (QChar& c : h)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.')) c = QLatin1Char('_');
    return h.isEmpty() ? QStringLiteral("_") : h;
}

// A process id means something only on its own host.
QString FormaFirma()
{
    return QStringLiteral("([0-9]+)-([A-Za-z0-9._]+)");
}

bool Finito(const QString& pid, const QString& host)
{
    if (host != QuestoHost()) return false;
    const pid_t id = pid_t(pid.toLongLong());
    if (id <= 0 || id == ::getpid()) return false;
    return ::kill(id, 0) != 0 && errno == ESRCH;
}

QString Firma()
{
    return QString::number(::getpid()) + QLatin1Char('-') + QuestoHost();
}

QString ModelloCartellaBackup()
{
    return QDir::temp().filePath(kPrefissoBackup + Firma() + QStringLiteral("-XXXXXX"));
}

NotaBackup::NotaBackup(const QString& cartellaDati, const QString& parziale)
    : m_nota(QDir(cartellaDati).filePath(kPrefissoNota + Firma() + kFineNota))
{
    // Without the note only a killed backup's file would stay: the backup goes on.
    QFile nota(m_nota);
    if (nota.open(QIODevice::WriteOnly | QIODevice::Truncate)) nota.write(parziale.toUtf8());
}

NotaBackup::~NotaBackup()
{
    QFile::remove(m_nota);
}

void PulisciCartellaDati(const QString& cartella)
{
    // rr may name any folder, even one the program does not use: only a data directory is
    // swept (and gets its lock file).
    if (!vmx::blocchi::CartellaDati(cartella)) return;
    rimuoviFileDiLavoro(cartella);
    rimuoviSuperJournalOrfani(cartella);
    rimuoviBackupInterrotti(cartella);
}

} // namespace avanzi
