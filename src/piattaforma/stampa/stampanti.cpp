/*
 * Chooses the printer and font family for a print, and sets up and runs a QPrinter for it. A print
 * takes its printer from InUso, has Prepara fix the output and margins, then paints through
 * StampaIntera, which relies on the output file name set before it. Two globals hold the shared
 * state: the printer chosen and a test's list in place of the system's. Fonts take a separate
 * path, where gemello gives the substitute for three families.
 */
#include "piattaforma/stampa/stampanti.h"

#include "piattaforma/runtime.h"
#include "piattaforma/vmx/avanzi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace stampanti {
namespace {

// No value means the system's printers; an empty list is a value too, a machine with no printers
// at all.
std::optional<QStringList> gElencoProva;
// Stored unchecked: InUso compares it with the current list at each call.
QString gInUso;

constexpr double kMarginiMm = 5;

const QString kFineParziale = QStringLiteral(".parziale");

QString fileParziale(const QString& file)
{
    const QFileInfo f(file);
    // The same folder as the final file, so that the rename stays within one file system.
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QLatin1Char('.')
        + avanzi::Firma() + kFineParziale;
}

// The unfinished files of prints whose process has ended, in the folder `cartella`.
void pulisciParziali(const QString& cartella)
{
    // Groups 1 and 2 used below come from FormaFirma; a capturing group added before it would
    // shift them.
    static const QRegularExpression forma(
        QRegularExpression::anchoredPattern(QStringLiteral("\\..+\\.") + avanzi::FormaFirma()
            + QRegularExpression::escape(kFineParziale)));
    QDir dir(cartella);
    for (const QString& f :
        dir.entryList({ QStringLiteral(".*") + kFineParziale }, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = forma.match(f);
        // A partial file whose process is still running is left alone, as it may be a print in
        // progress.
        if (m.hasMatch() && avanzi::Finito(m.captured(1), m.captured(2))) dir.remove(f);
    }
}

// Synced before the rename, so that not even a crash of the machine leaves the name on an empty
// file.
bool mettiAlPosto(const QString& parziale, const QString& file)
{
    const QByteArray nome = QFile::encodeName(parziale);
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    const bool scritto = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // rename replaces a file already at that name in one step; after a failed open or sync it is
    // not tried.
    return scritto && ::rename(nome.constData(), QFile::encodeName(file).constData()) == 0;
}

// The Liberation font with the same metrics, or an empty text.
QString gemello(const QString& famiglia)
{
    const QString f = famiglia.trimmed();
    if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return QString();
}

} // namespace

QStringList Elenco()
{
    if (gElencoProva) return *gElencoProva;
    QStringList elenco = QPrinterInfo::availablePrinterNames();
    elenco.append(kStampantePdf);
    return elenco;
}

QString InUso()
{
    const QStringList elenco = Elenco();
    // A chosen printer that has left the list is passed over, not forgotten: it is used again once
    // it is back.
    if (elenco.contains(gInUso)) return gInUso;
    // Under a test list the system's default is ignored, so the result does not depend on the
    // machine: with nothing chosen, a list of A and B gives A, an empty one PDF.
    const QString predefinita = gElencoProva ? QString() : QPrinterInfo::defaultPrinterName();
    if (!predefinita.isEmpty() && elenco.contains(predefinita)) return predefinita;
    return elenco.isEmpty() || elenco.contains(kStampantePdf) ? kStampantePdf : elenco.first();
}

void ImpostaInUso(const QString& nome)
{
    gInUso = nome;
}

QString FilePdf(const QString& documento)
{
    const QString base = QDir::homePath() + QLatin1Char('/') + documento + QLatin1Char('_')
        + orologio::Adesso().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base + QStringLiteral(".pdf");
    // The first name carries no number, so the second file in the same second ends in _2, the
    // third in _3.
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
    return nome;
}

bool StampaIntera(QPrinter& stampante, const std::function<bool(QPrinter&)>& disegna)
{
    const QString file = stampante.outputFileName();
    // A queue, or a PDF printer without a file name, has no file to put in place and is painted
    // directly.
    if (stampante.outputFormat() != QPrinter::PdfFormat || file.isEmpty())
        return disegna(stampante);
    pulisciParziali(QFileInfo(file).absolutePath());
    const QString parziale = fileParziale(file);
    stampante.setOutputFileName(parziale);
    // The painter must have ended when this returns, since the file is synced and renamed next.
    bool stampata = disegna(stampante);
    // Put back on failure too: callers show outputFileName to the user, who must not see the
    // hidden name.
    stampante.setOutputFileName(file);
    stampata = stampata && mettiAlPosto(parziale, file);
    if (!stampata) QFile::remove(parziale);
    return stampata;
}

void Prepara(
    QPrinter& stampante, const QString& nome, const QString& documento, const QString& file)
{
    stampante.setDocName(documento);
    if (nome == kStampantePdf) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(file.isEmpty() ? FilePdf(documento) : file);
        stampante.setPageSize(QPageSize(QPageSize::A4));
    } else {
        stampante.setPrinterName(nome);
    }
    QPageLayout l = stampante.pageLayout();
    // Set before the minimums are read, so that millimetres are compared with millimetres: a queue
    // minimum of 3 gives a margin of 5, one of 6 stays 6.
    l.setUnits(QPageLayout::Millimeter);
    const QMarginsF minimi = l.minimumMargins();
    l.setMargins(QMarginsF(std::max(kMarginiMm, minimi.left()), std::max(kMarginiMm, minimi.top()),
        std::max(kMarginiMm, minimi.right()), std::max(kMarginiMm, minimi.bottom())));
    stampante.setPageLayout(l);
}

bool CaratterePresente(const QString& famiglia)
{
    if (QFontDatabase::hasFamily(famiglia)) return true;
    const QString g = gemello(famiglia);
    return !g.isEmpty() && QFontDatabase::hasFamily(g);
}

QStringList Caratteri()
{
    QStringList caratteri = QFontDatabase::families();
    for (const char* nome : { "Courier New", "Arial", "Times New Roman" }) {
        const QString f = QLatin1String(nome);
        // Where the font itself is missing, only its twin can make this true, and the list then
        // shows the name reports use, not just the twin's.
        if (!caratteri.contains(f) && CaratterePresente(f)) caratteri.append(f);
    }
    caratteri.sort(Qt::CaseInsensitive);
    return caratteri;
}

QString FamigliaDaDisegnare(const QString& famiglia)
{
    if (QFontDatabase::hasFamily(famiglia)) return famiglia;
    const QString g = gemello(famiglia);
    // Without a twin the name goes back unchanged, and Qt picks a substitute when it draws.
    return !g.isEmpty() && QFontDatabase::hasFamily(g) ? g : famiglia;
}

namespace prova {
void ImpostaElenco(const QStringList& elenco)
{
    gElencoProva = elenco;
}
void Ripristina()
{
    gElencoProva.reset();
    gInUso.clear();
}
} // namespace prova

} // namespace stampanti
