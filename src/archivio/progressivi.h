#pragma once
// Posting of one journal line's amounts to the progressives of its account, of the account's mastro
// and of its conto.

#include <QString>

extern QString gContoMovimento; // key of the posted entry (the line's account)
extern double gDareMovimento; // negated to reverse a posting
extern double gAvereMovimento;

// Posts to the three levels one after the other, each under its own lock. A level that cannot be
// read is reported and not written; when the posted entry itself cannot be read no upper level is
// posted. Returns true when every level was written, so that a save can stop.
bool AggiornaProgressivi();

// rPc.saldo = saldoiniz + progdare - progavere.
void CalcolaSaldo();
