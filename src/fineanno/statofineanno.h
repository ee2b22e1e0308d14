#pragma once
// The year-end status record "1" of ct links the steps of the year's end: each step tests its
// own mark and sets it when it has run. A step holds the record's lock for its whole run, so
// that two workstations never run the same step at once, and rewrites only its own fields over
// the record as read under that lock, so that no other step's mark is lost. Locks are taken in
// this order: ct "1", then the counter "mc", then the accounts.

#include "archivio/record.h"

#include <functional>

class StatoFineAnno {
public:
    StatoFineAnno() = default;
    ~StatoFineAnno();
    StatoFineAnno(const StatoFineAnno&) = delete;
    StatoFineAnno& operator=(const StatoFineAnno&) = delete;

    // Locks record "1" (asking again, with a pause, until granted) and reads it. False when the
    // lock or the read failed, reported as a read of ct at `posizione`.
    bool blocca(int posizione);
    // The record as read under the lock.
    const RecCt& stato() const { return m_stato; }
    // Rewrites the record read under the lock with only the fields `cambia` sets, and flushes
    // it. False when the write failed, reported at `posizione`.
    bool scrivi(const std::function<void(RecCt&)>& cambia, int posizione);
    // Gives the lock back (inside a unit of work, really at the unit's end).
    void sblocca();

private:
    RecCt m_stato;
    bool m_bloccato = false;
};
