#pragma once
// The parameter record "1" of param: its reading at start-up and its saving by the
// parameters window. rParam holds it for the whole run.

#include "archivio/record.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Start-up: reads record "1" into rParam, reporting each failure and going on, so that a
// missing record leaves every field zero or empty. A stored maxricerca of 0 becomes 30 in
// rParam (the archive keeps 0).
void LeggiParametri();

// What puts rParam to work in the running program as start-up does; set by the main window at
// start-up, none without one.
void ImpostaUsoParametri(std::function<void()> uso);
// Reads record "1" again while the program runs, once the archive may hold another generation
// (an original put back, a restore), and puts it to work as start-up did.
void RileggiParametri();

// What the running program takes from the parameter record, at start-up and after a save.
struct Impostazioni {
    bool toolbar = false; // Toolbar1 visible
    bool barraStato = false; // StatusBar1 visible
    bool agenda = false; // the agenda opens after the company choice
    qint32 colore = 0; // the main window's background
    QString carattere; // gCarattereStampa
    int dimensione = 0; // gDimensioneCarattere
    int righe = 0; // gRighePagina
    double cambio = 1; // gCambioEuro: a stored 0 counts as 1
};
Impostazioni impostazioni(const RecParam& p);

// The values of the parameters window as the user left them.
struct ScelteParametri {
    double minimoiva = 0;
    qint32 colore = 0;
    bool toolbar = false;
    bool barrastato = false;
    bool agenda = false;
    bool descrprec = false;
    QString carattere; // empty when no font is chosen
    double dimensione = 0;
    double righe = 0;
    double maxricerca = 0;
    double cambio = 0;
    QString zoom;
};

// The save of the parameters window: copies rParam into wParam, clears the fields the
// window manages, sets them from `s` with the defaults for empty values ("Courier New",
// size 10, 65 lines, 2 search rows, rate 1), writes record "1" and reads it back into
// rParam. False when the write or the read back failed (both reported).
bool SalvaParametri(const ScelteParametri& s);
