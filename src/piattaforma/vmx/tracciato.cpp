/*
 * Turns the text of a create spec into a list of fields, then derives from that list the column
 * names, column types and index statements of the table `dati`. Checks and repairs compare
 * archives with these results, so names, order and wording must stay stable.
 */
#include "piattaforma/vmx/tracciato.h"

namespace vmx {

namespace {
// Six digits at most, so `n` cannot overflow; a seventh is left for the caller, which refuses it
// as a type letter.
bool leggiNumero(const QString& t, int& i, int& n)
{
    const int inizio = i;
    n = 0;
    while (i < t.size() && t[i].isDigit() && i - inizio < 6) n = n * 10 + t[i++].digitValue();
    return i > inizio && n > 0;
}
} // namespace

// "x10$,A3#%" gives three fields with `primaColonna` 0, 1 and 4, and `colonne` 5. On failure
// `spec` keeps the fields read so far.
bool AnalizzaSpec(const QString& testo, Spec& spec)
{
    spec = Spec {};
    int i = 0;
    while (i < testo.size()) {
        CampoSpec c;
        if (testo[i] == QLatin1Char('x') || testo[i] == QLatin1Char('X')) {
            ++i;
            if (!leggiNumero(testo, i, c.lunghezzaIndice)) return false;
        }
        if (i < testo.size() && testo[i] == QLatin1Char('A')) {
            ++i;
            if (!leggiNumero(testo, i, c.elementi)) return false;
        }
        if (i >= testo.size()) return false;
        const QChar t = testo[i++];
        if (t != QLatin1Char('$') && t != QLatin1Char('#') && t != QLatin1Char('%')
            && t != QLatin1Char('&'))
            return false;
        // An index on an array has no single value to order by.
        if (c.lunghezzaIndice > 0 && c.elementi > 1) return false;
        c.tipo = t;
        c.primaColonna = spec.colonne;
        spec.colonne += c.elementi;
        spec.campi.append(c);
        // A comma must be followed by another field: "$," is refused.
        if (i < testo.size() && testo[i] == QLatin1Char(',')) {
            ++i;
            if (i >= testo.size()) return false;
        }
    }
    return !spec.campi.isEmpty();
}

QString colonna(int campo)
{
    return QStringLiteral("c") + QString::number(campo + 1);
}

QString colonnaIndice(int campo)
{
    return QStringLiteral("k") + QString::number(campo);
}

QString NomeIndice(int campo)
{
    return QStringLiteral("ix") + QString::number(campo);
}

// The diagnosis compares this text with the stored one, spacing aside: other wording would make
// existing indexes count as wrong.
QString SqlIndice(int campo)
{
    return QStringLiteral("CREATE INDEX %1 ON dati(%2,seq) WHERE %2 IS NOT NULL")
        .arg(NomeIndice(campo), colonnaIndice(campo));
}

QList<ColonnaTracciato> ColonneTracciato(const Spec& spec)
{
    QList<ColonnaTracciato> out;
    for (int f = 0; f < spec.campi.size(); ++f) {
        const CampoSpec& c = spec.campi[f];
        const QString tipo = c.elementi > 1 || c.tipo == QLatin1Char('$') ? QStringLiteral("TEXT")
            : c.tipo == QLatin1Char('#')                                  ? QStringLiteral("REAL")
                                         : QStringLiteral("INTEGER");
        out.append({ colonna(f), tipo });
    }
    // Index columns follow all field columns: "x10$,A3#" gives c1, c2, k1.
    for (int f = 0; f < spec.campi.size(); ++f)
        if (spec.campi[f].lunghezzaIndice > 0)
            out.append({ colonnaIndice(f + 1), QStringLiteral("TEXT") });
    return out;
}

} // namespace vmx
