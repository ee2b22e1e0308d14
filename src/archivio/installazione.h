#pragma once
// A new installation: the archives the program never creates (dataz with its 380 registry
// slots, param, civa, cpag, gg), the first year of the sample company and the file www.

#include <QString>

// The registry codes in code order: first letter of ABCDEFGHILMNPQRSTUZ, second of
// BCDEFGHILMNOPQRSTUVZ.
QStringList CodiciAzienda();

// Seeds `cartella` (created when missing) and leaves gPercorsoDati on it. Refuses a folder
// that already holds dataz. Returns an empty text, or what went wrong.
QString CreaInstallazione(const QString& cartella);
