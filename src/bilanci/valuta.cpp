/*
 * Formats amounts for prints in lire or in euro. Callers take one of two shared instances, pass a
 * stored amount through Converti, then hand the result to the formatting method for the place
 * where it is printed. The formatting methods don't convert: a lire amount given to them directly
 * would come out unchanged in the euro layout.
 */
#include "bilanci/valuta.h"

#include "archivio/euro.h"
#include "archivio/record.h"
#include "piattaforma/runtime.h"

ValutaStampa::ValutaStampa(bool euro, const char* movimento, const char* saldo,
    const char* chiusura, const char* bilancio, int larghezzaSaldo, int larghezzaChiusura)
    : m_euro(euro)
    , m_movimento(QLatin1String(movimento))
    , m_saldo(QLatin1String(saldo))
    , m_chiusura(QLatin1String(chiusura))
    , m_bilancio(QLatin1String(bilancio))
    , m_larghezzaSaldo(larghezzaSaldo)
    , m_larghezzaChiusura(larghezzaChiusura)
{
}

const ValutaStampa& ValutaStampa::Lire()
{
    static const ValutaStampa v(
        false, "#,###,###,###", "###,###,###,##0", "###,###,###,##0", "###,###,###,###", 16, 16);
    return v;
}

const ValutaStampa& ValutaStampa::Euro()
{
    static const ValutaStampa v(
        true, "##,###,##0.00", "###,###,##0.00", "####,###,##0.00", "####,###,##0.00", 15, 15);
    return v;
}

double ValutaStampa::Converti(double lire) const
{
    if (!m_euro) return lire;
    double copia = lire;
    return ConvertiInEuro(copia);
}

QString ValutaStampa::Movimento(double importo) const
{
    // The test is on the text, not on the value: a euro amount of 0.004 shows as 0,00 and so
    // becomes blank too.
    const QString testo = Format(importo, m_movimento);
    return testo == QLatin1String("0,00") ? QString() : testo;
}

QString ValutaStampa::Saldo(double importo) const
{
    return Format(importo, m_saldo);
}

QString ValutaStampa::Chiusura(double importo) const
{
    return Format(importo, m_chiusura);
}

QString ValutaStampa::ImportoBilancio(double importo) const
{
    return Format(importo, m_bilancio);
}

QString ValutaStampa::ColonneScheda() const
{
    // The gap right-aligns the five letters of "Saldo" over the balance column: a width of 16
    // gives 11 blanks, a width of 15 gives 10.
    return QStringLiteral(
               "           Descrizione movimento                         Dare         Avere")
        + QString(m_larghezzaSaldo - 5, QLatin1Char(' ')) + QStringLiteral("Saldo");
}

double ValutaStampa::SaldoFinale(const RecPc& conto) const
{
    if (!m_euro) return conto.saldo;
    return Converti(conto.saldoiniz) + Converti(conto.progdare) - Converti(conto.progavere);
}
