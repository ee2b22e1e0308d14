#pragma once
// The company and year lists of the maintenance windows: the companies of the registry by name,
// each entry carrying its company's code, and the years of the company chosen.

#include <QString>

class QComboBox;

namespace elencoaziende {

// Fills the list with the registry's named companies in name order, none selected.
void RiempiAziende(QComboBox* lista);

// The code of the company selected; empty when none is.
QString CodiceScelto(const QComboBox* lista);

// Selects the entry of that code (the list's click runs); false when no entry has it.
bool SelezionaCodice(QComboBox* lista, const QString& codice);

// Empties the year list and fills it with the company's years (AnniAzienda), none selected.
void RiempiAnni(QComboBox* lista, const QString& codice);

// Selects the entry whose text is `testo` (the list's click runs); false when there is none.
bool SelezionaTesto(QComboBox* lista, const QString& testo);

} // namespace elencoaziende
