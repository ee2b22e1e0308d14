#pragma once
// Tells the user that an archive call failed: reads gEsitoArchivio, says nothing when it is 0.

#include <QString>

class QWidget;

// A code of another version of the program at work in the data directory is told by
// SegnalaAltraVersione instead.
void SegnalaErroreArchivio(int operazione, int archivio, int posizione);

// Tells the user that a process of another version of the program works in the data directory,
// whose locks this one may not see: the job (or the start on that directory) is refused.
void SegnalaAltraVersione();

QString TestoOperazioneArchivio(int operazione);
QString NomeArchivioErrore(int archivio);

// How a loop that reads an archive through ended: true at the archive's end (1) or when the loop
// stopped on its own (0). Any other code is a failed read, not the end: it is reported (operation
// "lettura dati", `archivio`, `posizione`) and false, so nothing built from part of the archive
// is presented as complete. Leaves the code in gEsitoArchivio.
bool ScansioneCompleta(int esito, int archivio, int posizione);

// The answer of a read by key. A failed read is never taken for an absent record: "name free",
// "no such account", "no year" are answers only a read that reached the archive can give.
enum class EsitoChiave { Trovata, Assente, Fallita };

// Interprets the code of a read by key: 0 found, 1 absent. Any other code is a failed read,
// reported (operation "lettura dati", `archivio`, `posizione`) once. Leaves the code in
// gEsitoArchivio.
EsitoChiave LetturaChiave(int esito, int archivio, int posizione);

// What a read by key made by a button that saves or prints means for the field it checks: the
// answer `rifiutata` (Trovata for a name already taken, Assente for one that names nothing) refuses
// what the field holds, as the field's own refusal (focus::Rifiuta); a failed read, told already,
// refuses nothing and only puts the focus back, so that the next press reads again. True when the
// work may go on.
bool LetturaAccettata(EsitoChiave esito, EsitoChiave rifiutata, QWidget* campo);

// The reads by key of one report (a description, a heading, a table row): the first failed
// read is reported once and ends the report, which is then dropped like one whose scan failed;
// after it no read is reported again. A report asks Fallita() before it presents anything.
class LettureRapporto {
public:
    EsitoChiave Esito(int esito, int archivio, int posizione);
    bool Fallita() const { return m_fallita; }

private:
    bool m_fallita = false;
};
