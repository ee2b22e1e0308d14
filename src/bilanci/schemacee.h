#pragma once
// The EEC balance-sheet scheme: its 170 rows with their fixed texts, the rows that take a link
// to an entry of the chart of accounts, and the keys under which ce stores each row.

#include <QString>

namespace schemacee {

inline constexpr int kRighe = 170;

// The text of row n (1 to 170), blanks included; "" for the blank rows.
QString Testo(int n);
// False for the headings, totals and blank rows, whose link cell is protected.
bool ConLegame(int n);
// The key of row n in ce: "001" to "170".
QString Chiave(int n);

} // namespace schemacee
