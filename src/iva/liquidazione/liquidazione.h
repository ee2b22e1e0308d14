#pragma once
// What the VAT settlements share: the register scans, the ventilation of receipts, the page
// with its blocks and closing lines, and the balance a final run carries.

#include "iva/liquidazione/periodo.h"
#include "iva/tabellaiva.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class ImprontaStampa;
class VsPrinter;

enum class RegistroIva { Acquisti, Vendite, Corrispettivi };

// The fields of a register line the settlements read, whichever register it comes from.
struct RigaRegistroIva {
    QString mese;
    QString codiva;
    QString registro;
    double imponibile = 0;
    double importoiva = 0;
    QString chiave; // its primary key
};

// Reads every line of the year's register in primary-key order and hands each to `riga`:
// purchases and sales from VmxBOF, receipts from the fresh open. The scan ends at the first
// code other than 0; a code other than 1 is reported at (5, the register's archive, posizione).
// False when the register did not open or a read failed: its totals would be short.
bool ScorriRegistro(
    RegistroIva registro, int posizione, const std::function<void(const RigaRegistroIva&)>& riga);

// The register's lines of the period added into the table by code (accumulators cleared
// first); lines with an empty code count nowhere. False as ScorriRegistro.
bool TotalizzaRegistro(
    RegistroIva registro, const Periodo& periodo, TabellaIva& tabella, int posizione);
// The same for the lines of one VAT register only, `numero` ("1" to "9") compared exactly with
// the line's register.
bool TotalizzaRegistro(RegistroIva registro, const Periodo& periodo, const QString& numero,
    TabellaIva& tabella, int posizione);

struct VoceVentilazione {
    double aliquota = 0;
    double imponibile = 0; // with its fraction
    double imposta = 0; // whole lire
};

struct Ventilazione {
    QList<VoceVentilazione> voci;
    double imponibile = 0;
    double imposta = 0;
};

// The purchases the ventilation splits the receipts by: from January to the period's end, each
// line's code looked up in civa by its index (a code missing or the first failure reported at
// posizioneRicerca; nothing is looked up after a failure); a line counts when its code is
// deductible, has a rate and is none of the excluded codes (compared exactly). False when a scan
// read, the open or a lookup failed with a code other than 1. With `impronta`, the lines read go
// into it as ImprontaLiquidazione takes them.
bool AcquistiVentilati(const Periodo& periodo, const std::array<QString, 5>& esclusi,
    TabellaIva& tabella, int posizioneRicerca, int posizioneScansione,
    ImprontaStampa* impronta = nullptr);

// The receipts amount split over the table's rows in proportion to their purchases. A row whose
// taxable total is 0 or less gets no entry; with gross purchases of 0 no row does.
Ventilazione Ventila(const TabellaIva& tabella, double corrispettivi);

// The settlement's page, line by line on the surface.
struct FormaPagina {
    QString titolo; // the title line, leading blanks included
    int righeIniziali = 0; // empty lines before the heading
    bool intestazione = true; // the company lines, else four empty lines
    bool separaBlocchi = false; // "  " between the blocks of a section
    bool esenteAcquistiConImposta = false; // a purchase row with VAT only is exempt-printed
};

class PaginaLiquidazione {
public:
    PaginaLiquidazione(VsPrinter& vs, FormaPagina forma);

    void Testata();
    // The purchases section; returns the VAT of its "IVA NORMALE" block.
    double SezioneAcquisti(const TabellaIva& tabella);
    // The sales section; returns the VAT of its "IVA NORMALE" block.
    double SezioneVendite(const TabellaIva& tabella);
    // The receipts by code; returns their VAT.
    double Corrispettivi(const TabellaIva& tabella);
    // The ventilation block; returns its VAT.
    double BloccoVentilazione(const Ventilazione& v);
    // The closing lines from "Credito precedente:" to the line of one blank; the three figures
    // already rounded. Returns the balance.
    double Saldo(double precedente, double acquisti, double vendite, double corrispettivi);
    void Riga(const QString& testo);

private:
    enum class Blocco { Normale, Indetraibile, Esente };
    double blocco(const TabellaIva& tabella, Blocco b, bool conImposta);
    QString rigaAliquota(const QString& aliquota, double imponibile, double imposta) const;

    VsPrinter& m_vs;
    FormaPagina m_forma;
    const QString m_regolaLunga;
    const QString m_regola;
};

// The period in a settlement's title: "LIQUIDAZIONE IVA  Mese: Marzo" or
// "LIQUIDAZIONE IVA  1° Trimestre".
QString TitoloPeriodo(const Periodo& p);

// Where a settlement's register scans and ventilation lookups report a failed read.
struct PosizioniLiquidazione {
    int acquisti;
    int vendite;
    int corrispettivi;
    int ventilazione; // the purchases scan of the ventilation
    int ricercaVentilazione; // each code looked up in civa
};

// The receipts amount to ventilate and the codes whose purchases stay out of the split.
struct SceltaVentilazione {
    double importo = 0;
    std::array<QString, 5> esclusi;
};

struct EsitoLiquidazione {
    double saldo = 0;
    bool integra = true; // every scan and lookup the balance rests on succeeded
    // Every register read through: otherwise the body stopped at the failed read, reported, and
    // what it printed is part of a settlement.
    bool letta = true;
};

// The body of a settlement after its heading: the purchases and sales sections, the receipts by
// code or (with `ventilazione`) their ventilation, the three VAT figures brought to thousands and
// the closing lines from `precedente`. The table's accumulators are reused for each register.
// With `impronta`, the lines read go into it as ImprontaLiquidazione takes them.
EsitoLiquidazione CorpoLiquidazione(PaginaLiquidazione& pagina, const Periodo& periodo,
    TabellaIva& tabella, double precedente, const SceltaVentilazione* ventilazione,
    const PosizioniLiquidazione& posizioni, ImprontaStampa* impronta = nullptr);

// What a final settlement of `periodo` read, as the registers hold it now: the lines from January
// to the period's end of the purchases, the sales and, without the ventilation, the receipts, those
// of the months before the period apart. False when a register did not open or a read failed
// (reported as the body reports it).
bool ImprontaLiquidazione(const Periodo& periodo, bool ventilazione,
    const PosizioniLiquidazione& posizioni, ImprontaStampa& impronta);

// False, after "Non è stato inserito l'importo", when the ventilation is asked without a
// receipts amount to split.
bool ImportoVentilazioneInserito(bool ventilazione, double importo);

// Starts the settlement's document on the preview's surface, in the print font.
VsPrinter& IniziaDocumento(bool anteprima, const QString& documento);
// Ends it: the preview shown, or the printed document left. True when it reached a printer.
// The hourglass must be gone by then: the preview waits for the user.
bool ConcludiDocumento(VsPrinter& vs, bool anteprima);

// The rate as the blocks print it: "20", "10.5".
QString TestoAliquota(double aliquota);

// What a final run leaves in its slot: the balance when it is carried (a credit, or a debit
// smaller than the minimum paid), 0 when the debit is paid.
double SaldoRiportato(double saldo, double minimo);

// "Il saldo della liquidazione non è stato memorizzato".
void SegnalaSaldoNonMemorizzato();
