#pragma once
// The create spec of an archive: one type letter per field ("$" text, "#" Double,
// "%" Integer, "&" Long), optionally preceded by "x"/"X" and a key length (a secondary
// index) and "A" and a count (an array); fields separated by commas or not at all.

#include <QList>
#include <QString>

namespace vmx {

struct CampoSpec {
    QChar tipo; // '$', '#', '%', '&'
    int lunghezzaIndice = 0; // 0: not indexed
    int elementi = 1; // > 1 for arrays
    int primaColonna = 0; // 0-based position of its first value in the flattened record
};

struct Spec {
    QList<CampoSpec> campi;
    int colonne = 0; // values in a flattened record
};

// False for a malformed spec (unknown letter, missing count, empty field, no field at all).
bool AnalizzaSpec(const QString& testo, Spec& spec);

} // namespace vmx
