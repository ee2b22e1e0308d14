/*
 * Sets FinestraRicerca to the "c" values of index 58, cities shown.
 */
#include "conti/ricerca2.h"

ricerca2::ricerca2()
    : FinestraRicerca(
        { 58, QStringLiteral("c"), Scorrimento::Classe, Riga::DescrizioneCitta, 30, 1106 })
{
}
