#pragma once
// The currency a print shows its amounts in. The archives hold lire; a euro print converts each
// stored amount once, on a copy, and sums the converted amounts.

#include <QString>

struct RecPc;

class ValutaStampa {
public:
    static const ValutaStampa& Lire();
    static const ValutaStampa& Euro();

    bool euro() const { return m_euro; }

    // A stored lire amount in the print's currency.
    double Converti(double lire) const;

    // A journal debit or credit, blank when it shows as zero.
    QString Movimento(double importo) const;
    static constexpr int kLarghezzaMovimento = 14;
    // A running balance.
    QString Saldo(double importo) const;
    int larghezzaSaldo() const { return m_larghezzaSaldo; }
    // A total or a year figure of the closing lines.
    QString Chiusura(double importo) const;
    int larghezzaChiusura() const { return m_larghezzaChiusura; }
    // An account's amount or a total of the balance sheet.
    QString ImportoBilancio(double importo) const;

    // The column heading of the account card, its "Saldo" over the balance column.
    QString ColonneScheda() const;

    // The account's final balance for the year: the stored one in lire; in euro the converted
    // opening balance and progressives summed, as printed above it.
    double SaldoFinale(const RecPc& conto) const;

    // Whether the print of a selection of accounts closes its window.
    bool chiudeDopoSelezione() const { return !m_euro; }

private:
    ValutaStampa(bool euro, const char* movimento, const char* saldo, const char* chiusura,
        const char* bilancio, int larghezzaSaldo, int larghezzaChiusura);

    bool m_euro;
    QString m_movimento;
    QString m_saldo;
    QString m_chiusura;
    QString m_bilancio;
    int m_larghezzaSaldo;
    int m_larghezzaChiusura;
};
