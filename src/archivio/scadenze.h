#pragma once
// Due dates of an invoice from the payment terms of its customer, supplier or agent.

#include <QString>

// Writes one due-date record per instalment into sd, st or sf, each under a number of its own
// counter. The party is found by its description, the document date is in archive form. Returns
// false when an archive failure left the schedule missing or incomplete (the failure has been
// reported); true otherwise, also when the party has no due dates or its terms are no longer
// registered (the user has been told).
bool GeneraScadenze(const QString& partita, double importo, const QString& numeroDocumento,
    const QString& dataDocumento);
