#pragma once
// Tells the user that an archive call failed: reads gEsitoArchivio, says nothing when it is 0.

#include <QString>

void SegnalaErroreArchivio(int operazione, int archivio, int posizione);

QString TestoOperazioneArchivio(int operazione);
QString NomeArchivioErrore(int archivio);
