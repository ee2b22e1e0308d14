#pragma once
// Printers and fonts. The printers are the system's print queues plus a PDF printer that is
// always there, so that the program prints on a machine without queues: a print on it becomes
// a PDF file in the user's home directory. The printer in use is one for the whole program.

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace stampanti {

// The name under which the PDF printer is listed.
inline const QString kStampantePdf = QStringLiteral("PDF");

// Every printer: the system's queues, then the PDF printer. Empty only when a test says so.
QStringList Elenco();

// The printer prints go to: the one last chosen, else the system's default queue, else the
// PDF printer.
QString InUso();
void ImpostaInUso(const QString& nome);

// Sets the printer up for the named printer: a system queue, or for the PDF printer a PDF
// file, `file` or, when empty, a fresh file named after the document and the time in the
// user's home directory. Small margins, at least the queue's own.
void Prepara(QPrinter& stampante, const QString& nome, const QString& documento,
    const QString& file = QString());

// The PDF file a print of `documento` made now would write: "<documento>_<yyyyMMdd-HHmmss>.pdf"
// in the home directory, with a number added when that file is already there.
QString FilePdf(const QString& documento);

// Paints a document on the printer, set up, through `disegna`. A PDF file is written under a
// hidden name of this process's own beside it (".<name>.<process>.parziale") and takes its own
// name only once `disegna` has finished it, so that a print cut short, even by a kill, never
// stands under the name of a print; what killed prints left in that folder is removed first.
// False when `disegna` fails or the file cannot be put in place: nothing is left then.
bool StampaIntera(QPrinter& stampante, const std::function<bool(QPrinter&)>& disegna);

// A font is present when the font database knows it, or when it is one of "Courier New",
// "Arial" and "Times New Roman" and its metric twin of the Liberation family is installed.
bool CaratterePresente(const QString& famiglia);
// The printer's fonts, sorted: every family of the font database, and "Courier New", "Arial" and
// "Times New Roman" where their metric twins stand in for them.
QStringList Caratteri();
// The family that text in `famiglia` is drawn with: the metric twin where the font itself is
// missing and the twin is there, else the font as named.
QString FamigliaDaDisegnare(const QString& famiglia);

namespace prova {
// Tests: the printers Elenco reports in place of the system's (the PDF printer included only
// when the list names it), so that a machine without printers can be shown.
void ImpostaElenco(const QStringList& elenco);
// Back to the system's printers; forgets the printer chosen.
void Ripristina();
} // namespace prova

} // namespace stampanti
