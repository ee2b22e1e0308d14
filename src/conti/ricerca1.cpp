/*
 * Sets FinestraRicerca to index 1, with no class or level filter.
 */
#include "conti/ricerca1.h"

ricerca1::ricerca1()
    : FinestraRicerca({ 1, QString(), Scorrimento::Conteggio, Riga::ValoreIndice, 0, 1105 })
{
}
