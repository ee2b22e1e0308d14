/*
 * Joins record fields by plain concatenation into the strings the indexes use, with no separators,
 * so the parts must arrive at their fixed widths for the keys to sort and match.
 */
#include "archivio/composti.h"

namespace {

QString parte(const QString& numero)
{
    return numero.isEmpty() ? QStringLiteral("00000") : numero;
}

bool clienteOFornitore(const QString& livello)
{
    return livello == QLatin1String("c") || livello == QLatin1String("f");
}

} // namespace

QString codice(const QString& mastro, const QString& conto, const QString& numero)
{
    // "00002", "00008" and an empty number give "000020000800000"; a part that is short but not
    // empty is not padded.
    return parte(mastro) + parte(conto) + parte(numero);
}

QString chiavetipo(const QString& livello, const QString& descrizione)
{
    // "s" keeps its own letter here, but chiavegruppo puts it under "ss" with the mastri and
    // conti.
    const bool propria = clienteOFornitore(livello) || livello == QLatin1String("s");
    return (propria ? livello : QStringLiteral("x")) + descrizione;
}

QString chiavegruppo(const QString& livello, const QString& descrizione)
{
    return (clienteOFornitore(livello) ? QStringLiteral("cf") : QStringLiteral("ss")) + descrizione;
}

QString partita(const QString& conto, const QString& datadoc, const QString& numdoc)
{
    return conto + datadoc + numdoc;
}

QString contodata(const QString& conto, const QString& datareg)
{
    return conto + datareg;
}

QString datanumero(const QString& datareg, const QString& numero)
{
    return datareg + numero;
}

QString regnum(const QString& registro, const QString& numdoc)
{
    return registro + numdoc;
}

QString regprot(const QString& registro, const QString& protocollo)
{
    return registro + protocollo;
}

QString mese(const QString& datareg)
{
    // Takes the characters at positions 3 and 4, so "05/11/2003" gives "11"; a shorter text gives
    // fewer characters or none.
    return datareg.mid(3, 2);
}

QString contoscad(const QString& conto, const QString& dscad)
{
    return conto + dscad;
}
