#pragma once
// What the generic-movement windows share: their grid of 101 entries, the reporter positions of
// their saves, and the registration a grid becomes.

#include "archivio/errori.h"
#include "primanota/registrazione.h"

#include <QString>
#include <QStringList>
#include <array>

namespace generici {

inline constexpr int kVoci = 101; // entries 0 to 100; 0 to 99 are used
inline constexpr int kUsate = 100;
inline constexpr int kRighe = 20; // visible rows a page
inline constexpr int kUltimaPagina = 4;

// Where the error reporter names each call of a generic-movement save.
struct PosizioniSalvataggio {
    int numero; // first read of "mc"
    int letturaMc;
    int scritturaMc;
    int conto;
    int movimento;
    int letturaDati;
    int scritturaDati;
    int digitata;
    int sblocco;
};
inline constexpr PosizioniSalvataggio kPosizioniMCMG { 223, 224, 225, 226, 227, 228, 229, 230,
    231 };
inline constexpr PosizioniSalvataggio kPosizioniMCMG2 { 449, 450, 451, 452, 453, 454, 455, 456,
    457 };

// The removal of the registration a revision replaces or deletes.
inline constexpr primanota::PosizioniRimozione kRimozioneRevisione { 460, 462, 461, 463 };

// An account of the grid: neither empty nor one blank.
bool HaConto(const QString& conto);

// The levels no row posts to: mastro and conto, whose totals are those of their sub-accounts.
// The account boxes refuse them, and the save refuses them again under its lock.
QStringList LivelliNonRegistrabili();

// An account a row may post to, looked up by its description in the chart: Trovata when found
// and not of those levels, Assente when not in the chart or of those levels, Fallita when the
// chart could not be read (reported at `posizione`). No shared record buffer is touched.
EsitoChiave ContoRegistrabile(const QString& descrizione, int posizione);

// The header as the boxes hold it: dates "dd/mm/yyyy", number as typed.
struct Testata {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString descrizione;
};

// One journal line and one typed row for each of entries 0 to 99 that has an account, in entry
// order, of tipo "mg".
primanota::Registrazione RegistrazioneGenerica(const Testata& testata,
    const std::array<QString, kVoci>& conto, const std::array<QString, kVoci>& agg,
    const std::array<double, kVoci>& dare, const std::array<double, kVoci>& avere,
    const PosizioniSalvataggio& pos);

} // namespace generici
