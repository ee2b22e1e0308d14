/*
 * Builds report lines by appending cells to a growing string; the two functions that return a
 * QString reserve their width and leave the padding to the appending function of the same
 * alignment.
 */
#include "archivio/colonne.h"

#include <algorithm>

QString Colonna(const QString& testo, int larghezza)
{
    QString colonna;
    colonna.reserve(larghezza);
    AccodaColonna(colonna, testo, larghezza);
    return colonna;
}

void AccodaColonna(QString& riga, QStringView testo, int larghezza)
{
    testo = testo.left(larghezza);
    riga += testo;
    if (testo.size() < larghezza) riga.resize(riga.size() + larghezza - testo.size(), u' ');
}

void AccodaADestra(QString& riga, const QString& importo, int larghezza)
{
    qsizetype troppo = importo.size() - larghezza;
    if (troppo <= 0) {
        AccodaAllineato(riga, importo, larghezza);
        return;
    }
    // A 9-character amount in a 7-wide column gives troppo 2, so at most two trailing blanks of
    // riga go; with fewer blanks there, the line comes out longer.
    while (troppo > 0 && riga.endsWith(QLatin1Char(' '))) {
        riga.chop(1);
        --troppo;
    }
    riga += importo;
}

QString ADestra(const QString& importo, int larghezza)
{
    QString allineato;
    allineato.reserve(std::max<qsizetype>(larghezza, importo.size()));
    AccodaAllineato(allineato, importo, larghezza);
    return allineato;
}

void AccodaAllineato(QString& riga, QStringView importo, int larghezza)
{
    if (importo.size() < larghezza) riga.resize(riga.size() + larghezza - importo.size(), u' ');
    riga += importo;
}
