/*
 * Converts between numbers, texts and dates by the toolkit's rules, and keeps the clock behind
 * "today" and "now". Str of a Double and Format of a number first split the value into decimal
 * digit strings with cifre, then work on those characters alone. Text functions that can refuse an
 * argument check it with richiedi, which throws error 5. Dates pass through serial day numbers
 * counted from kGiornoZero. The clock is the one piece of state that changes between calls, and a
 * mutex guards it.
 */
#include "piattaforma/runtime.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

namespace {

// A number without a text of its own, such as the 93 that Like throws, reads "Errore 93".
QString testoErrore(int numero)
{
    switch (numero) {
    case 5:
        return QStringLiteral("Chiamata di routine o argomento non validi");
    case 6:
        return QStringLiteral("Overflow");
    default:
        return QStringLiteral("Errore %1").arg(numero);
    }
}

// A number as decimal digits: the integer digits without leading zeros (empty for zero) and
// the fraction digits without trailing zeros. Working on the 15 significant digits a Double
// holds makes 2.675 round to 2.68, as the toolkit does, instead of following its binary
// approximation 2.67499999…
struct Cifre {
    bool negativo = false;
    std::string intere;
    std::string frazione;
};

// Stops at `minimo` characters, which lets Format keep the zeros its picture demands.
void togliZeriFinali(std::string& s, std::size_t minimo = 0)
{
    while (s.size() > minimo && s.back() == '0') s.pop_back();
}

// Prints the value as one digit, a point, 14 digits and an exponent, then places the point by the
// exponent. 2.675 comes out as "2.67500000000000e+00": punto is 1, so intere is "2" and frazione
// "675". 0.05 has exponent -2, so punto is -1 and one zero goes before the digits: frazione "05".
Cifre cifre(double v)
{
    Cifre c;
    // Zero, infinities and NaN leave both strings empty and the sign off.
    if (v == 0 || !std::isfinite(v)) return c;
    c.negativo = v < 0;
    char buf[40];
    const auto fine
        = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
    char significative[15];
    significative[0] = buf[0];
    std::copy(buf + 2, buf + 16, significative + 1);
    int esponente = 0;
    // from_chars reads a "-" but refuses a "+", so the plus is stepped over.
    std::from_chars(buf + 17 + (buf[17] == '+'), fine, esponente);
    const int punto = esponente + 1; // digits before the decimal point
    const int n = int(sizeof significative);
    if (punto <= 0) {
        c.frazione.assign(std::size_t(-punto), '0');
        c.frazione.append(significative, std::size_t(n));
    } else if (punto >= n) {
        c.intere.assign(significative, std::size_t(n));
        c.intere.append(std::size_t(punto - n), '0');
    } else {
        c.intere.assign(significative, std::size_t(punto));
        c.frazione.assign(significative + punto, std::size_t(n - punto));
    }
    togliZeriFinali(c.frazione);
    return c;
}

bool tuttiZero(const std::string& s)
{
    return s.find_first_not_of('0') == std::string::npos;
}

// Rounds half away from zero to `decimali` fraction digits, padding with zeros.
void arrotonda(Cifre& c, int decimali)
{
    // `decimali` must not be negative: the cast would turn it into a huge size.
    const auto d = std::size_t(decimali);
    bool riporto = false;
    if (c.frazione.size() > d) {
        riporto = c.frazione[d] >= '5';
        c.frazione.resize(d);
    }
    c.frazione.resize(d, '0');
    // The carry runs through both parts as one string. 9.995 to two decimals is cut to "9" and
    // "99"; "999" becomes "000", gets a "1" in front and is split again into "10" and "00". With
    // 0.5 and no decimals the string is empty, and the inserted "1" is the whole result.
    if (riporto) {
        std::string tutte = c.intere + c.frazione;
        int i = int(tutte.size()) - 1;
        while (i >= 0 && tutte[std::size_t(i)] == '9') tutte[std::size_t(i--)] = '0';
        if (i >= 0)
            ++tutte[std::size_t(i)];
        else
            tutte.insert(tutte.begin(), '1');
        c.intere = tutte.substr(0, tutte.size() - d);
        c.frazione = tutte.substr(tutte.size() - d);
    }
    // Tested after rounding: -0.004 to two decimals is all zeros and loses its sign.
    if (tuttiZero(c.intere) && tuttiZero(c.frazione)) c.negativo = false;
}

void accodaConMigliaia(std::string& s, const std::string& intere)
{
    const std::size_t n = intere.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A point goes where a multiple of three digits is left: 1234567 gets one before the 2 and
        // one before the 5. The test on i keeps "123" from starting with a point.
        if (i > 0 && (n - i) % 3 == 0) s += '.';
        s += intere[i];
    }
}

