/*
 * Sets FinestraRicerca to the "f" values of index 58, cities shown.
 */
#include "conti/ricerca3.h"

ricerca3::ricerca3()
    : FinestraRicerca(
        { 58, QStringLiteral("f"), Scorrimento::Classe, Riga::DescrizioneCitta, 30, 1107 })
{
}
