#pragma once
// Creation of a company year's archives. The year becomes visible only when it is complete:
// its ct, whose existence marks the year, is created last, and a creation that fails removes
// every archive it made, so that no half-made year is ever listed.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

struct Archivio;

// One archive of a year's creation with the positions that name its calls. ct and si get their
// record "1" (empty texts, zero amounts) right after their creation; the other archives have no
// record positions and start empty.
struct ArchivioNuovo {
    const Archivio* archivio;
    int creazione;
    int apertura = 0; // 0: no record written at creation
    int scrittura = 0;
    int chiusura = 0;
};

// What a caller creates: its archives in the order they are made, before the filling, and ct,
// made after it.
struct CreazioneAnno {
    QList<ArchivioNuovo> archivi;
    ArchivioNuovo ct;
};

// A new company's table: its year's archives and, with `archiviAzienda`, ax and ce.
CreazioneAnno CreazioneNuovaAzienda(bool archiviAzienda);

// Creates, in gPercorsoDati, the archives of company `azienda` for year `anno`: the year's
// pc, iv, ia, ic, tt, mc, si, sd, st, sf, ff, pr and, with `archiviAzienda`, the company's ax
// and ce; then runs `riempi`, which fills them (its false stops the creation); then creates
// ct with its record "1". Refuses, creating nothing, when any of them exists already. Every
// failed call is reported; the first one stops the creation and removes what it made.
bool CreaAnnoAzienda(const QString& azienda, const QString& anno, bool archiviAzienda,
    const std::function<bool()>& riempi);
// The same with the caller's own table: the archives it lists, then the filling, then ct.
bool CreaAnnoAzienda(const QString& azienda, const QString& anno, const CreazioneAnno& tabella,
    const std::function<bool()>& riempi);

// Opens an archive of that company year under a handle of its own, runs `scrivi` on it as one
// unit of work and closes it. `scrivi` reports what fails and returns false at the first failure,
// which rolls the whole unit back; its true commits the unit. A failed commit is reported at
// `chiusura`.
bool ScriviInAnno(const Archivio& a, const QString& azienda, const QString& anno, int apertura,
    int chiusura, const std::function<bool(qint32)>& scrivi);

// The content of a new company's first year: record "1" of si, the 22 entries of the seed
// chart in pc and the 71 counters of pr, written into the archives CreaAnnoAzienda made.
bool SeminaNuovaAzienda(const QString& azienda, const QString& anno);

// True when any archive of that company year exists (its ct or any other), so that archives
// left by an interrupted creation are found too.
bool EsisteQualcheArchivioAnno(const QString& azienda, const QString& anno, bool archiviAzienda);

// Removes every archive of that company year (and with `archiviAzienda` the company's).
void RimuoviArchiviAnno(const QString& azienda, const QString& anno, bool archiviAzienda);

// True when another process has any archive of that company year open, or when nobody can tell:
// then `motivo` names the data directory's lock file and why it cannot be opened.
bool ArchiviAnnoInUsoAltrove(
    const QString& azienda, const QString& anno, bool archiviAzienda, QString* motivo = nullptr);
