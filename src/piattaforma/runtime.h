#pragma once
// The window toolkit's string, number and date functions, with its semantics: Str and Val use
// "." for decimals, Format uses Italian separators ("." thousands, "," decimals).

#include <QDate>
#include <QDateTime>
#include <QString>

// Str: a blank in place of the sign of a non-negative number; no leading zero before the
// decimal point and no trailing zeros (Str(0.5) == " .5", Str(-17) == "-17").
QString Str(long long n);
QString Str(int n);
QString Str(double d);
// Val: skips blanks, reads an optional sign, digits and one ".", stops at anything else.
double Val(const QString& s);

double Int(double d); // floor
double Fix(double d); // toward zero
int CInt(double d); // half to even
long CLng(double d); // half to even

// Format with a picture: "0" digit, "#" digit or nothing, "," thousands (shown "."),
// "." decimal point (shown ","). A result is never a negative zero.
QString Format(double valore, const QString& picture);
// Format of a text (pictures such as "@@@@@" or plain text): returns the text as it is.
QString Format(const QString& valore, const QString& picture);

QString Mid(const QString& s, int inizio, int lunghezza = -1); // 1-based
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
int InStr(const QString& s, const QString& cercata); // 1-based, 0 = not found
int InStr(int inizio, const QString& s, const QString& cercata);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Trim(const QString& s); // blanks only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Space(int n);
QString String(int n, QChar c);
int Len(const QString& s);
QString Chr(int codice); // Windows code page 1252 (Chr(175) == "¯")
int Asc(const QString& s);

// Date serials: day 1 is 31/12/1899 (1 Jan 2000 is 36526).
long DataSeriale(const QDate& d);
QDate DataDaSeriale(long seriale);
long DateSerial(int anno, int mese, int giorno); // rolls months and days over like the toolkit

// "Today" and "now" come from one clock that tests can set.
namespace orologio {
QDate Oggi();
QDateTime Adesso();
void Imposta(const QDateTime& istante); // tests: freezes the clock
void Ripristina(); // back to the system clock
} // namespace orologio
