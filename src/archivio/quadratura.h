#pragma once
// The check of a free double-entry grid before it is saved, over 20 shared rows.

#include <QString>

#include <array>

inline constexpr int kRigheGriglia = 20;

extern std::array<QString, kRigheGriglia> gGrigliaConto; // empty: no account
extern std::array<double, kRigheGriglia> gGrigliaDare;
extern std::array<double, kRigheGriglia> gGrigliaAvere;
extern int gErroreGriglia; // 0 passed, -1 failed

// Every amount has an account, every account an amount, no row both sides, and debits equal
// credits exactly. Shows the first fault found and sets gErroreGriglia.
void ControllaQuadratura();