QString testo(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool segnaposto(QChar ch)
{
    return ch == u'0' || ch == u'#';
}

bool haSegnaposto(const QString& picture)
{
    for (QChar ch : picture)
        if (segnaposto(ch)) return true;
    return false;
}

bool numerica(QChar ch)
{
    return segnaposto(ch) || ch == u',' || ch == u'.';
}

// Indexed by code minus 0x80; Chr reads it by position and Asc searches it for the character.
constexpr std::array<char16_t, 32> cp1252Alti
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

void richiedi(bool condizione)
{
    if (!condizione) throw ErroreRuntime(5);
}

// Just the blank: the trimming functions leave tabs and line ends alone, unlike QString::trimmed.
bool spazio(QChar ch)
{
    return ch == u' ';
}

} // namespace

ErroreRuntime::ErroreRuntime(int numero)
    : std::runtime_error(testoErrore(numero).toStdString())
    , numero_(numero)
{
}

QString Str(long long n)
{
    const QString s = QString::number(n);
    return n < 0 ? s : u' ' + s;
}

QString Str(long n)
{
    return Str(static_cast<long long>(n));
}

QString Str(int n)
{
    return Str(static_cast<long long>(n));
}

QString Str(double d)
{
    // Handled apart because cifre gives no digits for these, and they would be written as zero.
    if (!std::isfinite(d)) return QString::number(d);
    const Cifre c = cifre(d);
    std::string s(1, c.negativo ? '-' : ' ');
    s += c.intere;
    if (!c.frazione.empty()) s += '.' + c.frazione;
    // Only zero has both parts empty here; 0.5 lacks just the integer part and stays " .5".
    if (c.intere.empty() && c.frazione.empty()) s += '0';
    return testo(s);
}

