#pragma once
// Number formats of the spreadsheet grid, written the Italian way: "#" a digit, "0" a digit
// always shown, "." the thousands separator, "," the decimal separator ("#.##0,00"); text
// around the digits is copied; up to three sections divided by ";" for positive, negative and
// zero values. "general" (or an empty format) shows the number plainly, and a format without
// digits shows itself.

#include <QString>
#include <optional>

namespace formati {

inline const QString kGenerale = QStringLiteral("general");

// The number as the format shows it; never a negative zero.
QString Applica(double numero, const QString& formato);

// The format as other spreadsheet programs write it ("#,##0.00", "General"), and back.
QString VersoEsterno(const QString& formato);
QString DaEsterno(const QString& formato);

// The number a typed text stands for, the Italian way: "1234", "-1.234,5", ",5"; nothing for
// any other text.
std::optional<double> LeggiNumero(const QString& testo);

// A number as a user would type it back: "1234,5", no thousands separators.
QString ScriviNumero(double numero);

} // namespace formati
