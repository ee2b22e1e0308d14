/*
 * Supplies the shared card window with its supplier texts, level and single due-date list.
 */
#include "conti/visforn.h"

visforn::visforn()
    : VisioneScheda({ "visforn", "Scheda fornitore", "Fornitore:", "f", "ricerca3", false })
{
}
