/*
 * Shows numbers through a picture and reads or writes them as typed text. Applica chooses the
 * picture's section by sign and hands it, separators swapped, to the runtime's Format; the two
 * conversions for outside programs apply the same swap to the whole picture. LeggiNumero and
 * ScriviNumero need no picture.
 */
#include "piattaforma/file/formati.h"

#include "piattaforma/runtime.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace formati {
namespace {

// Swaps "." and "," outside quoted text: the Italian picture becomes the toolkit's (and other
// spreadsheet programs') and back.
QString scambiaSeparatori(const QString& formato)
{
    QString out = formato;
    bool citato = false;
    for (QChar& c : out) {
        // Quotes are kept in the result, so a second swap finds the same quoted stretches and
        // undoes the first.
        if (c == u'"') citato = !citato;
        if (citato) continue;
        if (c == u'.')
            c = u',';
        else if (c == u',')
            c = u'.';
    }
    return out;
}

bool haCifre(const QString& formato)
{
    return formato.contains(u'#') || formato.contains(u'0');
}

QString senzaVirgolette(QString s)
{
    return s.remove(u'"');
}

} // namespace

QString Applica(double numero, const QString& formato)
{
    if (numero == 0) numero = 0; // no negative zero
    if (formato.isEmpty() || formato.compare(kGenerale, Qt::CaseInsensitive) == 0) {
        // Ten significant digits, as a cell shows a number without a format.
        const double arrotondato = QString::number(numero, 'g', 10).toDouble();
        return Format(arrotondato == 0 ? 0.0 : arrotondato, QString());
    }
    const QStringList sezioni = formato.split(u';');
    QString sezione = sezioni[0];
    double valore = numero;
    if (numero < 0 && sezioni.size() > 1) {
        sezione = sezioni[1];
        // The section carries its own sign, so only the magnitude goes on: -5 with "0;(0)" passes
        // 5 and "(0)". With a single section the sign stays on the number.
        valore = -numero;
    } else if (numero == 0 && sezioni.size() > 2) {
        sezione = sezioni[2];
    }
    if (!haCifre(sezione)) return senzaVirgolette(sezione);
    return senzaVirgolette(Format(valore, scambiaSeparatori(sezione)));
}

QString VersoEsterno(const QString& formato)
{
    if (formato.isEmpty() || formato.compare(kGenerale, Qt::CaseInsensitive) == 0)
        return QStringLiteral("General");
    return scambiaSeparatori(formato);
}

QString DaEsterno(const QString& formato)
{
    if (formato.isEmpty() || formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return kGenerale;
    return scambiaSeparatori(formato);
}

std::optional<double> LeggiNumero(const QString& testo)
{
    static const QRegularExpression numero(
        QStringLiteral("^\\s*([-+]?)(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d+))?\\s*$"));
    const auto m = numero.match(testo);
    // The pattern also matches blank text or a lone sign, refused here. "1.5" does not match at
    // all, as a point must be followed by a group of three digits.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    QString c = m.captured(2).remove(u'.');
    if (c.isEmpty()) c = QStringLiteral("0");
    if (!m.captured(3).isEmpty()) c += u'.' + m.captured(3);
    bool ok = false;
    double v = c.toDouble(&ok);
    if (!ok) return std::nullopt;
    if (m.captured(1) == QLatin1String("-")) v = -v;
    return v == 0 ? 0.0 : v;
}

QString ScriviNumero(double numero)
{
    QString s = QString::number(numero, 'g', 15);
    // Very small or large numbers come with an exponent: 0.00001 gives "1e-05", then "0.000010",
    // trimmed below to "0.00001".
    if (s.contains(u'e')) s = QString::number(numero, 'f', 6);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // -0.0000001 becomes "-0.000000" above and is trimmed to "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(u'.', u',');
}

} // namespace formati
