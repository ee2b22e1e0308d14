// A record and its row: how its values are bound to a write and read back from a row, arrays as one
// text, and how a key is cut and filled to its index's length. A key compares at its length, blanks
// at its end do not count, and a character outside the Basic Multilingual Plane is never split.

#include "piattaforma/vmx/vmx_interno.h"

#include <cmath>

namespace vmx::interno {

namespace {

// An array is kept as one text: each element as its length, ":" and its text. An array of
// empty elements is kept as NULL, so that reading it costs nothing.
QString testoElemento(QChar tipo, const QVariant& v)
{
    if (tipo == QLatin1Char('$')) return v.toString();
    if (tipo == QLatin1Char('#')) {
        const double d = v.toDouble();
        return d == 0 && !std::signbit(d) ? QString() : QString::number(d, 'g', 17);
    }
    const qint64 n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

void leggiElenco(const QString& testo, const CampoSpec& c, QVariant* v)
{
    qsizetype p = 0;
    for (int e = 0; e < c.elementi && p < testo.size(); ++e) {
        const qsizetype due = testo.indexOf(QLatin1Char(':'), p);
        if (due < 0) return;
        const int n = QStringView(testo).mid(p, due - p).toInt();
        const QString t = testo.mid(due + 1, n);
        p = due + 1 + n;
        if (t.isEmpty()) continue;
        QVariant& dest = v[c.primaColonna + e];
        if (c.tipo == QLatin1Char('$'))
            dest = t;
        else if (c.tipo == QLatin1Char('#'))
            dest = t.toDouble();
        else if (c.tipo == QLatin1Char('%'))
            dest = QVariant::fromValue(qint16(t.toInt()));
        else
            dest = QVariant::fromValue(qint32(t.toInt()));
    }
}

} // namespace

QString taglia(const QString& testo, int n, int* contati)
{
    qsizetype i = 0;
    int c = 0;
    for (; c < n && i < testo.size(); ++c) {
        const bool coppia = testo.at(i).isHighSurrogate() && i + 1 < testo.size()
            && testo.at(i + 1).isLowSurrogate();
        i += coppia ? 2 : 1;
    }
    if (contati) *contati = c;
    return testo.left(i);
}

QString normalizza(const QString& chiave, int lunghezza)
{
    int caratteri = 0;
    QString k = taglia(chiave, lunghezza, &caratteri);
    if (caratteri < lunghezza) k += QString(lunghezza - caratteri, QLatin1Char(' '));
    return k;
}

bool vuota(const QString& k)
{
    for (const QChar c : k)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

QString testoCampo(const QVariant& v)
{
    return v.toString();
}

void legaTesto(sqlite3_stmt* s, int pos, QByteArray&& t, Testi& testi)
{
    testi.push_back(std::move(t));
    sqlite3_bind_text(s, pos, testi.back().constData(), int(testi.back().size()), SQLITE_STATIC);
}

void legaValore(sqlite3_stmt* s, int pos, QChar tipo, const QVariant& v, Testi& testi)
{
    if (tipo == QLatin1Char('$')) {
        const QString t = v.toString();
        // Most text fields are empty.
        if (t.isEmpty())
            sqlite3_bind_text(s, pos, "", 0, SQLITE_STATIC);
        else
            legaTesto(s, pos, t.toUtf8(), testi);
    } else if (tipo == QLatin1Char('#')) {
        sqlite3_bind_double(s, pos, v.toDouble());
    } else {
        sqlite3_bind_int64(s, pos, v.toLongLong());
    }
}

QString elencoColonne(const Spec& spec)
{
    QStringList c;
    for (int f = 0; f < spec.campi.size(); ++f) c << colonna(f);
    return c.join(QLatin1Char(','));
}

void legaElenco(sqlite3_stmt* s, int pos, const CampoSpec& c, const Valori& record, Testi& testi)
{
    QByteArray testo;
    testo.reserve(c.elementi * 4);
    bool vuoto = true;
    for (int e = 0; e < c.elementi; ++e) {
        const int i = c.primaColonna + e;
        const QString t = i < record.size() ? testoElemento(c.tipo, record[i]) : QString();
        if (t.isEmpty()) {
            testo.append("0:", 2);
            continue;
        }
        vuoto = false;
        // The length counts the text's UTF-16 units, as it is read back.
        testo.append(QByteArray::number(t.size())).append(':').append(t.toUtf8());
    }
    if (vuoto) {
        sqlite3_bind_null(s, pos);
        return;
    }
    legaTesto(s, pos, std::move(testo), testi);
}

QString selezione(const Archivio* a, const QString& schema, int indice)
{
    return QStringLiteral("SELECT seq,chiavet,%1,%2 FROM \"%3\".dati ")
        .arg(a->colonne, indice == 0 ? QStringLiteral("chiave") : colonnaIndice(indice), schema);
}

void leggiRecord(const Archivio* a, sqlite3_stmt* s, Valori& rec)
{
    // Most fields are empty: start from the empty record and set only the others.
    rec = a->vuoto;
    QVariant* v = rec.data();
    for (int f = 0; f < a->spec.campi.size(); ++f) {
        const CampoSpec& c = a->spec.campi[f];
        const int col = 2 + f;
        if (sqlite3_column_type(s, col) == SQLITE_NULL) continue;
        if (c.elementi > 1 || c.tipo == QLatin1Char('$')) {
            const int n = sqlite3_column_bytes(s, col);
            if (n == 0) continue;
            const QString t
                = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), n);
            if (c.elementi > 1)
                leggiElenco(t, c, v);
            else
                v[c.primaColonna] = t;
        } else if (c.tipo == QLatin1Char('#')) {
            const double d = sqlite3_column_double(s, col);
            if (d != 0 || std::signbit(d)) v[c.primaColonna] = d;
        } else if (const int n = sqlite3_column_int(s, col)) {
            v[c.primaColonna] = c.tipo == QLatin1Char('%') ? QVariant::fromValue(qint16(n))
                                                           : QVariant::fromValue(qint32(n));
        }
    }
}

QString testoColonna(sqlite3_stmt* s, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(s, col));
}

} // namespace vmx::interno

namespace vmx {

using namespace interno;

QString ValoreIndicizzato(const QVariant& campo, int lunghezza)
{
    const QString n = normalizza(testoCampo(campo), lunghezza);
    return vuota(n) ? QString() : n;
}

} // namespace vmx
