#pragma once
// The transfer of the previous year's open items of customers, suppliers and agents into the
// working year: the journal lines of every open item, each as a registration of its own under a
// new number, and the unsettled due dates of sd and sf. The run is one unit of work under the
// lock on the year-end status record and the registration lock on "mc", with the mark set as its
// last write, so a run is either whole and marked, or leaves nothing and can be made again.

enum class EsitoTrasferimento {
    Eseguito,
    GiaEffettuato, // the mark is set: nothing done
    Fallito, // reported; nothing of the run is left
};

EsitoTrasferimento TrasferisciPartiteAperte();
