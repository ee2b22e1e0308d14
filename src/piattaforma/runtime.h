#pragma once
// The window toolkit's string, number and date functions, with its semantics: Str and Val use
// "." for decimals, Format uses Italian separators ("." thousands, "," decimals).

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A call the toolkit refuses at run time, with its error number: 5 for an invalid argument
// (Mid from position 0, a negative length, Chr(256)), 6 for an overflow (CInt of a number
// out of range).
class ErroreRuntime : public std::runtime_error {
public:
    explicit ErroreRuntime(int numero);
    int numero() const { return numero_; }

private:
    int numero_;
};

// Str: a blank in place of the sign of a non-negative number; no leading zero before the
// decimal point and no trailing zeros (Str(0.5) == " .5", Str(-17) == "-17"). A Double is
// written with at most 15 significant digits and never with an exponent (Str(1e15) is
// " 1000000000000000").
QString Str(long long n);
QString Str(long n);
QString Str(int n);
QString Str(double d);
// Val: skips blanks, tabs and line feeds wherever they are (Val("1 2") == 12), reads an
// optional sign, digits and one ".", stops at anything else; 0 when no digit comes first.
double Val(const QString& s);

double Int(double d); // floor
double Fix(double d); // toward zero
// Half to even (CInt(2.5) == 2, CInt(3.5) == 4); a result out of the type's range throws
// ErroreRuntime 6.
int CInt(double d);
long CLng(double d);

// Format with a picture: "0" digit, "#" digit or nothing, "," thousands (shown "."),
// "." decimal point (shown ","); text before and after the digits is copied. Decimals are
// rounded half away from zero; a negative number gets "-" in front, but a result is never a
// negative zero. An empty picture writes the number plainly ("0,5").
QString Format(double valore, const QString& picture);
// Format of a text: a text of digits (with an optional sign and blanks around) is formatted
// as its number under a digit picture (Format("000042", "######") == "42"); any other text,
// or a picture without digits, gives the text as it is.
QString Format(const QString& valore, const QString& picture);
// Format of a date: "d", "dd", "m", "mm", "yy", "yyyy"; other characters are copied
// (Format(d, "dd/mm/yyyy"), Format(d, "yyyymmdd")). An invalid date gives "".
QString Format(const QDate& data, const QString& picture);

// Positions are 1-based; a start before 1 or a negative count throws ErroreRuntime 5.
QString Mid(const QString& s, int inizio, int lunghezza = -1); // -1: to the end
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
int InStr(const QString& s, const QString& cercata); // 0 = not found; case-sensitive
int InStr(int inizio, const QString& s, const QString& cercata);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Trim(const QString& s); // blanks only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Space(int n);
QString String(int n, QChar c);
QString String(int n, const QString& s); // repeats the first character of s
int Len(const QString& s);
// Windows code page 1252 (Chr(175) == "¯", Chr(128) == "€"); Chr outside 0 to 255 throws
// ErroreRuntime 5, and so does Asc of an empty text. Asc of a character the code page lacks
// is 63 ("?").
QString Chr(int codice);
int Asc(const QString& s);

// Date serials: day 1 is 31/12/1899 (1 Jan 2000 is 36526).
long DataSeriale(const QDate& d);
QDate DataDaSeriale(long seriale);
// Rolls months and days over like the toolkit: DateSerial(2024, 13, 1) is 1 Jan 2025 and
// day 0 is the last day of the month before.
long DateSerial(int anno, int mese, int giorno);

// "Today" and "now" come from one clock that tests can set.
namespace orologio {
QDate Oggi();
QDateTime Adesso();
void Imposta(const QDateTime& istante); // tests: freezes the clock
void Ripristina(); // back to the system clock
} // namespace orologio
