#include "support/stampa.h"

#include "piattaforma/stampanti.h"

#include <QDir>
#include <QProcess>

CasaProvvisoria::CasaProvvisoria()
    : m_precedente(qgetenv("HOME"))
{
    qputenv("HOME", m_casa.path().toUtf8());
    stampanti::prova::ImpostaElenco({ stampanti::kStampantePdf });
}

CasaProvvisoria::~CasaProvvisoria()
{
    stampanti::prova::Ripristina();
    qputenv("HOME", m_precedente);
}

QStringList CasaProvvisoria::pdf() const
{
    return QDir(m_casa.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
}

QStringList paginePdf(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    if (!p.waitForFinished() || p.exitCode() != 0) return {};
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty()) pagine.removeLast();
    return pagine;
}

std::string righe(const QStringList& righe)
{
    return righe.join(QLatin1Char('\n')).toStdString();
}

std::string testoPagine(const QList<QStringList>& pagine)
{
    QString testo;
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        testo += QStringLiteral("@@ pagina %1\n").arg(n + 1);
        for (const QString& riga : pagine.at(n)) testo += riga + QStringLiteral("|\n");
    }
    return testo.toStdString();
}
