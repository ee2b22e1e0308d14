/*
 * Sets FinestraRicerca to the "cf" values of index 59.
 */
#include "conti/ricerca7.h"

ricerca7::ricerca7()
    : FinestraRicerca(
        { 59, QStringLiteral("cf"), Scorrimento::Classe, Riga::DescrizioneCitta, 30, 1107 })
{
}
