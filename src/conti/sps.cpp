/*
 * Supplies the shared listing window with its customer texts and the level "c".
 */
#include "conti/sps.h"

sps::sps()
    : StampaParametrica(
        { "sps", "Stampa parametrica clienti", "c", "STAMPA CLIENTI", "StampaClienti" })
{
}