// Gathers the accepted characters in `numero` and converts them at the end, with the sign kept
// apart. "- 1 2.5x" collects "12.5", stops at the x and gives -12.5. A second sign, a sign after a
// digit or a second point also ends the reading.
double Val(const QString& s)
{
    std::string numero;
    bool segno = false;
    bool negativo = false;
    bool cifra = false;
    bool punto = false;
    for (QChar ch : s) {
        if (ch == u' ' || ch == u'\t' || ch == u'\n') continue;
        if ((ch == u'-' || ch == u'+') && numero.empty() && !segno) {
            negativo = ch == u'-';
            segno = true;
        } else if (ch >= u'0' && ch <= u'9') {
            numero += char(ch.unicode());
            cifra = true;
        } else if (ch == u'.' && !punto) {
            numero += '.';
            punto = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (!cifra) return 0;
    double v = 0;
    std::from_chars(numero.data(), numero.data() + numero.size(), v);
    return negativo && v != 0 ? -v : v;
}

double Int(double d)
{
    return std::floor(d);
}

double Fix(double d)
{
    return std::trunc(d);
}

int CInt(double d)
{
    const double r = std::nearbyint(d);
    // Checked after rounding, so 2147483647.4 still fits while 2147483647.5 throws. The condition
    // is negated so that NaN, which fails both comparisons, throws as well.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw ErroreRuntime(6);
    return int(r);
}

long CLng(double d)
{
    const double r = std::nearbyint(d);
    // 2^63 itself is not representable as a long; -2^63 is.
    constexpr double limite = 9223372036854775808.0;
    if (!(r >= -limite && r < limite)) throw ErroreRuntime(6);
    return long(r);
}

QString Format(double valore, const QString& picture)
{
    if (picture.isEmpty()) {
        Cifre c = cifre(valore);
        arrotonda(c, int(c.frazione.size()));
        std::string s = c.negativo ? "-" : "";
        s += c.intere.empty() ? "0" : c.intere;
        if (!c.frazione.empty()) s += ',' + c.frazione;
        return testo(s);
    }

    // The picture's body runs from its first to its last numeric character: "Kg #,##0.00 netti"
    // splits into "Kg ", "#,##0.00" and " netti".
    int inizio = 0;
    while (inizio < picture.size() && !numerica(picture[inizio])) ++inizio;
    int fine = int(picture.size());
    while (fine > inizio && !numerica(picture[fine - 1])) --fine;
    const QString prima = picture.left(inizio);
    const QString dopo = picture.mid(fine);
    const QString corpo = picture.mid(inizio, fine - inizio);

    const int punto = int(corpo.indexOf(u'.'));
    const QString parteIntera = punto < 0 ? corpo : corpo.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : corpo.mid(punto + 1);

    const bool migliaia = parteIntera.contains(u',');
    // Placeholders from the first "0" onwards are compulsory digits, even when they are "#":
    // "#,##0" asks for one, "0##" for three.
    int cifreMinime = 0;
    bool zeroVisto = false;
    for (QChar ch : parteIntera) {
        zeroVisto = zeroVisto || ch == u'0';
        if (zeroVisto && segnaposto(ch)) ++cifreMinime;
    }
    // `decimali` is where rounding happens, `decimaliFissi` the position of the last "0". "0.0#"
    // gives 2 and 1, so 1.25 is "1,25", 1.5 is "1,5" and 1 is "1,0".
    int decimali = 0;
    int decimaliFissi = 0;
    for (QChar ch : parteDecimale) {
        if (!segnaposto(ch)) continue;
        ++decimali;
        if (ch == u'0') decimaliFissi = decimali;
    }

    Cifre c = cifre(valore);
    arrotonda(c, decimali);
    togliZeriFinali(c.frazione, std::size_t(decimaliFissi));

    // Padding comes before grouping, so the added zeros are grouped too: 42 under "0,000" is
    // "0.042". With no compulsory digit nothing is added, and zero under "#" gives an empty text.
    if (c.intere.size() < std::size_t(cifreMinime))
        c.intere.insert(0, std::size_t(cifreMinime) - c.intere.size(), '0');
    std::string cifreTesto;
    if (migliaia)
        accodaConMigliaia(cifreTesto, c.intere);
    else
        cifreTesto = c.intere;
    // The comma follows the picture, not the digits left: 5 under "0.##" is "5,".
    if (punto >= 0) cifreTesto += ',' + c.frazione;
    QString s;
    s.reserve(1 + prima.size() + qsizetype(cifreTesto.size()) + dopo.size());
    // The sign goes before the copied text as well: -5 under "Kg 0" is "-Kg 5".
    if (c.negativo) s += u'-';
    s += prima;
    s += QLatin1String(cifreTesto.data(), qsizetype(cifreTesto.size()));
    s += dopo;
    return s;
}

QString Format(const QString& valore, const QString& picture)
{
    static const QRegularExpression numero(QStringLiteral("^ *[-+]?[0-9]+ *$"));
    // The pattern takes whole numbers only, so a text such as "1.5" comes back unchanged.
    if (!haSegnaposto(picture) || !numero.match(valore).hasMatch()) return valore;
    return Format(Val(valore), picture);
}

// Reads the picture in runs of one repeated character. For 5 March 2024 "d/mm/yy" gives "5/03/24".
// A run of another length, such as "ddd" or a single "y", is copied as it stands.
QString Format(const QDate& data, const QString& picture)
{
    if (!data.isValid()) return QString();
    QString s;
    for (int i = 0; i < picture.size();) {
        const QChar ch = picture[i];
        int n = 1;
        while (i + n < picture.size() && picture[i + n] == ch) ++n;
        if (ch == u'd' && n <= 2)
            s += QString::number(data.day()).rightJustified(n, u'0');
        else if (ch == u'm' && n <= 2)
            s += QString::number(data.month()).rightJustified(n, u'0');
        else if (ch == u'y' && n == 4)
            s += QString::number(data.year()).rightJustified(4, u'0');
        else if (ch == u'y' && n == 2)
            s += QString::number(data.year() % 100).rightJustified(2, u'0');
        else
            s += picture.mid(i, n);
        i += n;
    }
    return s;
}

QString Mid(const QString& s, int inizio, int lunghezza)
{
    // -1 is let through as the mark for "to the end"; any other negative length throws.
    richiedi(inizio >= 1 && lunghezza >= -1);
    if (inizio > s.size()) return QString();
    return lunghezza < 0 ? s.mid(inizio - 1) : s.mid(inizio - 1, lunghezza);
}

QString Left(const QString& s, int n)
{
    richiedi(n >= 0);
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    richiedi(n >= 0);
    return s.right(n);
}

int InStr(const QString& s, const QString& cercata)
{
    return InStr(1, s, cercata);
}

int InStr(int inizio, const QString& s, const QString& cercata)
{
    richiedi(inizio >= 1);
    // The order of these two tests matters: an empty `s` gives 0 even when the text sought is
    // empty too, which elsewhere is found at the start position.
    if (s.isEmpty() || inizio > s.size()) return 0;
    if (cercata.isEmpty()) return inizio;
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the 1-based
    // position and the 0 for not found. InStr(3, "abcabc", "b") searches from index 2, finds index
    // 4 and returns 5.
    return int(s.indexOf(cercata, inizio - 1)) + 1;
}

QString UCase(const QString& s)
{
    return s.toUpper();
}

QString LCase(const QString& s)
{
    return s.toLower();
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && spazio(s[i])) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && spazio(s[n - 1])) --n;
    return s.left(n);
}

