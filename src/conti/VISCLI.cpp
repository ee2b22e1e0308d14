/*
 * Sets up the shared customer card form, level "c".
 */
#include "conti/VISCLI.h"

VISCLI::VISCLI()
    : VisioneScheda({ "VISCLI", "Scheda cliente", "Cliente:", "c", "ricerca2", true })
{
}
