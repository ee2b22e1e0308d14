#pragma once
// Tells the user that an archive call failed: reads gEsitoArchivio, says nothing when it is 0.

#include <QString>

void SegnalaErroreArchivio(int operazione, int archivio, int posizione);

QString TestoOperazioneArchivio(int operazione);
QString NomeArchivioErrore(int archivio);

// How a loop that reads an archive through ended: true at the archive's end (1) or when the loop
// stopped on its own (0). Any other code is a failed read, not the end: it is reported (operation
// "lettura dati", `archivio`, `posizione`) and false, so nothing built from part of the archive
// is presented as complete. Leaves the code in gEsitoArchivio.
bool ScansioneCompleta(int esito, int archivio, int posizione);
