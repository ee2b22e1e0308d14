#pragma once

// Lire to euro at gCambioEuro lire per euro (a rate of 0 becomes 1), rounded to the cent by the
// thousandths digit alone; the amount is overwritten with the result, which is also returned.
double ConvertiInEuro(double& importo);

// Euro to whole lire at gCambioEuro (0 counts as 1), half up. The product is first rounded to
// the millionth, so that 50 euro at 1936.27 give 96814 lire, not one less for the binary
// error of the rate.
double InLire(double euro);
