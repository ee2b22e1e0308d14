#pragma once
// The settlement tests' company with its printed page, under the names the annual settlement's
// and the VAT position's tests use.

#include "liquidazione_prova.h"

namespace paginaprova {
using namespace liquidazione_prova;
} // namespace paginaprova

using PaginaLiquidazioneProva = StampaLiquidazioneProva;
