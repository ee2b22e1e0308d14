#pragma once

#include "piattaforma/stampa/stampanti.h"

#include <QString>
#include <functional>

// The print font start-up settles on: the parameters' font when the printer has it, else
// "Courier New" when the printer has that; else the parameters' font, after a warning that asks
// the user to choose one before printing.
QString CarattereDiStampa(const QString& parametro,
    const std::function<bool(const QString&)>& presente = stampanti::CaratterePresente);
