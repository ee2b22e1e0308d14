/*
 * Sets up the shared card-change form for customers, level "c".
 */
#include "conti/VARCLI.h"

VARCLI::VARCLI()
    : VariazioneScheda(
        { "VARCLI", "Variazione scheda cliente", "Cliente:", "c", "ricerca2", false })
{
}
