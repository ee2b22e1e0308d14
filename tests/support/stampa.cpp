/*
 * Isolates print tests from the user's home and printers, and turns printed output into something
 * a test can compare. CasaProvvisoria changes HOME and the printer list for the whole process
 * while it lives, so prints must happen within its lifetime. The other functions read a PDF back
 * as pages, join lines or pages into one text, and recompute a surface's extent from its lines.
 */
#include "support/stampa.h"

#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/stampa/vsprinter.h"
#include "support/figlio.h"

#include <QDir>
#include <QFontMetricsF>
#include <QProcess>

#include <algorithm>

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
    if (!p.waitForFinished(kAttesaMassimaMs) || p.exitCode() != 0) return {};
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, so the split leaves an empty piece at the end:
    // "a\fb\f" gives "a", "b" and "", and the last goes. One piece at most is removed, so a blank
    // final page is kept.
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

::testing::AssertionResult IngombroComeMisurandoOgniRiga(const VsPrinter& vs)
{
    // Fonts are measured at this pixel size and scaled down: a line spacing of 1200 counts as 1.2,
    // or 12 at size 10.
    constexpr int kCampione = 1000;
    struct Misure {
        QFont font;
        double interlinea, larghezzaMinima;
    };
    const auto misure = [](const QString& famiglia) {
        Misure m { QFont(stampanti::FamigliaDaDisegnare(famiglia)), 0, 0 };
        m.font.setPixelSize(kCampione);
        const QFontMetricsF fm(m.font);
        m.interlinea = fm.lineSpacing() / kCampione;
        m.larghezzaMinima = fm.horizontalAdvance(QString(98, QLatin1Char('0'))) / kCampione;
        return m;
    };
    QList<PaginaStampa> pagine;
    for (qsizetype n = 0; n < vs.Pagine().size(); ++n) pagine.append(vs.Pagine().at(n));
    // The minimum extent uses the font of the first line in the first page that has any, and the
    // surface's current font when all pages are empty.
    QString famiglia = vs.Carattere();
    int dimensione = vs.Dimensione();
    for (const PaginaStampa& p : pagine) {
        if (p.isEmpty()) continue;
        famiglia = p.first().carattere;
        dimensione = p.first().dimensione;
        break;
    }
    const Misure m = misure(famiglia);
    double l = m.larghezzaMinima * dimensione;
    // Even a short document is as high as Capacita() lines of that font; a page whose lines add up
    // to more raises it.
    double a = m.interlinea * dimensione * vs.Capacita();
    for (const PaginaStampa& p : pagine) {
        double altezzaPagina = 0;
        for (const RigaStampa& r : p) {
            const Misure mr = misure(r.carattere);
            altezzaPagina += mr.interlinea * r.dimensione;
            // The result is compared with ==, so regrouping these operations could change the last
            // bit and fail the check.
            const double larghezza
                = QFontMetricsF(mr.font).horizontalAdvance(r.testo) / kCampione * r.dimensione;
            l = std::max({ l, mr.larghezzaMinima * r.dimensione, larghezza });
        }
        a = std::max(a, altezzaPagina);
    }
    const QSizeF ingombro = vs.Ingombro();
    if (ingombro.width() == l && ingombro.height() == a) return ::testing::AssertionSuccess();
    // Seventeen significant digits tell any two different doubles apart, so a last-bit difference
    // is visible in the message.
    return ::testing::AssertionFailure()
        << "Ingombro() " << qPrintable(QString::number(ingombro.width(), 'g', 17)) << " x "
        << qPrintable(QString::number(ingombro.height(), 'g', 17)) << ", every line measured "
        << qPrintable(QString::number(l, 'g', 17)) << " x "
        << qPrintable(QString::number(a, 'g', 17));
}
