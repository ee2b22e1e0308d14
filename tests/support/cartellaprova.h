#pragma once
// Workbooks as other spreadsheet programs may write them, made byte by byte for the tests.

#include <QByteArray>
#include <QString>

// A workbook whose first sheet holds `righe`, the XML of its rows (what goes inside
// <sheetData>), and, when `stringhe` is given, a table of shared strings (what goes inside
// <sst>); fails the test when it cannot be written.
void scriviCartellaProva(
    const QString& file, const QByteArray& righe, const QByteArray& stringhe = {});
