#pragma once
// What the periodic and the annual settlement windows share: the ventilation choice with its
// receipts amount and excluded codes, and one run from the checks to the document shown or
// printed.

#include "iva/liquidazione/liquidazione.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class CampoTesto;
class QCheckBox;
class QLabel;
class QLineEdit;

// The ventilation controls of a settlement window.
struct CampiVentilazione {
    QCheckBox* scelta; // "Ventilazione iva"
    QLabel* etichettaImporto; // "Importo corrispettivi:"
    CampoTesto* importo;
    QLabel* etichettaEsclusi;
    std::array<QLineEdit*, 5> esclusi; // codes whose purchases the ventilation leaves out

    // Digits only in the amount, the caption of the codes on two lines and the codes of two
    // characters side by side from (sinistra, alto) in twips; all hidden until the tick is set.
    void Prepara(int sinistra, int alto) const;
    // The amount and the codes shown with the tick, hidden without.
    void Mostra() const;
    // The ventilation asked for, empty without the tick. False, after "Non è stato inserito
    // l'importo", when it is asked without a receipts amount.
    bool Leggi(std::optional<SceltaVentilazione>& ventilazione) const;
};

// One run of a settlement window.
struct RichiestaLiquidazione {
    QString documento; // the document's name
    bool anteprima = false;
    FormaPagina forma;
    Periodo periodo;
    std::optional<SceltaVentilazione> ventilazione;
    std::function<int(int riga)> posizioneCiva; // where each civa row's read is reported
    int posizioneSi = 0;
    PosizioniLiquidazione posizioni {};
    QStringList note; // lines printed after the balance
    ImprontaStampa* impronta = nullptr; // a final run's: the lines the body reads go there
};

struct EsitoStampaLiquidazione {
    double saldo = 0;
    bool integra = true; // every table row found, the scans and the lookups all read
    // The table and every register read through; otherwise nothing was printed or shown.
    bool letta = true;
    bool stampato = false; // the document reached a printer
};

// The run, under the hourglass until the document is shown: the VAT table and the carried
// balances read, the document from its heading to the notes, the balance from the previous
// period's slot. Nothing when the carried balances cannot be read.
std::optional<EsitoStampaLiquidazione> StampaLiquidazione(const RichiestaLiquidazione& r);
