#pragma once
// The create spec of an archive: one type letter per field ("$" text, "#" Double,
// "%" Integer, "&" Long), optionally preceded by "x"/"X" and a key length (a secondary
// index) and "A" and a count (an array); fields separated by commas or not at all.

#include <QList>
#include <QString>
#include <QVariant>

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

// The columns of an archive's table after seq, chiave and chiavet: one per field of the spec
// (an array's elements share their field's column), then one per indexed field holding the
// value the index orders by.
struct ColonnaTracciato {
    QString nome;
    QString tipo;
};
QList<ColonnaTracciato> ColonneTracciato(const Spec& spec);
QString colonna(int campo); // 0-based field
QString colonnaIndice(int campo); // 1-based field
// The index of field `campo` (1-based): its name and the statement that creates it, which
// leaves blank values out.
QString NomeIndice(int campo);
QString SqlIndice(int campo);

// False for a malformed spec (unknown letter, missing count, empty field, no field at all).
bool AnalizzaSpec(const QString& testo, Spec& spec);

// What the index of a field of index length `lunghezza` keeps for the field's value: its first
// `lunghezza` characters, filled with blanks to that length; a null text when they are blank (the
// record is then not in that index). Keys are compared the same way, in the record manager.
QString ValoreIndicizzato(const QVariant& campo, int lunghezza);

} // namespace vmx
