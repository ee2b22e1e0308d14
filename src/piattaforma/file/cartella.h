#pragma once
// Workbook files of the spreadsheet grid: xlsx, which other spreadsheet programs open and
// write (values, formulas, number formats, fonts, fills, borders, alignment, row heights,
// column widths, zoom and grid lines), and CSV text. A file is written whole or not at all:
// it is made under a temporary name beside the target and takes its name only when complete.

#include "piattaforma/file/celle.h"

#include <QString>
#include <optional>

namespace cartella {

// The file dialogs' filter, and its types in their order.
inline const QString kFiltro = QStringLiteral(
    "Cartella di lavoro Excel (*.xlsx)|*.xlsx|Testo CSV (*.csv)|*.csv|Tutti i file|*.*");
enum Tipo { TipoXlsx, TipoCsv, TipoQualsiasi };

// The type by the name's extension: ".csv" is CSV, anything else xlsx.
bool Csv(const QString& percorso);
// The name a sheet is saved under for the type chosen in the dialog, so that the type decides
// the format: its extension is added unless the name already ends with it. With any other
// choice a name without an extension gets ".xlsx".
QString ConEstensione(const QString& percorso, int tipo);

// Why a file was not read.
enum class Errore {
    Illeggibile,
    TroppoGrande, // a CSV file larger than a sheet can use
};

// The first sheet of a workbook, or a CSV file; nothing when the file cannot be read, and then
// `errore` says why.
std::optional<DatiFoglio> Leggi(const QString& percorso, Errore* errore = nullptr);
// False when the file could not be written; an earlier file of that name is then left as it
// was.
bool Scrivi(const QString& percorso, const DatiFoglio& dati);

std::optional<DatiFoglio> LeggiXlsx(const QString& percorso);
bool ScriviXlsx(const QString& percorso, const DatiFoglio& dati);
// A larger CSV file holds more than a sheet's 16,384 rows of 256 cells can use.
inline constexpr qint64 kMassimoCsv = 64 * 1024 * 1024;

// Fields divided by ";" (the Italian way: decimals with ","); when read, also by tabs or ",".
// Only the sheet's rows and columns are read, from a file of at most kMassimoCsv bytes (UTF-8
// or, with its byte-order mark, UTF-16; Latin-1 when it is not UTF-8). A text a spreadsheet program
// would run as a formula is written behind an apostrophe, which reading takes away again.
std::optional<DatiFoglio> LeggiCsv(const QString& percorso, Errore* errore = nullptr);
bool ScriviCsv(const QString& percorso, const DatiFoglio& dati);

} // namespace cartella
