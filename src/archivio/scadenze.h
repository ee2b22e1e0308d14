#pragma once
// Due dates of an invoice from the payment terms of its customer, supplier or agent.

#include <QString>

// Writes one due-date record per instalment into sd, st or sf, each under a number of its own
// counter. The party is found by its description, the document date is in archive form. Returns
// false when the schedule could not be written whole (the failure has been reported); true also
// when the party has no due dates.
bool GeneraScadenze(const QString& partita, double importo, const QString& numeroDocumento,
    const QString& dataDocumento);
