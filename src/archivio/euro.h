#pragma once

// Lire to euro at gCambioEuro lire per euro (a rate of 0 becomes 1), rounded to the cent by the
// thousandths digit alone; the amount is overwritten with the result, which is also returned.
double ConvertiInEuro(double& importo);
