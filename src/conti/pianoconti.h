#pragma once
// What the chart-of-accounts windows share: finding an entry by its description, the opening
// balance box and the refusal boxes of their checks.

#include <QString>

class CampoNumero;
class CampoTesto;
class QFrame;
class QWidget;

namespace pianoconti {

// Reads pc by description (index 1, the text as typed) into rPc; the entry's number goes to
// numero. The code stays in gEsitoArchivio; true when found.
bool CercaDescrizione(const QString& descrizione, QString& numero);

// A description box: 30 characters in Courier New, wide enough to show them all.
void ImpostaDescrizione(CampoTesto* campo);
// The opening balance box: whole lire from -99.999.999.999 to 99.999.999.999 in Courier New; a
// typed character other than a digit or "-" is dropped with a beep.
void ImpostaSaldo(CampoNumero* campo);
// A sunken rule between the parts of a window.
QFrame* Linea(QWidget* parent);

// A refused check: a beep and the text in a box titled "Errore".
void Errore(const QString& testo);

// The number of an entry as a number ("00049" is 49).
int Numero(const QString& chiave);

// Entries numbered below 50 are the ones the program sets up with a new company.
constexpr int kPrimoLibero = 50;

} // namespace pianoconti
