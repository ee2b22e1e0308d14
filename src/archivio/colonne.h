#pragma once
// The fixed-pitch columns of the account reports and the journal lists. A text is cut at its
// column, so that what follows stays in place; an amount is right-aligned in its column, and one
// wider than its column keeps every digit by taking the blanks at the end of what stands to its
// left, never a character of the column before.

#include <QString>
#include <QStringView>

// The text padded with blanks, or cut, to exactly `larghezza` characters.
QString Colonna(const QString& testo, int larghezza);
// The same appended to `riga`.
void AccodaColonna(QString& riga, QStringView testo, int larghezza);

// Appends `importo` to `riga`, right-aligned in `larghezza` characters.
void AccodaADestra(QString& riga, const QString& importo, int larghezza);

// `importo` right-aligned in `larghezza` characters: blanks in front, none when it is wider.
QString ADestra(const QString& importo, int larghezza);
// The same appended to `riga`.
void AccodaAllineato(QString& riga, QStringView importo, int larghezza);
