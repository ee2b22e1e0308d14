#pragma once
// Posting of one journal line's amounts to the progressives of its account, of the account's mastro
// and of its conto.

#include <QString>

extern QString gContoMovimento; // key of the posted entry (the line's account)
extern double gDareMovimento; // negated to reverse a posting
extern double gAvereMovimento;

// Where the reporter names the read and the rewrite of each level: the posted entry, its mastro
// and its conto.
struct PosizioniProgressivi {
    int letturaVoce = 10;
    int scritturaVoce = 11;
    int letturaMastro = 13;
    int scritturaMastro = 14;
    int letturaConto = 16;
    int scritturaConto = 17;
};

// Posts to the three levels one after the other, each under its own lock. A level that cannot be
// read is reported and not written; when the posted entry itself cannot be read no upper level is
// posted. Returns true when every level was written, so that a save can stop.
bool AggiornaProgressivi();
// The same, reported at the caller's positions.
bool AggiornaProgressivi(const PosizioniProgressivi& posizioni);

// rPc.saldo = saldoiniz + progdare - progavere.
void CalcolaSaldo();
