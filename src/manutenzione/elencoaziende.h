#pragma once
// The company and year lists of the maintenance windows: the companies of the registry by name,
// each entry carrying its company's code, and the years of the company chosen.

#include <QString>

class QComboBox;
class QLabel;
struct RecDataz;

namespace elencoaziende {

// The company list wide enough for a name of 40 characters and the year list for a year, each
// taken to by its caption's access key.
void DimensionaElenchi(
    QLabel* etichettaAziende, QComboBox* aziende, QLabel* etichettaAnni, QComboBox* anni);

// Fills the list with the registry's named companies in name order, none selected, once the
// registry is of one generation; otherwise, the user told why, leaves it empty and closes its
// window. A failed read of the registry is reported at `posizione` (ElencoAziende).
void RiempiAziende(QComboBox* lista, int posizione);

// The same without the working company, left out by its code: another company may bear its name.
void RiempiAltreAziende(QComboBox* lista, int posizione);

// The code of the company selected; empty when none is.
QString CodiceScelto(const QComboBox* lista);

// Selects the entry of that code (the list's click runs); false when no entry has it.
bool SelezionaCodice(QComboBox* lista, const QString& codice);

// Empties the year list and fills it with the company's years (AnniAzienda, a year that does not
// open reported at `posizione`), none selected.
void RiempiAnni(QComboBox* lista, const QString& codice, int posizione);

// Selects the entry whose text is `testo` (the list's click runs); false when there is none.
bool SelezionaTesto(QComboBox* lista, const QString& testo);

// Locks the chosen company's registry slot on hDataz (the caller holds a BloccoSlot of that code,
// which releases it) and reads it again into `slot`: it must still bear the name shown and not be
// the working company, for another workstation may have renamed or emptied it since the list was
// built. Otherwise says so and returns false. A failed read is reported at `posizione`.
bool AziendaConfermata(const QString& codice, const QString& nome, RecDataz& slot, int posizione);

// A beep, then the message with the exclamation icon under the title "Errore".
void Errore(const QString& testo);

} // namespace elencoaziende
