#pragma once
// The list windows' fixed-width lines under the label that heads their columns, and the panels
// that show their totals.

class QLabel;
class QListWidget;

// Both in "Courier New" 9 points; the list as wide as `colonne` characters (lines longer than
// that show what fits) and 20 lines high; the heading indented to stand over the text.
void ImpostaElencoFisso(QLabel* intestazione, QListWidget* elenco, int colonne);

// A total: right-aligned in a sunken panel wide enough for "-99.999.999.999".
void ImpostaTotale(QLabel* valore);
