#pragma once
// The rebuild of the chart's progressives from the journal of the working year: every entry
// reset, every line dated in the year posted to its account, mastro and conto, and, once the
// opening entry is posted, each balance-sheet entry's opening balance taken back out of the side
// of its sign. The run is one unit of work under the lock on the year-end status record and the
// lock on "mc" (no registration is written meanwhile), with the whole chart locked before it
// is read.

#include <QtGlobal>
#include <functional>

// How far the run has gone: called once before the journal with the number of lines it expects
// to read (the counter "mc" × 1.5, 0 when that is 0), then once per journal line read with the
// lines read so far.
struct AvanzamentoRicostruzione {
    std::function<void(double)> massimo;
    std::function<void(double)> letti;
};

// False when a failure cancelled the run (reported; the chart is as before).
bool RicostruisciProgressivi(const AvanzamentoRicostruzione& avanzamento);