QString Space(int n)
{
    // The check on a negative count is the one in String.
    return String(n, QChar(u' '));
}

QString String(int n, QChar c)
{
    richiedi(n >= 0);
    return QString(n, c);
}

QString String(int n, const QString& s)
{
    richiedi(!s.isEmpty());
    return String(n, s[0]);
}

int Len(const QString& s)
{
    return int(s.size());
}

QString Chr(int codice)
{
    richiedi(codice >= 0 && codice <= 255);
    // Outside this range the code and the Unicode value are the same number.
    if (codice >= 0x80 && codice <= 0x9F) return QString(QChar(cp1252Alti[codice - 0x80]));
    return QString(QChar(char16_t(codice)));
}

int Asc(const QString& s)
{
    richiedi(!s.isEmpty());
    const char16_t u = s[0].unicode();
    // The table is searched first because some of its entries, such as 0x0081, lie in the range
    // refused below. U+0082 is in neither place and gives 63.
    for (int i = 0; i < int(cp1252Alti.size()); ++i)
        if (cp1252Alti[i] == u) return 0x80 + i;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    return '?';
}

namespace {
// Serial 0; earlier dates have negative serials.
const QDate kGiornoZero(1899, 12, 30);
}

long DataSeriale(const QDate& d)
{
    return long(kGiornoZero.daysTo(d));
}

QDate DataDaSeriale(long seriale)
{
    return kGiornoZero.addDays(seriale);
}

// Counts months from year 0, then splits them with a division that rounds down, so that the month
// stays within 1 to 12 for negative counts too. Month 0 of 2024 is count 24287: year 2023, month
// 12. The day is added to the serial of the first of the month, so day 0 of March 2024 is 29
// February.
long DateSerial(int anno, int mese, int giorno)
{
    const long mesi = long(anno) * 12 + (mese - 1);
    const long annoVero = mesi >= 0 ? mesi / 12 : -((-mesi + 11) / 12);
    const int meseVero = int(mesi - annoVero * 12) + 1;
    return DataSeriale(QDate(int(annoVero), meseVero, 1)) + (giorno - 1);
}

namespace orologio {

namespace {
std::mutex guardia;
// Empty while the system clock is in use.
std::optional<QDateTime> fermo;
} // namespace

QDate Oggi()
{
    // Goes through Adesso, so a frozen clock sets the date and the time together.
    return Adesso().date();
}

QDateTime Adesso()
{
    std::lock_guard lock(guardia);
    return fermo ? *fermo : QDateTime::currentDateTime();
}

void Imposta(const QDateTime& istante)
{
    std::lock_guard lock(guardia);
    fermo = istante;
}

void Ripristina()
{
    std::lock_guard lock(guardia);
    fermo.reset();
}

} // namespace orologio
