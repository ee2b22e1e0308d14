/*
 * Builds the text lines of the journal lists by joining fields of set widths, so changing one
 * width moves whatever follows it.
 */
#include "primanota/giornale/righegiornale.h"

#include "archivio/colonne.h"
#include "archivio/rigascheda.h"
#include "piattaforma/runtime.h"

namespace giornale {

namespace {

QString giornoMese(const RecMc& riga)
{
    // The date is stored as yyyymmdd: 20240315 gives 15/03.
    return riga.datareg.mid(6, 2) + QLatin1Char('/') + riga.datareg.mid(4, 2);
}

} // namespace

QString ImportoSemplice(double importo)
{
    return importo == 0 ? QString() : Str(importo).trimmed();
}

QString RigaRevisione(const RecMc& riga, const ContoRiga& conto)
{
    // Val drops leading zeros from the document number. The widths 5 + 6 + 1 + 10 + 1 + 29 + 1 +
    // 30 put the end of the account at column 83, and the two amounts bring it to 105.
    QString testo = giornoMese(riga) + ADestra(Str(Val(riga.numdoc)).trimmed(), 6)
        + QLatin1Char(' ') + Colonna(DataScheda(riga.datadoc), 10) + QLatin1Char(' ')
        + Colonna(riga.descrizione, 29) + QLatin1Char(' ') + Colonna(conto.descrizione, 30);
    AccodaADestra(testo, ImportoSemplice(riga.dare), 11);
    AccodaADestra(testo, ImportoSemplice(riga.avere), 11);
    // Filling up to 118 characters adds 13 blanks after an ordinary line.
    return Colonna(testo, kInizioNumreg - 1) + riga.numreg;
}

QString RigaPrimaNota(const RecMc& riga, const ContoRiga& conto)
{
    QString testo = giornoMese(riga) + DocumentoScheda(riga) + ProtocolloScheda(riga)
        + QLatin1Char(' ') + Colonna(riga.descrizione, 27) + QLatin1Char(' ')
        + Colonna(conto.descrizione, 28);
    AccodaADestra(testo, ImportoSemplice(riga.dare), 11);
    AccodaADestra(testo, ImportoSemplice(riga.avere), 11);
    return testo + QString(14, QLatin1Char(' ')) + Colonna(conto.chiave, 5);
}

} // namespace giornale
