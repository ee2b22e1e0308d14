/*
 * Sets up Anagrafica for accounts of level "c", adding no behaviour.
 */
#include "conti/RCLIENTE.h"

RCLIENTE::RCLIENTE()
    : Anagrafica(
        { "RCLIENTE", "Registrazione cliente", "c", "00001", "00005", 1150, 1151, 1152, 1153 })
{
}
