/*
 * Supplies the shared listing window with its supplier texts and the level "f".
 */
#include "conti/spsforn.h"

spsforn::spsforn()
    : StampaParametrica(
        { "spsforn", "Stampa parametrica fornitori", "f", "STAMPA FORNITORI", "StampaFornitori" })
{
}
