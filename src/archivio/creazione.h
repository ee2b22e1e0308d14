#pragma once
// Creation of a company year's archives. The year becomes visible only when it is complete:
// its ct, whose existence marks the year, is created last, and a creation that fails removes
// every archive it made, so that no half-made year is ever listed.

#include <QString>
#include <functional>

// Creates, in gPercorsoDati, the archives of company `azienda` for year `anno`: the year's
// pc, iv, ia, ic, tt, mc, si, sd, st, sf, ff, pr and, with `archiviAzienda`, the company's ax
// and ce; then runs `riempi`, which fills them (its false stops the creation); then creates
// ct with its record "1". Refuses, creating nothing, when any of them exists already. Every
// failed call is reported; the first one stops the creation and removes what it made.
bool CreaAnnoAzienda(const QString& azienda, const QString& anno, bool archiviAzienda,
    const std::function<bool()>& riempi);

// The content of a new company's first year: record "1" of si, the 22 entries of the seed
// chart in pc and the 71 counters of pr, written into the archives CreaAnnoAzienda made.
bool SeminaNuovaAzienda(const QString& azienda, const QString& anno);

// True when any archive of that company year exists (its ct or any other), so that archives
// left by an interrupted creation are found too.
bool EsisteQualcheArchivioAnno(const QString& azienda, const QString& anno, bool archiviAzienda);

// Removes every archive of that company year (and with `archiviAzienda` the company's).
void RimuoviArchiviAnno(const QString& azienda, const QString& anno, bool archiviAzienda);
