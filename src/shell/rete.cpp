#include "shell/rete.h"

#include "piattaforma/programma.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString percorsoRr()
{
    return programma::Cartella() + QStringLiteral("rr");
}

// A field as a text-file read takes it: blanks around it do not count; a field in quotes ends at
// the closing quote, any other at the first comma.
QString primoCampo(const QString& riga)
{
    const QString t = riga.trimmed();
    if (t.startsWith(QLatin1Char('"'))) {
        const qsizetype fine = t.indexOf(QLatin1Char('"'), 1);
        return fine < 0 ? t.mid(1) : t.mid(1, fine - 1);
    }
    return t.section(QLatin1Char(','), 0, 0).trimmed();
}

} // namespace

std::optional<QString> LeggiRr()
{
    QFile rr(percorsoRr());
    if (!rr.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray contenuto = rr.readAll();
    if (contenuto.isEmpty()) return std::nullopt;
    const QString testo = QString::fromUtf8(contenuto);
    return primoCampo(testo.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')));
}

bool ScriviRr(const QString& riga)
{
    // Written whole or not at all: a failed write leaves the old file as it was.
    QSaveFile rr(percorsoRr());
    if (!rr.open(QIODevice::WriteOnly)) return false;
    rr.write((riga + QLatin1Char('\n')).toUtf8());
    return rr.commit();
}
