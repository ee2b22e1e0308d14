/*
 * Passes Anagrafica the fixed values of the supplier window, without logic here.
 */
#include "conti/regforn.h"

regforn::regforn()
    : Anagrafica(
        { "regforn", "Registrazione fornitore", "f", "00002", "00006", 1150, 1151, 1152, 1153 })
{
}
