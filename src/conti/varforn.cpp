/*
 * Supplies the shared card-change window with its supplier texts, level and search.
 */
#include "conti/varforn.h"

varforn::varforn()
    : VariazioneScheda(
        { "varforn", "Variazione scheda fornitore", "Fornitore::", "f", "ricerca3", true })
{
}
