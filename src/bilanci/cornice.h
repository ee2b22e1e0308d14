#pragma once
// The frame every print of the account cards, statements and balance sheet shares: the document
// begun on the preview's surface in the print font, and the preview shown at its end.

#include <QString>

class VsPrinter;

// Begins the document `documento`; `anteprima` keeps it for the preview. A report that breaks
// its pages itself gives the length of its longest page, which only this document takes.
VsPrinter& InizioStampa(bool anteprima, const QString& documento, int righeMassime = 0);

// After FineDoc: the preview when it was asked for, shown modally.
void FineStampa(bool anteprima);
