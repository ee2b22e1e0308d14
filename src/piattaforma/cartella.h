#pragma once
// Workbook files of the spreadsheet grid: xlsx, which other spreadsheet programs open and
// write (values, formulas, number formats, fonts, fills, borders, alignment, row heights,
// column widths, zoom and grid lines), and CSV text. A file is written whole or not at all:
// it is made under a temporary name beside the target and takes its name only when complete.

#include "piattaforma/celle.h"

#include <QString>
#include <optional>

namespace cartella {

// The file dialogs' filter.
inline const QString kFiltro = QStringLiteral(
    "Cartella di lavoro Excel (*.xlsx)|*.xlsx|Testo CSV (*.csv)|*.csv|Tutti i file|*.*");

// The type by the name's extension: ".csv" is CSV, anything else xlsx. A name without an
// extension gets ".xlsx".
bool Csv(const QString& percorso);
QString ConEstensione(const QString& percorso);

// The first sheet of a workbook, or a CSV file; nothing when the file cannot be read.
std::optional<DatiFoglio> Leggi(const QString& percorso);
// False when the file could not be written; an earlier file of that name is then left as it
// was.
bool Scrivi(const QString& percorso, const DatiFoglio& dati);

std::optional<DatiFoglio> LeggiXlsx(const QString& percorso);
bool ScriviXlsx(const QString& percorso, const DatiFoglio& dati);
// Fields divided by ";" (the Italian way: decimals with ","); when read, also by tabs or ",".
std::optional<DatiFoglio> LeggiCsv(const QString& percorso);
bool ScriviCsv(const QString& percorso, const DatiFoglio& dati);

} // namespace cartella
