#pragma once
// The check of a free double-entry grid before it is saved: over any span of rows, and over the
// 20 shared rows of the causal entry.

#include <QString>

#include <array>
#include <span>

inline constexpr int kRigheGriglia = 20;

extern std::array<QString, kRigheGriglia> gGrigliaConto; // empty: no account
extern std::array<double, kRigheGriglia> gGrigliaDare;
extern std::array<double, kRigheGriglia> gGrigliaAvere;
extern int gErroreGriglia; // 0 passed, -1 failed
extern int gRigaErrore; // the row of a failed row check
extern int gColonnaErrore; // 1 the account, 2 the amount
extern QString gMessaggio; // the text of an imbalance

// Every amount has an account, every account an amount, no row both sides, and debits equal
// credits exactly; each rule runs over every row before the next begins. Shows the first fault
// found and sets gErroreGriglia. The three spans have the same length. With bloccoNessunConto an
// account of one blank counts as no account (the generic-movement grids hold one in every row
// they do not use). Returns true when the grid passed.
bool ControllaQuadratura(std::span<const QString> conti, std::span<const double> dare,
    std::span<const double> avere, bool bloccoNessunConto);

// The check of the 20 shared rows, where one blank is an account text like any other.
void ControllaQuadratura();
