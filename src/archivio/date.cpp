/*
 * Checks typed dates and moves dates between their three text forms. Both checks go through one
 * parser, which may empty the caller's text, and differ in the years they accept; a refusal from
 * either gives the same beep and message. The conversions cut the text by position and check
 * nothing, so they need text that has the full length of its form.
 */
#include "archivio/date.h"

#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"

#include <QStringBuilder>

#include <optional>

namespace {

// The number a text begins with: blanks skipped, then digits up to the first other character.
int numeroIniziale(const QString& testo)
{
    int i = 0;
    while (i < testo.size() && testo[i] == QLatin1Char(' ')) ++i;
    int n = 0;
    // The bound on n ends the loop after a sixth significant digit, so a long run of digits cannot
    // overflow the int.
    for (; i < testo.size() && testo[i].isDigit() && n < 100000; ++i)
        n = n * 10 + testo[i].digitValue();
    return n;
}

// A piece of a date: blanks and digits only, at least one digit.
std::optional<int> numeroIntero(const QString& pezzo)
{
    int n = 0;
    bool cifre = false;
    for (const QChar c : pezzo) {
        if (c == QLatin1Char(' ')) continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
        cifre = true;
    }
    if (!cifre) return std::nullopt;
    return n;
}

// The year of a full date, or nothing. A blank may stand for a leading zero: " 1/ 2/2024" is read
// as 1 February 2024.
std::optional<int> annoValido(QString& data)
{
    if (data == QLatin1String("__/__/__") || data == QLatin1String("__/__/____")) data.clear();
    // "00/05/2024" begins with 0, so it is emptied here and then refused by the length test below.
    if (numeroIniziale(data) == 0) data.clear();
    if (data.size() != 10 || data.contains(QLatin1Char('_'))) return std::nullopt;
    const auto giorno = numeroIntero(data.mid(0, 2));
    const auto mese = numeroIntero(data.mid(3, 2));
    const auto anno = numeroIntero(data.mid(6, 4));
    if (!giorno || !mese || !anno) return std::nullopt;
    if (*mese < 1 || *mese > 12) return std::nullopt;
    // The month must be checked before this, because GiorniDelMese answers 31 for a number that is
    // no month. 29/02/2023 fails here, as that February has 28 days.
    if (*giorno < 1 || *giorno > GiorniDelMese(*mese, *anno)) return std::nullopt;
    return anno;
}

bool rifiuta()
{
    Beep();
    MsgBox(
        QStringLiteral("La data inserita non è valida"), vbExclamation, QStringLiteral("Errore"));
    return false;
}

} // namespace

bool AnnoBisestile(int anno)
{
    // 1900 is not a leap year, 2000 is.
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int GiorniDelMese(int mese, int anno)
{
    switch (mese) {
    case 2:
        return AnnoBisestile(anno) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

bool ControllaData(QString& data)
{
    const auto anno = annoValido(data);
    if (!anno || *anno < 1950 || *anno > 2050) return rifiuta();
    return true;
}

bool ControllaDataAnno(QString& data)
{
    const auto anno = annoValido(data);
    if (!anno || *anno != numeroIniziale(gAnnoLavoro)) return rifiuta();
    return true;
}

// "31/12/2024" becomes "20241231", so that comparing texts compares dates.
QString DataInArchivio(const QString& data)
{
    const QStringView d(data);
    return d.right(4) % d.mid(3, 2) % d.left(2);
}

QString DataDaArchivio(const QString& data)
{
    const QStringView d(data);
    return d.right(2) % d.mid(4, 2) % d.left(4);
}

QString DataConBarre(const QString& data)
{
    const QStringView d(data);
    return d.left(2) % QLatin1Char('/') % d.mid(2, 2) % QLatin1Char('/') % d.right(4);
}
