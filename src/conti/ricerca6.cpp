/*
 * Sets FinestraRicerca to index 1, passing over entries without postings.
 */
#include "conti/ricerca6.h"

ricerca6::ricerca6()
    : FinestraRicerca({ 1, QString(), Scorrimento::Livello, Riga::ValoreIndice, 0, 1110 })
{
}
